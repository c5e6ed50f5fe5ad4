/*
 * Gives stored objects their default behaviour, polls the input queue for a request to stop, and
 * raises the user exception when loading cannot go on. PollAbort sets the flag and never clears
 * it, so an abort stays pending through nested SerializeEx calls.
 */
#include "foundation/kvobject.h"

#include "foundation/appsettings.h"
#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"

IMPLEMENT_SERIAL(CKVObject, CObject, 1)

void CKVObject::Serialize(CArchive& ar)
{
    int abortFlag = 0;
    SerializeEx(ar, kAbortNever, &abortFlag);
}

// A class that keeps this default makes CKVObList::Copy stop with its fail flag set.
CKVObject* CKVObject::Duplicate() const { return nullptr; }

BOOL CKVObject::IsSaveable() const { return TRUE; }

void CKVObject::SerializeEx(CArchive&, int abortMode, int* abortFlag)
{
    AbortPending(abortMode, abortFlag);
}

void PollAbort(int abortMode, int* abortFlag)
{
    if (!abortFlag || *abortFlag)
        return;
    if (abortMode != kAbortNever)
        PumpCapturedInput();
    MSG msg;
    if (abortMode == kAbortOnEscape) {
        // Takes one keyboard message per poll, whatever the key, so an Escape queued behind others
        // is met later.
        if (PeekMessage(&msg, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) && msg.message == WM_KEYDOWN &&
            msg.wParam == VK_ESCAPE) {
            MessageBeep(MB_ICONEXCLAMATION);
            *abortFlag = 1;
        }
    } else if (abortMode == kAbortOnAnyInput) {
        // The key or click stays queued for normal handling; only an Escape is taken out.
        if (PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) {
            *abortFlag = 1;
            if (msg.wParam == VK_ESCAPE)
                PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
        } else if (PeekMessage(&msg, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) {
            *abortFlag = 1;
        }
    }
}

void ThrowTooNewVersion(const CObject*)
{
    if (AppSettings().m_tooNewMessage)
        AfxMessageBox(IDS_TOO_NEW_VERSION, MB_OK);
    AfxThrowUserException();
}

void ThrowOutOfMemory()
{
    AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK);
    AfxThrowUserException();
}
