#pragma once
// The search of one boundary-tracing step along an arc or a circle: from the current point, in
// the direction of travel, the first crossing where the boundary turns off most sharply to the
// right, as the boundary fill walks round a region.
#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"

class CDrawing;
class CIntersectParams;
class CShape;
struct __POSITION;

struct RoundTraceStep {
    CDPoint centre;
    int travelDirection = 0;     // 0 anticlockwise, 1 clockwise
    double travelCurvature = 0.0;
    CDPoint current;
    // Where the travel ends when nothing crosses, and how far round that is: an arc's far end,
    // or the current point again a full turn on for a circle.
    CDPoint travelEnd;
    double span = 0.0;
};

struct RoundTraceExit {
    bool found = false;
    CShape* next = nullptr;
    CDPoint at;
    double travelled = 0.0; // the angle from the current point
    int way = 0;            // along the next shape: 0 forwards, 1 backwards
    double param = 0.0;     // where along the next shape the exit lies
    double turn = 0.0;
    double reference = 0.0; // the direction pointing back along the round shape
};

RoundTraceExit FindRoundTraceExit(CShape& self, const RoundTraceStep& step, CDrawing* drawing,
                                  CIntersectParams* params, __POSITION** position);
