// The follow step of the dimension line: where the placing tools and the position handle put
// the position point as the cursor moves.
#include <cmath>
#include <memory>

#include "dimensions/dim.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"

namespace {

// The point turned about the arc's centre into the arc's span, keeping its distance; a point
// within the span stays. Beyond the span it goes to the nearer end's direction.
CDPoint IntoArcSpan(const CArc& arc, const CDPoint& point)
{
    const CDPoint& centre = arc.Centre();
    const double travelled = arc.TravelledAngle(centre.AngleTo(point));
    const double sweep = arc.Sweep();
    if (travelled <= sweep)
        return point;
    const double beyondEnd = travelled - sweep;
    const double free = kTwoPi - sweep;
    const double angle = beyondEnd <= free / 2.0 ? arc.EndAngleRaw() : arc.StartAngle();
    const double distance = centre.Distance(point);
    return CDPoint(centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle));
}

} // namespace

int CDim::SetDimLinePoint(CDPoint* point)
{
    if (!point)
        return 0;
    if (const std::unique_ptr<CArc> arc = MeasuredArc(); arc && arc->Sweep() > 0.0)
        *point = IntoArcSpan(*arc, *point);
    return MovePositionPoint(point);
}
