/*
 * Carries out for the drawing tools what they ask of a document: step and event state, ghosts and
 * previews, picking, and committing results with their undo record. A tool reads the event, point
 * and step, moves on with the NextStep calls, and gathers picks that pass through RecordPick into
 * two parallel lists, one of shapes and one of their holders. For new shapes the undo record's
 * added list is filled first, and CommitNewShapes then adds that list to the drawing. All this
 * state lives in the document, so nothing is kept here that could fall out of step with it.
 */
#include "document/tools/doctoolcontext.h"

#include <cmath>
#include <memory>
#include <vector>

#include "document/core/orladoc.h"
#include "document/core/replacecommit.h"
#include "document/core/transformresult.h"
#include "document/core/opentooldialog.h"
#include "document/tools/tooldialogs.h"
#include "document/tools/lineids.h"
#include "document/tools/linetools.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/drawparams.h"
#include "shell/kvdialog.h"

// The document owns the context through a unique_ptr, so the reference returned lasts only until
// the document drops or replaces it.
CToolContext& ContextOf(COrlaDoc& doc)
{
    if (!doc.ToolContext())
        doc.SetToolContext(std::make_unique<CDocToolContext>(doc));
    return *doc.ToolContext();
}

int CDocToolContext::Event() const { return m_doc.ToolEvent(); }
void CDocToolContext::SetEvent(int event) { m_doc.SetToolEvent(event); }
const CDPoint& CDocToolContext::Point() const { return m_doc.ToolState().eventPoint; }
int CDocToolContext::Step() const { return m_doc.ToolState().step; }
void CDocToolContext::SetStep(int step) { m_doc.ToolState().step = step; }

void CDocToolContext::SetToolPoint(int index, const CDPoint& point)
{
    // An index outside the array is ignored without a message; the point is then simply not
    // stored.
    if (index >= 0 && index < kMaxToolPoints)
        m_doc.ToolState().points[static_cast<size_t>(index)] = point;
}

const CDPoint& CDocToolContext::CursorPoint() const { return m_doc.m_lastPoint; }

void CDocToolContext::NextStep(int prompt, int rubberKind) { m_doc.NextStep(prompt, rubberKind); }
bool CDocToolContext::NextStepFrom(const CDPoint& from, int prompt, int rubberKind)
{
    return m_doc.NextStepAt(&from, prompt, rubberKind, FALSE) != 0;
}

bool CDocToolContext::NextStepMarked(const CDPoint& from, int prompt, int rubberKind)
{
    // When the layer check refuses, the tool goes back to step 0 and nothing is marked. Otherwise
    // the mark is set before the step is taken, so it is already in place while NextStepAt runs.
    if (!m_doc.EnsureLayerVisible()) {
        m_doc.ToolState().step = 0;
        return false;
    }
    m_doc.m_editState.pointMarked = 1;
    return NextStepFrom(from, prompt, rubberKind);
}

void CDocToolContext::RunLineChain(const CShapePen& pen, int chainType, int nextPrompt)
{
    m_doc.Tools().Get<CLineTools>().RunLineTool(*this, pen, chainType, nextPrompt);
}

void CDocToolContext::SetPrompt(int promptId) { m_doc.SetPrompt(promptId); }
void CDocToolContext::BeginWait(int promptId) { m_doc.BeginWait(TRUE, promptId, 0); }
void CDocToolContext::EndWait() { m_doc.BeginWait(FALSE, 0, 0); }

void CDocToolContext::Beep()
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->Beep();
}

void CDocToolContext::ErrorBox(int messageId) { m_doc.ErrorBox(messageId); }

int CDocToolContext::MessageBox(int messageId, UINT type)
{
    CDocFrameLink* f = m_doc.Frame();
    // Without a frame the answer is 0, which is no button's id, so a caller that compares with
    // IDYES or IDOK takes it as not confirmed.
    return f ? f->MessageBoxId(messageId, type) : 0;
}

bool CDocToolContext::DrawingIsFull() { return m_doc.CheckObjectLimit() != 0; }

bool CDocToolContext::HasRoomFor(long long shapes)
{
    // The room left is worked out in long long and compared with the request, so a huge request
    // cannot overflow a sum. With a limit of 1000 and 990 shapes in the drawing, 10 more fit and
    // 11 bring up the message.
    if (shapes <= kMaxObjects - static_cast<long long>(m_doc.m_drawing.m_shapes.GetCount()))
        return true;
    m_doc.ErrorBox(kStrObjectLimit);
    return false;
}
// The tool decides only about the selection; the document's other four switches are passed as 1
// each time.
void CDocToolContext::EndOperation(bool clearSelection) { m_doc.EndOperation(clearSelection ? 1 : 0, 1, 1, 1, 1); }

