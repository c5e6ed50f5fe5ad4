// The steps of the curve drawing tools: the working cubic from the last fixed point to the
// cursor, bent so that consecutive pieces join without a kink, and finished pieces moved over
// into the growing poly-curve.
#include <cmath>
#include <vector>

#include "foundation/geomconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/curves/polycurve_smoothrule.h"

namespace {

CDPoint Lerp3(const CDPoint& twice, const CDPoint& once) { return {(2 * twice.x + once.x) / 3, (2 * twice.y + once.y) / 3}; }

// from + length * unit(direction), for a direction known to be non-zero.
CDPoint Along(const CDPoint& from, double length, double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    return {from.x + length * dx / d, from.y + length * dy / d};
}

} // namespace

BOOL CPolyCurve::LeadingCubic(CDPointType* nodes[4]) const
{
    POSITION pos = m_nodes.GetHeadPosition();
    const int types[4] = {kNodeMoveTo, kNodeCubicControl, kNodeCubicControl, kNodeCubicEnd};
    for (int i = 0; i < 4; ++i) {
        if (!pos)
            return FALSE;
        CDPointType* node = m_nodes.GetNextNode(pos);
        if (!node || node->type != types[i])
            return FALSE;
        nodes[i] = node;
    }
    return TRUE;
}

void CPolyCurve::DeleteNodesAfter(int keep)
{
    while (m_nodes.GetCount() > keep)
        m_nodes.DeleteTail();
}

int CPolyCurve::SetSmoothCubicTo(const CDPoint& end, const CDPoint& previous)
{
    CDPointType* first = GetFirstNode();
    if (!first || first->type != kNodeMoveTo)
        return 0;
    const CDPoint p0 = first->GetPoint();
    DeleteNodesAfter(1);
    CDPoint c1 = end, c2 = end;
    if (end.NotEquals(p0)) {
        c1 = p0.NotEquals(previous) ? Along(p0, p0.Distance(end) / 3, p0.x - previous.x, p0.y - previous.y)
                                    : Lerp3(p0, end);
        c2 = Lerp3(end, p0);
    }
    InsertNodes(c1, kNodeCubicControl);
    InsertNodes(c2, kNodeCubicControl);
    InsertNodes(end, kNodeCubicEnd);
    Recalc();
    return 1;
}

int CPolyCurve::AlignEndTangent(const CDPoint& toward)
{
    CDPointType* n[4] = {};
    if (!LeadingCubic(n))
        return 0;
    const CDPoint p0 = n[0]->GetPoint(), p3 = n[3]->GetPoint();
    const CDPoint p2 = toward.NotEquals(p3) ? Along(p3, p0.Distance(p3) / 3, p3.x - toward.x, p3.y - toward.y)
                                            : Lerp3(p3, p0);
    n[2]->x = p2.x;
    n[2]->y = p2.y;
    Recalc();
    return 1;
}

int CPolyCurve::AddSmoothCubicTo(const CDPoint& next)
{
    CDPointType* n[4] = {};
    if (!LeadingCubic(n))
        return 0;
    DeleteNodesAfter(4);
    const CDPoint p0 = n[0]->GetPoint(), p3 = n[3]->GetPoint();
    const double l0 = p0.Distance(p3);
    if (next.Equals(p3)) {
        const CDPoint p2 = Lerp3(p3, p0);
        n[2]->x = p2.x;
        n[2]->y = p2.y;
        Recalc();
        return 1;
    }
    const double l1 = p3.Distance(next);
    // The same tangent rule as the smooth rebuild: a leading cubic shrunk to its end heads
    // straight for the new point, never along a direction made up from coincident points.
    const CDPoint t = pcedit::SmoothTangent(p0, p3, next);
    const double tx = t.x, ty = t.y;
    n[2]->x = p3.x - l0 / 3 * tx;
    n[2]->y = p3.y - l0 / 3 * ty;
    InsertNodes(CDPoint(p3.x + l1 / 3 * tx, p3.y + l1 / 3 * ty), kNodeCubicControl);
    InsertNodes(Lerp3(next, p3), kNodeCubicControl);
    InsertNodes(next, kNodeCubicEnd);
    Recalc();
    return 1;
}

void CPolyCurve::TakeLeadingCubic(CPolyCurve* working, CIntersectParams*)
{
    CDPointType* n[4] = {};
    if (!working || !working->LeadingCubic(n))
        return;
    const CDPoint p[4] = {n[0]->GetPoint(), n[1]->GetPoint(), n[2]->GetPoint(), n[3]->GetPoint()};
    if (!HasNodes())
        InsertNodes(p[0], kNodeMoveTo);
    InsertNodes(p[1], kNodeCubicControl);
    InsertNodes(p[2], kNodeCubicControl);
    InsertNodes(p[3], kNodeCubicEnd);
    Recalc();
    for (int i = 0; i < 3; ++i)
        delete working->m_nodes.RemoveHead();
    working->SetFirstNodeMoveTo();
    // The rest of the working outline goes on with the dash phase this piece ends with.
    CPolyCurveSegments scratch(m_layer, &working->m_pen);
    scratch.cubic->SetBrush(working->m_brush);
    LoadBezier(scratch.cubic, p, 3);
    scratch.cubic->SetPenFlag(working->GetPenFlag());
    working->m_pen.m_phase = static_cast<BYTE>(scratch.cubic->TestEndPoint(0));
    working->Recalc();
}

void CPolyCurve::AppendCubicWithChordEnd(CPolyCurve* working)
{
    CDPointType* n[4] = {};
    if (!working || !working->LeadingCubic(n))
        return;
    const CDPoint p0 = n[0]->GetPoint(), p1 = n[1]->GetPoint(), p3 = n[3]->GetPoint();
    if (!HasNodes())
        InsertNodes(p0, kNodeMoveTo);
    InsertNodes(p1, kNodeCubicControl);
    InsertNodes(Lerp3(p3, p0), kNodeCubicControl);
    InsertNodes(p3, kNodeCubicEnd);
    Recalc();
}

int CPolyCurve::KeepLeadingCubic()
{
    CDPointType* n[4] = {};
    if (!LeadingCubic(n))
        return 0;
    DeleteNodesAfter(4);
    Recalc();
    return 1;
}
