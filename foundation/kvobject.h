#pragma once
// The root of every stored object: the extended archive operation carries an abort mode and
// an abort flag through a whole object tree.
#include "platform/base/carchive.h"
#include "platform/base/cobject.h"

// Abort modes of long operations.
enum AbortMode : int {
    kAbortNever = 0,
    kAbortOnEscape = 1,
    kAbortOnAnyInput = 2,
};

class CKVObject : public CObject {
    DECLARE_SERIAL(CKVObject)
public:
    CKVObject() = default;
    ~CKVObject() override = default;

    // Plain framework archiving: never polls, whatever flag an earlier operation left.
    void Serialize(CArchive& ar) override;
    // A new deep copy owned by the caller; nullptr when the object cannot be copied.
    virtual CKVObject* Duplicate() const;
    // FALSE keeps the object out of list archives.
    virtual BOOL IsSaveable() const;
    virtual void SerializeEx(CArchive& ar, int abortMode, int* abortFlag);

protected:
    CKVObject(const CKVObject&) = default;
    CKVObject& operator=(const CKVObject&) = default;
};

// The entry rule of every extended archive operation: TRUE when an abort is pending and the
// caller must return at once; otherwise the flag is cleared.
inline bool AbortPending(int abortMode, int* abortFlag)
{
    if (abortMode != kAbortNever && abortFlag && *abortFlag)
        return true;
    if (abortFlag)
        *abortFlag = 0;
    return false;
}

// Sets the flag when the user asked to stop (Escape in mode 1; any key or left button in mode 2).
void PollAbort(int abortMode, int* abortFlag);

// Refuses data written by a later release: shows 20150 (unless switched off) and throws the
// user exception.
[[noreturn]] void ThrowTooNewVersion(const CObject* beingLoaded = nullptr);
// Reports a failed allocation of a new object with 20131 and throws the user exception.
[[noreturn]] void ThrowOutOfMemory();
