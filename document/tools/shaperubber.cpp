// The snapping's part of the shape tools' rubber bands: what the point and the live poly-curve
// ghost do while a figure follows the cursor. The tool table hands them to the document's
// snapping, so the document object itself never links the tools.
#include "document/tools/shaperubber.h"

#include <cmath>

#include "document/core/orladoc.h"
#include "document/tools/shapetoolids.h"
#include "foundation/geomconst.h"
#include "shapes/curves/polycurve.h"

namespace {

CPolyCurve* PolyGhost(const COrlaDoc& doc, int index) { return dynamic_cast<CPolyCurve*>(doc.Ghost(index)); }

// The ghost of a triangle or parallelogram tool: the first side from P0 to P1 closed through the
// point.
bool CloseGhostThrough(const COrlaDoc& doc, CPolyCurve& ghost, const CDPoint& point, bool triangle)
{
    ghost.SetLine(doc.ToolState().points[0], doc.ToolState().points[1]);
    return (triangle ? ghost.CompleteTriangle(point) : ghost.CompleteParallelogram(point)) != 0;
}

// Whether the box of two opposite corners is more than a line: an ellipse in a box without
// height or width would be a flat curve, which the tools refuse as they refuse an ellipse in a
// parallelogram without height.
bool HasArea(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) > kGeomTolerance && std::fabs(a.y - b.y) > kGeomTolerance;
}

} // namespace

BOOL ConstrainShapeRubber(COrlaDoc& doc, CDPoint& point)
{
    CEditState& e = doc.m_editState;
    CPolyCurve* g0 = PolyGhost(doc, 0);
    CDPoint nearest;
    switch (e.rubberKind) {
    case kRubberTriangleOnGuide:
    case kRubberParallelogramOnGuide:
        if (g0 && doc.NearestOn(doc.Ghost(1), point, &nearest)) {
            e.ghostValid = CloseGhostThrough(doc, *g0, nearest, e.rubberKind == kRubberTriangleOnGuide) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        break;
    case kRubberTriangleAtLength:
    case kRubberParallelogramAtLength: {
        const CDPoint& p1 = doc.ToolState().points[1];
        CDPoint at;
        if (g0 && p1.PointTowards(point, e.d1, at)) {
            e.ghostValid = CloseGhostThrough(doc, *g0, at, e.rubberKind == kRubberTriangleAtLength) ? 1 : 0;
            if (e.ghostValid)
                point = at;
        }
        break;
    }
    case kRubberPolygonVertexOnGuide:
        if (g0 && doc.NearestOn(doc.Ghost(1), point, &nearest)) {
            const CDrawVar& v = doc.m_drawVar;
            e.ghostValid = g0->SetPolygonByVertex(doc.ToolState().points[0], nearest, v.m_polySides, v.m_polyClockwise) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        break;
    case kRubberPolygonTurnBySide:
    case kRubberPolygonTurnByRadius:
    case kRubberPolygonTurnAroundCircle: {
        if (!g0)
            break;
        const double start = doc.ToolState().points[0].AngleToDegrees(point);
        const CDrawVar& v = doc.m_drawVar;
        int ok = 0;
        if (e.rubberKind == kRubberPolygonTurnBySide)
            ok = g0->SetPolygonBySide(doc.ToolState().points[0], v.m_polySides, start, v.m_polySide, v.m_polyClockwise);
        else if (e.rubberKind == kRubberPolygonTurnByRadius)
            ok = g0->SetPolygonByRadius(doc.ToolState().points[0], v.m_polySides, start, v.m_polyOuter, v.m_polyClockwise, TRUE);
        else
            ok = g0->SetPolygonAroundCircle(doc.ToolState().points[0], v.m_polySides, start, v.m_polyInner, v.m_polyClockwise, TRUE);
        e.ghostValid = ok ? 1 : 0;
        if (ok)
            g0->GetStartPoint(&point);
        break;
    }
    default:
        return FALSE;
    }
    e.attachAllowed = 0;
    return TRUE;
}

BOOL FollowShapeRubber(COrlaDoc& doc, CDPoint& point)
{
    CEditState& e = doc.m_editState;
    CPolyCurve* g0 = PolyGhost(doc, 0);
    if (!g0)
        return FALSE;
    const CDrawVar& v = doc.m_drawVar;
    int ok = 0;
    switch (e.rubberKind) {
    case kRubberEllipseBox:
        ok = g0->SetEllipseEightArcs(doc.ToolState().points[0], point) && HasArea(doc.ToolState().points[0], point);
        break;
    case kRubberEllipseCentre:
        doc.ToolState().points[1] = CDPoint(2.0 * doc.ToolState().points[0].x - point.x, 2.0 * doc.ToolState().points[0].y - point.y);
        ok = g0->SetEllipseEightArcs(doc.ToolState().points[1], point) && HasArea(doc.ToolState().points[1], point);
        break;
    case kRubberEllipseInParallelogram:
        ok = g0->SetEllipseInParallelogram(doc.ToolState().points[0], doc.ToolState().points[1], point);
        break;
    case kRubberTriangleCorner:
    case kRubberParallelogramCorner:
        ok = CloseGhostThrough(doc, *g0, point, e.rubberKind == kRubberTriangleCorner);
        break;
    case kRubberRectangle:
        ok = g0->SetRectFromCorners(doc.ToolState().points[0], point);
        break;
    case kRubberPolygonBySide:
        ok = g0->SetPolygonBySide(point, v.m_polySides, v.m_polyStart, v.m_polySide, v.m_polyClockwise);
        break;
    case kRubberPolygonAroundCircle:
        ok = g0->SetPolygonAroundCircle(point, v.m_polySides, v.m_polyStart, v.m_polyInner, v.m_polyClockwise, TRUE);
        break;
    case kRubberPolygonByRadius:
        ok = g0->SetPolygonByRadius(point, v.m_polySides, v.m_polyStart, v.m_polyOuter, v.m_polyClockwise, TRUE);
        break;
    case kRubberPolygonVertex:
        ok = g0->SetPolygonByVertex(doc.ToolState().points[0], point, v.m_polySides, v.m_polyClockwise);
        break;
    case kRubberStar:
        ok = g0->SetStarByCorner(doc.ToolState().points[0], point, v.m_starPoints, v.m_starRatio / 100.0, 0);
        break;
    default:
        return FALSE;
    }
    e.ghostValid = ok ? 1 : 0;
    return TRUE;
}
