/*
 * Registers the straight line with its runtime class, its type code and three intersection
 * routines. Each routine casts the two shapes it is handed to their real classes and passes the
 * call, with the same point list and parameters, to a method of the first shape.
 */
#include "shapes/lines/linekind.h"

#include "shapes/core/freeline.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// The table hands each intersector shapes of the classes it was registered for.
int LineWithLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CLine&>(first).IntersectLine(&static_cast<CLine&>(second), points, params);
}

int LineWithPoint(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CLine&>(first).IntersectWithPoint(&static_cast<CSinglePoint&>(second), points, params);
}

int LineWithFreeLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CLine&>(first).IntersectWithFreeLine(&static_cast<CFreeLine&>(second), points, params);
}

} // namespace

CKindDescriptor LineDescriptor()
{
    // The line comes first in each row because the routines cast their first argument to CLine.
    // The casts are unchecked, so a row's classes must match the casts in its routine.
    return {RUNTIME_CLASS(CLine),
            kTypeCodeLine,
            {{RUNTIME_CLASS(CLine), RUNTIME_CLASS(CLine), &LineWithLine},
             {RUNTIME_CLASS(CLine), RUNTIME_CLASS(CSinglePoint), &LineWithPoint},
             {RUNTIME_CLASS(CLine), RUNTIME_CLASS(CFreeLine), &LineWithFreeLine}}};
}
