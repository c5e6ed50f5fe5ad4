// The Font Grid's commands: beginning the design of a font in a drawing, its frame and cell
// settings, adding characters from other fonts, saving it as a font, and remaking fills.
#include "document/tools/fontdesigntools.h"

#include <algorithm>
#include <memory>

#include "dialogs/text/fontdesigndlg.h"
#include "dialogs/text/fontmanagedlg.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "document/core/fontdesignstate.h"
#include "document/core/orladoc_file.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/drawvar.h"
#include "document/tools/fontdesigntoolids.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "shapes/core/shapeconst.h"
#include "shapes/drawing/drawing.h"
#include "shell/kvdialog.h"
#include "text/fontdesignids.h"
#include "text/text.h"

namespace {

// An outline font's characters are sized so that a capital M fills the frame from the base
// line to the top line, as the characters drawn by hand are meant to.
std::unique_ptr<CText> SizedToFrames(const CText& request, const CKVFont& font)
{
    // The sizing is done on a copy, so the caller's request keeps its own height. The callers use
    // the copy for a single PlaceCharactersInFrames call, after which it is freed.
    auto sized = std::make_unique<CText>();
    sized->CopyLayoutAndStyle(request, FALSE);
    sized->SetLayer(request.GetLayer(), nullptr);
    if (!sized->m_style.Style().m_ownFont) {
        sized->m_style.EditStyle().m_heightMode = 0;
        // The height is the distance between the two settings: with 1000 above the base and a top
        // line of 200, the text is made 800 high. A design font of the program's own skips this
        // and keeps the height of the request.
        sized->m_style.EditStyle().m_height = font.m_heightAboveBase - font.m_topLine;
    }
    return sized;
}

// A failed change leaves the drawing as it was: the shapes made go, those picked to leave stay.
void DropFontShapes(CToolContext& ctx)
{
    ctx.NewShapes().DeleteAll();
    // These shapes are still in the drawing and are only listed here, so the list is emptied
    // without deleting them. The new shapes have not joined the drawing yet and would be lost if
    // they were not deleted.
    ctx.RemovedShapes().RemoveAll();
}

} // namespace

int CFontDesignTools::BeginFontDesign(CToolContext& ctx, const CText& request)
{
    CKVFont& font = ctx.FontDesign().Font();
    CShapeList& added = ctx.NewShapes();
    ctx.DropUndoStep();
    if (const CDrawDisplay* display = ctx.DisplaySettings())
        ctx.FontDesign().TakeGridColours(*display);
    // The font object is used again for each design, so the settings and glyphs of the one before
    // are cleared before anything is placed.
    font.ResetToDefaults();
    font.ClearGlyphLists();
    added.RemoveAll();
    int error = 0;
    // Only an own font without a name counts as new. A named own font and an outline font both
    // have their characters placed in the frames below.
    if (request.m_style.Style().m_ownFont && request.m_style.Style().m_fontName.IsEmpty()) {
        // A new font starts from the default frames with empty glyphs.
        font.CreateEmptyGlyphs();
        font.ComputeFrameGrid();
        font.m_showFrames = 1;
        font.RebuildFrameGroups();
    } else {
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        // An error does not stop the method: the shapes placed up to then still join the drawing,
        // the views are still laid out, and the caller gets the message id. No undo font is
        // passed, as the undo step was dropped above.
        error = font.PlaceCharactersInFrames(&added, *SizedToFrames(request, font), FALSE, nullptr, 0, 0);
        ctx.EndWait();
    }
    CDrawing& drawing = ctx.Drawing();
    drawing.AddShapes(added);
    // The drawing has the shapes now. If they stayed in this list, a later command that fails
    // would delete them through DropFontShapes.
    added.RemoveAll();
    ctx.FontDesign().FollowFont();
    drawing.RecalcExtent();
    ctx.ZoomViewsToLayout();
    return error;
}

void CFontDesignTools::OnSaveAsFont(CToolContext& ctx)
{
    if (!ctx.FontDesign().IsShown())
        return;
    // The command is the current tool while its dialog and the build run.
    const int tool = ctx.CurrentTool();
    ctx.SetCurrentTool(cmdstate::kSaveAsFont);
    CSaveKVFontDlg dlg;
    if (ctx.RunModal(dlg) == IDOK) {
        ctx.BeginWait(IDS_CREATING_FONT);
        const int error = ctx.FontDesign().Font().SaveAsFontFile(&ctx.Drawing(), dlg.m_target.string());
        ctx.EndWait();
        if (error)
            ctx.ErrorBox(error);
    }
    // Cancel, success and failure all come through here, so the tool that was current before the
    // command is put back in each case.
    ctx.SetCurrentTool(tool);
}

