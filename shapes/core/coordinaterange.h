#pragma once
// What the drawing holds stays inside the coordinate range its file reader accepts, so that a
// drawing the program saved always opens again. A transform's result, an import or a paste is
// measured here before it joins the drawing; the range itself is kCoordinateRange.
#include "foundation/finitecheck.h"
#include "platform/base/wintypes.h"

// What an import or an insertion tells when it would place shapes beyond the range: nothing of
// it is placed.
enum CoordinateRangeStringId : UINT {
    IDS_IMPORT_OUT_OF_RANGE = 62440,   // "The file reaches beyond the coordinate range of a drawing ..."
    IDS_INSERT_OUT_OF_RANGE = 62441,   // "What is being inserted would reach beyond the coordinate range ..."
};

class CDRect;
class CKVXForm;
class CShape;
class CShapeList;

bool RectWithinCoordinateRange(const CDRect& rect);

// The shape's stored extent (every point it keeps lies inside it) and the widths and pitches of
// its pens and its members' pens.
bool ShapeWithinCoordinateRange(const CShape& shape);

// The shape as it would lie after the transform (a move, or a move with a uniform scale and a
// turn): asked of a transform that could not be made, to tell a shape carried past the range
// from one the transform collapses.
bool ShapePlacedWithinCoordinateRange(const CShape& shape, const CKVXForm& place);

// Every shape of the list as it would lie after the placing transform (a move, or a move with
// a uniform scale): asked before the shapes are transformed, so that a refused placing changes
// nothing.
bool PlacementWithinCoordinateRange(const CShapeList& shapes, const CKVXForm& place);
