#pragma once
// The confirmation shown before a device leaves the device list: the caption, the device's
// name and the question are the caller's. IDOK confirms.
#include "platform/ui/dialog.h"

class CRemovePresetDlg : public CDialog {
    DECLARE_DYNAMIC(CRemovePresetDlg)
public:
    explicit CRemovePresetDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_caption;
    CString m_name;
    CString m_question;
};
