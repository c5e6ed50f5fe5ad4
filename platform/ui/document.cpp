#include "platform/ui/document.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <sys/stat.h>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messagehold.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/view.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {
// Documents are read and written through archives in 64 KB steps: a drawing of a million shapes
// is tens of megabytes, and each step is a call into the system.
constexpr int kArchiveBufferSize = 65536;
}

CDocument::CDocument()
{
    OnCommandId(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommandId(ID_FILE_SAVE_AS, [this] { DoSave(nullptr); });
    OnCommandId(ID_FILE_CLOSE, [this] {
        if (SaveModified()) OnCloseDocument();
    });
}

CDocument::~CDocument()
{
    for (CView* v : m_views) v->SetDocument(nullptr);
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title)
{
    m_strTitle = CString(title);
    for (CView* v : m_views) {
        if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
    }
}

CDocument::FileStamp CDocument::StampOf(const CString& path)
{
    FileStamp stamp;
    stamp.path = path;
    struct stat st {};
    if (path.IsEmpty() || ::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

BOOL CDocument::FileChangedOnDisk() const
{
    if (m_strPathName.IsEmpty() || m_fileStamp.path != m_strPathName || m_fileStamp.size < 0)
        return FALSE;
    const FileStamp now = StampOf(m_strPathName);
    return now.size >= 0 && !(now == m_fileStamp) ? TRUE : FALSE;
}

BOOL CDocument::ConfirmReplaceChangedFile(const CString&) { return FALSE; }

bool CDocument::CommitSave(CSafeSaveFile& file, const CString& target, const FileStamp& accepted)
{
    const bool ownFile = target == m_strPathName;
    // Taken under the lock, before another save can replace the file again: what the document
    // knows of its file is what it wrote.
    const auto written = [&] {
        if (ownFile)
            m_fileStamp = StampOf(m_strPathName);
    };
    FileStamp replaceable = accepted.path == target && accepted.size >= 0 ? accepted : m_fileStamp;
    // A copy saved elsewhere, or a file the document never read or wrote, has nothing to keep.
    if (!ownFile || replaceable.path != target || replaceable.size < 0)
        return file.CommitIf([] { return true; }, written);
    // Looked at again under the lock every save of this program takes for its rename, so that
    // two copies saving the file at once cannot both find it unchanged: the second asks.
    for (;;) {
        FileStamp found;
        if (file.CommitIf(
                [&] {
                    found = StampOf(target);
                    return found.size < 0 || found == replaceable;
                },
                written))
            return true;
        if (!ConfirmReplaceChangedFile(target))
            return false;
        replaceable = found;
    }
}

void CDocument::SetPathName(const char* path, BOOL)
{
    // A drawing named relative to the folder the program runs in keeps its place when that
    // folder changes, and is the same drawing however it was reached.
    std::filesystem::path full(path ? path : "");
    std::error_code error;
    if (!full.empty() && full.is_relative())
        if (const std::filesystem::path absolute = std::filesystem::absolute(full, error); !error)
            full = absolute.lexically_normal();
    m_strPathName = CString(full.string());
    // Named after an open or a save as: the file is the one just read or written.
    m_fileStamp = StampOf(m_strPathName);
    CString title = m_strPathName;
    const int slash = title.ReverseFind('/');
    if (slash >= 0) title = title.Mid(slash + 1);
    SetTitle(title.c_str());
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    m_views.push_back(view);
    view->SetDocument(this);
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->SetDocument(nullptr);
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone: the document goes with it.
    if (m_views.empty() && m_bAutoDelete && !m_closing) OnCloseDocument();
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_views.size()) {
        pos = nullptr;
        return nullptr;
    }
    CView* v = m_views[index - 1];
    pos = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    const std::vector<CView*> views = m_views;
    for (CView* v : views) {
        if (v != sender) v->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::HoldViewPaints() { ++m_viewPaintHolds; }

void CDocument::ReleaseViewPaints()
{
    if (m_viewPaintHolds == 0 || --m_viewPaintHolds > 0) return;
    for (CView* v : m_views) v->PaintOwed();
}

BOOL CDocument::OnNewDocument()
{
    // The messages paints kept back are told again for a new drawing.
    ForgetGivenHeldMessages();
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(const char* path, const CException* e, BOOL, UINT defaultPrompt)
{
    CString text;
    if (e != nullptr && dynamic_cast<const CUserException*>(e) != nullptr) {
        return;   // already reported
    }
    if (e == nullptr || !e->GetErrorMessage(text)) {
        text = FormatPlaceholders(LoadStringOrMissing(defaultPrompt), {CString(path)});
    }
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    ForgetGivenHeldMessages();
    DeleteContents();
    SetModifiedFlag(TRUE);   // dirty while loading
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        // Whatever ran out (a text's layout, a long list), the half-read drawing goes.
        file.Abort();
        DeleteContents();
        CMemoryException shortage;
        ReportSaveLoadException(path, &shortage, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    m_fileStamp = StampOf(CString(path));
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    const FileStamp accepted = m_acceptedStamp;
    m_acceptedStamp = FileStamp{};
    CSafeSaveFile file;
    file.FollowLinks();
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error)) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
        if (!CommitSave(file, CString(path), accepted)) {
            // The other program's file stays, and this drawing stays unsaved.
            file.Abort();
            return FALSE;
        }
    } catch (const CException& e) {
        file.Abort();
        ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (const std::bad_alloc&) {
        file.Abort();
        CMemoryException shortage;
        ReportSaveLoadException(path, &shortage, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    if (m_closing) return;
    m_closing = true;
    // Destroy every frame that shows this document.
    std::vector<CFrameWnd*> frames;
    for (CView* v : m_views) {
        if (CFrameWnd* f = v->GetParentFrame(); f && std::find(frames.begin(), frames.end(), f) == frames.end()) {
            frames.push_back(f);
        }
    }
    for (CFrameWnd* f : frames) f->DestroyWindow();
    DeleteContents();
    if (m_bAutoDelete) delete this;
    else m_closing = false;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    const CString prompt = FormatPlaceholders(LoadStringOrMissing(AFX_IDP_ASK_TO_SAVE), {name});
    switch (AfxMessageBox(prompt.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Only the last frame of a document asks to save it.
    for (CView* v : m_views) {
        if (v->GetParentFrame() != frame) return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.c_str(), m_strPathName.IsEmpty());
}

BOOL CDocument::DoSave(const char* path, BOOL replace)
{
    CString target(path);
    if (target.IsEmpty()) {
        CString filter, ext;
        if (m_pDocTemplate) {
            CString name;
            m_pDocTemplate->GetDocString(name, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
            if (!name.IsEmpty() && !ext.IsEmpty()) filter = name + "|*" + ext + "||";
        }
        CString defExt = ext.IsEmpty() ? CString() : ext.Mid(1);
        CFileDialog dialog(FALSE, defExt.c_str(), m_strTitle.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filter.IsEmpty() ? nullptr : filter.c_str());
        if (dialog.DoModal() != IDOK) return FALSE;
        target = dialog.GetPathName();
    }
    if (!OnSaveDocument(target.c_str())) return FALSE;
    if (replace) SetPathName(target.c_str());
    return TRUE;
}
