#include "dialogs/setup/saveseldlg.h"

IMPLEMENT_DYNAMIC(CSaveSelDlg, CDialog)

CSaveSelDlg::CSaveSelDlg(CWnd* parent) : CDialog(kSaveSelectionTemplate, parent) {}

void CSaveSelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kCtlSaveWholeDrawing, Choice);
}
