/*
 * Opening a document here only proves that the path can be opened for reading: nothing is taken
 * from the file, and the view fills its client area with white whatever the document holds.
 */
#include "shell/startupdoc.h"

#include "foundation/exceptionreport.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/gdi/cdc.h"
#include "platform/ui/uitypes.h"

IMPLEMENT_DYNCREATE(CStartupDoc, CDocument)
IMPLEMENT_DYNCREATE(CStartupView, CView)

namespace {
constexpr COLORREF kPaperColour = RGB(255, 255, 255);
}

BOOL CStartupDoc::OnOpenDocument(const char* path)
{
    // The file must open as the drawing document's would; its contents are not read yet.
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The old contents go only once the open has succeeded, so a refused file leaves the current
    // document as it was.
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CStartupDoc::ReportSaveLoadException(const char* path, const CException* e, BOOL saving, UINT defaultPrompt)
{
    CExceptionReport().ReportSaveLoadException(path, e, saving, defaultPrompt);
}

void CStartupView::OnDraw(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, kPaperColour);
}
