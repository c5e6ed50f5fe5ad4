#include "dialogs/setup/saveseldlg.h"

IMPLEMENT_DYNAMIC(CSaveSelDlg, CKVDialog)

CSaveSelDlg::CSaveSelDlg(CWnd* parent) : CKVDialog(kSaveSelectionTemplate, parent)
{
    // The prompt line names the command the dialog belongs to while it is up.
    HelpPromptId = kSaveSelectionPrompt;
}

void CSaveSelDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kCtlSaveWholeDrawing, Choice);
}
