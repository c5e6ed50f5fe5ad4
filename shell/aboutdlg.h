#pragma once
// The About box: the product title and version; the edition line stays empty.
#include "platform/ui/dialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    static constexpr UINT IDD = 100;
    static constexpr UINT kEditionLine = 4636;
    explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
};
