#include "dimensions/dimkind.h"

#include "dimensions/dim.h"
#include "shapes/compound/group.h"

namespace {

// Another kind meeting a dimension meets what the dimension draws.
CShapeList* GeneratedMembersOf(CShape& shape)
{
    auto* dim = dynamic_cast<CDim*>(&shape);
    return dim && dim->GetGeometry() ? &dim->GetGeometry()->GetMembers() : nullptr;
}

} // namespace

CKindDescriptor DimDescriptor() { return {RUNTIME_CLASS(CDim), kTypeCodeDim, {}, &GeneratedMembersOf}; }
