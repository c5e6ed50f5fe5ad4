// Font design in a drawing: the Font Grid of the drawing's design font, the commands that
// change its frames and cells, adding characters from other fonts, and saving it as a font.
#include <algorithm>
#include <memory>

#include "dialogs/text/fontdesigndlg.h"
#include "dialogs/text/fontmanagedlg.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/fontdesigntoolids.h"
#include "document/tools/fontdesigntools.h"
#include "shell/kvdialog.h"
#include "text/fontdesignids.h"
#include "text/text.h"

namespace {

// Without a display the font keeps the grid colours it already has.
void TakeGridColours(CKVFont& font, const CDrawDisplay* display)
{
    if (!display)
        return;
    font.m_gridColours.advance = display->m_charInnerBorderColour;
    font.m_gridColours.cell = display->m_charFrameColour;
    font.m_gridColours.guide = display->m_charBorderColour;
    font.m_gridColours.selected = display->m_selObjectsColour;
}

// An outline font's characters are sized so that a capital M fills the frame from the base
// line to the top line, as the characters drawn by hand are meant to.
std::unique_ptr<CText> SizedToFrames(const CText& request, const CKVFont& font)
{
    // The request itself stays untouched; the changes go to a copy that the caller owns.
    auto sized = std::make_unique<CText>();
    sized->CopyLayoutAndStyle(request, FALSE);
    sized->SetLayer(request.GetLayer(), nullptr);
    // Text in an own font keeps its requested height. For other fonts the height is set from the
    // frame: with m_heightAboveBase at 800 and m_topLine at 100 it becomes 700, the distance from
    // base line to top line.
    if (!sized->m_style.m_ownFont) {
        sized->m_style.m_heightMode = 0;
        sized->m_style.m_height = font.m_heightAboveBase - font.m_topLine;
    }
    return sized;
}

} // namespace

// Starts a fresh design font and fills the drawing from it, either with empty glyphs or with the
// characters of the requested font. The result is the error code of the placing, 0 if there was
// none; an error does not stop the steps after it, so the caller has to look at the result.
int COrlaDoc::BeginFontDesign(const CText& request)
{
    ClearUndo();
    TakeGridColours(m_designFont, Display());
    // The reset has to come before the characters are placed, because SizedToFrames works out
    // their height from the frame measures of this font.
    m_designFont.ResetToDefaults();
    m_designFont.ClearGlyphLists();
    m_added.RemoveAll();
    int error = 0;
    if (request.m_style.m_ownFont && request.m_style.m_fontName.IsEmpty()) {
        // A new font starts from the default frames with empty glyphs.
        m_designFont.CreateEmptyGlyphs();
        m_designFont.ComputeFrameGrid();
        m_designFont.m_showFrames = 1;
        m_designFont.RebuildFrameGroups();
    } else {
        BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
        // No undo font is passed here, unlike in OnAddCharacters: opening a design is not recorded
        // as a step to take back.
        error = m_designFont.PlaceCharactersInFrames(&m_added, *SizedToFrames(request, m_designFont), FALSE, nullptr, 0, 0);
        BeginWait(FALSE, 0, 0);
    }
    m_drawing.AddShapes(m_added);
    // m_added only carried the shapes across. The drawing has them now, so the list forgets them
    // without deleting them.
    m_added.RemoveAll();
    m_fontDrawing = m_designFont.m_showFrames;
    m_drawing.RecalcExtent();
    RedrawAllViews();
    return error;
}

// Swaps the shapes in m_removed for those in m_added. The caller fills both lists first, and
// afterwards marks the step with SetUndoKind(kUndoFont); the lists stay filled as the record of
// the change.
void COrlaDoc::CommitFontShapeChange()
{
    // Sorting looks the shapes up in the drawing's list, so it must be done before the loop below
    // empties their entries.
    m_removed.ReorderByList(&m_drawing.m_shapes);
    for (POSITION pos = m_removed.GetHeadPosition(); pos;)
        if (CShape* s = m_removed.GetNextShape(pos))
            m_drawing.NullOutEntry(s);
    m_drawing.AddShapes(m_added);
    m_drawing.RecalcExtent();
    SetUndoAvailable(FALSE);
    MarkModified(TRUE);
}

