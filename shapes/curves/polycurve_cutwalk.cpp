/*
 * Decodes a poly-curve's typed node list into self-contained segments and turns segments back into
 * shapes or node lists. ReadNodes copies the list, WalkNodes decodes the copy in one pass, and the
 * resulting indices refer to that copied vector, so callers edit the copy and hand it to
 * ReplaceNodes or MakePolyCurve. Dash phase and length are measured on temporary shapes that
 * SegmentShape builds for each segment. The cutting functions express crossings with other shapes
 * as parameters from 0 to 1 along a segment, then rebuild the kept parts between two parameters.
 */
#include "shapes/curves/polycurve_cutwalk.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace pcedit {

// Null list entries are skipped, so an index into the result counts real nodes and can differ from
// the position in the list.
NodeVec ReadNodes(const CPolyCurve& curve)
{
    NodeVec nodes;
    nodes.reserve(static_cast<size_t>(curve.GetNodeCount()));
    const CDPointTypeListD& list = curve.Nodes();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (const CDPointType* node = list.GetNextNode(pos))
            nodes.push_back(*node);
    }
    return nodes;
}

namespace {

CDPoint Midpoint(const CDPoint& a, const CDPoint& b) { return CDPoint((a.x + b.x) * 0.5, (a.y + b.y) * 0.5); }

}  // namespace

// The variables last, lastNode and lastImplied carry the end of one segment over as the start of
// the next. Move-to A, quad controls B and C, quad end D give two pieces: A, B, mid(B,C) with
// endNode 1 and impliedEnd set, then mid(B,C), C, D with startNode 1, firstNode 2 and nextNode 4.
// An empty list gives an empty walk that is not corrupt.
Walk WalkNodes(const NodeVec& nodes, bool degenerate)
{
    Walk walk;
    const int n = static_cast<int>(nodes.size());
    if (n == 0)
        return walk;
    // Every node but the first ends at most one segment.
    walk.segments.reserve(nodes.size());
    // Without a leading move-to the first segment would have no start point.
    if (nodes[0].type != kNodeMoveTo) {
        walk.corrupt = true;
        return walk;
    }
    // Only the first node is used here; whatever follows it in a degenerate list is not decoded.
    if (degenerate) {
        Segment s;
        s.kind = kSegmentPoint;
        s.count = 1;
        s.p[0] = nodes[0].GetPoint();
        s.startNode = s.firstNode = s.endNode = 0;
        s.nextNode = 1;
        walk.segments.push_back(s);
        return walk;
    }
    CDPoint last;
    int lastNode = -1;
    bool lastImplied = false;
    for (int i = 0; i < n;) {
        const CDPointType& node = nodes[i];
        Segment s;
        s.p[0] = last;
        s.startNode = lastNode;
        s.impliedStart = lastImplied;
        s.firstNode = i;
        switch (node.type) {
        // A move-to only sets the pen position, so a trailing one, or one followed directly by
        // another, yields no segment.
        case kNodeMoveTo:
            last = node.GetPoint();
            lastNode = i;
            lastImplied = false;
            ++i;
            continue;
        case kNodeLineTo:
            s.kind = kSegmentLine;
            s.count = 2;
            s.p[1] = node.GetPoint();
            s.endNode = i;
            s.nextNode = i + 1;
            break;
        case kNodeCubicControl:
            // The range test comes first, so short-circuiting keeps both look-ahead reads inside
            // the vector. On corrupt data the segments decoded so far stay in the walk, and a
            // caller that needs the whole outline must test the flag.
            if (i + 2 >= n || nodes[i + 1].type != kNodeCubicControl || nodes[i + 2].type != kNodeCubicEnd) {
                walk.corrupt = true;
                return walk;
            }
            s.kind = kSegmentCubic;
            s.count = 4;
            s.p[1] = node.GetPoint();
            s.p[2] = nodes[i + 1].GetPoint();
            s.p[3] = nodes[i + 2].GetPoint();
            s.endNode = i + 2;
            s.nextNode = i + 3;
            break;
        case kNodeQuadControl:
            if (i + 1 >= n) {
                walk.corrupt = true;
                return walk;
            }
            s.kind = kSegmentQuadratic;
            s.count = 3;
            s.p[1] = node.GetPoint();
            // Two controls in a row share an end point that has no node of its own: the midpoint
            // between them.
            if (nodes[i + 1].type == kNodeQuadControl) {
                s.p[2] = Midpoint(node.GetPoint(), nodes[i + 1].GetPoint());
                s.endNode = i;
                s.impliedEnd = true;
                // Only one node is consumed, so the second control opens the next piece.
                s.nextNode = i + 1;
            } else if (nodes[i + 1].type == kNodeQuadEnd) {
                s.p[2] = nodes[i + 1].GetPoint();
                s.endNode = i + 1;
                s.nextNode = i + 2;
            } else {
                walk.corrupt = true;
                return walk;
            }
            break;
        default:
            // Stray ends and unknown types belong to no piece.
            ++i;
            // The current position is left alone, so the next segment still starts where the
            // previous one ended.
            continue;
        }
        last = s.End();
        lastNode = s.endNode;
        lastImplied = s.impliedEnd;
        // Each case sets nextNode beyond i, which guarantees that the loop ends.
        i = s.nextNode;
        walk.segments.push_back(s);
    }
    return walk;
}

