#include "kinds/programcompoundkinds.h"

// Paths are not built yet: every question answers "cannot".
CShape* CProgramCompoundKinds::NewPath(int) { return nullptr; }
CShapeList* CProgramCompoundKinds::PathSegments(CShape*) { return nullptr; }
int CProgramCompoundKinds::SplitAtIntersections(CShape*, int, int*) { return 0; }
