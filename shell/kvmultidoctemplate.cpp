/*
 * Opens a drawing through the base template after giving an untouched one the chance to close; a
 * cancelled close or a failed open returns nullptr.
 */
#include "shell/kvmultidoctemplate.h"

#include "platform/ui/document.h"
#include "shell/kvwinapp.h"

IMPLEMENT_DYNAMIC(CKVMultiDocTemplate, CMultiDocTemplate)

CDocument* CKVMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CKVWinApp* app = CKVWinApp::Current();
    if (app && app->CloseUntouchedDocument() == kUntouchedCancelled)
        return nullptr;
    CDocument* doc = CMultiDocTemplate::OpenDocumentFile(path, makeVisible);
    if (doc == nullptr)
        return nullptr;
    if (app) {
        // The list holds the drawing's full path, which opens it from any folder.
        if (path != nullptr)
            app->AddToRecentFileList(doc->GetPathName());
        // Reached only after a successful open, also when path is null.
        app->OnFirstDocumentOpened(0);
    }
    return doc;
}
