// Rebuilding a polyline as a chain of cubic Bezier pieces through the same points: smooth where
// the path turns gently, a corner (and a new run) where it turns sharply or has a gap. The moved
// end points of a poly-curve re-shape the pieces next to them the same way.
#include <cmath>
#include <memory>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/curves/polycurve_smoothrule.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

// The end-point moves smooth only what turns by less than a right angle.
constexpr double kEndMoveCornerLimit = 1.57079632675;

// The helpers below index run[0] to run[3] only after this test. A run of a single point, as
// StraightBezier gives for a = b, therefore passes through them unchanged.
bool StartsWithCubic(const NodeVec& run)
{
    return run.size() >= 4 && run[0].type == kNodeMoveTo && run[1].type == kNodeCubicControl &&
           run[2].type == kNodeCubicControl && run[3].type == kNodeCubicEnd;
}

void SetNode(CDPointType& node, const CDPoint& p)
{
    node.x = p.x;
    node.y = p.y;
}

// One straight cubic from a to b, controls on the chord at its thirds; a single point for a = b.
NodeVec StraightBezier(const CDPoint& a, const CDPoint& b)
{
    if (a.Equals(b))
        return {CDPointType(a, kNodeMoveTo)};
    // For a = (0, 0) and b = (9, 0) the controls are (3, 0) and (6, 0). The second is provisional
    // until the next point is known, the first until the run turns out to close on itself.
    return {CDPointType(a, kNodeMoveTo), CDPointType(ThirdFrom(a, b), kNodeCubicControl),
            CDPointType(ThirdFrom(b, a), kNodeCubicControl), CDPointType(b, kNodeCubicEnd)};
}

// Bends the run's leading cubic so that it flows on to n and adds a second cubic to n.
void RunAppendSmoothPoint(NodeVec& run, const CDPoint& n)
{
    if (!StartsWithCubic(run))
        return;
    run.resize(4);
    const CDPoint p0 = run[0].GetPoint();
    const CDPoint p3 = run[3].GetPoint();
    // finishRun passes the run's own end as n. Without an outgoing chord the last control goes
    // back to the chord: p0 = (0, 0), p3 = (9, 0) gives (6, 0).
    if (n.Equals(p3)) {
        SetNode(run[2], ThirdFrom(p3, p0));
        return;
    }
    // Both controls around p3 lie on one line through it, which makes the join smooth. For p0 =
    // (0, 0), p3 = (3, 0), n = (3, 3) the equal chords give t = (0.71, 0.71), so the controls
    // become (2.29, -0.71) and (3.71, 0.71).
    const CDPoint t = SmoothTangent(p0, p3, n);
    SetNode(run[2], Along(p3, t, -p0.Distance(p3) / 3.0));
    run.emplace_back(Along(p3, t, p3.Distance(n) / 3.0), kNodeCubicControl);
    run.emplace_back(ThirdFrom(n, p3), kNodeCubicControl);
    run.emplace_back(n, kNodeCubicEnd);
}

// Moves the run's finished leading cubic to the output.
void RunTakeFirstSegment(NodeVec& out, NodeVec& run)
{
    if (!StartsWithCubic(run))
        return;
    if (out.empty())
        out.push_back(run[0]);
    out.insert(out.end(), run.begin() + 1, run.begin() + 4);
    // The old end stays as the start of the next cubic. It has to become a move-to, or
    // StartsWithCubic would refuse the run from then on.
    run.erase(run.begin(), run.begin() + 3);
    run[0].type = kNodeMoveTo;
}

// Appends the run's only cubic to the output arriving at its end along its chord.
void RunAppendStraightEnd(NodeVec& out, const NodeVec& run)
{
    if (!StartsWithCubic(run))
        return;
    if (out.empty())
        out.push_back(run[0]);
    out.push_back(run[1]);
    out.emplace_back(ThirdFrom(run[3].GetPoint(), run[0].GetPoint()), kNodeCubicControl);
    out.push_back(run[3]);
}

