/*
 * Edits a copy of a plotter's or cutter's set-up and offers what the device can do. LoadControls
 * puts m_setup into the controls, UpdateControls decides from the device and the chosen modes what
 * is visible, and StoreControls reads the fields of the chosen mode back with range checks. The
 * modes live in m_outputMode, m_cutByColour and m_scoreCut; ReadChoices takes them from the radio
 * buttons, so after a click it must run before UpdateControls. Pen edits, colours and valid tool
 * numbers enter m_setup at once, while the other fields wait for StoreControls.
 */
#include "dialogs/devices/pltsetdlg.h"

#include <array>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "dialogs/devices/pendlg.h"
#include "foundation/units.h"
#include "output/odevice.h"
#include "output/odevices.h"
#include "output/outputids.h"
#include "output/setupfiles.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CPltSetDlg, CDeviceSetupDlg)

namespace {

constexpr int kProgrammablePressure = 2;
// Zero is the yes here, so testing the device's field as a plain boolean would read it backwards.
constexpr int kProgrammableSpeedYes = 0;
constexpr int kCutterTypeList = 1;
constexpr int kCutAll = 0;
constexpr int kCutByColour = 1;
constexpr int kScoreOnly = 0;
constexpr int kCutOnly = 1;
constexpr int kScoreAndCut = 2;

// A button's position in its array is the mode value it stands for: in kScoreCutRadios, index 2 is
// kScoreAndCut. Output mode and cut choice are stored in the set-up as these numbers, so
// reordering an array would change what existing set-ups mean.
constexpr std::array<UINT, 3> kOutputModeRadios = {kCtlCutterOnly, kCtlPensOnly, kCtlPensThenCutter};
constexpr std::array<UINT, 2> kCutRadios = {kCtlCutAll, kCtlCutByColour};
constexpr std::array<UINT, 3> kScoreCutRadios = {kCtlScoreOnly, kCtlCutOnly, kCtlScoreAndCut};
// Stored cutter types count from 1, so type 2 is the text at index 1.
constexpr std::array<UINT, 3> kCutterTypeTexts = {IDS_CUTTER_TYPE_STANDARD, IDS_CUTTER_TYPE_WIDE, IDS_CUTTER_TYPE_FINE};

// Sets each button of the group explicitly instead of relying on the template's grouping. An index
// outside the array clears them all.
template <size_t N>
void CheckRadio(CDialog& d, const std::array<UINT, N>& radios, int index)
{
    for (size_t i = 0; i < N; ++i)
        d.CheckDlgButton(radios[i], static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

// When no button of the group is checked the value passed as none comes back. ReadChoices passes
// the current mode, which therefore survives.
template <size_t N>
int CheckedRadio(const CDialog& d, const std::array<UINT, N>& radios, int none)
{
    for (size_t i = 0; i < N; ++i)
        if (d.IsDlgButtonChecked(radios[i]) == BST_CHECKED)
            return static_cast<int>(i);
    return none;
}

}  // namespace

CPltSetDlg::CPltSetDlg(UINT templateId, const CODevice& device, const CPlotterSetup& setup, CWnd* parent)
    : CDeviceSetupDlg(templateId, device, parent)
{
    HelpPromptId = kPromptPlotterSetup;
    // From here on the dialog works on its own copy; the set-up passed in is not changed.
    m_setup.CopyFrom(setup);
    m_bShowPositions = templateId == kTemplatePensCutterCard;
}

// Card cutting outranks pressure: a cutter with pens, card cutting and programmable pressure gets
// the card template. For a device that is not a cutter, pressure alone decides.
UINT CPltSetDlg::TemplateFor(const CODevice& device)
{
    const BOOL pressure = device.m_nPressureControl == kProgrammablePressure;
    if (device.m_nKind != kDeviceCutter)
        return pressure ? kTemplatePlotterPens : kTemplatePlotterPensPlain;
    if (device.m_bPens) {
        if (device.m_bCardCutting)
            return kTemplatePensCutterCard;
        return pressure ? kTemplatePensCutterPressure : kTemplatePensCutter;
    }
    if (device.m_bCardCutting)
        return kTemplateCutterCard;
    return pressure ? kTemplateCutterPressure : kTemplateCutter;
}

BOOL CPltSetDlg::ProgrammableSpeed() const { return m_device.m_nProgPenSpeed == kProgrammableSpeedYes; }

BOOL CPltSetDlg::ProgrammablePressure() const { return m_device.m_nPressureControl == kProgrammablePressure; }

BOOL CPltSetDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    m_bMetric = m_setup.m_nUnits ? TRUE : FALSE;
    // The feed unit depends on the device's language and on metric or inch, and must be settled
    // before LoadControls writes the first feed value.
    f.Units().SelectDefaultFeedUnit(m_device.GetLanguage(), m_bMetric);
    m_scoreSwatch.SubclassDlgItem(kCtlScoreLines.swatch, this);
    m_creaseSwatch.SubclassDlgItem(kCtlCreaseLines.swatch, this);
    m_cutSwatch.SubclassDlgItem(kCtlCutLines.swatch, this);
    m_pens.SubclassDlgItem(kCtlPenList, this);
    // The list formats with the dialog's own units object, so its diameters and speeds read like
    // the fields beside it.
    m_pens.m_pUnits = &f.Units();
    m_pens.m_bMetric = m_bMetric;
    m_pens.m_nPressureMode = m_device.m_nPressureControl;
    SetWindowText((m_device.m_strName + " " + LoadStringOrMissing(IDS_PLOTTER_SETUP_SUFFIX)).c_str());
    CDeviceSetupDlg::OnInitDialog();
    // The texts must be in the combo before LoadControls looks for the current type among them.
    if (m_device.m_nProgCutterType == kCutterTypeList)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlCutterType)))
            for (UINT id : kCutterTypeTexts)
                combo->AddString(LoadStringOrMissing(id).c_str());
    // Without a programmable speed the score controls take the wording for marking lines, and the
    // choice between inch and metric is hidden.
    if (!ProgrammableSpeed()) {
        f.SetText(kCtlScoreOnly, LoadStringOrMissing(IDS_PLOTTER_MARK_LINES_ONLY));
        f.SetText(kCtlScoreLines.group, LoadStringOrMissing(IDS_PLOTTER_MARK_LINES));
        f.Show(kCtlImperial, FALSE);
        f.Show(kCtlMetric, FALSE);
    }
    LoadControls();
    m_pens.SetCurSel(0);
    return TRUE;
}

