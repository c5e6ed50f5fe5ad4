/*
 * Implements the shape list shared by drawings, selections, undo lists and groups: adding,
 * searching, replacing, copying, measuring and archiving its members. Walks that need real shapes
 * go through GetNextShape or GetPrevShape, which pass over null entries; edits that must keep
 * places in step with another list use the raw GetNext and see the nulls. Several edits follow two
 * lists side by side in one forward pass, so they rely on both being in the same order. Inserting
 * and removing does not settle ownership, so a caller must know which list deletes a shape. Saving
 * and loading both start in SerializeEx, which branches to StoreShapes or LoadShapes.
 */
#include "shapes/core/shapelist.h"

#include <array>
#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/dpointlist.h"
#include "foundation/extentunion.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"

// The 1 here is the framework's class schema. It is separate from the schema word that StoreShapes
// writes itself.
IMPLEMENT_SERIAL(CShapeList, CKVObList, 1)
IMPLEMENT_SERIAL(CShapeListD, CShapeList, 1)

namespace {
// StoreShapes writes the old schema for save level 1 or lower and the current one above that.
// LoadShapes hands both to ReadSchema as its limits.
constexpr WORD kShapeListSchemaOld = 1;
constexpr WORD kShapeListSchemaCurrent = 2;
// Every stored entry takes at least its type code.
constexpr ULONGLONG kMinBytesPerEntry = 2;

}  // namespace

CShapeList::CShapeList(int blockSize) : CKVObList(blockSize) {}

CShapeList::~CShapeList() = default;

CShapeListD::CShapeListD(int blockSize) : CShapeList(blockSize) {}

// Deletes the members, where the base destructor leaves them alone. A shape held here must
// therefore not be owned by a second list.
CShapeListD::~CShapeListD() { DeleteAll(); }

// ---- adding and iterating ------------------------------------------------------------------

void CShapeList::AddShape(CShape* shape)
{
    // A shape that finds no place is lost to whoever made it: the failure goes to the caller as
    // a failed allocation, which the commands and readers already answer by stopping whole.
    if (GetCount() >= kMaxShapeListCount || !AddTailSafe(shape))
        throw std::bad_alloc();
}

// Same contract as AddShape: on the exception the shape is still the caller's to delete.
void CShapeList::AddHeadShape(CShape* shape)
{
    if (GetCount() >= kMaxShapeListCount || !AddHeadSafe(shape))
        throw std::bad_alloc();
}

// Puts the other list's entries, nulls included, in front of this list's. The shapes themselves
// are shared, not copied.
POSITION CShapeList::AddHeadList(const CShapeList* other)
{
    if (!other)
        return nullptr;
    try {
        // Walking from the tail keeps the order: adding [X, Y] to [A, B] puts Y in front, then X,
        // giving [X, Y, A, B].
        for (POSITION pos = other->GetTailPosition(); pos;)
            AddHead(other->GetPrev(pos));
    } catch (CException&) {
        return nullptr;
    }
    return GetHeadPosition();
}

// Returns the next non-null entry and leaves pos behind it. A non-null pos does not promise
// another shape: in [A, null], pos is still set after A, yet the next call returns null. Loops
// that run while pos is set must therefore test the result.
CShape* CShapeList::GetNextShape(POSITION& pos) const
{
    while (pos) {
        CObject* member = GetNext(pos);
        if (member)
            return static_cast<CShape*>(member);
    }
    return nullptr;
}

CShape* CShapeList::GetPrevShape(POSITION& pos) const
{
    while (pos) {
        CObject* member = GetPrev(pos);
        if (member)
            return static_cast<CShape*>(member);
    }
    return nullptr;
}

CShape* CShapeList::GetFirstShape() const
{
    POSITION pos = GetHeadPosition();
    return GetNextShape(pos);
}

CShape* CShapeList::GetLastShape() const
{
    POSITION pos = GetTailPosition();
    return GetPrevShape(pos);
}

// FALSE for a list holding nothing but null entries, although GetCount is then above zero.
BOOL CShapeList::HasShapes() const { return GetFirstShape() != nullptr; }

// Compares pointers among the direct entries only; Contains also looks inside members. A null
// argument matches a null entry.
BOOL CShapeList::ContainsShape(const CShape* shape) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (GetNext(pos) == shape)
            return TRUE;
    }
    return FALSE;
}

