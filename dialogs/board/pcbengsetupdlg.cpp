/*
 * Edits a mill's engrave set-up in m_setup, the dialog's own copy. OnInitDialog brings the copy's
 * speeds within the device's limits, hides the fields the device has no use for and fills the
 * others; ReadControls carries the fields back. A click on a use box runs HandleCommand,
 * OnUseCheck, ReadControls(FALSE) and UpdateControls in turn, so what is enabled follows the copy
 * and not the controls. Filling and reading ask the same Shows... tests, and a field hidden by
 * them is neither written nor read.
 */
#include "dialogs/board/pcbengsetupdlg.h"

#include <algorithm>

#include "output/odevice.h"

IMPLEMENT_DYNAMIC(CPCBEngSetupDlg, CBoardSetupDlg)

namespace {

// Machine languages that place the tool themselves: they take no park or change position.
constexpr int kLanguagesWithoutToolPositions[] = {9, 10, 12, 13};
// The device's Z-park and Z-change mode that leaves out the Z field.
constexpr int kNoZField = 2;
// The device's spindle control when the program sets the speed.
constexpr int kSpindleByProgram = 2;

// Indexes into kCtlEngraverFields and kCtlSlotDrillFields, so the order must match both arrays:
// kVerticalFeed is 4, which gives control 2125 for the engraver and 2132 for the slot drill.
enum CutterField { kDiameter, kDepth, kDepthPerPass, kHorizontalFeed, kVerticalFeed, kSpindle };

// The values follow the member order of CBoardSetupFiles. All four are plain ints, so two swapped
// ids would still compile.
constexpr CBoardSetupFiles kEngraveSetupFiles{IDS_ENGRAVE_SETUP_LOAD, IDS_ENGRAVE_SETUP_SAVE,
                                              IDS_ENGRAVE_SETUP_EXTENSION, IDS_ENGRAVE_SETUP_FILTER};

}  // namespace

CPCBEngSetupDlg::CPCBEngSetupDlg(CODevice& device, const CPCBEngraveSetup& setup, CWnd* parent)
    : CBoardSetupDlg(kTemplatePCBEngraveSetup, device, kEngraveSetupFiles, parent)
{
    m_setup.CopyFrom(setup);
    HelpPromptId = kPromptPCBEngraveSetup;
}

BOOL CPCBEngSetupDlg::ShowsSpindles() const { return Device().m_nSpindleControl == kSpindleByProgram; }

BOOL CPCBEngSetupDlg::ShowsParkAndChangeXY() const
{
    const int language = Device().GetLanguage();
    // Reaching the end means the language is not in the list: 10 is found and hides the positions,
    // 11 is not found and shows them.
    return std::ranges::find(kLanguagesWithoutToolPositions, language) == std::end(kLanguagesWithoutToolPositions);
}

// The language outranks the Z mode: language 9 hides the Z field whatever the mode, while language
// 11 hides it in mode 2 and keeps X and Y.
BOOL CPCBEngSetupDlg::ShowsParkZ() const { return ShowsParkAndChangeXY() && Device().m_nDefZPark != kNoZField; }

BOOL CPCBEngSetupDlg::ShowsChangeZ() const { return ShowsParkAndChangeXY() && Device().m_nDefZChange != kNoZField; }

double CPCBEngSetupDlg::MaxUpSpeed() const { return Device().m_dMaxHorizSpeed; }

BOOL CPCBEngSetupDlg::OnInitDialog()
{
    // A set-up made before the machine's speeds were known (or an older catalogue's) may hold
    // feeds above them: it opens within them, never with values OK would refuse. Spindle speeds
    // the dialog does not show are left as they are.
    m_setup.ClampSpeedsToDevice(Device(), ShowsSpindles());
    CBoardSetupDlg::OnInitDialog();
    const BOOL spindles = ShowsSpindles();
    for (UINT id : {kCtlCutterSpindleLabel, kCtlDrillSpindleLabel, kCtlEngraverFields[kSpindle],
                    kCtlSlotDrillFields[kSpindle]})
        Show(id, spindles);
    for (UINT id : kCtlDrillSpindles)
        Show(id, spindles);
    const BOOL xy = ShowsParkAndChangeXY();
    const BOOL parkZ = ShowsParkZ();
    const BOOL changeZ = ShowsChangeZ();
    for (UINT id : {kCtlParkXLabel, kCtlParkX, kCtlParkYLabel, kCtlParkY, kCtlChangeXLabel, kCtlChangeX,
                    kCtlChangeYLabel, kCtlChangeY})
        Show(id, xy);
    Show(kCtlParkZLabel, parkZ);
    Show(kCtlParkZ, parkZ);
    Show(kCtlChangeZLabel, changeZ);
    Show(kCtlChangeZ, changeZ);
    // Park Z is never shown without X and Y, so the frame goes with those two and stays when Z
    // alone is left out.
    Show(kCtlParkGroup, xy || parkZ);
    Show(kCtlChangeGroup, xy || changeZ);
    // Comes after the clamping, so the fields show the limited speeds. It ends in UpdateControls,
    // which sets the enabled state for the first time.
    FillControls();
    return TRUE;
}

