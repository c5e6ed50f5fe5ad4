/*
 * Edits a copy of a mill's set-up, either one step with one tool or a list of steps that name
 * tools by number. LoadControls writes the copy to the controls and StoreControls reads it back,
 * checking against the device's limits; the button handlers for steps and tools change the copy's
 * lists directly and then refill the list boxes. UpdateControls shows what suits the tool mode and
 * the device. Work that ends in LoadControls must call StoreControls first, or typed values are
 * lost; a loaded file replaces them on purpose. The caller takes m_setup over after IDOK.
 */
#include "dialogs/devices/millmdlg.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "dialogs/devices/millercoolant.h"
#include "dialogs/devices/millerstepdlg.h"
#include "foundation/units.h"
#include "output/odevice.h"
#include "output/languagetraits.h"
#include "output/setupfiles.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CMillMDlg, CDeviceSetupDlg)

namespace {

constexpr int kSingleToolMode = 0;
constexpr int kMultiToolMode = 1;
constexpr int kSpindleProgramSpeed = 2;
// A device whose default park or change height has this value gets no field for that height.
constexpr int kZHeightNotAsked = 2;

// Spindle speed and coolant are missing here because they depend on the device as well as on the
// mode; UpdateControls handles them separately.
constexpr UINT kSingleEdits[] = {kCtlSingleDepth,     kCtlSingleDepthPerPass, kCtlSingleClearance,
                                 kCtlSingleDiameter,  kCtlSingleHorizFeed,    kCtlSingleVertFeed};
// Shown and hidden together with multi-tool mode. The tool change position is not among them,
// since it also depends on the device.
constexpr UINT kMultiControls[] = {kCtlStepGroup, kCtlStepList, kCtlAddStep,  kCtlEditStep, kCtlRemoveStep,
                                   kCtlAddDrawColours, kCtlToolGroup, kCtlToolList, kCtlAddTool, kCtlEditTool,
                                   kCtlRemoveTool};

// The directly controlled machines have no park or tool change position to set.
BOOL HasNoPositions(int language)
{
    const LanguageFamily family = TraitsOf(language).family;
    return family == LanguageFamily::Conect || family == LanguageFamily::Denford;
}

}  // namespace

CMillMDlg::CMillMDlg(const CODevice& device, const CMillerMultiSetup& setup, CWnd* parent)
    : CDeviceSetupDlg(kTemplateMillerSetup, device, parent)
{
    HelpPromptId = kPromptMillerSetup;
    // All editing happens on this copy, so Cancel leaves the caller's set-up as it was.
    m_setup.CopyFrom(setup);
}

int CMillMDlg::CoolantKind() const { return m_device.m_nCoolantControl; }

BOOL CMillMDlg::SpindleProgrammed() const { return m_device.m_nSpindleControl == kSpindleProgramSpeed; }

// Settles first what the device supports, since LoadControls, StoreControls and UpdateControls all
// go by these flags. LoadControls comes last because it needs the flags, the attached lists and
// the filled coolant box.
BOOL CMillMDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    m_bMetric = m_setup.m_nUnits ? TRUE : FALSE;
    f.Units().SelectDefaultFeedUnit(m_device.GetLanguage(), m_bMetric);
    if (HasNoPositions(m_device.GetLanguage())) {
        m_bParkXY = m_bParkZ = m_bChangeXY = m_bChangeZ = FALSE;
    } else {
        // X and Y are offered on every machine that has positions; the two Z heights are decided
        // one by one.
        m_bParkXY = m_bChangeXY = TRUE;
        m_bParkZ = m_device.m_nDefZPark != kZHeightNotAsked;
        m_bChangeZ = m_device.m_nDefZChange != kZHeightNotAsked;
    }
    m_steps.SubclassDlgItem(kCtlStepList, this);
    m_steps.m_pUnits = &f.Units();
    m_steps.m_bMetric = m_bMetric;
    m_tools.SubclassDlgItem(kCtlToolList, this);
    m_tools.m_pUnits = &f.Units();
    m_tools.m_bMetric = m_bMetric;
    m_tools.m_nToolOffsetMode = m_device.m_languageSetup.GetToolOffsetMode();
    m_tools.m_bShowSpindleSpeed = SpindleProgrammed();
    SetWindowText((m_device.m_strName + " " + LoadStringOrMissing(IDS_PLOTTER_SETUP_SUFFIX)).c_str());
    CDeviceSetupDlg::OnInitDialog();
    if (auto* coolant = dynamic_cast<CComboBox*>(GetDlgItem(kCtlCoolant)))
        m_bMinimumCoolant = FillCoolantChoices(*coolant, CoolantKind(), FALSE);
    // The list must name the reduced setting just as the coolant box does.
    m_steps.m_bMinimumCoolant = m_bMinimumCoolant;
    if (!m_device.m_bUpSpeed) {
        f.Show(kCtlUpSpeedGroup, FALSE);
        f.Show(kCtlUpSpeed, FALSE);
    }
    LoadControls();
    return TRUE;
}

