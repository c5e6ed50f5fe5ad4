// The attribute commands: line style and colour, fill style and colour, and the layer of new
// shapes, or of the selected shapes while the selection is shown with its attributes. Each change
// of the selection is one undoable step that replaces the selected shapes by changed copies.
#include "document/tools/attributetools.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "board/pad.h"
#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "dialogs/properties/editattribdlg.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/trackpropsdlg.h"
#include "document/core/cmdstateids.h"
#include "document/core/docids.h"
#include "document/core/orladoc_file.h"
#include "document/core/toolcontext.h"
#include "document/settings/drawvar.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shell/kvappbase.h"
#include "shell/kvcolordialog.h"
#include "shell/kvproginfo.h"
#include "shell/layerdlg.h"
#include "shell/topinfoarea.h"

namespace {

constexpr DWORD kAttribColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

// The last fill of each kind, in the order of the fill dialog's kinds.
std::array<CShapeBrush*, 5> LastFills(CDrawVar& v)
{
    return {&v.m_solidBrush, &v.m_hatchBrush, &v.m_gradBrush, &v.m_textureBrush, &v.m_patternBrush};
}

// The request of one command: a copy of the sticky request with only that command's flag.
void KeepOnly(CAttribVar& request, int CAttribVar::*flag)
{
    for (int CAttribVar::*f : {&CAttribVar::m_changeLayer, &CAttribVar::m_changeLineColour,
                               &CAttribVar::m_changeLineStyle, &CAttribVar::m_changeFillColour,
                               &CAttribVar::m_changeFillStyle, &CAttribVar::m_changePads,
                               &CAttribVar::m_changeTracks})
        if (f != flag)
            request.*f = 0;
}

// What one shape takes of the request.
CAttributeRequest RequestFor(const CShape& shape, const CAttribVar& request)
{
    CAttributeRequest one;
    if (request.m_changeLayer && request.m_layer != kAttribNoLayer) {
        one.m_applyLayer = 1;
        one.m_layer = request.m_layer;
    }
    if (request.m_changeLineStyle) {
        // The style and width change; each shape keeps its own line colour.
        one.m_applyPen = 1;
        one.m_pen.CopyFrom(request.m_pen);
        one.m_pen.m_colour = shape.GetPen().m_colour;
    }
    if (request.m_changeLineColour) {
        if (shape.GetPen().m_style == kPenStyleNone) {
            one.m_applyPen = 1;
            one.m_pen.CopyFrom(shape.GetPen());
            one.m_pen.m_style = kPenStylePlain;
        }
        one.m_applyPenColour = 1;
        one.m_penColour = request.m_pen.m_colour;
    }
    if (request.m_changeFillStyle) {
        one.m_applyFill = 1;
        one.m_brush.CopyFrom(request.m_brush);
    }
    if (request.m_changeFillColour) {
        if (shape.GetBrush().IsEmpty() && !request.m_changeFillStyle) {
            // An unfilled closed shape is filled solid in that colour; open ones stay open.
            if (shape.IsClosed()) {
                one.m_applyFill = 1;
                one.m_brush.SetSolidColour(request.m_fillColour);
            }
        } else {
            one.m_applyFillColour = 1;
            one.m_fillColour = request.m_fillColour;
        }
    }
    if (request.m_changeTracks) {
        one.m_applyTrackWidth = 1;
        one.m_trackWidth = request.m_trackWidth;
    }
    if (request.m_changePads) {
        one.m_applyPad = 1;
        one.m_padTemplate = &request.m_pad;
        one.m_padKinds = {request.m_padCircular, request.m_padEllipse, request.m_padSquare,
                          request.m_padRoundRect, request.m_padRect,   request.m_padEdge};
    }
    return one;
}

}  // namespace

bool CAttributeTools::SelectionHasAttributes(CToolContext& ctx)
{
    return ctx.FrameShown() && ctx.Selection().HasShapes();
}

void CAttributeTools::NewShapesFollow(CToolContext& ctx)
{
    ctx.RememberAttributeSet();
    ctx.ReapplySettings(true);
}

void CAttributeTools::SelectionShown()
{
    m_request.m_changeLayer = m_request.m_changeLineColour = m_request.m_changeLineStyle = 0;
    m_request.m_changeFillColour = m_request.m_changeFillStyle = 0;
}

bool CAttributeTools::HasChanges() const
{
    return m_request.m_changeLayer || m_request.m_changeLineColour || m_request.m_changeLineStyle ||
           m_request.m_changeFillColour || m_request.m_changeFillStyle;
}

