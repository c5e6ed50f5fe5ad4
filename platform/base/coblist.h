#pragma once
// The framework's list of object pointers: a doubly linked list addressed by positions.
// It does not own its members; members may be null.
#include "platform/base/cobject.h"

struct __POSITION;
using POSITION = __POSITION*;

class CObList : public CObject {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int blockSize = 10);
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();
    POSITION AddHead(CObject* obj);
    POSITION AddTail(CObject* obj);
    void AddHead(CObList* list);
    void AddTail(CObList* list);
    void RemoveAll();

    // Grows with every change of the list's nodes or entries, and with every non-const access
    // that could change an entry, so that a copy of the entries knows when it has gone stale.
    unsigned ChangeCount() const { return m_changes; }

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
    CObject*& GetNext(POSITION& pos);
    CObject* GetNext(POSITION& pos) const;
    CObject*& GetPrev(POSITION& pos);
    CObject* GetPrev(POSITION& pos) const;
    CObject*& GetAt(POSITION pos);
    CObject* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, CObject* obj);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, CObject* obj);
    POSITION InsertAfter(POSITION pos, CObject* obj);
    POSITION Find(const CObject* obj, POSITION startAfter = nullptr) const;
    POSITION FindIndex(int index) const;

    // The framework's own stored form: a count, then every member with class tags.
    void Serialize(CArchive& ar) override;

protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CObject* data;
    };
    static CNode* Node(POSITION pos) { return reinterpret_cast<CNode*>(pos); }
    CNode* NewNode(CNode* prev, CNode* next);
    void FreeNode(CNode* node);
    static void ReleaseNode(CNode* node);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    unsigned m_changes = 0;
};
