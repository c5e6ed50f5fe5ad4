#pragma once
// Toolbox Setup: which tool boxes are shown, their sides, widths and button sizes, the icon
// type, tool-bar help and how pull-out tool bars open.
#include "shell/kvdialog.h"

enum KVToolOptDlgId : UINT {
    kToolOptTemplate = 4166,
    kToolOptDrawEditOn = 120,
    kToolOptDrawEditWidth = 122,
    kToolOptDrawEditSmall = 125,
    kToolOptDrawEditLeft = 127,
    kToolOptToolbarHelp = 129,
    kToolOptIconVariable = 130,
    kToolOptPullOutHold = 132,
    kToolOptAidsOn = 135,
    kToolOptAidsWidth = 138,
    kToolOptAidsSmall = 139,
    kToolOptEditModeSmall = 798,
    kToolOptPathSegmentSmall = 800,
    kToolOptPcbLayersSmall = 802,
    kToolOptEditModeOn = 808,
    kToolOptPcbLayersOn = 810,
    kToolOptEditModeDynamic = 851,
    kToolOptSetDefaults = 852,
    kToolOptPrompt = 33045,
};

// The first and second button of each two-way choice.
enum KVToolOptChoice : int {
    kChoiceNone = -1,
    kChoiceFirst = 0,    // On, Left, Small, Variable, Hold and slide
    kChoiceSecond = 1,   // Off, Right, Large, Fixed, Pick
};

inline constexpr int kToolboxDefaultWidth = 2;
inline constexpr int kToolboxMinWidth = 1;
inline constexpr std::array<int, 5> kToolboxWidthChoices = {1, 2, 4, 8, 16};

class CToolOptDlg : public CKVDialog {
    DECLARE_DYNAMIC(CToolOptDlg)
public:
    explicit CToolOptDlg(UINT templateId = kToolOptTemplate, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSetDefaults();

    int DrawEditOnOff = kChoiceNone;
    CString DrawEditWidthText;
    int DrawEditSide = kChoiceNone;
    int DrawEditSize = kChoiceNone;
    int AidsOnOff = kChoiceNone;
    int AidsSize = kChoiceNone;
    CString AidsWidthText;
    int IconType = kChoiceNone;
    int ToolbarHelp = 0;
    int PullOut = kChoiceNone;
    int EditModeSize = kChoiceNone;
    int EditModeOnOff = kChoiceNone;
    int EditModeDynamic = 0;
    int PathSegmentSize = kChoiceNone;
    int PcbLayersSize = kChoiceNone;
    int PcbLayersOnOff = kChoiceNone;
    int DrawEditWidth = kToolboxDefaultWidth;
    int AidsWidth = kToolboxDefaultWidth;

private:
    // FALSE (after the report) when a width is not a whole number of at least one column.
    BOOL ReadWidth(UINT controlId, const CString& text, int& width);
};
