// The one road of a new shape into the drawing, the ghost copies among which a construction
// lets the user pick, the selection and the redraw rectangles that keep the views right.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include <utility>
#include <vector>

#include "document/core/orladoc.h"
#include "document/core/transformresult.h"
#include "document/settings/drawdisplay.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"

namespace {
// Half the handle size plus two spare pixels, in whole numbers: a handle margin of 9 gives 4 + 2 =
// 6.
int NodeHandleMargin(const CDrawDisplay& d) { return d.m_handleMargin / 2 + 2; }
// Takes the wider of handle and single point marker, for a list that may hold both: 6 and 9 give 9
// / 2 + 2 = 6.
int LargerHandleMargin(const CDrawDisplay& d) { return std::max(d.m_handleMargin, d.m_singlePointSize) / 2 + 2; }
bool IsSinglePoint(const CShape* s) { return s->IsKindOf(RUNTIME_CLASS(CSinglePoint)); }
}

// The document takes the shape. A ghost that enters the drawing leaves its slot whichever slot
// it holds, so clearing the other ghosts cannot free it; a refused shape stays with the ghosts or
// previews that hold it, and one held by nobody is freed here rather than leaked.
void COrlaDoc::AddNewShape(CShape* shape, int flag) { AddNewShapeOnLayer(shape, flag, CurrentLayer()); }

void COrlaDoc::AddNewShapeOnLayer(CShape* shape, int flag, int layerId)
{
    if (!shape)
        return;
    // A layer number the drawing does not know falls back to the current layer instead of refusing
    // the shape.
    if (!m_drawing.m_layers.Contains(layerId))
        layerId = CurrentLayer();
    ResetViewsRubberBand();
    m_editState.rubberKind = kRubberNone;
    FlushRedrawList(flag);
    // A nearly straight arc whose centre no drawing could keep goes in as the line it is.
    if (CShape* standIn = StorableShape(shape, CKVXForm())) {
        if (!IsHeldAsGhostOrPreview(shape))
            delete shape;
        shape = standIn;
    }
    // A shape beyond the coordinate range (a size typed into a tool's dialog can make one) would
    // be saved in a file that cannot be opened again: it is refused, and the drawing stays.
    if (!ShapeWithinCoordinateRange(*shape)) {
        if (!IsHeldAsGhostOrPreview(shape))
            delete shape;
        ErrorBox(TransformResultMessage(kResultCannotApply));
        return;
    }
    if (!EnsureLayerVisible(layerId)) {
        if (!IsHeldAsGhostOrPreview(shape))
            delete shape;
        BeginWait(FALSE, 0, 0);
        return;
    }
    shape->SetLayer(layerId, &m_drawing.m_layers);
    BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    shape->ReleaseAttached();
    ClearUndo();
    m_drawing.AddShape(shape);
    m_undoRecord.added.AddShape(shape);
    SetUndoAvailable(TRUE);
    // The drawing owns the shape now, so its preview slot must be emptied; otherwise the next
    // FlushRedrawShapes would delete a shape that is still in the drawing.
    if (m_toolState.previewCount == 1 && m_toolState.previews[0] == shape) {
        m_toolState.previews[0] = nullptr;
        m_toolState.previewCount = 0;
        m_toolState.previewMode = 0;
    }
    CEditState& e = m_editState;
    for (int i = 0; i < e.ghostCount; ++i)
        if (e.ghosts[static_cast<size_t>(i)] == shape)
            e.ghosts[static_cast<size_t>(i)] = nullptr;
    ClearGhosts();
    CDPoint ref;
    // A shape without a reference point leaves both remembered points as they were.
    if (shape->GetReferencePoint(&ref)) {
        m_lastPoint = ref;
        m_refPoint = ref;
    }
    RedrawShape(shape, 1);
    MarkModified(TRUE);
    BeginWait(FALSE, 0, 0);
}