void CDocToolContext::EndTool()
{
    if (CDocFrameLink* f = m_doc.Frame())
        f->EndCurrentTool(0);
}

void CDocToolContext::RestartTool()
{
    // Step and event are set before the command is sent, because the tool's handler reads them to
    // know that it starts afresh.
    m_doc.ToolState().step = 0;
    m_doc.SetToolEvent(kEventStartStep);
    m_doc.OnCmdMsg(static_cast<UINT>(m_doc.ToolState().curTool), nullptr);
}

bool CDocToolContext::RunSettingsDialog() { return m_doc.Tools().Get<CToolDialogs>().Show(*this) == kToolDialogApplied; }
void CDocToolContext::OfferSettingsDialog(bool starting) { m_doc.Tools().Get<CToolDialogs>().Offer(*this, starting); }

void CDocToolContext::ReapplyAtThisStep()
{
    // The step number alone has no effect: restoreStep marks it as valid, and ForgetReapplyStep
    // lowers that flag without touching the number.
    m_doc.ToolState().savedStep = m_doc.ToolState().step;
    m_doc.ToolState().restoreStep = 1;
}

int CDocToolContext::GhostCount() const { return m_doc.m_editState.ghostCount; }
CShape* CDocToolContext::Ghost(int index) const { return m_doc.Ghost(index); }

void CDocToolContext::SetGhost(int index, CShape* shape)
{
    if (index < 0 || index >= kMaxGhosts)
        return;
    CEditState& e = m_doc.m_editState;
    e.ghosts[static_cast<size_t>(index)] = shape;
    // The count follows the last index set, so ghosts must be set from 0 upwards. Setting index 0
    // while three ghosts are held brings the count down to 1 and leaves the other two outside it.
    // The pointer that was in the slot is overwritten, not deleted.
    e.ghostCount = index + 1;
    e.chosenGhost = 0;
}

void CDocToolContext::ClearGhosts() { m_doc.ClearGhosts(); }

CShape* CDocToolContext::TakeGhost(int index)
{
    CEditState& e = m_doc.m_editState;
    if (index < 0 || index >= e.ghostCount)
        return nullptr;
    CShape* ghost = e.ghosts[static_cast<size_t>(index)];
    // The slot is emptied so that the array no longer refers to a shape the caller now has. The
    // count stays as it was, which keeps the indexes of the other ghosts.
    e.ghosts[static_cast<size_t>(index)] = nullptr;
    return ghost;
}

void CDocToolContext::AcceptGhost() { m_doc.AcceptGhost(0); }

CShape* CDocToolContext::Preview(int index) const
{
    if (index < 0 || index >= m_doc.ToolState().previewCount)
        return nullptr;
    return m_doc.ToolState().previews[static_cast<size_t>(index)];
}

void CDocToolContext::SetPreview(int index, CShape* shape)
{
    if (index < 0 || index >= kMaxPreviews)
        return;
    m_doc.ToolState().previews[static_cast<size_t>(index)] = shape;
    // Unlike the ghost count, this one only grows here: with three previews, setting index 0 again
    // leaves three. Setting index 2 first makes the count 3 at once, so slots 0 and 1 should be
    // filled as well.
    if (index >= m_doc.ToolState().previewCount)
        m_doc.ToolState().previewCount = index + 1;
}

void CDocToolContext::PointAtCursor() { m_doc.ToolState().eventPoint = m_doc.m_lastPoint; }
void CDocToolContext::SetReferencePoint(const CDPoint& point) { m_doc.m_refPoint = point; }

void CDocToolContext::SetRubberValue(int index, double value)
{
    CEditState& e = m_doc.m_editState;
    (index == 0 ? e.d1 : e.d2) = value;
}

double CDocToolContext::RubberValue(int index) const
{
    const CEditState& e = m_doc.m_editState;
    return index == 0 ? e.d1 : e.d2;
}

void CDocToolContext::HighlightGhosts() { m_doc.m_editState.ghostHighlight = 1; }
bool CDocToolContext::GhostChoosable() const { return m_doc.m_editState.mayChooseGhost != 0; }

