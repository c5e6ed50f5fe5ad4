// The user-abort prompt of device output, apart from the document's headers, whose names the
// frame's headers use for something else.
#include "dialogs/output/outputprompts.h"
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