// Puts the shape before the given position, or at the end of the list when the position is null.
// It tests neither the coordinate range nor the visibility of the layer, so the caller has to pass
// a shape that already meets both.
void COrlaDoc::InsertNewShape(CShape* shape, POSITION position)
{
    if (!shape)
        return;
    ResetViewsRubberBand();
    m_editState.rubberKind = kRubberNone;
    FlushRedrawList();
    shape->SetLayer(CurrentLayer(), nullptr);
    const POSITION placed =
        position ? m_drawing.m_shapes.InsertBefore(position, shape) : m_drawing.m_shapes.AddTail(shape);
    // The shape went straight into the m_shapes list, so its index entry and the drawing's extent
    // are brought up to date here.
    m_drawing.IndexShapeAt(placed);
    m_drawing.RecalcExtent();
    ClearUndo();
    m_undoRecord.added.AddShape(shape);
    RedrawShape(shape, 1);
    SetUndoAvailable(TRUE);
    // Frees every ghost except the chosen one. A shape that came from a ghost slot must therefore
    // be the chosen ghost, or it would be deleted here while the drawing still holds it.
    ClearGhostsExceptChosen();
    MarkModified(TRUE);
}

// Expects the new shapes in m_undoRecord.added already and puts them into the drawing as one step.
// With selectNew they replace the selection, and a frame that was showing is fitted to them; a
// null centre puts the frame's centre back to the middle given by its rectangle.
void COrlaDoc::CommitNewShapes(BOOL selectNew, const CDPoint* centre)
{
    if (RefuseStepPastCoordinateRange())
        return;
    // The old selection, and below it the frame's state and centre, must be recorded before the
    // selectNew branch changes them.
    for (POSITION pos = Selection().GetHeadPosition(); pos;)
        m_undoRecord.selBefore.AddShape(Selection().GetNextShape(pos));
    m_drawing.AddShapes(m_undoRecord.added);
    MarkModified(TRUE);
    m_undoRecord.frameShownBefore = m_editState.frameShown;
    m_undoRecord.frameCentreBefore = m_selectionState.TransformFrame().m_centre;
    if (selectNew) {
        // ShowTransformFrame(FALSE) sets frameShown to 0, so the earlier value is kept for the
        // test that decides whether the frame comes back.
        const int frameWasShown = m_editState.frameShown;
        m_toolState.previewDrawn = 0;
        if (frameWasShown)
            ShowTransformFrame(FALSE, 1, TRUE);
        else
            RedrawSelection(&Selection(), 1);
        m_toolState.previewDrawn = 1;
        Selection().RemoveAll();
        for (POSITION pos = m_undoRecord.added.GetHeadPosition(); pos;)
            Selection().AddShape(m_undoRecord.added.GetNextShape(pos));
        DrawListInViews(&Selection(), 1);
        if (frameWasShown && Selection().HasShapes() && !m_editState.nodeEdit) {
            // The rectangle is fitted and the centre set before the frame is shown, because
            // showing it redraws from both. Recentring is asked for only without a given centre,
            // which it would otherwise overwrite.
            FitFrameRectToSelection();
            if (centre)
                m_selectionState.TransformFrame().m_centre = *centre;
            ShowTransformFrame(TRUE, 1, centre == nullptr);
        }
    } else {
        DrawListInViews(&m_undoRecord.added, 0);
    }
    SetUndoAvailable(FALSE);
}

// Compares pointers only, to tell whether a slot still owns the shape and will free it later. Pass
// a real shape: null would match any emptied slot.
bool COrlaDoc::IsHeldAsGhostOrPreview(const CShape* shape) const
{
    const CEditState& e = m_editState;
    for (int i = 0; i < e.ghostCount; ++i)
        if (e.ghosts[static_cast<size_t>(i)] == shape)
            return true;
    for (int i = 0; i < m_toolState.previewCount; ++i)
        if (m_toolState.previews[static_cast<size_t>(i)] == shape)
            return true;
    return false;
}

// Deletes whatever the slots still hold, so a ghost that has been handed on must have its slot set
// to null first. It also resets the choice, and choosing is allowed again afterwards.
void COrlaDoc::ClearGhosts()
{
    ResetViewsRubberBand();
    CEditState& e = m_editState;
    e.rubberKind = kRubberNone;
    e.chooseGhostA = e.chooseGhostB = e.pointMarked = e.originMarker = 0;
    e.mayChooseGhost = 1;
    e.ghostHighlight = 0;   // a construction shown highlighted goes with its ghosts
    for (int i = 0; i < e.ghostCount; ++i) {
        delete e.ghosts[static_cast<size_t>(i)];
        e.ghosts[static_cast<size_t>(i)] = nullptr;
    }
    e.ghostCount = 0;
    e.chosenGhost = kNoGhost;
}