// Works by position on one run made of cubics only: the first at 0 to 3, the last at n - 4 to n -
// 1. Fewer than two cubics (7 nodes), or ends that do not meet, leave the nodes as they are.
void SmoothClosingJoinOf(NodeVec& nodes)
{
    const size_t n = nodes.size();
    if (n < 7)
        return;
    const CDPoint b = nodes[n - 1].GetPoint();
    const CDPoint c = nodes[3].GetPoint();
    const CDPoint a = nodes[n - 4].GetPoint();
    if (nodes[0].GetPoint().NotEquals(b))
        return;
    if (c.Equals(b)) {
        SetNode(nodes[n - 2], ThirdFrom(b, a));
        return;
    }
    const CDPoint t = SmoothTangent(a, b, c);
    SetNode(nodes[n - 2], Along(b, t, -a.Distance(b) / 3.0));
    SetNode(nodes[1], Along(b, t, b.Distance(c) / 3.0));
}

bool SameNodeList(const NodeVec& a, const NodeVec& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type)
            return false;
    }
    return true;
}

// turn is measured between the way back and the way on, so straight on is kPi and a reversal is 0
// or kTwoPi. With limit 1.57 the accepted range is 1.57 to 4.71.
bool WithinTurn(double turn, double limit) { return turn >= limit && turn <= kTwoPi - limit; }

double DirectionOf(const CDPoint& from, const CDPoint& to) { return from.Equals(to) ? kNoAngle : from.AngleTo(to); }

}  // namespace

// Works on a copy of the nodes and writes it back only if a control moved, so an open curve is not
// replaced.
void CPolyCurve::SmoothClosingJoin()
{
    NodeVec nodes = ReadNodes(*this);
    const NodeVec before = nodes;
    SmoothClosingJoinOf(nodes);
    if (!SameNodeList(nodes, before))
        ReplaceNodes(*this, nodes);
}

// Only the segments' end points are used; their own controls are dropped. run holds the cubic
// whose end is not settled yet, out the settled cubics of the current run, all the finished runs.
// For points A, B, C without a corner, run starts as AB; C bends AB's second control and adds BC,
// AB moves to out, and finishRun adds BC: 7 nodes.
void CPolyCurve::BuildFromShape(int useCornerTest, int smoothClosing, CIntersectParams* params, int removeZero)
{
    if (GetNodeCount() < 2)
        return;
    const Walk walk = WalkOf(*this);
    if (m_pen.IsPatterned())
        m_pen.m_phase = PhaseAtEnd(*this, walk);
    const double limit = params ? params->m_angleLimit : CIntersectParams().m_angleLimit;
    const bool u = useCornerTest != 0;
    const bool s = smoothClosing != 0;
    NodeVec all;
    NodeVec out;
    NodeVec run;
    CDPoint f;
    CDPoint g;
    double back = kNoAngle;
    bool haveReference = false;
    double referenceDirection = kNoAngle;
    // back holds the direction of the run's last segment, reversed, and referenceDirection that of
    // its first, so their difference is the turn at the closing point. If either has no direction,
    // the closing point stays a corner.
    auto closingTurnAllowed = [&]() {
        if (!u)
            return true;
        if (!haveReference || back == kNoAngle || referenceDirection == kNoAngle)
            return false;
        return WithinTurn(AngleDifference(back, referenceDirection, 0), limit);
    };
    // The order matters: the last cubic must be in out before SmoothClosingJoinOf can index it,
    // and out is emptied last so that the next run opens with its own move-to.
    auto finishRun = [&](const CDPoint& end) {
        RunAppendSmoothPoint(run, end);
        RunAppendStraightEnd(out, run);
        if (out.empty() && !run.empty())
            out = run;
        if (s && end.Equals(f) && closingTurnAllowed())
            SmoothClosingJoinOf(out);
        all.insert(all.end(), out.begin(), out.end());
        out.clear();
    };
    bool first = true;
    for (const Segment& seg : walk.segments) {
        if (seg.kind == kSegmentPoint)
            continue;
        const CDPoint d = seg.Start();
        const CDPoint e = seg.End();
        const double direction = DirectionOf(d, e);
        if (first) {
            first = false;
            f = d;
            run = StraightBezier(d, e);
            if (u && s) {
                haveReference = true;
                referenceDirection = direction;
            }
        } else {
            bool corner = d.NotEquals(g);
            if (!corner && u) {
                const double turn = back == kNoAngle || direction == kNoAngle ? kPi : AngleDifference(back, direction, 0);
                // After a piece going right (back = kPi), a direction of 45 degrees gives 2.36 or
                // 3.93 and stays smooth at limit 1.57; 135 degrees gives 0.79 or 5.50, a corner
                // whichever way the difference is measured.
                corner = turn < limit || turn > kTwoPi - limit;
            }
            if (corner) {
                // finishRun reads f and referenceDirection, so the old run must be closed before
                // both are overwritten for the new one.
                finishRun(g);
                f = d;
                if (u && s) {
                    haveReference = true;
                    referenceDirection = direction;
                }
                run = StraightBezier(d, e);
            } else {
                RunAppendSmoothPoint(run, e);
                RunTakeFirstSegment(out, run);
            }
        }
        if (u)
            back = DirectionOf(e, d);
        g = e;
    }
    if (!first)
        finishRun(g);
    if (!removeZero) {
        ReplaceNodes(*this, all);
        return;
    }
    // Recalculated once: by the removal of zero-length pieces, which needs only the tidied nodes
    // and their flags to start from.
    ReplaceNodes(*this, all, false);
    RefreshNodeFlags();
    if (!HasNodes() || m_degenerate)
        Recalc();
    else
        RemoveZeroLengthSegments();
}

