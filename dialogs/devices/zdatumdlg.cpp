/*
 * Asks for a datum in X, Y and Z and hands it back with the way the job is to begin.
 * CZDatumDialogPrompt::Run fills the dialog from the exchange, runs it modally and writes back
 * only after IDOK. The dialog keeps its values in millimetres whatever unit is on show:
 * FormatValues writes them to the fields and Validate reads them back. OK, the move to the tool
 * set point and Raise Tool all leave through Close, which refuses to end the dialog on a bad
 * value.
 */
#include "dialogs/devices/zdatumdlg.h"

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "foundation/units.h"
#include "output/odevice.h"
#include "output/languagetraits.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CZDatumDlg, CKVDialog)

namespace {

// A value that cannot be read, when nothing is reported, becomes this (mm).
constexpr double kFallbackDatum = 2;
// The machines answer their position in hundredths of a millimetre.
constexpr double kStepsPerMm = 100;

BOOL IsConect(int language) { return TraitsOf(language).family == LanguageFamily::Conect; }

}  // namespace

CZDatumDlg::CZDatumDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    // Both flags follow from the template alone. m_toolSetPoint later allows 0 in X and Y and
    // gives the OK button its own text.
    m_toolSetPoint = templateId == kTemplateToolSetPoint || templateId == kTemplateToolSetPointRotary;
    m_beep = templateId == kTemplateMaterialDatum;
    HelpPromptId = m_toolSetPoint ? kPromptToolSetPoint : kPromptMaterialDatum;
}

BOOL CZDatumDlg::OnInitDialog()
{
    // The picture only shows the machine; without it the dialog still works.
    if (m_picture.SubclassDlgItem(kCtlDatumPicture, this)) {
        const UINT id = GetTemplateId();
        const int picture = id == kTemplateToolSetPoint         ? kPictureToolSetPoint
                            : id == kTemplateToolSetPointRotary ? kPictureToolSetPointRotary
                                                                : kPictureMaterialDatum;
        m_picture.LoadBitmap(picture, kDatumPictureWidth, kDatumPictureHeight);
    }
    FormatValues(FALSE);
    CKVDialog::OnInitDialog();
    CDeviceFields f(*this);
    f.Check(kCtlDatumMetric, m_metric);
    f.Check(kCtlDatumImperial, !m_metric);
    f.Show(kCtlRaiseTool, m_showRaise);
    // With only Z asked, X and Y are hidden. FormatValues and Validate skip them too, so m_x and
    // m_y go back to the exchange as Run set them.
    for (UINT id : {kCtlDatumX, kCtlDatumY, kCtlDatumXLabel, kCtlDatumYLabel, kCtlDatumGroup})
        f.Show(id, !m_zOnly);
    if (m_toolSetPoint)
        f.SetText(IDOK, LoadStringOrMissing(m_bBoardEdition ? IDS_DATUM_MAKE_PCB : IDS_DATUM_OUTPUT));
    if (m_beep)
        MessageBeep(MB_ICONEXCLAMATION);
    return TRUE;
}

// Uses the unit in m_metric, not the radio on show, so a new unit must be stored before the call.
void CZDatumDlg::FormatValues(BOOL refresh)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_metric;
    if (!m_zOnly) {
        f.PutLength(kCtlDatumX, m_x);
        f.PutLength(kCtlDatumY, m_y);
    }
    f.PutLength(kCtlDatumZ, m_z);
}

// With report set, the first bad field is refused and the later ones are not read. Without it
// every asked field is read and a bad one becomes 2 mm. The result is FALSE in both cases, so a
// caller that passes FALSE may ignore it.
BOOL CZDatumDlg::Validate(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_metric;
    // Without a device the limits are 0: no Z passes, and X and Y pass only as 0 at the tool set
    // point.
    const double width = m_pDevice ? m_pDevice->GetSheetWidth() : 0;
    const double height = m_pDevice ? m_pDevice->GetSheetHeight() : 0;
    const double maxZ = m_pDevice ? m_pDevice->m_dMaxZTravel : 0;
    BOOL ok = TRUE;
    // A value in range is taken; otherwise it is reported, or becomes the fallback.
    auto read = [&](UINT id, double& value, double upper, BOOL zeroAllowed) {
        int error = 0;
        const double v = f.Units().ParseMmOrInchIfChanged(f.Text(id), value, m_metric, &error);
        // The upper limit itself is allowed: on a sheet 600 mm wide X may be 600 but not 600.1.
        if (!error && v >= 0 && v <= upper && (v > 0 || zeroAllowed)) {
            value = v;
            return TRUE;
        }
        ok = FALSE;
        if (report) {
            f.Refuse(id, 0, upper, kInvalidMmOrInch);
            return FALSE;
        }
        value = kFallbackDatum;
        return TRUE;
    };
    if (!m_zOnly) {
        if (!read(kCtlDatumX, m_x, width, m_toolSetPoint) || !read(kCtlDatumY, m_y, height, m_toolSetPoint))
            return FALSE;
    }
    if (!read(kCtlDatumZ, m_z, maxZ, FALSE))
        return FALSE;
    return ok;
}

