/*
 * Builds the shape property dialog from the path template and prompt.
 */
#include "dialogs/properties/editpathdlg.h"

#include "dialogs/properties/propertyids.h"

IMPLEMENT_DYNAMIC(CEditPathDlg, CEditShapeDlg)

CEditPathDlg::CEditPathDlg(CWnd* parent) : CEditShapeDlg(kTemplateEditPath, kPromptEditPath, parent) {}
