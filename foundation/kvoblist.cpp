#include "foundation/kvoblist.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "foundation/appsettings.h"
#include "foundation/dpointtype.h"
#include "foundation/recordschema.h"
#include "foundation/stringids.h"
#include "platform/base/carchive.h"
#include "platform/base/classregistry.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"

IMPLEMENT_SERIAL(CKVObList, CObList, 1)
IMPLEMENT_SERIAL(CKVObListD, CKVObList, 1)

namespace {

// Save-as-version settings below which pads are stored as paths and bitmaps are left out.
constexpr WORD kSaveAsFirstWithPads = 1;
constexpr WORD kSaveAsFirstWithBitmaps = 2;

// Every archived member takes at least its type code.
constexpr ULONGLONG kMinBytesPerMember = sizeof(WORD);

// The classes of the codes, and for each runtime class met so far the code its objects take
// before the save-level remaps. Finding a code walks the whole table and each class chain, far
// too slow to repeat for every shape of a large drawing, while the answer depends only on the
// class. Classes can still be registered after the first lookup (a late static initialiser), so
// both are rebuilt whenever the registry has grown. One per thread, so that lists archived on
// different threads never share it.
struct CodeLookup {
    std::size_t registered = 0;
    bool built = false;
    std::array<const CRuntimeClass*, kTypeCodeLast + 1> classes{};
    std::unordered_map<const CRuntimeClass*, WORD> codes;
};

CodeLookup& CurrentLookup()
{
    thread_local CodeLookup lookup;
    const std::size_t registered = RegisteredClassCount();
    if (!lookup.built || lookup.registered != registered) {
        for (WORD code = 1; code <= kTypeCodeLast; ++code)
            lookup.classes[code] = TypeCodeClass(code);
        // Named directly so that the node class is always linked in with the lists.
        lookup.classes[kTypeCodeDPointType] = RUNTIME_CLASS(CDPointType);
        lookup.codes.clear();
        lookup.registered = registered;
        lookup.built = true;
    }
    return lookup;
}

// Codes are tested in table order; a later class that derives from an earlier matching one is
// the more specific answer and wins (a pad built on a path must stay a pad).
WORD WalkTypeCode(const CRuntimeClass* cls, const std::array<const CRuntimeClass*, kTypeCodeLast + 1>& classes)
{
    WORD code = kTypeCodeNotStored;
    const CRuntimeClass* matched = nullptr;
    for (WORD c = 1; c <= kTypeCodeLast; ++c) {
        const CRuntimeClass* candidate = classes[c];
        if (candidate && cls->IsDerivedFrom(candidate) && (!matched || candidate->IsDerivedFrom(matched))) {
            code = c;
            matched = candidate;
        }
    }
    return code;
}

} // namespace

CKVObList::CKVObList(int blockSize) : CObList(blockSize) {}

CKVObList::~CKVObList() = default;

void CKVObList::Serialize(CArchive& ar)
{
    int abortFlag = 0;
    SerializeEx(ar, kAbortNever, &abortFlag);
}

POSITION CKVObList::AddTailSafe(CKVObject* member)
{
    if (static_cast<DWORD>(GetCount()) >= kMaxListCount)
        return nullptr;
    try {
        return AddTail(member);
    } catch (CException&) {
        return nullptr;
    }
}

POSITION CKVObList::AddHeadSafe(CKVObject* member)
{
    if (static_cast<DWORD>(GetCount()) >= kMaxListCount)
        return nullptr;
    try {
        return AddHead(member);
    } catch (CException&) {
        return nullptr;
    }
}

POSITION CKVObList::InsertAfterSafe(POSITION pos, CKVObject* member)
{
    try {
        return InsertAfter(pos, member);
    } catch (CException&) {
        return nullptr;
    }
}

POSITION CKVObList::InsertBeforeSafe(POSITION pos, CKVObject* member)
{
    try {
        return InsertBefore(pos, member);
    } catch (CException&) {
        return nullptr;
    }
}