void COrlaDoc::ClearGhostsExceptChosen()
{
    CEditState& e = m_editState;
    if (e.chosenGhost >= 0 && e.chosenGhost < e.ghostCount)
        e.ghosts[static_cast<size_t>(e.chosenGhost)] = nullptr;   // now the drawing's
    ClearGhosts();
}

// Records the winner in chosenGhost, which AcceptGhost reads later, and returns a pointer that the
// slot still owns. The range is clamped: with four ghosts, -2 to 9 becomes 0 to 3. An empty range
// or only empty slots give null, and at equal distances the lower index wins.
CShape* COrlaDoc::NearestGhostInRange(const CDPoint& point, int first, int last)
{
    CEditState& e = m_editState;
    e.chosenGhost = kNoGhost;
    if (e.ghostCount <= 0)
        return nullptr;
    first = std::max(first, 0);
    last = std::min(last, e.ghostCount - 1);
    double best = DBL_MAX;
    for (int i = first; i <= last; ++i) {
        CShape* g = e.ghosts[static_cast<size_t>(i)];
        if (!g)
            continue;
        const double d = g->DistanceTo(point, &m_intersect, 1);
        if (d < best) {
            best = d;
            e.chosenGhost = i;
        }
    }
    return e.chosenGhost == kNoGhost ? nullptr : e.ghosts[static_cast<size_t>(e.chosenGhost)];
}

CShape* COrlaDoc::NearestGhost(const CDPoint& point)
{
    return NearestGhostInRange(point, 0, m_editState.ghostCount - 1);
}

// Measures to the centre instead of the outline, so ghosts without a centre can't be chosen here.
// Of several with the same centre the first one wins.
CShape* COrlaDoc::NearestGhostByCentre(const CDPoint& point)
{
    CEditState& e = m_editState;
    e.chosenGhost = kNoGhost;
    double best = DBL_MAX;
    for (int i = 0; i < e.ghostCount; ++i) {
        CShape* g = e.ghosts[static_cast<size_t>(i)];
        CDPoint c;
        if (!g || !g->GetCentre(&c))
            continue;
        const double d = std::hypot(c.x - point.x, c.y - point.y);
        if (d < best) {
            best = d;
            e.chosenGhost = i;
        }
    }
    return e.chosenGhost == kNoGhost ? nullptr : e.ghosts[static_cast<size_t>(e.chosenGhost)];
}

// Acts on the ghost an earlier NearestGhost call chose. A cancel only resets the step and leaves
// the ghosts in their slots; events other than a left press or a reapply are ignored.
void COrlaDoc::AcceptGhost(int mode)
{
    const int event = ToolEvent();
    CEditState& e = m_editState;
    if (event == kEventCancel) {
        m_toolState.step = 0;
        return;
    }
    if (event != kEventLeftDown && event != kEventReapply)
        return;
    // The step stays as it is after the beep, so the user can point again.
    if (!e.mayChooseGhost || e.chosenGhost < 0 || e.chosenGhost >= e.ghostCount) {
        if (CDocFrameLink* f = Frame())
            f->Beep();
        return;
    }
    // Frees the old previews first; otherwise the region stored in slot 0 below would overwrite a
    // pointer that nothing else frees.
    FlushRedrawShapes();
    // A region being drawn for a clip, delete or select stays with the tool as its preview,
    // which the command takes from there.
    if (m_toolState.buildPath) {
        // The ghost moves to the preview slot before ClearGhosts, which deletes what is left in
        // the ghost slots and resets chosenGhost. The flush above left previewMode at 0, so a
        // later flush frees this region without redrawing it.
        m_toolState.previews[0] = e.ghosts[static_cast<size_t>(e.chosenGhost)];
        e.ghosts[static_cast<size_t>(e.chosenGhost)] = nullptr;
        ClearGhosts();
        m_toolState.previewCount = 1;
        m_toolState.step = kRegionFinishedStep;
        return;
    }
    // Starting a line chain belongs to the line tools, which take the chosen ghost themselves;
    // here the ghost enters the drawing.
    (void)mode;
    // No clearing is needed here, as AddNewShape empties the slot and clears the other ghosts when
    // it takes the shape.
    AddNewShape(e.ghosts[static_cast<size_t>(e.chosenGhost)], 1);
    m_toolState.step = 0;
}

