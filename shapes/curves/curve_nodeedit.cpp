// The curve in edit mode: which node commands apply, the drag of its nodes and handles, and the
// drag's preview.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"

namespace {

// Works out which node commands a curve offers and turns a drag of nodes or handles into new
// points, kept in a new curve or drawn through a temporary one. Both drag paths run the same two
// steps: DraggedPoints fills a whole set of points and moved flags, then TurnHandlesWithNeighbours
// may replace the handles beside the ends. Neither step writes to the curve's own points. A
// degenerate curve hands commands and drags to a temporary CSinglePoint. The join methods settle
// between two neighbours, by code, whether the handles on either side of a shared node belong
// together.
BOOL IsSelectedNode(const CControlsParams* rec, const CDPoint& point)
{
    return rec->m_nodes && rec->m_nodes->Contains(point);
}

} // namespace

// Keeps the angle between the handle and the dragged direction while that direction turns about
// the node. With node (0,0), from (10,0), to (0,20) and the handle at (0,5), the handle stays a
// quarter turn ahead and lands at (-5,0), or at (-10,0) with scale set, since its length doubles
// too.
void CCurve::RotateHandle(CDPoint* point, const CDPoint& node, const CDPoint& from, const CDPoint& to, BOOL scale)
{
    if (!point)
        return;
    const double d = AngleDifference(node.AngleTo(from), node.AngleTo(*point), 0);
    double r = point->Distance(node);
    const double reach = from.Distance(node);
    // A from that lies on the node has no length to compare with, so the handle then keeps its own
    // length instead of dividing by zero.
    if (scale && reach > 0.0)
        r *= to.Distance(node) / reach;
    const double e = node.AngleTo(to) + d;
    *point = CDPoint(node.x + r * std::cos(e), node.y + r * std::sin(e));
}

// Must run after DraggedPoints, which resets both arrays. Each branch starts again from the stored
// handle, so it replaces any position the drag gave that handle.
void CCurve::TurnHandlesWithNeighbours(const CControlsParams* rec, CDPoint* out, BOOL* moved) const
{
    if (!IsBezier())
        return;
    const int n = LastIndex();
    const bool cubic = m_degree == kCurveCubic;
    // The codes a neighbour hands over when its handle at the shared node is the one dragged.
    const int startCode = cubic ? kCurveJoinCubicEnd : kCurveJoinQuadratic;
    // The codes are crossed: this curve's end meets a neighbour's start, so it looks for the start
    // code. Cubic and quadratic codes differ, so a mixed pair does not turn together.
    const int endCode = cubic ? kCurveJoinCubicStart : kCurveJoinQuadratic;
    if (rec->m_startCode == startCode && rec->m_startNode.Equals(m_points[0])) {
        out[1] = m_points[1];
        RotateHandle(&out[1], m_points[0], rec->m_pickPoint, rec->m_currentPoint, FALSE);
        moved[1] = TRUE;
    }
    // In a quadratic, n - 1 is also 1, so both branches write the same handle and this one,
    // running last, decides.
    if (rec->m_endCode == endCode && rec->m_endNode.Equals(m_points[n])) {
        out[n - 1] = m_points[n - 1];
        RotateHandle(&out[n - 1], m_points[n], rec->m_pickPoint, rec->m_currentPoint, FALSE);
        moved[n - 1] = TRUE;
    }
}

BOOL CCurve::IsSelectedIn(const CControlsParams* rec) const { return rec->m_shapes && rec->m_shapes->Contains(const_cast<CCurve*>(this)); }

// Only sets availability flags on the record and draws nothing itself. The conditions match those
// in TestNodeSelection, so a change to one belongs in the other.
void CCurve::DrawNodes(CControlsParams* rec)
{
    if (!rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodes(rec);
        return;
    }
    if (IsSelectedIn(rec)) {
        rec->SetAvailable(kAvailAddNode);
        rec->SetAvailable(kAvailToLine);
        rec->SetAvailable(kAvailToArc);
        rec->SetAvailable(kAvailDeleteSegment);
        // Flipping needs two distinct ends, so a curve whose ends coincide does not offer it.
        if (First().NotEquals(Last()))
            rec->SetAvailable(kAvailFlip);
    }
    if (IsSelectedNode(rec, Last()))
        rec->SetAvailable(kAvailSmoothNode);
    if (IsSelectedNode(rec, First()) || IsSelectedNode(rec, Last()))
        rec->SetAvailable(kAvailDeleteNode);
}

