#pragma once
// Helpers the Font Grid and the font design operations share.
#include "foundation/drect.h"
#include "platform/base/wintypes.h"

class CDrawing;
class CKVFont;
class CKVFontChar;
class CShapeList;

namespace fontgrid {

bool InCodeRange(UINT code, UINT low, UINT high);
// Appends every shape of the drawing whose display extent lies inside the cell.
void CollectShapesInside(CDrawing& drawing, const CDRect& cell, CShapeList* out);
// The union of the shapes' display extents; the empty rectangle (has false) without shapes.
CDRect InkExtent(const CShapeList& shapes, bool* has);
// The shapes of the drawing inside the cell (none without a drawing) and their ink extent.
CDRect CollectCellInk(CDrawing* drawing, const CDRect& cell, CShapeList& shapes, bool* has);
// A copy of the glyph without its shapes joins the undo font (none without one).
void AppendShapelessCopy(CKVFont* undo, const CKVFontChar& glyph);

} // namespace fontgrid
