#pragma once
// Arc Settings: the radius, start angle and included angle of the next arc, its direction,
// whether a construction keeps the minor or the major arc, and whether a new arc is open, a
// segment or a sector (outline and filled kinds). Each numeric field may be left empty for the
// tool to take from the mouse, as the remembered state of the current tool allows.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/tooldlgstate.h"
#include "dialogs/tools/toolids.h"

class CArcDlg : public CToolDlg {
    DECLARE_DYNAMIC(CArcDlg)
public:
    // A template id of 0 (no edition profile) shows every control.
    explicit CArcDlg(UINT templateId = kTemplateArc, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void RestoreValues() override;
    void SaveValues() override;
    void ReadNotApplicable() override;
    void WriteNotApplicable() override;

    void SetState(CArcDlgState* state)
    {
        m_state = state;
        Position = state;
    }

    double m_radius = 0.0;     // mm
    double m_start = 0.0;      // degrees, a direction
    double m_included = 0.0;   // degrees, an angle amount
    CString m_radiusText;
    CString m_startText;
    CString m_includedText;
    int m_direction = -1;     // 0 anticlockwise, 1 clockwise
    int m_arcType = -1;       // 0 minor, 1 major
    int m_outlineKind = -1;   // 0 arc only, 1 segment, 2 sector
    int m_filledKind = -1;    // 0 segment, 1 sector
    CArcDlgState* m_state = nullptr;

private:
    void OnRadiusChanged();
    void OnAngleChanged();
    BOOL Validate();

    CString m_savedRadiusText;
    CString m_savedStartText;
    CString m_savedIncludedText;
    int m_savedDirection = -1;
    int m_savedArcType = -1;
    int m_savedOutlineKind = -1;
    int m_savedFilledKind = -1;
};
