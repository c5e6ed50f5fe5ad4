#pragma once
// Arc Properties: an arc as start, end and centre points, radius and start, included and end
// angles, with its type (open, segment, sector) and direction. Any of them may be typed; Update
// works out the rest from what was typed last. The Adjust Arc form edits a segment of a path
// and shows no layer, line or fill controls.
#include <array>

#include "dialogs/properties/editshapedlg.h"
#include "foundation/dpoint.h"
#include "shapes/arcs/arc.h"

class CEditArcDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditArcDlg)
public:
    explicit CEditArcDlg(CWnd* parent = nullptr);
    CEditArcDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The kinds of edit the history remembers.
    enum EditCode : int {
        kEditNone = 0,
        kEditStart = 1,
        kEditEnd = 2,
        kEditCentre = 3,
        kEditRadius = 4,
        kEditStartAngle = 5,
        kEditIncluded = 6,
        kEditEndAngle = 7,
    };
    static constexpr int kFieldCount = 10;

    // Sets the working copy from an arc: its points, direction, kind, layer, pen and brush.
    void TakeArc(const CArc& arc);

    CArc m_arc;   // the working copy, rebuilt from the points below
    CDPoint m_centre;
    CDPoint m_start;
    CDPoint m_end;
    int m_direction = -1;   // radio index: anticlockwise 0, clockwise 1
    int m_kind = -1;        // radio index: arc only 0, segment 1, sector 2
    int m_maxPrecision = 0;
    double m_radius = 0.0;       // mm
    double m_startDeg = 0.0;     // a direction
    double m_includedDeg = 0.0;  // an amount, positive
    double m_endDeg = 0.0;       // a direction
    double m_endRad = 0.0;
    std::array<CString, kFieldCount> m_texts;
    std::array<int, kFieldCount> m_changed{};
    // Newest first; kEditNone where empty.
    std::array<int, 7> m_history{};

private:
    void RebuildArc();
    void ComputeDerived();
    void ShowValues();
    void OnFieldTyped(int field);
    // Reads every changed field; FALSE (message shown, focus in the field) at the first bad one.
    BOOL ReadFields();
    void OnUpdate();
    void OnMaxPrecision();
};

class CAdjustArcDlg : public CEditArcDlg {
    DECLARE_DYNAMIC(CAdjustArcDlg)
public:
    explicit CAdjustArcDlg(CWnd* parent = nullptr);
};
