#pragma once
// Prompts, rubber-band kinds and modes of the shape tools. The rubber-band kinds are the
// contract with the snapping, which rebuilds the poly-curve ghost for each kind on every move.
#include "document/core/docids.h"
#include "document/tools/lineids.h"
#include "document/tools/roundids.h"   // "Locate centre"

enum ShapeToolPrompt : int {
    kPromptRectangleFirst = 324,               // "Locate first corner of rectangle"
    kPromptRectangleSecond = 325,              // "Locate opposite corner of rectangle"
    kPromptEllipseBoxCorner = 350,             // "Locate one corner of box surrounding ellipse"
    kPromptEllipseBoxOpposite = 351,           // "Locate opposite corner of box surrounding ellipse"
    kPromptTriangleFirst = 353,                // "Locate first point of triangle"
    kPromptTriangleSecond = 354,               // "Locate second point of triangle"
    kPromptTriangleThird = 355,                // "Locate third point of triangle"
    kPromptParallelogramFirst = 356,           // "Locate first point of parallelogram"
    kPromptParallelogramSecond = 357,          // "Locate second point of parallelogram"
    kPromptParallelogramThird = 358,           // "Locate third point of parallelogram"
    kPromptRectangleFirstCorner = 359,         // "Locate one corner of rectangle"
    kPromptRectangleAdjacentCorner = 360,      // "Locate adjacent corner of rectangle"
    kPromptRectangleThird = 361,               // "Locate third corner of rectangle"
    kPromptSideFirstEnd = 362,                 // "Locate first end of side"
    kPromptSideSecondEnd = 363,                // "Locate second end of side"
    kPromptEllipseParallelogramFirst = 377,    // "Locate one corner of parallelogram surrounding ellipse"
    kPromptEllipseParallelogramSecond = 378,   // "Locate adjacent corner of parallelogram surrounding ellipse"
    kPromptEllipseParallelogramThird = 379,    // "Locate third corner of parallelogram surrounding ellipse"
    kPromptStarCentre = 398,                   // "Locate the centre of the star"
    kPromptStarStart = 399,                    // "Locate the start of the star"
};

enum ShapeRubberKind : int {
    kRubberEllipseInParallelogram = 43,    // the ellipse in the parallelogram of P0, P1 and the point
    kRubberTriangleCorner = 44,            // the first side closed to a triangle through the point
    kRubberParallelogramCorner = 45,       // the first side closed to a parallelogram through the point
    kRubberTriangleOnGuide = 46,           // as 44, the point slides along the guide G1
    kRubberParallelogramOnGuide = 47,      // as 45, the point slides along the guide G1
    kRubberTriangleAtLength = 48,          // as 44, the point at distance D1 from P1 towards the cursor
    kRubberParallelogramAtLength = 49,     // as 45, likewise
    kRubberNearestOfTwo = 50,              // P2 or P3, whichever is nearer, chooses ghost 0 or 1
    kRubberRectangle = 51,                 // the axis-parallel rectangle from P0 to the point
    kRubberPolygonBySide = 52,             // the polygon of the given side hangs on the cursor by its centre
    kRubberPolygonAroundCircle = 53,       // ... of the given internal radius
    kRubberPolygonByRadius = 54,           // ... of the given external radius
    kRubberPolygonVertex = 55,             // the polygon about P0 with a vertex at the point
    kRubberPolygonVertexOnGuide = 56,      // as 55, the vertex slides along the start-angle line G1
    kRubberPolygonTurnBySide = 57,         // the polygon of the given side about P0 turns to the point
    kRubberPolygonTurnByRadius = 58,       // ... of the given external radius
    kRubberPolygonTurnAroundCircle = 59,   // ... of the given internal radius
    kRubberStar = 84,                      // the star about P0 with a point at the cursor
};

// The line engine's chain type of a first side that the third point closes.
inline constexpr int kChainFirstSide = 3;

// The rectangle tool's modes and the step at which it hands its rectangle to the caller.
enum RectangleToolMode : int {
    kRectangleClip = 1,    // a plain outline that becomes a clip path
    kRectangleDraw = 2,    // the current pen and brush; the rectangle is the single preview
};
inline constexpr int kRectangleDone = 3;
