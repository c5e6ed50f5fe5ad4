#pragma once
// The dialogs a group shows for Properties: a plain group only says that it is one (its members
// show their own properties once ungrouped); a masked group lets the user choose which side of
// its clip path stays hidden; a board component is renamed.
#include "shapes/compound/group.h"
#include "shapes/compound/groupconst.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CGroupDlg : public CKVDialog {
    DECLARE_DYNAMIC(CGroupDlg)
public:
    explicit CGroupDlg(CWnd* parent = nullptr);
};

class CMaskedObjectDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMaskedObjectDlg)
public:
    explicit CMaskedObjectDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_maskSide = kMaskOutside;

private:
    CKVTransBitmapButton m_picture;
};

// Make New Component: the name of a board component. An empty name is refused.
class CCompDlg : public CKVDialog {
    DECLARE_DYNAMIC(CCompDlg)
public:
    explicit CCompDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_nameText;
    CGroupInfoComponent m_component;
};
