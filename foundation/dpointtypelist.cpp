/*
 * Builds and edits a list of typed nodes at its tail end, where the last node and the one before
 * it can be read, retyped or deleted. The point and type getters go through GetTail and GetPrev,
 * whose nullptr covers short lists.
 */
#include "foundation/dpointtypelist.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(CDPointTypeListD, CKVObListD, 1)

BOOL CDPointTypeListD::AddPoint(const CDPoint& point, int type)
{
    std::unique_ptr<CDPointType> node(new (std::nothrow) CDPointType(point, type));
    if (!node || !AddTailSafe(node.get()))
        return FALSE;
    node.release();
    return TRUE;
}

CDPointType* CDPointTypeListD::GetTail() const
{
    // The qualified call is needed: this class's GetTail hides the base one and would call itself.
    return IsEmpty() ? nullptr : static_cast<CDPointType*>(CObList::GetTail());
}

CDPointType* CDPointTypeListD::GetPrev() const
{
    if (GetCount() < 2)
        return nullptr;
    POSITION pos = GetTailPosition();
    // Returns the tail and steps pos back to the node before it; only the step is wanted.
    CObList::GetPrev(pos);
    return static_cast<CDPointType*>(GetAt(pos));
}

BOOL CDPointTypeListD::GetTailPoint(CDPoint& out) const
{
    const CDPointType* node = GetTail();
    if (!node)
        return FALSE;
    out = node->GetPoint();
    return TRUE;
}

BOOL CDPointTypeListD::GetPrevPoint(CDPoint& out) const
{
    const CDPointType* node = GetPrev();
    if (!node)
        return FALSE;
    out = node->GetPoint();
    return TRUE;
}

int CDPointTypeListD::GetTailType() const
{
    const CDPointType* node = GetTail();
    // A result of 0 can mean an empty list or a node of type 0.
    return node ? node->type : 0;
}

CDPointType* CDPointTypeListD::SetTailType(int type)
{
    CDPointType* node = GetTail();
    if (node)
        node->type = type;
    return node;
}

void CDPointTypeListD::DeleteLast()
{
    if (!IsEmpty())
        delete RemoveTail();
}

void CDPointTypeListD::DeletePrevious()
{
    if (GetCount() < 2)
        return;
    POSITION pos = GetTailPosition();
    CObList::GetPrev(pos);
    // The node is fetched first because RemoveAt invalidates pos and leaves the object undeleted.
    CObject* node = GetAt(pos);
    RemoveAt(pos);
    delete node;
}