void CFontDesignTools::OnAdjustDesignFrames(CToolContext& ctx)
{
    CFontDesignState& design = ctx.FontDesign();
    if (!design.IsShown())
        return;
    CKVFont& font = design.Font();
    CKVFont& undo = design.UndoFont();
    CKVFontSettingsDlg dlg;
    dlg.Units = &ctx.Units();
    // The dialog edits a copy of the frame settings, so the design font is unchanged if the user
    // cancels or answers the warning with anything but Yes.
    dlg.m_font.CopyFrameSettings(font);
    if (ctx.RunModal(dlg) != IDOK)
        return;
    // The warning is shown only if there are shapes to move and the settings really differ. An
    // empty drawing goes straight on.
    if (ctx.DrawingHasShapes() && !font.SameFrameSettings(dlg.m_font)
        && KVMessageBoxId(IDS_FONT_GRID_CHANGE_WARNING, kStrCaptionNote, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    ctx.DropUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    undo.ClearGlyphLists();
    // The old settings must be saved before ApplyFrameSettings overwrites them, since undo has no
    // other source for them.
    undo.CopyFrameSettings(font);
    const BOOL moved = font.ApplyFrameSettings(dlg.m_font, &undo, &ctx.Drawing(), &ctx.NewShapes());
    if (moved) {
        // Every shape leaves: those in a frame come back as the moved copies.
        ctx.ClearSelection();
        CShapeList& shapes = ctx.DrawingShapes();
        // GetNextShape moves pos on before the shape is used. The loop only lists the shapes as
        // leaving; the drawing's list is not changed until the commit.
        for (POSITION pos = shapes.GetHeadPosition(); pos;)
            if (CShape* s = shapes.GetNextShape(pos))
                ctx.RemovedShapes().AddShape(s);
        ctx.CommitFontShapes();
    } else {
        // Nothing moved, so shapes made on the way are not wanted and are deleted before they can
        // reach the drawing.
        ctx.NewShapes().DeleteAll();
    }
    ctx.MarkFontUndoable(false);
    // New frames make a new Font Grid, and the sheet is laid out on it.
    if (moved)
        ctx.ZoomViewsToLayout();
    else
        ctx.RedrawAll();
    ctx.EndWait();
}

void CFontDesignTools::OnAdjustCharacterCells(CToolContext& ctx)
{
    CFontDesignState& design = ctx.FontDesign();
    if (!design.IsShown())
        return;
    CKVFont& font = design.Font();
    CCellAdjustValues& cells = m_cells;
    CKVCharWidthDlg dlg;
    dlg.Units = &ctx.Units();
    dlg.m_mode = cells.mode;
    dlg.m_leftAbsOn = cells.leftAbsOn;
    dlg.m_rightAbsOn = cells.rightAbsOn;
    dlg.m_leftPercentOn = cells.leftPercentOn;
    dlg.m_rightPercentOn = cells.rightPercentOn;
    dlg.m_leftAbs = cells.leftAbs;
    dlg.m_rightAbs = cells.rightAbs;
    dlg.m_leftPercent = cells.leftPercent;
    dlg.m_rightPercent = cells.rightPercent;
    if (ctx.RunModal(dlg) != IDOK)
        return;
    cells.mode = dlg.m_mode;
    // Dynamic adjustment is done by dragging, so the work passes to another command. Of the
    // dialog's values only the mode is remembered, and the return comes before BeginWait, so no
    // EndWait is owed.
    if (cells.mode == kCellModeDynamic) {
        ctx.RunCommand(kCmdCharFrames3);
        return;
    }
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.ClearSelection();
    ctx.DropUndoStep();
    // If at least one frame is selected, only the selected cells are changed; with none selected
    // the command works on the whole font.
    const BOOL selectedOnly = font.AnyFrameSelected();
    int error = 0;
    CDRect changed;
    if (cells.mode == kCellModeCentre) {
        font.CentreCharactersInCells(&ctx.Drawing(), selectedOnly, &ctx.RemovedShapes(), &ctx.NewShapes(),
                                     &design.UndoFont(), &error, &changed);
    } else {
        // The mode decides which pair of switches and values is used. In percent mode, with the
        // left side on at 80 and an absolute left value of 5, the call gets 80 and the 5 plays no
        // part.
        const BOOL percent = cells.mode == kCellModePercent;
        const BOOL leftOn = percent ? dlg.m_leftPercentOn : dlg.m_leftAbsOn;
        const BOOL rightOn = percent ? dlg.m_rightPercentOn : dlg.m_rightAbsOn;
        // A side's value is kept only when it was switched on.
        cells.leftAbsOn = dlg.m_leftAbsOn;
        cells.rightAbsOn = dlg.m_rightAbsOn;
        cells.leftPercentOn = dlg.m_leftPercentOn;
        cells.rightPercentOn = dlg.m_rightPercentOn;
        if (dlg.m_leftAbsOn)
            cells.leftAbs = dlg.m_leftAbs;
        if (dlg.m_rightAbsOn)
            cells.rightAbs = dlg.m_rightAbs;
        if (dlg.m_leftPercentOn)
            cells.leftPercent = dlg.m_leftPercent;
        if (dlg.m_rightPercentOn)
            cells.rightPercent = dlg.m_rightPercent;
        const double left = percent ? dlg.m_leftPercent : dlg.m_leftAbs;
        const double right = percent ? dlg.m_rightPercent : dlg.m_rightAbs;
        font.SetCellWidthsFromCharacters(&ctx.Drawing(), selectedOnly, &ctx.RemovedShapes(), &ctx.NewShapes(),
                                         &design.UndoFont(), &error, leftOn, left, rightOn, right, &changed, percent);
    }
    // A shortage asks whether to go on with the cells done so far; Abort puts the font and the
    // drawing back as they were.
    if (error && !ctx.AcceptNewShapes(error == IDS_CANNOT_CREATE_OBJECT ? kResultNoMemory : kResultNotSupported, false)) {
        DropFontShapes(ctx);
        CDRect restored;
        // The undo font was given to the cell call above, so exchanging it with the design font
        // brings the former cells back. This path returns early and therefore ends the wait
        // itself.
        design.ExchangeWithUndo(restored);
        ctx.RedrawAll();
        ctx.EndWait();
        return;
    }
    ctx.CommitFontShapes();
    ctx.MarkFontUndoable(false);
    ctx.RedrawAll();
    ctx.EndWait();
}

void CFontDesignTools::OnAddCharacters(CToolContext& ctx)
{
    CFontDesignState& design = ctx.FontDesign();
    if (!design.IsShown() || ctx.DrawingIsFull())
        return;
    CKVFont& font = design.Font();
    ctx.EndTool();
    ctx.SetCurrentTool(cmdstate::kAddCharacters);
    CTextDlg dlg(kTemplateAddCharacters);
    dlg.Units = &ctx.Units();
    dlg.m_lineTypes = &ctx.LineTypes();
    dlg.m_text.CopyLayoutAndStyle(ctx.Variables().m_text, FALSE);
    dlg.m_text.SetLayer(ctx.CurrentLayer(), nullptr);
    dlg.m_firstCode = static_cast<int>(font.m_firstCode);
    dlg.m_lastCode = static_cast<int>(font.m_lastCode);
    dlg.m_overwrite = m_addOverwrite;
    // On Cancel the replace option keeps its remembered value, and the command leaves no tool of
    // its own behind.
    if (ctx.RunModal(dlg) != IDOK) {
        ctx.SetCurrentTool(kCmdSelectATool);
        return;
    }
    m_addOverwrite = dlg.m_overwrite;
    // The two codes may be given in either order: from 90 to 65 becomes low 65 and high 90.
    const UINT low = static_cast<UINT>(std::min(dlg.m_fromCode, dlg.m_toCode));
    const UINT high = static_cast<UINT>(std::max(dlg.m_fromCode, dlg.m_toCode));
    // The range is noted before the characters are placed, because placing them can widen it and
    // the choice of redraw at the end compares the two.
    const UINT firstBefore = font.m_firstCode;
    const UINT lastBefore = font.m_lastCode;
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    // The old shapes are collected before the new ones are made. They only go on the removed list,
    // so if placing fails they are still in the drawing and DropFontShapes just forgets them.
    if (m_addOverwrite)
        font.CollectCellShapes(&ctx.Drawing(), &ctx.RemovedShapes(), low, high);
    const int error = font.PlaceCharactersInFrames(&ctx.NewShapes(), *SizedToFrames(dlg.m_text, font), TRUE,
                                                   &design.UndoFont(), low, high);
    ctx.EndWait();
    ctx.SetCurrentTool(kCmdSelectATool);
    if (error) {
        DropFontShapes(ctx);
        ctx.ErrorBox(error);
        return;
    }
    ctx.CommitFontShapes();
    ctx.MarkFontUndoable(false);
    // Characters within the grid change only their cells; new ones grow the grid.
    if (font.m_firstCode == firstBefore && font.m_lastCode == lastBefore) {
        // For a font of codes 32 to 126, adding 65 to 90 leaves the range alone and redraws just
        // those cells. Adding code 200 changes the last code, and the whole sheet is laid out
        // again.
        CDRect cells;
        font.GetCellsExtent(low, high, &cells);
        ctx.RedrawArea(cells);
    } else {
        ctx.ZoomViewsToLayout();
    }
}

void CFontDesignTools::OnRegenerateFill(CToolContext& ctx)
{
    CDRect area;
    bool any = false;
    CShapeList& selection = ctx.Selection();
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        CShape* s = selection.GetNextShape(pos);
        if (!s)
            continue;
        // The shape is refreshed before its extent is read, so the area redrawn is that of the new
        // fill.
        s->RefreshAfterSettings();
        // The first extent is assigned and not united, as the starting rectangle belongs to no
        // shape and could stretch the area. With nothing selected, any stays false and no redraw
        // is asked for.
        if (any)
            area.UnionWith(s->DisplayExtent());
        else
            area = s->DisplayExtent();
        any = true;
    }
    if (any)
        ctx.RedrawArea(area);
}
