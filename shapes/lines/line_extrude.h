#pragma once
// What every kind needs when it projects itself into a 3D effect: the line that joins the two
// images of one point, and the share of a shape that has shrunk to a point.
#include "foundation/dpoint.h"
#include "shapes/core/shapeconst.h"

class CPerspTarget;

// Adds the line a-b with the effect's pen, no fill and the layer to the joining lines, unless an
// equal line is there already; FALSE with *failed set when it could not be made.
BOOL AddPerspJoin(CPerspTarget* target, const CDPoint& a, const CDPoint& b, int layerId, int* failed);
// A point extrudes to the one line between its two images.
void ExtrudePerspPoint(CPerspTarget* target, const CDPoint& p, int layerId, ShapeResult* code);
