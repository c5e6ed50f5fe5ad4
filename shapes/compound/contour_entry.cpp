// The contour engine's entry points. Until the engine lands every contour answers "none" and the
// builders leave their path empty.
#include "shapes/compound/path.h"

CPath* CPath::ContourShape(double, int, int, int, BOOL, CIntersectParams*, CIntersectParams*, int, int, int*, BOOL,
                           BOOL, BOOL)
{
    return nullptr;
}

CPath* CPath::Contour(double, int, int, int, BOOL, BOOL, CIntersectParams*, CIntersectParams*, int, int, int*, BOOL,
                      BOOL, BOOL)
{
    return nullptr;
}

CPath* CPath::ContourRuns(double, int, int, int, BOOL, BOOL, CIntersectParams*, CIntersectParams*, int, int, int*,
                          int* runsFound, BOOL, BOOL, BOOL)
{
    if (runsFound)
        *runsFound = 0;
    return nullptr;
}

CPath* CPath::ContourForBoard(double, CIntersectParams*, CIntersectParams*, int, int, int*, int* openFound, BOOL)
{
    if (openFound)
        *openFound = 0;
    return nullptr;
}

int CPath::SplitAtIntersections(int, int*) { return 2; }

BOOL CPath::SplitAtSelfCrossings(CIntersectParams*, int, int*) { return FALSE; }

void CPath::SplitIntoLoops(CShapeList*, CShapeList*, int* loopCount, int* openCount, int, int*, BOOL)
{
    if (loopCount)
        *loopCount = 0;
    if (openCount)
        *openCount = 0;
}

void CPath::BuildFromShapes(CShapeList*, BOOL, CIntersectParams*, int, int*) { DeleteSegments(); }

void CPath::BuildOutlineUnion(CShapeList*, CIntersectParams*, CIntersectParams*, int, int*) { DeleteSegments(); }

void CPath::RemoveDanglingSegments(int, int*) {}

void CPath::RemoveWrongSideLoops(CPath*, int, CIntersectParams*, CIntersectParams*, int, int*) {}

BOOL CPath::IsFreeEnd(const CDPoint&) const { return TRUE; }

BOOL CPath::IsJoint(const CDPoint&) const { return FALSE; }
