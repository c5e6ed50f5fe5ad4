/*
 * Passes a control's prompt id on to the main frame.
 */
#include "shell/kvcontrolhelp.h"

#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

void ShowControlPrompt(int promptId)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->ShowHoverPrompt(promptId);
}