// WalkNodes itself stays silent, so code that decodes a node vector directly gets no report. The
// walk is returned even when corrupt, with the flag still set.
Walk WalkOf(const CPolyCurve& curve)
{
    Walk walk = WalkNodes(ReadNodes(curve), curve.IsDegenerate() != FALSE);
    if (walk.corrupt)
        ReportCorruptPath();
    return walk;
}

// The caller owns the result and must test for null, which stands for a failed allocation as well
// as an unknown kind.
std::unique_ptr<CShape> SegmentShape(const Segment& segment, const CShapePen& pen, int layer, const CShapeBrush* brush)
{
    const CShapeBrush empty;
    const CShapeBrush& fill = brush ? *brush : empty;
    switch (segment.kind) {
    case kSegmentPoint:
        return std::unique_ptr<CShape>(new (std::nothrow) CSinglePoint(segment.p[0], pen, fill, layer, 0));
    case kSegmentLine:
        return std::unique_ptr<CShape>(new (std::nothrow) CLine(segment.p[0], segment.p[1], &pen, &fill, layer));
    case kSegmentCubic:
    case kSegmentQuadratic: {
        const int degree = segment.kind == kSegmentCubic ? kCurveCubic : kCurveQuadratic;
        std::unique_ptr<CCurve> curve(new (std::nothrow) CCurve(kCurveBezier, degree, &pen, &fill, layer));
        if (!curve)
            return nullptr;
        for (int i = 0; i < segment.count; ++i)
            curve->SetPoint(i, segment.p[i]);
        // Recalc comes after the last SetPoint so that it works on the full set of points.
        curve->Recalc();
        return curve;
    }
    default:
        return nullptr;
    }
}

// Nodes are appended, so what out already holds is kept and several shapes can be gathered into
// one vector.
BOOL OutlineNodesOf(CShape* shape, NodeVec* out)
{
    if (!shape || !out)
        return FALSE;
    // The kinds are asked for in the order they come most often: the pieces of a merge.
    if (auto* curve = dynamic_cast<CCurve*>(shape)) {
        if (!curve->IsBezier())
            return FALSE;
        out->emplace_back(curve->Point(0), kNodeMoveTo);
        // Any degree other than cubic is read as quadratic, with three points.
        if (curve->Degree() == kCurveCubic) {
            out->emplace_back(curve->Point(1), kNodeCubicControl);
            out->emplace_back(curve->Point(2), kNodeCubicControl);
            out->emplace_back(curve->Point(3), kNodeCubicEnd);
        } else {
            out->emplace_back(curve->Point(1), kNodeQuadControl);
            out->emplace_back(curve->Point(2), kNodeQuadEnd);
        }
        return TRUE;
    }
    if (auto* line = dynamic_cast<CLine*>(shape)) {
        out->emplace_back(line->Start(), kNodeMoveTo);
        out->emplace_back(line->End(), kNodeLineTo);
        return TRUE;
    }
    if (auto* poly = dynamic_cast<CPolyCurve*>(shape)) {
        NodeVec nodes = ReadNodes(*poly);
        out->insert(out->end(), nodes.begin(), nodes.end());
        // A poly-curve without nodes counts as a failure, since it adds no outline.
        return !nodes.empty();
    }
    return FALSE;
}

