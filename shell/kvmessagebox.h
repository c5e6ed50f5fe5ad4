#pragma once
// The small message dialogs: the device message box with its button modes, and "Unable to
// proceed" with its three lines.
#include "shell/kvdialog.h"

enum KVMessageBoxId : UINT {
    kMessageBoxTemplate = 20123,
    kMessageBoxText = 20109,
    kMessageBoxPrompt = 20037,   // "Respond to message"
    kWrongPathTemplate = 343,
    kWrongPathLine1 = 1075,
    kWrongPathLine2 = 4453,
    kWrongPathLine3 = 4478,
};

// Button texts of the modes.
enum KVMessageBoxString : UINT {
    kStrContinue = 20021,
    kStrAbort = 20022,
    kStrOk = 20023,
    kStrRetry = 20025,
};

enum KVMessageBoxMode : int {
    kMessageContinueAbort = 0,
    kMessageOkOnly = 1,
    kMessageRetryAbort = 2,
};

class CKVMessageBox : public CKVDialog {
    DECLARE_DYNAMIC(CKVMessageBox)
public:
    explicit CKVMessageBox(CWnd* parent = nullptr);
    void SetTexts(int captionId, int messageId, int mode);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString Message;
    CString Caption;
    int Mode = kMessageContinueAbort;
};

class CWrongPathDlg : public CDialog {
    DECLARE_DYNAMIC(CWrongPathDlg)
public:
    explicit CWrongPathDlg(CWnd* parent = nullptr) : CDialog(kWrongPathTemplate, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;

    CString Line1;
    CString Line2;
    CString Line3;
};
