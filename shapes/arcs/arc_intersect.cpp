// The arc's meetings as records naming both shapes, and its closest contacts with a shape it
// does not meet. Both start from the embedded circle and keep what lies on the arc's span.
#include <cfloat>
#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

int CArc::IntersectRecords(CShape* other, CIntersectListD* out, CShapeList* temporaries, CIntersectParams* params,
                           int swap)
{
    if (params)
        params->m_result = kIntersectNone;
    if (!other)
        return 0;
    auto* otherArc = dynamic_cast<CArc*>(other);
    auto* otherCircle = dynamic_cast<CCircle*>(other);
    // A filled partner meets as its outline and keeps the piece its records name alive itself.
    if (otherCircle && otherCircle->HasFill())
        return otherCircle->IntersectRecords(this, out, temporaries, params, !swap);
    if (otherArc && otherArc->m_closing && !m_closing)
        return otherArc->IntersectRecords(this, out, temporaries, params, !swap);
    CDPointTypeListD points(100);
    const int n = IntersectWithShape(other, &points, params);
    // A chord or pie meets others along its closing shape: that is the piece the records name,
    // while the arc stays the shape that was asked.
    CShape* piece = m_closing ? m_closing : this;
    const int kept = AppendPointRecords(points, piece, other, out, swap != 0);
    points.DeleteAll();
    if (m_closing && out)
        out->SetShapeRefs(kept, this, 1, m_closing, 0, TRUE, swap != 0);
    if (otherArc && otherArc->m_closing && out)
        out->SetShapeRefs(kept, otherArc, 1, otherArc->m_closing, 0, TRUE, swap == 0);
    return n;
}

void CArc::IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                            CIntersectParams* params)
{
    if (!other || !list || m_degenerate || other->IsDegenerate() || ExtentsDisjointBy(other, tolerance, params) ||
        dynamic_cast<CSinglePoint*>(other))
        return;
    auto* otherArc = dynamic_cast<CArc*>(other);
    const bool round = otherArc || dynamic_cast<CCircle*>(other);
    if (!round && !dynamic_cast<CLine*>(other) && !dynamic_cast<CFreeLine*>(other)) {
        // The partner lists itself first; this arc was asked, so it goes first.
        const int before = static_cast<int>(list->GetCount());
        other->IntersectionList(this, tolerance, list, scratch, params);
        SwapRecordSides(list, static_cast<int>(list->GetCount()) - before);
        return;
    }
    // The circles meet or come closest somewhere; only what lies on the arc (and on the other
    // arc) is a contact of the arcs.
    CIntersectListD local(10);
    m_circle.IntersectionList(otherArc ? &otherArc->m_circle : other, tolerance, &local, scratch, params);
    int kept = 0;
    for (POSITION pos = local.GetHeadPosition(); pos;) {
        CIntersect* record = local.GetNextRecord(pos);
        const CDPoint at(record->x, record->y);
        if (!IsOnCircle(at) || (otherArc && !otherArc->IsOnCircle(at))) {
            delete record;
            continue;
        }
        record->first.shape = record->first.piece = record->first.outerPiece = this;
        record->first.parameter = ProjectPoint(at);
        if (otherArc) {
            record->second.shape = record->second.piece = record->second.outerPiece = otherArc;
            record->second.parameter = otherArc->ProjectPoint(at);
        }
        if (list->AddTailSafe(record))
            ++kept;
        else
            delete record;
    }
    local.RemoveAll();
    if (kept > 0)
        return;
    // Nothing on the span: the ends come closest. A nearer end empties the list, an equal one
    // joins it.
    double best = tolerance;
    auto offer = [&](const CDPoint& end, double param, CShape* from, CShape* to, BOOL second) {
        CDPoint nearest;
        double d = DBL_MAX;
        CIntersectParams fresh;
        if (!to->NearestPointForLocate(end, &nearest, &d, &fresh) || d > best)
            return;
        if (d < best)
            list->DeleteAll();
        best = d;
        CDPoint mid;
        mid.SetMidpoint(end, nearest);
        CIntersect* record =
            NewPairRecord(mid, kCircleHitApproach, from, param, to, to->ProjectPoint(nearest), second);
        if (record && !list->AddTailSafe(record))
            delete record;
    };
    offer(Start(), 0.0, this, other, FALSE);
    offer(m_end, 1.0, this, other, FALSE);
    // Between two arcs the other's ends may come closer than either of this arc's.
    if (otherArc) {
        offer(otherArc->Start(), 0.0, otherArc, this, TRUE);
        offer(otherArc->m_end, 1.0, otherArc, this, TRUE);
    }
}
