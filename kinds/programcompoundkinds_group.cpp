#include "kinds/programcompoundkinds.h"

// Groups are not built yet: every question answers "cannot".
CShape* CProgramCompoundKinds::NewGroup(int, void*) { return nullptr; }
CShapeList* CProgramCompoundKinds::GroupMembers(CShape*) { return nullptr; }
CShape* CProgramCompoundKinds::GroupOutline(CShape*) { return nullptr; }
void CProgramCompoundKinds::SetGroupOutline(CShape*, CShape*) {}
void CProgramCompoundKinds::SetComponentValue(CShape*, int) {}
void CProgramCompoundKinds::FinishComponent(CShape*, CTransformParams*) {}
CShape* CProgramCompoundKinds::CopyWithoutClip(CShape*) { return nullptr; }
