// The arc in other forms: cubic Bezier quarters for the poly-curve, short chords for a path,
// and a half-turn piece around a point.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

// Rebuilds an arc as new shapes, by two separate routes to a curve or path. BezierNodes lists
// whole quarter turns, then one fitted remainder, then the straight sides of a chord or pie, and
// ToPolyCurve builds its shape from that list. ConvertToPolyCurve takes no nodes: it steps along
// the sweep and joins straight lines. HalfTurnAround cuts out a half turn, and
// DuplicateAsSimplePieces chooses the point for it. Returned shapes belong to the caller and can
// be null.
BOOL CArc::BezierNodes(CDPointTypeListD* nodes) const
{
    if (!nodes)
        return FALSE;
    const CDPoint start = Start();
    if (m_degenerate)
        return nodes->AddPoint(start, kNodeMoveTo);
    const int s = SignFromFlag(Direction());
    const CDPoint c = Centre();
    const double r = m_radius;
    const bool anticlockwise = Direction() == kArcAnticlockwise;
    CDPoint prev = start;
    bool done = false;
    bool quarters = false;
    auto add = [&](const CDPoint& p, int type) { return nodes->AddPoint(p, type) != FALSE; };
    if (m_sweep > kHalfPi) {
        // Each quarter adds its first point and two controls; its last point is added by whatever
        // follows. A 200 degree sweep gives two quarters and a 20 degree remainder, ten nodes in
        // all.
        for (double v = kHalfPi; v <= m_sweep; v += kHalfPi) {
            const CDPoint n = arcsupport::OnCircle(c, r, m_startAngle + s * v);
            if (!add(prev, quarters ? kNodeCubicEnd : kNodeMoveTo))
                return FALSE;
            quarters = true;
            // The controls are worked out anticlockwise from the lower end and swapped for a
            // clockwise arc. With centre (0,0) and low (1,0), p is (1,k) and q is (k,1), k being
            // kBezierQuarter.
            const CDPoint& low = anticlockwise ? prev : n;
            const double dx = low.x - c.x;
            const double dy = low.y - c.y;
            const CDPoint p(c.x + dx - kBezierQuarter * dy, c.y + dy + kBezierQuarter * dx);
            const CDPoint q(c.x - dy + kBezierQuarter * dx, c.y + dx + kBezierQuarter * dy);
            if (!add(anticlockwise ? p : q, kNodeCubicControl) || !add(anticlockwise ? q : p, kNodeCubicControl))
                return FALSE;
            // The Equals test catches a sweep a rounding error past a whole quarter, whose sliver
            // of a remainder could fail the cross test below.
            done = m_sweep <= v || n.Equals(m_end);
            prev = n;
            if (done)
                break;
        }
    }
    if (done) {
        if (!add(m_end, kNodeCubicEnd))
            return FALSE;
    } else {
        const CDPoint& lo = anticlockwise ? prev : m_end;
        const CDPoint& hi = anticlockwise ? m_end : prev;
        const double ax = lo.x - c.x, ay = lo.y - c.y, bx = hi.x - c.x, by = hi.y - c.y;
        const double q1 = ax * ax + ay * ay;
        const double q2 = q1 + ax * bx + ay * by;
        const double cross = ax * by - ay * bx;
        // Parallel end vectors leave no piece to bend: no Bezier rather than one of NaNs.
        if (std::fabs(cross) < kGeomTolerance * kGeomTolerance || !(2.0 * q1 * q2 >= 0.0))
            return FALSE;
        // Control length for any remaining angle, as a fraction of the radius. A quarter of a unit
        // circle has q1 = q2 = cross = 1, giving 4(sqrt(2) - 1)/3, about 0.5523.
        const double k2 = 4.0 * (std::sqrt(2.0 * q1 * q2) - q2) / (3.0 * cross);
        if (!std::isfinite(k2))
            return FALSE;
        const CDPoint p(c.x + ax - k2 * ay, c.y + ay + k2 * ax);
        const CDPoint q(c.x + bx + k2 * by, c.y + by - k2 * bx);
        if (!add(prev, quarters ? kNodeCubicEnd : kNodeMoveTo) || !add(anticlockwise ? p : q, kNodeCubicControl)
            || !add(anticlockwise ? q : p, kNodeCubicControl) || !add(m_end, kNodeCubicEnd))
            return FALSE;
    }
    if (m_kind == kArcChord)
        return add(start, kNodeLineTo);
    if (m_kind == kArcPie)
        return add(c, kNodeLineTo) && add(start, kNodeLineTo);
    return TRUE;
}

