/*
 * Passes the contour requests of the shape core on to CPath, once AsPath has identified the shape
 * as a path. For other shapes BuildFromOutlines does nothing and ContourForBoard returns nullptr.
 */
#include "kinds/programcompoundkinds.h"
#include "shapes/compound/path.h"

void CProgramCompoundKinds::BuildFromOutlines(CShape* path, CShapeList* shapes, CIntersectParams* crossing,
                                              CIntersectParams* sense, int abortMode, int* abortFlag)
{
    if (CPath* p = AsPath(path))
        p->BuildOutlineUnion(shapes, crossing, sense, abortMode, abortFlag);
}

CShape* CProgramCompoundKinds::ContourForBoard(CShape* path, double distance, CIntersectParams* crossing,
                                               CIntersectParams* sense, int layer, int abortMode, int* abortFlag,
                                               int* openFound, BOOL removeLoops)
{
    CPath* p = AsPath(path);
    if (!p) {
        // Set here because no path will fill it in; the caller may read it even without a contour.
        if (openFound)
            *openFound = 0;
        return nullptr;
    }
    return p->ContourForBoard(distance, crossing, sense, layer, abortMode, abortFlag, openFound, removeLoops);
}
