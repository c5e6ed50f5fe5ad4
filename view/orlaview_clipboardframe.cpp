// The main frame's and the focus window's part of the clipboard commands.
#include <cerrno>

#include "shell/kvappbase.h"
#include "shell/kvedit.h"
#include "shell/mainframe.h"
#include "view/clipboardframe.h"

namespace clipboardframe {

namespace {
constexpr int kClipboardKindSecondGeneration = 2;

// Kinds 2 and 3 share one name. Any other kind outside 0 to 3 gives null, and CopyToClipboard then
// registers nothing and uses the id already in the slot, failing if that is 0.
const char* ActiveFormatName(int clipboardKind)
{
    switch (clipboardKind) {
    case 0: return kClipboardFormatFamily;
    case 1: return kClipboardFormatBoard;
    case 2:
    case 3: return kClipboardFormatSecondGeneration;
    default: return nullptr;
    }
}
}  // namespace

// Hands out pointers to the id slots, not ids: CopyToClipboard registers a name when its slot is 0
// and writes the id back through the pointer.
void FindOwnFormats(OwnFormats& formats)
{
    CKVAppBase* app = CKVAppBase::Current();
    formats.boardName = kClipboardFormatBoard;
    formats.familyName = kClipboardFormatFamily;
    if (!app) {
        // These slots lie inside the caller's own struct, so the pointers hold only while it lives
        // and stays in place.
        formats.active = &formats.ownActive;
        formats.board = &formats.ownBoard;
        formats.family = &formats.ownFamily;
        formats.activeName = ActiveFormatName(kClipboardKindSecondGeneration);
        return;
    }
    formats.active = &app->ClipboardFormats.ActiveOwn;
    formats.board = &app->ClipboardFormats.Board;
    formats.family = &app->ClipboardFormats.Family;
    formats.activeName = ActiveFormatName(app->Profile.ClipboardFormatIndex);
    formats.offersBoard = app->Profile.CopyExtraFormat && app->Profile.IsBoardEdition();
    formats.offersPlain = app->Profile.CopyExtraFormat;
}

void OfferDrawingToMiller()
{
    // Without a CMainFrame nothing is handed over, yet SendToMill still returns TRUE.
    if (auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame()))
        frame->BeginMillerHandOff();
}

CString EmbroideryPartnerPath()
{
    const auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    return frame ? frame->EmbroideryPartnerPath : CString();
}

int StartEmbroideryPartner()
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    return frame ? frame->StartEmbroideryPartner() : ENOENT;
}

// FALSE tells the Delete key's handler to delete the drawing's selection instead.
BOOL DeleteInFocusedEdit()
{
    auto* edit = dynamic_cast<CKVEdit*>(CWnd::GetFocus());
    if (!edit)
        return FALSE;
    // A press of Delete takes the selected text, or the character after the caret.
    int start = 0;
    int end = 0;
    edit->GetSel(start, end);
    // With the caret at 4 the selection becomes 4 to 5, so the replacement below has one character
    // to remove.
    if (start == end)
        edit->SetSel(start, start + 1);
    edit->ReplaceSel("", TRUE);
    return TRUE;
}

}  // namespace clipboardframe
