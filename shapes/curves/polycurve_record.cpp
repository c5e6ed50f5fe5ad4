// The poly-curve's record, the node clean-up and the rebuild of its derived data.
#include <cmath>

#include "foundation/appsettings.h"
#include "foundation/extentunion.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "platform/base/exceptions.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"
#include "shapes/lines/line.h"
#include "foundation/recordschema.h"

// ---- the record --------------------------------------------------------------------------------

namespace {

// Every member that is a node has coordinates inside the coordinate range (null entries are
// tidied away later; members of other kinds are the record check's).
void RequireNodesWithinRange(CDPointTypeListD& nodes)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CObject* member = nodes.GetNext(pos);
        if (member && member->IsKindOf(RUNTIME_CLASS(CDPointType))) {
            auto* node = static_cast<CDPointType*>(member);
            RequireWithinRange({node->x, node->y});
        }
    }
}

bool AllMembersAreNodes(const CDPointTypeListD& nodes)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        if (const CObject* member = nodes.GetNext(pos); member && !member->IsKindOf(RUNTIME_CLASS(CDPointType)))
            return false;
    return true;
}

} // namespace

bool CPolyCurve::ReadsBack() const { return AllMembersAreNodes(m_nodes) && FollowsNodeGrammar(m_nodes); }

bool CPolyCurve::StoredValuesWithinRange(const CKVXForm& place, double) const
{
    // Every node is stored, the control nodes of its curves as well as the nodes on it.
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;) {
        const CObject* member = m_nodes.GetNext(pos);
        if (member && member->IsKindOf(RUNTIME_CLASS(CDPointType)) &&
            !PlacedPointWithinRange(place, static_cast<const CDPointType*>(member)->GetPoint()))
            return false;
    }
    return true;
}

void CPolyCurve::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (ar.IsStoring()) {
        // An empty poly-curve leaves no trace; the list archive skips it as not saveable.
        if (!HasNodes())
            return;
        CShape::SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        const WORD version =
            AppSettings().m_saveAsVersion < kPolyCurveSaveLevelCurrent ? kPolyCurveVersionOld : kPolyCurveVersionCurrent;
        ar << version;
        m_nodes.SerializeEx(ar, abortMode, abortFlag);
        PollAbort(abortMode, abortFlag);
        return;
    }
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    const WORD version = ReadSchema(ar, kPolyCurveVersionFirst, kPolyCurveVersionLast, this);
    if (version == kPolyCurveVersionFirst) {
        BYTE spare = 0;
        ar >> spare;
    }
    m_nodes.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // A coordinate that is not a number poisons every extent and crossing it meets; a broken
    // node order would be reported by every later walk. Both refuse the record as damaged, the
    // order the same way as the placing of an import does.
    RequireNodesWithinRange(m_nodes);
    if (!ReadsBack()) {
        // The drawing being opened tells once, for all the shapes it leaves out; the nodes go,
        // so that nothing walks them meanwhile.
        if (!CRangeTolerance::Open())
            ReportCorruptPath();
        m_nodes.DeleteAll();
        RefuseReadRecord();
        return;
    }
    // The rebuild's clean-up comes first: it makes the first node a move-to and drops repeats,
    // which a stored list may still need.
    TidyNodes();
    CTransformParams params(FALSE);
    params.m_abortMode = abortMode;
    params.m_abortFlag = 0;
    ApplyTransformParams(&params);
    *abortFlag = params.m_abortFlag;
    PollAbort(abortMode, abortFlag);
}

// ---- the node clean-up -------------------------------------------------------------------------

void CPolyCurve::TidyNodes()
{
    m_nodes.RemoveNulls();
    if (m_nodes.IsEmpty())
        return;
    POSITION pos = m_nodes.GetHeadPosition();
    POSITION previousPos = pos;
    CDPointType* previous = m_nodes.GetNextNode(pos);
    previous->type = kNodeMoveTo;
    CDPoint lastQuadControl;
    bool haveQuadControl = false;
    while (pos) {
        POSITION here = pos;
        CDPointType* node = m_nodes.GetNextNode(pos);
        const int type = node->type;
        const int before = previous->type;
        if (type == kNodeMoveTo && before == kNodeMoveTo) {
            m_nodes.RemoveAt(previousPos);
            delete previous;
        } else if ((type == kNodeMoveTo || type == kNodeLineTo)
                   && (before == kNodeLineTo || before == kNodeCubicEnd || before == kNodeQuadEnd)
                   && node->GetPoint().Equals(previous->GetPoint())) {
            // The node adds nothing: the previous node stays the one to compare with.
            m_nodes.RemoveAt(here);
            delete node;
            continue;
        } else if (type == kNodeQuadControl && before == kNodeQuadEnd && haveQuadControl) {
            CDPoint mid;
            mid.SetMidpoint(lastQuadControl, node->GetPoint());
            if (previous->GetPoint().Equals(mid)) {
                // The walk recreates an end on the midpoint of two consecutive controls.
                m_nodes.RemoveAt(previousPos);
                delete previous;
            }
        }
        if (type == kNodeQuadControl) {
            lastQuadControl = node->GetPoint();
            haveQuadControl = true;
        }
        previous = node;
        previousPos = here;
    }
}

// ---- the rebuild -------------------------------------------------------------------------------

void CPolyCurve::SetFlagsFromNodes(CTransformParams* params)
{
    m_degenerate = true;
    m_closed = TRUE;
    POSITION pos = m_nodes.GetHeadPosition();
    if (!pos) {
        m_closed = FALSE;
        return;
    }
    const CDPoint reference = m_nodes.GetNextNode(pos)->GetPoint();
    CDPoint subPathStart = reference;
    CDPoint previous = reference;
    while (pos && !(params && params->m_abortFlag)) {
        const CDPointType* node = m_nodes.GetNextNode(pos);
        const CDPoint p = node->GetPoint();
        if (p.x != reference.x || p.y != reference.y)
            m_degenerate = false;
        if (m_closed && node->type == kNodeMoveTo) {
            if (previous.NotEquals(subPathStart))
                m_closed = FALSE;
            subPathStart = p;
        }
        previous = p;
    }
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
    if (previous.NotEquals(subPathStart) || m_degenerate)
        m_closed = FALSE;
}

void CPolyCurve::ApplyTransformParams(CTransformParams* params)
{
    if (params) {
        if (params->IsAbortPending())
            return;
        params->m_abortFlag = 0;
    }
    m_storedExtent.SetEmpty();
    m_degenerate = true;
    TidyNodes();
    m_degenerate = m_nodes.GetCount() <= 1;

    CPolyCurveSegments scratch(m_layer);
    int kind = kSegmentPoint;
    POSITION current = nullptr, next = nullptr;
    CDPoint last;
    BeginSegments(&kind, &current, &next);
    bool any = false;
    while (kind >= 0) {
        CShape* segment = NextSegment(&scratch.point, &scratch.line, scratch.cubic, scratch.quadratic, &kind, &current, &next, &last);
        if (!segment)
            continue;
        CDRect extent;
        segment->GetStoredExtent(&extent);
        AddToExtent(m_storedExtent, any, extent);
    }
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);

    SetFlagsFromNodes(params);
    RecalcDisplayExtent();
    if (m_closed) {
        CIntersectParams fresh;
        RebuildFillGeometry(&fresh, params, FALSE);
    }
}
