/*
 * Stores object pointers in doubly linked nodes, a POSITION being the address of a node under
 * another type. Additions go through NewNode, which counts the node and sets its own links while
 * the caller joins the neighbours and the head or tail; single removals unlink first and then call
 * FreeNode. Nodes come from one locked pool shared by all lists, or from the heap under the
 * address sanitizer. m_changes rises with each edit and each non-const entry access, so holders of
 * copied entries can compare it. The objects themselves are never deleted here.
 */
#include "platform/base/coblist.h"

#include <mutex>
#include <new>
#include <vector>

#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

// Under the address sanitizer every node keeps its own allocation, so that a node used after it
// was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define OSTRELA_LIST_NODES_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRELA_LIST_NODES_DIRECT 1
#endif
#endif

namespace {

#if !defined(OSTRELA_LIST_NODES_DIRECT)
// List nodes come from blocks shared by every list. A drawing holds a node for each of its
// millions of shapes, and the general heap would add a header of a third of the node to each.
// The pool is shared and locked because lists are made and emptied on any thread; its blocks
// stay for the life of the program and serve later nodes.
class NodePool {
public:
    // The size must be the same on each call: freed slots are handed out again without a size
    // check, and the cursor meets the limit exactly because it moves in equal steps.
    void* Allocate(std::size_t size)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Freed slots are used before fresh memory, the last one freed first.
        if (FreeSlot* slot = m_free) {
            m_free = slot->next;
            return slot;
        }
        if (m_cursor == m_limit) {
            // On a 64-bit build three pointers make a 24-byte node, so a block takes 4096 * 24 =
            // 98304 bytes.
            auto* block = static_cast<char*>(::operator new(kNodesPerBlock * size, std::nothrow));
            if (!block)
                return nullptr;
            m_blocks.push_back(block);
            m_cursor = block;
            m_limit = block + kNodesPerBlock * size;
        }
        void* out = m_cursor;
        m_cursor += size;
        return out;
    }

    void Release(void* memory)
    {
        auto* slot = static_cast<FreeSlot*>(memory);
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The link is written over the node's first bytes, so nothing may read the node after its
        // release.
        slot->next = m_free;
        m_free = slot;
    }

private:
    static constexpr std::size_t kNodesPerBlock = 4096;
    struct FreeSlot {
        FreeSlot* next;
    };

    std::mutex m_mutex;
    FreeSlot* m_free = nullptr;
    char* m_cursor = nullptr;
    char* m_limit = nullptr;
    std::vector<char*> m_blocks;
};

NodePool& Nodes()
{
    // Never destroyed: lists owned by static objects may go after it would have.
    static NodePool* pool = new NodePool;
    return *pool;
}
#endif

}  // namespace

CObList::CObList(int) {}

CObList::~CObList() { RemoveAll(); }

CObList::CNode* CObList::NewNode(CNode* prev, CNode* next)
{
#if defined(OSTRELA_LIST_NODES_DIRECT)
    CNode* node = new (std::nothrow) CNode{next, prev, nullptr};
#else
    void* memory = Nodes().Allocate(sizeof(CNode));
    CNode* node = memory ? new (memory) CNode{next, prev, nullptr} : nullptr;
#endif
    // Thrown before the counters move, so a failed addition leaves the list as it was.
    if (!node)
        AfxThrowMemoryException();
    ++m_nCount;
    ++m_changes;
    return node;
}

void CObList::ReleaseNode(CNode* node)
{
#if defined(OSTRELA_LIST_NODES_DIRECT)
    delete node;
#else
    Nodes().Release(node);
#endif
}

void CObList::FreeNode(CNode* node)
{
    ReleaseNode(node);
    --m_nCount;
    ++m_changes;
}

// Needs a non-empty list. The reference lets the caller replace the entry, so the change is
// counted in advance.
CObject*& CObList::GetHead()
{
    ++m_changes;
    return m_pNodeHead->data;
}
CObject* CObList::GetHead() const { return m_pNodeHead->data; }
CObject*& CObList::GetTail()
{
    ++m_changes;
    return m_pNodeTail->data;
}
CObject* CObList::GetTail() const { return m_pNodeTail->data; }

// Needs a non-empty list; the pointer is read before the node goes back to the pool.
CObject* CObList::RemoveHead()
{
    CNode* old = m_pNodeHead;
    CObject* ret = old->data;
    m_pNodeHead = old->pNext;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(old);
    return ret;
}

CObject* CObList::RemoveTail()
{
    CNode* old = m_pNodeTail;
    CObject* ret = old->data;
    m_pNodeTail = old->pPrev;
    if (m_pNodeTail)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(old);
    return ret;
}

