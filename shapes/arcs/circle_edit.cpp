// Cutting a circle into arcs: deleting the part between two cuts, trimming to the first or last
// cut, the piece between two points, the half circle near a pick, construction points at angle
// steps, and exploding into dashes or fill shapes.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"

namespace {

// Larger than any angle difference: the searches below start from it.
constexpr double kNoCut = 9.4247779605;

// Takes ownership of the shape either way: the list holds it, or it is deleted when there is no
// list. Callers must not touch the shape afterwards.
void Append(CShapeList* out, CShape* shape)
{
    if (out && shape)
        out->AddShape(shape);
    else
        delete shape;
}

} // namespace

// Cuts arrive in list order, shape by shape, not sorted round the circle, and a point shared by
// two shapes is visited twice. Visitors therefore keep their own smallest or largest angle instead
// of relying on the order.
template <typename Visit>
void CCircle::ForEachCut(CShapeList* shapes, CIntersectParams* params, Visit visit)
{
    if (!shapes)
        return;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* shape = shapes->GetNextShape(pos);
        if (!shape || shape == this)
            continue;
        CDPointTypeListD hits(100);
        // Each shape gets a fresh copy, so whatever one intersection changes in the parameters
        // does not carry over to the next or back to the caller.
        CIntersectParams local = params ? *params : CIntersectParams();
        IntersectWithShape(shape, &hits, &local);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* node = hits.GetNextNode(h);
            // Shapes that coincide over a stretch give no cut.
            if (node && node->type != kIntersectEndPoint)
                visit(CDPoint(node->x, node->y));
        }
        hits.DeleteAll();
    }
}

// The caller owns the arc, which is null when memory runs out. Only a piece that keeps a non-empty
// brush becomes a pie; otherwise it is open.
CArc* CCircle::NewArcPiece(const CDPoint& from, const CDPoint& to, BOOL phaseAtStart, BOOL withBrush) const
{
    CShapePen pen(m_pen);
    // A patterned pen starts its pattern at the start of the arc. Taking the phase at the new
    // start lets the dashes stay where they lay on the circle.
    if (phaseAtStart && m_pen.IsPatterned())
        pen.m_phase = static_cast<BYTE>(const_cast<CCircle*>(this)->TestPointOnOutline(from, 0));
    const CShapeBrush empty;
    const int kind = withBrush && !m_brush.IsEmpty() ? kArcPie : kArcOpen;
    return new (std::nothrow) CArc(m_centre, from, to, m_direction, &pen, withBrush ? &m_brush : &empty, kind,
                                   m_layer);
}

// Angles are measured from the pick in the circle's own direction, so the smallest is the next cut
// and the largest the one just behind. With cuts 30, 200 and 300 degrees on from the pick, the arc
// kept runs from 30 to 300 and the 60 degrees around the pick go.
int CCircle::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL)
{
    if (m_degenerate)
        return FALSE;
    const double pickAngle = m_centre.AngleTo(pick);
    CDPoint first = m_radiusPoint, last = m_radiusPoint;
    double smallest = kNoCut, largest = -kNoCut;
    ForEachCut(shapes, params, [&](const CDPoint& x) {
        const double d = AngleDifference(pickAngle, m_centre.AngleTo(x), m_direction);
        if (d > largest) {
            largest = d;
            last = x;
        }
        if (d < smallest) {
            smallest = d;
            first = x;
        }
    });
    // With no cut both points are still the radius point, and a single cut sets both to itself.
    // Two distinct cuts are needed to bound a part.
    if (first.Equals(last))
        return FALSE;
    // What is kept runs from the first cut after the pick round to the last one before it.
    CArc* kept = NewArcPiece(first, last, TRUE, TRUE);
    if (!kept)
        return FALSE;
    Append(results, kept);
    return TRUE;
}

// With trimStart the arc kept runs from the first cut to the radius point, otherwise from the
// radius point to the last cut. For cuts at 40 and 250 degrees past the start that gives 40 to
// 360, or 0 to 250. The hit counters are added to, not reset, so the caller sets them beforehand.
int CCircle::TrimToCuts(CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL trimStart,
                        int* hitsAtStart, int* hitsAtEnd)
{
    if (m_degenerate)
        return FALSE;
    double best = trimStart ? kNoCut : -kNoCut;
    CDPoint cut = m_radiusPoint;
    ForEachCut(shapes, params, [&](const CDPoint& x) {
        // The circle both starts and ends at the radius point, so a cut there counts for both
        // ends. It must not compete below, where its difference near zero or a full turn would win
        // and trim nothing.
        if (x.Distance(m_radiusPoint) < kGeomTolerance) {
            if (hitsAtStart)
                ++*hitsAtStart;
            if (hitsAtEnd)
                ++*hitsAtEnd;
            return;
        }
        const double d = AngleDifference(m_startAngle, m_centre.AngleTo(x), m_direction);
        if (trimStart ? d < best : d > best) {
            best = d;
            cut = x;
        }
    });
    if (cut.Equals(m_radiusPoint))
        return FALSE;
    // Only a moved start needs a new pen phase; an arc that still begins at the radius point keeps
    // the circle's own.
    CArc* piece = trimStart ? NewArcPiece(cut, m_radiusPoint, TRUE, TRUE) : NewArcPiece(m_radiusPoint, cut, FALSE, TRUE);
    if (!piece)
        return FALSE;
    Append(results, piece);
    return TRUE;
}

