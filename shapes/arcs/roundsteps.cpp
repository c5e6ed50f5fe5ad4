/*
 * Descends through paths and groups to the circles and arcs in them and gathers points at equal
 * angle steps along each. One failure flag is shared by the whole descent, so the first failure
 * ends it at every level.
 */
#include "shapes/arcs/roundsteps.h"

#include <cmath>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/circleconst.h"
#include "shapes/core/shapelist.h"

namespace {

void ArcStepPoints(const CArc& arc, double stepDegrees, CDPointList* points, int* failed)
{
    if (arc.IsDegenerate())
        return;
    const double step = std::fabs(stepDegrees) * kPi / 180.0;
    // A step too small to leave the start would only pile up points on top of each other.
    if (!(step > 0.0) || arc.Sweep() / step > kMaxCollectedSteps)
        return;
    // Start and end are left out: a sweep of 100 degrees with a step of 30 gives points at 30, 60
    // and 90.
    for (double g = step; g < arc.Sweep() && !*failed; g += step)
        points->AddUnique(arc.PointAt(g), failed);
}

} // namespace

void CollectRoundStepPoints(CShape& shape, double stepDegrees, CDPointList* points, int* failed)
{
    // A flag already set on entry stops the call, so it must be zero before the first one.
    if (!points || !failed || *failed)
        return;
    if (const auto* circle = dynamic_cast<const CCircle*>(&shape)) {
        circle->CollectPointsAtSteps(stepDegrees, points, failed);
        return;
    }
    if (const auto* arc = dynamic_cast<const CArc*>(&shape)) {
        ArcStepPoints(*arc, stepDegrees, points, failed);
        return;
    }
    // A shape may have either list or neither; a missing one is skipped.
    for (CShapeList* members : {shape.PathSegments(), shape.GroupMembers()}) {
        if (!members)
            continue;
        for (POSITION pos = members->GetHeadPosition(); pos && !*failed;) {
            if (CShape* member = members->GetNextShape(pos))
                CollectRoundStepPoints(*member, stepDegrees, points, failed);
        }
    }
}
