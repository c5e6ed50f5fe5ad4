/*
 * Keeps a list of points free of near-duplicates by scanning it from the head before each
 * addition, so the cost of adding grows with the list.
 */
#include "foundation/dpointlist.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(CDPointList, CKVObList, 1)
IMPLEMENT_SERIAL(CDPointListD, CDPointList, 1)

BOOL CDPointList::AddUnique(const CDPoint& point, int* failFlag)
{
    if (failFlag)
        *failFlag = 0;
    // With tolerance matching, the order of adding decides what is kept.
    if (Find(point))
        return FALSE;
    // The copy stays owned here until the list has accepted it, so a failed append frees it.
    std::unique_ptr<CDPoint> copy(new (std::nothrow) CDPoint(point));
    if (!copy || !AddTailSafe(copy.get())) {
        if (failFlag)
            *failFlag = 1;
        return FALSE;
    }
    copy.release();
    return TRUE;
}

CDPoint* CDPointList::Find(const CDPoint& point) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        CDPoint* member = GetNextPoint(pos);
        if (member && member->Equals(point))
            return member;
    }
    return nullptr;
}
