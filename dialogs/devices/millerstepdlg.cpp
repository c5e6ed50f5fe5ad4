/*
 * Edits one machining step or one milling tool on a copy held by the dialog. OnInitDialog fills
 * the controls from the copy and hides those the device has no use for; OnOK reads them back one
 * by one against the device's limits. The first refused value ends OnOK with the dialog still
 * open, when earlier fields may already have reached the copy. Callers should therefore use m_step
 * or m_tool only after IDOK.
 */
#include "dialogs/devices/millerstepdlg.h"

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "dialogs/devices/millercoolant.h"
#include "foundation/units.h"
#include "output/odevice.h"
#include "output/plotterlanguagecodes.h"
#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CMillerStepDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CMillerToolDlg, CKVDialog)

namespace {

constexpr int kToolOffsetModeNone = 2;
// Only with this spindle control are the spindle speed fields shown and read.
constexpr int kSpindleProgramSpeed = 2;

// The languages that cannot start a cut above the material.
BOOL StartsAtOrBelowSurface(int language) { return language == kLangCammGl1Mode2 || language == kLangCammGl2; }

// Reads a tool number, refusing one the device cannot use with the device's own range.
BOOL ReadToolNumber(CDeviceFields& f, UINT id, const CODevice& device, int& number)
{
    int error = 0;
    const int read = f.Units().ParseInt(f.Text(id), &error);
    // The caller's number is written only once the value has parsed and is allowed; a refused one
    // leaves it as it was.
    if (error || !IsToolNumberAllowed(device, read))
        return f.Refuse(id, device.m_nLowestTool, device.m_nHighestTool, kInvalidPlain);
    number = read;
    return TRUE;
}

}  // namespace

BOOL IsToolNumberAllowed(const CODevice& device, int number)
{
    // With a device range of 1 to 8 and board tools of, say, 90 to 99, the numbers 5 and 95 pass,
    // while 0, 20 and 100 fail. The last board tool is the upper bound for the device's own range
    // too.
    return number >= device.m_nLowestTool && number <= kLastBoardTool &&
           (number <= device.m_nHighestTool || number >= kFirstBoardTool);
}

// ---- step ----

CMillerStepDlg::CMillerStepDlg(const CODevice& device, const CMillerStep& step, CWnd* parent)
    : CKVDialog(kTemplateMillerStep, parent), m_step(step), m_device(device)
{
    HelpPromptId = kPromptMillerStep;
}

BOOL CMillerStepDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    m_swatch.SubclassDlgItem(kCtlStepSwatch, this);
    m_swatch.SetColour(m_step.m_colour);
    f.PutInt(kCtlStepOrder, m_step.m_nOrder);
    f.PutInt(kCtlStepTool, m_step.GetToolNumber());
    f.PutLength(kCtlStepClearance, m_step.m_dClearance);
    f.PutLength(kCtlStepStartOffset, m_step.m_dStartOffset);
    // Shown without its sign: a stored depth of -3 appears as 3, and OnOK turns it back.
    f.PutLength(kCtlStepFinalDepth, -m_step.m_dFinalDepth);
    CKVDialog::OnInitDialog();
    if (auto* coolant = dynamic_cast<CComboBox*>(GetDlgItem(kCtlCoolant))) {
        // The choices must be filled first, because the answer about the minimum decides which
        // text the reduced setting is looked up by.
        m_bMinimumCoolant = FillCoolantChoices(*coolant, m_device.m_nCoolantControl, TRUE);
        coolant->SetCurSel(coolant->FindStringExact(-1, CoolantText(m_step.m_nCoolant, m_bMinimumCoolant).c_str()));
    }
    const BOOL coolant = m_device.m_nCoolantControl != kCoolantKindNone;
    f.Show(kCtlCoolantLabel, coolant);
    f.Show(kCtlCoolant, coolant);
    return TRUE;
}

void CMillerStepDlg::OnOK()
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    const CODevice& d = m_device;
    const double maxZ = d.m_dMaxZTravel;
    if (!f.ReadInt(kCtlStepOrder, m_step.m_nOrder, 1, kMaxStepOrder, TRUE))
        return;
    // The current number goes in and out through a local variable, so the step changes only after
    // the check.
    int tool = m_step.GetToolNumber();
    if (!ReadToolNumber(f, kCtlStepTool, d, tool))
        return;
    m_step.SetToolNumber(tool);
    if (!f.ReadLength(kCtlStepClearance, m_step.m_dClearance, 0, maxZ, TRUE))
        return;
    // With a Z travel of 40 the start may lie between -40 and 40, but for the languages that
    // cannot start above the material only between -40 and 0.
    const double highestStart = StartsAtOrBelowSurface(d.GetLanguage()) ? 0 : maxZ;
    if (!f.ReadLength(kCtlStepStartOffset, m_step.m_dStartOffset, -maxZ, highestStart, TRUE))
        return;
    double depth = -m_step.m_dFinalDepth;
    if (!f.ReadLength(kCtlStepFinalDepth, depth, 0, maxZ, TRUE))
        return;
    m_step.m_dFinalDepth = -depth;
    // Without coolant control the box is hidden and empty, so the step keeps the setting it had.
    if (d.m_nCoolantControl != kCoolantKindNone)
        m_step.m_nCoolant = CoolantOfText(f.Text(kCtlCoolant));
    CKVDialog::OnOK();
}

