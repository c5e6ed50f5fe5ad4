/*
 * Runs the fill settings dialog on the output fill values and writes them back only on IDOK.
 * RunOutputFillDialog copies the values into the dialog's members, OnInitDialog turns the angle
 * into text, and a click on a mode button rereads the controls so that UpdateEnabling can follow.
 * With a global fill, OnOK must accept the angle text before m_angle is replaced.
 */
#include "dialogs/output/ofilldlg.h"

#include "dialogs/output/outputdlg.h"
#include "foundation/stringids.h"
#include "foundation/units.h"
#include "platform/base/messageservice.h"

IMPLEMENT_DYNAMIC(COFillDlg, CKVDialog)

namespace {

constexpr int kScopeGlobal = 1;
constexpr int kFillSolid = kOutputFillSolid;
constexpr int kFillOutline = kOutputFillOutline;

}  // namespace

COFillDlg::COFillDlg(CWnd* parent) : CKVDialog(kTemplateOutputFill, parent)
{
    HelpPromptId = kPromptOutputFill;
    // UpdateEnabling looks at members, not at controls, so the click has to be transferred first.
    for (UINT id : {kCtlFillOutlineOnly, kCtlFillIndividual, kCtlFillGlobal})
        OnNotify(id, BN_CLICKED, [this] {
            UpdateData(TRUE);
            UpdateEnabling();
        });
}

void COFillDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, kCtlFillOutlineOnly, m_outlineOnly);
    DDX_Radio(pDX, kCtlFillIndividual, m_scope);
    DDX_Text(pDX, kCtlFillAngle, m_angleText);
    DDX_Check(pDX, kCtlFillAlternate, m_alternate);
    DDX_Check(pDX, kCtlFillOptimise, m_optimise);
    DDX_Check(pDX, kCtlFillNoToolLift, m_noToolLift);
}

BOOL COFillDlg::OnInitDialog()
{
    // Stands in when the caller gave no Units, so a null pointer still yields a formatted angle.
    CUnits plain;
    (Units ? *Units : plain).FormatDirection(m_angle, m_angleText);
    CKVDialog::OnInitDialog();
    UpdateEnabling();
    return TRUE;
}

void COFillDlg::UpdateEnabling()
{
    // With outline only set, all six controls are disabled. With individual fills the two scope
    // buttons are enabled, and with one global fill the angle, order and tool lift controls are
    // too.
    const BOOL solid = !m_outlineOnly;
    const BOOL global = solid && m_scope == kScopeGlobal;
    for (UINT id : {kCtlFillIndividual, kCtlFillGlobal})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(solid);
    for (UINT id : {kCtlFillAngle, kCtlFillAlternate, kCtlFillNoToolLift, kCtlFillOptimise})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(global);
}

void COFillDlg::OnOK()
{
    UpdateData(TRUE);
    // The angle counts only for one global fill; a shape's own fills keep theirs.
    if (m_scope == kScopeGlobal) {
        CUnits plain;
        int error = 0;
        // On an error the dialog stays open and m_angle keeps its old value.
        const double angle = (Units ? *Units : plain).ParseDirection(m_angleText, &error);
        if (error) {
            AfxMessageBox(IDS_INVALID_ANGLE, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(kCtlFillAngle));
            return;
        }
        m_angle = angle;
    }
    // Closing through the base puts the caller's prompt back.
    CKVDialog::OnOK();
}

int RunOutputFillDialog(COutputFillValues& values, CUnits* units, CWnd* parent)
{
    COFillDlg dialog(parent);
    dialog.Units = units;
    dialog.m_outlineOnly = values.fillMode == kFillOutline ? 1 : 0;
    dialog.m_scope = values.global;
    dialog.m_angle = values.angle;
    dialog.m_alternate = values.alternate ? 1 : 0;
    dialog.m_optimise = values.optimise ? 1 : 0;
    // The box asks the opposite of the stored value: toolLift 1 shows it unchecked, and an
    // unchecked box gives 1 back.
    dialog.m_noToolLift = values.toolLift ? 0 : 1;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    values.fillMode = dialog.m_outlineOnly ? kFillOutline : kFillSolid;
    values.global = dialog.m_scope;
    values.angle = dialog.m_angle;
    values.alternate = dialog.m_alternate ? TRUE : FALSE;
    values.optimise = dialog.m_optimise ? TRUE : FALSE;
    values.toolLift = dialog.m_noToolLift ? 0 : 1;
    return IDOK;
}
