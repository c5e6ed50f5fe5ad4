#pragma once
// Lists of stored objects. CKVObList does not own its members (members may be null);
// CKVObListD owns them. Both archive each member behind its 16-bit class type code.
#include "foundation/kvobject.h"
#include "foundation/typecodes.h"
#include "platform/base/coblist.h"

// The most members the bounded adders and the list archive accept.
inline constexpr DWORD kMaxListCount = 0x7FFFFFFE;
// Records inside records (shapes in groups, paths, 3D shapes and masks; shapes in pattern fills)
// may nest only this deep in a file, whatever the mix of kinds.
inline constexpr int kMaxRecordNesting = 64;
// Records whose cost multiplies with every level inside them (shapes in pattern fills, 3D shapes
// of 3D shapes) may nest only this deep, counted together.
inline constexpr int kMaxMultiplyingNesting = 8;
// The version word of the type-coded list archive.
inline constexpr WORD kObListArchiveVersion = 1;
// The load-format level from which lists are read in the type-coded form.
inline constexpr WORD kLoadFormatTypeCoded = 2;

class CKVObList : public CObList {
    DECLARE_SERIAL(CKVObList)
public:
    explicit CKVObList(int blockSize = 10);
    ~CKVObList() override;

    // Plain framework archiving: mode 0 with a fresh flag.
    void Serialize(CArchive& ar) override;
    // Replaces the contents by copies of the source's members (through Duplicate). NULL
    // members are skipped; a member that cannot be copied sets *failFlag to 1 and ends the copy.
    virtual void Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag);
    virtual void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);

    // Adders that never throw: nullptr on refusal (count limit) or on a framework exception.
    POSITION AddTailSafe(CKVObject* member);
    POSITION AddHeadSafe(CKVObject* member);
    POSITION InsertAfterSafe(POSITION pos, CKVObject* member);
    POSITION InsertBeforeSafe(POSITION pos, CKVObject* member);
    // Appends the other list's members (the same pointers); FALSE when other is null or an
    // exception stopped it (members appended so far stay).
    BOOL AddTailList(const CObList* other);
    // Inserts the other list's members before pos, in order; FALSE at the first exception.
    BOOL InsertListBefore(POSITION pos, const CObList* other);

    // Removes the member's node (the member is not deleted); TRUE when found.
    BOOL RemoveIfPresent(const CObject* member);
    // Removes nodes from the tail up to and including the last non-null member; returns how
    // many nodes went. Members are not deleted.
    int RemoveTailObject();
    // Removes every null node; returns how many.
    int RemoveNulls();
    // Removes the last node and deletes its member; FALSE when empty.
    BOOL DeleteTail();
    void Reverse();
    // Removes and deletes every non-null member of other that this list holds; TRUE when every
    // one was found.
    BOOL RemoveAndDeleteEach(const CObList* other);
    // Deletes every member, then removes all nodes.
    void DeleteAll();

    // The code under which a member is archived; kTypeCodeNotStored when it is not stored.
    static WORD TypeCodeOf(const CObject* member, BOOL checkSaveable);
    // A new empty object of the code's class, or nullptr (unknown code, class not linked in,
    // or the allocation failed).
    static CKVObject* CreateByTypeCode(WORD code);

    // Typed access for members known to be stored objects.
    CKVObject* GetNextObject(POSITION& pos) const { return static_cast<CKVObject*>(GetNext(pos)); }
    CKVObject* GetObjectAt(POSITION pos) const { return static_cast<CKVObject*>(GetAt(pos)); }

protected:
    void StoreTypeCoded(CArchive& ar, int abortMode, int* abortFlag);
    void LoadTypeCoded(CArchive& ar, int abortMode, int* abortFlag);
    void LoadFrameworkForm(CArchive& ar);
};

class CKVObListD : public CKVObList {
    DECLARE_SERIAL(CKVObListD)
public:
    explicit CKVObListD(int blockSize = 10);
    ~CKVObListD() override;

    // Loading first deletes the members held.
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
};

// Stores a single field that may hold an object of any stored class: its WORD type code, then
// the object's own data (nothing for a null object or one that is not stored).
void StoreTypeCodedObject(CArchive& ar, const CKVObject* object, int abortMode, int* abortFlag);
// Loads such a field; the caller owns the result (nullptr for code 0). Unknown codes are
// refused as a malformed archive, 0xFFFF as data of a later release.
CKVObject* LoadTypeCodedObject(CArchive& ar, int abortMode, int* abortFlag);
