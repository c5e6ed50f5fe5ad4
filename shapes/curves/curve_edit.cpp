// The curve taken apart: its fill and its dashes.
#include <cfloat>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/dashwalk.h"

namespace {

// Takes ownership of the shape: it goes into the list, or is deleted when there is no list. A null
// shape is passed over, so results of a failed allocation can be handed in unchecked.
void Append(CShapeList* out, CShape* shape)
{
    if (out && shape)
        out->AddShape(shape);
    else
        delete shape;
}

} // namespace

// Returns the number of pieces made, or -1 when nothing was taken apart. A filled closed curve is
// dealt with by its fill first; the dashes get their turn only when there is no such fill.
int CCurve::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!settings)
        return -1;
    if (!m_brush.IsEmpty() && IsClosed()) {
        if (m_brush.CanFillShape(this))
            return ExplodeFill(out, settings->kind, settings, nullptr);
        if (!settings->removeFills)
            return -1;
        // The body goes; what is left is the outline, exploded in its turn.
        std::unique_ptr<CCurve> outline(new (std::nothrow) CCurve(*this));
        if (!outline)
            return -1;
        outline->SetBrushRecalc(CShapeBrush());
        // The settings are copied so that the caller's stay as they are. For one level, removing
        // the fill already uses up that level: with line styles off, the inner call leaves the
        // dashes whole.
        CExplodeSettings once(*settings);
        if (settings->kind == kExplodeOneLevel)
            once.lineStyles = FALSE;
        const int made = outline->Explode(out, &once, params);
        if (made != -1)
            return made;
        // The inner call found nothing to break up, so the unfilled outline is itself the one
        // piece, and the list takes it over.
        Append(out, outline.release());
        return 1;
    }
    if (!settings->lineStyles)
        return -1;
    return ExplodeDashes(out, settings->lineTypes);
}

// Returns the number of dashes made, or -1 when the pen has no pattern to lay out, its line type
// is not in the list, or the walk refuses the pattern.
int CCurve::ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes)
{
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !IsBezier() || !lineTypes)
        return -1;
    const CLineType* type = lineTypes->FindById(m_pen.m_style);
    if (!type)
        return -1;
    CShapePen plain(m_pen);
    // Each dash becomes a curve of its own, so its pen must be plain: with the pattern left on,
    // every dash would be dashed again.
    plain.m_style = kPenStylePlain;
    plain.m_phase = 0;
    plain.m_reversed = 0;
    CIntersectParams params;
    // The walk and the clamping below use this same length, so a dash that reaches the end of the
    // curve gets parameter 1 exactly, without a search.
    const double length = GetLength();
    // Distances along the chords become parameters on the curve; each dash is the piece of the
    // curve between the parameters of its ends. The shared walk refuses patterns too short to
    // lay out (1e-6 or less), so no walk can run for ever.
    auto parameterAt = [&](double distance) {
        if (distance <= 0.0)
            return 0.0;
        if (distance >= length)
            return 1.0;
        double t = 1.0;
        CDPoint at;
        PointAtDistanceWithParameter(distance, &at, &t, &params);
        return t;
    };
    int made = 0;
    const bool walked = WalkDashLengths(length, m_pen, *type, [&](double from, double to) {
        auto* dash = new (std::nothrow) CCurve(m_kind, m_degree, &plain, nullptr, m_layer);
        if (!dash)
            return;
        GetSubCurve(parameterAt(from), parameterAt(to), dash);
        Append(out, dash);
        ++made;
    });
    return walked ? made : -1;
}

// ---- cutting ------------------------------------------------------------------------------------

namespace {

// Every crossing of the curve with the listed shapes, except the ends of identical shapes and
// crossings at the curve's own ends (counted into the two counters when given).
template <typename Take>
void ForEachCut(CCurve& curve, CShapeList* shapes, CIntersectParams* params, int* atStart, int* atEnd, Take take)
{
    if (!shapes)
        return;
    CIntersectParams local;
    if (params)
        local = *params;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* other = shapes->GetNextShape(pos);
        if (!other || other == &curve)
            continue;
        std::vector<CCurveCrossing> found;
        curve.Crossings(other, &found, &local);
        for (const CCurveCrossing& x : found) {
            if (x.kind == kCurveCrossIdentical)
                continue;
            // The end tests compare points within the tolerance, not parameters. On a closed
            // curve, where both ends meet, a crossing there counts at the start only, because the
            // start is tested first.
            if (x.point.Distance(curve.First()) < kGeomTolerance) {
                if (atStart)
                    ++*atStart;
                continue;
            }
            if (x.point.Distance(curve.Last()) < kGeomTolerance) {
                if (atEnd)
                    ++*atEnd;
                continue;
            }
            take(x);
        }
    }
}

} // namespace

