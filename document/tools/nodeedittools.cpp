/*
 * Carries out node edits on the current selection: commands that rebuild shapes, the join of two
 * nodes, the drag of one node, and the picks that decide what these act on. A request travels in a
 * CControlsParams record, which the context or PrepareDrag fills and the shapes then test and
 * build replacements from. A drag is checked with CanDrag before anything is built, and its ghost
 * is made from a record prepared the same way as the release's. Edits that succeed are committed
 * as a replacement and then refresh the commands on offer, because the nodes and segments those
 * depend on have changed.
 */
#include "document/tools/nodeedittools.h"

#include <array>
#include <memory>
#include <vector>

#include "document/core/docids.h"
#include "document/core/toolcontext.h"
#include "foundation/dpointlist.h"
#include "foundation/drect.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// The command is offered at exactly this count, while OnJoinNodes also runs with more and then
// joins the first two nodes in the list.
constexpr int kJoinNeedsNodes = 2;

// The availability flag of each node command, indexed by its operation code.
constexpr std::array<int, kNodeEditAdjust + 1> kFlagOfOperation = {
    -1,
    kAvailSmoothNode,
    kAvailAddNode,
    kAvailDeleteNode,
    kAvailToLine,
    kAvailToCurve,
    kAvailToArc,
    kAvailFlip,
    kAvailDeleteSegment,
    kAvailAdjust,
};

// Each shape's tests see only its own joins.
void ResetJoins(CControlsParams& rec)
{
    rec.m_startCode = rec.m_endCode = 0;
    rec.m_ownStartCode = rec.m_ownEndCode = 0;
    rec.m_startDirection = rec.m_endDirection = kDirectionUnset;
    rec.SetStartNeighbour(nullptr, FALSE);
    rec.m_endNeighbour = nullptr;
    rec.m_joinDone = 0;
}

// Either kind of pick is enough: a picked segment without any node, or a node without any segment.
bool HasNodeSelection(CToolContext& ctx)
{
    return ctx.PickedSegments().HasShapes() || ctx.SelectedNodes().GetCount() != 0;
}

} // namespace

// The operation goes into the record as its selection type, and callers take a count of 0 to mean
// that the command has nothing to act on.
int CNodeEditTools::CollectNodeTargets(CToolContext& ctx, int operation, CControlsParams& rec, CShapeList& out)
{
    rec.m_selectionType = operation;
    const int count = ctx.Selection().TestNodeSelectionCollect(&rec, &out);
    // The test pass may leave the last shape's codes and neighbours in the record, so they are
    // cleared before the caller uses it again.
    ResetJoins(rec);
    return count;
}

// Tries each command with the same collection that EditNodes runs, so a command is offered only
// when it would find a shape to act on.
void CNodeEditTools::RefreshNodeAvailability(CToolContext& ctx)
{
    std::vector<int> offered;
    if (ctx.EditsNodes() && HasNodeSelection(ctx)) {
        CControlsParams rec;
        for (int op = kNodeEditSmoothNode; op <= kNodeEditAdjust; ++op) {
            // The record is prepared again and the list is new for each operation, so one
            // command's test does not count towards the next.
            ctx.PrepareNodeRecord(rec, op);
            CShapeList reached;
            // The operation code is the table index: entry 1 is kAvailSmoothNode and entry 9 is
            // kAvailAdjust. A new operation needs its flag at the matching place in the table.
            const int flag = kFlagOfOperation[static_cast<size_t>(op)];
            // Adjust edits one segment in its dialog.
            if (CollectNodeTargets(ctx, op, rec, reached) > 0 &&
                (flag != kAvailAdjust || ctx.PickedSegments().CountShapes() == 1))
                offered.push_back(flag);
        }
        // Join depends on the number of nodes alone and asks no shape, so selecting a third node
        // withdraws it.
        if (ctx.SelectedNodes().GetCount() == kJoinNeedsNodes)
            offered.push_back(kAvailJoinNodes);
    }
    // An empty list is passed on too, which is what happens outside node editing or with nothing
    // picked.
    ctx.OfferNodeCommands(offered);
}

