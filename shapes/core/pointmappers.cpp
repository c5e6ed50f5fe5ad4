/*
 * Computes where a single point goes under each kind of mapping, from scaling and rotation to
 * distortion, moulding and extrusion. The results go through Mapped, which refuses coordinates out
 * of range, except for the centre case of MouldPoint, which is returned directly. Mirroring and
 * stretching start from the foot that FootOn finds on the axis shape, while distortion and the
 * two-point perspective build two lines and take their Crossing. MouldPoint hands four-corner
 * frames to DistortPoint and follows rays from the centre for other shapes.
 */
#include "shapes/core/pointmappers.h"

#include <cfloat>
#include <cmath>

#include "foundation/drect.h"
#include "foundation/finitecheck.h"
#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "foundation/lineequation.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapesupport.h"

namespace {
// The nearest of the crossings of the line through m and x with the rectangle's edges.
BOOL NearestRectCrossing(const CDRect& r, const CDPoint& m, const CDPoint& x, CDPoint* out)
{
    CLineEquation line;
    if (!line.SetTwoPoints(m, x))
        return FALSE;
    const CDPoint corners[4] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    // The edges count as whole lines, so crossings beyond the corners turn up too and the distance
    // to x decides. For a square from 0 to 10 with m (5,5) and x (8,6), the right edge gives
    // (10,6.67), about 2.1 from x, and the top one (20,10), about 12.6 away.
    double best = DBL_MAX;
    for (int i = 0; i < 4; ++i) {
        CLineEquation edge;
        if (!edge.SetTwoPoints(corners[i], corners[(i + 1) % 4]))
            continue;
        CDPointTypeListD nodes;
        if (line.IntersectFreeLine(edge, &nodes, nullptr) != 1)
            continue;
        const CDPoint c = nodes.GetTail()->GetPoint();
        const double d = c.Distance(x);
        if (d < best) {
            best = d;
            *out = c;
        }
    }
    return best < DBL_MAX;
}

BOOL FootOn(CShape* axis, const CDPoint& p, CDPoint* foot)
{
    if (!axis)
        return FALSE;
    double best = DBL_MAX;
    CIntersectParams params;
    return axis->NearestPoint(p, foot, &best, &params);
}

// A t below 0 or above 1 runs on past a or b along the same line.
CDPoint Lerp(const CDPoint& a, const CDPoint& b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// A mapped point beyond the coordinate range is no point of the drawing: the mapping fails, so
// that the shape it belongs to is not made (its transform reports the limits).
BOOL Mapped(const CDPoint& p, CDPoint* out)
{
    if (!WithinCoordinateRange(p.x) || !WithinCoordinateRange(p.y))
        return FALSE;
    *out = p;
    return TRUE;
}

// Succeeds for exactly one crossing; otherwise `out` stays untouched.
BOOL Crossing(const CLineEquation& l1, const CLineEquation& l2, CDPoint* out)
{
    CDPointTypeListD nodes;
    const int count = l1.IntersectFreeLine(l2, &nodes, nullptr);
    if (count == 1)
        *out = nodes.GetTail()->GetPoint();
    nodes.DeleteAll();
    return count == 1;
}
}  // namespace

// The centre c stays fixed: with c.x 1 and fx 2, x = 4 goes to 1 + 3 * 2 = 7. A negative factor
// puts the point on the other side of c.
BOOL ScalePoint(const CDPoint& p, const CDPoint& c, double fx, double fy, CDPoint* out)
{
    return Mapped(CDPoint(c.x + (p.x - c.x) * fx, c.y + (p.y - c.y) * fy), out);
}

// The point is multiplied as a row vector: m21 carries y into the new x, and m12 carries x into
// the new y.
BOOL TransformPoint(const CDPoint& p, const CKVXForm& m, CDPoint* out)
{
    return Mapped(CDPoint(m.m11 * p.x + m.m21 * p.y + m.dx, m.m12 * p.x + m.m22 * p.y + m.dy), out);
}

BOOL OffsetPoint(const CDPoint& p, const CDSize& offset, CDPoint* out)
{
    CDPoint moved;
    p.CopyOffset(moved, CDPoint(offset.cx, offset.cy));
    return Mapped(moved, out);
}

// A positive angle turns from the x axis towards the y axis: (1,0) about the origin by pi/2 goes
// to (0,1).
BOOL RotatePointRad(const CDPoint& p, const CDPoint& c, double radians, CDPoint* out)
{
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const double x = p.x - c.x;
    const double y = p.y - c.y;
    return Mapped(CDPoint(c.x + x * cs - y * sn, c.y + x * sn + y * cs), out);
}

BOOL RotatePoint(const CDPoint& p, const CDPoint& c, double degrees, CDPoint* out)
{
    return RotatePointRad(p, c, DegreesToRadians(degrees), out);
}

BOOL MirrorPoint(const CDPoint& p, CShape* axis, CDPoint* out)
{
    CDPoint f;
    if (!FootOn(axis, p, &f))
        return FALSE;
    const double d = p.Distance(f);
    // A point on the axis is its own image, and it has no direction towards its foot to follow.
    if (d == 0.0)
        return Mapped(f, out);
    CDPoint q;
    // Twice the distance to the foot ends as far behind the axis: (3,4) with foot (3,0) travels 8
    // and lands on (3,-4).
    return p.PointTowards(f, 2.0 * d, q) && Mapped(q, out);
}

BOOL StretchPoint(const CDPoint& p, CShape* axis, double factor, CDPoint* out)
{
    CDPoint f;
    if (!FootOn(axis, p, &f))
        return FALSE;
    const double d = f.Distance(p);
    if (d == 0.0)
        return Mapped(p, out);
    CDPoint q;
    // The distance counts from the foot, so a point 4 away with factor 0.5 ends 2 away on the same
    // side.
    return f.PointTowards(p, factor * d, q) && Mapped(q, out);
}

BOOL ShearPoint(const CDPoint& p, CShape* axis, double degrees, CDPoint* out)
{
    if (!axis)
        return FALSE;
    // An infinite line has no end points: its own direction gives the axis.
    double c = 0.0;
    if (const auto* line = dynamic_cast<const CFreeLine*>(axis)) {
        c = line->GetAngle();
    } else {
        CDPoint a;
        CDPoint b;
        if (!axis->GetStartPoint(&a) || !axis->GetEndPoint(&b))
            return FALSE;
        c = a.AngleTo(b);
    }
    double s = axis->SideOfCDPoint(p, 0) * std::tan(DegreesToRadians(degrees));
    // Keeps the shift the same for an axis direction and its reverse, given the same side value:
    // for s = 2, an axis at 180 degrees yields -2 * cos(180) = 2 along x, just as one at 0 degrees
    // does.
    if (c >= kHalfPi && c < kThreeHalfPi)
        s = -s;
    return Mapped(CDPoint(p.x + s * std::cos(c), p.y + s * std::sin(c)), out);
}

BOOL DistortPoint(const CDPoint& p, const CDRect& r, const CDPoint* q, CDPoint* out)
{
    if (!q)
        return FALSE;
    // u and v are the point's fractions of the source width and height; a flat source uses 0
    // instead of dividing by zero. q[0] to q[3] take the left bottom, right bottom, right top and
    // left top corners. The source centre has u = v = 0.5 and lands where the lines joining the
    // midpoints of opposite sides meet.
    const double u = r.Width() != 0.0 ? (p.x - r.left) / r.Width() : 0.0;
    const double v = r.Height() != 0.0 ? (p.y - r.bottom) / r.Height() : 0.0;
    CLineEquation l1;
    CLineEquation l2;
    if (!l1.SetTwoPoints(Lerp(q[0], q[1], u), Lerp(q[3], q[2], u)) ||
        !l2.SetTwoPoints(Lerp(q[0], q[3], v), Lerp(q[1], q[2], v)))
        return FALSE;
    CDPoint crossing;
    return Crossing(l1, l2, &crossing) && Mapped(crossing, out);
}

BOOL RevolvePoint(const CDPoint& p, double a, const CDPoint& axisStart, const CDPoint& axisEnd, CDPoint* out)
{
    CLineEquation axis;
    if (!axis.SetTwoPoints(axisStart, axisEnd))
        return FALSE;
    // The distance r from the axis is split by the angle: its cosine part runs along the axis at
    // half size, its sine part at right angles to it. For the x axis and the point (0,2), angle 0
    // gives (1,0) and pi/2 gives (0,2).
    const CDPoint f = axis.FootOfPoint(p);
    const double r = f.Distance(p);
    const double t = axis.GetAngle();
    const double g = r * std::cos(a);
    const double h = r * std::sin(a);
    return Mapped(CDPoint(f.x + std::cos(t) * g * 0.5 - std::sin(t) * h, f.y + std::sin(t) * g * 0.5 + std::cos(t) * h),
                  out);
}

namespace {
// The oblique projection draws the depth at 30 degrees.
constexpr double kObliqueAngle = 0.5235987755833333;

BOOL ExtrudeTwoVanishing(const CDPoint& p, const CExtrudeParams& params, double d, CDPoint* out)
{
    const CDPoint& c = params.centre;
    CLineEquation horizon;
    if (!horizon.SetTwoPoints(params.vanishing, params.vanishing2))
        return FALSE;
    CLineEquation normal;
    horizon.MakePerpendicularThrough(c, normal);
    const CDPoint f = normal.FootOfPoint(p);
    double l = p.Distance(f);
    const double g = AngleDifference(c.AngleTo(params.vanishing), c.AngleTo(params.vanishing2), 1);
    // w is the vanishing point that the sideways distance l refers to, wOther the one for the
    // depth d. An angle of exactly pi keeps the first point as w.
    const BOOL secondFirst = (g > kPi && params.direction) || (g < kPi && !params.direction);
    const CDPoint& w = secondFirst ? params.vanishing2 : params.vanishing;
    const CDPoint& wOther = secondFirst ? params.vanishing : params.vanishing2;
    const int sideP = normal.SideOfCDPointSign(p);
    const int sideW = normal.SideOfCDPointSign(w);
    // Gives l its sign: with `direction` set it is positive on w's side of the normal, without it
    // on the opposite side.
    if (sideP == sideW || sideP == 0 || sideW == 0) {
        if (!params.direction)
            l = -l;
    } else if (params.direction) {
        l = -l;
    }
    const double toW = c.Distance(w) + l;
    const double toOther = c.Distance(wOther) + d;
    // A sum of zero or less would divide by zero or turn the fraction round, so such a point has
    // no place.
    if (toW <= 0.0 || toOther <= 0.0)
        return FALSE;
    // The fractions shrink with distance as in perspective: with w 90 from the centre and l = 10,
    // a1 lies 10 / 100 of the way from f to w. With d = 0, a2 is f and the crossing is a1 itself.
    const CDPoint a1 = Lerp(f, w, l / toW);
    const CDPoint a2 = Lerp(f, wOther, d / toOther);
    CLineEquation first;
    CLineEquation second;
    if (!first.SetTwoPoints(wOther, a1) || !second.SetTwoPoints(w, a2))
        return FALSE;
    return Crossing(first, second, out);
}

BOOL ExtrudeUnchecked(const CDPoint& p, const CExtrudeParams& params, BOOL back, CDPoint* out)
{
    const double d = back ? params.backDepth : params.frontDepth;
    const CDPoint& c = params.centre;
    switch (params.projection) {
    case kExtrudeOblique: {
        // m mirrors the skew. For the centre (0,0), p (10,0), d = 4 and m = 1, x is 0.866 * 6 =
        // 5.2 and y is 0.5 * 14 = 7. Even at depth 0 the face is skewed.
        const double m = params.direction ? -1.0 : 1.0;
        *out = CDPoint(c.x + std::cos(kObliqueAngle) * (p.x - c.x - m * d),
                       p.y + std::sin(kObliqueAngle) * ((p.x - c.x) * m + d));
        return TRUE;
    }
    case kExtrudeCabinet: {
        const double a = params.direction ? kQuarterPi : kThreeQuarterPi;
        *out = CDPoint(p.x + d * std::cos(a), p.y + d * std::sin(a));
        return TRUE;
    }
    case kExtrudeOneVanishing: {
        // The fraction depends on the centre's distance, not the point's, so a face shrinks
        // evenly: at distance 100 and depth 25 each point goes 25 / 125 = 0.2 of its way to the
        // vanishing point.
        const double span = c.Distance(params.vanishing) + d;
        if (span <= 0.0)
            return FALSE;
        *out = Lerp(p, params.vanishing, d / span);
        return TRUE;
    }
    case kExtrudeTwoVanishing:
        return ExtrudeTwoVanishing(p, params, d, out);
    case kExtrudeOffset:
        *out = back ? CDPoint(p.x + params.vanishing.x - c.x, p.y + params.vanishing.y - c.y) : p;
        return TRUE;
    default:
        return FALSE;
    }
}
}  // namespace

BOOL ExtrudePoint(const CDPoint& p, const CExtrudeParams& params, BOOL back, CDPoint* out)
{
    // The result is built in a local point, so `out` is written only after the range check.
    CDPoint q;
    return ExtrudeUnchecked(p, params, back, &q) && Mapped(q, out);
}

BOOL MouldPoint(const CDPoint& p, const CDRect& r, CShape* mould, CDPoint* out)
{
    CDPoint corners[4];
    const int answers = mould->GetIntersectionPoints(corners);
    if (answers == 1)
        return DistortPoint(p, r, corners, out);
    const CDRect& e = mould->StoredExtent();
    if (r.Width() == 0.0 || r.Height() == 0.0)
        return FALSE;
    const CDPoint c((r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0);
    const CDPoint m((e.left + e.right) / 2.0, (e.bottom + e.top) / 2.0);
    // x is the point carried over from the source rectangle to the mould's extent, each direction
    // scaled separately.
    const CDPoint x(m.x + (p.x - c.x) * (e.Width() / r.Width()), m.y + (p.y - c.y) * (e.Height() / r.Height()));
    // The centre gives no ray to follow, so it maps straight onto the centre of the extent.
    if (x.Equals(m)) {
        *out = m;
        return TRUE;
    }
    CFreeLine ray(mould->GetLayer());
    ray.SetTwoPoints(m, x);
    CDPointTypeListD hits;
    CIntersectParams params;
    if (mould->IntersectWithShape(&ray, &hits, &params) <= 0)
        return FALSE;
    CDPoint a;
    // The line crosses the outline on both sides of m; the hit nearest to x is taken.
    double best = DBL_MAX;
    for (POSITION pos = hits.GetHeadPosition(); pos;) {
        const CDPoint h = hits.GetNextNode(pos)->GetPoint();
        if (h.Distance(x) < best) {
            best = h.Distance(x);
            a = h;
        }
    }
    CDPoint b;
    if (!NearestRectCrossing(e, m, x, &b) || m.Distance(b) == 0.0)
        return FALSE;
    CDPoint q;
    // Shrinks the ray so that the extent's edge falls on the outline: with x 3 from m, the outline
    // at 4 and the edge at 6, the point ends 3 * 4 / 6 = 2 from m.
    return m.PointTowards(x, m.Distance(x) * m.Distance(a) / m.Distance(b), q) && Mapped(q, out);
}
