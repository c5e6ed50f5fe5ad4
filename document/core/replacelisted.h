#pragma once
// Replacing many shapes of the drawing at once, as delete and the frame's transforms do.
#include <functional>

class CDrawing;
class CShape;
class CShapeList;

// CDrawing::ReplaceShapeByList for every shape of `listed` at once, in one walk of the drawing
// whatever the order of the list: each listed shape found leaves an empty slot (kept for undo),
// and the list that `replace` gives for it (none when null) goes right after the slot. The
// drawing's index and extent are brought up to date once. Returns how many were found.
int ReplaceListedShapes(CDrawing& drawing, const CShapeList& listed,
                        const std::function<const CShapeList*(CShape*)>& replace);

// One shape of the drawing gives its place to result, in the drawing and in the list (the
// selection), which keeps its order; with no result the shape leaves both, its drawing slot
// kept empty for undo.
void ReplaceShapeInDrawingAndList(CDrawing& drawing, CShapeList& list, CShape* old, CShape* result);