void CPltSetDlg::LoadControls()
{
    // Writing the tool numbers below raises EN_CHANGE just as typing does. Without this flag
    // TakeToolNumber would take that for input and switch the output mode to Pens then Cutter.
    m_bLoading = TRUE;
    // Remembered because UpdateControls refills the pen list, which drops the selection.
    const int line = m_pens.GetCurSel();
    CDeviceFields f(*this);
    const CPlotterSetup& s = m_setup;
    m_outputMode = s.m_nOutputMode;
    m_cutByColour = s.m_nCutByColour;
    m_bMetric = s.m_nUnits ? TRUE : FALSE;
    f.m_bMetric = m_bMetric;
    m_pens.m_bMetric = m_bMetric;
    CheckRadio(*this, kOutputModeRadios, m_outputMode);
    CheckRadio(*this, kCutRadios, m_cutByColour);
    f.Check(kCtlPenSorting, s.m_bPenSorting);
    f.Check(kCtlPenChange, s.m_bPenChange);
    f.Check(kCtlGlobalSpeedOn, s.m_bGlobalSpeed);
    f.Check(kCtlGlobalForceOn, s.m_bGlobalForce);
    f.Check(kCtlImperial, !m_bMetric);
    f.Check(kCtlMetric, m_bMetric);
    m_pens.m_bGlobalSpeed = s.m_bGlobalSpeed;
    m_pens.m_bGlobalForce = s.m_bGlobalForce;

    f.PutFeed(kCtlGlobalSpeed, s.m_dGlobalSpeed);
    f.PutNumber(kCtlGlobalForce, s.m_dGlobalForce);
    f.PutInt(kCtlCutterNumber, s.m_nCutterNumber);
    f.PutInt(kCtlCreaseNumber, s.m_nCreaseToolNumber);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlCutterType))) {
        // A type outside 1 to 3 counts as 1. Type 3 leads to index 2, the fine cutter, and the
        // line is found by its text, so the order of lines in the combo does not matter.
        const int type = s.m_nCutterType >= 1 && s.m_nCutterType <= 3 ? s.m_nCutterType : 1;
        combo->SetCurSel(combo->FindStringExact(-1, LoadStringOrMissing(kCutterTypeTexts[type - 1]).c_str()));
    }
    f.PutLength(kCtlCutterOffset, s.m_dCutterOffset);
    f.PutLength(kCtlCutterDiameter, s.m_dCutterDiameter);
    // Two stored flags become one choice of three. With both on it is kScoreAndCut, with score
    // alone kScoreOnly; a set-up with neither on is shown as kCutOnly.
    m_scoreCut = s.m_bScoreLines && s.m_bCutLines ? kScoreAndCut : s.m_bScoreLines ? kScoreOnly : kCutOnly;
    CheckRadio(*this, kScoreCutRadios, m_scoreCut);
    // UpdateControls reads this box to choose between score and crease lines, so it must be off
    // for a device without a creasing tool, whatever the set-up says.
    f.Check(kCtlUseCreasingTool, m_device.m_bCreasingTool ? s.m_bUseCreasingTool : FALSE);
    // Pairs each kind of line with its controls so that one loop fills all three; the fields for
    // cutting everything have no such record and follow separately.
    const struct {
        const CNetLineControls& c;
        const CCutPass& pass;
    } lines[] = {{kCtlScoreLines, s.m_score}, {kCtlCreaseLines, s.m_crease}, {kCtlCutLines, s.m_cut}};
    for (const auto& l : lines) {
        f.PutFeed(l.c.speed, l.pass.m_dSpeed);
        f.PutInt(l.c.passes, l.pass.m_nPasses);
        f.PutNumber(l.c.force, l.pass.m_dForce);
    }
    f.PutFeed(kCtlCutAllSpeed, s.m_cutAll.m_dSpeed);
    f.PutInt(kCtlCutAllPasses, s.m_cutAll.m_nPasses);
    f.PutNumber(kCtlCutAllForce, s.m_cutAll.m_dForce);
    m_scoreSwatch.SetColour(s.m_score.m_colour);
    m_creaseSwatch.SetColour(s.m_crease.m_colour);
    m_cutSwatch.SetColour(s.m_cut.m_colour);
    if (m_device.m_bUpSpeed)
        f.PutFeed(kCtlUpSpeed, s.m_dUpSpeed);
    m_bLoading = FALSE;

    // Comes after all the values, because it reads the check boxes and the mode members set above.
    UpdateControls();
    // The refilled list can be shorter than before; a remembered line that no longer exists falls
    // back to the first.
    m_pens.SetCurSel(line >= 0 && line < m_pens.GetCount() ? line : 0);
}