// Answers for one command code what DrawNodes announces as flags, with a locked curve refusing
// every code. Node commands look at the selected nodes, segment commands at whether the curve
// itself is selected.
BOOL CCurve::TestNodeSelection(int code, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) && point.TestNodeSelection(code, rec);
    }
    switch (code) {
    case kNodeEditSmoothNode:
        return IsSelectedNode(rec, Last());
    case kNodeEditDeleteNode:
        return IsSelectedNode(rec, First()) || IsSelectedNode(rec, Last());
    case kNodeEditToCurve:
        return FALSE;
    case kNodeEditFlip:
        return IsSelectedIn(rec) && First().NotEquals(Last());
    case kNodeEditAddNode:
    case kNodeEditToLine:
    case kNodeEditToArc:
    case kNodeEditDeleteSegment:
    case kNodeEditAdjust:
        return IsSelectedIn(rec);
    default:
        return FALSE;
    }
}

// Fills out and moved for indexes 0 to LastIndex() before any test, so out is a usable copy of the
// curve even when the result is FALSE. Both callers ignore the result and rely on that.
BOOL CCurve::DraggedPoints(CControlsParams* rec, CDPoint* out, BOOL* moved) const
{
    const int n = LastIndex();
    for (int i = 0; i <= n; ++i) {
        out[i] = m_points[i];
        moved[i] = FALSE;
    }
    // A pick at (2,2) with the cursor now at (5,3) gives the offset (3,1).
    const CDSize offset(rec->m_currentPoint.x - rec->m_pickPoint.x, rec->m_currentPoint.y - rec->m_pickPoint.y);
    // A node takes its own handle with it.
    auto moveNode = [&](int i, const CDPoint& to) {
        out[i] = to;
        moved[i] = TRUE;
        // The handle shifts by the same amount as its node: a node going from (0,0) to (5,1) takes
        // a handle at (2,3) to (7,4). The moved test stops a second shift, which matters in a
        // quadratic, where both ends share the one handle.
        if (i == 0 && !moved[1]) {
            out[1] = CDPoint(m_points[1].x + (to.x - m_points[0].x), m_points[1].y + (to.y - m_points[0].y));
            moved[1] = TRUE;
        } else if (i == n && !moved[n - 1]) {
            out[n - 1] = CDPoint(m_points[n - 1].x + (to.x - m_points[n].x), m_points[n - 1].y + (to.y - m_points[n].y));
            moved[n - 1] = TRUE;
        }
    };
    CIntersectParams& filter = rec->m_intersect;
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        // IsAtPoint accepts inner handles as well as ends, so a picked handle passes here too.
        if (!const_cast<CCurve*>(this)->IsAtPoint(rec->m_pickPoint, &filter))
            return FALSE;
        if (rec->m_dragMode == kDragPickedPointInEdit && !IsSelectedIn(rec))
            return FALSE;
        // The picked point itself goes where the cursor is: an inner handle alone, a node with
        // its handle.
        for (int i = 0; i <= n; ++i)
            if (m_points[i].Equals(rec->m_pickPoint)) {
                // The loop does not stop at the first match, so when both ends lie on the picked
                // point both follow the cursor and a closed curve stays closed.
                if (i == 0 || i == n)
                    moveNode(i, rec->m_currentPoint);
                else {
                    out[i] = rec->m_currentPoint;
                    moved[i] = TRUE;
                }
            }
        return TRUE;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return FALSE;
    const BOOL selected = IsSelectedIn(rec);
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        if (!node || !const_cast<CCurve*>(this)->IsAtPoint(*node, &filter))
            continue;
        // A node shared with a shape in edit stays where it is when this curve is not in edit.
        if (rec->m_share == 1 && !selected && rec->m_shapes && rec->m_shapes->IsAtPoint(*node, &filter))
            continue;
        for (int i = 0; i <= n; ++i) {
            // Compares with the stored points, not the moved ones, so the order of the list cannot
            // change what matches. A point already displaced is skipped, for example a handle its
            // node carried along that is also in the list.
            if (!m_points[i].Equals(*node) || (moved[i] && out[i].NotEquals(m_points[i])))
                continue;
            CDPoint to = rec->m_currentPoint;
            // With m_nodeMove at 1 every matching point lands on the cursor itself; otherwise the
            // target comes from the point's own position and the drag offset.
            if (rec->m_nodeMove != 1)
                OffsetPoint(m_points[i], offset, &to);
            if (i == 0 || i == n)
                moveNode(i, to);
            else {
                out[i] = to;
                moved[i] = TRUE;
            }
        }
    }
    return TRUE;
}

