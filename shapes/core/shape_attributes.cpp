// The base answers that work through a shape's own queries: attributes applied and read back,
// the point a collapsed shape stands for, end points, attach offers and construction points.
#include <algorithm>
#include <climits>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"

namespace {
// Status values of the construction-point commands.
constexpr int kPointsDone = 0;
// Set when the point can't be allocated and also when the list refuses to take it.
constexpr int kPointsNoMemory = 1;
// Covers both a distance past the end of the shape and a shape that gives no point at the distance
// asked for.
constexpr int kPointsNotFound = 2;
// How far past its end a distance may reach and still count as on the shape.
constexpr double kPointsEndTolerance = 1e-6;

// A marked construction point at the distance along the shape, appended to the list.
BOOL AddPointAtDistance(CShape* shape, double distance, CShapeList* out, CIntersectParams* ctx, int layerId,
                        int* status)
{
    CDPoint at;
    double angle = 0.0;
    if (!shape->PointAtDistance(distance, &at, &angle, ctx)) {
        // A shape without length answers no distance along it, not even 0: its start stands for it.
        if (distance != 0.0 || !(shape->GetStartPoint(&at) || shape->GetDegeneratePoint(&at))) {
            *status = kPointsNotFound;
            return FALSE;
        }
    }
    CShapeBrush none;
    auto* point = new (std::nothrow) CSinglePoint(at, CShapePen(), none, layerId, kPointMarked);
    // Once appended, the point belongs to the list. If the append fails it is still ours, so it is
    // deleted here; after a failed allocation the delete is a harmless no-op on null.
    if (!point || !out->AddTailSafe(point)) {
        delete point;
        *status = kPointsNoMemory;
        return FALSE;
    }
    return TRUE;
}

// The located shape copied for measuring, running away from the pick point.
CShape* MeasuringCopy(const CToolRequest* request)
{
    if (!request || !request->m_shape)
        return nullptr;
    int stopBefore = 0;
    int stopAfter = 0;
    int failed = 0;
    // The piece is the one nearest the pick: no member of the shape is named.
    CLocate pick;
    pick.m_point = request->m_pick;
    pick.m_memberIndex = 0;
    // The copy belongs to the caller, who must delete it. Working on a copy is what lets the
    // direction be reversed below without touching the located shape.
    CShape* copy = request->m_shape->DuplicateWithFlags(&pick, request->m_singleLines ? 1 : 0, 0, 0, 0, &stopBefore,
                                                        &stopAfter, &failed);
    if (!copy)
        return nullptr;
    CDPoint start;
    CDPoint end;
    // With ends at 0 and 10 and a pick at 9, the end is 1 away and the start 9, so the copy is
    // reversed and distances count from 10. Equal distances, as when both ends coincide, keep the
    // direction.
    if (copy->GetStartPoint(&start) && copy->GetEndPoint(&end)
        && end.Distance(request->m_pick) < start.Distance(request->m_pick))
        copy->ReverseDirection(0);
    return copy;
}
}  // namespace

// Returns TRUE only when the point becomes the new best. The value in m_bestDistance before the
// first offer acts as the reach, so it must be set beforehand.
BOOL OfferAttachPoint(CAttach* attach, const CDPoint& point, int kind, CIntersectParams*)
{
    if (!attach)
        return FALSE;
    if (attach->m_excludedPoints && attach->m_excludedPoints->Contains(point))
        return FALSE;
    const double d = point.Distance(attach->m_cursor);
    // A tie is refused, so of two equally near points the one offered first stays.
    if (d >= attach->m_bestDistance)
        return FALSE;
    attach->m_best = point;
    attach->m_bestDistance = d;
    attach->m_found = 1;
    attach->m_kind = kind;
    return TRUE;
}

BOOL CShape::AttachToShape(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    // Shapes listed as the request's own offer only their end points; the others go through the
    // nearest-point search.
    if (attach->m_ownShapes && attach->m_ownShapes->Contains(this))
        return AttachEndPoints(attach, ctx);
    return AttachNearest(attach);
}

// The result is not a success flag: TRUE means that removing the fill left a shape without a pen,
// so nothing of it would show.
BOOL CShape::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    if (!request)
        return FALSE;
    // This must come before the colour lookup, which reads m_layer, so that the shape gets the
    // colour of its new layer.
    if (request->m_applyLayer)
        SetLayer(request->m_layer, layers);
    BOOL layerColoured = FALSE;
    COLORREF layerColour = 0;
    if (layers && layers->GetLayerColour(m_layer, &layerColour))
        layerColoured = TRUE;
    const BOOL copper = IsOnCopperLayer();
    // Changes are gathered in copies, so the old pen and brush remain for the comparisons below
    // and the recalculation is skipped when nothing differs.
    CShapePen pen(m_pen);
    CShapeBrush brush(m_brush);
    // On copper the request's pen and fill are ignored, though the layer's colour still applies.
    if (!copper) {
        if (request->m_applyPen)
            pen = request->m_pen;
        // Applied after the whole pen, so a separate colour replaces the one that came with it.
        if (request->m_applyPenColour)
            pen.m_colour = request->m_penColour;
    }
    // The layer's own colour wins over the request's.
    if (layerColoured)
        pen.m_colour = layerColour;
    BOOL invisible = FALSE;
    if (!copper) {
        if (request->m_applyFill) {
            brush = request->m_brush;
            // The flag is only raised here, never cleared, so a request applied to several shapes
            // tells whether the fill of at least one changed.
            if (brush.Differs(m_brush))
                request->m_fillChanged = 1;
            if (brush.IsEmpty() && !m_brush.IsEmpty() && m_pen.IsNone())
                invisible = TRUE;
        }
        if (request->m_applyFillColour) {
            brush.SetFillColour(request->m_fillColour);
            if (brush.IsSolid())
                request->m_fillChanged = 1;
        }
    }
    if (layerColoured && !brush.IsEmpty())
        brush.SetFillColour(layerColour);
    if (pen.Differs(m_pen) || brush.Differs(m_brush))
        SetPenAndBrushRecalc(pen, brush);
    return invisible;
}