void CPltSetDlg::ReadChoices()
{
    m_outputMode = CheckedRadio(*this, kOutputModeRadios, m_outputMode);
    m_cutByColour = CheckedRadio(*this, kCutRadios, m_cutByColour);
    m_scoreCut = CheckedRadio(*this, kScoreCutRadios, m_scoreCut);
}

// The group flag rules the whole row: the frame, colour button and swatch follow it alone, while
// speed, passes and force each need their own flag as well.
void CPltSetDlg::ShowNetLine(const CNetLineControls& c, BOOL group, BOOL speed, BOOL passes, BOOL force)
{
    CDeviceFields f(*this);
    f.Show(c.group, group);
    f.Show(c.colourButton, group);
    f.Show(c.swatch, group);
    f.Show(c.speedLabel, group && speed);
    f.Show(c.speed, group && speed);
    f.Show(c.passesLabel, group && passes);
    f.Show(c.passes, group && passes);
    f.Show(c.forceLabel, group && force);
    f.Show(c.force, group && force);
}

// Works out the visibility of the controls afresh from the device, the three mode members and the
// check boxes. It does not read the radio buttons, so the members must be current before the call.
void CPltSetDlg::UpdateControls()
{
    CDeviceFields f(*this);
    const CODevice& d = m_device;
    const BOOL pens = d.m_bPens;
    const BOOL cutter = d.m_nKind == kDeviceCutter;
    const BOOL creasing = f.IsChecked(kCtlUseCreasingTool);
    const BOOL card = d.m_bCardCutting;
    const BOOL programmable = ProgrammableSpeed();
    // A device that gives no maximum speed has no speed to set; its passes still count.
    const BOOL speed = programmable && d.m_dMaxSpeed != 0;
    const BOOL pressure = ProgrammablePressure();
    const BOOL cuts = m_outputMode == kOutputCutterOnly || m_outputMode == kOutputPensThenCutter;
    const BOOL drawsPens = m_outputMode == kOutputPensOnly || m_outputMode == kOutputPensThenCutter;

    // Decides which tool slots the user must name; StoreControls later reads just the numbers
    // flagged here. With cutting by colour, kScoreAndCut and the creasing box ticked, both are
    // shown. With kScoreOnly one is enough: the creasing tool's when the box is ticked, else the
    // cutter's.
    m_bShowCutterNumber = FALSE;
    m_bShowCreaseNumber = FALSE;
    if (d.m_nToolChangeMode == kToolChangeProgrammablePen && pens && cutter && cuts) {
        if (m_cutByColour == kCutAll) {
            m_bShowCutterNumber = TRUE;
        } else if (m_scoreCut == kScoreOnly) {
            (creasing ? m_bShowCreaseNumber : m_bShowCutterNumber) = TRUE;
        } else if (m_scoreCut == kCutOnly) {
            m_bShowCutterNumber = TRUE;
        } else {
            m_bShowCutterNumber = TRUE;
            m_bShowCreaseNumber = creasing;
        }
    }
    // The frame around the positions belongs to the card template and to cutter-only output; the
    // number fields themselves can also show in Pens then Cutter.
    f.Show(kCtlCutterPositionGroup, m_bShowPositions && m_outputMode == kOutputCutterOnly &&
                                         (m_bShowCutterNumber || m_bShowCreaseNumber));
    f.Show(kCtlCutterNumberLabel, m_bShowCutterNumber);
    f.Show(kCtlCutterNumber, m_bShowCutterNumber);
    f.Show(kCtlCreaseNumberLabel, m_bShowCreaseNumber);
    f.Show(kCtlCreaseNumber, m_bShowCreaseNumber);

    // In Pens then Cutter the cutter's and the creasing tool's slots are not pens to set up.
    const BOOL leaveOut = m_outputMode == kOutputPensThenCutter;
    // With cutter slot 4 and crease slot 5 both on show, pens 4 and 5 get no line; in the other
    // modes the -1 keeps every pen. The list is emptied first, so a caller that wants the
    // selection kept must restore it, as LoadControls does.
    m_pens.Fill(&m_setup.m_pens, leaveOut && m_bShowCutterNumber ? m_setup.m_nCutterNumber : -1,
                leaveOut && m_bShowCreaseNumber ? m_setup.m_nCreaseToolNumber : -1, kPensLastToFirst);

    for (UINT id : kOutputModeRadios)
        f.Show(id, pens && cutter);
    f.Show(kCtlOutputModeGroup, pens && cutter);

    const BOOL notPensOnly = m_outputMode != kOutputPensOnly;
    f.Show(kCtlCutterOffsetLabel, d.m_bProgCutterOffset && notPensOnly);
    f.Show(kCtlCutterOffset, d.m_bProgCutterOffset && notPensOnly);
    f.Show(kCtlCutterTypeLabel, d.m_nProgCutterType == kCutterTypeList && notPensOnly);
    f.Show(kCtlCutterType, d.m_nProgCutterType == kCutterTypeList && notPensOnly);
    f.Show(kCtlCutterDiameterLabel, d.m_bCutFilledAreas && notPensOnly);
    f.Show(kCtlCutterDiameter, d.m_bCutFilledAreas && notPensOnly);

    const BOOL penSelection = pens && drawsPens;
    for (UINT id : {kCtlPenGroup, kCtlPenList, kCtlEditPen, kCtlPenSorting, kCtlPenChange, kCtlGlobalSpeedOn,
                    kCtlGlobalSpeed})
        f.Show(id, penSelection);
    for (UINT id : kCtlPenHeads)
        f.Show(id, penSelection);
    // The field can be typed in only while its box is ticked, which matches StoreControls: it
    // reads the value under the same condition.
    f.Enable(kCtlGlobalSpeed, f.IsChecked(kCtlGlobalSpeedOn));
    for (UINT id : {kCtlForceHead, kCtlGlobalForceOn, kCtlGlobalForce})
        f.Show(id, penSelection && pressure);
    f.Enable(kCtlGlobalForce, f.IsChecked(kCtlGlobalForceOn));

    const BOOL cutterSelection = cutter && cuts;
    for (UINT id : {kCtlCutterGroup, kCtlCutAll, kCtlCutByColour})
        f.Show(id, cutterSelection);
    // Enabled again on each pass, because an earlier pass in Pens then Cutter may have disabled
    // it.
    f.Enable(kCtlCutAll, TRUE);
    if (m_outputMode == kOutputPensThenCutter) {
        // Pens then Cutter works by colour alone. The member must be changed here, before all and
        // byColour are derived from it, or the fields for cutting everything would appear.
        m_cutByColour = kCutByColour;
        CheckRadio(*this, kCutRadios, m_cutByColour);
        f.Enable(kCtlCutAll, FALSE);
    }

    const BOOL all = cutterSelection && m_cutByColour == kCutAll;
    // Passes need a card-cutting device as well as a programmable speed. A device without card
    // cutting can still show speed and force here.
    f.Show(kCtlCutAllPassesLabel, all && programmable && card);
    f.Show(kCtlCutAllPasses, all && programmable && card);
    f.Show(kCtlCutAllSpeedLabel, all && speed);
    f.Show(kCtlCutAllSpeed, all && speed);
    f.Show(kCtlCutAllForceLabel, all && pressure);
    f.Show(kCtlCutAllForce, all && pressure);

    const BOOL byColour = cutterSelection && m_cutByColour == kCutByColour;
    // Without card cutting the three choices stay visible but greyed, so the user sees the current
    // one and cannot change it.
    for (UINT id : kScoreCutRadios) {
        f.Show(id, byColour);
        f.Enable(id, card);
    }
    const BOOL cutLines = byColour && (m_scoreCut == kCutOnly || m_scoreCut == kScoreAndCut);
    ShowNetLine(kCtlCutLines, cutLines, speed, card && programmable, pressure);
    // Without card cutting the frame goes, but the row keeps its colour button and swatch, and
    // speed and force where the device has them.
    if (cutLines && !card)
        f.Show(kCtlCutLines.group, FALSE);
    // Score and crease lines share one place in the choice: the creasing box decides which of the
    // two rows appears, so they are not shown together.
    const BOOL scoreLines = byColour && card && (m_scoreCut == kScoreOnly || m_scoreCut == kScoreAndCut);
    f.Show(kCtlUseCreasingTool, scoreLines && d.m_bCreasingTool);
    // Crease passes need card cutting alone, while cut and score passes also need a programmable
    // speed. StoreControls reads the three by the same rules, so a change here must be made there
    // too.
    ShowNetLine(kCtlCreaseLines, scoreLines && creasing, speed, card, pressure);
    ShowNetLine(kCtlScoreLines, scoreLines && !creasing, speed, card && programmable, pressure);

    f.Show(kCtlUpSpeedGroup, d.m_bUpSpeed);
    f.Show(kCtlUpSpeed, d.m_bUpSpeed);
}

