// The circle's geometric queries and setters: curvature, points at distances and angles,
// tangent points, side tests, sameness, reversal, the circles fitted to points and shapes, box
// selection, node lists, collected points and the attach search.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// Brings an angle into the range from 0 up to but not including a full turn: -90 degrees becomes
// 270, and 450 becomes 90. The value must be finite, as an infinite one would never leave the
// loop.
double IntoTurn(double a)
{
    while (a >= kTwoPi)
        a -= kTwoPi;
    while (a < 0.0)
        a += kTwoPi;
    return a;
}

} // namespace

// Only the direction of the point from the centre counts, so it need not lie on the outline.
// Travelling anticlockwise with radius 10, a point at angle 0 gives the tangent 90 degrees and
// curvature 0.1; clockwise it gives 270 degrees and -0.1.
BOOL CCircle::CurvatureAt(const CDPoint& point, double, double reference, int way, double* turn,
                          double* curvature, BOOL)
{
    if (m_degenerate)
        return FALSE;
    const double a = m_centre.AngleTo(point);
    // Travel along the direction (way 0) or against it (way 1): the tangent turns left of the
    // radius when the travel is anticlockwise.
    const bool left = (m_direction == kCircleAnticlockwise) == (way == 0);
    double tangent = a + (left ? kHalfPi : kThreeHalfPi);
    if (tangent >= kTwoPi)
        tangent -= kTwoPi;
    // The turn is measured anticlockwise from the reference direction to the tangent.
    if (turn)
        *turn = AngleDifference(reference, tangent, kCircleAnticlockwise);
    if (curvature)
        *curvature = (left ? 1.0 : -1.0) / m_radius;
    return TRUE;
}

// The same angle serves as position on the circle and as direction of the line, so the line is the
// normal there. At 90 degrees, with centre (0,0) and radius 10, it runs vertically through (0,10).
BOOL CCircle::MakeLineAtAngle(double degrees, CFreeLine* line)
{
    if (!line)
        return FALSE;
    const double theta = DegreesToRadians(degrees);
    line->SetPointAngle(PointAtAngle(theta), theta);
    line->Recalc();
    return TRUE;
}

// The line through the centre and the point is the normal nearest to the point, and the foot is
// where the outline meets it on the point's side. Each output is optional.
BOOL CCircle::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (line) {
        line->SetTwoPoints(m_centre, point);
        line->Recalc();
    }
    if (foot)
        *foot = PointAtAngle(m_centre.AngleTo(point));
    // Tells the caller that the foot was found on a circle; ConstructFromPoints branches on this
    // value.
    if (ctx)
        ctx->m_result = kCircleNearestFoot;
    return TRUE;
}

BOOL CCircle::MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching, CIntersectParams*)
{
    // The touch point comes in as the chooser: of the two tangents at the angle, the one nearer
    // to it is made.
    const CDPoint chooser = touching ? *touching : m_radiusPoint;
    const double alpha = DegreesToRadians(degrees);
    // A radius to the touch point is at right angles to the tangent, hence the quarter turn. For a
    // tangent at 90 degrees, centre (0,0) and radius 10, a is (10,0) and b is (-10,0); a chooser
    // at (3,5) picks a. A tie also goes to a.
    const double beta = alpha - kHalfPi;
    const CDPoint a(m_centre.x + m_radius * std::cos(beta), m_centre.y + m_radius * std::sin(beta));
    const CDPoint b(m_centre.x - m_radius * std::cos(beta), m_centre.y - m_radius * std::sin(beta));
    const CDPoint touch = b.Distance(chooser) >= a.Distance(chooser) ? a : b;
    if (line) {
        line->SetPointAngle(touch, alpha);
        line->Recalc();
    }
    if (touching)
        *touching = touch;
    return TRUE;
}

// Finds the two points where tangents from the given point touch the circle. The array must have
// room for two, and count is 0 whenever there are none.
void CCircle::GetSpecialPoints(const CDPoint& point, CDPoint* points, int* count) const
{
    if (count)
        *count = 0;
    if (!points || !count)
        return;
    if (m_degenerate)
        return;   // a point has no tangent from elsewhere
    const double d = m_centre.Distance(point);
    // A point inside has no tangent; rounding must not turn the ratio above one into a NaN.
    if (d < m_radius || !(d > 0.0))
        return;
    const double c = point.AngleTo(m_centre);
    // The tangent, the radius and the line to the centre form a right triangle, so the sine of the
    // half angle is radius over distance. From (-10,0) to a circle of radius 5 round (0,0) it is
    // 30 degrees, and the touch points come out at (-2.5, 4.33) and (-2.5, -4.33).
    const double b = std::asin(std::min(1.0, m_radius / d));
    const double r = m_radius;
    points[0] = CDPoint(m_centre.x - r * std::sin(c + b), m_centre.y + r * std::cos(c + b));
    points[1] = CDPoint(m_centre.x + r * std::sin(c - b), m_centre.y - r * std::cos(c - b));
    *count = 2;
}