// Makes the part between parameters a and b as a new curve with this one's pen, brush and layer.
// The caller owns it and must expect null when memory runs out.
CCurve* CCurve::NewPiece(double a, double b, const CDPoint& from, const CDPoint& to, BOOL carryPhase) const
{
    auto* piece = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
    if (!piece)
        return nullptr;
    GetSubCurve(a, b, piece);
    // The piece runs between exactly the cut points, not only near them.
    piece->m_points[0] = from;
    piece->m_points[piece->LastIndex()] = to;
    if (carryPhase && m_pen.IsPatterned()) {
        // A piece cut from inside keeps its dashes where they were: its phase is the one at the cut.
        CCurve before(m_kind, m_degree, &m_pen, nullptr, m_layer);
        GetSubCurve(0.0, a, &before);
        // The phase at the cut is read from a temporary curve that covers the part before it, from
        // 0 to a.
        piece->m_pen.m_phase = before.EndPhase();
    }
    // The end points were written straight into the array, so the values derived from them must be
    // worked out again.
    piece->Recalc();
    return piece;
}

int CCurve::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params, BOOL)
{
    if (m_degenerate || !IsBezier())
        return FALSE;
    CIntersectParams local;
    if (params)
        local = *params;
    local.ScaleToRect(m_storedExtent, FALSE);
    double t = 0.0, best = DBL_MAX;
    CDPoint foot;
    NearestOnChordsWithParameter(pick, &foot, &best, &t, &local);
    double lo = 0.0, hi = 1.0;
    CDPoint low = First(), high = Last();
    ForEachCut(*this, shapes, params, nullptr, nullptr, [&](const CCurveCrossing& x) {
        // A crossing exactly at the pick is the upper cut.
        if (t <= x.t && x.t < hi) {
            hi = x.t;
            high = x.point;
        } else if (lo < x.t && x.t < t) {
            lo = x.t;
            low = x.point;
        }
    });
    BOOL added = FALSE;
    // A side without a cut still has the curve's own end here and leaves no piece. The lower piece
    // starts where the curve does, so it needs no phase carried over; the upper one does.
    if (low.NotEquals(First())) {
        Append(results, NewPiece(0.0, lo, First(), low, FALSE));
        added = TRUE;
    }
    if (high.NotEquals(Last())) {
        Append(results, NewPiece(hi, 1.0, high, Last(), TRUE));
        added = TRUE;
    }
    return added;
}

// Adds the part from the lowest inner crossing to the curve's end: crossings at 0.3 and 0.8 give
// 0.3 to 1. Crossings at the ends are only counted, and without an inner one it returns FALSE.
BOOL CCurve::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                                 int* hitsAtEnd)
{
    // The counters are cleared before any early return, so they hold zeros even for a curve that
    // is not walked.
    if (hitsAtStart)
        *hitsAtStart = 0;
    if (hitsAtEnd)
        *hitsAtEnd = 0;
    if (m_degenerate || !IsBezier())
        return FALSE;
    double hi = 1.0;
    CDPoint high = Last();
    ForEachCut(*this, shapes, params, hitsAtStart, hitsAtEnd, [&](const CCurveCrossing& x) {
        if (x.t < hi) {
            hi = x.t;
            high = x.point;
        }
    });
    if (high.Equals(Last()))
        return FALSE;
    Append(results, NewPiece(hi, 1.0, high, Last(), TRUE));
    return TRUE;
}

// The mirror of ExtendToShape: the part from the curve's start to the highest inner crossing, so
// crossings at 0.3 and 0.8 give 0 to 0.8.
BOOL CCurve::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                               int* hitsAtEnd)
{
    if (hitsAtStart)
        *hitsAtStart = 0;
    if (hitsAtEnd)
        *hitsAtEnd = 0;
    if (m_degenerate || !IsBezier())
        return FALSE;
    double lo = 0.0;
    CDPoint low = First();
    ForEachCut(*this, shapes, params, hitsAtStart, hitsAtEnd, [&](const CCurveCrossing& x) {
        if (x.t > lo) {
            lo = x.t;
            low = x.point;
        }
    });
    if (low.Equals(First()))
        return FALSE;
    Append(results, NewPiece(0.0, lo, First(), low, FALSE));
    return TRUE;
}

// The parameters must rise: 0.2 to 0.6 gives a piece, 0.6 to 0.2 gives null. The caller owns the
// result.
CShape* CCurve::MakePieceBetween(const CDPoint& from, int, double fromParam, const CDPoint& to, int, double toParam)
{
    if (!IsBezier())
        return nullptr;
    if (fromParam < toParam)
        return NewPiece(fromParam, toParam, from, to, FALSE);
    // Two distinct points can share one parameter; there is no stretch of curve between them, so a
    // straight piece joins them.
    if (fromParam == toParam && from.NotEquals(to)) {
        auto* piece = new (std::nothrow) CCurve(m_kind, m_degree, &m_pen, &m_brush, m_layer);
        if (piece)
            piece->SetStraight(from, to);
        return piece;
    }
    return nullptr;
}