// Out-of-range indices are clipped, not rejected: with three nodes, first -1 and last 1 copy nodes
// 0 and 1, and last 9 stops at node 2. If first is greater than last, nothing is appended.
void AppendRange(NodeVec* out, const NodeVec& nodes, int first, int last)
{
    if (first < 0)
        first = 0;
    for (int i = first; i <= last && i < static_cast<int>(nodes.size()); ++i)
        out->push_back(nodes[static_cast<size_t>(i)]);
}

// Works from the segment's points and not from the node vector, so an implied midpoint is written
// out as a real move-to or end node. A point segment gives the move-to alone.
void AppendSegmentNodes(NodeVec* out, const Segment& segment, const NodeVec&)
{
    out->emplace_back(segment.Start(), kNodeMoveTo);
    switch (segment.kind) {
    case kSegmentLine:
        out->emplace_back(segment.p[1], kNodeLineTo);
        break;
    case kSegmentCubic:
        out->emplace_back(segment.p[1], kNodeCubicControl);
        out->emplace_back(segment.p[2], kNodeCubicControl);
        out->emplace_back(segment.p[3], kNodeCubicEnd);
        break;
    case kSegmentQuadratic:
        out->emplace_back(segment.p[1], kNodeQuadControl);
        out->emplace_back(segment.p[2], kNodeQuadEnd);
        break;
    default:
        break;
    }
}

namespace {

// Every node made first, so that a shortage of memory changes nothing.
bool MakeNodeObjects(const NodeVec& nodes, std::vector<std::unique_ptr<CDPointType>>* made)
{
    // On failure the copies made so far stay owned by the vector and are freed with it.
    made->reserve(nodes.size());
    for (const CDPointType& node : nodes) {
        std::unique_ptr<CDPointType> copy(new (std::nothrow) CDPointType(node));
        if (!copy)
            return false;
        made->push_back(std::move(copy));
    }
    return true;
}

// Ownership passes to the curve only once AddTailNode succeeds, hence release after the test. On
// failure the earlier nodes are already in the curve and the rest still belong to the vector.
bool MoveNodesInto(CPolyCurve& curve, std::vector<std::unique_ptr<CDPointType>>& made)
{
    for (auto& node : made) {
        if (!curve.AddTailNode(node.get()))
            return false;
        node.release();
    }
    return true;
}

}  // namespace

std::unique_ptr<CPolyCurve> MakePolyCurve(const CShapePen& pen, const CShapeBrush* brush, int layer,
                                          const NodeVec& nodes)
{
    const CShapeBrush empty;
    std::unique_ptr<CPolyCurve> curve(new (std::nothrow) CPolyCurve(pen, brush ? *brush : empty, layer));
    if (!curve)
        return nullptr;
    std::vector<std::unique_ptr<CDPointType>> made;
    // If either step fails, the half-filled curve is destroyed with its pointer and the caller
    // sees only null.
    if (!MakeNodeObjects(nodes, &made) || !MoveNodesInto(*curve, made))
        return nullptr;
    curve->Recalc();
    return curve;
}