// The request's apply flags are left alone; the caller sets those for the values it wants to pass
// on to ApplyAttributes.
BOOL CShape::GetAttributes(CAttributeRequest* request) const
{
    if (!request)
        return FALSE;
    request->m_layer = m_layer;
    request->m_brush.CopyFrom(m_brush);
    request->m_pen.CopyFrom(m_pen);
    return TRUE;
}

// Answers only for a collapsed shape; on FALSE the caller's point is unchanged.
BOOL CShape::ToSinglePoint(CSinglePoint* point) const
{
    CDPoint at;
    if (!point || !m_degenerate || !GetDegeneratePoint(&at))
        return FALSE;
    CShapeBrush none;
    const CSinglePoint stand(at, m_pen, none, m_layer, kPointGeometric);
    point->CopyFrom(stand);
    point->Recalc();
    return TRUE;
}

void CShape::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.CollectEndPoints(points, params, failed);
        return;
    }
    // The local flag stands in when the caller passes none, so a failed first append still stops
    // the second.
    int localFailed = 0;
    int* fail = failed ? failed : &localFailed;
    *fail = 0;
    if (!points)
        return;
    CDPoint p;
    if (GetStartPoint(&p))
        points->AddUnique(p, fail);
    if (!*fail && GetEndPoint(&p))
        points->AddUnique(p, fail);
}

// Returns the number of points made. For length 10, distance 3 and count 5, points land at 3, 6
// and 9; 12 is past the end, so the status becomes kPointsNotFound and the result is 3. Points
// already appended stay in the list.
int CShape::MarkDistancesAlong(CToolRequest* request, CShapeList* out, CIntersectParams* ctx, int* status,
                               int layerId)
{
    int localStatus = kPointsDone;
    int* state = status ? status : &localStatus;
    *state = kPointsDone;
    if (!out)
        return 0;
    CShape* copy = MeasuringCopy(request);
    if (!copy)
        return 0;
    // The kinds answer a distance past their end by running on along the last direction; the
    // row stops at the end instead.
    const double length = copy->GetLength();
    int made = 0;
    for (int i = 1; i <= request->m_count && *state == kPointsDone; ++i) {
        // Multiplying afresh keeps rounding errors from adding up along the row.
        const double distance = i * request->m_distance;
        // Three steps of 0.1 come out slightly above 0.3 in floating point; the tolerance keeps
        // that last point on a shape of length 0.3.
        if (distance > length + kPointsEndTolerance) {
            *state = kPointsNotFound;
            break;
        }
        if (AddPointAtDistance(copy, distance, out, ctx, layerId, state))
            ++made;
    }
    delete copy;
    return made;
}

// For length 12 and 4 divisions the step is 3: an open shape gets points at 3, 6 and 9, a closed
// one also at 0, where its parts meet.
int CShape::DivideObject(CToolRequest* request, CShapeList* out, CIntersectParams* ctx, int* status, int layerId)
{
    int localStatus = kPointsDone;
    int* state = status ? status : &localStatus;
    *state = kPointsDone;
    if (!out)
        return 0;
    CShape* copy = MeasuringCopy(request);
    if (!copy)
        return 0;
    const double length = copy->GetLength();
    const double n = request->m_divisions;
    const double step = length / n;
    int made = 0;
    // A shape without length can't be divided and gets a single point at distance 0, which the
    // helper can answer from its start.
    if (length > 0.0 && step > 0.0) {
        // The cap comes before the cast, because converting a double too large for an int is
        // undefined.
        const int parts = static_cast<int>(std::min(n, static_cast<double>(INT_MAX)));
        const int first = copy->IsClosed() ? 0 : 1;
        for (int i = first; i < parts; ++i) {
            // Each point has its own status, so one failure doesn't end the loop; the caller sees
            // the last failure, and later successes don't wipe it out.
            int pointStatus = kPointsDone;
            if (AddPointAtDistance(copy, i * step, out, ctx, layerId, &pointStatus))
                ++made;
            else
                *state = pointStatus;
        }
    } else if (AddPointAtDistance(copy, 0.0, out, ctx, layerId, state)) {
        ++made;
    }
    delete copy;
    return made;
}