// Picks the touch point nearer to the second point, the first one on a tie. Returns FALSE and
// leaves tangentPoint alone when the point lies inside the circle.
BOOL CCircle::GetTangentPointFrom(const CDPoint& point, const CDPoint& second, CDPoint* tangentPoint,
                                  CIntersectParams* ctx)
{
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        return temp.GetTangentPointFrom(point, second, tangentPoint, ctx);
    }
    CDPoint points[2];
    int count = 0;
    GetSpecialPoints(point, points, &count);
    if (count == 0)
        return FALSE;
    const CDPoint& pick = count == 1 || points[0].Distance(second) <= points[1].Distance(second) ? points[0] : points[1];
    if (tangentPoint)
        *tangentPoint = pick;
    return TRUE;
}

// Gives the feet of the perpendiculars from the point: the line through the centre cuts the circle
// on the near side and on the far side. For radius 5 round (0,0) and the point (8,0) these are
// (5,0) and (-5,0), nearer one first.
void CCircle::GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams*)
{
    if (count)
        *count = 0;
    if (m_degenerate || !points || !count)
        return;
    CDPoint p;
    // A foot is counted only if PointTowards can give it, so callers must go by count rather than
    // assume two.
    if (m_centre.PointTowards(point, m_radius, p))
        points[(*count)++] = p;
    if (m_centre.PointTowards(point, -m_radius, p))
        points[(*count)++] = p;
}

BOOL CCircle::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate || !std::isfinite(distance))
        return FALSE;
    const double circumference = kTwoPi * m_radius;
    // Written as a negation so that a radius that is not a number is turned away along with zero,
    // before the division below.
    if (!(circumference > 0.0))
        return FALSE;
    // Whole turns are taken off at once; a distance of exactly one turn stays the end point.
    if (distance > circumference)
        distance = std::fmod(distance, circumference);
    const int s = Sign();
    // Arc length over radius is the angle travelled from the start point, signed by the direction.
    // With radius 10, start angle 0 and sign 1, a distance of 5 pi gives 90 degrees; 25 pi is
    // first cut to 5 pi and gives the same.
    const double theta = m_startAngle + s * distance / m_radius;
    if (point)
        *point = PointAtAngle(theta);
    // The tangent is a quarter turn ahead of the radius in the direction of travel. Theta may lie
    // outside one turn, so the sum is brought back into range.
    if (angle)
        *angle = IntoTurn(theta + s * kHalfPi);
    return TRUE;
}

// Has three answers: 0 for different, 1 for the same circle, 2 for the same circle run the other
// way. A plain truth test therefore accepts both directions. The start point is not compared.
BOOL CCircle::IsSameAs(const CShape* shape, int) const
{
    if (shape == this)
        return 1;
    // The class must match exactly, which also makes the static_cast below valid.
    if (!shape || shape->GetRuntimeClass() != RUNTIME_CLASS(CCircle))
        return 0;
    const auto* other = static_cast<const CCircle*>(shape);
    if (m_centre.Distance(other->m_centre) >= kGeomTolerance || std::fabs(m_radius - other->m_radius) >= kGeomTolerance)
        return 0;
    return m_direction == other->m_direction ? 1 : 2;
}

// A filled circle converts only to a path. An unfilled one converts to a track or double line, and
// only off the copper layers, so the path and track answers are never both true.
BOOL CCircle::CanConvertToPath() const { return HasFill(); }
BOOL CCircle::CanConvertToTrack() const { return !HasFill() && !IsOnCopperLayer(); }
BOOL CCircle::CanConvertToDoubleLine() const { return CanConvertToTrack() && !m_degenerate; }

// The result is signed: negative inside, zero on the outline, positive outside. With radius 5, a
// point 3 from the centre gives -2.
double CCircle::SideOfPoint(double x, double y, int) const { return m_centre.DistanceTo(x, y) - m_radius; }
double CCircle::SideOfCDPoint(const CDPoint& point, int) const { return m_centre.Distance(point) - m_radius; }