// Shows the whole set-up copy and takes mode and unit from it, so it also serves after a file was
// loaded. Whatever is typed in the controls and not yet stored is overwritten.
void CMillMDlg::LoadControls()
{
    CDeviceFields f(*this);
    const CMillerMultiSetup& s = m_setup;
    m_nToolMode = s.m_bMultiTool ? kMultiToolMode : kSingleToolMode;
    f.Check(kCtlSingleTool, m_nToolMode == kSingleToolMode);
    f.Check(kCtlMultiTool, m_nToolMode == kMultiToolMode);
    m_bMetric = s.m_nUnits ? TRUE : FALSE;
    // The helper needs the unit before the first length or feed is written.
    f.m_bMetric = m_bMetric;
    f.Check(kCtlImperial, !m_bMetric);
    f.Check(kCtlMetric, m_bMetric);

    if (m_device.m_bUpSpeed)
        f.PutFeed(kCtlUpSpeed, s.m_dUpSpeed);
    f.PutLength(kCtlSingleClearance, s.m_singleStep.m_dClearance);
    // The depth is stored negative and shown positive; StoreControls changes the sign back.
    f.PutLength(kCtlSingleDepth, -s.m_singleStep.m_dFinalDepth);
    f.PutLength(kCtlSingleDepthPerPass, s.m_singleTool.m_dMaxDepthPerPass);
    f.PutLength(kCtlSingleDiameter, s.m_singleTool.m_dDiameter);
    f.PutFeed(kCtlSingleHorizFeed, s.m_singleTool.m_dHorizontalFeed);
    f.PutFeed(kCtlSingleVertFeed, s.m_singleTool.m_dVerticalFeed);
    f.PutNumber(kCtlSingleSpindle, s.m_singleTool.m_dSpindleSpeed);
    if (auto* coolant = dynamic_cast<CComboBox*>(GetDlgItem(kCtlCoolant)))
        coolant->SetCurSel(
            coolant->FindStringExact(-1, CoolantText(s.m_singleStep.m_nCoolant, m_bMinimumCoolant).c_str()));

    // The selection is read before the refill clears it. It is looked up by number in the current
    // list, so it holds no stale pointer even when a loaded file has replaced the records.
    RefillSteps(m_steps.GetSelectedEntry());
    RefillTools(m_tools.GetSelectedEntry());

    if (m_bParkXY) {
        f.PutLength(kCtlParkX, s.m_parkPoint.x);
        f.PutLength(kCtlParkY, s.m_parkPoint.y);
    }
    if (m_bParkZ)
        f.PutLength(kCtlParkZ, s.m_dParkZ);
    if (m_bChangeXY) {
        f.PutLength(kCtlChangeX, s.m_changePosition.x);
        f.PutLength(kCtlChangeY, s.m_changePosition.y);
    }
    if (m_bChangeZ)
        f.PutLength(kCtlChangeZ, s.m_changePosition.z);

    // The lists format their texts while drawing, so a change of unit needs only these flags and a
    // repaint.
    m_steps.m_bMetric = m_bMetric;
    m_steps.m_bShowCoolant = CoolantKind() != kCoolantKindNone;
    m_tools.m_bMetric = m_bMetric;
    m_steps.Invalidate();
    m_tools.Invalidate();
    UpdateControls();
}

// Rebuilds the lines and selects the given step, or the first one if there is none to select. The
// step is read after the refill, so it must still exist: a caller that deleted it passes null.
void CMillMDlg::RefillSteps(const CMillerStep* select)
{
    m_steps.Fill(&m_setup.m_steps);
    if (select && m_setup.m_steps.FindByOrder(select->m_nOrder))
        m_steps.SelectEntry(select);
    // A list with entries does not stay without a selection, so Edit and Remove have something to
    // work on.
    if (m_steps.GetCurSel() < 0 && m_steps.GetCount() > 0)
        m_steps.SetCurSel(0);
}