void COrlaDoc::PrepareGhosts()
{
    CEditState& e = m_editState;
    for (int i = 0; i < e.ghostCount; ++i)
        if (CShape* g = e.ghosts[static_cast<size_t>(i)]) {
            g->SetLayer(CurrentLayer(), nullptr);
            g->ReleaseAttached();
        }
}

// The rectangle has to be measured while the shapes are still listed. Once the list is empty, the
// redraw inside EndNodeEdit returns without doing anything, so the RedrawRect call here is what
// wipes the old selection from the views.
void COrlaDoc::ClearSelection()
{
    if (!Selection().HasShapes())
        return;
    const CDrawDisplay& d = *Display();
    CDRect rect;
    int margin = kRedrawMarginPlain;
    if (m_editState.nodeEdit) {
        Selection().GetZoomExtent(&rect);
        margin = NodeHandleMargin(d);
    } else {
        Selection().GetExtent(&rect);
    }
    Selection().RemoveAll();
    EndNodeEdit();
    RedrawRect(rect, 1, margin, margin, margin, margin);
    UpdateSelectionSummary();
    RefreshToolPalette();
}

// The summary counts filled shapes only while the frame is showing around a selection; otherwise
// it is switched off with a count of 0.
void COrlaDoc::UpdateSelectionSummary()
{
    if (m_editState.frameShown && Selection().HasShapes()) {
        int filled = 0;
        for (POSITION pos = Selection().GetHeadPosition(); pos;)
            if (CShape* s = Selection().GetNextShape(pos); s && s->GetFillKindCode() != 0)
                ++filled;
        // The attribute commands start again from a selection shown afresh.
        if (!m_selectionState.HasAttributes())
            m_toolBox.SelectionShown();
        m_selectionState.SetSummary(true, filled);
    } else {
        m_selectionState.SetSummary(false, 0);
    }
    if (CDocFrameLink* f = Frame())
        f->ShowSelectionSummary();
}

// Does nothing when the frame is already in the wanted state, so a frame that moves while showing
// must be hidden first or redrawn separately. The frame's rectangle has to be set before the call.
void COrlaDoc::ShowTransformFrame(BOOL show, int mode, BOOL recentre)
{
    CEditState& e = m_editState;
    if (show) {
        if (e.frameShown)
            return;
        // Recentring comes before the redraw, which looks at where the centre lies.
        if (recentre)
            m_selectionState.TransformFrame().SetCentreFromRect();
        e.frameShown = 1;
        RedrawTransformFrame(mode);
        UpdateNodePalette();
        return;
    }
    if (!e.frameShown)
        return;
    e.frameShown = 0;
    RedrawTransformFrame(mode);
    UpdateNodePalette();
}

void COrlaDoc::RedrawTransformFrame(int mode)
{
    const CDrawDisplay& d = *Display();
    // The centre can lie outside the frame, where the frame's own rectangle would miss its marker.
    // It then gets a small rectangle of its own: a handle size of 6 gives a margin of 5.
    if (!m_selectionState.TransformFrame().FrameRect().Contains(m_selectionState.TransformFrame().m_centre)) {
        CDRect c;
        c.SetToPoint(m_selectionState.TransformFrame().m_centre);
        const int m = d.m_handleSize / 2 + 2;
        RedrawRect(c, mode, m, m, m, m);
    }
    // A side whose outer handle is switched on needs more room: with a handle size of 6 the margin
    // is 4 * 6 + 5 = 29, against 9 without it.
    auto side = [&](int flag) { return flag ? 4 * d.m_handleSize + 5 : d.m_handleSize + 3; };
    RedrawRect(m_selectionState.TransformFrame().FrameRect(), mode, side(d.m_flipUDHandle), side(d.m_rotateHandle),
               side(d.m_duplicateHandle), side(d.m_flipLRHandle));
}

void COrlaDoc::ShowDistortFrame(BOOL show)
{
    if ((show ? 1 : 0) == m_editState.distortShown)
        return;
    // Any nonzero BOOL is stored as 1, so the comparison above treats every true value alike.
    m_editState.distortShown = show ? 1 : 0;
    RedrawAllViews();
}

