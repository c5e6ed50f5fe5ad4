#pragma once
// A closed polygon cut back to an axis-aligned rectangle.
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/drect.h"

// The part of the closed polygon that lies in the rectangle, as one closed polygon whose new
// edges run along the rectangle's sides; empty when no part lies there.
std::vector<CDPoint> ClipPolygonToRect(const CDRect& rect, const std::vector<CDPoint>& polygon);
