// Direction, smooth joins and comparison of poly-curves: reversing the outline, easing the join
// with a shape that meets it almost in line, and telling whether two poly-curves are one outline
// (possibly run the other way).
#include <cmath>
#include <memory>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/curves/polycurve_smoothrule.h"
#include "shapes/lines/dashwalk.h"

using namespace pcedit;

namespace {

// Joins whose turn lies between 3/4 and 5/4 of a half turn are nearly straight and get smoothed.
constexpr double kSmoothJoinLimit = 2.356194490125;

// The nodes of the outline run backwards, segment by segment.
NodeVec ReversedNodes(const Walk& walk)
{
    // Each segment brings its own move-to, so move-to A, line-to B, line-to C becomes move-to C,
    // line-to B, move-to B, line-to A. Implied midpoints turn into real nodes.
    NodeVec out;
    for (auto it = walk.segments.rbegin(); it != walk.segments.rend(); ++it) {
        const Segment& s = *it;
        out.emplace_back(s.End(), kNodeMoveTo);
        switch (s.kind) {
        case kSegmentLine:
            out.emplace_back(s.p[0], kNodeLineTo);
            break;
        case kSegmentCubic:
            // The two controls swap places along with the ends, which keeps the shape of the
            // curve.
            out.emplace_back(s.p[2], kNodeCubicControl);
            out.emplace_back(s.p[1], kNodeCubicControl);
            out.emplace_back(s.p[0], kNodeCubicEnd);
            break;
        case kSegmentQuadratic:
            out.emplace_back(s.p[1], kNodeQuadControl);
            out.emplace_back(s.p[0], kNodeQuadEnd);
            break;
        default:
            break;
        }
    }
    return out;
}

// Compares position by position, so two outlines that look alike but are built from different
// nodes are not the same here.
bool SameNodes(const NodeVec& a, const NodeVec& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].NotEquals(b[i]))
            return false;
    }
    return true;
}

// A cheap test that lets IsSameAs reject most differing outlines before any node is copied.
bool SameExtent(const CDRect& a, const CDRect& b)
{
    return std::fabs(a.left - b.left) <= 1e-6 && std::fabs(a.right - b.right) <= 1e-6 &&
           std::fabs(a.top - b.top) <= 1e-6 && std::fabs(a.bottom - b.bottom) <= 1e-6;
}

// The turn from the direction d onto the direction a lies in the window of nearly straight joins.
bool NearlyStraight(double d, double a, double limit)
{
    // A missing angle passes the test, whereas SmoothJoinWith gives up in that case.
    if (d == kNoAngle || a == kNoAngle)
        return true;
    const double sweep = AngleDifference(d, a, 0);
    // The window is centred on half a turn: with the limit of about 2.356 it runs to about 3.927,
    // so a sweep of 3.0 passes and 2.0 does not.
    return sweep >= limit && sweep <= kTwoPi - limit;
}

// Measures on a temporary shape, which is freed on return; a shape that cannot be made gives
// kNoAngle.
double SegmentAngle(const CPolyCurve& curve, const Segment& s, bool atEnd, bool back)
{
    std::unique_ptr<CShape> shape = SegmentShape(s, curve.GetPen(), curve.GetLayer());
    if (!shape)
        return kNoAngle;
    if (atEnd)
        return back ? shape->GetEndAngleBack() : shape->GetEndAngle();
    return back ? shape->GetStartAngleBack() : shape->GetStartAngle();
}

}  // namespace

void CPolyCurve::ReverseDirection(int)
{
    if (!HasNodes())
        return;
    const Walk walk = WalkOf(*this);
    // Reversing a partly decoded walk would lose the nodes after the corrupt one.
    if (walk.corrupt)
        return;
    const NodeVec reversed = ReversedNodes(walk);
    const double length = OutlineLength(*this, walk);
    // Returning here leaves the pen pattern as it was, so the pattern is turned round only
    // together with the nodes.
    if (!ReplaceNodes(*this, reversed))
        return;
    // The dashes stay where they were: the pattern now runs from the old end.
    if (m_pen.IsPatterned())
        ReversePenPattern(m_pen, length);
}

// Returns 0 for different, 1 for the same node order and 2 for a match only after reversal. The
// extent test serves both directions, since reversing does not move the outline.
BOOL CPolyCurve::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return 1;
    const auto* other = dynamic_cast<const CPolyCurve*>(shape);
    if (!other || !HasNodes() || !other->HasNodes())
        return 0;
    if (!SameExtent(m_storedExtent, other->StoredExtent()))
        return 0;
    const NodeVec theirs = ReadNodes(*other);
    if (SameNodes(ReadNodes(*this), theirs))
        return 1;
    if (!allowReversed)
        return 0;
    // The reversal is done on a copy, which leaves this curve untouched. The pen takes no part in
    // the comparison, so the copy gets a default one.
    CPolyCurve reversed;
    reversed.Assign(*this, TRUE);
    reversed.SetPen(CShapePen());
    reversed.ReverseDirection(0);
    return SameNodes(ReadNodes(reversed), theirs) ? 2 : 0;
}

void CPolyCurve::NormaliseWith(CShape* partner, CShape*, BOOL swapped)
{
    NormaliseJoin(partner, nullptr, swapped);
}