BOOL CCircle::TestPointOnOutline(const CDPoint& point, int)
{
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !(m_radius > 0.0))
        return 0;
    // The pattern runs from the start point in the direction of travel, so the sweep times the
    // radius is the length used up: a quarter turn at radius 10 is about 15.7.
    const double sweep = AngleDifference(m_startAngle, m_centre.AngleTo(point), m_direction);
    return DashPhaseAt(m_pen, sweep * m_radius);
}

BOOL CCircle::TestEndPoint(int)
{
    // The circle ends where it starts, one whole turn along the pattern.
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate)
        return 0;
    return DashPhaseAt(m_pen, GetLength());
}

void CCircle::ReverseDirection(int)
{
    // The pattern is turned over the full length because the outline is now travelled from its
    // other end.
    if (m_pen.IsPatterned())
        ReversePenPattern(m_pen, GetLength());
    // Swaps the two direction values 0 and 1.
    m_direction = (m_direction + 1) % 2;
    Recalc();
}

// ---- setters ------------------------------------------------------------------------------------

int CCircle::SetFromCentreAndAngle(const CDPoint& point, double)
{
    return SetCentreRecalc(point);
}

// The radius point stays where it is, so this changes the radius as well as the position. Moving a
// circle unchanged means shifting both points.
int CCircle::MoveCentre(const CDPoint& point)
{
    m_centre = point;
    Recalc();
    return TRUE;
}

// Makes the stretch from the radius point to the given point the diameter: (0,0) and (10,0) put
// the centre at (5,0). Equal points would leave no diameter, so they are refused and the circle
// stays as it was.
BOOL CCircle::IsNotAtStart(const CDPoint& point)
{
    if (point.Equals(m_radiusPoint))
        return FALSE;
    m_centre.SetMidpoint(m_radiusPoint, point);
    Recalc();
    return TRUE;
}

// Holds the radius point and places the centre at the given distance from it towards the point, so
// the distance becomes the radius.
int CCircle::ScaleAlong(const CDPoint& point, double distance)
{
    if (!m_radiusPoint.PointTowards(point, distance, m_centre))
        return FALSE;
    Recalc();
    return TRUE;
}

// The counterpart of ScaleAlong: the centre is held and the radius point is placed at the given
// distance towards the point.
int CCircle::SetStartPointAndSweep(const CDPoint& point, double distance, double)
{
    if (!m_centre.PointTowards(point, distance, m_radiusPoint))
        return FALSE;
    Recalc();
    return TRUE;
}

int CCircle::SetStartAndSweep(const CDPoint& point, double)
{
    m_radiusPoint = point;
    Recalc();
    return TRUE;
}

// ---- circles fitted to points and shapes -----------------------------------------------------------

BOOL CCircle::TransformViaCircle(CShape* first, CShape* second, CShape*, const CDPoint& point)
{
    if (!first || !second)
        return FALSE;
    double best = DBL_MAX;
    CDPoint centre;
    // The centre is the place on the first shape nearest to the point. It has to be found first,
    // since the second search starts from it.
    if (!first->NearestPointForLocate(point, &centre, &best, nullptr))
        return FALSE;
    CDPoint touch;
    // Still holds the distance from the first search, which must not limit the second one.
    best = DBL_MAX;
    if (!second->NearestPointForLocate(centre, &touch, &best, nullptr))
        return FALSE;
    // The members are written only after both searches succeed, so a failed search leaves the
    // circle alone.
    m_centre = centre;
    m_radiusPoint = touch;
    Recalc();
    return !m_degenerate;
}

