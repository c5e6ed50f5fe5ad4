#include "view/viewframe.h"

#include "platform/ui/cwnd.h"
#include "shell/kvdialog.h"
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

BOOL KeyClickOverToolBox(BOOL rightButton, BOOL down)
{
    POINT at{};
    GetCursorPos(&at);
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
    return FALSE;
}

BOOL PromptIfInactive(const CDocument* document)
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    if (!frame || !document)
        return FALSE;
    const CDocument* active = frame->GetActiveDocument();
    if (!active || active == document)
        return FALSE;
    frame->PromptActivateDocument();
    return TRUE;
}

BOOL ShowsActivatePrompt()
{
    auto* frame = dynamic_cast<CMainFrame*>(KVMainFrame());
    return frame && frame->GetHelpMessage() == kHelpActivateDocument;
}

}  // namespace viewframe
