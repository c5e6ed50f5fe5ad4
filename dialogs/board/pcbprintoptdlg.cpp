/*
 * Shows the print scale as text and takes it back on OK, while the print mode and the centre box
 * go through the data exchange.
 */
#include "dialogs/board/pcbprintoptdlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CPCBPrintOptDlg, CKVDialog)

CPCBPrintOptDlg::CPCBPrintOptDlg(CWnd* parent) : CKVDialog(kTemplatePrintOptions, parent)
{
    HelpPromptId = IDS_PROMPT_PRINT_OPTIONS;
}

BOOL CPCBPrintOptDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    CUnits plain;
    CString text;
    (Units ? *Units : plain).FormatNumber(m_scale, text);
    if (CWnd* scale = GetDlgItem(kCtlPrintScale))
        scale->SetWindowText(text);
    return result;
}

void CPCBPrintOptDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kCtlPrintGraphically, m_printMode);
    DDX_Check(pDX, kCtlPrintCentre, m_bCentre);
}

void CPCBPrintOptDlg::OnOK()
{
    CWnd* scale = GetDlgItem(kCtlPrintScale);
    CUnits plain;
    int error = 0;
    const double value = (Units ? *Units : plain).ParseNumber(scale ? scale->GetWindowText() : CString(), &error);
    // Refusing returns before the base OnOK and before the assignment, so m_scale keeps its
    // earlier value.
    if (error != 0 || value < 0.0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        if (scale)
            GotoDlgCtrl(scale);
        return;
    }
    m_scale = value;
    CKVDialog::OnOK();
}