BOOL CPltSetDlg::ReadNumberField(UINT id, int& value, int lower, int upper, BOOL report, BOOL& ok)
{
    CDeviceFields f(*this);
    if (f.ReadInt(id, value, lower, upper, report))
        return TRUE;
    ok = FALSE;
    return !report;
}

// Reads the controls into m_setup field by field. With report on, the first bad field stops the
// reading and the answer is FALSE. With report off, a bad global speed is noted in ok, the
// remaining fields are still read, and the answer at the end is FALSE. In both cases fields read
// before the bad one are already stored.
BOOL CPltSetDlg::StoreControls(BOOL report)
{
    CDeviceFields f(*this);
    f.m_bMetric = m_bMetric;
    const CODevice& d = m_device;
    CPlotterSetup& s = m_setup;
    ReadChoices();
    BOOL ok = TRUE;
    // Each read answers FALSE only when the reading is to stop: a report was shown.
    auto take = [&](BOOL passed) {
        if (!passed)
            ok = FALSE;
        return passed || !report;
    };
    const double maxSpeed = d.m_dMaxSpeed;
    const double minForce = d.m_dMinPressure, maxForce = d.m_dMaxPressure;
    const BOOL speed = ProgrammableSpeed();
    const BOOL pressure = ProgrammablePressure();
    const BOOL card = d.m_bCardCutting;

    s.m_nUnits = m_bMetric ? 1 : 0;
    s.m_nOutputMode = m_outputMode;
    // Pen settings are read only in the modes that draw with pens; otherwise the set-up keeps its
    // earlier values.
    if (m_outputMode == kOutputPensOnly || m_outputMode == kOutputPensThenCutter) {
        s.m_bGlobalSpeed = f.IsChecked(kCtlGlobalSpeedOn);
        // The speed is read only with its box ticked, so text left in the disabled field cannot
        // block OK.
        if (s.m_bGlobalSpeed && !take(f.ReadFeed(kCtlGlobalSpeed, s.m_dGlobalSpeed, 0, maxSpeed, report)))
            return FALSE;
        if (pressure) {
            s.m_bGlobalForce = f.IsChecked(kCtlGlobalForceOn);
            if (s.m_bGlobalForce && !take(f.ReadNumber(kCtlGlobalForce, s.m_dGlobalForce, minForce, maxForce, report)))
                return FALSE;
        }
        s.m_bPenSorting = f.IsChecked(kCtlPenSorting);
        s.m_bPenChange = f.IsChecked(kCtlPenChange);
    }
    if (m_outputMode == kOutputCutterOnly || m_outputMode == kOutputPensThenCutter) {
        if (d.m_nProgCutterType == kCutterTypeList) {
            // The type is recognised by its text, the counterpart of LoadControls. Anything but
            // the wide and fine texts, an empty selection included, becomes type 1.
            const CString text = f.Text(kCtlCutterType);
            s.m_nCutterType = text == LoadStringOrMissing(IDS_CUTTER_TYPE_WIDE)   ? 2
                              : text == LoadStringOrMissing(IDS_CUTTER_TYPE_FINE) ? 3
                                                                                  : 1;
        }
        if (d.m_bProgCutterOffset &&
            !take(f.ReadLength(kCtlCutterOffset, s.m_dCutterOffset, 0, d.m_dMaxCutterOffset, report, kInvalidLength)))
            return FALSE;
        if (d.m_bCutFilledAreas &&
            !take(f.ReadLength(kCtlCutterDiameter, s.m_dCutterDiameter, 0, kMaxCutterDiameter, report, kInvalidLength)))
            return FALSE;
        s.m_nCutByColour = m_cutByColour;
        // Splits the choice of three back into two flags: kScoreAndCut sets both, kCutOnly sets
        // m_bCutLines alone.
        s.m_bScoreLines = m_scoreCut == kScoreOnly || m_scoreCut == kScoreAndCut;
        s.m_bCutLines = m_scoreCut == kCutOnly || m_scoreCut == kScoreAndCut;
        // The creasing box counts only together with score lines; without them the stored choice
        // stays as it was.
        if (s.m_bScoreLines)
            s.m_bUseCreasingTool = f.IsChecked(kCtlUseCreasingTool);
        // Reads one row of speed, passes and force into p. A null c stands for the fields that cut
        // everything alike. FALSE means that reading must stop, not merely that a value was bad;
        // bad values are recorded in ok through take.
        auto pass = [&](const CNetLineControls* c, CCutPass& p, BOOL passes) {
            const UINT speedId = c ? c->speed : kCtlCutAllSpeed;
            const UINT passesId = c ? c->passes : kCtlCutAllPasses;
            const UINT forceId = c ? c->force : kCtlCutAllForce;
            // A device without a maximum speed shows no speed to correct, so none is read.
            if (speed && maxSpeed != 0 && !take(f.ReadFeed(speedId, p.m_dSpeed, 0, maxSpeed, report)))
                return FALSE;
            if (passes && !take(f.ReadInt(passesId, p.m_nPasses, 0, kMaxCutPasses, report)))
                return FALSE;
            if (pressure && !take(f.ReadNumber(forceId, p.m_dForce, minForce, maxForce, report)))
                return FALSE;
            return TRUE;
        };
        if (m_cutByColour == kCutByColour) {
            if (s.m_bCutLines && !pass(&kCtlCutLines, s.m_cut, card && speed))
                return FALSE;
            // Only the visible row is read: with creasing on, the crease fields are checked and
            // the score pass keeps its values, and the other way round.
            if (s.m_bScoreLines) {
                const BOOL creasing = s.m_bUseCreasingTool;
                if (creasing && !pass(&kCtlCreaseLines, s.m_crease, card))
                    return FALSE;
                if (!creasing && !pass(&kCtlScoreLines, s.m_score, card && speed))
                    return FALSE;
            }
        } else if (!pass(nullptr, s.m_cutAll, card)) {
            return FALSE;
        }
    }
    // The flags come from the last UpdateControls, so a hidden slot number is neither checked nor
    // changed.
    if (m_bShowCutterNumber &&
        !take(f.ReadInt(kCtlCutterNumber, s.m_nCutterNumber, d.m_nLowestPen, d.m_nHighestPen, report)))
        return FALSE;
    if (m_bShowCreaseNumber &&
        !take(f.ReadInt(kCtlCreaseNumber, s.m_nCreaseToolNumber, d.m_nLowestPen, d.m_nHighestPen, report)))
        return FALSE;
    // Cutter and creasing tool cannot share a slot: 3 and 3 is refused even though each number is
    // within range. With report off there is no message, but the answer is still FALSE.
    if (m_bShowCutterNumber && m_bShowCreaseNumber && s.m_nCutterNumber == s.m_nCreaseToolNumber) {
        ok = FALSE;
        if (report) {
            AfxMessageBox(IDS_PLOTTER_SAME_SLOTS, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(kCtlCreaseNumber));
            return FALSE;
        }
    }
    if (d.m_bUpSpeed && !take(f.ReadFeed(kCtlUpSpeed, s.m_dUpSpeed, 0, maxSpeed, report)))
        return FALSE;
    return ok;
}