bool CAttributeTools::CommandState(CToolContext& ctx, int id, int& state)
{
    if (id != cmdstate::kApplyAttributes)
        return false;
    state = SelectionHasAttributes(ctx) && HasChanges() ? kCommandAvailable : kCommandUnavailable;
    return true;
}

void CAttributeTools::ReadFromSelection(CToolContext& ctx)
{
    // The request starts from the first selected shape until a command has changed something.
    if (HasChanges())
        return;
    CShapeList& selection = ctx.Selection();
    POSITION pos = selection.GetHeadPosition();
    CShape* first = pos ? selection.GetNextShape(pos) : nullptr;
    if (!first)
        return;
    // Each kind says what it offers: a track its width, a pad itself, other shapes their line and
    // fill; what a kind does not offer stays as the request had it.
    CAttributeRequest read;
    read.m_pen.CopyFrom(m_request.m_pen);
    read.m_brush.CopyFrom(m_request.m_brush);
    read.m_trackWidth = m_request.m_trackWidth;
    if (!first->GetAttributes(&read))
        return;
    m_request.m_pen.CopyFrom(read.m_pen);
    m_request.m_brush.CopyFrom(read.m_brush);
    m_request.m_trackWidth = read.m_trackWidth;
    if (const auto* pad = dynamic_cast<const CPad*>(read.m_padRead.get()))
        m_request.m_pad.CopyFrom(*pad);
    m_request.m_layer = read.m_layer;
    // Shapes on several layers have no layer of their own to offer.
    while (pos)
        if (const CShape* other = selection.GetNextShape(pos); other && other->GetLayer() != m_request.m_layer) {
            m_request.m_layer = kAttribNoLayer;
            break;
        }
    COLORREF colour = 0;
    if (first->GetBrush().GetFillColourIfAny(&colour))
        m_request.m_fillColour = colour;
}

void CAttributeTools::ApplyStickyChange(CToolContext& ctx, int CAttribVar::*flag)
{
    m_request.*flag = 1;
    CAttribVar request;
    request.Copy(m_request);
    KeepOnly(request, flag);
    ApplyToSelection(ctx, request);
}

void CAttributeTools::ApplyToSelection(CToolContext& ctx, const CAttribVar& request)
{
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    ctx.DropUndoStep();
    CShapeList& selection = ctx.Selection();
    if (!selection.HasShapes()) {
        ctx.EndWait();
        return;
    }
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        CShape* shape = selection.GetNextShape(pos);
        if (!shape)
            continue;
        // The finished copy: a raw one lacks what its kind builds on recalculation (a pad's
        // copper, a group's extent), and a change that leaves such a shape alone would hand the
        // drawing a shape with nothing to draw.
        auto* copy = static_cast<CShape*>(shape->Duplicate());
        if (!copy)
            continue;
        CAttributeRequest one = RequestFor(*shape, request);
        // A shape left with neither line nor fill could no longer be seen or picked: it goes.
        if (copy->ApplyAttributes(&one, &ctx.Layers()))
            ctx.DropFromReplacement(shape);
        ctx.NewShapes().AddShape(copy);
    }
    ctx.CommitReplacement();
    ctx.UpdateSelectionSummary();
    ctx.EndWait();
}

const CShapePen* CAttributeTools::OnLineStyle(CToolContext& ctx)
{
    const bool selection = SelectionHasAttributes(ctx);
    if (selection)
        ReadFromSelection(ctx);
    CDrawVar& vars = ctx.Variables();
    CShapePen& pen = selection ? m_request.m_pen : vars.m_pen;
    CLineStyleDlg dlg;
    dlg.Pen.CopyFrom(pen);
    dlg.LineTypes = &ctx.LineTypes();
    dlg.Units = &ctx.Units();
    dlg.DefaultWidth = vars.m_thickWidth > 0.0 ? vars.m_thickWidth : dlg.DefaultWidth;
    // Set Defaults (a plain fine line) is offered for the pen of new shapes.
    dlg.Mode = selection ? kLineStyleGeneral : kLineStyleHatchPen;
    if (ctx.RunModal(dlg) != IDOK)
        return nullptr;
    pen.CopyFrom(dlg.Pen);
    if (selection) {
        ApplyStickyChange(ctx, &CAttribVar::m_changeLineStyle);
    } else {
        vars.m_thickWidth = dlg.DefaultWidth;
        NewShapesFollow(ctx);
    }
    return &pen;
}

