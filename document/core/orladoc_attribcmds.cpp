// The attribute commands: line style and colour, fill style and colour, and the layer of new
// shapes, or of the selected shapes while the selection is shown with its attributes. Each change
// of the selection is one undoable step that replaces the selected shapes by changed copies.
#include <algorithm>
#include <array>
#include <iterator>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "dialogs/properties/editattribdlg.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/properties/trackpropsdlg.h"
#include "platform/base/stringtable.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shape.h"
#include "shell/kvcolordialog.h"
#include "shell/kvmdiframe.h"
#include "shell/layerdlg.h"
#include "shell/topinfoarea.h"

namespace {

// CC_RGBINIT makes the colour dialog open on the colour handed to its constructor, and CC_FULLOPEN
// shows its custom colour part from the start.
constexpr DWORD kAttribColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

// The last fill of each kind, in the order of the fill dialog's kinds.
std::array<CShapeBrush*, 5> LastFills(CDrawVar& v)
{
    // The position in this array carries meaning. OnFillStyle takes slot i to hold fill kind i +
    // 1, and both dialogs hand their brushes back by the same index, so a changed order would
    // store one kind's brush under another. The pointers lead into v itself: writing through them
    // changes the drawing's settings, and they are good only as long as v is.
    return {&v.m_solidBrush, &v.m_hatchBrush, &v.m_gradBrush, &v.m_textureBrush, &v.m_patternBrush};
}

// The dialog runs through the main frame when there is one and on its own otherwise. Callers
// compare the answer with IDOK and treat any other value as a cancelled dialog.
int RunModal(CDialog& dlg)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(dlg) : dlg.DoModal();
}

// The request of one command: a copy of the sticky request with only that command's flag.
void KeepOnly(CAttribVar& request, int CAttribVar::*flag)
{
    // Only the flags are cleared; the values beside them stay in the request and are ignored while
    // their flag is 0. A change flag added to CAttribVar has to join this list, or it would travel
    // along with every single command's request.
    for (int CAttribVar::*f : {&CAttribVar::m_changeLayer, &CAttribVar::m_changeLineColour,
                               &CAttribVar::m_changeLineStyle, &CAttribVar::m_changeFillColour,
                               &CAttribVar::m_changeFillStyle, &CAttribVar::m_changePads,
                               &CAttribVar::m_changeTracks})
        if (f != flag)
            request.*f = 0;
}

}  // namespace

// Several command ids lead to each handler, so that the same action can be started from different
// controls and behaves alike from each of them.
void COrlaDoc::InstallAttributeCommands()
{
    for (int id : {static_cast<int>(cmdstate::kLineStyle), static_cast<int>(kTopLineButton),
                   static_cast<int>(kTopChangeLine)})
        OnCommandId(static_cast<UINT>(id), [this] { OnLineStyle(); });
    for (int id : {static_cast<int>(cmdstate::kLineColour), static_cast<int>(kTopLineColourButton)})
        OnCommandId(static_cast<UINT>(id), [this] { OnLineColour(); });
    for (int id : {static_cast<int>(cmdstate::kFillStyle), static_cast<int>(kTopFillButton),
                   static_cast<int>(kTopChangeFill)})
        OnCommandId(static_cast<UINT>(id), [this] { OnFillStyle(); });
    for (int id : {static_cast<int>(cmdstate::kFillColour), static_cast<int>(kTopFillColourButton)})
        OnCommandId(static_cast<UINT>(id), [this] {
            // OnFillColour reports the chosen colour through its argument. A command has no use
            // for it, so it goes into a local that is dropped.
            COLORREF colour = 0;
            OnFillColour(colour);
        });
    for (int id : {static_cast<int>(cmdstate::kChangeLayer), static_cast<int>(kTopChangeLayer),
                   static_cast<int>(cmdstate::kModeChangeLayer)})
        OnCommandId(static_cast<UINT>(id), [this] {
            // The chosen layer's name is of no use to a command either.
            CString name;
            OnLayers(name);
        });
    OnCommandId(cmdstate::kCurrentLayer, [this] { OnCurrentLayer(); });
    for (UINT id : {cmdstate::kChangeDrawing, cmdstate::kChangeDrawingKey, cmdstate::kModeChangeDrawing})
        OnCommandId(id, [this] { OnChangeDrawing(); });
    for (UINT id : {cmdstate::kChangePads, cmdstate::kChangePadsKey, cmdstate::kModeChangePads})
        OnCommandId(id, [this] { OnChangePads(); });
    for (UINT id : {cmdstate::kChangeTracks, cmdstate::kChangeTracksKey, cmdstate::kModeChangeTracks})
        OnCommandId(id, [this] { OnChangeTracks(); });
}

