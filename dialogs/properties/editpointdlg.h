#pragma once
// Single Point Properties: the point's position with its layer and line (a point has no fill);
// the Adjust Single Point form shows the position only. A construction point (any style but
// the plain one) shows no line either, and says so in its caption and prompt.
#include <array>

#include "dialogs/properties/editshapedlg.h"
#include "shapes/core/singlepoint.h"

class CEditSinglePointDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditSinglePointDlg)
public:
    explicit CEditSinglePointDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSinglePoint m_point;   // the working copy
    int m_maxPrecision = 0;
    std::array<CString, 2> m_texts;
    std::array<int, 2> m_changed{};

protected:
    CEditSinglePointDlg(UINT templateId, int promptId, CWnd* parent);

private:
    void ShowValues();
    // Reads the changed fields; FALSE (message shown, focus in the field) at the first bad one.
    BOOL ReadFields();
    void OnMaxPrecision();
};

class CAdjustSinglePointDlg : public CEditSinglePointDlg {
    DECLARE_DYNAMIC(CAdjustSinglePointDlg)
public:
    explicit CAdjustSinglePointDlg(CWnd* parent = nullptr);
};