const CShapePen* CAttributeTools::OnLineColour(CToolContext& ctx)
{
    const bool selection = SelectionHasAttributes(ctx);
    CDrawVar& vars = ctx.Variables();
    if (!selection && ctx.Layers().CurrentUsesColour())
        return &vars.m_pen;
    if (selection)
        ReadFromSelection(ctx);
    CShapePen& pen = selection ? m_request.m_pen : vars.m_pen;
    CKVColorDialog dlg(pen.m_colour, kAttribColourDialogFlags, nullptr);
    dlg.Title = LoadStringOrMissing(IDS_LINE_COLOUR_TITLE);
    const int answer = dlg.DoModal();
    // The custom colours belong to the drawing whatever the answer.
    ctx.StoreCustomColours();
    if (answer != IDOK)
        return nullptr;
    pen.m_colour = dlg.GetColor();
    if (pen.m_style == kPenStyleNone)
        pen.m_style = kPenStylePlain;
    if (selection) {
        ApplyStickyChange(ctx, &CAttribVar::m_changeLineColour);
        return &pen;
    }
    // Without a dimension dialog of their own, dimensions are drawn in the line colour.
    if (EditionProfile().DimensionDlgId == kNoCommand) {
        vars.m_dimPen.SetDefault();
        vars.m_dimPen.m_colour = pen.m_colour;
    }
    NewShapesFollow(ctx);
    return &pen;
}

void CAttributeTools::FollowArcKind(CToolContext& ctx)
{
    CDrawVar& vars = ctx.Variables();
    vars.m_arcKind = vars.m_brush.IsEmpty() ? vars.m_arcOutlineKind : vars.m_arcFilledKind;
}

const CShapeBrush* CAttributeTools::OnFillStyle(CToolContext& ctx)
{
    const bool selection = SelectionHasAttributes(ctx);
    if (selection)
        ReadFromSelection(ctx);
    CDrawVar& vars = ctx.Variables();
    CShapeBrush& brush = selection ? m_request.m_brush : vars.m_brush;
    CFillDlg dlg(FillDialogTemplate());
    dlg.WorkingBrush.CopyFrom(brush);
    const auto kinds = LastFills(vars);
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i]->GetKind() == static_cast<int>(i) + 1)
            dlg.KindBrushes[i].CopyFrom(*kinds[i]);
    if (selection && m_request.m_changeFillColour) {
        dlg.KindBrushes[0].SetFillColour(m_request.m_fillColour);
        dlg.KindBrushes[1].SetFillColour(m_request.m_fillColour);
    }
    if (vars.m_fillDlgWidth > 0.0)
        dlg.DefaultPenWidth = vars.m_fillDlgWidth;
    dlg.Units = &ctx.Units();
    dlg.LineTypes = &ctx.LineTypes();
    dlg.MatchCurrent = &vars.m_brush;
    dlg.MatchText = &vars.m_textBrush;
    dlg.MatchBoundary = &vars.m_bfillBrush;
    dlg.SkipDrawingSettings = [](CArchive& ar, WORD version, int abortMode, int* aborted) {
        ReadDrawingSettingsRecords(ar, static_cast<SHORT>(version), nullptr, abortMode, aborted);
        return !(abortMode != kAbortNever && aborted && *aborted) ? TRUE : FALSE;
    };
    if (ctx.RunModal(dlg) != IDOK)
        return nullptr;
    brush.CopyFrom(dlg.WorkingBrush);
    if (selection) {
        ApplyStickyChange(ctx, &CAttribVar::m_changeFillStyle);
        ctx.UpdateSelectionSummary();
    } else {
        const auto targets = LastFills(vars);
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->CopyFrom(dlg.KindBrushes[i]);
        vars.m_fillDlgWidth = dlg.DefaultPenWidth;
        FollowArcKind(ctx);
        NewShapesFollow(ctx);
    }
    return &brush;
}

bool CAttributeTools::OnFillColour(CToolContext& ctx, COLORREF& colour)
{
    const bool selection = SelectionHasAttributes(ctx);
    if (!selection && ctx.Layers().CurrentUsesColour())
        return false;
    if (selection)
        ReadFromSelection(ctx);
    CDrawVar& vars = ctx.Variables();
    const COLORREF start = selection ? m_request.m_fillColour : vars.m_brush.GetFillColour();
    CKVColorDialog dlg(start, kAttribColourDialogFlags, nullptr);
    dlg.Title = LoadStringOrMissing(IDS_FILL_COLOUR_TITLE);
    const int answer = dlg.DoModal();
    ctx.StoreCustomColours();
    if (answer != IDOK)
        return false;
    colour = dlg.GetColor();
    if (selection) {
        m_request.m_fillColour = colour;
        ApplyStickyChange(ctx, &CAttribVar::m_changeFillColour);
    } else {
        if (vars.m_brush.IsEmpty())
            vars.m_brush.SetSolidColour(colour);
        else
            vars.m_brush.SetFillColour(colour);
        FollowArcKind(ctx);
        NewShapesFollow(ctx);
    }
    return true;
}

