#pragma once
// The dialogs a group shows for Properties: a plain group only says that it is one (its members
// show their own properties once ungrouped); a masked group lets the user choose which side of
// its clip path stays hidden.
#include "shapes/compound/groupconst.h"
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

    void DoDataExchange(CDataExchange* pDX) override;

    int m_maskSide = kMaskOutside;
};
