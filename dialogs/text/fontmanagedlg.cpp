/*
 * Manages the program's own font files through the fontfolders functions, which do the disk work
 * and answer 0 or a message id. In the Manage Fonts dialog the list drives everything:
 * ReadSelection copies the selected row into m_selected, UpdateButtons follows from that name, and
 * OnSelectionChanged carries it to the preview. Rename, delete and share act on m_selected, then
 * refill the list and go through the same path again. The save dialog only settles and checks a
 * target file; writing it is left to the caller.
 */
#include "dialogs/text/fontmanagedlg.h"

#include "dialogs/text/fontdlgids.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"
#include "shell/kvwinapp.h"
#include "text/fontdesignids.h"

IMPLEMENT_DYNAMIC(CRenameFontDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CFontShareDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CManageKVFontsDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CSaveKVFontDlg, CKVDialog)

namespace {

constexpr int kSaveFontCaption = 33586;

// Without a running application object the control is left as it is.
void FillFontList(CWnd& control, BOOL comboBox, BOOL marked)
{
    if (CKVWinApp* app = CKVWinApp::Current())
        app->ListOwnFonts(control, comboBox, marked);
}

} // namespace

// ---- Rename Font and the share question -------------------------------------------------------

CRenameFontDlg::CRenameFontDlg(CWnd* parent) : CKVDialog(kTemplateRenameFont, parent)
{
    HelpPromptId = kPromptRenameFont;
}

void CRenameFontDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlFontName, m_name);
}

CFontShareDlg::CFontShareDlg(CWnd* parent) : CKVDialog(kTemplateFontShare, parent) {}

void CFontShareDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    // The buttons are Shared then Not Shared.
    int choice = m_shared ? 0 : 1;
    DDX_Radio(pDX, kCtlShared, choice);
    m_shared = choice == 0 ? 1 : 0;
}

// ---- Manage Fonts -----------------------------------------------------------------------------

CManageKVFontsDlg::CManageKVFontsDlg(CWnd* parent) : CKVDialog(kTemplateManageFonts, parent), m_folders(fontfolders::Current())
{
    HelpPromptId = kPromptManageFonts;
    OnNotify(kCtlFontList, LBN_SELCHANGE, [this] { OnSelectionChanged(); });
    OnCommandId(kCtlRenameFont, [this] { OnRename(); });
    OnCommandId(kCtlDeleteFont, [this] { OnDelete(); });
    OnCommandId(kCtlShareButton, [this] { OnShare(); });
}

BOOL CManageKVFontsDlg::OnInitDialog()
{
    // Attaches the preview object to its control so that the updates below have a window to draw
    // in.
    m_preview.SubclassDlgItem(kCtlFontSample, this);
    const BOOL result = CKVDialog::OnInitDialog();
    ListFonts(0);
    // When both kinds of font live in the same folder, sharing would move nothing, so the button
    // is hidden.
    if (m_folders.Same())
        if (CWnd* share = GetDlgItem(kCtlShareButton))
            share->ShowWindow(SW_HIDE);
    m_sample.m_style.EditStyle().m_ownFont = 1;
    // Comes after ListFonts, which has just put the first font's name in m_selected.
    m_sample.m_style.EditStyle().m_fontName = m_selected;
    if (m_preview.IsWindow())
        m_preview.Update(&m_sample, FALSE, FALSE);
    return result;
}

// Refills the list and selects the given row, held to the last one: row 5 of a list now 3 long
// becomes row 2. An empty list gives -1, which selects nothing.
void CManageKVFontsDlg::ListFonts(int select)
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlFontList));
    if (!list)
        return;
    FillFontList(*list, FALSE, TRUE);
    if (select >= list->GetCount())
        select = list->GetCount() - 1;
    list->SetCurSel(select);
    // Selecting a row from code sends no LBN_SELCHANGE, so the name and the buttons are brought up
    // to date by hand.
    ReadSelection();
}

void CManageKVFontsDlg::ReadSelection()
{
    // Emptied first, so that with no selection the name is blank and UpdateButtons disables all
    // three buttons.
    m_selected.Empty();
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlFontList)); list && list->GetCurSel() >= 0)
        list->GetText(list->GetCurSel(), m_selected);
    UpdateButtons();
}

void CManageKVFontsDlg::UpdateButtons()
{
    // A missing font has no file to rename, delete or move.
    const BOOL onFile = !m_selected.IsEmpty() && !fontfolders::HasMissingMark(m_selected);
    for (UINT id : {kCtlRenameFont, kCtlDeleteFont, kCtlShareButton})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(onFile);
}

void CManageKVFontsDlg::OnSelectionChanged()
{
    ReadSelection();
    // The sample holds the name last previewed, so the preview is redrawn only when the name
    // differs.
    if (m_selected != m_sample.m_style.Style().m_fontName) {
        m_sample.m_style.EditStyle().m_fontName = m_selected;
        if (m_preview.IsWindow())
            m_preview.Update(&m_sample, FALSE, FALSE);
    }
}

