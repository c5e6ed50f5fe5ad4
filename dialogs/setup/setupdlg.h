#pragma once
// The one question of Save Setup and Set As Default: whether the setup being written keeps
// the command's own menu item.
#include "dialogs/setup/setupdlgids.h"
#include "shell/kvdialog.h"

class CSetupDlg : public CKVDialog {
    DECLARE_DYNAMIC(CSetupDlg)
public:
    explicit CSetupDlg(UINT templateId = kSetupSaveTemplate, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int IncludeMenuItem = 1;
};