namespace {

// The segment (by index) whose chord first fails the test, or the last one.
template <typename Test>
int FirstChordFailing(const Walk& walk, bool fromEnd, Test test)
{
    // Needs at least one segment: searching from the start, n = 0 would return -1. Both callers
    // turn away an empty walk first.
    const int n = static_cast<int>(walk.segments.size());
    for (int k = 0; k < n; ++k) {
        const int i = fromEnd ? n - 1 - k : k;
        const Segment& s = walk.segments[static_cast<size_t>(i)];
        CLine chord(s.Start(), s.End(), nullptr, nullptr, 1);
        if (!test(chord))
            return i;
    }
    return fromEnd ? 0 : n - 1;
}

// The control next to a segment's end (its start for a straight piece), and next to its start.
CDPoint ControlBeforeEnd(const Segment& s)
{
    return s.kind == kSegmentCubic ? s.p[2] : s.kind == kSegmentQuadratic ? s.p[1] : s.p[0];
}

CDPoint ControlAfterStart(const Segment& s) { return s.p[1]; }

}  // namespace

// Pieces before the first chord that fails the test are dropped. That piece and, if joined to it,
// the next become a polyline from the new point, which a temporary curve smooths; the remaining
// nodes are copied. With three joined cubics and k = 0, two are rebuilt and the third is kept.
BOOL CPolyCurve::SetStartPointNormalised(const CDPoint& point, int keepStraight, CShape*)
{
    if (m_degenerate || !HasNodes())
        return SetStartPointRecalc(point);
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkNodes(nodes, false);
    if (walk.corrupt || walk.segments.empty())
        return SetStartPointRecalc(point);
    const int k = FirstChordFailing(walk, false, [&](CLine& chord) { return chord.ContainsAngle(point, 0); });
    const Segment& firstTaken = walk.segments[static_cast<size_t>(k)];
    NodeVec polyline{CDPointType(point, kNodeMoveTo), CDPointType(firstTaken.End(), kNodeLineTo)};
    CDPoint remembered = ControlBeforeEnd(firstTaken);
    int taken = 1;
    int restFrom = firstTaken.nextNode;
    if (k + 1 < static_cast<int>(walk.segments.size())) {
        const Segment& next = walk.segments[static_cast<size_t>(k + 1)];
        if (next.Start().Equals(firstTaken.End())) {
            polyline.emplace_back(next.End(), kNodeLineTo);
            remembered = ControlBeforeEnd(next);
            taken = 2;
            restFrom = next.nextNode;
        }
    }
    std::unique_ptr<CPolyCurve> temp = MakePolyCurve(m_pen, nullptr, m_layer, polyline);
    if (!temp)
        return FALSE;
    CIntersectParams local;
    local.m_angleLimit = kEndMoveCornerLimit;
    temp->BuildFromShape(1, 0, &local, 1);
    NodeVec rebuilt = ReadNodes(*temp);
    if (rebuilt.size() >= 2) {
        CDPointType& lastControl = rebuilt[rebuilt.size() - 2];
        const CDPoint last = rebuilt.back().GetPoint();
        // With two pieces the far control is put back exactly. With one, its chord has changed
        // length, so only the old direction is kept, at the new control's distance: last = (9, 0),
        // new control (6, 0), remembered (9, 5) give r = 3 and the control (9, 3).
        if (taken == 2) {
            SetNode(lastControl, remembered);
        } else if (!keepStraight && remembered.NotEquals(last)) {
            const double a = last.AngleTo(remembered);
            const double r = last.Distance(lastControl.GetPoint());
            if (r > 0.0)
                SetNode(lastControl, Along(last, CDPoint(std::cos(a), std::sin(a)), r));
        }
    }
    if (restFrom < static_cast<int>(nodes.size())) {
        // The rest draws on from the node before it, which has been replaced; a move-to at the
        // rebuilt end supplies that point again.
        if (nodes[static_cast<size_t>(restFrom)].type != kNodeMoveTo && !rebuilt.empty())
            rebuilt.emplace_back(rebuilt.back().GetPoint(), kNodeMoveTo);
        AppendRange(&rebuilt, nodes, restFrom, static_cast<int>(nodes.size()) - 1);
    }
    ReplaceNodes(*this, rebuilt);
    return TRUE;
}

