#pragma once
// What the poly-curve needs of the Bezier curve: the four scratch shapes of the segment walk,
// reading a curve's control points for the appenders and loading a scratch curve with a piece.
#include "foundation/dpoint.h"
#include "platform/base/coblist.h"
#include "platform/base/wintypes.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

class CShape;
class CShapePen;

inline constexpr const char* kCurveClassName = "CCurve";

// The scratch shapes a walk hands out: made with the layer and, where the pen matters to the
// question, with the pen and an empty brush.
class CPolyCurveSegments {
public:
    explicit CPolyCurveSegments(int layer, const CShapePen* pen = nullptr);
    ~CPolyCurveSegments();
    CPolyCurveSegments(const CPolyCurveSegments&) = delete;
    CPolyCurveSegments& operator=(const CPolyCurveSegments&) = delete;

    // The brush of the segments, for the questions where the fill matters.
    void SetBrush(const CShapeBrush& brush);

    CSinglePoint point;
    CLine line;
    CCurve cubicCurve;
    CCurve quadraticCurve;
    CCurve* const cubic = &cubicCurve;
    CCurve* const quadratic = &quadraticCurve;
};

class CPolyCurve;
class CIntersectParams;

// A running segment walk over a poly-curve with its own walk state; with the phase, each segment
// carries the dash phase it has in a full walk.
class CPolyCurveWalk {
public:
    CPolyCurveWalk(const CPolyCurve& poly, CPolyCurveSegments& scratch, BOOL withPhase = FALSE,
                   CIntersectParams* params = nullptr);
    // The next segment (a scratch shape, valid until the next step); null once the walk ended,
    // at the end of the nodes or on corrupt data.
    CShape* Next();
    BOOL Corrupt() const { return kind == -2; }

    const CPolyCurve& poly;
    CPolyCurveSegments& scratch;
    BOOL withPhase;
    CIntersectParams* params;
    int kind = 0;
    POSITION current = nullptr;
    POSITION next = nullptr;
    CDPoint last;
    BYTE phase = 0;
};

// The control points of a Bezier curve of kind 0 and degree 2 or 3; FALSE for any other shape.
BOOL BezierPointsOf(const CShape* shape, CDPoint points[4], int* degree);
// Gives the scratch curve the piece's points (degree + 1 of them) and rebuilds it.
void LoadBezier(CCurve* curve, const CDPoint* points, int degree);
