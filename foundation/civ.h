#pragma once
// World-to-device mapping: drawing units (millimetres, y up) to device units (pixels or printer
// dots, y down, 32-bit integers), rounding half away from zero and clamping to the device's
// coordinate range so that the graphics never receive an out-of-range value.
#include <cmath>

#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/dsize.h"
#include "platform/base/cobject.h"
#include "platform/base/wintypes.h"

// The mapping fields of a drawing context; the drawing context carries one.
struct CDeviceMapping {
    double worldOriginX = 0.0;       // the world point that maps to device (0, 0)
    double worldOriginY = 0.0;
    double worldToDeviceX = 1.0;     // negative in y when device y grows downwards
    double worldToDeviceY = 1.0;
    double deviceToWorldX = 1.0;     // the inverses
    double deviceToWorldY = 1.0;
    int deviceMin = -32767;          // bounds of every device coordinate, both axes
    int deviceMax = 32767;
};

// Stateless: every operation reads the mapping passed to it. All world-to-device operations
// return TRUE when no value had to be clamped; the array forms return FALSE for a count below 1.
class CIV : public CObject {
public:
    // Rounds half away from zero into [min, max]; FALSE when clamped. A NaN gives min and FALSE.
    static BOOL RoundClamp(double v, int& out, int min, int max);

    static BOOL WorldToDevicePoints(const CDPoint* points, POINT* out, int count, const CDeviceMapping& m);
    // One point given by its coordinates, as WorldToDevicePoints maps it. A paint maps every
    // point of every shape: a point well inside the device range (the rule, and never a NaN)
    // is rounded here without the call and the clamping tests.
    static POINT WorldToDevicePoint(double x, double y, const CDeviceMapping& m)
    {
        POINT out;
        if (!MapInRange(x, y, out, m))
            MapClamped(x, y, out, m);
        return out;
    }
    static bool MapInRange(double x, double y, POINT& out, const CDeviceMapping& m)
    {
        const double dx = (x - m.worldOriginX) * m.worldToDeviceX;
        const double dy = (y - m.worldOriginY) * m.worldToDeviceY;
        if (!(dx >= m.deviceMin && dx <= m.deviceMax && dy >= m.deviceMin && dy <= m.deviceMax))
            return false;
        out.x = static_cast<LONG>(dx + std::copysign(0.5, dx));
        out.y = static_cast<LONG>(dy + std::copysign(0.5, dy));
        return true;
    }
    static BOOL MapClamped(double x, double y, POINT& out, const CDeviceMapping& m);
    static BOOL WorldToDeviceInPlace(const CDPoint* points, CDPoint* out, int count, const CDeviceMapping& m);
    static BOOL WorldToDeviceSizes(const CDSize* sizes, SIZE* out, int count, const CDeviceMapping& m);
    static BOOL WorldToDeviceRect(const CDRect& rect, RECT& out, const CDeviceMapping& m);
    static BOOL WorldToDeviceRectD(const CDRect& rect, CDRect& out, const CDeviceMapping& m);
    // As WorldToDeviceRect; edges clamped to a device limit move inwards by the margin.
    static BOOL WorldToDeviceRectInset(const CDRect& rect, RECT& out, const CDeviceMapping& m, int margin);

    // No rounding or clamping.
    static BOOL DeviceToWorldPoints(const POINT* points, CDPoint* out, int count, const CDeviceMapping& m);
    static BOOL DeviceToWorldPointsD(const CDPoint* points, CDPoint* out, int count, const CDeviceMapping& m);
    static void DeviceToWorldRect(const RECT& rect, CDRect& out, const CDeviceMapping& m);
};

// The float nearest v within plus or minus the largest float; *inRange FALSE when v lay outside
// (or was not a number, which gives 0).
float ClampToFloat(double v, BOOL* inRange = nullptr);
