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
    IDS_OPEN_LEFT_OUT_DAMAGED = 62443,    // "Some shapes of this drawing are damaged.  They were left out; ..."
    IDS_IMPORT_LEFT_OUT_DAMAGED = 62444,  // "Some shapes of the file are damaged.  They were left out; ..."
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

// Whether the drawing's reader takes the shape's record back as it stands, for the shape and every
// member, segment and mask it holds: the kinds' own data (a path's node order, a kind or a
// direction the class has), the coordinate range being asked apart. The one check of both the
// placing of what a reader of outside files made and the drawing's reader.
bool ShapeReadsBack(const CShape& shape);
// Takes the shapes the drawing's reader would not take back out of the list and frees them;
// answers how many went.
unsigned long LeaveOutUnreadable(CShapeList& shapes);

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