// This test decides for the commands below whether they work on m_attrib and the selected shapes
// or on m_drawVar for the shapes still to be drawn. Shapes that are selected while the frame is
// not shown do not count, so the command then changes the settings for new shapes.
BOOL COrlaDoc::IsSelectionWithAttributes() const
{
    return m_editState.frameShown && m_selection.HasShapes();
}

// Loads the sticky request m_attrib from the head of the selection list, so that a dialog opens on
// what the user sees. Once one of the five flags is set, nothing is read any more: after a line
// colour change, the line style dialog opens on the stored pen and not on that of the first shape.
// The pad and track flags are not looked at.
void COrlaDoc::ReadAttributesFromSelection()
{
    // The request starts from the first selected shape until a command has changed something.
    if (m_attrib.m_changeLayer || m_attrib.m_changeLineColour || m_attrib.m_changeLineStyle ||
        m_attrib.m_changeFillColour || m_attrib.m_changeFillStyle)
        return;
    POSITION pos = m_selection.GetHeadPosition();
    CShape* first = pos ? m_selection.GetNextShape(pos) : nullptr;
    if (!first)
        return;
    m_attrib.m_pen.CopyFrom(first->GetPen());
    m_attrib.m_brush.CopyFrom(first->GetBrush());
    m_attrib.m_layer = first->GetLayer();
    // A brush that has no fill colour to give leaves m_fillColour at its former value.
    COLORREF colour = 0;
    if (first->GetBrush().GetFillColourIfAny(&colour))
        m_attrib.m_fillColour = colour;
}

// The caller stores the new value in m_attrib first and then names its flag. The flag stays set in
// m_attrib, while the copy that is applied carries this flag alone. After a line colour change
// followed by a layer change, m_attrib has both flags set but the second step moves the shapes to
// the layer only, without colouring them again.
void COrlaDoc::ApplyStickyChange(int CAttribVar::*flag)
{
    m_attrib.*flag = 1;
    CAttribVar request;
    request.Copy(m_attrib);
    KeepOnly(request, flag);
    ApplyAttributesToSelection(request);
}

