#pragma once
// Helpers the Font Grid and the font design operations share.
#include "foundation/drect.h"
#include "platform/base/wintypes.h"

class CDrawing;
class CShapeList;

namespace fontgrid {

// The union of rectangles where the first one replaces the empty start (an empty rectangle
// would otherwise pull the union to the origin).
void GrowRect(CDRect& into, bool& has, const CDRect& r);
bool InCodeRange(UINT code, UINT low, UINT high);
// Appends every shape of the drawing whose display extent lies inside the cell.
void CollectShapesInside(CDrawing& drawing, const CDRect& cell, CShapeList* out);

} // namespace fontgrid
