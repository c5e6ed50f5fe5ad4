// The curve's evaluation, halving, pieces, flatness, exact box and the walkers that measure on
// the chords of its flat pieces.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/geomconst.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"

namespace {

// Evaluates a curve, cuts it into smaller pieces, and measures on the straight chords of its flat
// pieces. Most measuring methods pass Piece() to a CBezierWalk with a callback that sees the flat
// pieces in turn and returns true to end the walk; the distance and box queries add a test that
// skips pieces too far away to matter. Tolerance and depth travel in CIntersectParams: some
// methods scale it to the stored extent themselves, others use it as it arrives. Length, distance
// and box queries treat a curve that is not a Bezier as one chord from its first point to its
// last.
struct SegmentFoot {
    double distance;
    double along;   // 0 .. 1 from a to b
};

// Projects p onto the line through a and b and clamps the result to the segment. For a = (0,0), b
// = (10,0) and p = (13,4) the raw value is 1.3, clamped to 1, so the foot is b and the distance is
// 5. When a and b coincide, s stays 0 and the distance is the one to a.
SegmentFoot FootOnSegment(const BezierPoint& p, const BezierPoint& a, const BezierPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double s = 0.0;
    if (len2 > 0.0)
        s = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    const double fx = a.x + s * dx - p.x, fy = a.y + s * dy - p.y;
    return {std::sqrt(fx * fx + fy * fy), s};
}

double ChordLength(const BezierPiece& b) { return std::hypot(b.End().x - b.Start().x, b.End().y - b.Start().y); }

// A piece's control box grown by a margin holds the point: the only pieces worth descending into
// when looking for something nearer than the margin.
bool BoxNear(const BezierPiece& b, const CDPoint& p, double margin)
{
    // A Bezier piece lies within the hull of its control points, so their box bounds it without
    // any evaluation. The box may be larger than the piece, which costs an extra descent but never
    // loses a near point.
    double l = b.p[0].x, r = l, lo = b.p[0].y, hi = lo;
    for (int i = 1; i <= b.degree; ++i) {
        l = std::min(l, b.p[i].x);
        r = std::max(r, b.p[i].x);
        lo = std::min(lo, b.p[i].y);
        hi = std::max(hi, b.p[i].y);
    }
    return p.x >= l - margin && p.x <= r + margin && p.y >= lo - margin && p.y <= hi + margin;
}

} // namespace

// ---- evaluation ---------------------------------------------------------------------------------

CDPoint* CCurve::PointAt(double t, CDPoint* out) const
{
    if (!IsBezier() || !out)
        return nullptr;
    const BezierPoint q = BezierPointAt(Piece(), t);
    out->x = q.x;
    out->y = q.y;
    return out;
}

CDPoint CCurve::PointAt(double t) const
{
    // The first point is the answer when the curve is not a Bezier, because the call below then
    // leaves out untouched.
    CDPoint out = m_points[0];
    PointAt(t, &out);
    return out;
}

