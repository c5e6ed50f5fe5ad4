/*
 * Edits the image offset and, where the template has the controls, the choice and width for fine
 * lines. Lengths are shown in the unit found in OnInitDialog and read back in the same one. OnOK
 * parses into copies and stores them only once the base class has really ended the dialog.
 */
#include "dialogs/setup/printoffsetdlg.h"

#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CPrintOffsetDlg, CKVDialog)

namespace {
const CUnits& UnitsOr(const CUnits* units)
{
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CPrintOffsetDlg::CPrintOffsetDlg(UINT templateId, int helpPrompt, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = helpPrompt;
}

BOOL CPrintOffsetDlg::HasFineLines() const { return GetDlgItem(kCtlFineLineWidth) != nullptr; }

BOOL CPrintOffsetDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    const CUnits& u = UnitsOr(Units);
    m_metric = u.IsMetricLength();
    CString text;
    u.FormatMmOrInch(OffsetX, m_metric, text);
    SetDlgItemText(kCtlOffsetX, text.c_str());
    u.FormatMmOrInch(OffsetY, m_metric, text);
    SetDlgItemText(kCtlOffsetY, text.c_str());
    if (HasFineLines()) {
        u.FormatMmOrInch(ThickWidth, m_metric, text);
        SetDlgItemText(kCtlFineLineWidth, text.c_str());
    }
    return result;
}

// Runs in both directions: it sets the radios from FineLineMode, or reads them back when saving.
// Either way the field comes out as exactly 0 or 1, so a mode of 5 becomes 1.
void CPrintOffsetDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    if (!HasFineLines())
        return;
    // The radios run 4531 (fine line) then 4530 (thick line).
    int fine = FineLineMode ? 0 : 1;
    if (!pDX->m_bSaveAndValidate)
        CheckRadioButton(kCtlFineLineThick, kCtlFineLineAsIs, FineLineMode ? kCtlFineLineThick : kCtlFineLineAsIs);
    else
        fine = IsDlgButtonChecked(kCtlFineLineAsIs) ? 1 : 0;
    FineLineMode = fine ? 0 : 1;
}

void CPrintOffsetDlg::OnOK()
{
    const CUnits& u = UnitsOr(Units);
    struct Field {
        UINT id;
        double* value;
    };
    double x = OffsetX, y = OffsetY, width = ThickWidth;
    const Field fields[] = {{kCtlOffsetX, &x}, {kCtlOffsetY, &y}, {kCtlFineLineWidth, &width}};
    for (const Field& f : fields) {
        // Without the fine-line controls the third edit does not exist, and ThickWidth goes back
        // as it was.
        CWnd* edit = GetDlgItem(f.id);
        if (!edit)
            continue;
        int error = 0;
        // A text left as it was shown keeps its value exactly.
        const double mm = u.ParseMmOrInchIfChanged(edit->GetWindowText(), *f.value, m_metric, &error);
        if (error != 0) {
            KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(edit);
            return;
        }
        *f.value = mm;
    }
    // The base OnOK may run the data exchange, which changes FineLineMode directly. The old mode
    // is kept so it can be restored if the dialog stays open.
    const int mode = FineLineMode;
    CKVDialog::OnOK();
    if (!IsEnded()) {
        FineLineMode = mode;
        return;
    }
    OffsetX = x;
    OffsetY = y;
    ThickWidth = width;
}
