#include "dialogs/output/rolandopasdlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CRolandOpasDlg, CKVDialog)

CRolandOpasDlg::CRolandOpasDlg(CWnd* parent) : CKVDialog(kTemplateCropMarks, parent) { HelpPromptId = kPromptCropMarks; }

BOOL CRolandOpasDlg::OnInitDialog()
{
    // The cutter's panel takes these settings in millimetres whatever unit the drawing uses;
    // the drawing's number display (decimal character, unit shown) still applies.
    CUnits plain;
    const CUnits& units = m_pUnits ? *m_pUnits : plain;
    const struct {
        UINT id;
        double mm;
    } fields[] = {{kCtlCropBaseX, m_baseX}, {kCtlCropBaseY, m_baseY}, {kCtlCropWidth, m_width}, {kCtlCropLength, m_length}};
    for (const auto& field : fields) {
        CString text;
        units.FormatMmOrInch(field.mm, TRUE, text);
        if (CWnd* edit = GetDlgItem(field.id))
            edit->SetWindowText(text);
    }
    return CKVDialog::OnInitDialog();
}
