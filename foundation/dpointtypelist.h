#pragma once
// The owning list of typed nodes, archived as WORD 1, a 32-bit count, then per node WORD 3,
// x, y and the type WORD.
#include "foundation/dpointtype.h"
#include "foundation/kvoblist.h"

class CDPointTypeListD : public CKVObListD {
    DECLARE_SERIAL(CDPointTypeListD)
public:
    explicit CDPointTypeListD(int blockSize = 10) : CKVObListD(blockSize) {}

    // FALSE only when the allocation failed.
    BOOL AddPoint(const CDPoint& point, int type);
    CDPointType* GetTail() const;
    // The node before the last, nullptr when there are fewer than two.
    CDPointType* GetPrev() const;
    BOOL GetTailPoint(CDPoint& out) const;
    BOOL GetPrevPoint(CDPoint& out) const;
    int GetTailType() const;
    CDPointType* SetTailType(int type);
    void DeleteLast();
    void DeletePrevious();

    CDPointType* GetNextNode(POSITION& pos) const { return static_cast<CDPointType*>(GetNext(pos)); }
};
