#pragma once
// Circle Properties: a circle as the point where its outline starts, its centre, radius and
// start angle, with its direction. Update moves the centre or the start point to fit what was
// typed last. The Adjust Circle form edits a segment of a path and shows no layer, line or
// fill controls.
#include <array>

#include "dialogs/properties/editshapedlg.h"
#include "foundation/dpoint.h"
#include "shapes/arcs/circle.h"

class CEditCircleDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditCircleDlg)
public:
    explicit CEditCircleDlg(CWnd* parent = nullptr);
    CEditCircleDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum EditCode : int { kEditNone = 0, kEditStart = 1, kEditCentre = 2, kEditRadius = 3, kEditStartAngle = 4 };
    static constexpr int kFieldCount = 6;

    void TakeCircle(const CCircle& circle);

    CCircle m_circle;   // the working copy
    CDPoint m_centre;
    CDPoint m_start;
    int m_direction = -1;   // radio index: anticlockwise 0, clockwise 1
    int m_maxPrecision = 0;
    double m_radius = 0.0;     // mm
    double m_startDeg = 0.0;   // a direction
    std::array<CString, kFieldCount> m_texts;
    std::array<int, kFieldCount> m_changed{};
    std::array<int, 4> m_history{};

private:
    void RebuildCircle();
    void ComputeDerived();
    void ShowValues();
    void OnFieldTyped(int field);
    BOOL ReadFields();
    void OnUpdate();
    void OnMaxPrecision();
};

class CAdjustCircleDlg : public CEditCircleDlg {
    DECLARE_DYNAMIC(CAdjustCircleDlg)
public:
    explicit CAdjustCircleDlg(CWnd* parent = nullptr);
};
