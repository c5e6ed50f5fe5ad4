#pragma once
// How a board is printed: graphically or as one side's photo mask, centred or not, and at
// what scale. The view hands in the document's board print values and stores them on IDOK.
#include "dialogs/board/boarddlgids.h"
#include "shell/kvdialog.h"

class CPCBPrintOptDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPCBPrintOptDlg)
public:
    explicit CPCBPrintOptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_printMode = -1;     // 0 graphically, 1 solder mask, 2 component mask; -1 none yet
    BOOL m_bCentre = FALSE;
    double m_scale = 100.0;   // per cent
};
