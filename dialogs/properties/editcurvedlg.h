#pragma once
// Bezier Segment Properties and Quadratic Bezier Segment Properties: a curve as its start point,
// its control points and its end point, each typed as coordinates. Nothing is recomputed: the
// typed points are the new curve, and only the fields the user touched are read back, so that
// untouched points keep every digit the shown text may have rounded away. The Adjust forms edit
// a curve segment of a path and show no layer, line or fill controls.
#include <array>
#include <vector>

#include "dialogs/properties/editshapedlg.h"
#include "shapes/curves/curve.h"

// The dialog of either degree: the fields are the curve's points in order, two fields each.
class CCurvePointsDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CCurvePointsDlg)
public:
    CCurvePointsDlg(UINT templateId, int promptId, int degree, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The working copy: its points in the order start, control(s), end.
    CCurve m_curve;
    int m_maxPrecision = 0;
    std::vector<CString> m_texts;
    std::vector<int> m_changed;

private:
    void ShowValues();
    // Reads every changed field into its point; FALSE (message shown, focus in the field) at the
    // first one that does not parse.
    BOOL ReadFields();
    void OnMaxPrecision();
    void Format(double mm, CString& text) const;

    std::vector<UINT> m_fieldIds;
};

class CEditBezSegDlg : public CCurvePointsDlg {
    DECLARE_DYNAMIC(CEditBezSegDlg)
public:
    explicit CEditBezSegDlg(CWnd* parent = nullptr);
    CEditBezSegDlg(UINT templateId, CWnd* parent);
};

class CAdjustBezSegDlg : public CEditBezSegDlg {
    DECLARE_DYNAMIC(CAdjustBezSegDlg)
public:
    explicit CAdjustBezSegDlg(CWnd* parent = nullptr);
};

class CEditQBSegDlg : public CCurvePointsDlg {
    DECLARE_DYNAMIC(CEditQBSegDlg)
public:
    explicit CEditQBSegDlg(CWnd* parent = nullptr);
    CEditQBSegDlg(UINT templateId, CWnd* parent);
};

class CAdjustQBSegDlg : public CEditQBSegDlg {
    DECLARE_DYNAMIC(CAdjustQBSegDlg)
public:
    explicit CAdjustQBSegDlg(CWnd* parent = nullptr);
};
