#pragma once
// Regular Polygon Settings: the number of sides, start angle, one of three sizes and the turning
// direction of the regular polygon tools. The tool takes a start angle or size left empty from
// the mouse; the three sizes exclude each other, so typing one empties the others.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/tooldlgstate.h"
#include "dialogs/tools/toolids.h"

// Whole counts as the polygon and star dialogs show and read them: digits only, with an
// optional sign; FALSE for anything else.
bool ParseCount(const CString& text, int& value);
CString FormatCount(int value);

class CRegPolyDlg : public CToolDlg {
    DECLARE_DYNAMIC(CRegPolyDlg)
public:
    // The template comes from the edition: the full one or the one with the number of sides only.
    explicit CRegPolyDlg(UINT templateId = kTemplateRegPolyFull, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void RestoreValues() override;
    void SaveValues() override;
    void ReadNotApplicable() override;
    void WriteNotApplicable() override;

    int m_sides = 6;
    double m_start = 0.0;    // degrees, a direction
    double m_side = 0.0;     // mm
    double m_inner = 0.0;    // mm
    double m_outer = 0.0;    // mm
    int m_direction = -1;    // 0 anti-clockwise, 1 clockwise
    CString m_sidesText;
    CString m_startText;
    CString m_sideText;
    CString m_innerText;
    CString m_outerText;
    CRegPolyDlgState* m_state = nullptr;

    void SetState(CRegPolyDlgState* state)
    {
        m_state = state;
        Position = state;
    }

private:
    void OnSizeChanged(UINT id);
    BOOL Validate();

    CString m_saved[5];
    int m_savedDirection = -1;
};
