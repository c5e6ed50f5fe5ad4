#pragma once
// Lists of points. A CDPoint has no type code, so a point list archives as an empty list.
#include "foundation/dpoint.h"
#include "foundation/kvoblist.h"

class CDPointList : public CKVObList {
    DECLARE_SERIAL(CDPointList)
public:
    explicit CDPointList(int blockSize = 10) : CKVObList(blockSize) {}

    // Appends a copy of the point unless an equal one is held. FALSE when nothing was added;
    // *failFlag (when given) is 1 only when the allocation failed.
    BOOL AddUnique(const CDPoint& point, int* failFlag = nullptr);
    // The first member equal to the point (within 1e-6), or nullptr.
    CDPoint* Find(const CDPoint& point) const;
    BOOL Contains(const CDPoint& point) const { return Find(point) != nullptr; }
    CDPoint* GetNextPoint(POSITION& pos) const { return static_cast<CDPoint*>(GetNext(pos)); }
};

class CDPointListD : public CDPointList {
    DECLARE_SERIAL(CDPointListD)
public:
    explicit CDPointListD(int blockSize = 10) : CDPointList(blockSize) {}
    ~CDPointListD() override { DeleteAll(); }
};
