/*
 * Carries a drawing view's news to the main frame, and its click keys to the window that holds the
 * capture or lies under the pointer. The functions that need the frame look it up and cast it on
 * every call, so nothing is stored here, and without a CMainFrame they do nothing or return FALSE.
 */
#include "view/viewframe.h"

#include "platform/base/inputqueue.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/controls.h"
#include "platform/ui/cwnd.h"
#include "platform/ui/uitypes.h"
#include "shell/kvdialog.h"
#include "shell/kvedit.h"
#include "shell/kvtools.h"
#include "shell/kvtoolssub.h"
#include "shell/kvwinapp.h"
#include "shell/mainframe.h"

namespace viewframe {

void NoteFirstView(const RECT& client)
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    CKVWinApp* app = CKVWinApp::Current();
    if (!frame || !app)
        return;
    app->Profile.NoteFirstView(client, frame->Box(kToolBoxDrawEdit).GetGridWidth(),
                               frame->Box(kToolBoxDrawingAids).GetGridWidth());
}

namespace {
// A left button pressed and let go on the control at the pointer, when the pointer is inside it.
void ClickInside(CWnd& control, POINT screen)
{
    POINT local = screen;
    control.ScreenToClient(&local);
    RECT client{};
    control.GetClientRect(&client);
    // The right and bottom edges count as outside: in a client 20 pixels wide, x runs from 0 to
    // 19. A control holding the capture can be the target while the pointer is elsewhere, and then
    // no click is sent.
    if (local.x < client.left || local.x >= client.right || local.y < client.top || local.y >= client.bottom)
        return;
    const LPARAM at = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
}
}  // namespace

BOOL KeyClickOverToolBox(BOOL rightButton, BOOL down)
{
    POINT at{};
    GetCursorPos(&at);
    // The capture is asked first, so a release still reaches the box that holds it after the
    // pointer has moved off.
    CWnd* target = CWnd::GetCapture();
    if (!target)
        target = CWnd::WindowFromPoint(at);
    if (auto* box = dynamic_cast<CKVTools*>(target)) {
        if (rightButton)
            down ? box->ScreenRButtonDown(at) : box->ScreenRButtonUp(at);
        else
            down ? box->ScreenLButtonDown(at) : box->ScreenLButtonUp(at);
        return TRUE;
    }
    if (auto* flyOut = dynamic_cast<CKVToolsSub*>(target)) {
        // A fly-out opens under a held button and acts when it is let go.
        if (!down)
            rightButton ? flyOut->ScreenRButtonUp(at) : flyOut->ScreenLButtonUp(at);
        return TRUE;
    }
    // The left click key over an edit field, a button or a tool bar clicks it there and then.
    if (!rightButton && target) {
        if (auto* edit = dynamic_cast<CKVEdit*>(target)) {
            if (down)
                edit->ClickAt(at);
            // The release is taken as well, though it does nothing: the press already made the
            // whole click.
            return TRUE;
        }
        if (dynamic_cast<CEdit*>(target) || dynamic_cast<CButton*>(target) || dynamic_cast<CToolBar*>(target)) {
            if (down)
                ClickInside(*target, at);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL PromptIfInactive(const CDocument* document)
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    if (!frame || !document)
        return FALSE;
    // With no active document there is nothing to switch from, so no prompt is shown.
    const CDocument* active = frame->GetActiveDocument();
    if (!active || active == document)
        return FALSE;
    frame->PromptActivateDocument();
    return TRUE;
}

BOOL ShowsActivatePrompt()
{
    // Reads the frame's current message instead of a flag, so any later help text ends the prompt.
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    return frame && frame->GetHelpMessage() == kHelpActivateDocument;
}

}  // namespace viewframe
