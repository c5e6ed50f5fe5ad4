// How the arcs and circles being drawn follow the cursor: the snapping engine asks here for the
// rubber-band kinds of the arc and circle tools, first to constrain the point to what the
// construction can take, then to let the live ghost follow it.
#include <cfloat>
#include <cmath>

#include "document/core/orladoc.h"
#include "document/core/roundrubber.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"

namespace {

// The circle of the radius that touches the object nearest the point: its centre and touch.
bool TouchingCircleOfRadius(CShape* object, const CDPoint& point, double radius, CCircle& out)
{
    return object != nullptr && radius > 0.0 && out.FitRadiusTouching(point, object, radius);
}

// A ghost arc takes the circle's centre and starts at its radius point with the sweep.
void ArcFromCircle(CArc& arc, const CCircle& circle, double sweepDegrees)
{
    arc.SetCentre(circle.Centre());
    arc.SetStartAndSweep(circle.RadiusPoint(), sweepDegrees);
}

// The foot of a point on the perpendicular bisector of two points; false when they coincide.
bool FootOnBisector(const CDPoint& a, const CDPoint& b, const CDPoint& point, CDPoint& foot)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= kPointTolerance * kPointTolerance)
        return false;
    const CDPoint mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    // Along the bisector's direction (-dy, dx).
    const double t = ((point.x - mid.x) * -dy + (point.y - mid.y) * dx) / len2;
    foot = CDPoint(mid.x - t * dy, mid.y + t * dx);
    return true;
}

} // namespace

bool ConstrainRoundRubber(COrlaDoc& doc, CDPoint& point)
{
    CEditState& e = doc.m_editState;
    CShape* g0 = doc.Ghost(0);
    CShape* g1 = doc.Ghost(1);
    CShape* l1 = doc.ToolState().redrawCount > 0 ? doc.ToolState().redrawShapes[0] : nullptr;
    CShape* l2 = doc.ToolState().redrawCount > 1 ? doc.ToolState().redrawShapes[1] : nullptr;
    CDPoint nearest;
    switch (e.rubberKind) {
    case kRubberStartAtRadius:
        if (g0) {
            e.ghostValid = g0->SetStartPointAndSweep(point, e.d1, e.d2) ? 1 : 0;
            if (e.ghostValid)
                g0->GetStartPoint(&point);
        }
        break;
    case kRubberHalfCircleOfRadius:
        if (g0)
            e.ghostValid = g0->ScaleAlong(point, e.d1) ? 1 : 0;
        break;
    case kRubberCentreOnBisector:
        if (g0 && FootOnBisector(doc.ToolState().points[0], doc.ToolState().points[1], point, nearest)) {
            point = nearest;
            g0->MoveCentre(nearest);
            // The arc keeps the minor or major part the arc settings ask for.
            if (auto* arc = dynamic_cast<CArc*>(g0))
                arc->SelectMinorArc(doc.m_drawVar.m_arcMinor ? TRUE : FALSE);
        }
        break;
    case kRubberRadiusTouching: {
        CCircle touching(doc.CurrentLayer());
        e.ghostValid = g0 && TouchingCircleOfRadius(l1, point, e.d1, touching) ? 1 : 0;
        if (!e.ghostValid)
            break;
        if (auto* arc = dynamic_cast<CArc*>(g0))
            ArcFromCircle(*arc, touching, e.d2);
        else if (auto* circle = dynamic_cast<CCircle*>(g0))
            circle->SetGeometry(touching.Centre(), touching.RadiusPoint(), circle->Direction());
        point = touching.Centre();
        doc.m_refPoint = touching.RadiusPoint();
        break;
    }
    case kRubberCentreOnGuide: {
        // The centre on the guide between the two lines; the shape touches both.
        e.ghostValid = 0;
        if (!g0 || !g1 || !l1 || !l2 || !doc.NearestOn(g1, point, &nearest))
            break;
        CDPoint touch1;
        CDPoint touch2;
        if (!doc.NearestOn(l1, nearest, &touch1) || !doc.NearestOn(l2, nearest, &touch2))
            break;
        if (auto* arc = dynamic_cast<CArc*>(g0)) {
            e.ghostValid = arc->TransformViaShapes(g1, l1, l2, nearest) ? 1 : 0;
            if (e.ghostValid)
                arc->SelectMinorArc(doc.m_drawVar.m_arcMinor ? TRUE : FALSE);
        } else if (auto* circle = dynamic_cast<CCircle*>(g0)) {
            circle->SetGeometry(nearest, touch1, circle->Direction());
            e.ghostValid = circle->IsDegenerate() ? 0 : 1;
        }
        if (e.ghostValid) {
            point = nearest;
            g0->GetStartPoint(&doc.m_refPoint);
        }
        break;
    }
    case kRubberStartOnGuideAndSweep:
        if (g0 && doc.NearestOn(g1, point, &nearest)) {
            e.ghostValid = g0->SetStartAndSweep(nearest, e.d1) ? 1 : 0;
            if (e.ghostValid)
                point = nearest;
        }
        break;
    default:
        return false;
    }
    e.attachAllowed = 0;
    return true;
}

bool FollowRoundRubber(COrlaDoc& doc, CDPoint& point)
{
    CEditState& e = doc.m_editState;
    CShape* g0 = doc.Ghost(0);
    switch (e.rubberKind) {
    case kRubberThroughThreePoints:
        if (auto* arc = dynamic_cast<CArc*>(g0))
            e.ghostValid = arc->SetThroughThreePoints(doc.ToolState().points[0], doc.ToolState().points[1], point) ? 1 : 0;
        else if (auto* circle = dynamic_cast<CCircle*>(g0))
            e.ghostValid = circle->FitThreePoints(doc.ToolState().points[0], doc.ToolState().points[1], point) ? 1 : 0;
        return true;
    case kRubberCentreTouching: {
        // A copy of the picked object in pieces stands in for it (ghost 1).
        CShape* object = doc.Ghost(1) ? doc.Ghost(1) : (doc.ToolState().redrawCount > 0 ? doc.ToolState().redrawShapes[0] : nullptr);
        CCircle touching(doc.CurrentLayer());
        e.ghostValid = g0 && object && touching.CentreTouching(point, object) && !touching.IsDegenerate() ? 1 : 0;
        if (e.ghostValid) {
            if (auto* arc = dynamic_cast<CArc*>(g0))
                ArcFromCircle(*arc, touching, e.d2);
            else if (auto* circle = dynamic_cast<CCircle*>(g0))
                circle->SetGeometry(touching.Centre(), touching.RadiusPoint(), circle->Direction());
            point = touching.Centre();
            doc.m_refPoint = touching.RadiusPoint();
        }
        e.attachAllowed = 0;
        return true;
    }
    case kRubberCentreThroughStart:
        if (g0)
            e.ghostValid = g0->SetFromCentreAndAngle(point, e.d1) && !g0->IsDegenerate() ? 1 : 0;
        return true;
    case kRubberStartAndSweep:
        if (g0)
            e.ghostValid = g0->SetStartAndSweep(point, e.d1) && !g0->IsDegenerate() ? 1 : 0;
        return true;
    default:
        return false;
    }
}
