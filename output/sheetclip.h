#pragma once
// The part of the output that lies on the drawing's sheet, for jobs that leave out what lies
// beyond it: a straight stroke is cut back to the sheet, a point or a round shape is kept only
// when the sheet holds it.
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/segmentclip.h"

// Whether the rectangle holds the other one whole (edges included).
BOOL RectHoldsRect(const CDRect& outer, const CDRect& inner);