int COrlaDoc::RedrawShape(CShape* shape, int mode)
{
    if (!shape)
        return 0;
    const CDrawDisplay& d = *Display();
    CDRect rect;
    int margin = kRedrawMarginPlain;
    if (m_editState.nodeEdit) {
        shape->GetZoomExtent(&rect);
        // A single point marker larger than the handles gets its full size as margin: handle
        // margin 6 and point size 9 give 11, while other shapes get 6 / 2 + 2 = 5.
        margin = IsSinglePoint(shape) && d.m_handleMargin < d.m_singlePointSize ? d.m_singlePointSize + 2
                                                                               : NodeHandleMargin(d);
    } else {
        shape->GetExtent(&rect);
        if (IsSinglePoint(shape))
            margin = d.m_singlePointSize / 2 + 2;
    }
    return RedrawRect(rect, mode, margin, margin, margin, margin);
}

// The list is not searched for single points, so the margin allows for their markers in both
// branches.
int COrlaDoc::RedrawSelection(CShapeList* list, int mode)
{
    if (!list || !list->HasShapes())
        return 0;
    const CDrawDisplay& d = *Display();
    CDRect rect;
    int margin = 0;
    if (m_editState.nodeEdit) {
        list->GetZoomExtent(&rect);
        margin = LargerHandleMargin(d);
    } else {
        list->GetExtent(&rect);
        margin = d.m_singlePointSize / 2 + 2;
    }
    return RedrawRect(rect, mode, margin, margin, margin, margin);
}

void COrlaDoc::RedrawOrigin()
{
    CDRect rect;
    rect.SetToPoint(m_drawSet.m_origin);
    const int m = Display()->m_originHandleSize / 2 + 1;
    RedrawRect(rect, 1, m, m, m, m);
}

// Keeps the bare pointer, so the shape must stay alive until FlushRedrawList. Once the list is
// full, further shapes are silently not added.
void COrlaDoc::AddToRedrawList(CShape* shape)
{
    if (!shape || m_toolState.redrawCount >= kMaxRedrawShapes)
        return;
    m_toolState.redrawShapes[static_cast<size_t>(m_toolState.redrawCount++)] = shape;
    m_toolState.redrawPending = 1;
}

// Redraws the listed shapes before m_tempShapes is emptied, because a listed shape may be one of
// those deleted there. The listed shapes themselves are only forgotten, not freed.
void COrlaDoc::FlushRedrawList(int)
{
    if (m_toolState.redrawPending)
        for (int i = 0; i < m_toolState.redrawCount; ++i)
            RedrawShape(m_toolState.redrawShapes[static_cast<size_t>(i)], 0);
    m_toolState.redrawPending = 0;
    m_toolState.redrawShapes.fill(nullptr);
    m_toolState.redrawHolders.fill(nullptr);
    m_toolState.redrawCount = 0;
    m_tempShapes.DeleteAll();
}

// Frees the previews, each after its redraw, which needs the living shape to measure. Mode 1
// recalculates the shape first, mode 2 redraws it as it stands, and other modes free it without a
// redraw. A preview to be kept must be taken out of its slot beforehand.
void COrlaDoc::FlushRedrawShapes()
{
    for (int i = m_toolState.previewCount - 1; i >= 0; --i) {
        CShape*& p = m_toolState.previews[static_cast<size_t>(i)];
        if (!p)
            continue;
        if (m_toolState.previewMode == 1) {
            p->Recalc();
            RedrawShape(p, 1);
        } else if (m_toolState.previewMode == 2) {
            RedrawShape(p, 0);
        }
        delete p;
        p = nullptr;
    }
    m_toolState.previewCount = 0;
    m_toolState.previewMode = 0;
}

// The flag drops before the redraw and the summary, so RedrawSelection already measures the shapes
// by their plain extent.
void COrlaDoc::EndNodeEdit()
{
    if (!m_editState.nodeEdit)
        return;
    m_undoRecord.editCopies.DeleteAll();
    m_undoRecord.editPoints.DeleteAll();
    m_output.workRefs.RemoveAll();
    m_editState.nodeEdit = 0;
    RefreshToolPalette();
    RedrawSelection(&Selection(), 1);
    UpdateSelectionSummary();
}

