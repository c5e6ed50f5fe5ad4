// Construction points round an arc or a circle: count points at equal angle steps on the full
// circle, each step added anticlockwise whatever the shape's own direction.
#include <cmath>
#include <new>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"

namespace {
constexpr int kRoundPointsDone = 0;
constexpr int kRoundPointsNoMemory = 1;

// Returns how many points reached the list. When memory runs out it stops there: the points
// already appended stay in out, and *status tells a short run from a complete one.
int MarkPointsRound(const CDPoint& centre, double radius, double startAngle, const CToolRequest& request,
                    CShapeList* out, int* status, int layerId)
{
    *status = kRoundPointsDone;
    const double step = DegreesToRadians(request.m_angle);
    int made = 0;
    for (int i = 1; i <= request.m_count; ++i) {
        // Counting from 1 leaves out the start angle itself: from 0 with steps of 90 degrees and a
        // count of 4, the points fall at 90, 180, 270 and 360, the last back on the start.
        const CDPoint at = arcsupport::OnCircle(centre, radius, startAngle + i * step);
        auto* point = new (std::nothrow) CSinglePoint(at, CShapePen(), CShapeBrush(), layerId, kPointMarked);
        if (!point || !out->AddTailSafe(point)) {
            // A point the list did not take still belongs to this function; deleting null does
            // nothing.
            delete point;
            *status = kRoundPointsNoMemory;
            break;
        }
        ++made;
    }
    return made;
}
}  // namespace

int CArc::MarkAnglesAround(CToolRequest* request, CShapeList* out, CIntersectParams*, int* status, int layerId)
{
    int local = kRoundPointsDone;
    int* state = status ? status : &local;
    *state = kRoundPointsDone;
    if (!request || !out || m_degenerate)
        return 0;
    const CDPoint& centre = Centre();
    // The steps count from whichever end of the arc lies nearer the pick; on a tie the start is
    // used.
    const bool fromEnd = m_end.Distance(request->m_pick) < Start().Distance(request->m_pick);
    const double startAngle = centre.AngleTo(fromEnd ? m_end : Start());
    return MarkPointsRound(centre, m_radius, startAngle, *request, out, state, layerId == -1 ? m_layer : layerId);
}

int CCircle::MarkAnglesAround(CToolRequest* request, CShapeList* out, CIntersectParams*, int* status, int layerId)
{
    int local = kRoundPointsDone;
    int* state = status ? status : &local;
    *state = kRoundPointsDone;
    if (!request || !out || m_degenerate)
        return 0;
    // A circle has no ends to choose between, so the steps count from its radius point. A layerId
    // of -1 puts the points on the circle's own layer.
    return MarkPointsRound(m_centre, m_radius, m_centre.AngleTo(m_radiusPoint), *request, out, state,
                           layerId == -1 ? m_layer : layerId);
}
