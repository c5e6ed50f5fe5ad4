#pragma once
// What the drawing holds stays inside the coordinate range its file reader accepts, so that a
// drawing the program saved always opens again. A transform's result, an import or a paste is
// measured here before it joins the drawing; the range itself is kCoordinateRange.
#include <initializer_list>

#include "foundation/finitecheck.h"
#include "platform/base/wintypes.h"

// What an import or an insertion tells when it would place shapes beyond the range: nothing of
// it is placed. What a drawing being read tells when it left shapes out for the range.
enum CoordinateRangeStringId : UINT {
    IDS_IMPORT_OUT_OF_RANGE = 62440,   // "The file reaches beyond the coordinate range of a drawing ..."
    IDS_INSERT_OUT_OF_RANGE = 62441,   // "What is being inserted would reach beyond the coordinate range ..."
    IDS_OPEN_LEFT_OUT_OF_RANGE = 62442,   // "Some shapes of this drawing reach beyond the coordinate range ..."
};

class CDPoint;
class CDRect;
class CKVXForm;
class CShape;
class CShapeList;

bool RectWithinCoordinateRange(const CDRect& rect);

// What a kind measures of its own record: a point as the placing transform carries it, and
// lengths (sizes, widths, spacings) grown by the transform's scale.
bool PlacedPointWithinRange(const CKVXForm& place, const CDPoint& point);
bool ScaledWithinRange(double scale, std::initializer_list<double> lengths);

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

// A shape as the drawing can store it once placed: an arc too flat for its centre to lie within
// the range is its chord, on its own or inside a group or path. Answers a new shape standing for
// the whole one (the caller frees the old), or null when the shape is kept, its members
// replaced in place where they needed it.
CShape* StorableShape(CShape* shape, const CKVXForm& place);
// The same for each shape of the list, replaced in the list.
void MakeShapesStorable(CShapeList& shapes, const CKVXForm& place);