// Works in two passes: every replacement is built first, and only when all have succeeded are the
// old shapes exchanged. A failure halfway therefore leaves the selection as it was.
void CNodeEditTools::EditNodes(CToolContext& ctx, int operation)
{
    if (!HasNodeSelection(ctx))
        return;
    ctx.BeginWait(0);
    // This has to be the member record, because OnAdjust has already put its new segment there; a
    // local record would lose it.
    CControlsParams& rec = m_nodeRecord;
    ctx.PrepareNodeRecord(rec, operation);
    CShapeList targets;
    if (CollectNodeTargets(ctx, operation, rec, targets) == 0) {
        ctx.EndWait();
        return;
    }
    // From here on each way out has to close the step, with AbandonNodeStep or CommitNodeStep, and
    // end the wait.
    ctx.BeginNodeStep(targets);

    CShapeListD newCopies;
    CDPointListD newNodes;
    // Runs parallel to targets: entry i belongs to the i-th target. Null results are stored as
    // well, or the pairing would shift.
    std::vector<CShape*> results;
    ShapeResult code = kResultDone;
    // Stops at the first failure. If the second of three targets fails, results holds two entries,
    // and the failed one is among them for the clean-up.
    for (POSITION pos = targets.GetHeadPosition(); pos && code == kResultDone;) {
        CShape* s = targets.GetNextShape(pos);
        ResetJoins(rec);
        int absorbed = 0;
        CShape* result = s->CopyForNodeEdit(operation, &rec, kLayerAny, &newNodes, &newCopies, &absorbed, &code);
        results.push_back(result);
    }
    ResetJoins(rec);
    if (code != kResultDone) {
        // The results still belong to this method here, since none has been handed to
        // ReplaceForNodeStep yet; deleting a null entry does nothing.
        for (CShape* r : results)
            delete r;
        ctx.AbandonNodeStep();
        ctx.AcceptNewShapes(code, false);
        ctx.EndWait();
        ctx.SetStep(0);
        return;
    }

    CShapeList& selection = ctx.Selection();
    // Called while the selection still holds the old shapes, before the loop below exchanges them.
    ctx.RedrawShapes(selection);
    size_t i = 0;
    // Walks the targets in the order of the first pass, so i finds the result built from the same
    // shape.
    for (POSITION pos = targets.GetHeadPosition(); pos; ++i)
        ctx.ReplaceForNodeStep(targets.GetNextShape(pos), results[i]);
    ctx.CommitNodeStep(newCopies, newNodes);
    RefreshNodeAvailability(ctx);
    ctx.UpdateSelectionSummary();
    ctx.EndWait();
    ctx.SetStep(0);
}

// When nodes are already being edited, or nothing is selected, the mode stays as it is and just
// the offered commands are worked out again.
void CNodeEditTools::OnStartEdit(CToolContext& ctx)
{
    if (!ctx.EditsNodes() && ctx.Selection().HasShapes()) {
        ctx.HideFrame();
        ctx.SetNodeEditMode(true);
        ctx.RedrawShapes(ctx.Selection());
        ctx.RefreshToolPalette();
        ctx.UpdateSelectionSummary();
    }
    RefreshNodeAvailability(ctx);
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}

void CNodeEditTools::OnEndEdit(CToolContext& ctx)
{
    CDRect rect;
    // The extent is taken before node editing ends and redrawn after it, so the area is the one
    // the handles belonged to. Without an extent the rectangle is not used.
    const bool any = ctx.Selection().GetZoomExtent(&rect) != 0;
    ctx.EndNodeEdit();
    if (any)
        ctx.RedrawNodeArea(rect);
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}

