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

// A ghost built about a centre: the point goes to its centre and the reference to its start.
void FollowBuiltCentre(COrlaDoc& doc, CShape* ghost, CDPoint& point)
{
    ghost->GetCentre(&point);
    ghost->GetStartPoint(&doc.m_refPoint);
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
    case kRubberRadiusTouching:
        e.ghostValid = g0 && l1 && e.d1 > 0.0 && g0->FitThroughPoints(point, l1, e.d1, e.d2) ? 1 : 0;
        if (e.ghostValid)
            FollowBuiltCentre(doc, g0, point);
        break;
    case kRubberCentreOnGuide:
        // The centre on the guide between the two lines; the shape touches both.
        e.ghostValid = g0 && g1 && l1 && l2 && g0->TransformViaCircle(g1, l1, l2, point) ? 1 : 0;
        if (!e.ghostValid)
            break;
        if (auto* arc = dynamic_cast<CArc*>(g0))
            arc->SelectMinorArc(doc.m_drawVar.m_arcMinor ? TRUE : FALSE);
        FollowBuiltCentre(doc, g0, point);
        break;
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
        if (g0)
            e.ghostValid = g0->FromTwoPoints(doc.ToolState().points[0], doc.ToolState().points[1], point) ? 1 : 0;
        return true;
    case kRubberCentreTouching: {
        // A copy of the picked object in pieces stands in for it (ghost 1).
        CShape* object = doc.Ghost(1) ? doc.Ghost(1) : (doc.ToolState().redrawCount > 0 ? doc.ToolState().redrawShapes[0] : nullptr);
        e.ghostValid = g0 && object && g0->ConstructFromPoints(point, object, e.d2) && !g0->IsDegenerate() ? 1 : 0;
        if (e.ghostValid)
            FollowBuiltCentre(doc, g0, point);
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
