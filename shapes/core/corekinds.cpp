#include "shapes/core/corekinds.h"

#include "shapes/core/shapefilldrawing.h"

void RegisterCoreKinds()
{
    RegisterSinglePointKind();
    RegisterFreeLineKind();
    RegisterSwatchOutlineKind();
    // Fills reach the shapes they lie in (extent, closedness, copies) through this from the
    // first use on, drawn or not: Explode lays tiles out before anything is painted.
    InstallShapeFillDrawing();
}