void CMillMDlg::RefillTools(const CMillerTool* select)
{
    m_tools.Fill(&m_setup.m_tools);
    if (select && m_setup.m_tools.FindById(select->GetNumber()))
        m_tools.SelectEntry(select);
    if (m_tools.GetCurSel() < 0 && m_tools.GetCount() > 0)
        m_tools.SetCurSel(0);
}

// Sets visibility and enabling only and changes no value. It has to run after each change of mode
// or of the number of steps or tools.
void CMillMDlg::UpdateControls()
{
    CDeviceFields f(*this);
    const BOOL single = m_nToolMode == kSingleToolMode;
    const BOOL multi = m_nToolMode == kMultiToolMode;
    const BOOL coolant = CoolantKind() != kCoolantKindNone;
    f.Show(kCtlSingleGroup, single);
    for (UINT id : kCtlSingleLabels)
        f.Show(id, single);
    for (UINT id : kSingleEdits)
        f.Show(id, single);
    f.Show(kCtlSingleCoolantLabel, single && coolant);
    f.Show(kCtlCoolant, single && coolant);
    f.Show(kCtlSpindleLabel, single && SpindleProgrammed());
    f.Show(kCtlSingleSpindle, single && SpindleProgrammed());

    for (UINT id : kMultiControls)
        f.Show(id, multi);
    for (UINT id : kCtlStepHeads)
        f.Show(id, multi);
    for (UINT id : kCtlToolHeads)
        f.Show(id, multi);
    // This label heads the coolant column of the step list; the single tool's coolant box has its
    // own label.
    f.Show(kCtlCoolantLabel, multi && coolant);
    // The last step and the last tool cannot be removed; the handlers check the count again.
    f.Enable(kCtlRemoveStep, m_setup.m_steps.GetCount() > 1);
    f.Enable(kCtlRemoveTool, m_setup.m_tools.GetCount() > 1);

    // The frame and the defaults button appear as soon as either part of the change position can
    // be set.
    const BOOL change = multi && (m_bChangeXY || m_bChangeZ);
    f.Show(kCtlChangeGroup, change);
    f.Show(kCtlChangeDefaults, change);
    for (UINT id : {kCtlChangeXLabel, kCtlChangeX, kCtlChangeYLabel, kCtlChangeY})
        f.Show(id, multi && m_bChangeXY);
    f.Show(kCtlChangeZLabel, multi && m_bChangeZ);
    f.Show(kCtlChangeZ, multi && m_bChangeZ);

    // Unlike the change position, the park position is offered in both tool modes.
    const BOOL park = m_bParkXY || m_bParkZ;
    f.Show(kCtlParkGroup, park);
    f.Show(kCtlParkDefaults, park);
    for (UINT id : {kCtlParkXLabel, kCtlParkX, kCtlParkYLabel, kCtlParkY}) {
        f.Show(id, m_bParkXY);
        f.Enable(id, m_bParkXY);
    }
    f.Show(kCtlParkZLabel, m_bParkZ);
    f.Show(kCtlParkZ, m_bParkZ);
}

void CMillMDlg::ReadMode()
{
    CDeviceFields f(*this);
    // If neither button is checked, the mode stays as it was.
    if (f.IsChecked(kCtlSingleTool))
        m_nToolMode = kSingleToolMode;
    else if (f.IsChecked(kCtlMultiTool))
        m_nToolMode = kMultiToolMode;
}