// The mirror image of SetStartPointNormalised: the search runs from the end, pieces after the one
// found are dropped, and the kept nodes come first.
BOOL CPolyCurve::SetEndPointNormalised(const CDPoint& point, int keepStraight, CShape*)
{
    if (m_degenerate || !HasNodes())
        return SetEndPointRecalc(point);
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkNodes(nodes, false);
    if (walk.corrupt || walk.segments.empty())
        return SetEndPointRecalc(point);
    const int k = FirstChordFailing(walk, true, [&](CLine& chord) { return chord.ContainsAngle(point, 1); });
    const Segment& lastTaken = walk.segments[static_cast<size_t>(k)];
    NodeVec polyline{CDPointType(lastTaken.Start(), kNodeMoveTo), CDPointType(point, kNodeLineTo)};
    CDPoint remembered = ControlAfterStart(lastTaken);
    int taken = 1;
    int keepTo = lastTaken.startNode;
    bool keepImplied = lastTaken.impliedStart;
    if (k > 0) {
        const Segment& previous = walk.segments[static_cast<size_t>(k - 1)];
        if (previous.End().Equals(lastTaken.Start())) {
            // The added start is now the move-to, so the former opening node must turn into a
            // line-to, or the piece between them would be lost.
            polyline.insert(polyline.begin(), CDPointType(previous.Start(), kNodeMoveTo));
            polyline[1].type = kNodeLineTo;
            remembered = ControlAfterStart(previous);
            taken = 2;
            keepTo = previous.startNode;
            keepImplied = previous.impliedStart;
        }
    }
    std::unique_ptr<CPolyCurve> temp = MakePolyCurve(m_pen, nullptr, m_layer, polyline);
    if (!temp)
        return FALSE;
    CIntersectParams local;
    local.m_angleLimit = kEndMoveCornerLimit;
    temp->BuildFromShape(1, 0, &local, 1);
    NodeVec rebuilt = ReadNodes(*temp);
    if (rebuilt.size() >= 2) {
        CDPointType& firstControl = rebuilt[1];
        const CDPoint start = rebuilt.front().GetPoint();
        if (taken == 2) {
            SetNode(firstControl, remembered);
        } else if (!keepStraight && remembered.NotEquals(start)) {
            const double a = start.AngleTo(remembered);
            const double r = start.Distance(firstControl.GetPoint());
            if (r > 0.0)
                SetNode(firstControl, Along(start, CDPoint(std::cos(a), std::sin(a)), r));
        }
    }
    NodeVec result;
    // The nodes before the re-shaped pieces stay; the rebuilt run continues from their end.
    AppendRange(&result, nodes, 0, keepTo);
    // The re-shaped part may start at an implied midpoint between two quadratic controls, which
    // has no node. The kept nodes then stop on a control, and without a quadratic end to close the
    // chain NextSegment would report the path as corrupt.
    if (keepImplied && !rebuilt.empty())
        result.emplace_back(rebuilt.front().GetPoint(), kNodeQuadEnd);
    result.insert(result.end(), rebuilt.begin(), rebuilt.end());
    ReplaceNodes(*this, result);
    return TRUE;
}
