#include "shell/kvmultidoctemplate.h"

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
        if (path != nullptr)
            app->AddToRecentFileList(CString(path));
        app->OnFirstDocumentOpened(0);
    }
    return doc;
}
