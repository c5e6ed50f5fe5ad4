#pragma once
// The device figure of a rubber band: the points, and the pen and brush to draw with. The kinds
// fill it for the fast XOR preview while a shape is dragged; a line uses the first two points.
#include "platform/gdi/gdidefs.h"

class CDrawParams;

struct CLineFigure {
    CDrawParams* ctx = nullptr;   // in: the context whose mapping and layers are used
    POINT points[2]{};
    LOGPEN pen{};
    LOGBRUSH brush{};
};
