#pragma once
// How a metafile (or another file imported by type) is read: the scale, centring and grouping.
// The document fills the values in and takes them back on IDOK.
#include "platform/base/cstring.h"
#include "shell/kvdialog.h"

class CWMFImpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CWMFImpDlg)
public:
    explicit CWMFImpDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_scaleText;
    double m_scale = 100.0;      // per cent
    BOOL m_centre = TRUE;
    BOOL m_group = TRUE;
};
