/*
 * Edits a copy of one plotter pen. The controls are filled before the base class opens the dialog,
 * and OK reads them into a second copy, so a rejected field leaves the numbers in m_pen as they
 * were. The colour goes another way: it enters m_pen as soon as the colour dialog is accepted.
 */
#include "dialogs/devices/pendlg.h"

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "output/odevice.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CPenDlg, CKVDialog)

namespace {

constexpr int kProgrammablePressure = 2;
// The width a pen draws is a little under its tip.
constexpr double kLineWidthOfDiameter = 0.9;

}  // namespace

// The pen is copied but the device is held by reference, so the device must outlive the dialog.
CPenDlg::CPenDlg(const CODevice& device, const CPlotterPen& pen, CWnd* parent)
    : CKVDialog(device.m_nPressureControl == kProgrammablePressure ? kTemplateEditPen : kTemplateEditPenPlain, parent),
      m_pen(pen), m_device(device)
{
    HelpPromptId = kPromptEditPen;
    OnNotify(kCtlPenColour, BN_CLICKED, [this] { OnColour(); });
}

BOOL CPenDlg::OnInitDialog()
{
    m_swatch.SubclassDlgItem(kCtlPenSwatch, this);
    m_swatch.SetColour(m_pen.m_colour);
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    f.PutInt(kCtlPenNumber, m_pen.m_nNumber);
    f.PutLength(kCtlPenDiameter, m_pen.m_dDiameter);
    f.PutFeed(kCtlPenSpeed, m_pen.m_dSpeed);
    f.PutNumber(kCtlPenForce, m_pen.m_dForce);
    CKVDialog::OnInitDialog();
    const BOOL force = m_device.m_nPressureControl == kProgrammablePressure;
    f.Show(kCtlPenForceLabel, force);
    f.Show(kCtlPenForce, force);
    return TRUE;
}

void CPenDlg::OnColour()
{
    CKVColorDialog colours(m_pen.m_colour, 0, this);
    if (colours.DoModal() != IDOK)
        return;
    m_pen.m_colour = colours.GetColor();
    m_swatch.SetColour(m_pen.m_colour);
}

void CPenDlg::OnOK()
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    CPlotterPen edited(m_pen);
    if (!f.ReadLength(kCtlPenDiameter, edited.m_dDiameter, 0, kMaxPenDiameter, TRUE) ||
        !f.ReadFeed(kCtlPenSpeed, edited.m_dSpeed, 0, m_device.m_dMaxSpeed, TRUE))
        return;
    // Force is read only where the template has its field; for other devices the pen keeps the
    // force it came with.
    if (m_device.m_nPressureControl == kProgrammablePressure &&
        !f.ReadNumber(kCtlPenForce, edited.m_dForce, m_device.m_dMinPressure, m_device.m_dMaxPressure, TRUE))
        return;
    // The width follows the diameter just read: a diameter of 0.5 gives a width of 0.45.
    edited.m_dWorkingWidth = kLineWidthOfDiameter * edited.m_dDiameter;
    m_pen = edited;
    CKVDialog::OnOK();
}
