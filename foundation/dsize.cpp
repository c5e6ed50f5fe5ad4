/*
 * Archives, adds and measures the direction of sizes, which also serve as displacements between
 * points.
 */
#include "foundation/dsize.h"

#include <cmath>

#include "foundation/geomconst.h"
#include "platform/base/carchive.h"

IMPLEMENT_SERIAL(CDSize, CObject, 1)

void CDSize::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        ar << cx << cy;
    else
        ar >> cx >> cy;
}

double CDSize::AngleDegrees() const
{
    if (cx == 0.0 && cy == 0.0)
        return 0.0;
    double a = std::atan2(cy, cx) * 180.0 / kPi;
    // Moves atan2's negative half up a turn: (0, -2) gives -90, then 270. Unlike
    // CDPoint::AngleToDegrees, nothing is snapped.
    if (a < 0.0)
        a += 360.0;
    return a;
}

CDSize& CDSize::operator+=(const CDSize& other)
{
    cx += other.cx;
    cy += other.cy;
    return *this;
}

CDSize CDSize::Plus(const CDSize& other) const { return {cx + other.cx, cy + other.cy}; }