void CPCBEngSetupDlg::FillCutter(const std::array<UINT, 6>& ids, const CBoardCutter& cutter)
{
    // Lengths are handed over in mm and feeds in mm per second, for the Put methods to show in the
    // dialog's units. The spindle speed has no such unit and goes out as a plain number.
    PutLength(ids[kDiameter], cutter.m_dDiameter);
    PutLength(ids[kDepth], cutter.m_dDepth);
    PutLength(ids[kDepthPerPass], cutter.m_dMaxDepthPerPass);
    PutFeed(ids[kHorizontalFeed], cutter.m_dHorizontalFeed);
    PutFeed(ids[kVerticalFeed], cutter.m_dVerticalFeed);
    if (ShowsSpindles())
        PutNumber(ids[kSpindle], cutter.m_dSpindleSpeed);
}

void CPCBEngSetupDlg::FillControls()
{
    FillUnitRadios();
    if (HasUpSpeed())
        PutFeed(kCtlBoardUpSpeed, m_setup.m_dUpSpeed);
    Check(kCtlEngraver, m_setup.m_bEngraver);
    Check(kCtlSlotDrill, m_setup.m_bSlotDrill);
    FillCutter(kCtlEngraverFields, m_setup.m_engraver);
    FillCutter(kCtlSlotDrillFields, m_setup.m_slotDrill);
    // One index stands for the same drill in all the id arrays: i = 1 is check box 2135, diameter
    // 2140, feed 2141 and spindle 2150.
    for (int i = 0; i < kBoardDrillCount; ++i) {
        const CBoardDrill& drill = m_setup.m_drills[i];
        Check(kCtlDrillChecks[i], drill.m_bEnabled);
        PutLength(kCtlDrillDiameters[i], drill.m_dDiameter);
        PutFeed(kCtlDrillFeeds[i], drill.m_dVerticalFeed);
        if (ShowsSpindles())
            PutNumber(kCtlDrillSpindles[i], drill.m_dSpindleSpeed);
    }
    PutLength(kCtlBoardThickness, m_setup.m_dBoardThickness);
    PutLength(kCtlSpotDepth, m_setup.m_dSpotDepth);
    PutLength(kCtlClearance, m_setup.m_dClearance);
    if (ShowsParkAndChangeXY()) {
        PutLength(kCtlParkX, m_setup.m_parkPoint.x);
        PutLength(kCtlParkY, m_setup.m_parkPoint.y);
        PutLength(kCtlChangeX, m_setup.m_changePosition.x);
        PutLength(kCtlChangeY, m_setup.m_changePosition.y);
    }
    if (ShowsParkZ())
        PutLength(kCtlParkZ, m_setup.m_dParkZ);
    if (ShowsChangeZ())
        PutLength(kCtlChangeZ, m_setup.m_changePosition.z);
    // Must follow the filling: the two track buttons are set there and nowhere in this method.
    UpdateControls();
}

void CPCBEngSetupDlg::UpdateControls()
{
    // Tracks cannot be cut by a tool that is out of use; with both out, the engraver stays.
    if (!m_setup.m_bEngraver && m_setup.m_nSlotDrillForTracks == 0)
        m_setup.m_nSlotDrillForTracks = 1;
    // Runs second on purpose. With both tools out, 0 becomes 1 above and returns to 0 here; with
    // just the engraver out, the 1 stands.
    if (!m_setup.m_bSlotDrill && m_setup.m_nSlotDrillForTracks == 1)
        m_setup.m_nSlotDrillForTracks = 0;
    Check(kCtlTracksByEngraver, m_setup.m_nSlotDrillForTracks == 0);
    Check(kCtlTracksBySlotDrill, m_setup.m_nSlotDrillForTracks == 1);
    // The enabled state comes from the copy, so a changed tick has to be read into m_setup before
    // this method is called.
    for (UINT id : kCtlEngraverFields)
        Enable(id, m_setup.m_bEngraver);
    for (UINT id : kCtlSlotDrillFields)
        Enable(id, m_setup.m_bSlotDrill);
    for (int i = 0; i < kBoardDrillCount; ++i) {
        const BOOL on = m_setup.m_drills[i].m_bEnabled;
        Enable(kCtlDrillDiameters[i], on);
        Enable(kCtlDrillFeeds[i], on);
        Enable(kCtlDrillSpindles[i], on);
    }
}

void CPCBEngSetupDlg::ReadChecks()
{
    m_setup.m_bEngraver = IsChecked(kCtlEngraver);
    m_setup.m_bSlotDrill = IsChecked(kCtlSlotDrill);
    // Anything but a checked slot drill button counts as the engraver, so the result is 0 or 1
    // even if neither button is set.
    m_setup.m_nSlotDrillForTracks = IsChecked(kCtlTracksBySlotDrill) ? 1 : 0;
    for (int i = 0; i < kBoardDrillCount; ++i)
        m_setup.m_drills[i].m_bEnabled = IsChecked(kCtlDrillChecks[i]);
}

