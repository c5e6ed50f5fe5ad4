// The circle's distances, nearest points, handle hits, box test, locating and offsets.
#include <cfloat>
#include <cmath>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

double CCircle::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.DistanceTo(point, ctx, toPenEdge);
    }
    double d = std::fabs(m_centre.Distance(point) - m_radius);
    if (toPenEdge && !m_pen.IsNone())
        d = std::max(0.0, d - m_pen.m_width * 0.5);
    return d;
}

BOOL CCircle::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        return temp.NearestPoint(point, nearest, best, params);
    }
    const double limit = best ? *best : DBL_MAX;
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

BOOL CCircle::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        temp.NearestPoint(point, nearest, best, params);
        return TRUE;
    }
    const double limit = best ? *best : DBL_MAX;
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

double CCircle::ProjectPoint(const CDPoint& point) const
{
    if (m_degenerate)
        return -1.0;
    const double t = AngleDifference(m_startAngle, m_centre.AngleTo(point), m_direction) / (2.0 * kPi);
    // The truncated pi can leave a sweep a hair beyond the full turn.
    return t >= 1.0 || t < 0.0 ? 0.0 : t;
}
