#include "board/padkind.h"

#include "board/pad.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"

namespace {

int PadWithShape(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CPad&>(first).IntersectAtCentre(&second, points, params);
}

} // namespace

void RegisterPadKind()
{
    RegisterShapeKind(RUNTIME_CLASS(CPad));
    RegisterIntersector(RUNTIME_CLASS(CPad), RUNTIME_CLASS(CShape), &PadWithShape);
}