int CAttributeTools::ChooseLayerForSelection(CToolContext& ctx, bool preselectOnlyWhenChanged, CString& layerName)
{
    CLayerList& layers = ctx.Layers();
    ReadFromSelection(ctx);
    CLayerSelectionDlg dlg;
    dlg.Layers = &layers;
    dlg.Units = &ctx.Units();
    // The list offers the layers that take some of what is selected.
    CShapeList& selection = ctx.Selection();
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        const CShape* shape = selection.GetNextShape(pos);
        if (!shape)
            continue;
        if (shape->IsPadShape())
            dlg.HasPads = 1;
        else if (shape->IsTrackPath())
            dlg.HasTracks = 1;
        else
            dlg.HasDrawingObjects = 1;
        // Board text stands on a copper side: both sides are offered, as for a track.
        if (!shape->IsPadShape() && !shape->IsTrackPath() && shape->IsOnCopperLayer())
            dlg.HasCopperAreas = 1;
    }
    if (m_request.m_layer != kAttribNoLayer && (!preselectOnlyWhenChanged || m_request.m_changeLayer))
        dlg.ChosenId = m_request.m_layer;
    if (ctx.RunModal(dlg) != IDOK)
        return 0;
    if (const CString* name = layers.GetLayerName(dlg.ChosenId))
        layerName = *name;
    // The layer the selection already stands on is no change: nothing to apply, nothing to
    // offer again.
    if (!m_request.m_changeLayer && dlg.ChosenId == m_request.m_layer)
        return 1;
    m_request.m_layer = dlg.ChosenId;
    ApplyStickyChange(ctx, &CAttribVar::m_changeLayer);
    return 1;
}

int CAttributeTools::OnLayers(CToolContext& ctx, CString& layerName)
{
    // While the selection is shown with its attributes the layer goes to the selected shapes.
    if (SelectionHasAttributes(ctx))
        return ChooseLayerForSelection(ctx, false, layerName);
    return ctx.RunLayersDialog(layerName);
}

void CAttributeTools::OnCurrentLayer(CToolContext& ctx)
{
    CString name;
    if (SelectionHasAttributes(ctx)) {
        ChooseLayerForSelection(ctx, true, name);
        return;
    }
    CLayerList& layers = ctx.Layers();
    CLayerSelectionDlg dlg;
    dlg.Layers = &layers;
    dlg.SelectCurrentTitle = 1;
    dlg.ChosenId = ctx.CurrentLayer();
    dlg.Units = &ctx.Units();
    if (ctx.RunModal(dlg) != IDOK)
        return;
    if (layers.FindById(dlg.ChosenId))
        layers.m_currentId = dlg.ChosenId;
    ctx.RememberAttributeSet();
    ctx.RefreshLayerBoxes();
    ctx.TakeUpAttributeSet();
    ctx.RefreshToolPalette();
    ctx.ReapplySettings(true);
}

void CAttributeTools::OnTopAreaLayerChoice(CToolContext& ctx, int controlId, int layerId, CString& layerName)
{
    if (controlId != static_cast<int>(kTopLayerList))
        return;
    CLayerList& layers = ctx.Layers();
    CLayer* layer = layers.FindById(layerId);
    if (!layer)
        return;
    if (SelectionHasAttributes(ctx)) {
        m_request.m_layer = layerId;
        ApplyStickyChange(ctx, &CAttribVar::m_changeLayer);
    } else {
        layers.m_currentId = layerId;
        ctx.RememberAttributeSet();
        ctx.TakeUpAttributeSet();
        if (layer->m_visible)
            ctx.MarkModifiedAndUpdateViews();
        ctx.ReapplySettings(true);
    }
    layerName = layer->m_name;
}