void COrlaDoc::RedrawFontCells(const CDRect& rect)
{
    RedrawRect(rect, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
}

void COrlaDoc::OnSaveAsFont()
{
    if (!IsFontDrawing())
        return;
    CSaveKVFontDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    const int error = m_designFont.SaveAsFontFile(&m_drawing, dlg.m_target.string());
    BeginWait(FALSE, 0, 0);
    // The wait state is ended before the message box opens, on success and failure alike.
    if (error)
        ErrorBox(error);
}

void COrlaDoc::OnAdjustDesignFrames()
{
    if (!IsFontDrawing())
        return;
    CKVFontSettingsDlg dlg;
    dlg.Units = &m_drawSet.m_units;
    // The dialog edits a copy of the frame settings, so Cancel, or No to the warning, leaves the
    // design font as it was.
    dlg.m_font.CopyFrameSettings(m_designFont);
    if (dlg.DoModal() != IDOK)
        return;
    // The warning comes only when the drawing has shapes and the settings really differ. Any
    // answer but Yes leaves before the undo record is cleared.
    if (m_drawing.m_shapes.HasShapes() && !m_designFont.SameFrameSettings(dlg.m_font)
        && KVMessageBoxId(IDS_FONT_GRID_CHANGE_WARNING, kStrCaptionNote, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    ClearUndo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    // The old settings must be saved before ApplyFrameSettings overwrites them.
    m_fontUndo.ClearGlyphLists();
    m_fontUndo.CopyFrameSettings(m_designFont);
    const BOOL moved = m_designFont.ApplyFrameSettings(dlg.m_font, &m_fontUndo, &m_drawing, &m_added);
    if (moved) {
        // Every shape leaves: those in a frame come back as the moved copies.
        ClearSelection();
        for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = m_drawing.m_shapes.GetNextShape(pos))
                m_removed.AddShape(s);
        CommitFontShapeChange();
    } else {
        m_added.DeleteAll();
    }
    SetUndoKind(kUndoFont);
    RedrawAllViews();
    BeginWait(FALSE, 0, 0);
}

void COrlaDoc::OnAdjustCharacterCells()
{
    if (!IsFontDrawing())
        return;
    // This is a reference to the tool's own values, so what is stored below appears again when the
    // dialog is next opened.
    CCellAdjustValues& cells = Tools().Get<CFontDesignTools>().CellValues();
    CKVCharWidthDlg dlg;
    dlg.Units = &m_drawSet.m_units;
    dlg.m_mode = cells.mode;
    dlg.m_leftAbsOn = cells.leftAbsOn;
    dlg.m_rightAbsOn = cells.rightAbsOn;
    dlg.m_leftPercentOn = cells.leftPercentOn;
    dlg.m_rightPercentOn = cells.rightPercentOn;
    dlg.m_leftAbs = cells.leftAbs;
    dlg.m_rightAbs = cells.rightAbs;
    dlg.m_leftPercent = cells.leftPercent;
    dlg.m_rightPercent = cells.rightPercent;
    if (dlg.DoModal() != IDOK)
        return;
    cells.mode = dlg.m_mode;
    // Dynamic mode is handed to another command. Only the mode is remembered; the undo record and
    // the other cell values are not touched.
    if (cells.mode == kCellModeDynamic) {
        if (CDocFrameLink* f = Frame())
            f->SendCommand(kCmdCharFrames3);
        return;
    }
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ClearSelection();
    ClearUndo();
    const BOOL selectedOnly = m_designFont.AnyFrameSelected();
    int error = 0;
    CDRect changed;
    if (cells.mode == kCellModeCentre) {
        m_designFont.CentreCharactersInCells(&m_drawing, selectedOnly, &m_removed, &m_added, &m_fontUndo, &error,
                                             &changed);
    } else {
        // The mode decides which pair of switches and values is used. In percent mode with left on
        // at 10 and right off, leftOn is set, left is 10 and the absolute fields have no part in
        // the call.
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
        m_designFont.SetCellWidthsFromCharacters(&m_drawing, selectedOnly, &m_removed, &m_added, &m_fontUndo, &error,
                                                 leftOn, left, rightOn, right, &changed, percent);
    }
    // The new shapes never joined the drawing, so they are deleted. Those in m_removed are still
    // in the drawing, so the list may only forget them.
    if (error) {
        m_added.DeleteAll();
        m_removed.RemoveAll();
        BeginWait(FALSE, 0, 0);
        ErrorBox(error);
        return;
    }
    CommitFontShapeChange();
    SetUndoKind(kUndoFont);
    RedrawAllViews();
    BeginWait(FALSE, 0, 0);
}

void COrlaDoc::OnAddCharacters()
{
    if (!IsFontDrawing() || CheckObjectLimit())
        return;
    if (CDocFrameLink* f = Frame())
        f->EndCurrentTool(0);
    // From here each way out has to set kCmdSelectATool again, as the cancel branch and the line
    // after the placing do.
    m_toolState.curTool = cmdstate::kAddCharacters;
    int& addOverwrite = Tools().Get<CFontDesignTools>().AddOverwrite();
    CTextDlg dlg(kTemplateAddCharacters);
    dlg.Units = &m_drawSet.m_units;
    dlg.m_lineTypes = &m_drawing.m_lineTypes;
    dlg.m_text.CopyLayoutAndStyle(m_drawVar.m_text, FALSE);
    dlg.m_text.SetLayer(CurrentLayer(), nullptr);
    dlg.m_firstCode = static_cast<int>(m_designFont.m_firstCode);
    dlg.m_lastCode = static_cast<int>(m_designFont.m_lastCode);
    dlg.m_overwrite = addOverwrite;
    if (dlg.DoModal() != IDOK) {
        m_toolState.curTool = kCmdSelectATool;
        return;
    }
    addOverwrite = dlg.m_overwrite;
    // The two codes may be given in either order: from 90 to 65 becomes low 65, high 90.
    const UINT low = static_cast<UINT>(std::min(dlg.m_fromCode, dlg.m_toCode));
    const UINT high = static_cast<UINT>(std::max(dlg.m_fromCode, dlg.m_toCode));
    ClearUndoKeepRedo();
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    // Overwriting only lists the old shapes of the range here; they leave the drawing in
    // CommitFontShapeChange, once the placing has succeeded. Without it m_removed gains nothing
    // and the old shapes stay beside the new ones.
    if (addOverwrite)
        m_designFont.CollectCellShapes(&m_drawing, &m_removed, low, high);
    const int error =
        m_designFont.PlaceCharactersInFrames(&m_added, *SizedToFrames(dlg.m_text, m_designFont), TRUE, &m_fontUndo, low, high);
    BeginWait(FALSE, 0, 0);
    m_toolState.curTool = kCmdSelectATool;
    if (error) {
        m_added.DeleteAll();
        m_removed.RemoveAll();
        ErrorBox(error);
        return;
    }
    CommitFontShapeChange();
    SetUndoKind(kUndoFont);
    RedrawAllViews();
}

// Refreshes each selected shape and then redraws once, over the area that encloses them all. With
// nothing selected, nothing is redrawn.
void COrlaDoc::OnRegenerateFill()
{
    CDRect area;
    bool any = false;
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CShape* s = m_selection.GetNextShape(pos);
        if (!s)
            continue;
        s->RefreshAfterSettings();
        // The first shape sets the area and later ones widen it, so the rectangle's initial value
        // never counts. Extents are read after the refresh.
        if (any)
            area.UnionWith(s->DisplayExtent());
        else
            area = s->DisplayExtent();
        any = true;
    }
    if (any)
        RedrawRect(area, 1, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain, kRedrawMarginPlain);
}
