// The prompts of printing and device output, apart from the document's headers, whose names
// the frame's and the dialogs' headers use for something else.
#include "dialogs/board/pcbprintoptdlg.h"
#include "dialogs/output/outputprompts.h"
#include "output/plotterlanguage.h"
#include "platform/base/messageservice.h"
#include "shell/kvmdiframe.h"
#include "shell/kvwinapp.h"
#include "view/orlaview.h"

void COrlaView::RunOutputAbortPrompt()
{
    COutputAbortDlg prompt(this);
    // With a main frame its top prompt is replaced first and the frame runs the dialog; without
    // one the dialog runs by itself.
    if (CKVMDIFrame* frame = KVMainFrame()) {
        frame->SetTopAreaPrompt(IDS_EMPTY_PROMPT);
        frame->RunModal(prompt);
    } else {
        prompt.DoModal();
    }
}

void COrlaView::WaitForEscapeRelease()
{
    CKVMDIFrame* frame = KVMainFrame();
    BOOL asked = FALSE;
    // Loops, beeping on each turn, until PollEscapeKey returns FALSE, and returns at once if it
    // already does. The prompt is set at most once, and a missing frame loses only the prompt, not
    // the wait.
    while (PollEscapeKey()) {
        if (!asked && frame)
            frame->SetTopAreaPrompt(kPromptReleaseEscape);
        asked = TRUE;
        MessageBeep(MB_ICONEXCLAMATION);
    }
}

BOOL AskBoardPrintOptions(CWnd* parent, int& kind, BOOL& centre, double& percent)
{
    CPCBPrintOptDlg options(parent);
    options.m_printMode = kind;
    options.m_bCentre = centre;
    options.m_scale = percent;
    // The caller's three values are written only after OK, so a cancelled dialog leaves them as
    // they were.
    if (options.DoModal() != IDOK)
        return FALSE;
    kind = options.m_printMode;
    centre = options.m_bCentre;
    percent = options.m_scale;
    return TRUE;
}

void WaitForKeyOrButton() { CKVWinApp::WaitForKeyOrClick(); }

void ReturnFrameToIdle()
{
    // Without a main frame there is no tool to end, and the call does nothing.
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->EndTool();
}
