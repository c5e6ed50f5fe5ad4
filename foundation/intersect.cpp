/*
 * Completes, orders and merges intersection records held in a list. SetShapeRefs fills in the
 * newest records, counted from the tail, so it has to run after they are appended and before
 * SortAlong moves them. SortAlong puts the hits in order along one side and then joins neighbours
 * that describe the same hit. TakeApproaches moves records in from another list, and ownership
 * goes with them.
 */
#include "foundation/intersect.h"

#include <cmath>

#include "foundation/geomconst.h"

IMPLEMENT_DYNAMIC(CIntersect, CKVObject)
IMPLEMENT_SERIAL(CIntersectListD, CKVObListD, 1)

namespace {

// Parameters this close to each other, or the end of one piece and the start of the next,
// are one hit.
constexpr double kJointParameter = 0.999999;

// Strict, so equal records do not displace each other in the sort.
bool Before(const CIntersect::Side& a, const CIntersect::Side& b)
{
    return a.pieceIndex < b.pieceIndex || (a.pieceIndex == b.pieceIndex && a.parameter < b.parameter);
}

bool IsTouchA(int k) { return k == kHitTouchStartA || k == kHitTouchStartB; }
bool IsTouchB(int k) { return k == kHitTouchEndA || k == kHitTouchEndB; }

// A start touch and an end touch together make a crossing, as does a touch followed by a crossing.
// A hit along the shape gives way to the other kind; otherwise the earlier kind stays.
int MergedKind(int previous, int current)
{
    if (IsTouchA(previous) && (IsTouchB(current) || current == kHitCrossing))
        return kHitCrossing;
    if (IsTouchB(previous) && (IsTouchA(current) || current == kHitCrossing))
        return kHitCrossing;
    if (previous == kHitAlong)
        return current;
    return previous;
}

} // namespace

// A null entry counts towards n but is skipped. When the list is too short, the records it does
// have are still filled in before FALSE is returned.
BOOL CIntersectListD::SetShapeRefs(int n, CShape* shape, int pieceIndex, CShape* piece, int owned, BOOL alsoOuter,
                                   BOOL second)
{
    int done = 0;
    for (POSITION pos = GetTailPosition(); pos && done < n; ++done) {
        auto* record = static_cast<CIntersect*>(GetPrev(pos));
        if (!record)
            continue;
        CIntersect::Side& s = record->SideOf(second ? 2 : 1);
        s.shape = shape;
        s.pieceIndex = pieceIndex;
        s.piece = piece;
        s.pieceOwned = owned;
        if (alsoOuter) {
            s.outerPiece = piece;
            s.outerOwned = owned;
        }
    }
    return done >= n;
}

void CIntersectListD::SortAlong(int side)
{
    // Selection sort: the first of equal records stays first.
    POSITION sortedEnd = nullptr;   // last node of the sorted part
    for (int left = GetCount(); left > 0; --left) {
        POSITION start = sortedEnd;
        if (start)
            GetNext(start);
        else
            start = GetHeadPosition();
        POSITION best = start;
        for (POSITION pos = start; pos;) {
            POSITION here = pos;
            auto* record = static_cast<CIntersect*>(GetNext(pos));
            auto* bestRecord = static_cast<CIntersect*>(GetAt(best));
            // A real record always beats a null one, so null entries end up last.
            if (record && (!bestRecord || Before(record->SideOf(side), bestRecord->SideOf(side))))
                best = here;
        }
        CObject* moved = GetAt(best);
        RemoveAt(best);
        sortedEnd = sortedEnd ? InsertAfter(sortedEnd, moved) : AddHead(moved);
    }

    POSITION prevPos = GetHeadPosition();
    if (!prevPos)
        return;
    POSITION pos = prevPos;
    GetNext(pos);
    while (pos) {
        POSITION here = pos;
        auto* current = static_cast<CIntersect*>(GetNext(pos));
        auto* previous = static_cast<CIntersect*>(GetAt(prevPos));
        if (!current || !previous) {
            prevPos = here;
            continue;
        }
        const CIntersect::Side& p = previous->SideOf(side);
        const CIntersect::Side& c = current->SideOf(side);
        const bool samePiece = p.pieceIndex == c.pieceIndex && std::fabs(p.parameter - c.parameter) < kGeomTolerance;
        // The end of one piece and the start of the next: piece 2 at 1.0 and piece 3 at 0.0, with
        // points less than the tolerance apart.
        const bool joint = c.pieceIndex == p.pieceIndex + 1 && p.parameter - c.parameter > kJointParameter &&
                           CDPoint(previous->x, previous->y).Distance(CDPoint(current->x, current->y)) < kGeomTolerance;
        if (!samePiece && !joint) {
            prevPos = here;
            continue;
        }
        previous->x = (previous->x + current->x) / 2.0;
        previous->y = (previous->y + current->y) / 2.0;
        // A joint is kept as the end of the earlier piece. Only the sorted side's parameter
        // changes.
        previous->SideOf(side).parameter = samePiece ? (p.parameter + c.parameter) / 2.0 : 1.0;
        previous->kind = MergedKind(previous->kind, current->kind);
        // prevPos stays put, so the next record is compared with the merged one and a cluster
        // collapses into one hit.
        RemoveAt(here);
        delete current;
    }
}

void CIntersectListD::TakeApproaches(CIntersectListD& found, BOOL nearerThanTolerance)
{
    // An empty search leaves the list untouched, even when the flag is set.
    if (found.IsEmpty())
        return;
    if (nearerThanTolerance)
        DeleteAll();
    while (!found.IsEmpty()) {
        auto* record = static_cast<CIntersect*>(found.RemoveHead());
        if (!AddTailSafe(record))
            delete record;
    }
}
