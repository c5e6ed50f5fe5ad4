#pragma once
// Intersection records found against a reversed copy of a path or poly-curve, turned back so
// that they describe the original shape. This lives with the shapes rather than with the record
// list because it duplicates and reverses the pieces that the records refer to.
#include "platform/base/wintypes.h"

class CDPoint;
class CDPointTypeListD;
class CIntersect;
class CIntersectListD;
class CShape;
class CShapeList;

// For the last n records of the list (counting back from the tail), on the first side (the
// second when second is TRUE): the shape becomes the given shape, the piece index i becomes
// pieceCount - i + 1 and the parameter t becomes 1 - t. The piece and the outer piece are each
// duplicated, the copy reversed (ReverseDirection with the given reversal argument), appended to
// owner and referenced with the owned flag 1; a piece that cannot be duplicated, or that has no
// owner list to go to, keeps its old reference. TRUE when the list held at least n records.
BOOL RemapForReversed(CIntersectListD* list, int n, CShape* shape, int pieceCount, BOOL second, CShapeList* owner,
                      int reversal);

// A record of a meeting (or a near miss) of two shapes at the point: the shape on the first side
// (the second when second is TRUE) and the other on the remaining side, each side naming its
// shape as shape, piece and outer piece with its own parameter. Null when it cannot be allocated.
CIntersect* NewPairRecord(const CDPoint& at, int kind, CShape* shape, double parameter, CShape* other,
                          double otherParameter, BOOL second);
// One such record for each point of the list, with each shape's ProjectPoint as its parameter,
// appended to records. A record that cannot be made or kept is skipped; answers how many were kept.
int AppendPointRecords(const CDPointTypeListD& points, CShape* shape, CShape* other, CIntersectListD* records,
                       BOOL second);
// The last n records of the list trade their sides: records a partner made with itself first
// are turned round for the caller that asked it.
void SwapRecordSides(CIntersectListD* list, int n);
