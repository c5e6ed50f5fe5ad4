/*
 * Carries the choices of four small dialogs between their buttons and plain integer members. Each
 * DoDataExchange names the first radio button of a pair, so that button stands for 0 and the next
 * for 1. The clip dialog also puts a picture beside its side choice.
 */
#include "dialogs/tools/clipdlg.h"

IMPLEMENT_DYNAMIC(CClipDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CClipPathSelDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CEnclosureDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CDelPtDlg, CToolDlg)

namespace {
// Which side of the region each choice takes away, drawn for the side choice.
constexpr const char* kClipSidesPicture = "MASKOUTSIDEINSIDEU";
} // namespace

CClipDlg::CClipDlg(CWnd* parent) : CToolDlg(kTemplateClip, kPromptClipSettings, parent) {}

BOOL CClipDlg::OnInitDialog()
{
    auto picture = std::make_unique<CBitmapButton>();
    // The button is kept only if it could take over the control. Otherwise it is destroyed here
    // and the dialog opens without the picture.
    if (picture->SubclassDlgItem(kCtlClipPicture, this)) {
        picture->LoadBitmaps(kClipSidesPicture);
        m_picture = std::move(picture);
    }
    return CToolDlg::OnInitDialog();
}

void CClipDlg::DoDataExchange(CDataExchange* pDX)
{
    // A member still at -1 leaves both buttons of its pair unchecked.
    DDX_Radio(pDX, kCtlClipTrim, m_mask);
    DDX_Radio(pDX, kCtlClipOutside, m_inside);
    DDX_Check(pDX, kCtlClipLockFill, m_lockFill);
}

CClipPathSelDlg::CClipPathSelDlg(CWnd* parent) : CToolDlg(kTemplateClipPathSel, kPromptClipPathSelSettings, parent)
{
}

void CClipPathSelDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kCtlClipPathReplace, m_retain); }

CEnclosureDlg::CEnclosureDlg(int promptId, CWnd* parent) : CToolDlg(kTemplateEnclosure, promptId, parent) {}

void CEnclosureDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kCtlEnclosureFully, m_crossing); }

CDelPtDlg::CDelPtDlg(CWnd* parent) : CToolDlg(kTemplateDeletePart, kPromptDeletePartSettings, parent) {}

void CDelPtDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kCtlDeletePartSingle, m_whole); }