void CMillerStepDlg::OnColour()
{
    CKVColorDialog colours(m_step.m_colour, 0, this);
    // A cancelled colour choice changes neither the step nor the swatch.
    if (colours.DoModal() != IDOK)
        return;
    m_step.m_colour = colours.GetColor();
    m_swatch.SetColour(m_step.m_colour);
}

BOOL CMillerStepDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the control's id, the high word the notification code.
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED && id == kCtlStepColour) {
        OnColour();
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

// ---- tool ----

CMillerToolDlg::CMillerToolDlg(const CODevice& device, const CMillerTool& tool, CWnd* parent)
    : CKVDialog(kTemplateMillerTool, parent), m_tool(tool), m_device(device)
{
    HelpPromptId = kPromptMillerTool;
}

BOOL CMillerToolDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    // Kept for OnOK, so that the offset is read under the same condition that shows it here.
    m_nToolOffsetMode = m_device.m_languageSetup.GetToolOffsetMode();
    f.PutInt(kCtlToolNumber, m_tool.GetNumber());
    f.PutLength(kCtlToolDepthPerPass, m_tool.m_dMaxDepthPerPass);
    f.PutLength(kCtlToolDiameter, m_tool.m_dDiameter);
    f.PutLength(kCtlToolOffset, m_tool.m_dToolOffset);
    f.PutFeed(kCtlToolHorizFeed, m_tool.m_dHorizontalFeed);
    f.PutFeed(kCtlToolVertFeed, m_tool.m_dVerticalFeed);
    f.PutNumber(kCtlToolSpindle, m_tool.m_dSpindleSpeed);
    CKVDialog::OnInitDialog();
    const BOOL offset = m_nToolOffsetMode != kToolOffsetModeNone;
    f.Show(kCtlToolOffsetLabel, offset);
    f.Show(kCtlToolOffset, offset);
    const BOOL spindle = m_device.m_nSpindleControl == kSpindleProgramSpeed;
    f.Show(kCtlSpindleLabel, spindle);
    f.Show(kCtlToolSpindle, spindle);
    return TRUE;
}

void CMillerToolDlg::OnOK()
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    const CODevice& d = m_device;
    int number = m_tool.GetNumber();
    if (!ReadToolNumber(f, kCtlToolNumber, d, number))
        return;
    // Whether another tool already has this number is not checked here; the caller knows the tool
    // list and decides.
    m_tool.SetNumber(number);
    if (!f.ReadLength(kCtlToolDepthPerPass, m_tool.m_dMaxDepthPerPass, 0, d.m_dMaxZTravel, TRUE))
        return;
    double diameter = m_tool.m_dDiameter;
    if (!f.ReadLength(kCtlToolDiameter, diameter, 0, kMaxToolDiameter, TRUE, kInvalidLength))
        return;
    m_tool.SetDiameter(diameter);
    // A hidden offset is not read and keeps its stored value, so it is not lost when the tool is
    // edited for a device without offsets.
    if (m_nToolOffsetMode != kToolOffsetModeNone &&
        !f.ReadLength(kCtlToolOffset, m_tool.m_dToolOffset, -kMaxToolOffset, kMaxToolOffset, TRUE))
        return;
    if (!f.ReadFeed(kCtlToolHorizFeed, m_tool.m_dHorizontalFeed, 0, d.m_dMaxHorizSpeed, TRUE) ||
        !f.ReadFeed(kCtlToolVertFeed, m_tool.m_dVerticalFeed, 0, d.m_dMaxVertSpeed, TRUE))
        return;
    // The speed follows the same rule as the offset: it is read and checked only where its field
    // is shown.
    if (d.m_nSpindleControl == kSpindleProgramSpeed &&
        !f.ReadNumber(kCtlToolSpindle, m_tool.m_dSpindleSpeed, d.m_dMinSpindleSpeed, d.m_dMaxSpindleSpeed, TRUE))
        return;
    CKVDialog::OnOK();
}