// World units per pixel at the event. The result is always above zero, falling back to 1.0 without
// a view, so LocateShape can divide by it.
double COrlaDoc::EventPixelSize() const
{
    const double px = m_toolState.eventDrawParams ? std::fabs(m_toolState.eventDrawParams->PixelWorldX()) : 0.0;
    return px > 0.0 ? px : 1.0;
}

// Both frames point at the same settings object, filled here from the display options. A later
// change to those options reaches the frames only when this runs again.
void COrlaDoc::PrepareFrames()
{
    const CDrawDisplay& d = *Display();
    CDrawSettings& s = m_selectionState.FrameSettings();
    s.handleSize = d.m_handleSize;
    s.boxOutlineColour = d.m_boxOutlineColour;
    s.handleOutlineColour = d.m_handleOutlineColour;
    s.squareHandleColour = d.m_squareHandleColour;
    s.roundHandleColour = d.m_roundHandleColour;
    s.highlightColour1 = d.m_selObjectsColour;
    s.rotateHandle = d.m_rotateHandle;
    s.flipLRHandle = d.m_flipLRHandle;
    s.flipUDHandle = d.m_flipUDHandle;
    s.duplicateHandle = d.m_duplicateHandle;
    s.padHoleColour = d.m_padHoleColour;
    s.clipPathColour = d.m_clipPathColour;
    m_selectionState.TransformFrame().m_pSettings = &s;
    m_selectionState.DistortFrame().m_pSettings = &s;
}

void COrlaDoc::ReportTransformResult(int code)
{
    // A message number of 0 means there is nothing to report.
    if (const int message = TransformResultMessage(code))
        ErrorBox(message);
}

void COrlaDoc::FitFrameRectToSelection()
{
    CDRect extent;
    Selection().GetExtent(&extent);
    m_selectionState.TransformFrame().SetFrameRect(extent);
}

// Turns the aperture from pixels into world units: 5 pixels at 0.25 units each reach 1.25 units.
double COrlaDoc::LocateReach() const
{
    // The setting is measured against the screen as it is now, not as it was at load.
    CLocate measure;
    measure.SetAperture(m_drawVar.m_locate.m_apertureSetting);
    return measure.m_aperturePixels * EventPixelSize();
}

void COrlaDoc::BeginLocate(CLocate& locate, const CDPoint& point)
{
    locate.SetAperture(m_drawVar.m_locate.m_apertureSetting);
    locate.BeginSearch(point, m_toolState.eventDrawParams, nullptr, FALSE, 0, 0.0);
}

// CollectNear narrows the drawing to a box around the point, then the measured distance decides,
// as the corners of the box lie farther away than the reach. Shapes on layers that can't be edited
// are left out.
CShape* COrlaDoc::LocateShape(const CDPoint& point, int cycleIndex, int* found)
{
    const double reach = LocateReach();
    CDRect box(point.x - reach, point.y + reach, point.x + reach, point.y - reach);
    std::vector<CShape*> near;
    m_drawing.CollectNear(box, near);
    std::vector<std::pair<double, CShape*>> hits;
    for (CShape* s : near)
        if (s && s->IsOnEditableLayer(&m_drawing.m_layers))
            if (const double d = s->DistanceTo(point, &m_intersect, 1); d <= reach)
                hits.emplace_back(d, s);
    // The nearest shape comes first; within half a pixel the topmost, which is drawn last.
    std::reverse(hits.begin(), hits.end());
    const double tie = EventPixelSize() / 2.0;
    // Distances are compared in bands so that the order stays consistent, which a plain "closer
    // than tie" test would not ensure. At one unit per pixel a band is 0.5 wide: 0.1 and 0.4 share
    // band 0, and 0.6 falls in band 1. The sort must be stable to keep the topmost shape first
    // within a band.
    std::stable_sort(hits.begin(), hits.end(), [tie](const auto& a, const auto& b) {
        return std::floor(a.first / tie) < std::floor(b.first / tie);
    });
    // Set before the empty return, so the caller gets 0 when nothing was hit.
    if (found)
        *found = static_cast<int>(hits.size());
    if (hits.empty())
        return nullptr;
    const int n = static_cast<int>(hits.size());
    // The index wraps in both directions: with three hits, 4 picks entry 1 and -1 picks entry 2.
    // Adding n is needed because % keeps the minus sign in C++.
    return hits[static_cast<size_t>(((cycleIndex % n) + n) % n)].second;
}