// Looks for a circle of the given radius that touches the other shape, trying several centres and
// keeping the one nearest to the point. If no candidate turns up, the result is FALSE and the
// circle is unchanged.
BOOL CCircle::FitThroughPoints(const CDPoint& point, CShape* other, double radius, double)
{
    if (!other)
        return FALSE;
    double best = DBL_MAX;
    BOOL result = FALSE;
    auto offer = [&](const CDPoint& candidate, const CDPoint& touch) {
        const double d = point.Distance(candidate);
        // The best candidate so far is written straight into this circle, so after the last offer
        // the members already hold the answer.
        if (d < best) {
            m_centre = candidate;
            m_radiusPoint = touch;
            Recalc();
            best = d;
            result = TRUE;
        }
    };
    CDPoint feet[2];
    int count = 0;
    CIntersectParams params;
    other->GetPointsOnCircle(point, feet, &count, &params);
    for (int i = 0; i < count && i < 2; ++i)
        for (double k : {-1.0, 1.0}) {
            CDPoint candidate;
            // From each foot the centre may lie on either side. With foot (0,0), point (0,8) and
            // radius 5 the candidates are (0,-5) and (0,5), at distances 13 and 3, so the second
            // wins.
            if (feet[i].PointTowards(point, k * radius, candidate))
                offer(candidate, feet[i]);
        }
    CDPoint ends[2];
    int endCount = 0;
    other->GetEndPoints(ends, &endCount);
    for (int i = 0; i < endCount && i < 2; ++i) {
        CFreeLine normal;
        CDPoint foot;
        // The ends are tried too, since the best contact may be there rather than at a foot. The
        // line made for the end supplies the direction in which the centre is set off to both
        // sides.
        if (!other->MakeLineToNearest(ends[i], &normal, &foot, &params))
            continue;
        const double theta = normal.GetAngle();
        const CDPoint step(radius * std::cos(theta), radius * std::sin(theta));
        offer(CDPoint(ends[i].x + step.x, ends[i].y + step.y), ends[i]);
        offer(CDPoint(ends[i].x - step.x, ends[i].y - step.y), ends[i]);
    }
    return result;
}

BOOL CCircle::ConstructFromPoints(const CDPoint& point, CShape* other, double)
{
    if (!other)
        return FALSE;
    CIntersectParams params;
    CDPoint nearest;
    double best = DBL_MAX;
    if (!other->NearestPointForLocate(point, &nearest, &best, &params))
        return FALSE;
    // For a circle the nearest point is the foot of a normal, so a circle centred on the given
    // point touches it there and no further construction is needed.
    if (params.m_result == kCircleNearestFoot) {
        m_radiusPoint = nearest;
        m_centre = point;
        Recalc();
        return TRUE;
    }
    CFreeLine q;
    CDPoint n;
    if (!other->MakeLineToNearest(point, &q, &n, &params))
        return FALSE;
    CFreeLine p;
    // The perpendicular to q through the point meets q at the point's projection, which becomes
    // the centre. Without a crossing the circle is left unchanged.
    q.MakePerpendicularThrough(point, p);
    p.Recalc();
    CDPoint centre;
    if (!p.CrossingWith(q, &centre))
        return FALSE;
    m_radiusPoint = nearest;
    m_centre = centre;
    Recalc();
    return TRUE;
}

// ---- selection, nodes and collected points -------------------------------------------------------

BOOL CCircle::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection,
                          CShapeList* deselection, CDPointList* nodes, CDPointList* selectedNodes)
{
    int notAll = 0;
    const BOOL whole = SelectIfInBox(box, request, &notAll, selection, deselection);
    // All three tests are run before their results are combined. Joining the calls with || would
    // skip the later ones after a hit, and their nodes would be missing from the lists.
    const BOOL radius = SelectEndPointInBox(m_radiusPoint, box, request, &notAll, nodes, selectedNodes);
    const BOOL centre = SelectEndPointInBox(m_centre, box, request, &notAll, nodes, selectedNodes);
    return whole || radius || centre;
}

// Only the radius point counts as a node here; a listed centre does not match.
BOOL CCircle::IsNodeInList(CDPointList* nodes, CIntersectParams*)
{
    return nodes && !m_degenerate && nodes->Contains(m_radiusPoint);
}

void CCircle::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    if (!points)
        return;
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        temp.CollectEndPoints(points, params, failed);
        return;
    }
    // The flag is raised but not cleared here, so one flag can serve a whole series of shapes.
    if (!points->AddUnique(m_radiusPoint) && failed)
        *failed = 1;
}

void CCircle::CollectPointsAtSteps(double stepDegrees, CDPointList* points, int* failed) const
{
    if (!points || m_degenerate)
        return;
    const double step = std::fabs(stepDegrees) * kPi / 180.0;
    // Added before the step is checked, so even a useless step yields the start point.
    points->AddUnique(m_radiusPoint);
    // A step too small to leave the radius point would only pile up copies of it.
    if (!(step > 0.0) || kTwoPi / step > kMaxCollectedSteps)
        return;
    // Stops short of the full turn, which would repeat the start: 90 degrees adds three points to
    // the radius point. Multiplying by k avoids the rounding that repeated addition would build
    // up.
    for (int k = 1; k * step < kTwoPi && !(failed && *failed); ++k)
        if (!points->AddUnique(PointAtAngle(m_startAngle + Sign() * k * step)) && failed)
            *failed = 1;
}

