// Snapping onto a curve: its ends, its nearest point, the foot of a perpendicular.
#include <cfloat>

#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"

// Offers a curve's snap points to a CAttach and answers whether a given point list holds its end.
// AttachEndPoints offers the two ends and then narrows the search box. AttachNearest first looks
// for the nearest point on the chords and turns to the ends only if that search has not settled
// the matter. Both work on the caller's CAttach, whose flags say which kinds of point are wanted.
BOOL CCurve::AttachEndPoints(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    BOOL taken = FALSE;
    if (attach->m_nodes && OfferAttachPoint(attach, m_points[0], kAttachEndPoint, ctx))
        taken = TRUE;
    if (attach->m_endPoints && OfferAttachPoint(attach, Last(), kAttachEndPoint, ctx))
        taken = TRUE;
    if (!taken)
        return FALSE;
    // The shape pointers are written after ClearResult so that clearing cannot undo them.
    attach->ClearResult();
    attach->m_foundShape = this;
    attach->m_displayShape = this;
    return attach->NarrowSearchBox();
}

BOOL CCurve::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        ToSinglePoint(&point);
        if (!point.AttachNearest(attach))
            return FALSE;
        attach->m_foundShape = this;
        attach->m_displayShape = this;
        return TRUE;
    }
    const CDPoint& c = attach->m_cursor;
    BOOL taken = FALSE;
    BOOL settled = FALSE;
    // This overwrites the result without comparing distances, so each caller has to test for a
    // nearer point first.
    auto offer = [&](const CDPoint& p, double d, int kind) {
        attach->m_best = p;
        attach->m_bestDistance = d;
        attach->m_found = 1;
        attach->m_kind = kind;
        taken = TRUE;
    };
    if (attach->m_allowNearest || attach->m_allowPerpendicular) {
        // Scaling changes the parameters, so it is done on a copy and the ones in attach stay as
        // they were.
        CIntersectParams params = attach->m_params;
        params.ScaleToRect(m_storedExtent, FALSE);
        CDPoint foot;
        double best = attach->m_bestDistance;
        if (NearestOnChords(c, &foot, &best, &params, FALSE) && best < attach->m_bestDistance) {
            switch (attach->m_mode) {
            case 0:
                if (attach->m_allowNearest) {
                    offer(foot, best, kAttachNearest);
                    settled = TRUE;
                }
                break;
            case 1:
                offer(foot, best,
                      attach->m_allowPerpendicular ? kAttachPerpendicular
                                                   : (attach->m_tangent ? kAttachTangent : kAttachNearest));
                settled = TRUE;
                break;
            case 2:
                if (attach->m_allowPerpendicular)
                    offer(foot, best, kAttachPerpendicular);
                // With both flags set this second offer replaces the perpendicular one, at the
                // same foot and distance. With only the perpendicular allowed, the ends still get
                // their turn below.
                if (attach->m_allowNearest) {
                    offer(foot, best, kAttachNearest);
                    settled = TRUE;
                }
                break;
            case 3:
                if (attach->m_allowPerpendicular) {
                    offer(c, best, kAttachPerpendicular);
                } else if (attach->m_allowNearest) {
                    offer(foot, best, kAttachNearest);
                    settled = TRUE;
                }
                break;
            default:
                break;
            }
        }
    }
    if (!settled) {
        // Each offer lowers m_bestDistance. From a best of 5, a start at 4 is taken and an end at
        // 3 then replaces it, while an end at exactly 4 would leave the start in place.
        if (attach->m_nodes && m_points[0].Distance(c) < attach->m_bestDistance)
            offer(m_points[0], m_points[0].Distance(c), kAttachEndPoint);
        if (attach->m_endPoints && Last().Distance(c) < attach->m_bestDistance)
            offer(Last(), Last().Distance(c), kAttachEndPoint);
    }
    if (!taken)
        return FALSE;
    attach->RecordOffer(this);
    return TRUE;
}

BOOL CCurve::IsNodeInList(CDPointList* points, CIntersectParams*)
{
    // Only the end point counts: the start belongs to the segment before it.
    return points && !m_degenerate && points->Contains(Last());
}
