// Clipping by a rectangle: which shapes lie wholly inside it, which miss it, and which must be
// cut by it.
#include <algorithm>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/transformparams.h"

namespace {
// An end point this near the rectangle's edge counts as lying on it.
constexpr double kRectEdgeTolerance = 0.01;

constexpr int kRectInside = 1;
constexpr int kRectMissed = 0;
constexpr int kRectToCut = -1;

// The corners may come in either order, since min and max sort them first. Outside the rectangle
// the result is the distance to the nearest side or corner, inside it the distance to the closest
// side, so it is never negative. For a rectangle from (0,0) to (10,5), the point (13,9) gives dx 3
// and dy 4, hence 5, and the point (2,4) gives 1.
double DistanceToEdge(const CDRect& rect, const CDPoint& p)
{
    const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const double bottom = std::min(rect.bottom, rect.top), top = std::max(rect.bottom, rect.top);
    const double dx = std::max({left - p.x, 0.0, p.x - right});
    const double dy = std::max({bottom - p.y, 0.0, p.y - top});
    if (dx > 0.0 || dy > 0.0)
        return std::hypot(dx, dy);
    return std::min({p.x - left, right - p.x, p.y - bottom, top - p.y});
}
}  // namespace

int CShape::EnclosesRect(const CDRect& rect, CIntersectParams* filter)
{
    if (!rect.Intersects(StoredExtent()))
        return kRectMissed;
    // The intersection works on a copy, so whatever it changes in its parameters does not reach
    // the caller's filter, which ContainsPoint still needs below.
    CIntersectParams params;
    if (filter)
        params.Copy(*filter);
    CDPointTypeListD crossings;
    const int crossed = IntersectWithRect(rect, &crossings, &params);
    crossings.DeleteAll();
    CDPoint end;
    // With no crossings the shape may still touch the edge with its end point, so that point must
    // be at least the tolerance away. A shape that has no end point cannot be settled here and
    // goes to the cutting.
    if (crossed > 0 || !GetEndPoint(&end) || DistanceToEdge(rect, end) < kRectEdgeTolerance)
        return kRectToCut;
    CDPoint centre;
    rect.GetCentre(centre);
    return ContainsPoint(centre, filter) > 0 ? kRectInside : kRectMissed;
}

int CShape::CopyTransformedIfInside(CShapeList* out, int flag, const CDRect& rect, CLayerRules* layers,
                                    CTransformParams* params)
{
    if (params) {
        if (params->IsAbortPending())
            return kRectToCut;
        params->m_abortFlag = 0;
    }
    // A non-zero flag hands every shape to the cutting without testing it.
    if (flag)
        return kRectToCut;
    CIntersectParams filter;
    filter.m_layers = layers;
    switch (EnclosesRect(rect, &filter)) {
    case kRectInside:
        return AddTransformedCopy(out, params);
    case kRectMissed:
        return 0;
    default:
        return kRectToCut;
    }
}
