#include "shapes/compound/compoundshapekinds.h"

#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"

namespace {

// Another kind meeting a path meets its segments, each of which is strictly smaller.
CShapeList* PathSegmentsOf(CShape& shape)
{
    CPath* path = AsPath(&shape);
    return path ? &path->Segments() : nullptr;
}

// A group meets what its members meet.
CShapeList* GroupMembersOf(CShape& shape)
{
    CGroup* group = AsGroup(&shape);
    return group ? &group->GetMembers() : nullptr;
}

} // namespace

void RegisterCompoundShapeKinds()
{
    RegisterShapeKind(RUNTIME_CLASS(CPath));
    RegisterCompoundMembers(RUNTIME_CLASS(CPath), &PathSegmentsOf);

    // ---- groups and masked objects
    RegisterShapeKind(RUNTIME_CLASS(CGroup));
    RegisterCompoundMembers(RUNTIME_CLASS(CGroup), &GroupMembersOf);

    // ---- double lines

    // ---- 3D effects
}
