#pragma once
// Line Properties: a straight line as start point, end point, length and angle. Any of them
// may be typed; Update recomputes the others, moving the end that was not edited last. The
// Adjust Line form edits a segment of a path and shows no layer, line or fill controls.
#include <array>

#include "dialogs/properties/editshapedlg.h"
#include "shapes/lines/line.h"

class CEditLineDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditLineDlg)
public:
    explicit CEditLineDlg(CWnd* parent = nullptr);
    CEditLineDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The kinds of edit the history remembers.
    enum EditCode : int { kEditNone = 0, kEditStart = 1, kEditEnd = 2, kEditLength = 3, kEditAngle = 4 };

    CLine m_line;   // the working copy: its two points are the geometry
    int m_maxPrecision = 0;
    double m_length = 0.0;     // mm
    double m_angle = 0.0;      // degrees, a direction
    double m_radians = 0.0;
    std::array<CString, 6> m_texts;
    std::array<int, 6> m_changed{};
    // Newest first; kEditNone where empty.
    std::array<int, 4> m_history{};

private:
    void ComputeDerived();
    void ShowValues();
    void OnFieldTyped(int field);
    // Reads every changed field; FALSE (message shown, focus in the field) at the first bad one.
    BOOL ReadFields();
    void OnUpdate();
    void OnMaxPrecision();
    BOOL ParseCoordinate(const CString& text, double& mm) const;
    void Format(double mm, CString& text) const;
    void FormatAngle(double degrees, CString& text) const;
};

class CAdjustLineDlg : public CEditLineDlg {
    DECLARE_DYNAMIC(CAdjustLineDlg)
public:
    explicit CAdjustLineDlg(CWnd* parent = nullptr);
};
