// The poly-curve's measures, the answers of its first or last segment, merging with a following
// shape and the piece between two points.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

namespace {

using Owned = std::unique_ptr<CShape>;

// The copy belongs to the caller and outlives the scratch shapes that GetSegment and the walk work
// in; a null shape gives a null copy.
Owned DuplicateOf(const CShape* shape)
{
    return Owned(shape ? static_cast<CShape*>(shape->Duplicate()) : nullptr);
}

CDPoint StartOf(const CShape* s)
{
    CDPoint p;
    s->GetStartPoint(&p);
    return p;
}

CDPoint EndOf(const CShape* s)
{
    CDPoint p;
    s->GetEndPoint(&p);
    return p;
}

// The turn at a node from the previous segment onto the next: D - pi for a proper turn; a
// reversal turns by +pi or -pi as the curvatures say, unless the next retraces the previous.
bool TurnAtNode(CShape* previous, double previousEndBack, CShape* next, double* turn, bool* retraced)
{
    double d = 0.0, k = 0.0;
    // The reference is the direction looking back along the previous segment, so d = pi means
    // straight on and a turn of 0, while d = 3pi/2 gives a turn of +pi/2.
    next->CurvatureAtEnd(previousEndBack, &d, &k, nullptr);
    // Within the tolerance of 0 or of a full turn the next segment leaves back the way the
    // previous one came. The angle alone can't tell +pi from -pi there, so those cases go on to
    // the tests below.
    if (d >= kGeomTolerance && d <= kAlmostFullTurn) {
        *turn = d - kPi;
        return true;
    }
    // A piece that runs back over the previous one has no side to turn to, so no turn is given;
    // the flag lets GetSignedSweep tell this failure from a gap and remove the pair.
    if (next->IsSameAs(previous, TRUE)) {
        *retraced = true;
        return false;
    }
    // The signed curvatures pick the side of the reversal: with -0.5 before and k = 0.2 after, the
    // tolerance plus 0.5 is more than 0.2 and the turn is +pi. With 0 on both sides the tolerance
    // alone tips it to +pi.
    double previousCurvature = 0.0;
    previous->GetSignedCurvature(&previousCurvature);
    *turn = kGeomTolerance - previousCurvature > k ? kPi : -kPi;
    return true;
}

// The total turning of a chain of segments; FALSE when it is not connected or a segment cannot
// give its own turning; retraced tells that a segment ran back along the one before.
BOOL TurningOf(const std::vector<Owned>& segments, double* out, bool* retraced)
{
    *out = 0.0;
    *retraced = false;
    if (segments.empty())
        return FALSE;
    // Carries the backward direction at the end of one segment into the next round. After the loop
    // it belongs to the last segment, which the closing node below relies on.
    double endBack = 0.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        CShape* s = segments[i].get();
        double sweep = 0.0;
        if (!s->GetSignedSweep(&sweep))
            return FALSE;
        *out += sweep;
        if (i > 0) {
            CShape* previous = segments[i - 1].get();
            // A gap between neighbours ends the measure, as no turn can be given between ends that
            // don't meet.
            if (StartOf(s).NotEquals(EndOf(previous)))
                return FALSE;
            double turn = 0.0;
            if (!TurnAtNode(previous, endBack, s, &turn, retraced))
                return FALSE;
            *out += turn;
        }
        endBack = s->GetEndAngleBackAt(nullptr);
    }
    CShape* first = segments.front().get();
    CShape* last = segments.back().get();
    // A chain that comes back to its start also turns at the closing node. A square of four lines
    // has sweeps of 0, three inner turns of pi/2 and this fourth one, 2pi in all. A first segment
    // that is closed by itself gets no such turn.
    if (StartOf(first).Equals(EndOf(last)) && !first->IsClosed()) {
        double turn = 0.0;
        if (!TurnAtNode(last, endBack, first, &turn, retraced))
            return FALSE;
        *out += turn;
    }
    return TRUE;
}

} // namespace

// ---- segments by number ------------------------------------------------------------------------

