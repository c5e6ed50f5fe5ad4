#pragma once
// The engrave set-up of a board on a mill or engraver: engraver and slot drill for isolating
// tracks and pads, four drills, the board, the tool park and tool change positions and the
// up speed. It edits its own copy of the set-up; the caller takes the copy on OK.
#include <array>

#include "dialogs/board/boardsetupdlg.h"
#include "output/pcbengravesetup.h"

inline constexpr UINT kTemplatePCBEngraveSetup = 2100;
inline constexpr int kPromptPCBEngraveSetup = 460;

// ---- controls ----
inline constexpr UINT kCtlEngraver = 2119;
inline constexpr UINT kCtlSlotDrill = 2120;
// Diameter, depth, depth per pass, horizontal feed, vertical feed, spindle speed.
inline constexpr std::array<UINT, 6> kCtlEngraverFields = {2121, 2122, 2123, 2124, 2125, 2126};
inline constexpr std::array<UINT, 6> kCtlSlotDrillFields = {2127, 2128, 2129, 2131, 2132, 2133};
inline constexpr UINT kCtlTracksByEngraver = 2158;
inline constexpr UINT kCtlTracksBySlotDrill = 2159;
inline constexpr std::array<UINT, kBoardDrillCount> kCtlDrillChecks = {2134, 2135, 2136, 2137};
inline constexpr std::array<UINT, kBoardDrillCount> kCtlDrillDiameters = {2138, 2140, 2142, 2144};
inline constexpr std::array<UINT, kBoardDrillCount> kCtlDrillFeeds = {2139, 2141, 2143, 2145};
inline constexpr std::array<UINT, kBoardDrillCount> kCtlDrillSpindles = {2149, 2150, 2151, 2152};
inline constexpr UINT kCtlCutterSpindleLabel = 2153;
inline constexpr UINT kCtlDrillSpindleLabel = 2154;
inline constexpr UINT kCtlBoardThickness = 2146;
inline constexpr UINT kCtlSpotDepth = 2147;
inline constexpr UINT kCtlClearance = 518;
inline constexpr UINT kCtlParkGroup = 2105;
inline constexpr UINT kCtlParkXLabel = 2107, kCtlParkX = 544;
inline constexpr UINT kCtlParkYLabel = 2108, kCtlParkY = 545;
inline constexpr UINT kCtlParkZLabel = 2109, kCtlParkZ = 546;
inline constexpr UINT kCtlChangeGroup = 2106;
inline constexpr UINT kCtlChangeXLabel = 2110, kCtlChangeX = 547;
inline constexpr UINT kCtlChangeYLabel = 2111, kCtlChangeY = 548;
inline constexpr UINT kCtlChangeZLabel = 2112, kCtlChangeZ = 549;

// ---- set-up files ----
inline constexpr int IDS_ENGRAVE_SETUP_FILTER = 286;
inline constexpr int IDS_ENGRAVE_SETUP_EXTENSION = 287;
inline constexpr int IDS_ENGRAVE_SETUP_LOAD = 288;
inline constexpr int IDS_ENGRAVE_SETUP_SAVE = 289;

// ---- limits ----
inline constexpr double kMaxBoardToolDiameter = 1000;   // mm

class CPCBEngSetupDlg : public CBoardSetupDlg {
    DECLARE_DYNAMIC(CPCBEngSetupDlg)
public:
    // The dialog starts from a copy of setup.
    CPCBEngSetupDlg(CODevice& device, const CPCBEngraveSetup& setup, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnUseCheck();

    CPCBEngraveSetup m_setup;

protected:
    CODeviceSetup& Setup() override { return m_setup; }
    BOOL ReadControls(BOOL check) override;
    void FillControls() override;
    void UpdateControls() override;
    double MaxUpSpeed() const override;
    BOOL HandleCommand(UINT id, UINT code) override;

private:
    // Which fields the device lets the user see.
    BOOL ShowsSpindles() const;
    BOOL ShowsParkAndChangeXY() const;
    BOOL ShowsParkZ() const;
    BOOL ShowsChangeZ() const;

    void FillCutter(const std::array<UINT, 6>& ids, const CBoardCutter& cutter);
    BOOL ReadCutter(const std::array<UINT, 6>& ids, CBoardCutter& cutter, BOOL check);
    void ReadChecks();
};
