#pragma once
// The option dialogs of the 3D effect commands: 3D Effects Settings (one dialog for the
// isometric, oblique and both perspective effects, each with its own values), Extrude Settings
// and Revolve Settings.
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/toolids.h"

class CThreeDDlg : public CToolDlg {
    DECLARE_DYNAMIC(CThreeDDlg)
public:
    explicit CThreeDDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_start = 0.0;     // mm
    double m_finish = 50.0;   // mm
    double m_arcAngle = 30.0; // degrees
    int m_rightHand = 1;
    int m_join = 1;
    int m_retain = 0;
    int m_useLast = 0;
    // Whether the effect has reference points to reuse, and may be seen from the right.
    int m_havePoints = 0;
    int m_rightHandAllowed = 1;

private:
    void OnJoin();
    CString m_startText;
    CString m_finishText;
    CString m_angleText;
};

class CExtrudeDlg : public CToolDlg {
    DECLARE_DYNAMIC(CExtrudeDlg)
public:
    explicit CExtrudeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_arcAngle = 30.0;
    int m_join = 1;
    int m_retain = 0;

private:
    CString m_angleText;
};

class CRevolveDlg : public CToolDlg {
    DECLARE_DYNAMIC(CRevolveDlg)
public:
    explicit CRevolveDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_step = 30.0;
    double m_arcAngle = 30.0;
    int m_ellipses = 1;
    int m_join = 1;
    int m_retain = 0;

private:
    CString m_stepText;
    CString m_angleText;
};
