// The user-abort prompt of device output, apart from the document's headers, whose names the
// frame's headers use for something else.
#include "dialogs/output/outputprompts.h"
#include "output/plotterlanguage.h"
#include "platform/base/messageservice.h"
#include "shell/kvmdiframe.h"
#include "view/orlaview.h"

void COrlaView::RunOutputAbortPrompt()
{
    COutputAbortDlg prompt(this);
    if (CKVMDIFrame* frame = KVMainFrame()) {
        frame->SetTopAreaPrompt(kPromptBlankText);
        frame->RunModal(prompt);
    } else {
        prompt.DoModal();
    }
}

void COrlaView::WaitForEscapeRelease()
{
    CKVMDIFrame* frame = KVMainFrame();
    BOOL asked = FALSE;
    while (PollEscapeKey()) {
        if (!asked && frame)
            frame->SetTopAreaPrompt(kPromptReleaseEscape);
        asked = TRUE;
        MessageBeep(MB_ICONEXCLAMATION);
    }
}