// Answers FALSE for a null shape or one already listed. A full list is reported differently, by
// the exception that AddShape throws.
BOOL CShapeList::AddUnique(CShape* shape)
{
    if (!shape || ContainsShape(shape))
        return FALSE;
    const int before = GetCount();
    AddShape(shape);
    return GetCount() > before;
}

// Counts shapes, not entries: [A, null, B, null] gives 2 where GetCount gives 4.
int CShapeList::CountShapes() const
{
    int n = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (GetNextShape(pos))
            ++n;
    }
    return n;
}

// Asks each member in turn as well, so a shape nested in a group or path is found at any depth the
// members themselves search.
BOOL CShapeList::Contains(CShape* shape) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        CShape* member = GetNextShape(pos);
        if (member && (member == shape || member->Contains(shape)))
            return TRUE;
    }
    return FALSE;
}

// ---- removing, nulling, re-inserting ---------------------------------------------------------

void CShapeList::RemoveNullEntries() { RemoveNulls(); }

// Takes out the first real shape and hands it to the caller undeleted. Null entries before it stay
// where they are.
CShape* CShapeList::RemoveFirstShape()
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt.
        POSITION here = pos;
        CObject* member = GetNext(pos);
        if (member) {
            RemoveAt(here);
            return static_cast<CShape*>(member);
        }
    }
    return nullptr;
}

CShape* CShapeList::RemoveLastShape()
{
    for (POSITION pos = GetTailPosition(); pos;) {
        POSITION here = pos;
        CObject* member = GetPrev(pos);
        if (member) {
            RemoveAt(here);
            return static_cast<CShape*>(member);
        }
    }
    return nullptr;
}

// Only the entry that Find returns is taken out before the shape is deleted, so the shape must be
// listed here just once.
BOOL CShapeList::RemoveAndDeleteShape(CShape* shape)
{
    if (!shape)
        return FALSE;
    POSITION pos = Find(shape);
    if (!pos)
        return FALSE;
    RemoveAt(pos);
    delete shape;
    return TRUE;
}

// Deletes every other member and drops null entries too. With a null keep, or one that is not
// listed, the list ends empty.
void CShapeList::DeleteAllExcept(CShape* keep)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        CObject* member = GetNext(pos);
        if (member == keep && keep)
            continue;
        RemoveAt(here);
        delete member;
    }
}

// Deletes the shapes named by the other list in a single pass. The search never goes back, so the
// other list must follow this list's order.
void CShapeList::DeleteListed(CShapeList* other)
{
    if (!other)
        return;
    POSITION search = GetHeadPosition();
    for (POSITION opos = other->GetHeadPosition(); opos;) {
        CObject* wanted = other->GetNext(opos);
        POSITION found = nullptr;
        while (search) {
            POSITION here = search;
            // This moves search past the entry before RemoveAt frees its node, so the search can
            // go on from there.
            CObject* member = GetNext(search);
            if (member == wanted) {
                found = here;
                break;
            }
        }
        if (!found)
            break;   // the other list is in this list's order: later members cannot follow
        RemoveAt(found);
        delete wanted;
    }
    // The other list still points at shapes just deleted, so its entries must go.
    other->RemoveAll();
}

BOOL CShapeList::RemoveAndDeleteListed(const CShapeList* other) { return RemoveAndDeleteEach(other); }

// A shape that could not be removed turns the answer to FALSE but does not stop the rest from
// being tried. A null list answers TRUE.
BOOL CShapeList::RemoveListed(const CShapeList* other)
{
    BOOL all = TRUE;
    if (!other)
        return all;
    for (POSITION pos = other->GetHeadPosition(); pos;) {
        CShape* shape = other->GetNextShape(pos);
        if (shape && !RemoveIfPresent(shape))
            all = FALSE;
    }
    return all;
}

// Empties the first entry holding the shape without deleting the shape, so the places of the
// others do not shift. Returns the position after that entry, which is null when the entry was the
// last.
POSITION CShapeList::NullOutEntry(const CShape* shape)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (GetNext(pos) == shape) {
            SetAt(here, nullptr);
            return pos;
        }
    }
    return nullptr;
}

// Nulls the entries of the listed shapes in one forward pass, so the other list must be in this
// list's order. For [A, B, C] and [A, X, C], X runs the search to the end, it goes back to B, and
// C is still found.
void CShapeList::NullOutListed(const CShapeList* other)
{
    if (!other)
        return;
    POSITION search = GetHeadPosition();
    for (POSITION opos = other->GetHeadPosition(); opos;) {
        CShape* wanted = other->GetNextShape(opos);
        if (!wanted)
            continue;
        POSITION start = search;
        bool found = false;
        while (search) {
            POSITION here = search;
            if (GetNext(search) == wanted) {
                SetAt(here, nullptr);
                found = true;
                break;
            }
        }
        if (!found)
            search = start;   // an unlisted member leaves the search where it was
    }
}

