/*
 * Makes intersection records and edits them in place once they are in a list. New records go on at
 * the tail, and the two editing functions walk back from the tail over a given number of them, so
 * they must run before anything else is appended. The count AppendPointRecords returns is the
 * number that covers just its own records.
 */
#include "shapes/core/intersectremap.h"

#include <new>
#include <utility>

#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// A reversed copy of the piece, handed to owner; null when no copy could be made.
CShape* ReversedCopy(const CShape* piece, CShapeList* owner, int reversal)
{
    if (!piece || !owner)
        return nullptr;
    CKVObject* made = piece->Duplicate();
    auto* copy = dynamic_cast<CShape*>(made);
    // Deleting through the original pointer frees a duplicate that is not a shape, and does
    // nothing when Duplicate gave null.
    if (!copy) {
        delete made;
        return nullptr;
    }
    copy->ReverseDirection(reversal);
    owner->AddTail(copy);
    return copy;
}

} // namespace

BOOL RemapForReversed(CIntersectListD* list, int n, CShape* shape, int pieceCount, BOOL second, CShapeList* owner,
                      int reversal)
{
    if (!list)
        return FALSE;
    int done = 0;
    // A null entry is skipped but still counts towards n, since the loop step runs on continue as
    // well.
    for (POSITION pos = list->GetTailPosition(); pos && done < n; ++done) {
        auto* record = static_cast<CIntersect*>(list->GetPrev(pos));
        if (!record)
            continue;
        CIntersect::Side& s = record->SideOf(second ? 2 : 1);
        s.shape = shape;
        // Piece numbers start at 1: of 5 pieces, number 2 becomes 4, and parameter 0.25 becomes
        // 0.75. Both change even if the copying below fails.
        s.pieceIndex = pieceCount - s.pieceIndex + 1;
        s.parameter = 1.0 - s.parameter;
        if (CShape* copy = ReversedCopy(s.piece, owner, reversal)) {
            s.piece = copy;
            s.pieceOwned = 1;
        }
        // When both pointers name the same piece, each still gets a separate copy.
        if (CShape* copy = ReversedCopy(s.outerPiece, owner, reversal)) {
            s.outerPiece = copy;
            s.outerOwned = 1;
        }
    }
    return done >= n;
}

CIntersect* NewPairRecord(const CDPoint& at, int kind, CShape* shape, double parameter, CShape* other,
                          double otherParameter, BOOL second)
{
    auto* record = new (std::nothrow) CIntersect(at, kind);
    if (!record)
        return nullptr;
    CIntersect::Side& mine = record->SideOf(second ? 2 : 1);
    CIntersect::Side& theirs = record->SideOf(second ? 1 : 2);
    mine.shape = mine.piece = mine.outerPiece = shape;
    mine.parameter = parameter;
    theirs.shape = theirs.piece = theirs.outerPiece = other;
    theirs.parameter = otherParameter;
    return record;
}

int AppendPointRecords(const CDPointTypeListD& points, CShape* shape, CShape* other, CIntersectListD* records,
                       BOOL second)
{
    int kept = 0;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CDPointType* node = points.GetNextNode(pos);
        const CDPoint at(node->x, node->y);
        CIntersect* record =
            NewPairRecord(at, node->type, shape, shape->ProjectPoint(at), other, other->ProjectPoint(at), second);
        if (!record)
            continue;
        // The list has not taken the record here, so it is deleted; with no list at all the result
        // is 0.
        if (!records || !records->AddTailSafe(record)) {
            delete record;
            continue;
        }
        ++kept;
    }
    return kept;
}

void SwapRecordSides(CIntersectListD* list, int n)
{
    if (!list)
        return;
    int done = 0;
    // Whole sides are exchanged, so owned flags stay with the pieces they describe, and a second
    // call over the same records restores them.
    for (POSITION pos = list->GetTailPosition(); pos && done < n; ++done)
        if (auto* record = static_cast<CIntersect*>(list->GetPrev(pos)))
            std::swap(record->first, record->second);
}