// Builds the dragged result as a separate heap curve and returns it, or null on failure. The
// failure code is written first, so the early exits need not set it again.
CShape* CCurve::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultCannotApply;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.DragHandle(rec, layerId, code) : nullptr;
    }
    CDPoint points[kCurveMaxPoints];
    BOOL moved[kCurveMaxPoints] = {};
    // The result is not checked: a drag that does not concern this curve yields unchanged points,
    // and a neighbour's join may still turn a handle.
    DraggedPoints(rec, points, moved);
    TurnHandlesWithNeighbours(rec, points, moved);
    auto* curve = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
    if (!curve) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    curve->SetPoints(points);
    if (layerId != kLayerAny)
        curve->SetLayer(layerId, nullptr);
    // Has to follow SetPoints and come before IsDegenerate is read below, so that the derived
    // state belongs to the new points.
    curve->Recalc();
    if (HasFill())
        rec->m_fillChanged = 1;
    // Selection is asked of this curve, because the new one is not what the selection list holds.
    if (IsSelectedIn(rec) && rec->m_affectedShapes)
        rec->m_affectedShapes->AddCloneTail(curve);
    // Selected points are recognised by their old position and recorded at their new one.
    // AddUnique keeps points that end up together from being entered twice.
    if (rec->m_selectedPoints)
        for (int i = 0; i <= LastIndex(); ++i)
            if (moved[i] && IsSelectedNode(rec, m_points[i]))
                rec->m_selectedPoints->AddUnique(points[i]);
    // Degenerate curves have left this method already, so this reports a drag that collapses the
    // curve to a degenerate one.
    if (curve->IsDegenerate() != m_degenerate)
        rec->m_degenerateChanged = 1;
    if (code)
        *code = kResultDone;
    return curve;
}

// Takes the same two steps as DragHandle, so the preview shows the shape the drag would produce,
// but the curve lives on the stack and no change flags or lists are written here.
void CCurve::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList*)
{
    if (!ctx || !rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodeDrag(ctx, rec, nullptr);
        return;
    }
    CDPoint points[kCurveMaxPoints];
    BOOL moved[kCurveMaxPoints] = {};
    DraggedPoints(rec, points, moved);
    TurnHandlesWithNeighbours(rec, points, moved);
    CCurve preview(m_kind, m_degree, &m_pen, &m_brush, m_layer);
    preview.SetPoints(points);
    preview.Recalc();
    preview.DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
}

// ---- the joints of a node drag between neighbours ----------------------------------------------------

int* CCurve::IsControlPointAt(int* code, const CDPoint* point, CControlsParams*)
{
    // The neighbour before this curve asks: does the handle it names arrive at this curve's end?
    const int mine = m_degree == kCurveCubic ? kCurveJoinCubicStart : kCurveJoinQuadratic;
    if (code && !(*code == mine && point && point->Equals(Last())))
        *code = 0;
    return code;
}

int* CCurve::IsControlPointAtEnd(int* code, const CDPoint* point, CControlsParams*)
{
    const int mine = m_degree == kCurveCubic ? kCurveJoinCubicEnd : kCurveJoinQuadratic;
    if (code && !(*code == mine && point && point->Equals(First())))
        *code = 0;
    return code;
}

// Returns a nonzero code only if the dragged point is the handle next to the start. A given
// neighbour can still clear the code; with none, it stands as it is.
int CCurve::GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    if (!joining || m_degenerate || !IsBezier() || dragged.NotEquals(m_points[1]))
        return 0;
    int code = m_degree == kCurveCubic ? kCurveJoinCubicStart : kCurveJoinQuadratic;
    // Written before the neighbour is asked, so joinPoint may be set even though the result is 0.
    if (joinPoint)
        *joinPoint = First();
    if (neighbour) {
        const CDPoint anchor = First();
        neighbour->IsControlPointAt(&code, &anchor, nullptr);
    }
    return code;
}

// The mirror of GetStartJoin for the handle before the end. In a quadratic that is the same single
// handle, so both methods can answer for one drag.
int CCurve::GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    if (!joining || m_degenerate || !IsBezier() || dragged.NotEquals(m_points[LastIndex() - 1]))
        return 0;
    int code = m_degree == kCurveCubic ? kCurveJoinCubicEnd : kCurveJoinQuadratic;
    if (joinPoint)
        *joinPoint = Last();
    if (neighbour) {
        const CDPoint anchor = Last();
        neighbour->IsControlPointAtEnd(&code, &anchor, nullptr);
    }
    return code;
}