void CAttributeTools::OnChangeDrawing(CToolContext& ctx)
{
    const bool selection = SelectionHasAttributes(ctx);
    if (selection) {
        // Read afresh: the dialog starts from the selection, not from earlier changes.
        for (int CAttribVar::*f : {&CAttribVar::m_changeLayer, &CAttribVar::m_changeLineColour,
                                   &CAttribVar::m_changeLineStyle, &CAttribVar::m_changeFillColour,
                                   &CAttribVar::m_changeFillStyle})
            m_request.*f = 0;
        ReadFromSelection(ctx);
    }
    CDrawVar& vars = ctx.Variables();
    CDrawingAttributesDlg dlg;
    dlg.m_pen.CopyFrom(m_request.m_pen);
    dlg.m_brush.CopyFrom(m_request.m_brush);
    dlg.m_layers = &ctx.Layers();
    dlg.m_lineTypes = &ctx.LineTypes();
    dlg.Units = &ctx.Units();
    dlg.m_lineWidth = vars.m_thickWidth;
    dlg.m_fillValue = vars.m_fillDlgWidth;
    const auto lastFills = LastFills(vars);
    for (size_t i = 0; i < lastFills.size(); ++i)
        dlg.m_brushes[i].CopyFrom(*lastFills[i]);
    if (selection && m_request.m_changeFillColour) {
        dlg.m_brushes[0].SetFillColour(m_request.m_fillColour);
        dlg.m_brushes[1].SetFillColour(m_request.m_fillColour);
    }
    if (ctx.RunModal(dlg) != IDOK)
        return;
    for (size_t i = 0; i < lastFills.size(); ++i)
        lastFills[i]->CopyFrom(dlg.m_brushes[i]);
    vars.m_thickWidth = dlg.m_lineWidth;
    vars.m_fillDlgWidth = dlg.m_fillValue;
    // Only what the user changed reaches the shapes: the rest of each shape's line and fill stays.
    CShapePen styleOnly(dlg.m_pen);
    styleOnly.m_colour = m_request.m_pen.m_colour;
    if (styleOnly.Differs(m_request.m_pen))
        m_request.m_changeLineStyle = 1;
    if (dlg.m_pen.m_colour != m_request.m_pen.m_colour)
        m_request.m_changeLineColour = 1;
    if (dlg.m_brush.Differs(m_request.m_brush))
        m_request.m_changeFillStyle = 1;
    m_request.m_pen.CopyFrom(dlg.m_pen);
    m_request.m_brush.CopyFrom(dlg.m_brush);
    COLORREF colour = 0;
    if (m_request.m_changeFillColour && m_request.m_brush.GetFillColourIfAny(&colour))
        m_request.m_fillColour = colour;
    if (m_request.m_changeLineStyle || m_request.m_changeLineColour || m_request.m_changeFillStyle ||
        m_request.m_changeFillColour)
        ApplyToSelection(ctx, m_request);
    m_request.SetDefaults();
}

void CAttributeTools::OnChangePads(CToolContext& ctx)
{
    CDrawVar& vars = ctx.Variables();
    CEditPadDlg dlg(kTemplateChangePads, &ctx.PadDefinitions());
    dlg.m_pad.CopyFrom(m_request.m_pad);
    dlg.m_layers = &ctx.Layers();
    dlg.Units = &ctx.Units();
    static_assert(kPadFilterChoices == kPadFilterCount);
    std::copy(vars.m_padFilter.begin(), vars.m_padFilter.end(), dlg.m_padFilter.begin());
    if (ctx.RunModal(dlg) != IDOK)
        return;
    m_request.m_pad.CopyFrom(dlg.m_pad);
    std::copy(dlg.m_padFilter.begin(), dlg.m_padFilter.end(), vars.m_padFilter.begin());
    CAttribVar request;
    request.m_changePads = 1;
    // All is remembered only: the kind boxes say which pads change.
    int* kinds[] = {&request.m_padCircular, &request.m_padSquare, &request.m_padRoundRect,
                    &request.m_padRect,     &request.m_padEllipse, &request.m_padEdge};
    for (size_t i = 0; i < std::size(kinds); ++i)
        *kinds[i] = dlg.m_padFilter[i + 1];
    request.m_pad.CopyFrom(dlg.m_pad);
    ApplyToSelection(ctx, request);
}

void CAttributeTools::OnChangeTracks(CToolContext& ctx)
{
    CEditTrackDlg dlg(kTemplateTrackWidth, 2);
    dlg.m_width = m_request.m_trackWidth;
    dlg.m_layers = &ctx.Layers();
    dlg.Units = &ctx.Units();
    if (ctx.RunModal(dlg) != IDOK)
        return;
    m_request.m_trackWidth = dlg.m_width;
    CAttribVar request;
    request.m_changeTracks = 1;
    request.m_trackWidth = dlg.m_width;
    ApplyToSelection(ctx, request);
}

void CAttributeTools::OnLockFill(CToolContext& ctx)
{
    CDrawVar& vars = ctx.Variables();
    vars.m_lockFill = vars.m_lockFill ? 0 : 1;
    ctx.VariablesChanged();
}

void CAttributeTools::OnApply(CToolContext& ctx)
{
    if (SelectionHasAttributes(ctx) && HasChanges())
        ApplyToSelection(ctx, m_request);
}