void CDocToolContext::OfferGhosts(int prompt, int rubberKind, int messageId)
{
    m_doc.FinishWithGhosts(prompt, rubberKind, messageId, 0);
}

CShape* CDocToolContext::Picked(int index) const
{
    return index >= 0 && index < m_doc.ToolState().redrawCount ? m_doc.ToolState().redrawShapes[static_cast<size_t>(index)] : nullptr;
}

void CDocToolContext::ForgetPicks() { m_doc.FlushRedrawList(); }

double CDocToolContext::PickTolerance() const { return m_doc.LocateReach(); }

bool CDocToolContext::DrawsRegion() const { return m_doc.ToolState().buildPath != 0; }

void CDocToolContext::RefreshDialogInUse(int settingsId) { m_doc.Tools().Get<CToolDialogs>().RefreshInUse(settingsId); }

void CDocToolContext::SetGhostValid(bool valid) { m_doc.m_editState.ghostValid = valid ? 1 : 0; }
void CDocToolContext::SetGhostChoosable(bool choosable) { m_doc.m_editState.mayChooseGhost = choosable ? 1 : 0; }

void CDocToolContext::RunLineStep(const CShapePen& pen, int chainType, int prompt)
{
    m_doc.Tools().Get<CLineTools>().RunLineStep(*this, pen, chainType, prompt);
}

CLineDlgState& CDocToolContext::LineDlgState() { return m_doc.Tools().Get<CLineTools>().LineDlgState(); }
void CDocToolContext::SetLineContext(int context) { m_doc.Tools().Get<CLineTools>().SetLineContext(context); }
void CDocToolContext::RefreshSettingsDialog() { m_doc.Tools().Get<CToolDialogs>().Refresh(*this); }
void CDocToolContext::RememberDialogState() { m_doc.Tools().Get<CToolDialogs>().RememberState(*this); }
void CDocToolContext::ForgetReapplyStep() { m_doc.ToolState().restoreStep = 0; }
void CDocToolContext::LeaveTool() { m_doc.LeaveTool(); }

CShapeList& CDocToolContext::Selection() { return m_doc.Selection(); }

namespace {
// The shapes on a visible layer that may meet the box, in drawing order, found through the
// drawing's index so that a pick costs what lies near it, not the whole drawing.
template <class Visit>
void ForEachVisibleShapeNear(CDrawing& drawing, const CDRect& box, Visit&& visit)
{
    std::vector<CShape*> near;
    drawing.CollectNear(box, near);
    for (CShape* shape : near) {
        if (!shape)
            continue;
        // A shape whose layer is not in the list counts as visible and can still be picked; only a
        // layer found and switched off hides its shapes.
        const CLayer* layer = drawing.m_layers.FindById(shape->GetLayer());
        if (!layer || layer->m_visible)
            visit(*shape);
    }
}
}  // namespace

// The nearest shape within the pick aperture wins; it joins the redraw list, which shows the
// operation's picks highlighted.
CShape* CDocToolContext::PickShape(const std::function<bool(const CShape&)>& accepts)
{
    // Starts as the pick aperture and shrinks to the distance of the best shape so far, so one
    // variable serves as both limit and record.
    double best = m_doc.LocateReach();
    CShape* found = nullptr;
    const CDPoint& point = m_doc.ToolState().eventPoint;
    // Left, top, right, bottom with y growing upwards, hence the top is y plus the reach: a point
    // at (10, 20) with reach 2 gives 8, 22, 12, 18. The box only narrows the candidates; the
    // distance test below decides.
    const CDRect reach(point.x - best, point.y + best, point.x + best, point.y - best);
    ForEachVisibleShapeNear(m_doc.m_drawing, reach, [&](CShape& shape) {
        if (!accepts(shape))
            return;
        const double d = shape.DistanceTo(m_doc.ToolState().eventPoint, &m_doc.m_intersect, 1);
        // Less or equal lets the later shape win a tie and keeps one exactly at the aperture's
        // edge. With reach 5 and distances 3, 4 and 3, the third shape is found.
        if (d <= best) {
            best = d;
            found = &shape;
        }
    });
    // A shape picked whole is its own holder. With nothing found, both are null and RecordPick
    // beeps.
    return RecordPick(found, found);
}