// A closed circle has no free end to lengthen, so this drops the stretch from the radius point to
// the first cut.
BOOL CCircle::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                            int* hitsAtEnd)
{
    return TrimToCuts(shapes, results, params, TRUE, hitsAtStart, hitsAtEnd);
}

// Moves the end only: the arc still starts at the radius point and stops at the last cut.
BOOL CCircle::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                                int* hitsAtEnd)
{
    return TrimToCuts(shapes, results, params, FALSE, hitsAtStart, hitsAtEnd);
}

CShape* CCircle::MakePieceBetween(const CDPoint& from, int, double, const CDPoint& to, int, double)
{
    // Equal ends mean the full turn, which is returned as a circle because an arc with coincident
    // ends could also be read as empty.
    if (from.Equals(to))
        return CopyOf(*this);
    return new (std::nothrow) CArc(m_centre, from, to, m_direction, &m_pen, &m_brush, kArcOpen, m_layer);
}

CArc* CCircle::HalfCircleNear(const CDPoint& point) const
{
    if (m_degenerate)
        return nullptr;
    const double a = m_centre.AngleTo(point);
    const int s = Sign();
    const CShapeBrush empty;
    // The sign swaps the ends with the direction, so the pick is always mid-arc. For a pick at 90
    // degrees the arc runs from 0 to 180 anticlockwise, or from 180 to 0 clockwise.
    return new (std::nothrow) CArc(m_centre, PointAtAngle(a - s * kHalfPi), PointAtAngle(a + s * kHalfPi),
                                   m_direction, &m_pen, &empty, kArcOpen, m_layer);
}

// Counting starts at one, so the radius point itself is not marked: a step of 90 with count 3
// marks 90, 180 and 270 degrees past it. Steps beyond a full turn land on earlier points again.
int CCircle::MarkAngles(double stepDegrees, int count, CShapeList* out, int layerId, int* failed) const
{
    if (m_degenerate || count <= 0)
        return 0;
    const double step = stepDegrees * kPi / 180.0;
    const CShapePen black(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0);
    int made = 0;
    for (int i = 1; i <= count; ++i) {
        // The steps go anticlockwise whatever way the circle runs.
        auto* point = new (std::nothrow) CSinglePoint(PointAtAngle(m_startAngle + i * step), black, CShapeBrush(),
                                                      layerId == kLayerAny ? m_layer : layerId, kPointMarked);
        // Points already added stay in the list and are counted. The flag is only ever set here,
        // so the caller clears it first.
        if (!point) {
            if (failed)
                *failed = 1;
            break;
        }
        Append(out, point);
        ++made;
    }
    return made;
}

// Returns -1 when there is nothing to explode, otherwise a count of the shapes made.
int CCircle::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!settings)
        return -1;
    if (!m_brush.IsEmpty()) {
        if (m_brush.CanFillShape(this))
            return ExplodeFill(out, settings->kind, settings, nullptr);
        if (!settings->removeFills)
            return -1;
        // The body goes; what is left is the outline, exploded in its turn.
        CCircle outline(m_direction, &m_pen, nullptr, m_layer);
        outline.m_centre = m_centre;
        outline.m_radiusPoint = m_radiusPoint;
        outline.Recalc();
        CExplodeSettings once(*settings);
        // One level removes the body only. With line styles off in this copy, the nested call
        // returns -1 and the outline is added below as a whole circle.
        if (settings->kind == kExplodeOneLevel)
            once.lineStyles = FALSE;
        const int made = outline.Explode(out, &once, params);
        if (made != -1)
            return made;
        Append(out, CopyOf(outline));
        return 1;
    }
    if (!settings->lineStyles || m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !settings->lineTypes)
        return -1;
    const CLineType* type = settings->lineTypes->FindById(m_pen.m_style);
    if (!type)
        return -1;
    // The pattern is now in the geometry, so each dash gets a plain pen; keeping the style would
    // break the dashes up again.
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    plain.m_phase = 0;
    plain.m_reversed = 0;
    const CShapeBrush empty;
    const int s = Sign();
    int made = 0;
    // The shared walk refuses patterns too short to lay out, so no walk can run for ever.
    const bool walked = WalkCircleDashes(*type, [&](double from, double to) {
        auto* dash = new (std::nothrow) CArc(m_centre, PointAtAngle(m_startAngle + s * from),
                                             PointAtAngle(m_startAngle + s * to), m_direction, &plain, &empty,
                                             kArcOpen, m_layer);
        // A dash that cannot be allocated is left out of the count while the walk goes on.
        if (dash) {
            Append(out, dash);
            ++made;
        }
    });
    return walked ? made : -1;
}
