/*
 * Runs the life of a dialog, modal or modeless: placement, help prompts, OK and Cancel, number
 * reports, spelling and preset files. OnInitDialog saves the values, then either centres the
 * window or places it from the Position record, which OnMove keeps current from then on. A
 * modeless tool stays open on OK and Cancel and talks to its parent through WM_COMMAND, while
 * other dialogs end and put the frame's prompts back. Presets pass through the dialog's
 * SerializeSettings in both directions, and loading takes a snapshot first so that a failed or
 * aborted read can be undone.
 */
#include "shell/kvdialog.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "foundation/exceptionreport.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "shell/invnodlg.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"
#include "shell/kvpopupstate.h"

IMPLEMENT_DYNAMIC(CKVDialog, CDialog)

namespace {

// Settings and preset files are written with a large buffer and read with a small one.
constexpr int kPresetSaveBuffer = 32767;
constexpr int kPresetLoadBuffer = 4096;
// Presets are always written in the second-generation form.
constexpr WORD kPresetSaveVersion = 2;

// Shows the wait cursor for its lifetime.
class WaitCursor {
public:
    // SetCursor returns the cursor it replaces; the destructor puts that one back, also when an
    // exception leaves the scope.
    WaitCursor() : m_previous(SetCursor(LoadStandardCursor(IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// Puts the save-as version back whatever happens on the way.
class SaveVersionScope {
public:
    // The initialiser reads the shared setting before the body overwrites it, so the order
    // matters.
    explicit SaveVersionScope(WORD version) : m_previous(AppSettings().m_saveAsVersion)
    {
        AppSettings().m_saveAsVersion = version;
    }
    ~SaveVersionScope() { AppSettings().m_saveAsVersion = m_previous; }
    SaveVersionScope(const SaveVersionScope&) = delete;
    SaveVersionScope& operator=(const SaveVersionScope&) = delete;

private:
    WORD m_previous;
};

void ReportFileFailure(const CString& path, const CException* e, BOOL saving, UINT defaultPrompt)
{
    CExceptionReport().ReportSaveLoadException(path.c_str(), e, saving, defaultPrompt);
}

// The low bound is applied last and wins when high is below it: a 1200 wide dialog on a 1024 wide
// screen has high = -176 and lands at 0.
int Clamp(int value, int low, int high)
{
    // A dialog larger than the screen keeps its top-left on the screen.
    return std::max(low, std::min(value, high));
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

// ---------------------------------------------------------------------------
// Placement

RECT PlaceFirstShowing(const CKVPlacementInput& in, SIZE workArea)
{
    const int w = in.dialog.cx;
    const int h = in.dialog.cy;
    // Aims at the bottom-right corner of the work area: an area of 1000 x 700 and a dialog of 300
    // x 200 give left 700 and top 500.
    const int left = Clamp(workArea.cx - w, 0, in.screen.cx - w);
    const int top = Clamp(workArea.cy - h, 0, in.screen.cy - h);
    return RECT{left, top, left + w, top + h};
}

RECT PlaceRestored(const CKVPlacementInput& in, const CKVPopUpState& record, int anchorMode)
{
    const int w = in.dialog.cx;
    const int h = in.dialog.cy;
    int left = 0;
    int top = 0;
    if (anchorMode == kAnchorBottomRight) {
        // The right edge is limited to the range from w to the screen width. With record.right
        // 900, parent.left 200, a width of 300 and a screen of 1024, 1100 becomes 1024 and left is
        // 724. A dialog wider than the screen gets right = w, hence left 0.
        const int right = std::min(std::max(record.right + in.parent.left, w), std::max(in.screen.cx, w));
        const int bottom = std::min(std::max(record.bottom + in.parent.top, h), std::max(in.screen.cy, h));
        left = right - w;
        top = bottom - h;
    } else {
        left = Clamp(record.left + in.parent.left, 0, in.screen.cx - w);
        top = Clamp(record.top + in.parent.top, 0, in.screen.cy - h);
    }
    return RECT{left, top, left + w, top + h};
}

void RecordPlacement(const CKVPlacementInput& in, const RECT& window, CKVPopUpState& record)
{
    // Stored relative to the parent's top-left corner, which PlaceRestored adds again, so the
    // dialog follows a parent that has moved in between.
    record.left = window.left - in.parent.left;
    record.top = window.top - in.parent.top;
    record.right = window.right - in.parent.left;
    record.bottom = window.bottom - in.parent.top;
}

BOOL StripFileName(const CString& path, CString& folder)
{
    // Paths of this platform use slashes; folders remembered by older setups use backslashes.
    const std::string& s = path.str();
    // The separator itself is dropped: "/setups/a.dat" gives "/setups", and "/a.dat" gives an
    // empty folder with TRUE. A bare file name returns FALSE and leaves the folder as it was.
    const auto last = s.find_last_of("\\/");
    if (last == std::string::npos)
        return FALSE;
    folder = CString(s.substr(0, last));
    return TRUE;
}

// The cast gives null when there is no main window or it is of another class, so callers have to
// test the result.
CKVMDIFrame* KVMainFrame() { return dynamic_cast<CKVMDIFrame*>(AfxGetMainWnd()); }

int KVMessageBoxId(int messageId, int promptId, UINT type)
{
    // Tries the main frame, then the application object, then the plain message box, which has no
    // place for the prompt id.
    if (CKVMDIFrame* frame = KVMainFrame())
        return frame->MessageBoxId(messageId, promptId, type, 0);
    if (CKVAppBase* app = CKVAppBase::Current())
        return app->MessageBoxId(messageId, promptId, type, 0);
    return AfxMessageBox(static_cast<UINT>(messageId), type);
}

// ---------------------------------------------------------------------------

CKVDialog::CKVDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CKVDialog::~CKVDialog() = default;

BOOL CKVDialog::Create(UINT templateId, CWnd* parent)
{
    // Cleared before the window is created, because OnInitDialog and PostNcDestroy both decide by
    // it.
    IsModal = 0;
    return CDialog::Create(templateId, parent);
}

void CKVDialog::PostNcDestroy()
{
    // A modeless dialog frees itself here, so it must be allocated with new and not be touched
    // once its window is destroyed. A modal one belongs to its caller.
    if (!IsModal)
        delete this;
}

CWnd* CKVDialog::ParentWindow() const { return m_pParentWnd ? m_pParentWnd : AfxGetMainWnd(); }

CKVPlacementInput CKVDialog::PlacementInput() const
{
    CKVPlacementInput in;
    in.screen = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (CWnd* parent = ParentWindow(); parent != nullptr && parent->IsWindow())
        parent->GetWindowRect(&in.parent);
    RECT own{};
    GetWindowRect(&own);
    in.dialog = SIZE{Width(own), Height(own)};
    return in;
}

void CKVDialog::MoveTo(const RECT& window)
{
    // The record follows the placement, not the move notification that it causes.
    const int tracking = TrackMoves;
    TrackMoves = 0;
    MoveWindow(window.left, window.top, Width(window), Height(window), TRUE);
    // The earlier value comes back instead of a fixed 1, because OnInitDialog places the window
    // before it switches tracking on.
    TrackMoves = tracking;
}

// Computes the first position from the frame's work area, records it and moves the window there.
// Without a frame or a work area both the window and the record stay as they are.
void CKVDialog::SavePosition()
{
    if (Position == nullptr)
        return;
    CKVMDIFrame* frame = KVMainFrame();
    SIZE work{0, 0};
    if (frame == nullptr || !frame->GetWorkAreaSize(&work))
        return;
    const CKVPlacementInput in = PlacementInput();
    const RECT window = PlaceFirstShowing(in, work);
    RecordPlacement(in, window, *Position);
    MoveTo(window);
}

void CKVDialog::RestorePosition()
{
    if (Position == nullptr)
        return;
    const CKVPlacementInput in = PlacementInput();
    const RECT window = PlaceRestored(in, *Position, AnchorMode);
    // The limited rectangle replaces the stored one, so a position remembered from a larger screen
    // is brought up to date.
    RecordPlacement(in, window, *Position);
    MoveTo(window);
}

void CKVDialog::OnMove(int, int)
{
    if (!TrackMoves || Position == nullptr)
        return;
    // The record needs the outer window rectangle in screen coordinates, whereas the move message
    // carries the position of the client area.
    RECT window{};
    GetWindowRect(&window);
    RecordPlacement(PlacementInput(), window, *Position);
}

BOOL CKVDialog::OnInitDialog()
{
    // Taken before the controls are set up, so that OnCancel can return to the values the dialog
    // opened with.
    SaveValues();
    CDialog::OnInitDialog();
    TranslateTexts();
    CKVMDIFrame* frame = KVMainFrame();
    // A modeless dialog without a Position record is centred just like a modal one.
    if (IsModal || Position == nullptr) {
        // Centred on the parent.
        if (CWnd* parent = ParentWindow(); parent != nullptr && parent->IsWindow()) {
            RECT p{};
            RECT own{};
            parent->GetWindowRect(&p);
            GetWindowRect(&own);
            // A parent from 100 to 900 and a dialog 300 wide give 100 + (800 - 300) / 2 = 350. The
            // result is not limited to the screen.
            const int left = p.left + (Width(p) - Width(own)) / 2;
            const int top = p.top + (Height(p) - Height(own)) / 2;
            MoveTo(RECT{left, top, left + Width(own), top + Height(own)});
        }
        if (frame != nullptr) {
            // Both prompts must be read before they are replaced; RestorePrompts puts them back
            // when the dialog ends.
            SavedTopPrompt = frame->GetTopAreaPrompt();
            SavedHelpMessage = frame->GetHelpMessage();
            frame->SetTopAreaPrompt(HelpPromptId);
            frame->ShowHoverPrompt(HelpPromptId);
        }
    } else if (Position->Known) {
        RestorePosition();
    } else {
        SavePosition();
        Position->Known = 1;
    }
    // From here on moves reach the record; the placement above has already written its own.
    TrackMoves = 1;
    WriteNotApplicable();
    return TRUE;
}

void CKVDialog::RestorePrompts()
{
    if (CKVMDIFrame* frame = KVMainFrame()) {
        frame->SetTopAreaPrompt(SavedTopPrompt);
        frame->ShowHoverPrompt(SavedHelpMessage);
    }
}

void CKVDialog::OnOK()
{
    if (!IsModelessTool()) {
        CDialog::OnOK();
        // A refused validation keeps the dialog, and its prompt, up.
        if (IsEnded())
            RestorePrompts();
        return;
    }
    // For a tool, OK means apply. Refused input stops here, with the saved values untouched and
    // the parent not told.
    if (!UpdateData(TRUE))
        return;
    // The applied values become the new starting point, so a later Cancel goes back to them and
    // not to those from opening.
    SaveValues();
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->EnableFrame(TRUE);
    if (CWnd* parent = ParentWindow())
        parent->SendMessage(WM_COMMAND, kCmdToolDialogApply, 0);
}

void CKVDialog::OnCancel()
{
    // Stays set until the values, and for a tool also the controls and the focus, are back in
    // place.
    Cancelling = 1;
    RestoreValues();
    if (!IsModelessTool()) {
        CDialog::OnCancel();
        RestorePrompts();
        Cancelling = 0;
        return;
    }
    // The tool's window stays open, so the restored values have to be copied back into its
    // controls.
    UpdateData(FALSE);
    WriteNotApplicable();
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->EnableFrame(TRUE);
    CWnd* parent = ParentWindow();
    // The parent may itself be a frame or sit inside one; either way the focus should go to that
    // frame's active view, or to the parent when there is no view.
    CFrameWnd* parentFrame = parent ? dynamic_cast<CFrameWnd*>(parent) : nullptr;
    if (parentFrame == nullptr && parent != nullptr)
        parentFrame = parent->GetParentFrame();
    if (parentFrame != nullptr && parentFrame->GetActiveView() != nullptr)
        parentFrame->GetActiveView()->SetFocus();
    else if (parent != nullptr)
        parent->SetFocus();
    Cancelling = 0;
}

void CKVDialog::OnClose()
{
    const BOOL tool = IsModelessTool();
    CKVMDIFrame* frame = KVMainFrame();
    // Undoes the disabling done in EnableFrame before the owner hears of the closing.
    if (tool && frame != nullptr)
        frame->EnableFrame(TRUE);
    if (!tool) {
        CDialog::OnClose();
        if (frame != nullptr)
            frame->ShowHoverPrompt(IDS_EMPTY_PROMPT);
        return;
    }
    // Done before the message below, since this object may be gone when that call returns.
    if (frame != nullptr)
        frame->ShowHoverPrompt(IDS_EMPTY_PROMPT);
    // The owner forgets the dialog and destroys it; the object deletes itself afterwards.
    if (CWnd* parent = ParentWindow())
        parent->SendMessage(WM_COMMAND, kCmdToolDialogClosed, 0);
}

void CKVDialog::OnActivate(UINT state, CWnd*, BOOL)
{
    // FALSE copies from the members to the controls, so text typed but not applied is dropped when
    // the tool loses activation.
    if (state == WA_INACTIVE && IsModelessTool() && IsWindow())
        UpdateData(FALSE);
}

void CKVDialog::OnMouseMove(UINT, CPoint)
{
    if (CKVMDIFrame* frame = KVMainFrame())
        frame->ShowHoverPrompt(HelpPromptId);
}

// For a tool this disables the main frame and keeps the dialog itself usable. OnOK, OnCancel and
// OnClose enable the frame again.
void CKVDialog::EnableFrame()
{
    if (IsModelessTool()) {
        if (CKVMDIFrame* frame = KVMainFrame())
            frame->EnableFrame(FALSE);
    }
    EnableWindow(TRUE);
}

void CKVDialog::ReportInvalidNumber(double lower, double upper, int intLower, int intUpper, int kind,
                                    CWnd* control, int precision)
{
    CInvNoDlg report(this);
    report.Lower = lower;
    report.Upper = upper;
    report.IntLower = intLower;
    report.IntUpper = intUpper;
    report.ValueKind = kind;
    report.Precision = precision;
    report.Units = Units;
    // Set only while the report is up, which takes the focus away from the control in question.
    Cancelling = 1;
    report.DoModal();
    Cancelling = 0;
    // The focus returns to the control after the report has closed; null leaves it where it is.
    if (control != nullptr)
        GotoDlgCtrl(control);
}

void CKVDialog::ReportInvalidBound(BOOL lowerSide, double value, int intValue, int kind, CWnd* control,
                                   int precision)
{
    CInvNoDlg report(this);
    report.ValueKind = kind;
    report.Precision = precision;
    report.Units = Units;
    // Just one bound is filled in; the other is hidden, so its unset value is not presented as a
    // limit.
    if (lowerSide) {
        report.Lower = value;
        report.IntLower = intValue;
        report.HideUpper = 1;
    } else {
        report.Upper = value;
        report.IntUpper = intValue;
        report.HideLower = 1;
    }
    Cancelling = 1;
    report.DoModal();
    Cancelling = 0;
    if (control != nullptr)
        GotoDlgCtrl(control);
}

// Returns TRUE when at least one text was altered. Texts are written back only if LocaliseSpelling
// reports a change.
BOOL CKVDialog::TranslateTexts()
{
    const CKVAppBase* app = CKVAppBase::Current();
    if (app == nullptr)
        return FALSE;
    BOOL changed = FALSE;
    CString caption = GetWindowText();
    if (app->LocaliseSpelling(caption)) {
        SetWindowText(caption.c_str());
        changed = TRUE;
    }
    // One id list serves different dialogs, so ids that this one lacks are skipped.
    for (UINT id : kTranslatedControlIds) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr)
            continue;
        CString text = control->GetWindowText();
        if (app->LocaliseSpelling(text)) {
            control->SetWindowText(text.c_str());
            changed = TRUE;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Presets

BOOL CKVDialog::OnLoadPreset(int titleId, int extensionId, int filterId)
{
    const CString extension = LoadStringOrMissing(static_cast<UINT>(extensionId));
    const CString filter = LoadStringOrMissing(static_cast<UINT>(filterId));
    CFileDialog dialog(TRUE, extension.c_str(), nullptr,
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_NOCHANGEDIR,
                       filter.c_str(), this);
    dialog.m_ofn.lpstrTitle = LoadStringOrMissing(static_cast<UINT>(titleId));
    dialog.m_ofn.folderKind = FileFolderKind::Setups;
    if (LoadFolder != nullptr)
        dialog.m_ofn.lpstrInitialDir = *LoadFolder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    // The folder is remembered as soon as a file is chosen, whether or not reading it succeeds.
    if (LoadFolder != nullptr)
        StripFileName(path, *LoadFolder);
    int aborted = 0;
    // The result is not passed on: TRUE from this method means that a file was picked, and
    // LoadPresetFile reports failures itself.
    LoadPresetFile(path, kAbortOnAnyInput, &aborted);
    return TRUE;
}

BOOL CKVDialog::OnSavePreset(int titleId, int extensionId, int filterId)
{
    const CString extension = LoadStringOrMissing(static_cast<UINT>(extensionId));
    const CString filter = LoadStringOrMissing(static_cast<UINT>(filterId));
    CFileDialog dialog(FALSE, extension.c_str(), nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP | OFN_NOCHANGEDIR, filter.c_str(), this);
    dialog.m_ofn.lpstrTitle = LoadStringOrMissing(static_cast<UINT>(titleId));
    dialog.m_ofn.folderKind = FileFolderKind::Setups;
    if (SaveFolder != nullptr)
        dialog.m_ofn.lpstrInitialDir = *SaveFolder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    if (SaveFolder != nullptr)
        StripFileName(path, *SaveFolder);
    // SavePresetFile also returns TRUE for an aborted save, so the result below needs this flag as
    // well.
    int aborted = 0;
    // A save that fails or is aborted never got past its temporary file, so whatever stood at
    // the path before is still there.
    return SavePresetFile(path, kAbortNever, &aborted) && !aborted ? TRUE : FALSE;
}

std::vector<std::uint8_t> CKVDialog::SnapshotSettings()
{
    try {
        // Scoped, because a snapshot must not change the version the user's next save is written
        // in.
        SaveVersionScope version(kPresetSaveVersion);
        CMemFile memory;
        {
            // The inner block closes and destroys the archive before Detach, so its buffered bytes
            // have reached the memory file and nothing refers to that file any more.
            CArchive ar(&memory, CArchive::store);
            int aborted = 0;
            SerializeSettings(ar, kAbortNever, &aborted);
            ar.Close();
        }
        return memory.Detach();
    } catch (const CException&) {
        // An empty result means that no snapshot could be taken; RestoreSnapshot then does
        // nothing.
        return {};
    }
}

void CKVDialog::RestoreSnapshot(const std::vector<std::uint8_t>& snapshot)
{
    if (snapshot.empty())
        return;
    try {
        CMemFile memory(snapshot);
        CArchive ar(&memory, CArchive::load);
        int aborted = 0;
        // The same routine that wrote the snapshot reads it back; the archive's mode sets the
        // direction.
        SerializeSettings(ar, kAbortNever, &aborted);
        ar.Close();
    } catch (const CException&) {
        // The values were written by this very dialog a moment ago; nothing more can be done.
    }
}

BOOL CKVDialog::LoadPresetFile(const CString& path, int abortMode, int* abortFlag)
{
    CFile file;
    CFileException error;
    // A file that won't open is reported before any value has changed, so there is nothing to
    // restore.
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportFileFailure(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The serializer changes the values as it reads; a preset that turns out to be damaged
    // half way must not leave the dialog with a mixture.
    const std::vector<std::uint8_t> before = SnapshotSettings();
    try {
        WaitCursor wait;
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kPresetLoadBuffer);
        SerializeSettings(ar, abortMode, abortFlag);
        ar.Close();
        file.Close();
    } catch (const CException& e) {
        // Abort closes the file without throwing, which matters inside a handler.
        file.Abort();
        RestoreSnapshot(before);
        ReportFileFailure(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // An abort raises no exception: the serializer returns with the flag set and some values
    // already read, so they are put back here without a message.
    if (abortMode != kAbortNever && abortFlag != nullptr && *abortFlag) {
        RestoreSnapshot(before);
        return FALSE;
    }
    return TRUE;
}

BOOL CKVDialog::SavePresetFile(const CString& path, int abortMode, int* abortFlag)
{
    // A flag already raised by the caller stops the save before a file is opened. With kAbortNever
    // it is ignored and cleared below.
    if (abortMode != kAbortNever && abortFlag != nullptr && *abortFlag)
        return FALSE;
    if (abortFlag != nullptr)
        *abortFlag = 0;
    AppSettings().m_saveAsVersion = kPresetSaveVersion;
    CSafeSaveFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportFileFailure(path, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        // On an abort or an exception the archive is destroyed without Close. bNoFlushOnDelete
        // keeps its destructor from pushing the remaining buffer into the file.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kPresetSaveBuffer);
        int localFlag = 0;
        // The local flag stands in when the caller passes null, so the serializer and the test
        // below have one to work with.
        int* flag = abortFlag != nullptr ? abortFlag : &localFlag;
        SerializeSettings(ar, abortMode, flag);
        if (*flag) {
            file.Abort();
            return TRUE;   // the caller sees the flag; nothing was written
        }
        // Close must come before Commit, as it writes the last buffered bytes; committing first
        // would leave them out of the finished preset.
        ar.Close();
        file.Commit();
    } catch (const CException& e) {
        // Drops the unfinished output, so the preset already at the path is kept.
        file.Abort();
        ReportFileFailure(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    return TRUE;
}
