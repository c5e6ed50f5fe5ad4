#include "shapes/core/corekinds.h"

void RegisterCoreKinds()
{
    RegisterSinglePointKind();
    RegisterFreeLineKind();
    RegisterSwatchOutlineKind();
}
