#include "shapes/core/corekinds.h"

#include "shapes/core/shapefilldrawing.h"

void InstallCoreShapeServices()
{
    // Drawn or not: Explode lays tiles out before anything is painted.
    InstallShapeFillDrawing();
}

void RegisterCoreKinds()
{
    RegisterKind(SinglePointDescriptor());
    RegisterKind(FreeLineDescriptor());
    InstallCoreShapeServices();
}