BOOL CCurve::SetStraight(const CDPoint& a, const CDPoint& b)
{
    if (m_kind == kCurveBezier) {
        m_points[0] = a;
        if (m_degree == kCurveQuadratic) {
            m_points[1] = CDPoint((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
            m_points[2] = b;
        } else {
            // Inner points at the thirds make the parameter run evenly along the line: from (0,0)
            // to (9,3) they are (3,1) and (6,2). The quadratic case gets the same effect from the
            // midpoint.
            m_points[1] = CDPoint((2.0 * a.x + b.x) / 3.0, (2.0 * a.y + b.y) / 3.0);
            m_points[2] = CDPoint((a.x + 2.0 * b.x) / 3.0, (a.y + 2.0 * b.y) / 3.0);
            m_points[3] = b;
        }
    }
    Recalc();
    return !m_degenerate;
}

// Gets the size of the curvature from the first two derivatives, and its sign from the side of the
// tangent on which the centre of curvature lies. The caller passes p as the curve's point at t,
// since the centre is laid off from it.
double CCurve::SignedCurvatureAt(const CDPoint& p, double t, BOOL reverse) const
{
    if (!IsBezier())
        return 0.0;
    const BezierPiece piece = Piece();
    const BezierPoint d1 = BezierDerivative(piece, t);
    const BezierPoint d2 = BezierSecondDerivative(piece, t);
    const double s = d1.x * d1.x + d1.y * d1.y;
    const double g = std::pow(s, 1.5);
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // When the speed is almost zero the division is skipped and g, itself close to zero, stands
    // for the curvature.
    const double k = std::fabs(g) > kGeomTolerance ? std::fabs(cross / g) : g;
    CDPoint centre(0.0, 0.0);
    // With d1 = (2,0) and d2 = (0,2), s is 4 and cross is 4, so the curvature is 4/8 = 0.5 and the
    // centre lies 2 above p, which is the radius 1/0.5.
    if (std::fabs(cross) > kGeomTolerance)
        centre = CDPoint(p.x - d1.y * s / cross, p.y + d1.x * s / cross);
    const double a = p.AngleTo(centre);
    const double theta = TangentAngleAt(t, FALSE);
    const double delta = AngleDifference(theta, a, 0);
    if (!reverse)
        return delta < kPi ? k : -k;
    return delta > kPi ? k : -k;
}

void CCurve::SplitAtHalf(CCurve* first, CCurve* second) const
{
    for (CCurve* half : {first, second}) {
        half->m_kind = m_kind;
        half->m_degree = m_degree;
        half->m_pen.CopyFrom(m_pen);
        // The halves get a default brush, not a copy of the curve's own, while pen and layer carry
        // over.
        half->m_brush = CShapeBrush();
        half->m_layer = m_layer;
    }
    if (IsBezier()) {
        BezierPiece a, b;
        SplitBezierHalf(Piece(), &a, &b);
        first->SetPiece(a);
        second->SetPiece(b);
    } else {
        first->SetPoints(m_points);
        second->SetPoints(m_points);
    }
    first->Recalc();
    second->Recalc();
}

BOOL CCurve::GetSubCurve(double a, double b, CCurve* out) const
{
    if (!IsBezier() || !out)
        return FALSE;
    // Only the kind, degree and control points are handed over; out keeps the pen, brush and layer
    // it came with.
    out->m_kind = m_kind;
    out->m_degree = m_degree;
    out->SetPiece(BezierSubPiece(Piece(), a, b));
    out->Recalc();
    return !m_degenerate;
}

BOOL CCurve::IsFlat(CIntersectParams* params) const
{
    // TRUE tells the caller to stop halving, so missing parameters end the subdivision at once.
    if (!params)
        return TRUE;
    if (BezierIsFlat(Piece(), params->m_tolerance, params->m_curveSwitch != 0))
        return TRUE;
    // Tested after flatness, so a piece that is flat at this depth raises no message. Past the
    // limit the piece is reported flat all the same, which keeps the halving finite.
    if (params->m_depth > params->m_depthLimit) {
        AfxMessageBox(IDS_ITERATION_TOO_DEEP, MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    return FALSE;
}

BOOL CCurve::GetStoredExtent(CDRect* extent) const
{
    if (!extent)
        return TRUE;
    if (!IsBezier()) {
        // The top holds the larger y and the bottom the smaller one, here and in the Bezier case
        // below. TouchesBoxOnChords relies on that order.
        const CDPoint& s = m_points[0];
        const CDPoint& e = Last();
        *extent = CDRect(std::min(s.x, e.x), std::max(s.y, e.y), std::max(s.x, e.x), std::min(s.y, e.y));
        return TRUE;
    }
    double l, b, r, t;
    BezierBounds(Piece(), &l, &b, &r, &t);
    *extent = CDRect(l, t, r, b);
    return TRUE;
}

// ---- chords -------------------------------------------------------------------------------------

void CCurve::GetStartChord(CLine* out, CIntersectParams* params) const
{
    if (!out || !params)
        return;
    params->ScaleToRect(m_storedExtent, FALSE);
    if (!IsBezier()) {
        out->SetPoints(m_points[0], Last());
        return;
    }
    BezierPiece piece = Piece();
    CBezierWalk walk(params);
    // Down the first halves only: the chord of the first flat piece.
    while (true) {
        const bool flat = walk.Enter(piece);
        if (flat)
            break;
        BezierPiece first, second;
        SplitBezierHalf(piece, &first, &second);
        piece = first;
    }
    // The loop stops deep in the subdivision, so the depth is set back to zero before the caller
    // uses the parameters again.
    params->m_depth = 0;
    out->SetPoints(ToCDPoint(piece.Start()), ToCDPoint(piece.End()));
}

void CCurve::GetEndChord(CLine* out, CIntersectParams* params) const
{
    if (!out || !params)
        return;
    params->ScaleToRect(m_storedExtent, FALSE);
    if (!IsBezier()) {
        out->SetPoints(m_points[0], Last());
        return;
    }
    BezierPiece piece = Piece();
    CBezierWalk walk(params);
    while (true) {
        if (walk.Enter(piece))
            break;
        BezierPiece first, second;
        SplitBezierHalf(piece, &first, &second);
        // Keeping the second half each time leads to the last flat piece, the one that finishes at
        // the curve's end.
        piece = second;
    }
    params->m_depth = 0;
    out->SetPoints(ToCDPoint(piece.Start()), ToCDPoint(piece.End()));
}

void CCurve::PointAtParameterOnChords(double t, CDPoint* out, CIntersectParams* params) const
{
    if (!out || !params)
        return;
    params->m_result = 0;
    bool found = false;
    if (IsBezier()) {
        CBezierWalk walk(params);
        walk.Walk(
            Piece(), 0.0, 1.0,
            [&](const BezierPiece& b, double ta, double tb) {
                if (t < ta || t > tb)
                    return false;
                // Shares the piece's parameter range evenly along its chord: t = 0.3 in a piece
                // from 0.25 to 0.5 gives 0.2 of the way. An empty range would divide by zero, so
                // it takes the start.
                const double f = tb > ta ? (t - ta) / (tb - ta) : 0.0;
                out->x = b.Start().x + f * (b.End().x - b.Start().x);
                out->y = b.Start().y + f * (b.End().y - b.Start().y);
                found = true;
                return true;
            });
    }
    // Without a matching piece, for example when t lies outside 0 to 1, the point comes from the
    // curve's own evaluation and not from a chord.
    if (!found)
        PointAt(t, out);
}

void CCurve::AddChordLengths(double* sum, CIntersectParams* params) const
{
    if (!sum || !params)
        return;
    // The length is added to what sum already holds, so a caller that wants this curve alone
    // starts from zero, as ChainPatternPhase does.
    if (!IsBezier()) {
        *sum += m_points[0].Distance(Last());
        return;
    }
    CBezierWalk walk(params);
    walk.Walk(Piece(), 0.0, 1.0, [&](const BezierPiece& b, double, double) {
        *sum += ChordLength(b);
        return false;
    });
}

BOOL CCurve::WalkToDistance(double d, CDPoint* out, double* dir, CIntersectParams* params) const
{
    if (!params || !IsBezier())
        return FALSE;
    double run = 0.0;
    bool found = false;
    CBezierWalk walk(params);
    walk.Walk(Piece(), 0.0, 1.0, [&](const BezierPiece& b, double, double) {
        const double before = run;
        run += ChordLength(b);
        // With chords of 4 and 5 and d = 6, the first chord leaves run at 4 and the walk goes on;
        // the second brings it to 9, and the point lies 6 - 4 = 2 along it. A distance beyond the
        // total length ends the walk with FALSE and the outputs unwritten.
        if (run < d)
            return false;
        CDPoint at;
        ToCDPoint(b.Start()).PointTowards(ToCDPoint(b.End()), d - before, at);
        if (out)
            *out = at;
        // The direction runs from the piece's first control point to its second, so it is the
        // tangent at the start of the piece and not the chord's own angle.
        if (dir)
            *dir = ToCDPoint(b.p[0]).AngleTo(ToCDPoint(b.p[1]));
        found = true;
        return true;
    });
    return found;
}

BOOL CCurve::PointAtDistanceWithParameter(double d, CDPoint* out, double* t, CIntersectParams* params) const
{
    if (!params || !IsBezier())
        return FALSE;
    params->ScaleToRect(m_storedExtent, FALSE);
    double run = 0.0;
    bool found = false;
    CBezierWalk walk(params);
    walk.Walk(Piece(), 0.0, 1.0, [&](const BezierPiece& b, double ta, double tb) {
        const double before = run;
        const double len = ChordLength(b);
        run += len;
        if (run < d)
            return false;
        CDPoint at;
        ToCDPoint(b.Start()).PointTowards(ToCDPoint(b.End()), d - before, at);
        if (out)
            *out = at;
        // The parameter is shared out by length along the chord. For a chord of 5 covering 0.5 to
        // 1, a point 2 along it gets 0.5 + 0.5 * 2 / 5 = 0.7. A chord without length gives its
        // start parameter.
        if (t)
            *t = len > 0.0 ? ta + (tb - ta) * (d - before) / len : ta;
        found = true;
        return true;
    });
    return found;
}

void CCurve::DistanceOnChords(const CDPoint& p, double* best, CIntersectParams* params, BOOL lessHalfPen) const
{
    if (!best || !params)
        return;
    const double half = lessHalfPen && !m_pen.IsNone() ? m_pen.m_width * 0.5 : 0.0;
    const BezierPoint q = ToBezierPoint(p);
    auto take = [&](const BezierPiece& b) {
        // A point under the pen stroke would come out negative, so it counts as distance zero.
        const double d = std::max(FootOnSegment(q, b.Start(), b.End()).distance - half, 0.0);
        *best = std::min(*best, d);
        return false;
    };
    if (!IsBezier()) {
        // Wrapping the chord as a piece of degree 1 lets the same lambda measure both kinds of
        // curve.
        BezierPiece chord;
        chord.degree = 1;
        chord.p[0] = ToBezierPoint(m_points[0]);
        chord.p[1] = ToBezierPoint(Last());
        take(chord);
        return;
    }
    CBezierWalk walk(params);
    // The margin is read afresh for each piece, so the search tightens as best falls. Half the pen
    // is added back because best has it taken off, while the box test works on the bare control
    // points.
    walk.Walk(
        Piece(), 0.0, 1.0, [&](const BezierPiece& b, double, double) { return take(b); },
        [&](const BezierPiece& b) { return BoxNear(b, p, *best + half); });
}

BOOL CCurve::NearestOnChords(const CDPoint& p, CDPoint* out, double* best, CIntersectParams* params,
                             BOOL lessHalfPen) const
{
    double t = 0.0;
    if (!lessHalfPen || m_pen.IsNone())
        return NearestOnChordsWithParameter(p, out, best, &t, params);
    // The pen's half width comes off every distance alike, so the nearest chord is the same.
    const double half = m_pen.m_width * 0.5;
    // The bound is widened to match distances measured to the centre line. With best = 3 and a pen
    // 2 wide the bound is 4, so a chord at 3.5 is accepted and reported as 2.5. Working on a copy
    // leaves best alone when nothing is found.
    double plain = *best + half;
    if (!NearestOnChordsWithParameter(p, out, &plain, &t, params))
        return FALSE;
    *best = std::max(plain - half, 0.0);
    return TRUE;
}

BOOL CCurve::NearestOnChordsWithParameter(const CDPoint& p, CDPoint* out, double* best, double* t,
                                          CIntersectParams* params) const
{
    if (!best || !params)
        return FALSE;
    const BezierPoint q = ToBezierPoint(p);
    bool found = false;
    auto take = [&](const BezierPiece& b, double ta, double tb) {
        const SegmentFoot foot = FootOnSegment(q, b.Start(), b.End());
        // On entry best is the limit to beat, and only a strictly smaller distance counts. Of
        // equally near pieces the first one walked is kept, and if none is nearer, best, out and t
        // stay as they were.
        if (foot.distance < *best) {
            *best = foot.distance;
            if (out) {
                out->x = b.Start().x + foot.along * (b.End().x - b.Start().x);
                out->y = b.Start().y + foot.along * (b.End().y - b.Start().y);
            }
            // On a chord shorter than the tolerance the position along it means little, so the
            // middle of the parameter range is used.
            if (t)
                *t = ChordLength(b) < kGeomTolerance ? (ta + tb) * 0.5 : ta + (tb - ta) * foot.along;
            found = true;
        }
        return false;
    };
    if (!IsBezier()) {
        BezierPiece chord;
        chord.degree = 1;
        chord.p[0] = ToBezierPoint(m_points[0]);
        chord.p[1] = ToBezierPoint(Last());
        take(chord, 0.0, 1.0);
        return found;
    }
    CBezierWalk walk(params);
    walk.Walk(Piece(), 0.0, 1.0, take, [&](const BezierPiece& b) { return BoxNear(b, p, *best); });
    return found;
}

BOOL CCurve::TouchesBoxOnChords(const CDRect& box, CIntersectParams* params) const
{
    if (!params)
        return FALSE;
    CDRect meet;
    if (!meet.Intersect(box, m_displayExtent))
        return FALSE;
    // The box covers the whole display extent, so the curve is inside it and no chord needs
    // testing.
    if (meet.Equals(m_displayExtent))
        return TRUE;
    CShapePen pen(m_pen);
    // One line serves for all the chords. It must be recalculated after each change of points,
    // before it is tested against the box.
    CLine chord(&pen, nullptr, m_layer);
    if (!IsBezier()) {
        chord.SetPoints(m_points[0], Last());
        chord.Recalc();
        return chord.TouchesBox(box, params);
    }
    const double half = m_pen.IsNone() ? 0.0 : m_pen.m_width * 0.5;
    bool touches = false;
    CBezierWalk walk(params);
    walk.Walk(
        Piece(), 0.0, 1.0,
        [&](const BezierPiece& b, double, double) {
            chord.SetPoints(ToCDPoint(b.Start()), ToCDPoint(b.End()));
            chord.Recalc();
            touches = chord.TouchesBox(box, params) != 0;
            return touches;
        },
        [&](const BezierPiece& b) {
            double l = b.p[0].x, r = l, lo = b.p[0].y, hi = lo;
            for (int i = 1; i <= b.degree; ++i) {
                l = std::min(l, b.p[i].x);
                r = std::max(r, b.p[i].x);
                lo = std::min(lo, b.p[i].y);
                hi = std::max(hi, b.p[i].y);
            }
            // Skips a piece only when its control box, grown by half the pen, lies wholly to one
            // side of the box. Without that margin a piece whose stroke alone reaches the box
            // would be dropped.
            return !(l - half > box.right || r + half < box.left || lo - half > box.top || hi + half < box.bottom);
        });
    return touches;
}

void CCurve::Flatten(std::vector<CDPoint>* points, const CIntersectParams* params, std::vector<double>* ts) const
{
    if (!points)
        return;
    // Points are appended and the vectors are not cleared, so a caller can gather several curves
    // in one list. When ts is given, it gets one parameter for each point added here;
    // IntersectionList pairs the two by index.
    points->push_back(m_points[0]);
    if (ts)
        ts->push_back(0.0);
    if (!IsBezier() || m_degenerate) {
        points->push_back(Last());
        if (ts)
            ts->push_back(1.0);
        return;
    }
    // The defaults are constants: one set serves every call without parameters. An empty
    // optional in their place was cleared on every call, for every curve drawn.
    static const CIntersectParams kDefaults;
    if (!params)
        params = &kDefaults;
    // The tolerance is computed for this curve's extent and passed by value, since the parameters
    // are const here and may be the shared defaults.
    FlattenBezier(Piece(), params->ToleranceForRect(m_storedExtent, FALSE), params->m_curveSwitch != 0,
                  params->m_depthLimit, points, ts);
}

BYTE CCurve::ChainPatternPhase(CIntersectParams* params, BYTE phase) const
{
    if (!params || !HasUsablePattern(m_pen))
        return phase;
    // One phase step per whole stretch, not per chord: rounding chord by chord would drift away
    // from the dashes that drawing lays along the same chords.
    double length = 0.0;
    AddChordLengths(&length, params);
    // The phase is set on a copy of the pen, so the curve's own pen does not change while phases
    // are chained from one curve to the next.
    CShapePen pen(m_pen);
    pen.m_phase = phase;
    return DashPhaseAt(pen, length);
}

void CCurve::FindOffsetLimit(double d, BOOL rightSide, const CDPoint& offLo, double tLo, const CDPoint& offHi,
                             double tHi, BOOL okAtLo, double* t, CDPoint* curvePoint, CDPoint* offsetPoint,
                             CIntersectParams* params) const
{
    CIntersectParams local;
    CIntersectParams* p = params ? params : &local;
    // The depth counts bisection steps here, so it starts at zero and is cleared again on the way
    // out for the caller's next use.
    p->m_depth = 0;
    CDPoint lo = offLo, hi = offHi;
    bool warned = false;
    // Bisection until the two offset points meet; the depth limit ends it otherwise.
    while (true) {
        ++p->m_depth;
        if (p->m_depth > p->m_depthLimit) {
            if (!warned)
                AfxMessageBox(IDS_ITERATION_TOO_DEEP, MB_OK | MB_ICONWARNING);
            warned = true;
            break;
        }
        if (lo.Distance(hi) < kGeomTolerance)
            break;
        // The midpoint is judged on the curve itself, and its offset point then replaces one end
        // of the bracket.
        const double m = (tLo + tHi) * 0.5;
        const CDPoint onCurve = PointAt(m);
        CDPoint offM;
        OffsetPointAt(d, rightSide ? 1 : 0, onCurve, m, &offM);
        const double k = SignedCurvatureAt(onCurve, m, !rightSide);
        // An offset by d holds while the curvature does not fall below -1/d. For d = 2 the bound
        // is -0.5, so -0.4 passes and -0.7 fails.
        const bool valid = k >= 0.0 || k >= -1.0 / d;
        // The low end keeps the validity it began with and the high end the opposite, so the limit
        // stays between them. Starting from 0 to 1 with okAtLo set, a valid 0.5 moves the low end
        // there, and a failing 0.75 then brings the high end down. The caller must pass ends of
        // which just one is valid.
        if (valid == static_cast<bool>(okAtLo)) {
            tLo = m;
            lo = offM;
        } else {
            tHi = m;
            hi = offM;
        }
    }
    // The answer comes from the valid side of the bracket, so the offset point returned is one
    // that passed the test or was given as valid, even when the depth limit ended the search.
    const double at = okAtLo ? tLo : tHi;
    if (t)
        *t = at;
    if (offsetPoint)
        *offsetPoint = okAtLo ? lo : hi;
    if (curvePoint)
        *curvePoint = PointAt(at);
    p->m_depth = 0;
}
