// The circle's distances, nearest points, handle hits, box test, locating and offsets.
#include <cfloat>
#include <cmath>
#include <new>
#include <algorithm>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

// The distance is to the outline, not to the body, so a point inside counts by its gap to the rim.
// With toPenEdge set, half the pen width comes off and the result stops at zero: for radius 10,
// width 4 and a point 13 from the centre, 3 becomes 1.
double CCircle::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // A degenerate circle has no usable outline; here, as in the other methods, a temporary single
    // point answers for it.
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.DistanceTo(point, ctx, toPenEdge);
    }
    double d = std::fabs(m_centre.Distance(point) - m_radius);
    if (toPenEdge && !m_pen.IsNone())
        d = std::max(0.0, d - m_pen.m_width * 0.5);
    return d;
}

// TRUE means that a nearest point exists, not that it beat the limit. The outputs change only when
// the distance is strictly less than *best, so a caller running through several shapes keeps the
// first of equals. A null best means no limit.
BOOL CCircle::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.NearestPoint(point, nearest, best, params);
    }
    const double limit = best ? *best : DBL_MAX;
    // The nearest point lies within the stored extent, so a point farther than the limit from that
    // extent cannot improve on *best.
    if (!m_storedExtent.ContainsTol(point, limit))
        return FALSE;
    CDPoint candidate;
    if (!m_centre.PointTowards(point, m_radius, candidate))
        return FALSE;
    const double d = point.Distance(candidate);
    if (d < limit) {
        if (nearest)
            *nearest = candidate;
        if (best)
            *best = d;
        if (params)
            params->m_result = kCircleNearestFoot;
    }
    return TRUE;
}

// Past the filter this returns TRUE even when nothing was near enough, so a caller has to compare
// *best with its earlier value to know whether a point was found.
BOOL CCircle::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        temp.NearestPoint(point, nearest, best, params);
        return TRUE;
    }
    const double limit = best ? *best : DBL_MAX;
    // The extent and filter tests are made here first, so that a FALSE from NearestPoint can only
    // mean that the point gives no direction from the centre.
    if (m_storedExtent.ContainsTol(point, limit) && !NearestPoint(point, nearest, best, params)) {
        // The centre has no nearest point on the outline; the radius point stands in.
        const double d = point.Distance(m_radiusPoint);
        if (d < limit) {
            if (nearest)
                *nearest = m_radiusPoint;
            if (best)
                *best = d;
            if (params)
                params->m_result = kCircleNearestEnd;
        }
    }
    return TRUE;
}

// Gives the position along the outline as a fraction of a full turn from the radius point in the
// direction of travel, in the range 0 up to but not including 1. A quarter turn gives 0.25. A
// degenerate circle answers -1.
double CCircle::ProjectPoint(const CDPoint& point) const
{
    if (m_degenerate)
        return -1.0;
    const double t = AngleDifference(m_startAngle, m_centre.AngleTo(point), m_direction) / (2.0 * kPi);
    // The truncated pi can leave a sweep a hair beyond the full turn.
    return t >= 1.0 || t < 0.0 ? 0.0 : t;
}

int CCircle::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int aperture = ctx->Settings() ? ctx->Settings()->pickAperture : CDrawSettings{}.pickAperture;
    // The aperture is a full width in pixels, so half of it, scaled to world units, is the reach.
    // An aperture of 10 with pixels 0.5 wide gives 2.5. The absolute value allows for a mirrored x
    // axis.
    const double tolerance = aperture * std::fabs(ctx->PixelWorldX()) * 0.5;
    // On a tie the radius point stays: it is the handle that resizes.
    return NearestHandle(point, {m_radiusPoint, m_centre}, tolerance, handle) ? kCircleHandleHit : -1;
}

BOOL CCircle::IsAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return point.Equals(m_radiusPoint) || point.Equals(m_centre);
}

BOOL CCircle::IsStartAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    return point.Equals(m_radiusPoint);
}

BOOL CCircle::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    return locate->Mode(m_degenerate ? kCircleLocateModePoints : kCircleLocateModeCircles);
}

// When the base class locates a filled circle, the located shape is exchanged for an unfilled copy
// with the same pen, while m_whole still leads back to this circle.
BOOL CCircle::LocateByDistance(CLocate* locate)
{
    const BOOL located = CShape::LocateByDistance(locate);
    if (!located || m_degenerate || !HasFill())
        return located;
    // The pick was on the outline; showing the body too would hide what lies beneath it.
    auto* shown = new (std::nothrow) CCircle(m_centre, m_radiusPoint, m_direction, &m_pen, nullptr, m_layer);
    // Without memory for the copy, the base class's result is left untouched and remains valid.
    if (!shown)
        return located;
    // Clearing has to come before the fields are set, or it would wipe out the new result. The
    // owned flag then hands the copy's lifetime to the locate object.
    locate->ClearLocated();
    locate->m_whole = this;
    locate->m_shape = shown;
    locate->m_shapeOwned = 1;
    locate->m_memberIndex = -1;
    return located;
}

