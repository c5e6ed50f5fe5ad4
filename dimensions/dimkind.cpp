#include "dimensions/dimkind.h"

#include "dimensions/dim.h"
#include "shapes/compound/group.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"

namespace {

// Another kind meeting a dimension meets what the dimension draws.
CShapeList* GeneratedMembersOf(CShape& shape)
{
    auto* dim = dynamic_cast<CDim*>(&shape);
    return dim && dim->GetGeometry() ? &dim->GetGeometry()->GetMembers() : nullptr;
}

} // namespace

void RegisterDimKind()
{
    RegisterShapeKind(RUNTIME_CLASS(CDim));
    RegisterCompoundMembers(RUNTIME_CLASS(CDim), &GeneratedMembersOf);
}