// Overwrites existing node objects where it can. Going from five nodes to three reuses three,
// makes none and deletes two; going from three to five reuses three and makes two.
BOOL ReplaceNodes(CPolyCurve& curve, const NodeVec& nodes, bool recalc)
{
    CDPointTypeListD& list = curve.Nodes();
    std::size_t have = 0;
    // Leaving by break skips the loop's increment, so the zero set for a list with gaps stands and
    // no node is reused.
    for (POSITION pos = list.GetHeadPosition(); pos; ++have)
        if (!list.GetNextNode(pos)) {
            have = 0;   // a list with gaps is made afresh
            break;
        }
    // The node objects already there take the first nodes; only those beyond are made, first,
    // so that a shortage of memory changes nothing.
    const std::size_t reused = std::min(have, nodes.size());
    std::vector<std::unique_ptr<CDPointType>> made;
    // Has to run before the first overwrite below, because this is the step where an early return
    // still finds the list untouched.
    if (!MakeNodeObjects(NodeVec(nodes.begin() + static_cast<std::ptrdiff_t>(reused), nodes.end()), &made))
        return FALSE;
    std::size_t i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos && i < reused; ++i)
        *list.GetNextNode(pos) = nodes[i];
    // Drops the surplus from the tail, so the nodes just overwritten at the head survive. With
    // nothing reused this empties the list.
    while (static_cast<std::size_t>(list.GetCount()) > reused)
        delete list.RemoveTail();
    const bool ok = MoveNodesInto(curve, made);
    if (recalc)
        curve.Recalc();
    return ok ? TRUE : FALSE;
}

// Each temporary shape starts with the phase at which the previous one ended, so the pattern runs
// on through the whole outline, also across move-to gaps. An unpatterned pen gives 0, and a shape
// that cannot be made ends the run with the phase reached so far.
BYTE PhaseAtEnd(const CPolyCurve& curve, const Walk& walk)
{
    const CShapePen& pen = curve.GetPen();
    if (!pen.IsPatterned())
        return 0;
    BYTE phase = pen.m_phase;
    for (const Segment& segment : walk.segments) {
        std::unique_ptr<CShape> shape = SegmentShape(segment, pen, curve.GetLayer());
        if (!shape)
            break;
        shape->SetPenFlag(phase);
        phase = static_cast<BYTE>(shape->TestEndPoint(0));
    }
    return phase;
}

// Gaps between sub-paths add nothing, and neither does a segment whose shape cannot be made.
double OutlineLength(const CPolyCurve& curve, const Walk& walk)
{
    double length = 0.0;
    for (const Segment& segment : walk.segments) {
        if (std::unique_ptr<CShape> shape = SegmentShape(segment, curve.GetPen(), curve.GetLayer()))
            length += shape->GetLength();
    }
    return length;
}

namespace {

// Kind of the records of two outlines that coincide, which cut nothing.
constexpr int kSameOutlineKind = 6;
// Samples of the first search for a point's parameter on a Bezier piece.
constexpr int kParameterSamples = 64;
// Each step keeps two thirds of the bracket, so 40 steps shrink the starting width of 2/64 to
// about 3e-9.
constexpr int kParameterRefinements = 40;

CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t)
{
    return CDPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

// De Casteljau at t: the point, and the control points of the two halves.
void SplitAt(const Segment& s, double t, Segment* before, Segment* after)
{
    // Row r holds the points after r rounds of interpolation, and the last row holds the point at
    // t. For x values 0, 10, 20 at t = 0.5 the rows are 0 10 20, then 5 15, then 10.
    const int degree = s.count - 1;
    CDPoint rows[4][4];
    for (int i = 0; i <= degree; ++i)
        rows[0][i] = s.p[i];
    for (int r = 1; r <= degree; ++r) {
        for (int i = 0; i <= degree - r; ++i)
            rows[r][i] = Lerp(rows[r - 1][i], rows[r - 1][i + 1], t);
    }
    // The first entry of each row gives the head: 0, 5, 10 in that example.
    if (before) {
        *before = s;
        for (int i = 0; i <= degree; ++i)
            before->p[i] = rows[i][0];
    }
    // The last entry of each row, read from the last row upwards, gives the tail: 10, 15, 20.
    if (after) {
        *after = s;
        for (int i = 0; i <= degree; ++i)
            after->p[i] = rows[degree - i][i];
    }
}

CDPoint PointAt(const Segment& s, double t)
{
    Segment before;
    SplitAt(s, t, &before, nullptr);
    return before.End();
}

double DistanceAt(const Segment& s, double t, const CDPoint& p) { return PointAt(s, t).Distance(p); }

// The list takes over the piece. Without a list the piece is simply destroyed, so callers may pass
// null when they only want the result.
void AddPiece(CShapeList* pieces, std::unique_ptr<CShape> piece)
{
    if (pieces && piece)
        pieces->AddShape(piece.release());
}

}  // namespace