CShape* CArc::ToPolyCurve(CTransformParams* params) const
{
    CDPointTypeListD nodes;
    // A failed BezierNodes may leave a partial list, so no curve is made from it.
    std::unique_ptr<CShape> poly(BezierNodes(&nodes) ? CPolyCurve::NewFromNodes(nodes, m_pen, m_brush, m_layer)
                                                     : nullptr);
    nodes.DeleteAll();
    if (poly && !m_degenerate)
        poly->ApplyTransformParams(params);
    return poly.release();
}

CShape* CArc::ConvertToPolyCurve(CTransformParams*)
{
    CShapeListD segments;
    auto addLine = [&](const CDPoint& a, const CDPoint& b) {
        if (std::unique_ptr<CLine> line{new (std::nothrow) CLine(a, b, &m_pen, &m_brush, m_layer)}) {
            // The line is released only after AddShape returns, so it has an owner throughout.
            segments.AddShape(line.get());
            line.release();
        }
    };
    CIntersectParams tolerances;
    tolerances.ScaleToRect(m_storedExtent, FALSE);
    const double step = ChordStepAngle(m_radius, tolerances.m_tolerance / 2.0);
    CDPoint prev = Start();
    // A zero step would never advance the loop.
    if (!m_degenerate && step > 0.0) {
        for (double g = step; g < m_sweep; g += step) {
            const CDPoint p = PointAt(g);
            addLine(prev, p);
            prev = p;
        }
        // The last chord ends on the stored end point, whatever is left over: step 0.4 over sweep
        // 1.0 gives chords ending at 0.4, 0.8 and m_end.
        addLine(prev, m_end);
        if (m_kind == kArcChord) {
            addLine(m_end, Start());
        } else if (m_kind == kArcPie) {
            addLine(m_end, Centre());
            addLine(Centre(), Start());
        }
    }
    std::unique_ptr<CShape> path(MakePathOfPieces(kClosingPathKind, &m_pen, &m_brush, m_layer, segments));
    if (!path)
        return nullptr;
    path->Recalc();
    return path.release();
}

CArc* CArc::HalfTurnAround(const CDPoint& point) const
{
    if (m_sweep < kPi)
        return static_cast<CArc*>(Duplicate());
    const int s = SignFromFlag(Direction());
    const double t = Centre().AngleTo(point);
    const double endAngle = EndAngleRaw();
    const double span1 = AngleDifference(m_startAngle, t, Direction());
    const double span2 = AngleDifference(t, endAngle, Direction());
    // Centre the half turn on the point, unless that would overrun an end of the arc. For an
    // anticlockwise arc from 0 to 270 degrees, a point at 135 gives 45 to 225, one at 30 gives 0
    // to 180, and one at 240 gives 90 to 270.
    double a = t - s * kHalfPi;
    if (span1 <= kHalfPi)
        a = m_startAngle;
    else if (span2 <= kHalfPi)
        a = endAngle - s * kPi;
    // The half turn is open and unfilled even when cut from a chord or pie.
    CShapeBrush empty;
    empty.SetNone();
    const CDPoint c = Centre();
    return new (std::nothrow) CArc(c, arcsupport::OnCircle(c, m_radius, a), arcsupport::OnCircle(c, m_radius, a + s * kPi),
                                   Direction(), &m_pen, &empty, kArcOpen, m_layer);
}

CShape* CArc::DuplicateAsSimplePieces()
{
    CDPoint middle;
    GetMidPoint(&middle);
    return HalfTurnAround(middle);
}
