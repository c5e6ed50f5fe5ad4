#pragma once
// The plot set-up of a board on a pen plotter or cutter: board layers drawn with a pen, or cut
// (etch-resist masks and stencils), with the pen's or the cutter's properties and the up
// speed. It edits its own copy of the set-up; the caller takes the copy on OK.
#include "dialogs/board/boardsetupdlg.h"
#include "output/outputids.h"
#include "output/pcbplotsetup.h"

inline constexpr UINT kTemplatePCBPlotSetup = 20312;
inline constexpr int kPromptPCBPlotSetup = 461;

// ---- controls ----
// In a namespace of their own: the devices' plotter set-up names its controls alike, with other
// numbers, and a file may see both.
namespace boardplot {
inline constexpr UINT kCtlPlotCutterMode = 2196;
inline constexpr UINT kCtlPlotPenMode = 2195;
inline constexpr UINT kCtlPenGroup = 2197;
inline constexpr UINT kCtlPenDiameter = 572;
inline constexpr UINT kCtlPenSpeed = 573;
inline constexpr UINT kCtlPenForceLabel = 2208;
inline constexpr UINT kCtlPenForce = 2207;
inline constexpr UINT kCtlCutterGroup = 2198;
inline constexpr UINT kCtlCutterDiameter = 2284;
inline constexpr UINT kCtlCutterSpeed = 575;
inline constexpr UINT kCtlCutterForceLabel = 990;
inline constexpr UINT kCtlCutterForce = 989;
inline constexpr UINT kCtlCutterTypeLabel = 4491;
inline constexpr UINT kCtlCutterType = 4492;
inline constexpr UINT kCtlCutterOffsetLabel = 993;
inline constexpr UINT kCtlCutterOffset = 992;
} // namespace boardplot

// ---- texts ----
inline constexpr int IDS_PLOT_SETUP_FILTER = 655;
inline constexpr int IDS_PLOT_SETUP_EXTENSION = 656;
inline constexpr int IDS_PLOT_SETUP_LOAD = 657;
inline constexpr int IDS_PLOT_SETUP_SAVE = 658;

// ---- values ----
inline constexpr int kCutterTypeStandard = 1;
inline constexpr int kCutterTypeWide = 2;
inline constexpr int kCutterTypeFine = 3;
inline constexpr double kMaxBoardPenDiameter = 10;   // mm
// The device's force and cutter-type options that the program sets.
inline constexpr int kForceByProgram = 2;
inline constexpr int kCutterTypeByProgram = 1;

class CPCBPlotSetupDlg : public CBoardSetupDlg {
    DECLARE_DYNAMIC(CPCBPlotSetupDlg)
public:
    // The dialog starts from a copy of setup.
    CPCBPlotSetupDlg(CODevice& device, const CPCBPlotSetup& setup, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnMode();

    CPCBPlotSetup m_setup;

protected:
    CODeviceSetup& Setup() override { return m_setup; }
    BOOL ReadControls(BOOL check) override;
    void FillControls() override;
    void UpdateControls() override;
    double MaxUpSpeed() const override;
    BOOL HandleCommand(UINT id, UINT code) override;

private:
    BOOL HasForce() const;
    BOOL HasCutterType() const;
    BOOL HasCutterOffset() const;
};