void CPltSetDlg::OnOK()
{
    // After a rejected field the base class is not called, so the dialog stays open for the
    // correction.
    if (StoreControls(TRUE))
        CDeviceSetupDlg::OnOK();
}

void CPltSetDlg::OnGlobalSpeed()
{
    CDeviceFields f(*this);
    const BOOL on = f.IsChecked(kCtlGlobalSpeedOn);
    f.Enable(kCtlGlobalSpeed, on);
    // The list greys the pens' own speeds by this flag, hence the repaint. The set-up itself
    // learns of the change in StoreControls.
    m_pens.m_bGlobalSpeed = on;
    m_pens.Invalidate();
}

void CPltSetDlg::OnGlobalForce()
{
    CDeviceFields f(*this);
    const BOOL on = f.IsChecked(kCtlGlobalForceOn);
    f.Enable(kCtlGlobalForce, on);
    m_pens.m_bGlobalForce = on;
    m_pens.Invalidate();
}

// The members are read first because UpdateControls trusts them; in the other order it would lay
// out the mode before the click.
void CPltSetDlg::OnModeChanged()
{
    ReadChoices();
    UpdateControls();
}

void CPltSetDlg::OnCutterNumberChanged() { TakeToolNumber(kCtlCutterNumber, m_setup.m_nCutterNumber); }

