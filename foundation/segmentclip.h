#pragma once
// A straight segment cut back to an axis-aligned rectangle.
#include "foundation/dpoint.h"
#include "foundation/drect.h"

// Cuts the segment from a to b back to the rectangle (edges included); FALSE when no part of it
// lies there, and then a and b are left as they were.
BOOL ClipSegmentToRect(const CDRect& rect, CDPoint& a, CDPoint& b);