// The segment edits need the circle itself among the selected shapes, while deleting a node needs
// the radius point among the selected nodes; the centre does not count as a node here.
BOOL CCircle::TestNodeSelection(int code, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) && point.TestNodeSelection(code, rec);
    }
    switch (code) {
    case kNodeEditAddNode:
    case kNodeEditToCurve:
    case kNodeEditDeleteSegment:
    case kNodeEditAdjust:
        return rec->m_shapes && rec->m_shapes->Contains(this);
    case kNodeEditDeleteNode:
        return rec->m_nodes && rec->m_nodes->Contains(m_radiusPoint);
    default:
        return FALSE;
    }
}

int CCircle::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.TouchesBox(box, filter);
    }
    CDRect overlap = box;
    if (!overlap.IntersectWith(m_displayExtent))
        return 0;
    // The box takes in the whole displayed circle, so the outline is inside it and no further test
    // is needed.
    if (overlap.Equals(m_displayExtent))
        return 1;
    // A wide pen covers a ring: the box touches it when it reaches within half the width.
    const double half = !m_pen.IsNone() && m_pen.m_width > 0.0 ? m_pen.m_width * 0.5 : 0.0;
    auto side = [&](double x, double y) { return SideOfPoint(x, y, 0); };
    // Each value is the corner's distance from the centre less the radius: negative inside the
    // circle, positive outside. The wide pen case below adds the radius back to recover the
    // distance.
    const double corners[4] = {side(overlap.left, overlap.bottom), side(overlap.right, overlap.bottom),
                               side(overlap.right, overlap.top), side(overlap.left, overlap.top)};
    if (half > 0.0) {
        // The nearest and farthest points of the box from the centre bound its distances.
        const double nx = std::clamp(m_centre.x, overlap.left, overlap.right);
        const double ny = std::clamp(m_centre.y, overlap.bottom, overlap.top);
        const double nearest = m_centre.DistanceTo(nx, ny);
        double farthest = 0.0;
        for (double c : corners)
            farthest = std::max(farthest, c + m_radius);
        return nearest <= m_radius + half && farthest >= m_radius - half ? 1 : 0;
    }
    // A disc is convex, so with all four corners inside it the whole overlap is inside and cannot
    // reach the outline.
    if (corners[0] < 0 && corners[1] < 0 && corners[2] < 0 && corners[3] < 0)
        return 0;
    // Corner signs alone can miss an arc that bulges through one side of the box. Within a single
    // quadrant the distance from the centre grows steadily along x and y, so the outline crosses
    // the piece exactly when its corners differ in sign.
    CDRect quadrants[4];
    GetQuadrantRects(quadrants);
    for (CDRect q : quadrants) {
        if (!q.IntersectWith(overlap))
            continue;
        const double a = side(q.left, q.bottom);
        // Comparing one corner with the other three is enough: if two corners differ in sign, at
        // least one of them differs from a. Zero counts as both signs, so touching at a corner is
        // a hit.
        for (double b : {side(q.right, q.bottom), side(q.right, q.top), side(q.left, q.top)})
            if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0))
                return 1;
        // The overlap lies entirely in this quadrant, so the remaining ones have nothing to add.
        if (q.Equals(overlap))
            return 0;
    }
    return 0;
}

CShape* CCircle::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code)
{
    // The side chosen is the right of an anticlockwise circle and the left of a clockwise one.
    // Both are the outside, so a positive distance enlarges the circle whichever way it runs.
    return MakeOffsetOnSide(distance, m_direction == kCircleAnticlockwise ? 1 : 0, addHalfPen, kLayerAny, code);
}

CShape* CCircle::MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.MakeOffset(distance, addHalfPen, nullptr, code);
    }
    const double d = addHalfPen ? AddHalfPenWidth(distance) : distance;
    // Side 0 is left of the travel: the inside of an anticlockwise circle.
    const double r = side == m_direction ? m_radius - d : m_radius + d;
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    CShape* result = nullptr;
    // The sign of the new radius decides the result. Offsetting radius 10 inwards by 4 gives a
    // circle of radius 6, by 10 a single point at the centre, and by 12 a radius of -2, which is
    // refused. The start angle is passed in degrees and kept, so the radius point stays in the
    // same direction.
    if (r > 0.0)
        result = new (std::nothrow)
            CCircle(m_centre, r, RadiansToDegrees(m_startAngle), m_direction, &m_pen, nullptr, layer);
    else if (r == 0.0)
        result = new (std::nothrow) CSinglePoint(m_centre, m_pen, CShapeBrush(), layer, kPointGeometric);
    else {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    if (!result) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    result->SetLayer(layer, nullptr);
    return result;
}