// Inserts the other list's entries in order after pos, or at the tail when pos is null. Returns
// the last position filled, so calls can be chained; if an insertion fails, the entries placed
// before it remain.
POSITION CShapeList::InsertListAfter(POSITION pos, const CShapeList* other)
{
    if (!other)
        return pos;
    for (POSITION opos = other->GetHeadPosition(); opos;) {
        CKVObject* member = static_cast<CKVObject*>(other->GetNext(opos));
        POSITION inserted = pos ? InsertAfterSafe(pos, member) : AddTailSafe(member);
        if (!inserted)
            break;
        pos = inserted;
    }
    return pos;
}

// Puts the other list's entries into the gaps in order: [null, A, null] filled from [X, Y] becomes
// [X, A, Y]. It ends when either list runs out, so surplus gaps stay null and surplus entries are
// not used.
void CShapeList::FillNullEntries(const CShapeList* other)
{
    if (!other)
        return;
    POSITION opos = other->GetHeadPosition();
    for (POSITION pos = GetHeadPosition(); pos && opos;) {
        POSITION here = pos;
        if (!GetNext(pos))
            SetAt(here, other->GetNext(opos));
    }
}

// Replaces each old entry by the new entry at the same index. Old shapes are unlinked, not
// deleted. With old [B] and new [N], [A, B, C] becomes [A, N, C], or [A, null, N, C] with
// placeholders. A new list that is shorter or has a null there supplies no shape.
void CShapeList::ReplaceEntries(const CShapeList* oldList, const CShapeList* newList, BOOL keepPlaceholders)
{
    if (!oldList)
        return;
    POSITION search = GetHeadPosition();
    POSITION npos = newList ? newList->GetHeadPosition() : nullptr;
    for (POSITION opos = oldList->GetHeadPosition(); opos;) {
        CObject* oldShape = oldList->GetNext(opos);
        CObject* newShape = npos ? newList->GetNext(npos) : nullptr;
        if (!oldShape) {
            // A null in the old list stands for one entry here, so the search steps over one to
            // stay aligned.
            if (search)
                GetNext(search);
            continue;
        }
        POSITION found = nullptr;
        while (search) {
            POSITION here = search;
            // The search moves on before anything is inserted, so it resumes at the old successor
            // and never meets the new shape.
            if (GetNext(search) == oldShape) {
                found = here;
                break;
            }
        }
        if (!found)
            break;
        // The new shape must go in while the old entry still exists, because that entry marks the
        // place.
        if (newShape)
            InsertAfterSafe(found, static_cast<CKVObject*>(newShape));
        if (!keepPlaceholders) {
            RemoveAt(found);
        } else {
            SetAt(found, nullptr);
            // With placeholders an old entry always turns into two, so a missing new shape is
            // given a null of its own.
            if (!newShape)
                InsertAfterSafe(found, nullptr);
        }
    }
}

// Moves the listed shapes to the front in the other list's order; the rest follow in their own
// order. For [A, B, C, D] and [C, A], C moves before A, then A is already at the marker, which
// steps to B: the result is [C, A, B, D].
void CShapeList::ReorderByList(const CShapeList* other)
{
    if (!other)
        return;
    POSITION marker = GetHeadPosition();
    for (POSITION opos = other->GetHeadPosition(); opos;) {
        CObject* wanted = other->GetNext(opos);
        if (!wanted || !marker)
            continue;
        if (GetAt(marker) == wanted) {
            GetNext(marker);
            continue;
        }
        POSITION found = nullptr;
        // Entries before the marker are already placed, so the search starts at the marker. The
        // shape found is never the marker's own, which keeps the marker valid through RemoveAt.
        for (POSITION pos = marker; pos;) {
            POSITION here = pos;
            if (GetNext(pos) == wanted) {
                found = here;
                break;
            }
        }
        if (!found)
            continue;
        RemoveAt(found);
        InsertBeforeSafe(marker, static_cast<CKVObject*>(wanted));
    }
}

// ---- copying ----------------------------------------------------------------------------------

