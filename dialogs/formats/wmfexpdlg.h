#pragma once
// How a drawing is written as a metafile: text with its properties, the placeable header and
// bitmaps. An enhanced metafile shows only the first choice.
#include "shell/kvdialog.h"

class CWMFExpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CWMFExpDlg)
public:
    explicit CWMFExpDlg(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    BOOL m_retainText = TRUE;
    BOOL m_placeable = TRUE;
    BOOL m_bitmaps = TRUE;
    BOOL m_showWindowsChoices = TRUE;   // "Placeable metafile" and "Include bitmaps" shown
};
