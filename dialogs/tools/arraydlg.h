#pragma once
// The option dialogs of the array commands: Rectangular Array Settings (columns, rows and their
// spacing) and Circular Array Settings (the angle between copies, one copy in place of the
// selection or a number of repeats).
#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/toolids.h"

class CRectArrayDlg : public CToolDlg {
    DECLARE_DYNAMIC(CRectArrayDlg)
public:
    explicit CRectArrayDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_columns = 3;
    int m_rows = 2;
    double m_dx = 30.0;   // mm, either sign
    double m_dy = 30.0;   // mm, either sign

private:
    BOOL ReadCount(const CString& text, UINT id, int& value);
    CString m_columnsText;
    CString m_rowsText;
    CString m_dxText;
    CString m_dyText;
};

class CCircArrayDlg : public CToolDlg {
    DECLARE_DYNAMIC(CCircArrayDlg)
public:
    explicit CCircArrayDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    enum Mode : int { kReplace = 0, kRepeat = 1 };

    double m_angle = 30.0;   // degrees between copies
    int m_mode = kRepeat;
    int m_count = 11;

private:
    void OnMode();
    CString m_angleText;
    CString m_countText;
};
