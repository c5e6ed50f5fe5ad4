#pragma once
// Every collection of shapes: a drawing's shapes, the selection, undo lists, group members, path
// segments, generated fill geometry and the scratch lists of edit commands. Entries may be null:
// edit commands null the entry of a shape they replace so that undo can put it back, and every
// walk skips null entries. CShapeList does not own its members; CShapeListD does.
#include "foundation/drect.h"
#include "foundation/dsize.h"
#include "foundation/kvoblist.h"

class CShape;
class CDrawParams;
class CControlsParams;
class CDPointList;
class CTransformParams;

class CShapeList : public CKVObList {
    DECLARE_SERIAL(CShapeList)
public:
    // The block size is accepted for compatibility; nodes come ten at a time.
    explicit CShapeList(int blockSize = 10);
    ~CShapeList() override;

    // The list's own archive: schema by save level, type-coded members, no empty entries.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    virtual void DrawNodeDrag(CDrawParams* ctx, CControlsParams* state, CDPointList* points);
    virtual int TestEndPoint(int flag);

    // ---- adding and iterating --------------------------------------------------------------
    void AddShape(CShape* shape);
    void AddHeadShape(CShape* shape);
    POSITION AddHeadList(const CShapeList* other);
    CShape* GetFirstShape() const;
    CShape* GetLastShape() const;
    CShape* GetNextShape(POSITION& pos) const;
    CShape* GetPrevShape(POSITION& pos) const;
    BOOL HasShapes() const;
    BOOL ContainsShape(const CShape* shape) const;
    BOOL AddUnique(CShape* shape);
    int CountShapes() const;

    // ---- removing, nulling, re-inserting -------------------------------------------------
    void RemoveNullEntries();
    CShape* RemoveFirstShape();
    CShape* RemoveLastShape();
    BOOL RemoveAndDeleteShape(CShape* shape);
    void DeleteAllExcept(CShape* keep);
    void DeleteListed(CShapeList* other);
    BOOL RemoveAndDeleteListed(const CShapeList* other);
    BOOL RemoveListed(const CShapeList* other);
    POSITION NullOutEntry(const CShape* shape);
    void NullOutListed(const CShapeList* other);
    POSITION InsertListAfter(POSITION pos, const CShapeList* other);
    void FillNullEntries(const CShapeList* other);
    void ReplaceEntries(const CShapeList* oldList, const CShapeList* newList, BOOL keepPlaceholders);
    void ReorderByList(const CShapeList* other);

    // ---- copying -------------------------------------------------------------------------
    BOOL AddCloneTail(const CShape* shape);
    BOOL AddCloneHead(const CShape* shape);
    int AddReversedClones(const CShapeList* source, int mode);
    BOOL AddCloneIfNew(const CShape* shape, int* failed);
    BOOL AddCloneIfNewHead(const CShape* shape, int* failed);
    BOOL AddBlankCopy(CShape* shape, BOOL atTail);
    void CopyFrom(const CShapeList* source, BOOL deleteFirst, CTransformParams* params, int* failFlag);
    void CreateCopiesFrom(const CShapeList* source, BOOL deleteFirst, int withoutFill, int* failFlag);

    // ---- extents and walks ---------------------------------------------------------------
    int UnionStoredRects(CDRect* out) const;
    int UnionDisplayRects(CDRect* out) const;
    void DrawNodeDragAll(CDrawParams* ctx, CControlsParams* state);

    // ---- list transforms and arrangement --------------------------------------------------
    // Decides what one source shape contributes to the result of a list transform (mode 0..5).
    void CombineResult(int mode, int* code, CShape* source, CShape** newShape, int* count, int* stop);
    int MoveCopy(const CShapeList* source, const CDSize& offset, int flag, int layerId, CTransformParams* params,
                 int mode, int* code);
    int Align(CShape* reference, const CShapeList* source, int kind, BOOL useUnion, CTransformParams* params,
              int mode, int* code);
    int Distribute(CShape* reference, const CShapeList* source, int kind, BOOL useUnion, CTransformParams* params,
                   int mode, int* code);
    int SameSize(CShape* reference, const CShapeList* source, int which, BOOL useLast, CTransformParams* params,
                 int mode, int* code);

    // Identity, or a member (group or path) that holds the shape among its members.
    BOOL Contains(CShape* shape) const;

protected:
    void LoadShapes(CArchive& ar, int abortMode, int* abortFlag);
    void StoreShapes(CArchive& ar, int abortMode, int* abortFlag);
};

class CShapeListD : public CShapeList {
    DECLARE_SERIAL(CShapeListD)
public:
    explicit CShapeListD(int blockSize = 10);
    ~CShapeListD() override;
};
