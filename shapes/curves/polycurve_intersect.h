#pragma once
// The poly-curve's pairs in the intersection table: with points, lines, infinite lines, curves,
// poly-curves and, through its segments, every other kind.
#include <vector>

#include "shapes/core/kinddescriptor.h"

std::vector<CIntersectRow> PolyCurveIntersections();
