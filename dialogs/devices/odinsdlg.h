#pragma once
// Install: the user picks one model of the machine catalogue. After IDOK the caller copies the
// chosen model into the device list; no chosen model means nothing matched the selection.
#include "shell/kvdialog.h"

class CODevice;
class CODevices;

class CODInsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CODInsDlg)
public:
    explicit CODInsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    const CODevices* m_pCatalogue = nullptr;
    CString m_selectedName;
    CODevice* m_pChosen = nullptr;
};