BOOL CPCBEngSetupDlg::ReadCutter(const std::array<UINT, 6>& ids, CBoardCutter& cutter, BOOL check)
{
    const CODevice& d = Device();
    // The chain stops at the first field that fails, so a checked read reports one error at a
    // time, in this order. Fields read before it have already gone into the copy. The spindle
    // range starts at the device's minimum, not at 0 like the others.
    return ReadLength(ids[kDiameter], cutter.m_dDiameter, 0, kMaxBoardToolDiameter, check) &&
           ReadLength(ids[kDepth], cutter.m_dDepth, 0, d.m_dMaxZTravel, check) &&
           ReadLength(ids[kDepthPerPass], cutter.m_dMaxDepthPerPass, 0, d.m_dMaxZTravel, check) &&
           ReadFeed(ids[kHorizontalFeed], cutter.m_dHorizontalFeed, 0, d.m_dMaxHorizSpeed, check) &&
           ReadFeed(ids[kVerticalFeed], cutter.m_dVerticalFeed, 0, d.m_dMaxVertSpeed, check) &&
           (!ShowsSpindles() ||
            ReadNumber(ids[kSpindle], cutter.m_dSpindleSpeed, d.m_dMinSpindleSpeed, d.m_dMaxSpindleSpeed, check));
}

BOOL CPCBEngSetupDlg::ReadControls(BOOL check)
{
    const CODevice& d = Device();
    const double depth = d.m_dMaxZTravel;
    if (HasUpSpeed() && !ReadFeed(kCtlBoardUpSpeed, m_setup.m_dUpSpeed, 0, MaxUpSpeed(), check))
        return FALSE;
    // Has to come before the tool fields: the flags it sets decide which tools are checked below.
    ReadChecks();
    // On a checked read a tool out of use is skipped, so bad text in its disabled fields cannot
    // hold up OK. An unchecked read takes it too, so a diameter of 0.8 typed just before the tool
    // is unticked is kept for when it is ticked again.
    if ((m_setup.m_bEngraver || !check) && !ReadCutter(kCtlEngraverFields, m_setup.m_engraver, check))
        return FALSE;
    if ((m_setup.m_bSlotDrill || !check) && !ReadCutter(kCtlSlotDrillFields, m_setup.m_slotDrill, check))
        return FALSE;
    for (int i = 0; i < kBoardDrillCount; ++i) {
        CBoardDrill& drill = m_setup.m_drills[i];
        // The same rule as for the cutters: a disabled drill is passed over when checking and read
        // otherwise.
        if (!drill.m_bEnabled && check)
            continue;
        if (!ReadLength(kCtlDrillDiameters[i], drill.m_dDiameter, 0, kMaxBoardToolDiameter, check) ||
            !ReadFeed(kCtlDrillFeeds[i], drill.m_dVerticalFeed, 0, d.m_dMaxVertSpeed, check))
            return FALSE;
        if (ShowsSpindles() && !ReadNumber(kCtlDrillSpindles[i], drill.m_dSpindleSpeed, d.m_dMinSpindleSpeed,
                                           d.m_dMaxSpindleSpeed, check))
            return FALSE;
    }
    if (!ReadLength(kCtlBoardThickness, m_setup.m_dBoardThickness, 0, depth, check) ||
        !ReadLength(kCtlSpotDepth, m_setup.m_dSpotDepth, 0, depth, check) ||
        !ReadLength(kCtlClearance, m_setup.m_dClearance, 0, depth, check))
        return FALSE;
    if (ShowsParkAndChangeXY() && (!ReadCoordinate(kCtlParkX, m_setup.m_parkPoint.x, check) ||
                                   !ReadCoordinate(kCtlParkY, m_setup.m_parkPoint.y, check)))
        return FALSE;
    // Z may lie on either side of zero: a Z travel of 50 mm allows -50 to 50. X and Y above have
    // no device limit.
    if (ShowsParkZ() && !ReadLength(kCtlParkZ, m_setup.m_dParkZ, -depth, depth, check))
        return FALSE;
    if (ShowsParkAndChangeXY() && (!ReadCoordinate(kCtlChangeX, m_setup.m_changePosition.x, check) ||
                                   !ReadCoordinate(kCtlChangeY, m_setup.m_changePosition.y, check)))
        return FALSE;
    if (ShowsChangeZ() && !ReadLength(kCtlChangeZ, m_setup.m_changePosition.z, -depth, depth, check))
        return FALSE;
    return TRUE;
}

void CPCBEngSetupDlg::OnUseCheck()
{
    // Reads before updating, as UpdateControls works from the flags in m_setup. Without the check,
    // a half-typed field brings up no report in the middle of a click.
    ReadControls(FALSE);
    UpdateControls();
}

BOOL CPCBEngSetupDlg::HandleCommand(UINT id, UINT code)
{
    if (code != BN_CLICKED)
        return FALSE;
    // The two track buttons are not taken here; their state is picked up by the next ReadControls.
    const bool useCheck = id == kCtlEngraver || id == kCtlSlotDrill ||
                          std::ranges::find(kCtlDrillChecks, id) != kCtlDrillChecks.end();
    if (!useCheck)
        return FALSE;
    OnUseCheck();
    return TRUE;
}
