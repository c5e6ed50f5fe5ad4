// Joining the end of one shape to the start of the next: the corner where the two meet, or one
// shape over both when they run along the same curve.
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {
// Block sizes of the scratch lists of a join.
constexpr int kJoinRecordBlock = 10;
constexpr int kJoinScratchBlock = 100;
// Curve parameters of a piece's two ends.
constexpr double kPieceStart = 0.0;
constexpr double kPieceEnd = 1.0;

struct JoinSide {
    CShape* shape;
    CDPoint start;
    CDPoint end;
};

// The crossing is the side's own start or end, so there is nothing to cut off.
BOOL IsEndOfSide(const CIntersect::Side& side, const CDPoint& x, const JoinSide& shape)
{
    if (side.pieceIndex == 1 && side.parameter == kPieceStart)
        return TRUE;
    // The last piece is the one that ends at the shape's end point.
    return side.parameter == kPieceEnd && x.Equals(shape.end);
}
}  // namespace

void CShape::JoinEnds(CShape* other, CIntersectParams* ctx, CShape* normalisePartner, BOOL order, CShape** firstResult,
                      CShape** secondResult)
{
    CShape* result1 = nullptr;
    CShape* result2 = nullptr;
    if (other) {
        JoinSide first{order ? other : this, {}, {}};
        JoinSide second{order ? this : other, {}, {}};
        first.shape->GetStartPoint(&first.start);
        first.shape->GetEndPoint(&first.end);
        second.shape->GetStartPoint(&second.start);
        second.shape->GetEndPoint(&second.end);
        result1 = first.shape;
        result2 = second.shape;

        BOOL meet = TRUE;
        if (first.end.NotEquals(second.start)) {
            CIntersectListD records(kJoinRecordBlock);
            CShapeListD scratch(kJoinScratchBlock);
            CIntersectParams fresh;
            first.shape->IntersectionList(second.shape, first.end.Distance(second.start) + kGeomTolerance, &records,
                                          &scratch, ctx ? ctx : &fresh);
            if (!records.IsEmpty()) {
                records.SortAlong(1);
                const auto* hit = static_cast<const CIntersect*>(records.GetHead());
                CDPoint x;
                hit->GetPoint(x);
                const BOOL cutFirst = !IsEndOfSide(hit->first, x, first);
                const BOOL cutSecond = !IsEndOfSide(hit->second, x, second);
                if (first.shape->ContainsAngle(x, 1)) {
                    // The two run along one curve: the second is taken back to the first's start.
                    if (second.shape->ContainsAngle(first.start, 1)) {
                        meet = FALSE;
                    } else {
                        second.shape->SetStartPointNormalised(first.start, 0, normalisePartner);
                        result1 = second.shape;
                        result2 = nullptr;
                    }
                } else if (second.shape->ContainsAngle(x, 1)) {
                    if (first.shape->ContainsAngle(second.end, 1)) {
                        meet = FALSE;
                    } else {
                        first.shape->SetEndPointNormalised(second.end, 0, normalisePartner);
                        result1 = first.shape;
                        result2 = nullptr;
                    }
                } else {
                    // The crossing lies beyond both: each is cut or extended to it.
                    if (cutFirst) {
                        result1 = first.shape->MakePieceBetween(first.start, 1, kPieceStart, x, hit->first.pieceIndex,
                                                                hit->first.parameter);
                    } else {
                        first.shape->SetEndPointNormalised(x, 0, normalisePartner);
                        result1 = first.shape;
                    }
                    if (cutSecond) {
                        result2 = second.shape->MakePieceBetween(x, hit->second.pieceIndex, hit->second.parameter,
                                                                 second.end, hit->second.pieceIndex, kPieceEnd);
                    } else {
                        second.shape->SetStartPointNormalised(x, 0, normalisePartner);
                        result2 = second.shape;
                    }
                    if (!result1) {
                        result1 = result2;
                        result2 = nullptr;
                    }
                    if (!result1) {
                        result1 = first.shape;
                        result2 = second.shape;
                    }
                }
            }
        }
        if (meet && result1 && result2)
            result1->NormaliseWith(result2, normalisePartner, FALSE);
    }
    if (firstResult)
        *firstResult = result1;
    if (secondResult)
        *secondResult = result2;
}
