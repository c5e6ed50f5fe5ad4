/*
 * Registers the core's kinds first, then the swatch outline's descriptor.
 */
#include "shapes/drawing/drawingkinds.h"

#include "shapes/core/corekinds.h"

void RegisterDrawingKinds()
{
    RegisterCoreKinds();
    RegisterKind(SwatchOutlineDescriptor());
}
