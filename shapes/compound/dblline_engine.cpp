#include "shapes/compound/dblline_engine.h"

#include "shapes/compound/path.h"

CDblTolerances::CDblTolerances()
{
    // The coarse set: the first group of tolerances takes the values of the second.
    coarse.m_absTolA = coarse.m_tolerance16;
    coarse.m_curveSwitch = coarse.m_switch17;
    coarse.m_relative = coarse.m_switch18;
    coarse.m_sizeDivisor = coarse.m_length19;
    coarse.m_tolerance = coarse.m_tolerance20;
}

CPath* DblLineSide(CPath&, double, int, int, BOOL, int, CDblTolerances&, int, int*) { return nullptr; }

void DblLineCleanUp(CPath& outline, BOOL, CDblTolerances&, int abortMode, int* abortFlag)
{
    outline.ChainSegmentsCyclic(0, FALSE, abortMode, abortFlag);
}
