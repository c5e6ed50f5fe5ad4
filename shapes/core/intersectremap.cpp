#include "shapes/core/intersectremap.h"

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
    for (POSITION pos = list->GetTailPosition(); pos && done < n; ++done) {
        auto* record = static_cast<CIntersect*>(list->GetPrev(pos));
        if (!record)
            continue;
        CIntersect::Side& s = record->SideOf(second ? 2 : 1);
        s.shape = shape;
        s.pieceIndex = pieceCount - s.pieceIndex + 1;
        s.parameter = 1.0 - s.parameter;
        if (CShape* copy = ReversedCopy(s.piece, owner, reversal)) {
            s.piece = copy;
            s.pieceOwned = 1;
        }
        if (CShape* copy = ReversedCopy(s.outerPiece, owner, reversal)) {
            s.outerPiece = copy;
            s.outerOwned = 1;
        }
    }
    return done >= n;
}
