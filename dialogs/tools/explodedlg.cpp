/*
 * Carries the explode choices between the controls and the members; the depth is the index of the
 * checked radio button, counted from 0.
 */
#include "dialogs/tools/explodedlg.h"

IMPLEMENT_DYNAMIC(CExplodeDlg, CToolDlg)

CExplodeDlg::CExplodeDlg(CWnd* parent) : CToolDlg(kTemplateExplode, kPromptExplode, parent) {}

void CExplodeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kCtlExplodeOneLevel, m_depth);
    DDX_Check(pDX, kCtlExplodeRemoveFills, m_removeFills);
    DDX_Check(pDX, kCtlExplodeLineStyles, m_lineStyles);
    DDX_Check(pDX, kCtlExplodeSeparateFills, m_separateFills);
}
