/*
 * Does point arithmetic in double precision: comparison, offsets, distances, directions, archiving
 * and conversion from 16.16 fixed values. Angles run counterclockwise from +x. AngleToDegrees
 * builds on AngleTo, which treats differences under the tolerance as zero, whereas Angle tests for
 * exact zero. A point with a height archives x and y through its base class, then z.
 */
#include "foundation/dpoint.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "platform/base/carchive.h"

IMPLEMENT_SERIAL(CDPoint, CObject, 1)
IMPLEMENT_SERIAL(CDPointz, CDPoint, 1)

namespace {

constexpr double kFixedOne = 65536.0;

} // namespace

CKVObject* CDPoint::Duplicate() const
{
    // Gives nullptr rather than throwing when memory runs out, so the result needs a test before
    // use.
    return new (std::nothrow) CDPoint(x, y);
}

void CDPoint::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        ar << x << y;
    else
        ar >> x >> y;
}

BOOL CDPoint::Equals(const CDPoint& other) const
{
    // Not transitive: x values 0, 0.8e-6 and 1.6e-6 match their neighbours, but the first and last
    // differ.
    return std::fabs(x - other.x) < kGeomTolerance && std::fabs(y - other.y) < kGeomTolerance;
}

BOOL CDPoint::operator+=(const CDPoint& other)
{
    x += other.x;
    y += other.y;
    return TRUE;
}

void CDPoint::CopyOffset(CDPoint& out, const CDPoint& offset) const
{
    // out is written before offset is read, so the two must be different objects.
    out = *this;
    out += offset;
}

CDPoint CDPoint::Offset(const CDSize& size) const { return {x + size.cx, y + size.cy}; }

CDSize CDPoint::Minus(const CDPoint& other) const { return {x - other.x, y - other.y}; }

void CDPoint::SetMidpoint(const CDPoint& a, const CDPoint& b)
{
    x = (a.x + b.x) / 2.0;
    y = (a.y + b.y) / 2.0;
}

double CDPoint::Distance(const CDPoint& other) const { return DistanceTo(other.x, other.y); }

double CDPoint::DistanceTo(double px, double py) const
{
    const double dx = x - px;
    const double dy = y - py;
    return std::sqrt(dx * dx + dy * dy);
}

double CDPoint::Length() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::sqrt(x * x + y * y);
}

double CDPoint::Angle() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    // atan2 gives (-pi, pi]; for (0, -1) it returns -pi/2, which becomes 3 pi/2.
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

double CDPoint::AngleTo(const CDPoint& other) const
{
    const double dx = other.x - x;
    const double dy = other.y - y;
    const bool dxZero = std::fabs(dx) < kGeomTolerance;
    const bool dyZero = std::fabs(dy) < kGeomTolerance;
    if (dxZero && dyZero)
        return 0.0;
    // Near an axis the exact constant is returned, so a dy of -1e-9 gives 0 and not an angle just
    // under 2 pi.
    if (dxZero)
        return dy > 0.0 ? kHalfPi : kThreeHalfPi;
    if (dyZero)
        return dx > 0.0 ? 0.0 : kPi;
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

double CDPoint::AngleToDegrees(const CDPoint& other) const
{
    const double a = AngleTo(other) * 180.0 / kPi;
    for (const double snap : {90.0, 180.0, 270.0}) {
        if (std::fabs(a - snap) < kGeomTolerance)
            return snap;
    }
    // Angles just under a full turn wrap to 0: dx = 1000, dy = -1e-5 passes AngleTo's axis test
    // and gives about 360 - 5.7e-7.
    if (std::fabs(a - 360.0) < kGeomTolerance || std::fabs(a) < kGeomTolerance)
        return 0.0;
    return a;
}

BOOL CDPoint::PointTowards(const CDPoint& target, double distance, CDPoint& out) const
{
    const double d = Distance(target);
    if (d == 0.0) {
        out = CDPoint(x + distance, y);
        return FALSE;
    }
    // The distance may exceed d or be negative: from (0, 0) towards (3, 4) by 10, d = 5 and f = 2
    // give (6, 8).
    const double f = distance / d;
    out = CDPoint(x + f * (target.x - x), y + f * (target.y - y));
    return TRUE;
}

void CDPoint::SetFromPointFx(LONG fixedX, LONG fixedY)
{
    x = FixedToDouble(fixedX);
    y = FixedToDouble(fixedY);
}

void CDPointz::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    CDPoint::SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    if (ar.IsStoring())
        ar << z;
    else
        ar >> z;
}

double FixedToDouble(LONG fixed)
{
    const auto bits = static_cast<DWORD>(fixed);
    // The high word is the floor, and the fraction is always added: 0xFFFE8000 is -2 + 32768/65536
    // = -1.5.
    const auto integer = static_cast<SHORT>(static_cast<WORD>(bits >> 16));
    const auto fraction = static_cast<WORD>(bits & 0xFFFF);
    return static_cast<double>(integer) + static_cast<double>(fraction) / kFixedOne;
}