CShape* CDocToolContext::PickPiece(const LocatePreset& preset, const PieceTest& accepts)
{
    CLocate locate;
    // The preset sets up the search before BeginLocate adds the point; the reach box is read only
    // after both.
    preset(locate);
    m_doc.BeginLocate(locate, m_doc.ToolState().eventPoint);
    // The later shape wins a tie: it is drawn on top.
    ForEachVisibleShapeNear(m_doc.m_drawing, locate.ReachBox(),
                            [&](CShape& shape) { shape.LocateByDistance(&locate); });
    // When whole and piece are the same shape, only the piece's flag may claim it, or one shape
    // would have two owners.
    if (locate.m_whole == locate.m_shape)
        locate.m_wholeOwned = 0;
    // A kind the modes let through that the tool cannot work on is a miss.
    if (locate.m_shape && accepts && !accepts(*locate.m_shape))
        return RecordPick(nullptr, nullptr);
    // Both pointers are read here, before ownership changes hands. Where the search names no
    // whole, the piece stands as its own holder.
    CShape* piece = locate.m_shape;
    CShape* holder = locate.m_whole ? locate.m_whole : piece;
    if (piece && locate.m_shapeOwned) {
        // A piece made for the search (a segment of a poly-curve) lives as long as the picks.
        locate.m_shapeOwned = 0;
        // The search gives up the piece first, then the temporary list takes it. If the list
        // cannot, the piece is deleted here and the pick counts as a miss, since RecordPick
        // ignores the holder when the shape is null.
        if (!m_doc.m_tempShapes.AddTailSafe(piece)) {
            delete piece;
            piece = nullptr;
        }
    }
    return RecordPick(piece, holder);
}

CShape* CDocToolContext::PickedHolder(int index) const
{
    return index >= 0 && index < m_doc.ToolState().redrawCount
               ? m_doc.ToolState().redrawHolders[static_cast<size_t>(index)]
               : nullptr;
}

CShape* CDocToolContext::AttachedShape(int* kind) const
{
    const CAttach& a = m_doc.m_drawSet.m_attach;
    // Only perpendicular and tangent attachments give a shape back; any other kind returns null
    // even if a shape was found. The kind is left unwritten in every null case.
    if (!a.m_attachOn || !m_doc.m_editState.attachFound || !a.m_foundShape ||
        (a.m_kind != kAttachPerpendicular && a.m_kind != kAttachTangent))
        return nullptr;
    if (kind)
        *kind = a.m_kind;
    return a.m_foundShape;
}

bool CDocToolContext::PickAttached(CShape* shape)
{
    CToolState& state = m_doc.ToolState();
    // Looking for a repeat here first makes it a silent refusal; RecordPick would beep for it. The
    // comparison covers every pick, whatever its holder.
    for (int i = 0; i < state.redrawCount; ++i) {
        const CShape* earlier = state.redrawShapes[static_cast<size_t>(i)];
        if (earlier && earlier->IsSameAs(shape, 1))
            return false;
    }
    return RecordPick(shape, shape) != nullptr;
}

CShape* CDocToolContext::RecordPick(CShape* found, CShape* holder)
{
    CToolState& state = m_doc.ToolState();
    bool repeated = false;
    // The loop is skipped for a miss, so found is never null inside it. Two equal pieces in
    // different holders are both accepted; the same piece found twice in one holder is not.
    for (int i = 0; found && i < state.redrawCount; ++i) {
        const CShape* earlier = state.redrawShapes[static_cast<size_t>(i)];
        // A piece found again is a copy made afresh: it is the same when it lies where the
        // earlier one does, in the same holder.
        repeated = repeated || earlier == found ||
                   (state.redrawHolders[static_cast<size_t>(i)] == holder && earlier && earlier->IsSameAs(found, 1));
    }
    if (!found || repeated || state.redrawCount >= kMaxRedrawShapes) {
        if (CDocFrameLink* f = m_doc.Frame())
            f->Beep();
        return nullptr;
    }
    // Holder and shape share one index, so the holder is written before the count moves on.
    // Swapping these two lines would put the holder one slot too far.
    state.redrawHolders[static_cast<size_t>(state.redrawCount)] = holder;
    state.redrawShapes[static_cast<size_t>(state.redrawCount++)] = found;
    state.redrawPending = 1;
    m_doc.DrawShapeInViews(found, 1);
    return found;
}

