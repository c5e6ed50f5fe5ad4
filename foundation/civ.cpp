/*
 * Converts points, sizes and rectangles between world and device coordinates, and narrows doubles
 * to float. World to device subtracts the origin, scales, then rounds and clamps to the mapping's
 * device range; FALSE reports a clamped or NaN coordinate, but the output is still filled. Device
 * to world scales first, then adds the origin, without clamping. Array calls with a count below 1
 * return FALSE and write nothing.
 */
#include "foundation/civ.h"

#include <cmath>
#include <limits>

#include "foundation/geomconst.h"

namespace {

BOOL MapX(double x, LONG& out, const CDeviceMapping& m)
{
    // With origin 10, scale 2 and a wide enough device range, x = 12.5 gives 5.
    int v = 0;
    const BOOL ok = CIV::RoundClamp((x - m.worldOriginX) * m.worldToDeviceX, v, m.deviceMin, m.deviceMax);
    out = v;
    return ok;
}

BOOL MapY(double y, LONG& out, const CDeviceMapping& m)
{
    int v = 0;
    const BOOL ok = CIV::RoundClamp((y - m.worldOriginY) * m.worldToDeviceY, v, m.deviceMin, m.deviceMax);
    out = v;
    return ok;
}

} // namespace

BOOL CIV::RoundClamp(double v, int& out, int min, int max)
{
    // NaN fails every comparison below, so without this test it would come out as 0 with TRUE.
    if (std::isnan(v)) {
        out = min;
        return FALSE;
    }
    // The limits are tested before rounding: with max 100, a value of 100.3 returns FALSE although
    // it would round to 100.
    if (v > max) {
        out = max;
        return FALSE;
    }
    if (v < min) {
        out = min;
        return FALSE;
    }
    // The cast truncates toward zero, so the added or subtracted half rounds ties away from it:
    // 2.5 gives 3, -2.5 gives -3.
    if (v > 0.0)
        out = static_cast<int>(v + 0.5);
    else if (v < 0.0)
        out = static_cast<int>(v - 0.5);
    else
        out = 0;
    return TRUE;
}

BOOL CIV::WorldToDevicePoints(const CDPoint* points, POINT* out, int count, const CDeviceMapping& m)
{
    if (count < 1)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        // Every shape of a paint maps its points here: a value well inside the device range
        // (the rule, and never a NaN) is rounded without the clamping tests.
        if (!MapInRange(points[i].x, points[i].y, out[i], m))
            ok &= MapClamped(points[i].x, points[i].y, out[i], m);
    }
    return ok;
}

BOOL CIV::MapClamped(double x, double y, POINT& out, const CDeviceMapping& m)
{
    // Both axes are mapped before combining the results; && on the calls themselves would skip y
    // after a clamped x.
    const BOOL okX = MapX(x, out.x, m);
    const BOOL okY = MapY(y, out.y, m);
    return okX && okY;
}

BOOL CIV::WorldToDeviceInPlace(const CDPoint* points, CDPoint* out, int count, const CDeviceMapping& m)
{
    if (count < 1)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        POINT p;
        ok &= MapX(points[i].x, p.x, m);
        ok &= MapY(points[i].y, p.y, m);
        // Both coordinates are read before this write, so out may be the same array as points.
        out[i] = CDPoint(p.x, p.y);
    }
    return ok;
}

BOOL CIV::WorldToDeviceSizes(const CDSize* sizes, SIZE* out, int count, const CDeviceMapping& m)
{
    if (count < 1)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < count; ++i) {
        int cx = 0;
        int cy = 0;
        // A size has no position, so the origin is left out, and the absolute scale keeps its sign
        // on a flipped axis.
        ok &= RoundClamp(std::fabs(m.worldToDeviceX) * sizes[i].cx, cx, m.deviceMin, m.deviceMax);
        ok &= RoundClamp(std::fabs(m.worldToDeviceY) * sizes[i].cy, cy, m.deviceMin, m.deviceMax);
        out[i].cx = cx;
        out[i].cy = cy;
    }
    return ok;
}

BOOL CIV::WorldToDeviceRect(const CDRect& rect, RECT& out, const CDeviceMapping& m)
{
    // Edges are mapped separately and never swapped, so a negative y scale can turn top < bottom
    // into top > bottom.
    BOOL ok = MapX(rect.left, out.left, m);
    ok &= MapX(rect.right, out.right, m);
    ok &= MapY(rect.top, out.top, m);
    ok &= MapY(rect.bottom, out.bottom, m);
    return ok;
}

BOOL CIV::WorldToDeviceRectD(const CDRect& rect, CDRect& out, const CDeviceMapping& m)
{
    RECT r;
    const BOOL ok = WorldToDeviceRect(rect, r, m);
    out = CDRect(r.left, r.top, r.right, r.bottom);
    return ok;
}

BOOL CIV::WorldToDeviceRectInset(const CDRect& rect, RECT& out, const CDeviceMapping& m, int margin)
{
    if (WorldToDeviceRect(rect, out, m))
        return TRUE;
    // An edge sitting on its own outer limit moves inward: with deviceMin -1000 and margin 5, a
    // left of -1000 becomes -995.
    if (out.left == m.deviceMin)
        out.left += margin;
    if (out.top == m.deviceMin)
        out.top += margin;
    if (out.right == m.deviceMax)
        out.right -= margin;
    if (out.bottom == m.deviceMax)
        out.bottom -= margin;
    return FALSE;
}

BOOL CIV::DeviceToWorldPoints(const POINT* points, CDPoint* out, int count, const CDeviceMapping& m)
{
    if (count < 1)
        return FALSE;
    for (int i = 0; i < count; ++i)
        out[i] = CDPoint(points[i].x * m.deviceToWorldX + m.worldOriginX, points[i].y * m.deviceToWorldY + m.worldOriginY);
    return TRUE;
}

BOOL CIV::DeviceToWorldPointsD(const CDPoint* points, CDPoint* out, int count, const CDeviceMapping& m)
{
    if (count < 1)
        return FALSE;
    for (int i = 0; i < count; ++i)
        out[i] = CDPoint(points[i].x * m.deviceToWorldX + m.worldOriginX, points[i].y * m.deviceToWorldY + m.worldOriginY);
    return TRUE;
}

void CIV::DeviceToWorldRect(const RECT& rect, CDRect& out, const CDeviceMapping& m)
{
    out.left = rect.left * m.deviceToWorldX + m.worldOriginX;
    out.right = rect.right * m.deviceToWorldX + m.worldOriginX;
    out.top = rect.top * m.deviceToWorldY + m.worldOriginY;
    out.bottom = rect.bottom * m.deviceToWorldY + m.worldOriginY;
}

float ClampToFloat(double v, BOOL* inRange)
{
    BOOL ok = TRUE;
    float result;
    // NaN becomes zero here, not the lower limit as in RoundClamp.
    if (std::isnan(v)) {
        ok = FALSE;
        result = 0.0f;
    } else if (v > kMaxFloatValue) {
        ok = FALSE;
        result = std::numeric_limits<float>::max();
    } else if (v < -kMaxFloatValue) {
        ok = FALSE;
        result = -std::numeric_limits<float>::max();
    } else {
        result = static_cast<float>(v);
    }
    if (inRange)
        *inRange = ok;
    return result;
}