POSITION CObList::AddHead(CObject* obj)
{
    CNode* node = NewNode(nullptr, m_pNodeHead);
    node->data = obj;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CObList::AddTail(CObject* obj)
{
    CNode* node = NewNode(m_pNodeTail, nullptr);
    node->data = obj;
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return reinterpret_cast<POSITION>(node);
}

void CObList::AddHead(CObList* list)
{
    // Walked from the tail so that the order survives: [A, B] put before [C] adds B, then A,
    // giving [A, B, C].
    for (POSITION pos = list->GetTailPosition(); pos;)
        AddHead(list->GetPrev(pos));
}

void CObList::AddTail(CObList* list)
{
    for (POSITION pos = list->GetHeadPosition(); pos;)
        AddTail(list->GetNext(pos));
}

void CObList::RemoveAll()
{
    CNode* node = m_pNodeHead;
    while (node) {
        // Read first, as releasing a pooled node overwrites this link.
        CNode* next = node->pNext;
        ReleaseNode(node);
        node = next;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
    ++m_changes;
}

// Moves pos on before returning the entry, so the caller may remove the node just visited once it
// has the value; pos becomes null after the tail.
CObject*& CObList::GetNext(POSITION& pos)
{
    ++m_changes;
    CNode* node = Node(pos);
    pos = reinterpret_cast<POSITION>(node->pNext);
    return node->data;
}

CObject* CObList::GetNext(POSITION& pos) const
{
    CNode* node = Node(pos);
    pos = reinterpret_cast<POSITION>(node->pNext);
    return node->data;
}

CObject*& CObList::GetPrev(POSITION& pos)
{
    ++m_changes;
    CNode* node = Node(pos);
    pos = reinterpret_cast<POSITION>(node->pPrev);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& pos) const
{
    CNode* node = Node(pos);
    pos = reinterpret_cast<POSITION>(node->pPrev);
    return node->data;
}

CObject*& CObList::GetAt(POSITION pos)
{
    ++m_changes;
    return Node(pos)->data;
}
CObject* CObList::GetAt(POSITION pos) const { return Node(pos)->data; }
void CObList::SetAt(POSITION pos, CObject* obj)
{
    ++m_changes;
    Node(pos)->data = obj;
}

void CObList::RemoveAt(POSITION pos)
{
    CNode* node = Node(pos);
    // A head node has no pPrev to follow and a tail node no pNext, so the list's own ends are
    // moved instead; a single node is both, and leaves both ends null.
    if (node == m_pNodeHead)
        m_pNodeHead = node->pNext;
    else
        node->pPrev->pNext = node->pNext;
    if (node == m_pNodeTail)
        m_pNodeTail = node->pPrev;
    else
        node->pNext->pPrev = node->pPrev;
    FreeNode(node);
}

// A null position puts the object at the head; in InsertAfter it means the tail.
POSITION CObList::InsertBefore(POSITION pos, CObject* obj)
{
    if (!pos)
        return AddHead(obj);
    CNode* old = Node(pos);
    CNode* node = NewNode(old->pPrev, old);
    node->data = obj;
    if (old->pPrev)
        old->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    old->pPrev = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CObList::InsertAfter(POSITION pos, CObject* obj)
{
    if (!pos)
        return AddTail(obj);
    CNode* old = Node(pos);
    CNode* node = NewNode(old, old->pNext);
    node->data = obj;
    if (old->pNext)
        old->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    old->pNext = node;
    return reinterpret_cast<POSITION>(node);
}

// Compares addresses, and a null obj finds a null entry. Passing the last result as startAfter
// gives the next duplicate, until nullptr.
POSITION CObList::Find(const CObject* obj, POSITION startAfter) const
{
    CNode* node = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
    for (; node; node = node->pNext) {
        if (node->data == obj)
            return reinterpret_cast<POSITION>(node);
    }
    return nullptr;
}

POSITION CObList::FindIndex(int index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    // Walks from the head, so the cost grows with the index.
    CNode* node = m_pNodeHead;
    while (index-- > 0)
        node = node->pNext;
    return reinterpret_cast<POSITION>(node);
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_nCount));
        for (CNode* node = m_pNodeHead; node; node = node->pNext)
            ar.WriteObject(node->data);
    } else {
        // With 10 bytes left, a count above 5 is refused before a node is made. Loading adds to
        // the entries already held.
        DWORD count = ar.ReadCount();
        // Every member takes at least its two-byte tag.
        if (count > ar.GetBytesRemaining() / 2)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        while (count--)
            AddTail(ar.ReadObject(nullptr));
    }
}