// Works out for each selected shape what the request means for that shape, applies it to a copy
// and gathers the copies in m_added. CommitReplacement then takes them all together, which makes
// the whole change one step. ClearUndo has to come before the first copy is added, because it ends
// the previous step.
void COrlaDoc::ApplyAttributesToSelection(const CAttribVar& request)
{
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    ClearUndo();
    // The wait display was started above, so this way out has to end it as well.
    if (!m_selection.HasShapes()) {
        BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
        return;
    }
    for (POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CShape* shape = m_selection.GetNextShape(pos);
        if (!shape)
            continue;
        // The original is never altered here, since undo needs it as it was. A shape that yields
        // no copy is passed over and adds nothing to m_added.
        CShape* copy = shape->CreateCopy(FALSE);
        if (!copy)
            continue;
        // The request is built anew for each shape, because the pen and fill parts depend on the
        // shape's own pen and brush and must not carry over to the next one.
        CAttributeRequest one;
        // The flag alone is not enough: kAttribNoLayer means that no layer has been chosen, and
        // the shape then keeps its own.
        if (request.m_changeLayer && request.m_layer != kAttribNoLayer) {
            one.m_applyLayer = 1;
            one.m_layer = request.m_layer;
        }
        if (request.m_changeLineStyle) {
            // The style and width change; each shape keeps its own line colour.
            one.m_applyPen = 1;
            one.m_pen.CopyFrom(request.m_pen);
            one.m_pen.m_colour = shape->GetPen().m_colour;
        }
        if (request.m_changeLineColour) {
            // A colour alone would not show on a shape that is drawn without a line, so its own
            // pen is sent along with the plain style put in.
            if (shape->GetPen().m_style == kPenStyleNone) {
                one.m_applyPen = 1;
                one.m_pen.CopyFrom(shape->GetPen());
                one.m_pen.m_style = kPenStylePlain;
            }
            // The colour has a flag of its own, so a shape that already has a line takes the new
            // colour without its style and width being sent.
            one.m_applyPenColour = 1;
            one.m_penColour = request.m_pen.m_colour;
        }
        if (request.m_changeFillStyle) {
            one.m_applyFill = 1;
            one.m_brush.CopyFrom(request.m_brush);
        }
        if (request.m_changeFillColour) {
            // An empty brush has no colour to change. With red chosen, an unfilled closed
            // rectangle gets a solid red brush, an open line gets no fill request at all, and a
            // hatched shape goes to the other branch and is sent the colour only. When the fill
            // style changes in the same request, the colour is sent beside the new brush instead.
            if (shape->GetBrush().IsEmpty() && !request.m_changeFillStyle) {
                // An unfilled closed shape is filled solid in that colour; open ones stay open.
                if (shape->IsClosed()) {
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
            // The template is a pointer into the caller's request and not a copy, so the request
            // has to live until ApplyAttributes has returned.
            one.m_padTemplate = &request.m_pad;
            // The order here is circular, ellipse, square, rounded, rectangular, edge. It differs
            // from the order of the dialog's kind boxes in OnChangePads, so the two lists cannot
            // be exchanged.
            one.m_padKinds = {request.m_padCircular, request.m_padEllipse, request.m_padSquare,
                              request.m_padRoundRect, request.m_padRect,   request.m_padEdge};
        }
        // The copy is added even when no flag came to be set for its shape, as for an open
        // unfilled line under a fill colour change.
        copy->ApplyAttributes(&one, &m_drawing.m_layers);
        m_added.AddShape(copy);
    }
    CommitReplacement(nullptr);
    UpdateSelectionSummary();
    BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
}

// The dialog edits its own copy of the pen, and only OK writes it back. The result is null after a
// cancel; otherwise it points at the document's own pen, either the sticky one or the one for new
// shapes, so it stays good after the dialog is gone.
const CShapePen* COrlaDoc::OnLineStyle()
{
    const BOOL selection = IsSelectionWithAttributes();
    if (selection)
        ReadAttributesFromSelection();
    CShapePen& pen = selection ? m_attrib.m_pen : m_drawVar.m_pen;
    CLineStyleDlg dlg;
    dlg.Pen.CopyFrom(pen);
    dlg.LineTypes = &m_drawing.m_lineTypes;
    dlg.Units = &m_drawSet.m_units;
    // A stored width of 0 or less counts as not set and leaves the dialog's own default in place;
    // a stored 0.5 replaces it.
    dlg.DefaultWidth = m_drawVar.m_thickWidth > 0.0 ? m_drawVar.m_thickWidth : dlg.DefaultWidth;
    // Set Defaults (a plain fine line) is offered for the pen of new shapes.
    dlg.Mode = selection ? kLineStyleGeneral : kLineStyleHatchPen;
    if (RunModal(dlg) != IDOK)
        return nullptr;
    pen.CopyFrom(dlg.Pen);
    if (selection) {
        ApplyStickyChange(&CAttribVar::m_changeLineStyle);
    } else {
        // The default width is remembered only when the pen for new shapes was edited; a change to
        // the selection leaves it alone.
        m_drawVar.m_thickWidth = dlg.DefaultWidth;
        RememberModeLayer();
        ReapplyTool(FALSE, TRUE);
    }
    return &pen;
}

const CShapePen* COrlaDoc::OnLineColour()
{
    const BOOL selection = IsSelectionWithAttributes();
    // A current layer that imposes its colour leaves nothing to choose for new shapes, so no
    // dialog opens and the pen is returned as it stands. Null is kept for a cancelled dialog.
    // Selected shapes are not held to this test.
    if (!selection && m_drawing.m_layers.UsesColour(CurrentLayer()))
        return &m_drawVar.m_pen;
    if (selection)
        ReadAttributesFromSelection();
    CShapePen& pen = selection ? m_attrib.m_pen : m_drawVar.m_pen;
    CKVColorDialog dlg(pen.m_colour, kAttribColourDialogFlags, nullptr);
    dlg.Title = LoadStringOrMissing(IDS_LINE_COLOUR_TITLE);
    if (dlg.DoModal() != IDOK)
        return nullptr;
    pen.m_colour = dlg.GetColor();
    // Choosing a colour for a pen without a line also gives it the plain style, since the colour
    // could not be seen otherwise.
    if (pen.m_style == kPenStyleNone)
        pen.m_style = kPenStylePlain;
    if (selection) {
        ApplyStickyChange(&CAttribVar::m_changeLineColour);
    } else {
        RememberModeLayer();
        ReapplyTool(FALSE, TRUE);
    }
    return &pen;
}

// Filled and outlined arcs each have a remembered kind, and the brush for new shapes decides which
// one is in force. This has to run after every change that can turn that brush from empty to
// filled or back.
void COrlaDoc::FollowArcKind()
{
    m_drawVar.m_arcKind = m_drawVar.m_brush.IsEmpty() ? m_drawVar.m_arcOutlineKind : m_drawVar.m_arcFilledKind;
}

// The dialog gets the brush to edit, the last brush of each kind and the brushes it can match, all
// of which it may alter without touching the document. After OK, a selection takes only the
// working brush, whereas the settings for new shapes also take back the brushes of all kinds. The
// result follows the same rule as in OnLineStyle.
const CShapeBrush* COrlaDoc::OnFillStyle()
{
    const BOOL selection = IsSelectionWithAttributes();
    if (selection)
        ReadAttributesFromSelection();
    CShapeBrush& brush = selection ? m_attrib.m_brush : m_drawVar.m_brush;
    CFillDlg dlg(FillDialogTemplate());
    dlg.WorkingBrush.CopyFrom(brush);
    const auto kinds = LastFills(m_drawVar);
    // Kinds count from 1 and slots from 0, so slot 2 is filled only when its brush reports kind 3.
    // A brush that reports another kind is left out, and the dialog keeps its own brush in that
    // slot.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i]->GetKind() == static_cast<int>(i) + 1)
            dlg.KindBrushes[i].CopyFrom(*kinds[i]);
    // A fill colour already changed for the selection is carried into the first two slots, solid
    // and hatch, so that picking one of these kinds goes on with that colour.
    if (selection && m_attrib.m_changeFillColour) {
        dlg.KindBrushes[0].SetFillColour(m_attrib.m_fillColour);
        dlg.KindBrushes[1].SetFillColour(m_attrib.m_fillColour);
    }
    if (m_drawVar.m_fillDlgWidth > 0.0)
        dlg.DefaultPenWidth = m_drawVar.m_fillDlgWidth;
    dlg.Units = &m_drawSet.m_units;
    dlg.LineTypes = &m_drawing.m_lineTypes;
    dlg.MatchCurrent = &m_drawVar.m_brush;
    dlg.MatchText = &m_drawVar.m_textBrush;
    dlg.MatchBoundary = &m_drawVar.m_bfillBrush;
    // The callback answers FALSE only when aborting is allowed and the aborted flag is set. With
    // kAbortNever, or without a flag to look at, it answers TRUE.
    dlg.SkipDrawingSettings = [](CArchive& ar, WORD version, int abortMode, int* aborted) {
        ReadDrawingSettingsRecords(ar, static_cast<SHORT>(version), nullptr, abortMode, aborted);
        return !(abortMode != kAbortNever && aborted && *aborted) ? TRUE : FALSE;
    };
    if (RunModal(dlg) != IDOK)
        return nullptr;
    brush.CopyFrom(dlg.WorkingBrush);
    if (selection) {
        ApplyStickyChange(&CAttribVar::m_changeFillStyle);
        UpdateSelectionSummary();
    } else {
        const auto targets = LastFills(m_drawVar);
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->CopyFrom(dlg.KindBrushes[i]);
        m_drawVar.m_fillDlgWidth = dlg.DefaultPenWidth;
        FollowArcKind();
        RememberModeLayer();
        ReapplyTool(FALSE, TRUE);
    }
    return &brush;
}

// The caller's colour is written only when the result is TRUE. It stays untouched when the dialog
// is cancelled, and when the current layer imposes its colour on new shapes, in which case no
// dialog opens.
BOOL COrlaDoc::OnFillColour(COLORREF& colour)
{
    const BOOL selection = IsSelectionWithAttributes();
    if (!selection && m_drawing.m_layers.UsesColour(CurrentLayer()))
        return FALSE;
    if (selection)
        ReadAttributesFromSelection();
    const COLORREF start = selection ? m_attrib.m_fillColour : m_drawVar.m_brush.GetFillColour();
    CKVColorDialog dlg(start, kAttribColourDialogFlags, nullptr);
    dlg.Title = LoadStringOrMissing(IDS_FILL_COLOUR_TITLE);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    colour = dlg.GetColor();
    if (selection) {
        m_attrib.m_fillColour = colour;
        ApplyStickyChange(&CAttribVar::m_changeFillColour);
    } else {
        // An empty brush becomes a solid one, since it has nothing to colour; any other brush
        // keeps its kind and only takes the new colour.
        if (m_drawVar.m_brush.IsEmpty())
            m_drawVar.m_brush.SetSolidColour(colour);
        else
            m_drawVar.m_brush.SetFillColour(colour);
        FollowArcKind();
        RememberModeLayer();
        ReapplyTool(FALSE, TRUE);
    }
    return TRUE;
}

// With preselectOnlyWhenChanged the dialog starts on the sticky layer only after an earlier
// command has changed it; without it, any stored layer will do. The result is 0 after a cancel and
// 1 after a change. layerName is written only when the chosen layer has a name to give.
int COrlaDoc::ChooseLayerForSelection(BOOL preselectOnlyWhenChanged, CString& layerName)
{
    CLayerSelectionDlg dlg;
    dlg.Layers = &m_drawing.m_layers;
    dlg.Units = &m_drawSet.m_units;
    if (m_attrib.m_layer != kAttribNoLayer && (!preselectOnlyWhenChanged || m_attrib.m_changeLayer))
        dlg.ChosenId = m_attrib.m_layer;
    if (RunModal(dlg) != IDOK)
        return 0;
    m_attrib.m_layer = dlg.ChosenId;
    if (const CString* name = m_drawing.m_layers.GetLayerName(dlg.ChosenId))
        layerName = *name;
    ApplyStickyChange(&CAttribVar::m_changeLayer);
    return 1;
}

// With a framed selection this moves the selected shapes to the chosen layer and leaves the
// current layer as it is. Otherwise it chooses the layer on which new shapes are drawn.
void COrlaDoc::OnCurrentLayer()
{
    CString name;
    if (IsSelectionWithAttributes()) {
        ChooseLayerForSelection(TRUE, name);
        return;
    }
    CLayerSelectionDlg dlg;
    dlg.Layers = &m_drawing.m_layers;
    dlg.SelectCurrentTitle = 1;
    dlg.ChosenId = CurrentLayer();
    dlg.Units = &m_drawSet.m_units;
    if (RunModal(dlg) != IDOK)
        return;
    // The current id moves only to a layer that the list can find, so it never comes to name a
    // missing one through this dialog.
    if (m_drawing.m_layers.FindById(dlg.ChosenId))
        m_drawing.m_layers.m_currentId = dlg.ChosenId;
    RememberModeLayer();
    if (CDocFrameLink* f = Frame())
        f->RefreshLayerBoxes();
    // The mode keeps its value; it is set again after the layer change for the sake of what the
    // call does.
    SetAttribMode(m_attribMode);
    RefreshToolPalette();
    ReapplyTool(FALSE, TRUE);
}

// Here the layer is already chosen, so no dialog is needed. Other controls and unknown layer ids
// are ignored, and layerName then keeps what the caller put there.
void COrlaDoc::OnTopAreaLayerChoice(int controlId, int layerId, CString& layerName)
{
    if (controlId != static_cast<int>(kTopLayerList))
        return;
    CLayer* layer = m_drawing.m_layers.FindById(layerId);
    if (!layer)
        return;
    if (IsSelectionWithAttributes()) {
        m_attrib.m_layer = layerId;
        ApplyStickyChange(&CAttribVar::m_changeLayer);
    } else {
        m_drawing.m_layers.m_currentId = layerId;
        RememberModeLayer();
        SetAttribMode(m_attribMode);
        // Making a hidden layer current changes nothing on the screen, so there is no redraw and
        // the drawing is not marked as modified.
        if (layer->m_visible) {
            MarkModified(TRUE);
            UpdateAllViews(nullptr);
        }
        ReapplyTool(FALSE, TRUE);
    }
    layerName = layer->m_name;
}

// One dialog edits line and fill together. The answers are compared with the values the dialog
// started from, each difference sets its flag, and the flagged parts are applied to the selection
// in a single step.
void COrlaDoc::OnChangeDrawing()
{
    const BOOL selection = IsSelectionWithAttributes();
    if (selection) {
        // Read afresh: the dialog starts from the selection, not from earlier changes.
        for (int CAttribVar::*f : {&CAttribVar::m_changeLayer, &CAttribVar::m_changeLineColour,
                                   &CAttribVar::m_changeLineStyle, &CAttribVar::m_changeFillColour,
                                   &CAttribVar::m_changeFillStyle})
            m_attrib.*f = 0;
        ReadAttributesFromSelection();
    }
    CDrawingAttributesDlg dlg;
    dlg.m_pen.CopyFrom(m_attrib.m_pen);
    dlg.m_brush.CopyFrom(m_attrib.m_brush);
    dlg.m_layers = &m_drawing.m_layers;
    dlg.m_lineTypes = &m_drawing.m_lineTypes;
    dlg.Units = &m_drawSet.m_units;
    dlg.m_lineWidth = m_drawVar.m_thickWidth;
    dlg.m_fillValue = m_drawVar.m_fillDlgWidth;
    const auto lastFills = LastFills(m_drawVar);
    for (size_t i = 0; i < lastFills.size(); ++i)
        dlg.m_brushes[i].CopyFrom(*lastFills[i]);
    if (selection && m_attrib.m_changeFillColour) {
        dlg.m_brushes[0].SetFillColour(m_attrib.m_fillColour);
        dlg.m_brushes[1].SetFillColour(m_attrib.m_fillColour);
    }
    if (RunModal(dlg) != IDOK)
        return;
    // These pointers lead into m_drawVar, so the accepted brushes also become the last fills
    // offered for new shapes.
    for (size_t i = 0; i < lastFills.size(); ++i)
        lastFills[i]->CopyFrom(dlg.m_brushes[i]);
    m_drawVar.m_thickWidth = dlg.m_lineWidth;
    m_drawVar.m_fillDlgWidth = dlg.m_fillValue;
    // Only what the user changed reaches the shapes: the rest of each shape's line and fill stays.
    CShapePen styleOnly(dlg.m_pen);
    // With the old colour put in, the comparison sees only style and width. When just the colour
    // goes from black to red, styleOnly equals the old pen and only m_changeLineColour is set, so
    // shapes with different widths keep them.
    styleOnly.m_colour = m_attrib.m_pen.m_colour;
    if (styleOnly.Differs(m_attrib.m_pen))
        m_attrib.m_changeLineStyle = 1;
    if (dlg.m_pen.m_colour != m_attrib.m_pen.m_colour)
        m_attrib.m_changeLineColour = 1;
    if (dlg.m_brush.Differs(m_attrib.m_brush))
        m_attrib.m_changeFillStyle = 1;
    // The new values may be stored only after the comparisons above, which would otherwise find no
    // difference.
    m_attrib.m_pen.CopyFrom(dlg.m_pen);
    m_attrib.m_brush.CopyFrom(dlg.m_brush);
    COLORREF colour = 0;
    if (m_attrib.m_changeFillColour && m_attrib.m_brush.GetFillColourIfAny(&colour))
        m_attrib.m_fillColour = colour;
    // Confirming the dialog without a change sets no flag, so the previous undo step is not
    // cleared for nothing.
    if (m_attrib.m_changeLineStyle || m_attrib.m_changeLineColour || m_attrib.m_changeFillStyle ||
        m_attrib.m_changeFillColour)
        ApplyAttributesToSelection(m_attrib);
    m_attrib.SetDefaults();
}

// The request is a fresh one and not the sticky m_attrib, which merely remembers the pad for the
// next time the dialog opens. The choice of kinds is remembered in m_drawVar.
void COrlaDoc::OnChangePads()
{
    CEditPadDlg dlg(kTemplateChangePads, &m_drawing.m_padDefinitions);
    dlg.m_pad.CopyFrom(m_attrib.m_pad);
    dlg.m_layers = &m_drawing.m_layers;
    dlg.Units = &m_drawSet.m_units;
    // std::copy does not check the room at its target, so both filters must have the same length.
    static_assert(kPadFilterChoices == kPadFilterCount);
    std::copy(m_drawVar.m_padFilter.begin(), m_drawVar.m_padFilter.end(), dlg.m_padFilter.begin());
    if (RunModal(dlg) != IDOK)
        return;
    m_attrib.m_pad.CopyFrom(dlg.m_pad);
    std::copy(dlg.m_padFilter.begin(), dlg.m_padFilter.end(), m_drawVar.m_padFilter.begin());
    CAttribVar request;
    request.m_changePads = 1;
    // All is remembered only: the kind boxes say which pads change.
    int* kinds[] = {&request.m_padCircular, &request.m_padSquare, &request.m_padRoundRect,
                    &request.m_padRect,     &request.m_padEllipse, &request.m_padEdge};
    // Entry 0 of the filter is All, hence the shift by one: kinds[0], circular, takes entry 1 and
    // kinds[5], edge, takes entry 6. The array above has to follow the order of the dialog's
    // boxes.
    for (size_t i = 0; i < std::size(kinds); ++i)
        *kinds[i] = dlg.m_padFilter[i + 1];
    request.m_pad.CopyFrom(dlg.m_pad);
    ApplyAttributesToSelection(request);
}

void COrlaDoc::OnChangeTracks()
{
    CEditTrackDlg dlg(kTemplateTrackWidth, 2);
    dlg.m_width = m_attrib.m_trackWidth;
    dlg.m_layers = &m_drawing.m_layers;
    dlg.Units = &m_drawSet.m_units;
    if (RunModal(dlg) != IDOK)
        return;
    // The width is remembered for the next opening of the dialog, but no flag is set in m_attrib.
    // The change itself travels in a request of its own that carries nothing but the track width.
    m_attrib.m_trackWidth = dlg.m_width;
    CAttribVar request;
    request.m_changeTracks = 1;
    request.m_trackWidth = dlg.m_width;
    ApplyAttributesToSelection(request);
}
