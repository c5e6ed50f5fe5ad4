#include "text/textkinds.h"

#include "shapes/core/shapekinds.h"
#include "text/char.h"
#include "text/text.h"

void RegisterTextKinds()
{
    RegisterShapeKind(RUNTIME_CLASS(CText));
    RegisterShapeKind(RUNTIME_CLASS(CChar));
}
