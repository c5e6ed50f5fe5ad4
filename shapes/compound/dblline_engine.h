#pragma once
// The double line's calls into the path contour: the sides of a band and the clean-up of the
// assembled outline. Kept apart so that the band assembly reads as geometry.
#include "foundation/intersectparams.h"
#include "platform/base/wintypes.h"

class CPath;

// The two tolerance sets of every rebuild: the defaults, and the coarse set whose first group of
// tolerances is replaced by the second.
struct CDblTolerances {
    CDblTolerances();
    CIntersectParams fine;
    CIntersectParams coarse;
};

// The contour of the run at the distance, to the right of its direction; null when the contour
// gives nothing. Running out of memory throws std::bad_alloc.
CPath* DblLineSide(CPath& run, double distance, int corner, int expectedSense, BOOL combine, int layer,
                   CDblTolerances& tolerances, int abortMode, int* abortFlag);

// Crossings cut, segments chained, dangling pieces and loops of the wrong sense removed. Running
// out of memory throws std::bad_alloc.
void DblLineCleanUp(CPath& outline, BOOL clockwise, CDblTolerances& tolerances, int abortMode, int* abortFlag);