CShape* CPolyCurve::DuplicateSegment(int n) const
{
    // Segment numbers start at 1. The segment found may lie in the scratch shapes, which end with
    // this method, so a copy is handed out and the caller must delete it.
    CPolyCurveSegments scratch(m_layer, &m_pen);
    int kind = kSegmentPoint;
    POSITION current = nullptr, next = nullptr;
    CShape* segment =
        GetSegment(n, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current, &next);
    return segment ? static_cast<CShape*>(segment->Duplicate()) : nullptr;
}

// ---- turning -----------------------------------------------------------------------------------

BOOL CPolyCurve::GetSignedSweep(double* sweep) const
{
    // Without a target the sum goes to a local, so a caller can pass null just to learn whether
    // the turning can be measured.
    double local = 0.0;
    if (!sweep)
        sweep = &local;
    *sweep = 0.0;
    std::vector<Owned> segments;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        // Degenerate segments are left out before measuring, so the turn at a node is taken
        // between the neighbours that remain.
        if (s->IsNotDegenerate())
            segments.push_back(DuplicateOf(s));
    }
    bool retraced = false;
    if (TurningOf(segments, sweep, &retraced))
        return TRUE;
    // Only a retraced piece can be mended below; a gap or a segment without a sweep of its own is
    // a final failure.
    if (!retraced)
        return FALSE;
    // Out and back along the same piece: the pairs that retrace each other are taken away (the
    // last and the first count as neighbours) and the rest is measured.
    bool removed = false;
    // The search starts afresh after each removal because taking out a pair makes new neighbours.
    // For A, B, B back, A back, the two B pieces go first, then the two A pieces meet and go as
    // well; nothing is left and the answer is FALSE.
    for (bool again = true; again && segments.size() >= 2;) {
        again = false;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::size_t j = (i + 1) % segments.size();
            if (i == j || !segments[j]->IsSameAs(segments[i].get(), TRUE))
                continue;
            // The higher index is erased first so that the lower one still points at its segment.
            // For the pair of last and first in a list of four, 3 goes before 0.
            const std::size_t lo = std::min(i, j), hi = std::max(i, j);
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(hi));
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(lo));
            removed = again = true;
            break;
        }
    }
    if (!removed || segments.empty())
        return FALSE;
    // TurningOf sets the sum back to 0 first, so nothing of the broken-off first attempt remains
    // in the result. It can still fail, for instance at a gap among the segments left.
    return TurningOf(segments, sweep, &retraced);
}

// The first segment that isn't degenerate answers for the whole curve; FALSE when there is none.
int CPolyCurve::CurvatureAtStart(double reference, double* turn, double* curvature)
{
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (s->IsNotDegenerate())
            return s->CurvatureAtStart(reference, turn, curvature);
    }
    return FALSE;
}

// This too is answered by the first segment that isn't degenerate: TurnAtNode asks it of the shape
// that leaves the node, and that shape meets the node with its beginning.
int CPolyCurve::CurvatureAtEnd(double reference, double* turn, double* curvature, CIntersectParams* ctx)
{
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        if (s->IsNotDegenerate())
            return s->CurvatureAtEnd(reference, turn, curvature, ctx);
    }
    return FALSE;
}

// Searched from the last segment backwards, passing over points, so the answer comes from the
// piece nearest the end. That suits TurnAtNode, which asks it of the shape that arrives at the
// node.
BOOL CPolyCurve::GetSignedCurvature(double* curvature) const
{
    for (int n = CountMembers(); n >= 1; --n) {
        CPolyCurveSegments scratch(m_layer, &m_pen);
        int kind = kSegmentPoint;
        POSITION current = nullptr, next = nullptr;
        CShape* s =
            GetSegment(n, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current, &next);
        if (s && kind > kSegmentPoint)
            return s->GetSignedCurvature(curvature);
    }
    return FALSE;
}

// ---- the first and the last segment -----------------------------------------------------------

int CPolyCurve::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    // The last segment's number equals the count of members. A result of 0 can also mean that
    // there was no such segment to ask.
    Owned last(DuplicateSegment(CountMembers()));
    return last ? last->GetEndPointAndAngle(point, angle, ctx) : 0;
}