void CManageKVFontsDlg::Refuse(int messageId) { KVMessageBoxId(messageId, IDS_FONT_REQUEST_REFUSED, MB_OK | MB_ICONEXCLAMATION); }

void CManageKVFontsDlg::OnRename()
{
    if (fontfolders::HasMissingMark(m_selected))
        return;
    CRenameFontDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const int answer = fontfolders::RenameFont(m_folders, m_selected, dlg.m_name);
    // A name already taken ends the request with the list and selection untouched. Other failures
    // are reported below and the list is read again, as the files may no longer match it.
    if (answer == IDS_SHARED_FONT_EXISTS || answer == IDS_UNSHARED_FONT_EXISTS) {
        Refuse(answer);
        return;
    }
    if (answer)
        KVMessageBoxId(answer, 0, MB_OK | MB_ICONEXCLAMATION);
    ListFonts(0);
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlFontList));
    // After a success the search from the top moves the selection to the new name; otherwise the
    // first row chosen by ListFonts(0) stays.
    if (list && !answer && list->SelectString(-1, dlg.m_name.c_str()) != LB_ERR)
        ReadSelection();
    OnSelectionChanged();
}

void CManageKVFontsDlg::OnDelete()
{
    if (m_selected.IsEmpty() || fontfolders::HasMissingMark(m_selected))
        return;
    const CString question = LoadStringOrMissing(IDS_DELETE_FONT_QUESTION) + CString(" ") + m_selected;
    CKVWinApp* app = CKVWinApp::Current();
    const int reply = app ? app->MessageBoxText(question, IDS_DELETE_FONT_CAPTION, MB_YESNO | MB_ICONQUESTION, 0)
                          : AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION);
    if (reply != IDYES)
        return;
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlFontList));
    int index = list ? list->GetCurSel() : 0;
    // After a deletion the row above is selected: deleting row 3 selects row 2, and deleting row 0
    // stays at 0. On failure the index is kept, so the same row is selected again.
    if (const int answer = fontfolders::DeleteFont(m_folders, m_selected))
        KVMessageBoxId(answer, 0, MB_OK | MB_ICONEXCLAMATION);
    else if (index > 0)
        --index;
    ListFonts(index < 0 ? 0 : index);
    OnSelectionChanged();
}

void CManageKVFontsDlg::OnShare()
{
    std::filesystem::path file;
    bool shared = false;
    // Resolve also tells whether the font is shared now, which sets the question's first answer
    // and lets an unchanged answer end without touching the disk.
    if (fontfolders::HasMissingMark(m_selected) || !fontfolders::Resolve(m_folders, m_selected, &file, &shared))
        return;
    CFontShareDlg dlg(this);
    dlg.m_shared = shared ? 1 : 0;
    if (dlg.DoModal() != IDOK || (dlg.m_shared != 0) == shared)
        return;
    if (const int answer = fontfolders::ShareFont(m_folders, m_selected, dlg.m_shared != 0)) {
        Refuse(answer);
        return;
    }
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlFontList));
    // The current row is read before the list is refilled, so the selection returns by position,
    // not by name.
    ListFonts(list ? list->GetCurSel() : 0);
    OnSelectionChanged();
}

// ---- Save As Font -----------------------------------------------------------------------------

CSaveKVFontDlg::CSaveKVFontDlg(CWnd* parent) : CKVDialog(kTemplateSaveFont, parent), m_folders(fontfolders::Current())
{
    HelpPromptId = kPromptSaveFont;
}

void CSaveKVFontDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, kCtlFontName, m_name);
    DDX_Check(pDX, kCtlShareFont, m_share);
}

BOOL CSaveKVFontDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    // Offers the existing fonts as names to save over, asked for without the missing-font marks.
    if (CWnd* names = GetDlgItem(kCtlFontName))
        FillFontList(*names, TRUE, FALSE);
    if (m_folders.Same())
        if (CWnd* share = GetDlgItem(kCtlShareFont))
            share->ShowWindow(SW_HIDE);
    return result;
}

// Each return before the base call keeps the dialog open for another name: a failed exchange, a
// refused target, or No to overwriting. m_target is meant to be used only after OK.
void CSaveKVFontDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    bool exists = false;
    const int answer = fontfolders::CheckSaveTarget(m_folders, m_name, m_share != 0, &m_target, &exists);
    if (answer) {
        KVMessageBoxId(answer, answer == IDS_SHARED_FONT_EXISTS || answer == IDS_UNSHARED_FONT_EXISTS ? kPromptSaveFont : 0,
                       MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The old font stays on disk until the new one is written whole: the writer replaces it.
    if (exists && KVMessageBoxId(IDS_OVERWRITE_QUESTION, kSaveFontCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CKVDialog::OnOK();
}