BOOL CShapeList::AddCloneTail(const CShape* shape)
{
    if (!shape)
        return FALSE;
    auto* copy = static_cast<CShape*>(shape->Duplicate());
    if (!copy)
        return FALSE;
    // The copy belongs to nobody until the list takes it, so it is deleted when no node can be
    // had.
    if (!AddTailSafe(copy)) {
        delete copy;
        return FALSE;
    }
    return TRUE;
}

BOOL CShapeList::AddCloneHead(const CShape* shape)
{
    if (!shape)
        return FALSE;
    auto* copy = static_cast<CShape*>(shape->Duplicate());
    if (!copy)
        return FALSE;
    if (!AddHeadSafe(copy)) {
        delete copy;
        return FALSE;
    }
    return TRUE;
}

// Reverses the direction of each copy, not the order of the list: the copies are appended in the
// source's order. Returns the number of entries added.
int CShapeList::AddReversedClones(const CShapeList* source, int mode)
{
    int n = 0;
    if (!source)
        return n;
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        CShape* member = source->GetNextShape(pos);
        if (!member)
            continue;
        auto* copy = static_cast<CShape*>(member->Duplicate());
        if (copy)
            copy->ReverseDirection(mode);
        AddShape(copy);
        ++n;
    }
    return n;
}

namespace {

// TRUE when a member of the list is the same shape as the given one.
BOOL HoldsSameAs(const CShapeList& list, const CShape* shape)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* member = list.GetNextShape(pos);
        // A null shape matches nothing, so AddCloneIfNew goes on to the copy step, which refuses
        // it and reports a failure.
        if (member && shape && shape->IsSameAs(member, 0))
            return TRUE;
    }
    return FALSE;
}

} // namespace

// FALSE has two meanings, told apart by failed: 0 when an equal shape is already here, 1 when the
// copy could not be made or added. A null shape gives 1.
BOOL CShapeList::AddCloneIfNew(const CShape* shape, int* failed)
{
    if (failed)
        *failed = 0;
    if (HoldsSameAs(*this, shape))
        return FALSE;
    if (AddCloneTail(shape))
        return TRUE;
    if (failed)
        *failed = 1;
    return FALSE;
}

BOOL CShapeList::AddCloneIfNewHead(const CShape* shape, int* failed)
{
    if (failed)
        *failed = 0;
    if (HoldsSameAs(*this, shape))
        return FALSE;
    if (AddCloneHead(shape))
        return TRUE;
    if (failed)
        *failed = 1;
    return FALSE;
}

// Contains looks inside members too, so a shape already held by a listed group or path gets no
// copy.
BOOL CShapeList::AddBlankCopy(CShape* shape, BOOL atTail)
{
    if (!shape || Contains(shape))
        return FALSE;
    CShape* copy = shape->CreateCopyWithoutFill();
    if (!copy)
        return FALSE;
    if (!(atTail ? AddTailSafe(copy) : AddHeadSafe(copy))) {
        delete copy;
        return FALSE;
    }
    return TRUE;
}

// Refills this list with copies of the source's members, transformed when params are given. The
// source must be another list, because this one is emptied before the source is read. The first
// failure sets the flag and ends the walk, leaving the copies made so far.
void CShapeList::CopyFrom(const CShapeList* source, BOOL deleteFirst, CTransformParams* params, int* failFlag)
{
    int localFail = 0;
    if (!failFlag)
        failFlag = &localFail;
    if (!params) {
        Copy(source, deleteFirst, failFlag);
        return;
    }
    // deleteFirst decides the fate of the old members: TRUE destroys them, FALSE only drops the
    // entries, for shapes that are owned elsewhere.
    if (deleteFirst)
        DeleteAll();
    else
        RemoveAll();
    *failFlag = 0;
    if (!source)
        return;
    for (POSITION pos = source->GetHeadPosition(); pos && *failFlag == 0;) {
        CShape* member = source->GetNextShape(pos);
        if (!member)
            continue;
        CShape* copy = member->CopyTransformed(params);
        if (!copy || !AddTailSafe(copy)) {
            delete copy;
            *failFlag = 1;
        }
    }
}

// Works like the transforming branch of CopyFrom, with CreateCopy making each copy. Null source
// entries are dropped, so positions in the two lists may differ.
void CShapeList::CreateCopiesFrom(const CShapeList* source, BOOL deleteFirst, int withoutFill, int* failFlag)
{
    int localFail = 0;
    if (!failFlag)
        failFlag = &localFail;
    if (deleteFirst)
        DeleteAll();
    else
        RemoveAll();
    *failFlag = 0;
    if (!source)
        return;
    for (POSITION pos = source->GetHeadPosition(); pos && *failFlag == 0;) {
        CShape* member = source->GetNextShape(pos);
        if (!member)
            continue;
        CShape* copy = member->CreateCopy(withoutFill);
        if (!copy || !AddTailSafe(copy)) {
            delete copy;
            *failFlag = 1;
        }
    }
}