// Reads the fields of the current mode into m_setup and leaves the other mode's values alone. With
// report it stops at the first bad value; without it, it reads to the end and answers FALSE if
// anything was wrong. Values read before a stop stay in the copy.
BOOL CMillMDlg::StoreControls(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    const CODevice& d = m_device;
    CMillerMultiSetup& s = m_setup;
    // The mode has to be known first, as it decides which fields are read below.
    ReadMode();
    s.m_nUnits = m_bMetric ? 1 : 0;
    s.m_bMultiTool = m_nToolMode == kMultiToolMode;
    const double maxZ = d.m_dMaxZTravel;
    BOOL ok = TRUE;
    // Each read answers FALSE only when the reading is to stop: a report was shown.
    auto take = [&](BOOL passed) {
        // Take a bad feed: with report set the answer is FALSE and the method returns at once;
        // without it the answer is TRUE, reading goes on, and only ok remembers the failure.
        if (!passed)
            ok = FALSE;
        return passed || !report;
    };
    // A position that cannot be read keeps its old value when nothing is reported.
    auto position = [&](UINT id, double& value, double lower, double upper) {
        const double old = value;
        const BOOL passed = f.ReadLength(id, value, lower, upper, report);
        if (!passed && !report)
            value = old;
        return take(passed);
    };

    if (d.m_bUpSpeed && !take(f.ReadFeed(kCtlUpSpeed, s.m_dUpSpeed, 0, d.m_dMaxHorizSpeed, report)))
        return FALSE;
    if (s.m_bMultiTool) {
        // Steps and tools are already checked by their own dialogs. What is left to check is that
        // each step's tool exists, because a tool may have been removed or renumbered since.
        for (POSITION pos = s.m_steps.GetHeadPosition(); pos;) {
            const CMillerStep* step = s.m_steps.GetStep(pos);
            if (!step || s.m_tools.HasTool(step->GetToolNumber()))
                continue;
            ok = FALSE;
            // Leaves only this loop; the positions below are still read.
            if (!report)
                break;
            CString message;
            message.Format("%s %d %s", LoadStringOrMissing(IDS_MILL_TOOL_NUMBER).c_str(), step->GetToolNumber(),
                           LoadStringOrMissing(IDS_MILL_NOT_DEFINED).c_str());
            AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    } else {
        CMillerStep& step = s.m_singleStep;
        CMillerTool& tool = s.m_singleTool;
        if (!take(f.ReadLength(kCtlSingleClearance, step.m_dClearance, 0, maxZ, report)))
            return FALSE;
        // Read as a positive number and stored negative: 2.5 typed becomes -2.5.
        double depth = -step.m_dFinalDepth;
        if (!take(f.ReadLength(kCtlSingleDepth, depth, 0, maxZ, report)))
            return FALSE;
        step.m_dFinalDepth = -depth;
        // Single-tool mode has no field for the start offset, so the cut starts at the surface.
        step.m_dStartOffset = 0;
        if (!take(f.ReadLength(kCtlSingleDepthPerPass, tool.m_dMaxDepthPerPass, 0, maxZ, report)))
            return FALSE;
        double diameter = tool.m_dDiameter;
        if (!take(f.ReadLength(kCtlSingleDiameter, diameter, 0, kMaxToolDiameter, report)))
            return FALSE;
        tool.SetDiameter(diameter);
        if (!take(f.ReadFeed(kCtlSingleHorizFeed, tool.m_dHorizontalFeed, 0, d.m_dMaxHorizSpeed, report)) ||
            !take(f.ReadFeed(kCtlSingleVertFeed, tool.m_dVerticalFeed, 0, d.m_dMaxVertSpeed, report)))
            return FALSE;
        if (CoolantKind() != kCoolantKindNone)
            step.m_nCoolant = CoolantOfText(f.Text(kCtlCoolant));
        if (SpindleProgrammed()) {
            // The speed is read as a whole number here, so a stored fraction is dropped.
            int rpm = static_cast<int>(tool.m_dSpindleSpeed);
            if (!take(f.ReadInt(kCtlSingleSpindle, rpm, static_cast<int>(d.m_dMinSpindleSpeed),
                                static_cast<int>(d.m_dMaxSpindleSpeed), report)))
                return FALSE;
            tool.m_dSpindleSpeed = rpm;
        }
    }
    const double width = d.GetSheetWidth();
    const double height = d.GetSheetHeight();
    // Positions may lie on either side of the origin by one sheet size: a sheet of 300 by 200
    // allows X from -300 to 300 and Y from -200 to 200.
    if (m_bParkXY && (!position(kCtlParkX, s.m_parkPoint.x, -width, width) ||
                      !position(kCtlParkY, s.m_parkPoint.y, -height, height)))
        return FALSE;
    if (m_bParkZ && !position(kCtlParkZ, s.m_dParkZ, 0, maxZ))
        return FALSE;
    // The change position is shown only in multi-tool mode, so only then is it read.
    if (s.m_bMultiTool) {
        if (m_bChangeXY && (!position(kCtlChangeX, s.m_changePosition.x, -width, width) ||
                            !position(kCtlChangeY, s.m_changePosition.y, -height, height)))
            return FALSE;
        if (m_bChangeZ && !position(kCtlChangeZ, s.m_changePosition.z, 0, maxZ))
            return FALSE;
    }
    return ok;
}

void CMillMDlg::OnOK()
{
    // A refused value keeps the dialog open.
    if (StoreControls(TRUE))
        CDeviceSetupDlg::OnOK();
}

void CMillMDlg::OnAddStep()
{
    CMillerStep fresh;
    fresh.InitNew(m_setup.m_steps, &m_device);
    CMillerStepDlg edit(m_device, fresh, this);
    // The inner dialog has to show and read values in the same units as this one.
    edit.Units = Units;
    edit.m_bMetric = m_bMetric;
    if (edit.DoModal() != IDOK)
        return;
    // The list keeps a pointer, so the step must be on the heap; OnRemoveStep deletes it after
    // taking it out.
    auto* step = new (std::nothrow) CMillerStep(edit.m_step);
    if (!step)
        return;
    // TRUE puts the new step before one that has the same order.
    m_setup.m_steps.InsertInOrder(step, TRUE);
    m_setup.m_steps.Renumber();
    // Must follow Renumber, since the lines carry the order numbers. Refilling the list instead of
    // calling LoadControls leaves values typed elsewhere in the dialog untouched.
    RefillSteps(step);
    UpdateControls();
}

void CMillMDlg::OnEditStep()
{
    CMillerStep* step = m_steps.GetSelectedEntry();
    if (!step) {
        AfxMessageBox(IDS_MILL_SELECT_STEP, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CMillerStepDlg edit(m_device, *step, this);
    edit.Units = Units;
    edit.m_bMetric = m_bMetric;
    if (edit.DoModal() != IDOK)
        return;
    // Compared before CopyFrom overwrites the old order. With steps 1 to 5, changing 2 to 4 puts
    // the step after the old step 4, and changing 4 to 2 puts it before the old step 2; either way
    // it ends up at the place asked for.
    const BOOL grew = edit.m_step.m_nOrder > step->m_nOrder;
    CKVObListD& steps = m_setup.m_steps;
    // Taken out first so that it is not compared with itself on insertion. It is not deleted, and
    // the same object goes back in.
    steps.RemoveIfPresent(step);
    step->CopyFrom(edit.m_step);
    // A step moved down goes after the step that had its new order, one moved up before it.
    m_setup.m_steps.InsertInOrder(step, grew ? FALSE : TRUE);
    m_setup.m_steps.Renumber();
    RefillSteps(step);
    UpdateControls();
}

void CMillMDlg::OnRemoveStep()
{
    CMillerStep* step = m_steps.GetSelectedEntry();
    if (!step || m_setup.m_steps.GetCount() < 2)
        return;
    m_setup.m_steps.RemoveIfPresent(step);
    delete step;
    m_setup.m_steps.Renumber();
    // Null, because the selected step no longer exists; the first line is selected instead.
    RefillSteps(nullptr);
    UpdateControls();
}

void CMillMDlg::OnAddDrawColours()
{
    // Without a source of colours the button does nothing.
    if (!m_drawColours)
        return;
    std::vector<COLORREF> colours = m_drawColours();
    // Colours beyond the limit are dropped from the end.
    if (colours.size() > static_cast<size_t>(kMaxDrawColours))
        colours.resize(kMaxDrawColours);
    BOOL added = FALSE;
    for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
        BOOL used = FALSE;
        // Steps added in this loop are searched too, so a colour that occurs twice in the drawing
        // gets one step.
        for (POSITION pos = m_setup.m_steps.GetHeadPosition(); pos && !used;) {
            const CMillerStep* step = m_setup.m_steps.GetStep(pos);
            used = step && step->m_colour == *it;
        }
        if (used)
            continue;
        auto* step = new (std::nothrow) CMillerStep;
        // When memory runs out, the steps added so far stay and are shown.
        if (!step)
            break;
        step->InitNew(m_setup.m_steps, &m_device);
        step->m_colour = *it;
        m_setup.m_steps.InsertInOrder(step, FALSE);
        added = TRUE;
    }
    if (!added)
        return;
    RefillSteps(m_steps.GetSelectedEntry());
    UpdateControls();
}

void CMillMDlg::OnAddTool()
{
    CMillerTool fresh;
    fresh.InitNew(m_setup.m_tools, m_device);
    CMillerToolDlg edit(m_device, fresh, this);
    edit.Units = Units;
    edit.m_bMetric = m_bMetric;
    if (edit.DoModal() != IDOK)
        return;
    // The tool dialog checks only the allowed range, so a number already in the list is noticed
    // here and needs a Yes.
    if (m_setup.m_tools.HasTool(edit.m_tool.GetNumber()) &&
        AfxMessageBox(IDS_MILL_TOOL_EXISTS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto* tool = new (std::nothrow) CMillerTool(edit.m_tool);
    if (!tool)
        return;
    m_setup.m_tools.InsertById(tool);
    RefillTools(tool);
    UpdateControls();
}

void CMillMDlg::OnEditTool()
{
    CMillerTool* tool = m_tools.GetSelectedEntry();
    if (!tool) {
        AfxMessageBox(IDS_MILL_SELECT_TOOL, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CMillerToolDlg edit(m_device, *tool, this);
    edit.Units = Units;
    edit.m_bMetric = m_bMetric;
    if (edit.DoModal() != IDOK)
        return;
    // The tool's own number is no clash. A number held by another tool is refused, and the edited
    // copy is dropped with it.
    const CMillerTool* same = m_setup.m_tools.FindById(edit.m_tool.GetNumber());
    if (same && same != tool) {
        AfxMessageBox(IDS_MILL_TOOL_NUMBER_USED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Copied into the existing object, so the list's pointer stays valid. Steps that name the old
    // number are not changed; StoreControls reports them.
    tool->CopyFrom(edit.m_tool);
    RefillTools(tool);
    UpdateControls();
}

void CMillMDlg::OnRemoveTool()
{
    CMillerTool* tool = m_tools.GetSelectedEntry();
    if (!tool || m_setup.m_tools.GetCount() < 2)
        return;
    // Steps may still name this tool; in multi-tool mode StoreControls refuses them on OK or when
    // saving.
    m_setup.m_tools.RemoveIfPresent(tool);
    delete tool;
    RefillTools(nullptr);
    UpdateControls();
}

void CMillMDlg::OnSingleTool()
{
    // Switching only changes what is shown. The text in the hidden fields stays there but is not
    // read while the other mode is active.
    ReadMode();
    UpdateControls();
}

void CMillMDlg::OnMultiTool()
{
    ReadMode();
    // Selects the first line, or nothing if the list is empty.
    m_steps.SetCurSel(m_steps.GetCount() > 0 ? 0 : -1);
    m_tools.SetCurSel(m_tools.GetCount() > 0 ? 0 : -1);
    UpdateControls();
}

void CMillMDlg::OnParkDefaults()
{
    // Typed values are stored first because LoadControls rewrites every field; only the park
    // position is then replaced by the device's defaults.
    StoreControls(FALSE);
    m_setup.SetDefaultParkPoint(&m_device);
    m_setup.SetDefaultParkZ(&m_device);
    LoadControls();
}

void CMillMDlg::OnToolChangeDefaults()
{
    StoreControls(FALSE);
    m_setup.SetDefaultChangePosition(&m_device);
    LoadControls();
}

void CMillMDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    // Works on m_setup and not on the controls, which is why saving stores them first and loading
    // shows them again afterwards.
    SerializeMillerSetupFile(ar, m_setup, m_device, abortMode, aborted);
}

void CMillMDlg::OnLoadTools() { LoadSetupFile(IDS_MILL_LOAD_TITLE, IDS_MILL_EXTENSION, IDS_MILL_FILTER); }

void CMillMDlg::OnSaveTools() { SaveSetupFile(IDS_MILL_SAVE_TITLE, IDS_MILL_EXTENSION, IDS_MILL_FILTER); }

BOOL CMillMDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        switch (id) {
        case kCtlAddStep: OnAddStep(); return TRUE;
        case kCtlEditStep: OnEditStep(); return TRUE;
        case kCtlRemoveStep: OnRemoveStep(); return TRUE;
        case kCtlAddDrawColours: OnAddDrawColours(); return TRUE;
        case kCtlAddTool: OnAddTool(); return TRUE;
        case kCtlEditTool: OnEditTool(); return TRUE;
        case kCtlRemoveTool: OnRemoveTool(); return TRUE;
        case kCtlSingleTool: OnSingleTool(); return TRUE;
        case kCtlMultiTool: OnMultiTool(); return TRUE;
        case kCtlImperial:
        // Both unit buttons lead to OnUnits, which looks up for itself which one is checked.
        case kCtlMetric: OnUnits(); return TRUE;
        case kCtlParkDefaults: OnParkDefaults(); return TRUE;
        case kCtlChangeDefaults: OnToolChangeDefaults(); return TRUE;
        case kCtlLoadTools: OnLoadTools(); return TRUE;
        case kCtlSaveTools: OnSaveTools(); return TRUE;
        default: break;
        }
    }
    // Anything not handled above goes on to the base class.
    return CDeviceSetupDlg::OnCommand(wParam, lParam);
}
