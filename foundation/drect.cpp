/*
 * Builds, tests, combines and scales rectangles whose y axis points up. The tests and combinations
 * expect left <= right and bottom <= top, an order that SetFromPoints establishes from any two
 * corners. Intersect and Union work out the whole result before storing it, so the target may also
 * be an operand. Plain tests include the edges, while the tolerance forms use strict limits.
 */
#include "foundation/drect.h"

#include <algorithm>
#include <cmath>

#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "platform/base/carchive.h"

IMPLEMENT_SERIAL(CDRect, CObject, 1)

void CDRect::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        ar << left << bottom << right << top;
    else
        ar >> left >> bottom >> right >> top;
}

BOOL CDRect::Equals(const CDRect& o) const
{
    return std::fabs(left - o.left) < kGeomTolerance && std::fabs(top - o.top) < kGeomTolerance &&
           std::fabs(right - o.right) < kGeomTolerance && std::fabs(bottom - o.bottom) < kGeomTolerance;
}

void CDRect::SetToPoint(const CDPoint& p)
{
    left = right = p.x;
    top = bottom = p.y;
}

void CDRect::SetFromPoints(const CDPoint& a, const CDPoint& b)
{
    left = std::min(a.x, b.x);
    right = std::max(a.x, b.x);
    bottom = std::min(a.y, b.y);
    top = std::max(a.y, b.y);
}

void CDRect::FromDeviceRect(const RECT& r)
{
    left = r.left;
    // Negating keeps top above bottom: device 10 and 50 become -10 and -50. Converting to double
    // first avoids overflow for the lowest LONG.
    top = -static_cast<double>(r.top);
    right = r.right;
    bottom = -static_cast<double>(r.bottom);
}

BOOL CDRect::GetCentre(CDPoint& out) const
{
    out = CDPoint((left + right) / 2.0, (top + bottom) / 2.0);
    return TRUE;
}

BOOL CDRect::Contains(const CDPoint& p) const
{
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
}

BOOL CDRect::ContainsTol(const CDPoint& p, double d) const
{
    return left - d < p.x && p.x < right + d && bottom - d < p.y && p.y < top + d;
}

BOOL CDRect::Intersects(const CDRect& o) const
{
    return !(o.left > right || o.right < left || o.bottom > top || o.top < bottom);
}

BOOL CDRect::IntersectsTol(const CDRect& o, double d) const
{
    // With d = 0, rectangles that merely touch do not intersect here, unlike in Intersects.
    return !(o.left - d >= right || o.right + d <= left || o.bottom - d >= top || o.top + d <= bottom);
}

BOOL CDRect::Intersect(const CDRect& a, const CDRect& b)
{
    // Touching rectangles pass this test and yield a result of zero width or height with TRUE.
    if (b.left > a.right || b.right < a.left || b.bottom > a.top || b.top < a.bottom) {
        SetEmpty();
        return FALSE;
    }
    const CDRect r(std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right),
                   std::max(a.bottom, b.bottom));
    *this = r;
    return TRUE;
}

BOOL CDRect::IntersectWith(const CDRect& other) { return Intersect(CDRect(*this), other); }

void CDRect::Union(const CDRect& a, const CDRect& b)
{
    const CDRect r(std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
                   std::min(a.bottom, b.bottom));
    *this = r;
}

void CDRect::UnionWith(const CDRect& other) { Union(CDRect(*this), other); }

void CDRect::IncludePoint(const CDPoint& p)
{
    // The else relies on left <= right. To gather the bounds of a set of points, start with
    // SetToPoint on the first; an all-zero rectangle would keep the origin inside.
    if (left > p.x)
        left = p.x;
    else if (p.x > right)
        right = p.x;
    if (bottom > p.y)
        bottom = p.y;
    else if (p.y > top)
        top = p.y;
}

void CDRect::Inflate(double dx, double dy)
{
    // Negative amounts shrink; beyond half the width or height the edges cross.
    left -= dx;
    right += dx;
    bottom -= dy;
    top += dy;
}

void CDRect::ScaleAboutCentre(double fx, double fy)
{
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // The extents are taken before left and bottom change. For left 2, right 6 and fx 0.5, the
    // centre is 4, left becomes 3 and right 3 + 0.5 * 4 = 5.
    const double width = right - left;
    const double height = top - bottom;
    left = cx + (left - cx) * fx;
    right = left + fx * width;
    bottom = cy + (bottom - cy) * fy;
    top = bottom + fy * height;
}