// ---- extents and walks --------------------------------------------------------------------------

int CShapeList::UnionStoredRects(CDRect* out) const
{
    // The flag tells an extent with nothing in it yet from one that already holds a rectangle.
    bool any = false;
    out->SetEmpty();
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* member = GetNextShape(pos))
            AddToExtent(*out, any, member->StoredExtent());
    }
    // The answer is 1 even when no member gave a rectangle; out is then as SetEmpty left it.
    return 1;
}

int CShapeList::UnionDisplayRects(CDRect* out) const
{
    bool any = false;
    out->SetEmpty();
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* member = GetNextShape(pos))
            AddToExtent(*out, any, member->DisplayExtent());
    }
    return 1;
}

// Only the last real shape is asked, since the list ends where that one ends. A list without
// shapes answers 0.
int CShapeList::TestEndPoint(int flag)
{
    CShape* last = GetLastShape();
    return last ? last->TestEndPoint(flag) : 0;
}

// The walk's join bookkeeping needs the node-edit record, which belongs to the edit tools; the
// members are drawn in order so that every shape shows its dragged form.
void CShapeList::DrawNodeDrag(CDrawParams* ctx, CControlsParams* state, CDPointList* points)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (CShape* member = GetNextShape(pos))
            member->DrawNodeDrag(ctx, state, points);
    }
}

void CShapeList::DrawNodeDragAll(CDrawParams* ctx, CControlsParams* state)
{
    if (!state)
        return;
    // The same record goes to each member during the walk, so codes left in it are cleared first.
    state->m_startCode = 0;
    state->m_endCode = 0;
    // The handles are drawn in XOR: a node two shapes share shows its handle once.
    CDPointListD drawnHandles;
    DrawNodeDrag(ctx, state, &drawnHandles);
}

// ---- archive --------------------------------------------------------------------------------------

void CShapeList::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // The store and load walks read the flag through the pointer without testing it, so a caller
    // that passes none gets a local one.
    int localFlag = 0;
    if (!abortFlag)
        abortFlag = &localFlag;
    // Old members are deleted, not just dropped, so a list being loaded must be free to destroy
    // what it holds. This comes before the abort test: a cancelled load leaves the list empty.
    if (ar.IsLoading())
        DeleteAll();
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        StoreShapes(ar, abortMode, abortFlag);
    else
        LoadShapes(ar, abortMode, abortFlag);
}

void CShapeList::StoreShapes(CArchive& ar, int abortMode, int* abortFlag)
{
    const WORD schema = AppSettings().m_saveAsVersion <= 1 ? kShapeListSchemaOld : kShapeListSchemaCurrent;
    DWORD count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        // The count is written ahead of the entries, so this test must be the same as the one in
        // the writing loop. Five entries with one not stored give a count of 4.
        if (TypeCodeOf(GetNext(pos), TRUE) != kTypeCodeNotStored)
            ++count;
    }
    ar << schema << count;
    // An abort can end this loop after the count is written, leaving fewer entries in the archive
    // than it announces.
    for (POSITION pos = GetHeadPosition(); pos && !*abortFlag;) {
        CObject* member = GetNext(pos);
        const WORD code = TypeCodeOf(member, TRUE);
        if (code != kTypeCodeNotStored) {
            ar << code;
            // A null entry whose code is written has no data after it, which matches how
            // LoadShapes treats the null code.
            if (member)
                static_cast<CShape*>(member)->SerializeEx(ar, abortMode, abortFlag);
        }
        PollAbort(abortMode, abortFlag);
    }
}

