#pragma once
// The font design dialogs: the measures of the Font Grid's design frames, and how the character
// cells follow their characters. Lengths are shown in millimetres or inches as the drawing's
// units say and kept in millimetres.
#include "shell/kvdialog.h"
#include "text/kvfont.h"

class CKVFontSettingsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CKVFontSettingsDlg)
public:
    explicit CKVFontSettingsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The caller copies the design frame measures in and reads them back after OK.
    CKVFont m_font;
    int m_metric = 1;

private:
    BOOL ReadCode(UINT id, UINT* code);
    BOOL ReadLength(UINT id, double low, double high, double* value);
};

class CKVCharWidthDlg : public CKVDialog {
    DECLARE_DYNAMIC(CKVCharWidthDlg)
public:
    explicit CKVCharWidthDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 centre, 1 absolute spaces, 2 percent spaces, 3 dynamic adjustment.
    int m_mode = 0;
    int m_leftAbsOn = 0;
    int m_rightAbsOn = 0;
    int m_leftPercentOn = 0;
    int m_rightPercentOn = 0;
    double m_leftAbs = 0.0;     // millimetres
    double m_rightAbs = 0.0;
    double m_leftPercent = 0.0;
    double m_rightPercent = 0.0;
    int m_metric = 1;

private:
    void UpdateEnabling();
    void ShowMode();
    void Enable(UINT id, BOOL on);
    BOOL ReadAbs(UINT id, double* value);
    BOOL ReadPercent(UINT id, double* value);
};
