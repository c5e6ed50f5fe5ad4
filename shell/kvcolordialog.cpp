/*
 * Wraps the common colour dialog's modal run in prompt changes on the main frame, and repeats the
 * hover prompt on pointer moves.
 */
#include "shell/kvcolordialog.h"

#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

IMPLEMENT_DYNAMIC(CKVColorDialog, CColorDialog)

CKVColorDialog::CKVColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CColorDialog(initial, flags, parent) {}

int CKVColorDialog::DoModal()
{
    if (!Title.IsEmpty())
        m_cc.title = Title;
    CKVMDIFrame* frame = KVMainFrame();
    if (frame != nullptr) {
        frame->ShowHoverPrompt(HelpPromptId);
        // Read before the next line replaces it, so the earlier prompt can return once the modal
        // call ends.
        SavedTopPrompt = frame->GetTopAreaPrompt();
        frame->SetTopAreaPrompt(HelpPromptId);
    }
    const int result = CColorDialog::DoModal();
    if (frame != nullptr) {
        frame->SetTopAreaPrompt(SavedTopPrompt);
        frame->ShowHoverPrompt(IDS_EMPTY_PROMPT);
    }
    return result;
}

void CKVColorDialog::OnMouseMove(UINT, CPoint)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->ShowHoverPrompt(HelpPromptId);
}