// With atStart set, the end of other meets the start of this curve; otherwise this curve's end
// meets the start of other. Only this curve is changed, unless other is a poly-curve too: then
// SmoothJoinWith adjusts both sides.
void CPolyCurve::NormaliseJoin(CShape* other, CIntersectParams* params, BOOL atStart)
{
    if (!other)
        return;
    if (auto* poly = dynamic_cast<CPolyCurve*>(other)) {
        // The limit is set on a copy so that the caller's parameters keep their own.
        CIntersectParams local = params ? *params : CIntersectParams();
        local.m_angleLimit = kSmoothJoinLimit;
        // SmoothJoinWith must be called on the curve whose end lies at the join, so the roles swap
        // here.
        if (atStart)
            poly->SmoothJoinWith(this, TRUE, &local);
        else
            SmoothJoinWith(poly, TRUE, &local);
        return;
    }
    // Four nodes are the least that the indices 3 and n - 4 below need.
    if (GetNodeCount() < 4)
        return;
    NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkNodes(nodes, m_degenerate);
    if (walk.segments.empty())
        return;
    const size_t n = nodes.size();
    if (atStart) {
        const double d = other->GetEndAngleBack();
        const double a = SegmentAngle(*this, walk.segments.front(), false, false);
        if (!NearlyStraight(d, a, kSmoothJoinLimit))
            return;
        const double p = other->GetEndAngle();
        const CDPoint p0 = nodes[0].GetPoint();
        const CDPoint p3 = nodes[3].GetPoint();
        // The control next to the join is placed along the neighbour's direction at a third of the
        // chord: from (0,0) to (9,12) the chord is 15 and the arm 5. Without a direction ThirdFrom
        // places it from the two end points.
        const CDPoint c1 = p == kNoAngle ? ThirdFrom(p0, p3)
                                         : Along(p0, CDPoint(std::cos(p), std::sin(p)), p0.Distance(p3) / 3.0);
        nodes[1].x = c1.x;
        nodes[1].y = c1.y;
    } else {
        const double d = SegmentAngle(*this, walk.segments.back(), true, true);
        const double a = other->GetStartAngle();
        if (!NearlyStraight(d, a, kSmoothJoinLimit))
            return;
        const double p = other->GetStartAngle();
        const CDPoint p3 = nodes[n - 1].GetPoint();
        const CDPoint p0 = nodes[n - 4].GetPoint();
        // The direction is negated because this control lies before the end point, on the side the
        // curve arrives from.
        const CDPoint c2 = p == kNoAngle ? ThirdFrom(p3, p0)
                                         : Along(p3, CDPoint(-std::cos(p), -std::sin(p)), p0.Distance(p3) / 3.0);
        nodes[n - 2].x = c2.x;
        nodes[n - 2].y = c2.y;
    }
    // Only coordinates were changed in the copy, so node types and node count stay the same.
    ReplaceNodes(*this, nodes);
}

// Works on the last segment of this curve and the first of second, and changes nothing unless both
// are cubic and meet in one point.
void CPolyCurve::SmoothJoinWith(CPolyCurve* second, BOOL useTurnTest, CIntersectParams* params)
{
    if (!second)
        return;
    NodeVec mine = ReadNodes(*this);
    NodeVec theirs = ReadNodes(*second);
    const Walk hw = WalkNodes(mine, m_degenerate);
    const Walk mw = WalkNodes(theirs, second->IsDegenerate() != FALSE);
    if (hw.segments.empty() || mw.segments.empty())
        return;
    const Segment& h = hw.segments.back();
    const Segment& m = mw.segments.front();
    if (h.kind != kSegmentCubic || m.kind != kSegmentCubic || h.End().NotEquals(m.Start()))
        return;
    if (useTurnTest) {
        const double limit = params ? params->m_angleLimit : kSmoothJoinLimit;
        const double back = SegmentAngle(*this, h, true, true);
        const double ahead = SegmentAngle(*second, m, false, false);
        if (back == kNoAngle || ahead == kNoAngle)
            return;
        const double turn = AngleDifference(back, ahead, 0);
        if (turn < limit || turn > kTwoPi - limit)
            return;
    }
    // The tangent at the join comes from h's start and m's end; the join point stays.
    const CDPoint p0 = h.p[0];
    const CDPoint p3 = h.p[3];
    const CDPoint next = m.p[3];
    // With no distance from the join to the end of the second piece, there is no chord to take a
    // tangent from.
    if (next.Equals(p3))
        return;
    const CDPoint t = SmoothTangent(p0, p3, next);
    // Both controls lie on one tangent through the join, on opposite sides, which makes the join
    // smooth. Each arm is a third of its own chord: chords of 6 and 9 give arms of 2 and 3.
    const CDPoint c2 = Along(p3, t, -p0.Distance(p3) / 3.0);
    const CDPoint c1 = Along(p3, t, p3.Distance(next) / 3.0);
    // In a cubic the second control sits just before the end node and the first control is
    // firstNode. For a lone cubic with nodes 0 to 3 these are nodes 2 and 1.
    mine[static_cast<size_t>(h.endNode - 1)].x = c2.x;
    mine[static_cast<size_t>(h.endNode - 1)].y = c2.y;
    theirs[static_cast<size_t>(m.firstNode)].x = c1.x;
    theirs[static_cast<size_t>(m.firstNode)].y = c1.y;
    // Both copies are complete before either curve is written, so neither calculation sees a
    // half-changed join.
    ReplaceNodes(*this, mine);
    ReplaceNodes(*second, theirs);
}
