#include "dialogs/tools/aligndlg.h"

IMPLEMENT_DYNAMIC(CChoiceDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CAlignDlg, CChoiceDlg)
IMPLEMENT_DYNAMIC(CSpaceEvenlyDlg, CChoiceDlg)
IMPLEMENT_DYNAMIC(CMakeSameSizeDlg, CChoiceDlg)

CChoiceDlg::CChoiceDlg(UINT templateId, int promptId, UINT firstType, UINT firstLocation, CWnd* parent)
    : CKVDialog(templateId, parent), m_firstType(firstType), m_firstLocation(firstLocation)
{
    HelpPromptId = promptId;
}

void CChoiceDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, m_firstType, m_type);
    DDX_Radio(pDX, m_firstLocation, m_location);
}

CAlignDlg::CAlignDlg(CWnd* parent)
    : CChoiceDlg(kTemplateAlign, kPromptAlignSettings, kCtlAlignLeft, kCtlAlignLocate, parent)
{
}

CSpaceEvenlyDlg::CSpaceEvenlyDlg(CWnd* parent)
    : CChoiceDlg(kTemplateSpaceEvenly, kPromptSpaceEvenlySettings, kCtlSpaceLeftSides, kCtlSpaceLocate, parent)
{
}

CMakeSameSizeDlg::CMakeSameSizeDlg(CWnd* parent)
    : CChoiceDlg(kTemplateMatchSize, kPromptMatchSizeSettings, kCtlMatchWidth, kCtlMatchLocate, parent)
{
}
