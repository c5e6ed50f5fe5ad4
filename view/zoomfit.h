#pragma once
// The arithmetic of zooming and scrolling, apart from any window: fitting a zoom rectangle to
// a client area and laying out one scroll axis.
#include "foundation/drect.h"

// The view rectangle that shows the entry in a client area of the given pixels, keeping the
// client's aspect: the entry's height or width is kept and the other side centred.
CDRect FitToClient(const CDRect& entry, int clientWidth, int clientHeight);

// One scroll axis: the total in pixels and the position of the view's near edge.
struct ScrollAxis {
    int total = 0;
    int position = 0;
};
// near/far: the extent along the axis, counted in the direction the pixels grow; viewNear and
// viewSize: the view's edge and size in the same direction; pixelsPerUnit > 0.
ScrollAxis LayoutScrollAxis(double extentNear, double extentFar, double viewNear, double viewSize,
                            double pixelsPerUnit, int clientPixels);
