/*
 * Picks the main frame's modal run or plain DoModal, returning its result unchanged.
 */
#include "document/tools/tooldialogrun.h"

#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

int RunToolDialogModal(CDialog& dialog)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        return frame->RunModal(dialog);
    return dialog.DoModal();
}