void CShapeList::LoadShapes(CArchive& ar, int abortMode, int* abortFlag)
{
    // Loading a shape can lead back here for a list inside it; the guard lives as long as this
    // call, so it covers all such inner reads.
    const CArchiveNesting nesting(ar, kMaxRecordNesting);
    // The drawing's own list, and a group's members, leave out a shape holding a value past the
    // coordinate range; the other lists inside its shapes leave that to the shape.
    const bool leavesOut = CRangeTolerance::TakeList();
    if (AppSettings().m_loadFormatLevel < kLoadFormatTypeCoded) {
        // Met is a running count, so only a change between two readings tells about this load.
        const unsigned long metBefore = CRangeTolerance::Met();
        LoadFrameworkForm(ar);
        // The old form cannot tell one shape's values from the next one's.
        if (CRangeTolerance::Met() != metBefore) {
            DeleteAll();
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        // Only shapes belong in a shape list; anything else makes the archive malformed.
        for (POSITION pos = GetHeadPosition(); pos;) {
            CObject* member = GetNext(pos);
            if (member && !member->IsKindOf(RUNTIME_CLASS(CShape))) {
                DeleteAll();
                AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
        return;
    }
    ReadSchema(ar, kShapeListSchemaOld, kShapeListSchemaCurrent, this);
    DWORD count = 0;
    ar >> count;
    if (count > kMaxListCount) {
        // The user may go on with the first kMaxListCount entries, or cancel, which ends the load
        // by a user exception.
        if (AfxMessageBox(IDS_TOO_MANY_OBJECTS, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            AfxThrowUserException();
        count = kMaxListCount;
    }
    // Refuses a count the remaining data cannot hold before any shape is made. With 1500 bytes
    // left, at most 750 entries can follow, so a count of 1000 is rejected.
    if (count > ar.GetBytesRemaining() / kMinBytesPerEntry)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Whether a code names a shape class, settled once per code: finding the class goes through
    // the registry by name, far too slow to repeat for every member of a large drawing.
    enum class CodeCheck : BYTE { Unknown, Shape, NotShape };
    // Indexed directly by type code, hence the extra element. The empty braces set each entry to
    // Unknown, the enumerator with value 0.
    std::array<CodeCheck, kTypeCodeLast + 1> checked{};
    for (DWORD i = 0; i < count; ++i) {
        if (*abortFlag)
            return;
        WORD code = kTypeCodeNull;
        ar >> code;
        // StoreShapes never writes this code, so an archive that contains it is refused.
        if (code == kTypeCodeNotStored)
            ThrowTooNewVersion(this);
        // A null code uses up one of the counted entries but has no data and adds nothing to the
        // list.
        if (code != kTypeCodeNull) {
            // An unknown code cannot be skipped: its data length is unknown.
            if (code > kTypeCodeLast)
                AfxThrowArchiveException(CArchiveException::badClass);
            // The range test above must come first, as the code is used here as an array index.
            if (checked[code] == CodeCheck::Unknown) {
                const CRuntimeClass* cls = TypeCodeClass(code);
                checked[code] = cls && cls->IsDerivedFrom(RUNTIME_CLASS(CShape)) ? CodeCheck::Shape : CodeCheck::NotShape;
            }
            if (checked[code] != CodeCheck::Shape)
                AfxThrowArchiveException(CArchiveException::badClass);
            // The pointer owns the shape until the list has taken it, so an exception, a skipped
            // shape or an aborted read deletes it.
            std::unique_ptr<CKVObject> object(CreateByTypeCode(code));
            if (!object)
                AfxThrowMemoryException();
            // Both counters are read just before the shape loads, so that a later difference can
            // be put down to this shape alone.
            const unsigned long metBefore = CRangeTolerance::Met();
            const unsigned long refusedBefore = CRangeTolerance::Refused();
            object->SerializeEx(ar, abortMode, abortFlag);
            if (leavesOut && CRangeTolerance::Met() != metBefore) {
                // Read to its end, so that the next shape's record follows; held nowhere.
                CRangeTolerance::CountLeftOut();
                CRangeTolerance::Settle(metBefore, refusedBefore);
                continue;
            }
            // The same check the placing of an import makes, so that what an import placed and a
            // save wrote is read back, and a shape damaged since costs only itself.
            if (leavesOut && (CRangeTolerance::Refused() != refusedBefore ||
                              !ShapeReadsBack(*static_cast<CShape*>(object.get())))) {
                CRangeTolerance::CountLeftOutDamaged();
                CRangeTolerance::Settle(metBefore, refusedBefore);
                continue;
            }
            // A shape whose reading was aborted may be incomplete, so it is not kept. One that
            // reports itself as not saveable is dropped too, and the loop goes on.
            if (!*abortFlag && object->IsSaveable()) {
                if (!AddTailSafe(object.get()))
                    AfxThrowMemoryException();
                // Ownership is given up only after the list has the shape; releasing earlier would
                // leak it when no node can be had.
                object.release();
            }
        }
        PollAbort(abortMode, abortFlag);
    }
}
