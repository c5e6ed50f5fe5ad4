#pragma once
// One intersection between two shapes, with the pieces hit and their curve parameters, and
// the owning list of such records, which can be sorted along one shape and merged.
#include "foundation/dpointtype.h"
#include "foundation/kvoblist.h"

class CShape;

// Kinds of hits (the node types of intersection results).
enum HitKind : int {
    kHitTouchStartA = 1,
    kHitTouchEndA = 2,
    kHitAlong = 3,
    kHitTouchEndB = 10,
    kHitTouchStartB = 11,
    kHitCrossing = 12,
};

// A curve parameter that was not computed.
inline constexpr double kParameterUnset = -1.0;

class CIntersect : public CKVObject {
    DECLARE_DYNAMIC(CIntersect)
public:
    CIntersect() = default;
    CIntersect(const CDPoint& p, int hitKind) : x(p.x), y(p.y), kind(hitKind) {}
    explicit CIntersect(const CDPointType& node) : x(node.x), y(node.y), kind(node.type) {}

    // Copies the point out and returns the kind.
    int GetPoint(CDPoint& out) const
    {
        out = CDPoint(x, y);
        return kind;
    }

    // One side of the hit: the shape, the 1-based piece within a path or poly-curve, the
    // piece's shape (owned by the caller's list when the flag is 1) and the outer piece.
    struct Side {
        CShape* shape = nullptr;
        int pieceIndex = 1;
        CShape* piece = nullptr;
        int pieceOwned = 0;
        CShape* outerPiece = nullptr;
        int outerOwned = 0;
        double parameter = kParameterUnset;
    };

    double x = 0.0;
    double y = 0.0;
    int kind = 0;
    Side first;
    Side second;

    Side& SideOf(int side) { return side == 2 ? second : first; }
    const Side& SideOf(int side) const { return side == 2 ? second : first; }
};

class CIntersectListD : public CKVObListD {
    DECLARE_SERIAL(CIntersectListD)
public:
    explicit CIntersectListD(int blockSize = 10) : CKVObListD(blockSize) {}

    // For the last n records: the shape references of the first side (second side when second
    // is TRUE), and the outer piece too when alsoOuter is TRUE. FALSE when fewer than n.
    BOOL SetShapeRefs(int n, CShape* shape, int pieceIndex, CShape* piece, int owned, BOOL alsoOuter, BOOL second);
    // Orders by (piece index, parameter) of a side and merges records that are one hit.
    void SortAlong(int side);
    // Records found against a reversed copy of a shape are turned back by RemapForReversed in
    // shapes/core/intersectremap.h, which needs the shapes' copy and reverse operations.

    CIntersect* GetNextRecord(POSITION& pos) const { return static_cast<CIntersect*>(GetNext(pos)); }
    // Moves the records of a closest-approach search here; when the search came nearer than the
    // tolerance, they replace what the list held.
    void TakeApproaches(CIntersectListD& found, BOOL nearerThanTolerance);
};
