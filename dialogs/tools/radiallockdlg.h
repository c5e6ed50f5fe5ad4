#pragma once
// Radial Lock Settings: the directions the radial lock holds lines to (a start angle and the
// step between directions), whether the lock is on, and whether it acts only while lines are
// drawn and the marquee box is rotated. Always run modally by the radial lock command.
#include "dialogs/tools/tooldlg.h"

enum RadialLockDialogIds : UINT {
    kTemplateRadialLock = 18258,
    kPromptRadialLock = 33094,
    kCtlRadialStart = 18144,       // "Start angle:"
    kCtlRadialStep = 18252,        // "Step angle:"
    kCtlRadialOn = 18415,          // "Radial Lock On"
    kCtlRadialLinesOnly = 18324,   // "Only active on line drawing and" "marquee box rotations"
    kMsgInvalidStepAngle = 20171,  // "... greater than 10deg or less than -10deg is required."
};

// The smallest step between lock directions, in degrees; a step must be larger.
inline constexpr double kRadialStepMinimum = 10.0;

class CRadialLockDlg : public CToolDlg {
    DECLARE_DYNAMIC(CRadialLockDlg)
public:
    explicit CRadialLockDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_start = 0.0;   // degrees
    double m_step = 90.0;   // degrees, signed
    int m_on = 0;
    int m_linesOnly = 0;
    CString m_startText;
    CString m_stepText;
};