// A line is solved by projection. A Bezier piece is sampled at 65 evenly spaced parameters and
// then refined around the best one; a point segment gives 0.
double ParameterOf(const Segment& segment, const CDPoint& point)
{
    if (segment.kind == kSegmentLine) {
        const double dx = segment.p[1].x - segment.p[0].x;
        const double dy = segment.p[1].y - segment.p[0].y;
        const double ll = dx * dx + dy * dy;
        // A line of zero length has no direction, and the division below would fail.
        if (ll <= 0.0)
            return 0.0;
        // From (0,0) to (10,0), the point (3,4) gives 30 / 100 = 0.3, while (12,0) is clamped to
        // 1.
        return std::clamp(((point.x - segment.p[0].x) * dx + (point.y - segment.p[0].y) * dy) / ll, 0.0, 1.0);
    }
    if (!segment.IsBezier())
        return 0.0;
    const Segment& b = segment;
    double best = 0.0;
    double bestDistance = DistanceAt(b, 0.0, point);
    for (int i = 1; i <= kParameterSamples; ++i) {
        const double t = static_cast<double>(i) / kParameterSamples;
        const double d = DistanceAt(b, t, point);
        // The strict comparison keeps the lowest parameter when several samples are equally near,
        // as at the shared ends of a closed loop.
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    // Narrow the bracket around the best sample.
    double lo = std::max(0.0, best - 1.0 / kParameterSamples);
    double hi = std::min(1.0, best + 1.0 / kParameterSamples);
    // Ternary search: the third next to the farther probe is dropped. It relies on the distance
    // having a single minimum inside the bracket, which is why the sampling has to come first.
    for (int i = 0; i < kParameterRefinements; ++i) {
        const double a = lo + (hi - lo) / 3.0;
        const double c = hi - (hi - lo) / 3.0;
        if (DistanceAt(b, a, point) < DistanceAt(b, c, point))
            hi = c;
        else
            lo = a;
    }
    return (lo + hi) * 0.5;
}

// Expects t0 not to exceed t1: in the wrong order a line comes out reversed, while a Bezier piece
// shrinks to the point at t0. A point segment is returned with its point unchanged.
Segment SegmentBetween(const Segment& segment, double t0, double t1)
{
    Segment out = segment;
    // The cut piece no longer matches nodes in any list, so its indices are cleared.
    out.startNode = out.firstNode = out.endNode = -1;
    out.impliedStart = out.impliedEnd = false;
    if (segment.kind == kSegmentLine) {
        const CDPoint a = segment.p[0];
        const CDPoint b = segment.p[1];
        out.p[0] = CDPoint(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0);
        out.p[1] = CDPoint(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1);
        return out;
    }
    if (!segment.IsBezier())
        return out;
    // The tail from t0, then its head up to where t1 falls on it.
    Segment tail;
    SplitAt(segment, t0, nullptr, &tail);
    const double rest = 1.0 - t0;
    // At t0 = 1 the tail is already a single point, and dividing by rest would be a division by
    // zero.
    if (rest <= 0.0)
        return tail;
    Segment head;
    // t1 is rescaled to the tail's own range: for t0 = 0.25 and t1 = 0.75 it becomes 0.5 / 0.75,
    // or two thirds.
    SplitAt(tail, std::clamp((t1 - t0) / rest, 0.0, 1.0), &head, nullptr);
    for (int i = 0; i < segment.count; ++i)
        out.p[i] = head.p[i];
    return out;
}

// The hit counters are added to, not reset, so the caller must set them beforehand. A point hit by
// two cutters appears twice in the result.
std::vector<Crossing> SegmentCrossings(const Segment& segment, CShape* shape, CShapeList* cutters,
                                       CIntersectParams* params, int* startHits, int* endHits)
{
    std::vector<Crossing> found;
    if (!cutters || !shape)
        return found;
    for (POSITION pos = cutters->GetHeadPosition(); pos;) {
        CShape* cutter = cutters->GetNextShape(pos);
        // The shape is recognised by its address only; an equal shape held in another object still
        // acts as a cutter.
        if (!cutter || cutter == shape)
            continue;
        CDPointTypeListD hits(10);
        // Each cutter gets a fresh copy, so changes made during one intersection reach neither the
        // next cutter nor the caller.
        CIntersectParams local = params ? *params : CIntersectParams();
        IntersectShapes(shape, cutter, &hits, &local);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* hit = hits.GetNextNode(h);
            if (!hit || hit->type == kSameOutlineKind)
                continue;
            const CDPoint x = hit->GetPoint();
            // The start is tested first, so on a segment whose ends coincide a hit there counts
            // for the start alone.
            if (x.Distance(segment.Start()) < 1e-6) {
                if (startHits)
                    ++*startHits;
            } else if (x.Distance(segment.End()) < 1e-6) {
                if (endHits)
                    ++*endHits;
            } else {
                found.push_back({ParameterOf(segment, x), x});
            }
        }
        hits.DeleteAll();
    }
    // DeleteSegmentPart depends on this ascending order to find the neighbours of the pick.
    std::sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    return found;
}

