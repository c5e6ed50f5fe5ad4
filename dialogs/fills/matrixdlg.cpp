/*
 * Shows a transformation matrix as six editable numbers and takes them back when OK finds them all
 * valid. ShowValues turns the matrix and the repeat count into texts, DoDataExchange carries the
 * texts to and from the controls, and OnOK parses them. The template is chosen by the caller, so
 * the controls for repeating and for applying to the fill are looked up before use.
 */
#include "dialogs/fills/matrixdlg.h"

#include <cmath>

#include "foundation/promptids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CMatrixTransformationDlg, CKVDialog)

namespace {

// The six entries in the order they are read: m11, m12, m21, m22, dx, dy.
constexpr UINT kEntries[6] = {kCtlMatrixM11, kCtlMatrixM12, kCtlMatrixM21, kCtlMatrixM22, kCtlMatrixDx, kCtlMatrixDy};

// The order must match kEntries, so that index 3 means m22 in both. The index has to lie in 0 to
// 5, and the pointer leads into m itself.
double* EntryOf(CKVXForm& m, int i)
{
    double* entries[6] = {&m.m11, &m.m12, &m.m21, &m.m22, &m.dx, &m.dy};
    return entries[i];
}

} // namespace

CMatrixTransformationDlg::CMatrixTransformationDlg(UINT templateId, CWnd* parent)
    : CKVDialog(templateId, parent)
{
    HelpPromptId = kPromptMatrix;
    OnCommandId(kCtlMatrixReplace, [this] { OnModeChosen(0); });
    OnCommandId(kCtlMatrixRepeat, [this] { OnModeChosen(1); });
}

void CMatrixTransformationDlg::Refuse(UINT controlId)
{
    KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(controlId))
        GotoDlgCtrl(control);
}

void CMatrixTransformationDlg::EnableRepeats(BOOL enable)
{
    if (CWnd* control = GetDlgItem(kCtlMatrixRepeats))
        control->EnableWindow(enable);
}

void CMatrixTransformationDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, kEntries[i], m_texts[i]);
    // On a template without these controls the exchange is skipped and the members keep the values
    // they had.
    if (GetDlgItem(kCtlMatrixRepeat)) {
        DDX_Radio(pDX, kCtlMatrixReplace, m_mode);
        DDX_Text(pDX, kCtlMatrixRepeats, m_repeatsText);
    }
    if (GetDlgItem(kCtlMatrixApplyToFill))
        DDX_Check(pDX, kCtlMatrixApplyToFill, m_applyToFill);
}

void CMatrixTransformationDlg::ShowValues()
{
    for (int i = 0; i < 6; ++i) {
        if (Units)
            Units->FormatNumber(*EntryOf(m_matrix, i), m_texts[i]);
        else
            m_texts[i].Format("%g", *EntryOf(m_matrix, i));
    }
    if (Units)
        Units->FormatInt(m_repeats, m_repeatsText);
    else
        m_repeatsText.Format("%d", m_repeats);
}

BOOL CMatrixTransformationDlg::OnInitDialog()
{
    // Only fills the text members, so it has to run before the base class shows them.
    ShowValues();
    if (m_equationX.SubclassDlgItem(kPicMatrixEquationX, this))
        m_equationX.LoadBitmaps(kBitmapMatrixEquationX);
    if (m_equationY.SubclassDlgItem(kPicMatrixEquationY, this))
        m_equationY.LoadBitmaps(kBitmapMatrixEquationY);
    const BOOL result = CKVDialog::OnInitDialog();
    EnableRepeats(m_mode == 1);
    return result;
}

void CMatrixTransformationDlg::OnModeChosen(int mode)
{
    // Sets the mode without reading the other controls; numbers typed so far stay in their edits
    // until OnOK fetches them.
    m_mode = mode;
    EnableRepeats(mode == 1);
}

void CMatrixTransformationDlg::OnOK()
{
    UpdateData(TRUE);
    // Entries are gathered in a local matrix, so one bad entry leaves m_matrix whole.
    CKVXForm read;
    for (int i = 0; i < 6; ++i) {
        // Starts as an error, so that an entry no parser has looked at is refused.
        int error = 1;
        const double v = Units ? Units->ParseNumber(m_texts[i], &error) : 0.0;
        // A matrix entry that is not a finite number would put every point out of reach.
        if (error || !std::isfinite(v)) {
            Refuse(kEntries[i]);
            return;
        }
        *EntryOf(read, i) = v;
    }
    // The count matters only in repeat mode and must lie from 1 to kMatrixRepeatsMax; 0 is
    // refused. In replace mode m_repeats keeps its old value.
    if (m_mode == 1 && GetDlgItem(kCtlMatrixRepeats)) {
        int error = 1;
        const int n = Units ? Units->ParseInt(m_repeatsText, &error) : 0;
        if (error || n < 1 || n > kMatrixRepeatsMax) {
            ReportInvalidNumber(1, kMatrixRepeatsMax, 1, kMatrixRepeatsMax, kInvalidPlain, GetDlgItem(kCtlMatrixRepeats),
                                0);
            return;
        }
        m_repeats = n;
    }
    // Reached only when every check has passed; the mode and the check box were already stored by
    // UpdateData, even if a number was then refused.
    m_matrix = read;
    CKVDialog::OnOK();
}
