#pragma once
// The rubber-band kinds of the arc and circle tools: what the snapping engine does with the
// point and the live ghost while an arc or circle is located (orladoc_roundrubber.cpp).

enum RoundRubberKind : int {
    kRubberFromFirstPoint = 3,            // a line from the first point to the cursor
    kRubberStartAtRadius = 7,             // the start at the fixed radius towards the cursor, the sweep kept
    kRubberHalfCircleOfRadius = 14,       // the half circle of the fixed radius from the start towards the cursor
    kRubberCentreOnBisector = 15,         // the centre slides on the perpendicular bisector of P0 and P1
    kRubberThroughThreePoints = 16,       // the shape through P0, P1 and the cursor
    kRubberCentreTouching = 20,           // the circle about the cursor touching the copy of the picked object
    kRubberRadiusTouching = 21,           // the circle of the fixed radius touching the picked object nearest the cursor
    kRubberCentreOnGuide = 22,            // the centre slides on the guide between two lines, touching both
    kRubberCentreThroughStart = 33,       // the centre follows the cursor, the start stays
    kRubberStartAndSweep = 34,            // the start follows the cursor, the sweep kept
    kRubberStartOnGuideAndSweep = 35,     // the start slides on the guide line, the sweep kept
};

// The sweep a construction circle keeps while its centre is located: nearly a whole turn.
inline constexpr double kConstructionSweep = 359.0;

class CDPoint;
class COrlaDoc;

// The snapping engine's part of these kinds: first the point constrained to what the
// construction can take, then the live ghost following it; false for a kind that is not theirs.
bool ConstrainRoundRubber(COrlaDoc& doc, CDPoint& point);
bool FollowRoundRubber(COrlaDoc& doc, CDPoint& point);
