#pragma once
// Circle Settings: the radius of the next circle, the angle at which its outline starts and its
// direction. The radius and start angle may be left empty for the tool to take from the mouse,
// as the remembered state of the current tool allows.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/tooldlgstate.h"
#include "dialogs/tools/toolids.h"

class CCircleDlg : public CToolDlg {
    DECLARE_DYNAMIC(CCircleDlg)
public:
    // A template id of 0 (no edition profile) shows every control.
    explicit CCircleDlg(UINT templateId = kTemplateCircle, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void RestoreValues() override;
    void SaveValues() override;
    void ReadNotApplicable() override;
    void WriteNotApplicable() override;

    void SetState(CCircleDlgState* state)
    {
        m_state = state;
        Position = state;
    }

    double m_radius = 0.0;   // mm
    double m_start = 0.0;    // degrees, a direction
    CString m_radiusText;
    CString m_startText;
    int m_direction = -1;    // 0 anticlockwise, 1 clockwise
    CCircleDlgState* m_state = nullptr;

private:
    void OnFieldChanged();
    BOOL Validate();

    CString m_savedRadiusText;
    CString m_savedStartText;
    int m_savedDirection = -1;
};
