/*
 * Lets callers that hold a plain CShape work on a path: AsPath narrows the pointer, and when it
 * gives null the reads return a neutral value and the setters do nothing.
 */
#include <new>

#include "kinds/programcompoundkinds.h"
#include "shapes/compound/path.h"

CShape* CProgramCompoundKinds::NewPath(int pathKind)
{
    return new (std::nothrow) CPath(kLayerAny, pathKind);
}

CShapeList* CProgramCompoundKinds::PathSegments(CShape* path)
{
    CPath* p = AsPath(path);
    return p ? &p->Segments() : nullptr;
}

int CProgramCompoundKinds::SplitAtIntersections(CShape* path, int abortMode, int* abortFlag)
{
    CPath* p = AsPath(path);
    return p ? p->SplitAtIntersections(abortMode, abortFlag) : 0;
}

int CProgramCompoundKinds::PathKind(CShape* path)
{
    const CPath* p = AsPath(path);
    // A null from AsPath gives -1, not 0.
    return p ? p->GetKind() : -1;
}

CShape* CProgramCompoundKinds::PathLink(CShape* path)
{
    const CPath* p = AsPath(path);
    // A path without a clip target also gives nullptr.
    return p ? p->GetClipTarget() : nullptr;
}

void CProgramCompoundKinds::SetPathLink(CShape* path, CShape* link)
{
    if (CPath* p = AsPath(path))
        p->SetClipTarget(link);
}

void CProgramCompoundKinds::SetPathClosed(CShape* path, BOOL closed)
{
    if (CPath* p = AsPath(path))
        p->SetClosedFlag(closed);
}