void CNodeEditTools::RunNodeCommand(CToolContext& ctx, int operation)
{
    EditNodes(ctx, operation);
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}

void CNodeEditTools::OnAdjust(CToolContext& ctx)
{
    // Takes the first picked segment; the command is offered only when exactly one is picked. A
    // null segment with kResultDone means there is nothing to apply, and no step is begun.
    if (CShape* first = ctx.PickedSegments().GetFirstShape()) {
        int code = kResultDone;
        CShape* adjusted = ctx.AdjustWithDialog(first, code);
        if (code != kResultDone) {
            // On failure the segment has not been handed to the record, so it is freed here.
            delete adjusted;
            ctx.AcceptNewShapes(code, false);
        } else if (adjusted) {
            // The segment in edit is the one the dialog changed; it is found by its old form.
            m_nodeRecord.SetAdjusted(adjusted);
            EditNodes(ctx, kNodeEditAdjust);
            // The record keeps the segment until EditNodes has returned, because the shapes work
            // from that record during the run.
            m_nodeRecord.ReleaseC();
        }
    }
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}

void CNodeEditTools::OnJoinNodes(CToolContext& ctx)
{
    CDPointList& nodes = ctx.SelectedNodes();
    if (!ctx.EditsNodes() || nodes.GetCount() < kJoinNeedsNodes) {
        ctx.SetEvent(kEventNone);
        return;
    }
    POSITION pos = nodes.GetHeadPosition();
    // The two nodes are copied by value, because the node list is emptied further down while the
    // points are still in use.
    const CDPoint p = *nodes.GetNextPoint(pos);
    const CDPoint q = *nodes.GetNextPoint(pos);
    if (p.NotEquals(q)) {
        // Both nodes go to their midpoint, as if each had been dragged there; a join the shapes
        // cannot take leaves them as they are.
        CDPoint middle;
        // For nodes at (10, 20) and (30, 40) both are moved to (20, 30).
        middle.SetMidpoint(p, q);
        // Both moves are tested before the undo step begins, so a refused join has nothing to take
        // back.
        if (!CanDrag(ctx, p, middle) || !CanDrag(ctx, q, middle)) {
            ctx.Beep();
            ctx.SetStep(0);
            ctx.SetEvent(kEventNone);
            return;
        }
        ctx.BeginWait(IDS_PROMPT_CALCULATING);
        ctx.BeginUndoStep();
        CShapeListD step;
        ShapeResult code = kResultDone;
        bool changed = false;
        // Borrows the shapes the next drag starts from: the selection at first, then the shapes
        // held by step. The second node is thus moved on the outcome of the first move, and both
        // end up in one set of shapes.
        CShapeList current;
        CShapeList& selection = ctx.Selection();
        for (POSITION s = selection.GetHeadPosition(); s;)
            current.AddShape(selection.GetNextShape(s));
        for (const CDPoint& from : {p, q}) {
            CControlsParams record;
            // Joining moves the nodes only: a circle keeps whole.
            PrepareDrag(ctx, from, middle, record, false);
            int listCode = kResultDone;
            CShapeListD moved;
            moved.DragHandle(&current, &record, kLayerAny, 1, &listCode);
            if (listCode != kResultDone || !moved.HasShapes()) {
                code = static_cast<ShapeResult>(listCode);
                break;
            }
            // The first drag's shapes may go only now, after the second drag has been built from
            // them. Then step takes over the new shapes and current is pointed at them.
            step.DeleteAll();
            while (CShape* s = moved.RemoveFirstShape())
                step.AddShape(s);
            current.RemoveAll();
            for (POSITION s = step.GetHeadPosition(); s;)
                current.AddShape(step.GetNextShape(s));
            changed = true;
        }
        current.RemoveAll();
        if (changed && code == kResultDone) {
            // Ownership passes from step to the context's new shapes; if a drag has failed, step
            // keeps its shapes and they never get there.
            while (CShape* s = step.RemoveFirstShape())
                ctx.NewShapes().AddShape(s);
            if (ctx.AcceptNewShapes(kResultDone, false)) {
                ctx.CommitReplacement();
                ctx.PickedSegments().DeleteAll();
                nodes.DeleteAll();
                // The joined place becomes the one selected node, so the refresh that follows no
                // longer offers Join Nodes.
                nodes.AddUnique(middle);
                RefreshNodeAvailability(ctx);
            }
        } else if (code != kResultDone) {
            ctx.AcceptNewShapes(code, false);
        }
        ctx.EndWait();
    }
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}

