#pragma once
// The prompt of the settings lock. The typed text is checked against the lock value on OK and
// wiped as soon as it has been checked; the dialog never shows or keeps it.
#include "platform/base/cstring.h"
#include "shell/kvdialog.h"

class CPassWordDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPassWordDlg)
public:
    explicit CPassWordDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The lock value from the ini file: a password hash or a clear-text password.
    CString Expected;
};

// Whether the operation guarded by the key of the ini file's "Passwords" section may go on:
// 1 when it is not locked or the right password was given, 0 otherwise.
int CheckSettingsPassword(const char* key, const char* defaultValue);
