/*
 * Carries three metafile export choices between check boxes and members, and hides two of the
 * boxes when m_showWindowsChoices is cleared before the dialog opens.
 */
#include "dialogs/formats/wmfexpdlg.h"

#include "dialogs/formats/formatdlgids.h"

IMPLEMENT_DYNAMIC(CWMFExpDlg, CKVDialog)

CWMFExpDlg::CWMFExpDlg(CWnd* parent) : CKVDialog(kTemplateWmfExport, parent) { HelpPromptId = kPromptWmfExport; }

void CWMFExpDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlWmfRetainText, m_retainText);
    DDX_Check(pDX, kCtlWmfPlaceable, m_placeable);
    DDX_Check(pDX, kCtlWmfBitmaps, m_bitmaps);
}

BOOL CWMFExpDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    // Hidden boxes are still exchanged, so their members keep the values the caller set.
    if (!m_showWindowsChoices)
        for (UINT id : {kCtlWmfPlaceable, kCtlWmfBitmaps})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
    return result;
}
