#pragma once
// Whether a DXF export writes arcs as arcs or as point lists.
#include "shell/kvdialog.h"

class CDXFExportDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDXFExportDlg)
public:
    explicit CDXFExportDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    BOOL m_useArcs = FALSE;
};