BOOL CKVObList::AddTailList(const CObList* other)
{
    if (!other)
        return FALSE;
    try {
        // Walk by count so that appending a list to itself ends.
        POSITION pos = other->GetHeadPosition();
        for (int n = other->GetCount(); n > 0 && pos; --n)
            AddTail(other->GetNext(pos));
    } catch (CException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CKVObList::InsertListBefore(POSITION before, const CObList* other)
{
    if (!other)
        return FALSE;
    try {
        POSITION pos = other->GetHeadPosition();
        for (int n = other->GetCount(); n > 0 && pos; --n)
            InsertBefore(before, other->GetNext(pos));
    } catch (CException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CKVObList::RemoveIfPresent(const CObject* member)
{
    POSITION pos = Find(member);
    if (!pos)
        return FALSE;
    RemoveAt(pos);
    return TRUE;
}

int CKVObList::RemoveTailObject()
{
    int removed = 0;
    while (!IsEmpty()) {
        CObject* member = RemoveTail();
        ++removed;
        if (member)
            break;
    }
    return removed;
}

int CKVObList::RemoveNulls()
{
    int removed = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (!GetNext(pos)) {
            RemoveAt(here);
            ++removed;
        }
    }
    return removed;
}

BOOL CKVObList::DeleteTail()
{
    if (IsEmpty())
        return FALSE;
    delete RemoveTail();
    return TRUE;
}

void CKVObList::Reverse()
{
    POSITION front = GetHeadPosition();
    POSITION back = GetTailPosition();
    for (int n = GetCount() / 2; n > 0; --n) {
        CObject* a = GetAt(front);
        SetAt(front, GetAt(back));
        SetAt(back, a);
        GetNext(front);
        GetPrev(back);
    }
}

BOOL CKVObList::RemoveAndDeleteEach(const CObList* other)
{
    if (!other)
        return TRUE;
    BOOL allFound = TRUE;
    for (POSITION pos = other->GetHeadPosition(); pos;) {
        CObject* member = other->GetNext(pos);
        if (!member)
            continue;
        if (RemoveIfPresent(member))
            delete member;
        else
            allFound = FALSE;
    }
    return allFound;
}

void CKVObList::DeleteAll()
{
    for (POSITION pos = GetHeadPosition(); pos;)
        delete GetNext(pos);
    RemoveAll();
}

void CKVObList::Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag)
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
        const CKVObject* member = source->GetNextObject(pos);
        if (!member)
            continue;
        std::unique_ptr<CKVObject> copy(member->Duplicate());
        if (!copy) {
            *failFlag = 1;
            break;
        }
        if (AddTailSafe(copy.get()))
            copy.release();
        else
            *failFlag = 1;
    }
}

WORD CKVObList::TypeCodeOf(const CObject* member, BOOL checkSaveable)
{
    if (!member)
        return kTypeCodeNull;
    if (checkSaveable) {
        const auto* object = dynamic_cast<const CKVObject*>(member);
        if (object && !object->IsSaveable())
            return kTypeCodeNotStored;
    }
    CodeLookup& lookup = CurrentLookup();
    const CRuntimeClass* cls = member->GetRuntimeClass();
    WORD code = kTypeCodeNotStored;
    if (const auto found = lookup.codes.find(cls); found != lookup.codes.end()) {
        code = found->second;
    } else {
        code = WalkTypeCode(cls, lookup.classes);
        try {
            lookup.codes.emplace(cls, code);
        } catch (const std::bad_alloc&) {
            // Saving must not fail for want of a cache entry; the next lookup walks again.
        }
    }
    const WORD saveAs = AppSettings().m_saveAsVersion;
    if (code == kTypeCodePad && saveAs < kSaveAsFirstWithPads)
        return kTypeCodePath;   // the pad writes itself as its outline path then
    if (code == kTypeCodeOSBitmap && saveAs < kSaveAsFirstWithBitmaps)
        return kTypeCodeNotStored;
    return code;
}

CKVObject* CKVObList::CreateByTypeCode(WORD code)
{
    if (code == kTypeCodeNull || code > kTypeCodeLast)
        return nullptr;
    const CRuntimeClass* cls = CurrentLookup().classes[code];
    if (!cls)
        return nullptr;
    try {
        CObject* made = cls->CreateObject();
        // A class makes objects of one type: once one of them has proved to be a CKVObject, the
        // others are taken as one without the search of the class tree, which reading a large
        // drawing would repeat for every object.
        static thread_local std::array<const CRuntimeClass*, kTypeCodeLast + 1> proved{};
        if (made && proved[code] == cls)
            return static_cast<CKVObject*>(made);
        auto* object = dynamic_cast<CKVObject*>(made);
        if (!object)
            delete made;
        else
            proved[code] = cls;
        return object;
    } catch (CException&) {
        return nullptr;
    }
}

void CKVObList::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int localFlag = 0;
    if (!abortFlag)
        abortFlag = &localFlag;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        StoreTypeCoded(ar, abortMode, abortFlag);
        return;
    }
    const CArchiveNesting nesting(ar, kMaxRecordNesting);
    if (AppSettings().m_loadFormatLevel < kLoadFormatTypeCoded)
        LoadFrameworkForm(ar);
    else
        LoadTypeCoded(ar, abortMode, abortFlag);
}

void CKVObList::StoreTypeCoded(CArchive& ar, int abortMode, int* abortFlag)
{
    DWORD count = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (TypeCodeOf(GetNext(pos), TRUE) != kTypeCodeNotStored)
            ++count;
    }
    ar << kObListArchiveVersion << count;
    for (POSITION pos = GetHeadPosition(); pos && !*abortFlag;) {
        CKVObject* member = GetNextObject(pos);
        const WORD code = TypeCodeOf(member, TRUE);
        if (code != kTypeCodeNotStored) {
            ar << code;
            if (member)
                member->SerializeEx(ar, abortMode, abortFlag);
        }
        PollAbort(abortMode, abortFlag);
    }
}