void CZDatumDlg::Close(int action)
{
    if (!Validate(TRUE))
        return;
    // Set only after the values pass. All three ways out end with IDOK, so m_action is what tells
    // them apart.
    m_action = action;
    EndDialog(IDOK);
}

void CZDatumDlg::OnOK() { Close(kDatumActionOutput); }

void CZDatumDlg::OnMoveToToolSetPoint() { Close(kDatumActionMoveToSetPoint); }

void CZDatumDlg::OnRaiseTool() { Close(kDatumActionRaiseTool); }

void CZDatumDlg::OnUnits()
{
    // The fields must be read before m_metric changes, as their text is still in the old unit. A
    // typed 25.4 in millimetres is stored as 25.4 and then shown as 1 inch; with the unit switched
    // first it would be read as 25.4 inches, or 645.16 mm.
    Validate(FALSE);
    m_metric = CDeviceFields(*this).IsChecked(kCtlDatumMetric) ? 1 : 0;
    FormatValues(TRUE);
}

void CZDatumDlg::OnReadMaterialDatum()
{
    if (AfxMessageBox(IDS_DATUM_MOVE_CUTTER, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    // Keeps what the user typed: the refresh at the end rewrites the fields from the members, also
    // when the machine is not asked or gives only Z.
    Validate(FALSE);
    if (m_pWriter && m_pDevice && IsConect(m_pDevice->GetLanguage())) {
        double x = 0, y = 0, z = 0;
        m_pWriter->QueryPosition(x, y, z);
        if (!m_zOnly) {
            // The datum grows as the machine's position falls below the reference. With m_refX at
            // 50000, a position of 38000 gives 12000 steps, or 120 mm. The range is checked later,
            // when Close validates.
            m_x = (m_refX - x) / kStepsPerMm;
            m_y = (m_refY - y) / kStepsPerMm;
        }
        m_z = (m_refZ - z) / kStepsPerMm;
    }
    FormatValues(TRUE);
}

BOOL CZDatumDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        switch (id) {
        case kCtlMoveToToolSetPoint: OnMoveToToolSetPoint(); return TRUE;
        case kCtlRaiseTool: OnRaiseTool(); return TRUE;
        case kCtlDatumImperial:
        case kCtlDatumMetric: OnUnits(); return TRUE;
        case kCtlReadMaterialDatum: OnReadMaterialDatum(); return TRUE;
        default: break;
        }
    }
    // Clicks not handled above, OK and Cancel among them, go on to the base class.
    return CKVDialog::OnCommand(wParam, lParam);
}

BOOL CZDatumDialogPrompt::Run(CPlotterLanguage& writer, CZDatumExchange& exchange)
{
    const UINT templateId = exchange.m_nTemplate ? static_cast<UINT>(exchange.m_nTemplate) : kTemplateMaterialDatum;
    CZDatumDlg dialog(templateId, m_parent);
    dialog.Units = m_units;
    dialog.m_bBoardEdition = m_bBoardEdition;
    dialog.m_pDevice = exchange.m_pDevice;
    dialog.m_pWriter = &writer;
    dialog.m_metric = exchange.m_nUnits ? 1 : 0;
    dialog.m_x = exchange.m_dDatumX;
    dialog.m_y = exchange.m_dDatumY;
    dialog.m_z = exchange.m_dDatumZ;
    // The machine start hands in its reference positions and whether only Z is asked; the
    // datum asked on output asks X, Y and Z and offers Raise Tool when the run starts with it.
    const BOOL machineStart = exchange.m_dHomeX != 0 || exchange.m_dHomeY != 0 || exchange.m_dHomeZ != 0;
    // m_bFlag has two meanings: Z only at a machine start, Raise Tool offered otherwise. One home
    // value other than 0 is enough to make it a machine start.
    if (machineStart) {
        dialog.m_zOnly = exchange.m_bFlag ? 1 : 0;
        dialog.m_refX = exchange.m_dHomeX;
        dialog.m_refY = exchange.m_dHomeY;
        dialog.m_refZ = exchange.m_dHomeZ;
    } else {
        // Needed because the dialog starts with m_zOnly at 1, which would hide X and Y.
        dialog.m_zOnly = 0;
        dialog.m_showRaise = exchange.m_bFlag ? 1 : 0;
    }
    if (dialog.DoModal() != IDOK)
        return FALSE;
    exchange.m_nUnits = dialog.m_metric;
    exchange.m_dDatumX = dialog.m_x;
    exchange.m_dDatumY = dialog.m_y;
    exchange.m_dDatumZ = dialog.m_z;
    exchange.m_nChoice = dialog.m_action;
    return TRUE;
}
