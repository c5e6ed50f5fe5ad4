#pragma once
// The option dialogs of the straight-line tools: Line Settings (length and direction of the
// next line), Line at Angle to Another Settings and Line Divider Settings. Each may leave the
// length empty, and the tool then takes the length from the mouse.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/tooldlgstate.h"
#include "dialogs/tools/toolids.h"

inline constexpr double kDefaultLineLength = 100.0;   // mm, when the edition gives none
inline constexpr double kDefaultAngleToLine = 45.0;   // degrees
inline constexpr int kDefaultDivisions = 2;

class CLineDlg : public CToolDlg {
    DECLARE_DYNAMIC(CLineDlg)
public:
    explicit CLineDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void RestoreValues() override;
    void SaveValues() override;
    void ReadNotApplicable() override;
    void WriteNotApplicable() override;

    double m_length = 0.0;   // mm
    double m_angle = 0.0;    // degrees, a direction
    CString m_lengthText;
    CString m_angleText;
    // Which fields the current tool uses and leaves free; it is also the remembered place.
    CLineDlgState* m_state = nullptr;

    void SetState(CLineDlgState* state)
    {
        m_state = state;
        Position = state;
    }

private:
    void OnFieldChanged();
    BOOL Validate();

    CString m_savedLengthText;
    CString m_savedAngleText;
};

class CLineAngleLineDlg : public CToolDlg {
    DECLARE_DYNAMIC(CLineAngleLineDlg)
public:
    explicit CLineAngleLineDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_length = 0.0;   // mm
    double m_angle = 0.0;    // degrees to the other line, signed
    CString m_lengthText;
    CString m_angleText;
    CLineAngleLineDlgState* m_state = nullptr;

    void SetState(CLineAngleLineDlgState* state)
    {
        m_state = state;
        Position = state;
    }

private:
    BOOL Validate();
};

class CLineDividerDlg : public CToolDlg {
    DECLARE_DYNAMIC(CLineDividerDlg)
public:
    explicit CLineDividerDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_length = 0.0;   // mm, of each dividing line
    int m_count = kDefaultDivisions;
    CString m_lengthText;
    CLineDividerDlgState* m_state = nullptr;

    void SetState(CLineDividerDlgState* state)
    {
        m_state = state;
        Position = state;
    }

private:
    BOOL Validate();
};
