/*
 * Shows the DXF export options and moves the arc check box to and from m_useArcs through data
 * exchange.
 */
#include "dialogs/formats/dxfexportdlg.h"

#include "dialogs/formats/formatdlgids.h"

IMPLEMENT_DYNAMIC(CDXFExportDlg, CKVDialog)

CDXFExportDlg::CDXFExportDlg(CWnd* parent) : CKVDialog(kTemplateDxfExport, parent) { HelpPromptId = kPromptDxfExport; }

void CDXFExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlDxfUseArcs, m_useArcs);
}
