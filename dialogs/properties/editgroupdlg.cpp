/*
 * Runs three small dialogs that hand their result back in public members. The notice only sets its
 * template and prompt, the mask dialog exchanges a radio index with m_maskSide, and the component
 * dialog edits m_nameText and writes it to m_component on OK.
 */
#include "dialogs/properties/editgroupdlg.h"

#include "dialogs/properties/propertyids.h"

IMPLEMENT_DYNAMIC(CGroupDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CMaskedObjectDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CCompDlg, CKVDialog)

CGroupDlg::CGroupDlg(CWnd* parent) : CKVDialog(kTemplateGroupNotice, parent) { HelpPromptId = kPromptGroupNotice; }

CMaskedObjectDlg::CMaskedObjectDlg(CWnd* parent) : CKVDialog(kTemplateMaskedObject, parent)
{
    HelpPromptId = kPromptEditMaskedObject;
}

void CMaskedObjectDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kCtlMaskOutside, m_maskSide); }

BOOL CMaskedObjectDlg::OnInitDialog()
{
    // The picture only shows what the two choices mean; without it the choice still works.
    if (m_picture.SubclassDlgItem(kCtlMaskPicture, this))
        m_picture.LoadBitmap(kPictureMaskSides, kPictureMaskSidesWidth, kPictureMaskSidesHeight);
    return CKVDialog::OnInitDialog();
}

CCompDlg::CCompDlg(CWnd* parent) : CKVDialog(kTemplateMakeComponent, parent) { HelpPromptId = kPromptMakeComponent; }

void CCompDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kCtlComponentName, m_nameText); }

BOOL CCompDlg::OnInitDialog()
{
    // The name is copied before the base class initialises the dialog, so m_component must be
    // filled in before it opens.
    m_nameText = m_component.GetName();
    return CKVDialog::OnInitDialog();
}

void CCompDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An empty name leaves the dialog open with the focus back in the field and m_component
    // unchanged.
    if (m_nameText.IsEmpty()) {
        KVMessageBoxId(kMsgEnterName, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* name = GetDlgItem(kCtlComponentName))
            GotoDlgCtrl(name);
        return;
    }
    m_component.SetName(m_nameText);
    CKVDialog::OnOK();
}
