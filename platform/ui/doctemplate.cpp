/*
 * Builds a document together with its frame and view from runtime classes, and keeps the list of
 * documents open under the template. OpenDocumentFile sets the order: document, frame, contents,
 * then the first update of the views. The list does not own its documents; AddDocument links both
 * sides, and a document's destructor takes it off the list.
 */
#include "platform/ui/doctemplate.h"

#include <algorithm>

#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/winapp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open when the template goes no longer point to it.
    for (CDocument* doc : m_docs) doc->SetDocTemplate(nullptr);
}

// Fields are separated by newlines. For "A\nB\nC" and index 1, the first newline is at 1, so the
// field starts at 2, ends before 3 and gives "B". An empty field returns FALSE just like one that
// is not there.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    CString all;
    if (!LoadResourceString(m_nIDResource, all)) return FALSE;
    int field = 0;
    int start = 0;
    while (field < index) {
        const int lf = all.Find('\n', start);
        if (lf < 0) return FALSE;
        start = lf + 1;
        ++field;
    }
    const int end = all.Find('\n', start);
    text = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
    return !text.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr) return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    // Also catches an object of the wrong class, which is deleted here because nobody else holds
    // it.
    if (doc == nullptr) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr) return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    // Set before LoadFrame, because the failure path below counts on the frame deleting itself and
    // must not touch it again.
    frame->SetAutoDelete(true);
    CWinApp* app = AfxGetApp();
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, app ? app->m_pMainWnd : nullptr, &context)) {
        return nullptr;   // the frame deleted itself
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    m_docs.push_back(doc);
    doc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    std::erase(m_docs, doc);
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Works on a copy: closing can delete the document, whose destructor calls RemoveDocument and
    // changes m_docs during the loop.
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs) doc->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs) {
        // The first cancel or failed save stops the round; documents saved before it stay saved.
        if (!doc->SaveModified()) return FALSE;
    }
    return TRUE;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr) return nullptr;
    // No document deletes itself while its frame is being built.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // With the flag off, OnChangedViewList does not close the document when a failed frame takes
    // its last view away, so the delete below is the only one.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        delete doc;
        return nullptr;
    }
    if (path == nullptr) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // The document is not deleted here: with m_bAutoDelete restored, it closes itself when
            // its last view is removed.
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only on success, so a failed attempt uses up no number.
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        CSafeSaveFile::RemoveStaleTemporaries(path);
        // Comes after the load because it stamps the file as the one just read and replaces the
        // title with the file's name.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    CString title;
    // With the name "Drawing" and no untitled document so far, the title is "Drawing1".
    title.Format("%s%d", name.c_str(), m_nUntitledCount + 1);
    doc->SetTitle(title.c_str());
}
