#include <new>

#include "kinds/programcompoundkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"

// The list edits hand the component information as an untyped pointer: for a component it is
// the group's component record (CGroupInfoComponent), copied into the new group.
CShape* CProgramCompoundKinds::NewGroup(int groupKind, void* componentInfo)
{
    return new (std::nothrow) CGroup(groupKind, static_cast<const CGroupInfoComponent*>(componentInfo));
}

CShapeList* CProgramCompoundKinds::GroupMembers(CShape* group)
{
    CGroup* g = AsGroup(group);
    return g ? &g->GetMembers() : nullptr;
}

// The outline of a group built by the Clip command is its mask.
CShape* CProgramCompoundKinds::GroupOutline(CShape* group)
{
    const CGroup* g = AsGroup(group);
    return g ? g->GetMask() : nullptr;
}

void CProgramCompoundKinds::SetGroupOutline(CShape* group, CShape* outline)
{
    CGroup* g = AsGroup(group);
    CPath* mask = AsPath(outline);
    if (!g || !mask) {
        delete outline;
        return;
    }
    // A mask clips: it is no longer the clip path it was drawn as.
    mask->SetClipTarget(nullptr);
    g->SetMask(mask);
}

// The value the Clip command gives its group is the mask sense.
void CProgramCompoundKinds::SetComponentValue(CShape* group, int value)
{
    if (CGroup* g = AsGroup(group))
        g->SetMaskSense(value);
}

// Clip's "Trim" choice: the visible pieces replace the members.
void CProgramCompoundKinds::FinishComponent(CShape* group, CTransformParams* params)
{
    if (CGroup* g = AsGroup(group))
        g->FlattenMask(params);
}

CShape* CProgramCompoundKinds::CopyWithoutClip(CShape* group)
{
    const CGroup* g = AsGroup(group);
    return g ? g->CopyWithoutMask() : nullptr;
}
