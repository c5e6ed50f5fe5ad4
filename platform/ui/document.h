#pragma once
// The document: data shown in one or more views, with its file name, title, modified flag
// and the framework's open, save and close steps.
#include <vector>

#include "platform/base/coblist.h"
#include "platform/ui/cmdtarget.h"

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const char* path, BOOL addToRecent = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* t) { m_pDocTemplate = t; }
    virtual BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
    // Whether another program has changed the document's file since the document read or wrote
    // it: the file's time, size or identity differ from what they were then. FALSE for a file
    // that is gone, or that the document never read or wrote.
    BOOL FileChangedOnDisk() const;
    // The user has agreed to replace the file as it stands now, changed by another program: the
    // save that follows replaces that version, and asks again if it changes before the replace.
    void AcceptChangedFile() { m_acceptedStamp = StampOf(m_strPathName); }
    // Asked when a save finds the document's own file changed by another program (another copy
    // of this one among them) in the moment before it replaces it; TRUE replaces it. Without an
    // answer of the document's own, the other program's file is kept.
    virtual BOOL ConfirmReplaceChangedFile(const CString& path);
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

    // Views.
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Positions of views are their 1-based places in the view list.
    POSITION GetFirstViewPosition() const { return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1}); }
    CView* GetNextView(POSITION& pos) const;
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // While the document changes its contents in place (a calculation that lets the windows run
    // so that Escape is heard), its views keep the picture they show; what they were asked to
    // paint meanwhile is painted when the last hold ends. Holds nest.
    void HoldViewPaints();
    void ReleaseViewPaints();
    bool ViewPaintsHeld() const { return m_viewPaintHolds > 0; }

    // The framework's steps.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    virtual BOOL OnSaveDocument(const char* path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Saves under the path, or asks for one (Save As) when it is null or replace is set.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    virtual void OnChangedViewList();
    // Reports a failed open or save: the exception's own message, else the given prompt.
    virtual void ReportSaveLoadException(const char* path, const class CException* e, BOOL saving,
                                         UINT defaultPrompt);

    // Documents built by a template delete themselves when their last view closes.
    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_bModified = false;

private:
    // The document's file as it stood when the document last read or wrote it.
    struct FileStamp {
        CString path;
        unsigned long long device = 0, inode = 0;
        long long size = -1, seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const CString& path);
    // Moves a finished save over its target: over the document's own file only while that file
    // is the version the save may replace (or the user agrees to replace the one found instead).
    bool CommitSave(class CSafeSaveFile& file, const CString& target, const FileStamp& accepted);
    FileStamp m_fileStamp;
    FileStamp m_acceptedStamp;

    std::vector<CView*> m_views;
    bool m_closing = false;
    int m_viewPaintHolds = 0;
};
