#pragma once
// The option dialogs of the corner tools: Chamfer Settings (how far back each line is cut) and
// Fillet Settings (the radius of the rounding arc). Every value must be a length above zero.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/toolids.h"

class CKVPopUpState;

class CChamferDlg : public CToolDlg {
    DECLARE_DYNAMIC(CChamferDlg)
public:
    explicit CChamferDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_first = 0.0;    // mm, along the first line picked
    double m_second = 0.0;   // mm, along the second
    CString m_firstText;
    CString m_secondText;
};

class CFilletDlg : public CToolDlg {
    DECLARE_DYNAMIC(CFilletDlg)
public:
    explicit CFilletDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_radius = 0.0;   // mm
    CString m_radiusText;
};
