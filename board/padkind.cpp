#include "board/padkind.h"

#include "board/pad.h"
#include "shapes/core/shapekinds.h"

void RegisterPadKind() { RegisterShapeKind(RUNTIME_CLASS(CPad)); }