void CKVObList::LoadTypeCoded(CArchive& ar, int abortMode, int* abortFlag)
{
    ReadSchema(ar, 0, kObListArchiveVersion, this);
    DWORD count = 0;
    ar >> count;
    if (count > kMaxListCount) {
        if (AfxMessageBox(IDS_TOO_MANY_OBJECTS, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            AfxThrowUserException();
        count = kMaxListCount;
    }
    if (count > ar.GetBytesRemaining() / kMinBytesPerMember)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (DWORD i = 0; i < count && !*abortFlag; ++i) {
        WORD code = kTypeCodeNull;
        ar >> code;
        std::unique_ptr<CKVObject> object;
        if (code == kTypeCodeNotStored)
            ThrowTooNewVersion(this);
        if (code != kTypeCodeNull) {
            // An unknown code cannot be skipped: its data length is unknown, and reading on
            // would misread the rest of the file.
            if (code > kTypeCodeLast || !CurrentLookup().classes[code])
                AfxThrowArchiveException(CArchiveException::badClass);
            object.reset(CreateByTypeCode(code));
            if (!object)
                AfxThrowMemoryException();
            object->SerializeEx(ar, abortMode, abortFlag);
        }
        if (*abortFlag)
            break;   // the object just read is deleted; those before it stay
        if (!AddTailSafe(object.get()))
            AfxThrowMemoryException();
        object.release();
        PollAbort(abortMode, abortFlag);
    }
}

void CKVObList::LoadFrameworkForm(CArchive& ar)
{
    CObList loaded;
    // Members read so far are deleted when the archive fails half-way.
    struct Guard {
        CObList& list;
        bool armed = true;
        ~Guard()
        {
            if (!armed)
                return;
            std::unordered_set<CObject*> seen;
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                CObject* member = list.GetNext(pos);
                if (member && seen.insert(member).second)
                    delete member;
            }
        }
    } guard{loaded};
    loaded.Serialize(ar);
    // Only stored objects belong in these lists, and each at most once: an owning list would
    // otherwise delete a member twice.
    std::unordered_set<CObject*> seen;
    for (POSITION pos = loaded.GetHeadPosition(); pos;) {
        CObject* member = loaded.GetNext(pos);
        if (!member)
            continue;
        if (!dynamic_cast<CKVObject*>(member))
            AfxThrowArchiveException(CArchiveException::badClass);
        if (!seen.insert(member).second)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    if (static_cast<DWORD>(loaded.GetCount()) > kMaxListCount) {
        if (AfxMessageBox(IDS_TOO_MANY_OBJECTS, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
            AfxThrowUserException();
        while (static_cast<DWORD>(loaded.GetCount()) > kMaxListCount)
            delete loaded.RemoveTail();
    }
    guard.armed = false;
    try {
        AddTail(&loaded);
    } catch (CException&) {
        guard.armed = true;   // nothing of the loaded list is kept
        for (POSITION pos = loaded.GetHeadPosition(); pos;)
            RemoveIfPresent(loaded.GetNext(pos));
        throw;
    }
}

CKVObListD::CKVObListD(int blockSize) : CKVObList(blockSize) {}

CKVObListD::~CKVObListD() { DeleteAll(); }

void CKVObListD::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (ar.IsLoading())
        DeleteAll();
    CKVObList::SerializeEx(ar, abortMode, abortFlag);
}

void StoreTypeCodedObject(CArchive& ar, const CKVObject* object, int abortMode, int* abortFlag)
{
    WORD code = CKVObList::TypeCodeOf(object, FALSE);
    // A code of 0xFFFF would make the field unreadable; such an object is left out instead.
    if (code == kTypeCodeNotStored)
        code = kTypeCodeNull;
    ar << code;
    if (code != kTypeCodeNull)
        const_cast<CKVObject*>(object)->SerializeEx(ar, abortMode, abortFlag);
}

CKVObject* LoadTypeCodedObject(CArchive& ar, int abortMode, int* abortFlag)
{
    WORD code = kTypeCodeNull;
    ar >> code;
    if (code == kTypeCodeNull)
        return nullptr;
    if (code == kTypeCodeNotStored)
        ThrowTooNewVersion();
    if (code > kTypeCodeLast || !TypeCodeClass(code))
        AfxThrowArchiveException(CArchiveException::badClass);
    std::unique_ptr<CKVObject> object(CKVObList::CreateByTypeCode(code));
    if (!object)
        AfxThrowMemoryException();
    object->SerializeEx(ar, abortMode, abortFlag);
    return object.release();
}
