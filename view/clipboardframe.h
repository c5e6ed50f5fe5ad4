#pragma once
// What the clipboard commands ask of the main frame and of the focus window, so that the
// view's clipboard code needs none of the frame's headers.
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

namespace clipboardframe {

// The own formats as the application keeps them: each id is registered on first use under
// its name and kept in the application's member. Without the program's application object
// the members are the record's own, so every copy finds the formats by name again.
struct OwnFormats {
    OwnFormats() = default;
    // The pointers may point into the record itself.
    OwnFormats(const OwnFormats&) = delete;
    OwnFormats& operator=(const OwnFormats&) = delete;

    UINT* active = nullptr;
    const char* activeName = nullptr;   // none for an edition without an active format
    UINT* board = nullptr;
    const char* boardName = nullptr;
    UINT* family = nullptr;
    const char* familyName = nullptr;
    // What the edition offers besides the active format.
    BOOL offersBoard = FALSE;
    BOOL offersPlain = FALSE;

    UINT ownActive = 0;
    UINT ownBoard = 0;
    UINT ownFamily = 0;
};
// Fills the record; it must stay where it is while its members are in use.
void FindOwnFormats(OwnFormats& formats);

// The frame starts waiting for the miller software's answer and offers it the drawing on its
// partner link; nothing happens without the program's main frame.
void OfferDrawingToMiller();
// The embroidery partner's program path as the main frame keeps it (empty without the frame).
CString EmbroideryPartnerPath();
// The frame starts the embroidery partner with its slave switch and waits for its answer; 0, or
// the start's error number (ENOENT without the program's main frame).
int StartEmbroideryPartner();
// The Delete key's work in the edit field that holds the keyboard focus; FALSE when no edit
// field of the program has it.
BOOL DeleteInFocusedEdit();

}  // namespace clipboardframe