void CNodeEditTools::PrepareDrag(CToolContext& ctx, const CDPoint& from, const CDPoint& to, CControlsParams& record,
                                 bool handleDrag)
{
    // The node is named by its position rather than by shape and index, so shapes that share the
    // place can move together.
    record.m_dragMode = kDragPickedPoint;
    record.m_shapes = handleDrag ? &ctx.Selection() : nullptr;
    record.m_pickPoint = from;
    record.m_currentPoint = to;
    record.m_intersect = ctx.Intersections();
    // A dragged handle turns its partner across a shared node with it, so a smooth node stays
    // smooth.
    record.m_travelSwitch = handleDrag ? 1 : 0;
}

void CNodeEditTools::DrawDragGhost(CToolContext& ctx, CDrawParams* draw, const CDPoint& to)
{
    if (!draw || !ctx.EditsNodes())
        return;
    CControlsParams record;
    PrepareDrag(ctx, ctx.ToolPoint(1), to, record);
    ctx.Selection().DrawNodeDragAll(draw, &record);
}

BOOL CNodeEditTools::DragGhostExtent(CToolContext& ctx, const CDPoint& to, CDRect* extent)
{
    if (!extent || !ctx.EditsNodes())
        return FALSE;
    // The ghost is the selection as the release would leave it, so the release's own shapes
    // tell where it lies.
    CControlsParams record;
    PrepareDrag(ctx, ctx.ToolPoint(1), to, record);
    CShapeListD dragged;
    int code = kResultDone;
    dragged.DragHandle(&ctx.Selection(), &record, kLayerAny, 1, &code);
    BOOL any = FALSE;
    for (POSITION pos = dragged.GetHeadPosition(); pos;) {
        const CShape* s = dragged.GetNextShape(pos);
        CDRect r;
        // The pen is included in the extent, so a wide outline is covered as well as its centre
        // line.
        if (!s || !s->GetExtentWithPen(&r))
            continue;
        // The first box is copied, because the caller's rectangle may hold anything on entry;
        // later boxes widen it. When FALSE is returned it has not been written.
        if (any) {
            extent->UnionWith(r);
        } else {
            *extent = r;
            any = TRUE;
        }
    }
    return any;
}

bool CNodeEditTools::CanDrag(CToolContext& ctx, const CDPoint& from, const CDPoint& to)
{
    CControlsParams record;
    PrepareDrag(ctx, from, to, record);
    return ctx.Selection().CanJoinNodes(&record) != FALSE;
}

bool CNodeEditTools::FollowRubberBand(CToolContext& ctx, int rubberKind, CDPoint& point, bool& valid)
{
    if (rubberKind != kRubberKindNodeDrag || !ctx.EditsNodes())
        return false;
    // The return value says that this rubber band is handled here; valid says separately whether a
    // release at the point would be accepted. The point itself is not moved.
    valid = CanDrag(ctx, ctx.ToolPoint(1), point);
    return true;
}