int CPolyCurve::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams* ctx)
{
    Owned first(DuplicateSegment(1));
    return first ? first->GetStartPointAndAngle(point, angle, ctx) : 0;
}

int CPolyCurve::GetEndJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    Owned last(DuplicateSegment(CountMembers()));
    return last ? last->GetEndJoin(dragged, joining, joinPoint, neighbour) : 0;
}

int CPolyCurve::GetStartJoin(const CDPoint& dragged, int joining, CDPoint* joinPoint, CShape* neighbour)
{
    Owned first(DuplicateSegment(1));
    return first ? first->GetStartJoin(dragged, joining, joinPoint, neighbour) : 0;
}

// Hands out a copy of the first segment, not this object. owned is set to 1 with it, which tells
// the caller to delete the copy.
CShape* CPolyCurve::GetThis(int* owned)
{
    CShape* first = DuplicateSegment(1);
    if (owned)
        *owned = first ? 1 : 0;
    return first;
}

// The segment handed out is the one numbered CountMembers(), the last, again as a copy that the
// caller must delete.
CShape* CPolyCurve::GetFirstSegment(int* owned)
{
    CShape* last = DuplicateSegment(CountMembers());
    if (owned)
        *owned = last ? 1 : 0;
    return last;
}

// A poly-curve of one segment can be replaced by that segment's plain shape. With any other count
// the answer is null, which CopyForNodeEdit takes as a sign to keep what it has.
CShape* CPolyCurve::MakeReplacement(int, CTransformParams* params)
{
    if (CountMembers() != 1)
        return nullptr;
    Owned only(DuplicateSegment(1));
    return only ? only->CopyTransformed(params) : nullptr;
}

// ---- class tests -------------------------------------------------------------------------------

BOOL CPolyCurve::CanConvertToPath() const { return m_closed && HasFill(); }

// The first half is the exact opposite of CanConvertToPath, so the two can't both be true; on a
// copper layer both may be false.
BOOL CPolyCurve::CanConvertToTrack() const { return !(m_closed && HasFill()) && !IsOnCopperLayer(); }

BOOL CPolyCurve::IsEmpty() const { return CountMembers() == 0; }

// ---- merging -----------------------------------------------------------------------------------

CPolyCurve* CPolyCurve::RebuiltAround(CShape* joined, POSITION keepFrom, POSITION keepUpTo, BOOL joinedInFront) const
{
    std::unique_ptr<CPolyCurve> poly(new (std::nothrow) CPolyCurve(m_pen, m_brush, m_layer));
    if (!poly)
        return nullptr;
    // The node at keepUpTo is left out, and a null keepUpTo copies to the end of the list. Null
    // entries are passed over.
    for (POSITION pos = keepFrom; pos && pos != keepUpTo;) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        if (node)
            poly->InsertNodes(node->GetPoint(), node->type);
    }
    if (joinedInFront)
        poly->AppendShapeNodes(joined);
    else
        poly->AppendShapeOutline(joined);
    // Recalc waits until the last node is in; ExtendTo then asks the finished curve whether it is
    // degenerate. The joined shape stays with the caller, the new curve is handed over.
    poly->Recalc();
    return poly.release();
}

