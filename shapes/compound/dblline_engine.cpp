/*
 * Builds the sides of a band and cleans the assembled outline through the path's own contour and
 * clean-up steps. Both functions work with the same pair of tolerance sets and turn a memory
 * failure into std::bad_alloc, so no error code has to be passed up.
 */
#include "shapes/compound/dblline_engine.h"

#include <new>

#include "shapes/compound/path.h"

namespace {

// Side -1: the offset lies to the right of the run as it runs.
constexpr int kSideRightOfTravel = -1;

} // namespace

CDblTolerances::CDblTolerances()
{
    // The coarse set: the first group of tolerances takes the values of the second.
    coarse.m_absTolA = coarse.m_tolerance16;
    coarse.m_curveSwitch = coarse.m_switch17;
    coarse.m_relative = coarse.m_switch18;
    coarse.m_sizeDivisor = coarse.m_length19;
    coarse.m_tolerance = coarse.m_tolerance20;
}

CPath* DblLineSide(CPath& run, double distance, int corner, int expectedSense, BOOL combine, int layer,
                   CDblTolerances& tolerances, int abortMode, int* abortFlag)
{
    bool memoryFailed = false;
    CPath* side = run.Contour(distance, corner, kSideRightOfTravel, expectedSense, run.IsClosed(), FALSE,
                              &tolerances.fine, &tolerances.coarse, layer, abortMode, abortFlag, combine, FALSE, FALSE,
                              &memoryFailed);
    // A null side without this flag only means that the contour gave nothing, so the two cases are
    // kept apart.
    if (memoryFailed)
        throw std::bad_alloc();
    return side;
}

void DblLineCleanUp(CPath& outline, BOOL clockwise, CDblTolerances& tolerances, int abortMode, int* abortFlag)
{
    // A cut that fails after an abort is not a memory failure. The flag is read directly, so
    // abortFlag must not be null.
    if (outline.CutAtSelfCrossings(&tolerances.fine, abortMode, abortFlag) == kCutFailed && !*abortFlag)
        throw std::bad_alloc();
    outline.ChainSegmentsCyclic(0, FALSE, abortMode, abortFlag);
    outline.RemoveDanglingSegments(abortMode, abortFlag);
    outline.RemoveWrongSideLoops(nullptr, clockwise ? 1 : 0, &tolerances.fine, &tolerances.coarse, abortMode,
                                 abortFlag);
}