void CNodeEditTools::NodeDragRelease(CToolContext& ctx)
{
    const CDPoint from = ctx.ToolPoint(1);
    const CDPoint to = ctx.Point();
    // A press and release at one place is no drag and must not leave an undo step behind.
    if (from.Equals(to))
        return;
    // A place the shapes cannot take the node to is refused, and the shapes stay as they were.
    if (!CanDrag(ctx, from, to)) {
        ctx.Beep();
        return;
    }
    CControlsParams record;
    PrepareDrag(ctx, from, to, record);
    ctx.BeginUndoStep();
    ctx.BeginWait(IDS_PROMPT_CALCULATING);
    int code = kResultDone;
    ctx.NewShapes().DragHandle(&ctx.Selection(), &record, kLayerAny, 1, &code);
    // The picks are renewed only when the new shapes are accepted; otherwise the node and segment
    // selection stays as it was.
    if (ctx.AcceptNewShapes(code, false)) {
        ctx.CommitReplacement();
        // The dragged node stays selected at its new place; picked segments changed shape.
        ctx.PickedSegments().DeleteAll();
        ctx.SelectedNodes().DeleteAll();
        ctx.SelectedNodes().AddUnique(to);
        RefreshNodeAvailability(ctx);
    }
    ctx.EndWait();
}

bool CNodeEditTools::SelectNodesInBox(CToolContext& ctx, const CDRect& box, bool add)
{
    CControlsParams rec;
    ctx.PrepareNodeRecord(rec, 0);
    rec.m_addMode = add ? 1 : 0;
    const bool any = ctx.Selection().SelectNodesByBox(box, &rec) != 0;
    if (any)
        RefreshNodeAvailability(ctx);
    ctx.RedrawNodeHandles();
    return any;
}

void CNodeEditTools::PickNode(CToolContext& ctx, const CDPoint& node, bool extend)
{
    CControlsParams rec;
    ctx.PrepareNodeRecord(rec, 0);
    // Set after PrepareNodeRecord, so that filling the record cannot overwrite the point.
    rec.m_pickPoint = node;
    ctx.Selection().ToggleNodeAtPoint(&rec, TRUE, extend ? TRUE : FALSE);
    RefreshNodeAvailability(ctx);
    ctx.RedrawNodeHandles();
}

bool CNodeEditTools::PickSegment(CToolContext& ctx, const CDPoint& point, double reach, bool extend)
{
    CIntersectParams params = ctx.Intersections();
    std::unique_ptr<CShape> picked;
    // Starts at the reach and shrinks with each hit. With a reach of 5 and pieces at 4, 6 and 3,
    // the first is taken, the second fails and the third replaces the first. At equal distances
    // the later piece wins.
    double best = reach;
    CShapeList& selection = ctx.Selection();
    for (POSITION pos = selection.GetHeadPosition(); pos;) {
        CShape* shape = selection.GetNextShape(pos);
        if (!shape)
            continue;
        // A shape made of segments offers each of them; any other shape is its own segment.
        CShapeListD pieces;
        int abortFlag = 0;
        shape->AppendPathSegments(&pieces, &params, 1, 0, 0, 0, &abortFlag);
        while (CShape* piece = pieces.RemoveFirstShape()) {
            // Each piece taken off the list is owned here, so the ones that are not nearest are
            // freed as the loop goes on.
            std::unique_ptr<CShape> owned(piece);
            CDPoint nearest;
            double distance = best;
            if (piece->NearestPoint(point, &nearest, &distance, &params) && distance <= best) {
                best = distance;
                picked = std::move(owned);
            }
        }
    }
    if (!picked)
        return false;
    // The picked piece is made for this pick: the selection takes it as it is.
    CControlsParams rec;
    ctx.PrepareNodeRecord(rec, 0);
    BOOL fresh = TRUE;
    ctx.Selection().ToggleShapeForNodeEdit(picked.release(), &fresh, &rec, extend ? TRUE : FALSE);
    RefreshNodeAvailability(ctx);
    ctx.RedrawNodeHandles();
    return true;
}

void CNodeEditTools::OnEndCellWidthAdjustment(CToolContext& ctx)
{
    ctx.HideDesignFrames();
    ctx.SetStep(0);
    ctx.SetEvent(kEventNone);
}