int CDocToolContext::CurrentLayer() const { return m_doc.CurrentLayer(); }
CIntersectParams& CDocToolContext::Intersections() { return m_doc.m_intersect; }
void CDocToolContext::AddShape(CShape* shape) { m_doc.AddNewShape(shape, 0); }
void CDocToolContext::DrawShapes(CShapeList& shapes) { m_doc.DrawListInViews(&shapes, 0); }
void CDocToolContext::RedrawShapes(CShapeList& shapes) { m_doc.RedrawSelection(&shapes, 1); }
void CDocToolContext::RedrawAll() { m_doc.RedrawAllViews(); }

void CDocToolContext::BeginUndoStep() { m_doc.ClearUndoKeepRedo(); }
CShapeList& CDocToolContext::NewShapes() { return m_doc.UndoRecord().added; }

bool CDocToolContext::AcceptNewShapes(int resultCode, bool redrawSelection)
{
    return m_doc.ReplaceCommit().Accept(resultCode, redrawSelection);
}

void CDocToolContext::CommitNewShapes()
{
    // The range check comes before anything is changed, so a refused step leaves the drawing and
    // the remembered selection alone.
    if (m_doc.RefuseStepPastCoordinateRange())
        return;
    // Undo takes the new shapes out again and selects what was selected.
    for (POSITION pos = m_doc.Selection().GetHeadPosition(); pos;)
        m_doc.UndoRecord().selBefore.AddShape(m_doc.Selection().GetNextShape(pos));
    m_doc.m_drawing.AddShapes(m_doc.UndoRecord().added);
    m_doc.MarkModified(TRUE);
    m_doc.SetUndoAvailable(TRUE);
}

void CDocToolContext::CommitReplacement() { m_doc.ReplaceCommit().Commit(nullptr); }
void CDocToolContext::DropFromReplacement(const CShape* source) { m_doc.ReplaceCommit().Drop(source); }
// Needs at least one selected shape in the drawing, because the new shape enters only in the place
// of the last one. With A, B and C selected in drawing order, A and B are taken out and C gives
// way to the shape.
void CDocToolContext::ReplaceSelectionBy(CShape* shape)
{
    // A shape past the coordinate range is refused before the selection gives way to it.
    if (shape && !ShapeWithinCoordinateRange(*shape)) {
        // The shape was handed over by the caller, so a refusal has to delete it here.
        delete shape;
        m_doc.ErrorBox(TransformResultMessage(kResultCannotApply));
        return;
    }
    // The selection in drawing order: the shape takes the place of the last of them.
    CShapeList ordered;
    // Collected before any replacing starts, so this walk does not run over a list that is being
    // changed.
    for (POSITION pos = m_doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* s = m_doc.m_drawing.m_shapes.GetNextShape(pos);
        if (s && m_doc.Selection().ContainsShape(s))
            ordered.AddShape(s);
    }
    for (POSITION pos = ordered.GetHeadPosition(); pos;) {
        CShape* s = ordered.GetNextShape(pos);
        m_doc.UndoRecord().removed.AddShape(s);
        m_doc.UndoRecord().selBefore.AddShape(s);
        // GetNextShape has already moved pos on, so it is null exactly while the last shape is
        // being handled.
        if (pos) {
            m_doc.m_drawing.ReplaceShapeByList(s, nullptr);
        } else {
            CShapeList replacement;
            replacement.AddShape(shape);
            m_doc.m_drawing.ReplaceShapeByList(s, &replacement);
            // Emptied by hand so that the local list holds no pointer to the shape when it goes
            // out of scope; the same goes for ordered below.
            replacement.RemoveAll();
        }
    }
    ordered.RemoveAll();
    m_doc.UndoRecord().added.AddShape(shape);
    m_doc.MarkModified(TRUE);
    // The replaced shapes are no longer in the drawing, so the selection must let go of them; the
    // undo record has them by now.
    m_doc.Selection().RemoveAll();
    m_doc.RedrawSelection(&m_doc.UndoRecord().removed, 1);
    m_doc.RedrawSelection(&m_doc.UndoRecord().added, 1);
    m_doc.SetUndoAvailable(FALSE);
}

CDrawVar& CDocToolContext::Variables() { return m_doc.m_drawVar; }
CUnits& CDocToolContext::Units() { return m_doc.m_drawSet.m_units; }
CLayerList& CDocToolContext::Layers() { return m_doc.m_drawing.m_layers; }
int CDocToolContext::CurrentTool() const { return m_doc.ToolState().curTool; }
// Writing through Variables() tells the document nothing, so this call is what brings the
// selection summary up to date.
void CDocToolContext::VariablesChanged() { m_doc.UpdateSelectionSummary(); }