void CPltSetDlg::OnCreasingNumberChanged() { TakeToolNumber(kCtlCreaseNumber, m_setup.m_nCreaseToolNumber); }

// Runs at each change of a slot number, not just when the user is done. It moves the output mode
// to Pens then Cutter and stores a valid number at once, because UpdateControls leaves the pens in
// those slots out of the list.
void CPltSetDlg::TakeToolNumber(UINT id, int& number)
{
    if (m_bLoading)
        return;
    ReadChoices();
    m_outputMode = kOutputPensThenCutter;
    CheckRadio(*this, kOutputModeRadios, m_outputMode);
    CDeviceFields f(*this);
    int error = 0;
    const int typed = f.Units().ParseInt(f.Text(id), &error);
    // With slots 1 to 8, typing 12 first stores 1; the second digit makes 12, which is out of
    // range, and 1 stays. The faulty text is reported when OK reads the field.
    if (!error && typed >= m_device.m_nLowestPen && typed <= m_device.m_nHighestPen)
        number = typed;
    UpdateControls();
}

void CPltSetDlg::OnEditPen()
{
    // The pen found lies in m_setup.m_pens, since that is the list given to Fill, so the copy
    // below changes the dialog's working set-up directly.
    CPlotterPen* pen = m_pens.GetSelectedEntry();
    if (!pen) {
        AfxMessageBox(IDS_PLOTTER_SELECT_PEN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CPenDlg edit(m_device, *pen, this);
    // Hands on this dialog's units, so the pen's fields are read and shown as they are here.
    edit.Units = Units;
    edit.m_bMetric = m_bMetric;
    if (edit.DoModal() != IDOK)
        return;
    pen->CopyFrom(edit.m_pen);
    // A repaint is enough: the pen dialog does not read its number field, so the item data still
    // finds the pen.
    m_pens.Invalidate();
}

// The colour and the swatch must belong to the same kind of line. The set-up changes at once,
// without waiting for OK, and a cancelled colour dialog changes neither.
void CPltSetDlg::PickColour(COLORREF& colour, CClrButton& swatch)
{
    CKVColorDialog colours(RGB(0, 0, 0), 0, this);
    colours.Title = LoadStringOrMissing(IDS_PLOTTER_CUTTER_COLOUR);
    if (colours.DoModal() != IDOK)
        return;
    colour = colours.GetColor();
    swatch.SetColour(colour);
}

void CPltSetDlg::OnScoreColour() { PickColour(m_setup.m_score.m_colour, m_scoreSwatch); }

void CPltSetDlg::OnCutColour() { PickColour(m_setup.m_cut.m_colour, m_cutSwatch); }

void CPltSetDlg::OnCreaseColour() { PickColour(m_setup.m_crease.m_colour, m_creaseSwatch); }

void CPltSetDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    SerializePlotterSetupFile(ar, m_setup, m_device, abortMode, aborted);
}

void CPltSetDlg::OnLoad() { LoadSetupFile(IDS_PLOTTER_LOAD_TITLE, IDS_PLOTTER_EXTENSION, IDS_PLOTTER_FILTER); }

void CPltSetDlg::OnSave() { SaveSetupFile(IDS_PLOTTER_SAVE_TITLE, IDS_PLOTTER_EXTENSION, IDS_PLOTTER_FILTER); }

// Builds a fresh default device list and looks for this device by name. A device whose name is not
// in it, such as one the user created, keeps its present set-up. The values are copied because the
// default list ends with this method, and LoadControls then replaces anything typed but not
// stored.
void CPltSetDlg::OnSetDefaults()
{
    CODevices defaults;
    defaults.ResetToDefaults();
    for (const CODevice* model : defaults.Devices()) {
        if (!(model->m_strName == m_device.m_strName))
            continue;
        if (const auto* setup = dynamic_cast<const CPlotterSetup*>(model->GetDrawingSetup())) {
            m_setup.CopyFrom(*setup);
            LoadControls();
            return;
        }
    }
}

// Sends the dialog's own controls to their handlers and leaves the rest to the base class. The low
// word of wParam is the control and the high word the event: 0x03000010 is control 0x10 with code
// 0x0300, which is EN_CHANGE.
BOOL CPltSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    if (code == EN_CHANGE) {
        if (id == kCtlCutterNumber) {
            OnCutterNumberChanged();
            return TRUE;
        }
        if (id == kCtlCreaseNumber) {
            OnCreasingNumberChanged();
            return TRUE;
        }
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kCtlGlobalSpeedOn: OnGlobalSpeed(); return TRUE;
        case kCtlGlobalForceOn: OnGlobalForce(); return TRUE;
        // These choices change which fields are visible, so they share one handler that lays the
        // dialog out again.
        case kCtlCutAll:
        case kCtlCutByColour:
        case kCtlCutOnly:
        case kCtlScoreOnly:
        case kCtlScoreAndCut:
        case kCtlPensOnly:
        case kCtlCutterOnly:
        case kCtlPensThenCutter:
        case kCtlUseCreasingTool: OnModeChanged(); return TRUE;
        case kCtlEditPen: OnEditPen(); return TRUE;
        case kCtlScoreLines.colourButton: OnScoreColour(); return TRUE;
        case kCtlCutLines.colourButton: OnCutColour(); return TRUE;
        case kCtlCreaseLines.colourButton: OnCreaseColour(); return TRUE;
        case kCtlImperial:
        case kCtlMetric: OnUnits(); return TRUE;
        case kCtlPlotterLoad: OnLoad(); return TRUE;
        case kCtlPlotterSave: OnSave(); return TRUE;
        case kCtlPlotterSetDefaults: OnSetDefaults(); return TRUE;
        default: break;
        }
    }
    return CDeviceSetupDlg::OnCommand(wParam, lParam);
}