int CPolyCurve::ExtendTo(CShape* other, const CDPoint& point, int atStart, CShape** merged)
{
    if (merged)
        *merged = nullptr;
    if (!other)
        return FALSE;
    // Only lines, curves and poly-curves can be merged; any other kind is refused before a segment
    // is fetched.
    const bool line = IsShapeOfClass(other, kClassLine);
    const bool curve = IsShapeOfClass(other, kCurveClassName);
    const bool poly = other->IsKindOf(RUNTIME_CLASS(CPolyCurve));
    if (!line && !curve && !poly)
        return FALSE;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    scratch.SetBrush(m_brush);
    int kind = kSegmentPoint;
    POSITION current = nullptr, next = nullptr;
    Owned joined;
    CPolyCurve* result = nullptr;
    // At the start it is the other shape that is extended to our first segment, and at the end our
    // last segment is extended to the other, so both branches pass FALSE for atStart. The nodes
    // kept are those outside the segment used up: from next onwards here, before current in the
    // other branch.
    if (atStart) {
        CShape* first =
            GetSegment(1, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current, &next);
        CShape* out = nullptr;
        if (!first || !other->ExtendTo(first, point, FALSE, &out))
            return FALSE;
        joined.reset(out);
        if (joined)
            result = RebuiltAround(joined.get(), next, nullptr, TRUE);
    } else {
        CShape* last = GetSegment(CountMembers(), &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic,
                                  &kind, &current, &next);
        CShape* out = nullptr;
        if (!last || !last->ExtendTo(other, point, FALSE, &out))
            return FALSE;
        joined.reset(out);
        if (joined)
            result = RebuiltAround(joined.get(), m_nodes.GetHeadPosition(), current, FALSE);
    }
    // A degenerate result is dropped, yet the method still answers TRUE. Callers must therefore
    // check merged for null as well as the return value.
    if (result && result->IsDegenerate()) {
        delete result;
        result = nullptr;
    }
    if (merged)
        *merged = result;
    else
        delete result;
    return TRUE;
}

CShape* CPolyCurve::MakePieceBetween(const CDPoint& from, int fromPiece, double fromParam, const CDPoint& to,
                                     int toPiece, double toParam)
{
    // The piece must run forwards: from piece 3 to piece 2 is refused, and so is 0.7 to 0.4 within
    // one piece. Equal parameters are refused only when the points are equal too.
    if (toPiece < fromPiece || (toPiece == fromPiece && fromParam > toParam)
        || (toPiece == fromPiece && fromParam == toParam && from.Equals(to)))
        return nullptr;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    int kind = kSegmentPoint;
    POSITION currentA = nullptr, nextA = nullptr;
    // The copy is needed because the same scratch shapes are filled again when the second segment
    // is fetched.
    Owned a(DuplicateOf(GetSegment(fromPiece, &scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind,
                                   &currentA, &nextA)));
    if (!a)
        return nullptr;
    Owned firstPiece, secondPiece;
    POSITION currentB = nullptr;
    CDPoint b;
    // Across segments the first one gives its part from fromParam to its end at 1.0, and the last
    // one its part from 0.0 to toParam. Each is asked as a shape of its own, hence piece number 1.
    if (fromPiece < toPiece) {
        b = EndOf(a.get());
        firstPiece.reset(a->MakePieceBetween(from, 1, fromParam, b, 1, 1.0));
        POSITION nextB = nullptr;
        Owned segmentB(DuplicateOf(GetSegment(toPiece, &scratch.point, &scratch.line, scratch.cubic,
                                              scratch.quadratic, &kind, &currentB, &nextB)));
        if (!segmentB)
            return nullptr;
        secondPiece.reset(segmentB->MakePieceBetween(StartOf(segmentB.get()), 1, 0.0, to, 1, toParam));
    } else {
        firstPiece.reset(a->MakePieceBetween(from, 1, fromParam, to, 1, toParam));
    }
    // The piece keeps the pen and the layer but takes a default brush instead of the curve's own.
    std::unique_ptr<CPolyCurve> poly(new (std::nothrow) CPolyCurve(m_pen, CShapeBrush(), m_layer));
    if (!poly)
        return nullptr;
    if (firstPiece)
        poly->AppendShapeNodes(firstPiece.get());
    if (fromPiece < toPiece) {
        // When the first segment yields no piece, the nodes that follow would have no starting
        // point, so its end is put in as a move-to.
        if (!firstPiece)
            poly->InsertNodes(b, kNodeMoveTo);
        // The segments between the two are copied node by node, with their types. The copy stops
        // before currentB because secondPiece brings the last segment's part.
        for (POSITION pos = nextA; pos && pos != currentB;) {
            const CDPointType* node = m_nodes.GetNextNode(pos);
            if (node)
                poly->InsertNodes(node->GetPoint(), node->type);
        }
        if (secondPiece)
            poly->AppendShapeOutline(secondPiece.get());
    }
    poly->Recalc();
    if (!poly->HasNodes() || poly->IsDegenerate())
        return nullptr;
    return poly.release();
}
