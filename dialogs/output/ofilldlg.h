#pragma once
// How filled areas are machined when a drawing is output: their outlines only, or a solid fill
// with each shape's own settings or one global angle, direction, order and tool lift.
#include "shell/kvdialog.h"

struct COutputFillValues;

inline constexpr UINT kTemplateOutputFill = 225;
inline constexpr int kPromptOutputFill = 406;   // "Set fill variables to be used when outputting"
inline constexpr UINT kCtlFillOutlineOnly = 888;
inline constexpr UINT kCtlFillIndividual = 500;
inline constexpr UINT kCtlFillGlobal = 501;
inline constexpr UINT kCtlFillAngle = 502;
inline constexpr UINT kCtlFillAlternate = 504;
inline constexpr UINT kCtlFillOptimise = 18407;
inline constexpr UINT kCtlFillNoToolLift = 506;

class COFillDlg : public CKVDialog {
    DECLARE_DYNAMIC(COFillDlg)
public:
    explicit COFillDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateEnabling();

    int m_outlineOnly = 0;
    int m_scope = 1;   // 0 individual, 1 global
    double m_angle = 0;
    int m_alternate = 0;
    int m_optimise = 0;
    int m_noToolLift = 0;
    CString m_angleText;
};

// The dialog on a copy of the output fill values; IDOK when the copy was taken.
int RunOutputFillDialog(COutputFillValues& values, CUnits* units, CWnd* parent);