namespace {

// Takes pen and layer from shape but passes no brush, so the piece gets an empty fill.
std::unique_ptr<CShape> PieceShape(const Segment& segment, CShape* shape, double t0, double t1, const CDPoint& from,
                                   const CDPoint& to)
{
    Segment piece = SegmentBetween(segment, t0, t1);
    // The cut ends lie exactly on the crossings, whatever the parameter search found.
    piece.p[0] = from;
    piece.p[piece.count - 1] = to;
    CShapePen pen = shape->GetPen();
    return SegmentShape(piece, pen, shape->GetLayer());
}

}  // namespace

// The shape does the cutting through its own ExtendToShape; segment is not read, so shape must
// already hold the geometry to trim and must not be null.
BOOL TrimSegmentStart(const Segment& segment, CShape* shape, CShapeList* cutters, CShapeList* pieces,
                      CIntersectParams* params, int* startHits, int* endHits)
{
    (void)segment;
    return shape->ExtendToShape(cutters, pieces, params, startHits, endHits);
}

// Works like TrimSegmentStart, but through ExtendToShapeBoth.
BOOL TrimSegmentEnd(const Segment& segment, CShape* shape, CShapeList* cutters, CShapeList* pieces,
                    CIntersectParams* params, int* startHits, int* endHits)
{
    (void)segment;
    return shape->ExtendToShapeBoth(cutters, pieces, params, startHits, endHits);
}

// Removes the stretch around the pick up to the nearest crossing on each side. With crossings at
// 0.2, 0.5 and 0.8 and a pick at 0.6, the pieces 0 to 0.5 and 0.8 to 1 are kept. With no crossing
// nothing is added and the result is FALSE.
BOOL DeleteSegmentPart(const Segment& segment, CShape* shape, const CDPoint& pick, CShapeList* cutters,
                       CShapeList* pieces, CIntersectParams* params)
{
    if (dynamic_cast<CLine*>(shape))
        return shape->DeletePart(pick, cutters, pieces, params);
    if (!segment.IsBezier())
        return FALSE;
    const std::vector<Crossing> found = SegmentCrossings(segment, shape, cutters, params, nullptr, nullptr);
    const double tp = ParameterOf(segment, pick);
    const Crossing* low = nullptr;
    const Crossing* high = nullptr;
    for (const Crossing& c : found) {
        // In sorted order the last crossing below the pick and the first one not below it are the
        // neighbours; a crossing exactly at the pick counts as the upper one.
        if (c.t < tp)
            low = &c;
        else if (!high)
            high = &c;
    }
    BOOL added = FALSE;
    if (low) {
        AddPiece(pieces, PieceShape(segment, shape, 0.0, low->t, segment.Start(), low->point));
        added = TRUE;
    }
    if (high) {
        AddPiece(pieces, PieceShape(segment, shape, high->t, 1.0, high->point, segment.End()));
        added = TRUE;
    }
    return added;
}

}  // namespace pcedit
