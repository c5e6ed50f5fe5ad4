/*
 * Compares the four edges of two rectangles, taking top as the larger y.
 */
#include "output/sheetclip.h"

#include <algorithm>

BOOL RectHoldsRect(const CDRect& outer, const CDRect& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}