// Returns -1 if the circle has no fill and so does not apply, 0 if the path could not be made or
// there is no list to take it, and 1 once it has been added. The circle itself stays as it is,
// because the path is made from a copy.
int CCircle::ConvertToPath(CShapeList* out, CIntersectParams*, CLayerRules* layers)
{
    if (!CanConvertToPath())
        return -1;
    CShape* outline = CreateCopy(TRUE);
    if (!outline)
        return 0;
    outline->Recalc();
    CShapeListD segments;
    segments.AddShape(outline);
    CShape* path = MakePathOfPieces(kCirclePathTrackArea, nullptr, nullptr, kLayerAny, segments);
    if (!path)
        return 0;
    path->SetLayer(m_layer, layers);
    path->Recalc();
    if (!out) {
        delete path;
        return 0;
    }
    out->AddShape(path);
    return 1;
}

// ---- attach search ------------------------------------------------------------------------------

BOOL CCircle::AttachCentre(CAttach* attach)
{
    if (!attach || m_degenerate || !attach->m_box.ContainsTol(m_centre, 0.0))
        return FALSE;
    const double d = attach->m_cursor.Distance(m_centre);
    // Only a strictly nearer centre is taken, so on a tie the earlier offer stands.
    if (d >= attach->m_bestDistance)
        return FALSE;
    attach->m_best = m_centre;
    attach->m_bestDistance = d;
    attach->m_found = 1;
    attach->m_kind = kAttachCentre;
    attach->RecordOffer(this);
    return TRUE;
}

// Keeps a shape from attaching to its own centre while it is among the shapes listed as own. A
// null search record is passed on and refused by AttachCentre.
BOOL CCircle::AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams*)
{
    if (attach && attach->m_ownShapes && attach->m_ownShapes->ContainsShape(this))
        return FALSE;
    return AttachCentre(attach);
}

BOOL CCircle::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        ToSinglePoint(&point);
        if (!point.AttachNearest(attach))
            return FALSE;
        attach->RecordOffer(this);
        return TRUE;
    }
    const CDPoint& c = attach->m_cursor;
    BOOL taken = FALSE;
    auto offer = [&](const CDPoint& p, int kind) {
        const double e = p.Distance(c);
        if (e < attach->m_bestDistance) {
            attach->m_best = p;
            attach->m_bestDistance = e;
            attach->m_kind = kind;
            taken = TRUE;
        }
    };
    const BOOL nearest = attach->m_allowNearest || attach->m_nearestPoint;
    const BOOL perpendicular = attach->m_allowPerpendicular || attach->m_perpendicular;
    const BOOL tangent = attach->m_tangent;
    // If the outline itself is no nearer than the best so far, no point on it can win, and the
    // searches are skipped.
    if ((nearest || perpendicular || tangent) && DistanceTo(c, &attach->m_params, TRUE) < attach->m_bestDistance) {
        // In this mode the feet and touch points are constructed from the reference point, not the
        // cursor; the cursor only decides which of them is nearest.
        if (attach->m_mode == 2) {
            CDPoint points[2];
            int count = 0;
            if (perpendicular) {
                GetPointsOnCircle(attach->m_reference, points, &count, nullptr);
                for (int i = 0; i < count; ++i)
                    offer(points[i], kAttachPerpendicular);
            }
            if (tangent) {
                GetSpecialPoints(attach->m_reference, points, &count);
                for (int i = 0; i < count; ++i)
                    offer(points[i], kAttachTangent);
            }
        }
        CDPoint foot;
        double best = DBL_MAX;
        // In mode 1 the nearest point is reported as perpendicular or tangent when that was asked
        // for, with perpendicular taking precedence if both were.
        if (nearest && NearestPointForLocate(c, &foot, &best, nullptr))
            offer(foot, attach->m_mode == 1 && perpendicular ? kAttachPerpendicular
                        : attach->m_mode == 1 && tangent    ? kAttachTangent
                                                            : kAttachNearest);
    }
    // Kept outside the outline test because the centre can be much nearer: with radius 10 and the
    // cursor 1 from the centre, the outline is 9 away.
    if (attach->m_centres)
        offer(m_centre, kAttachCentre);
    if (taken) {
        attach->m_found = 1;
        attach->RecordOffer(this);
        // Done after the best distance has been updated, and only if this circle improved it.
        attach->NarrowSearchBox();
    }
    return taken;
}
