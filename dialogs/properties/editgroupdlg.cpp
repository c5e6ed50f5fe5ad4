#include "dialogs/properties/editgroupdlg.h"

#include "dialogs/properties/propertyids.h"

IMPLEMENT_DYNAMIC(CGroupDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CMaskedObjectDlg, CKVDialog)

CGroupDlg::CGroupDlg(CWnd* parent) : CKVDialog(kTemplateGroupNotice, parent) { HelpPromptId = kPromptGroupNotice; }

CMaskedObjectDlg::CMaskedObjectDlg(CWnd* parent) : CKVDialog(kTemplateMaskedObject, parent)
{
    HelpPromptId = kPromptEditMaskedObject;
}

void CMaskedObjectDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kCtlMaskOutside, m_maskSide); }
