#pragma once
// The application object: the message loop, the document templates, the application's own
// commands (File New, File Open, Exit), the message presenter that shows real message boxes
// and the input capture that lets long operations see Escape and clicks.
#include <memory>
#include <vector>

#include "platform/base/memorycushion.h"
#include "platform/ui/cmdtarget.h"
#include "platform/ui/doctemplate.h"

class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's code.
    virtual int Run();

    // Templates (owned).
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const char* path);
    // The open document read from the file the path names, or null.
    CDocument* FindOpenDocument(const char* path) const;
    virtual void OnFileNew();
    virtual void OnFileOpen();
    void CloseAllDocuments(BOOL endSession);
    BOOL SaveAllModified();

    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;

    HCURSOR LoadStandardCursor(UINT_PTR id) const;
    HCURSOR LoadCursor(UINT id) const;

    // The memory a command that runs out gives back before it is taken back and told.
    CMemoryCushion& MemoryCushion() { return m_memoryCushion; }

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CMemoryCushion m_memoryCushion;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// While one lives, the application's memory cushion is given back, so that the code handling a
// shortage finds room; when it ends, the heap's free memory goes back to the system and the
// cushion is taken again, if the system has the room by then. Making one asks for no memory.
class CMemoryShortageScope {
public:
    CMemoryShortageScope() noexcept;
    ~CMemoryShortageScope();
    CMemoryShortageScope(const CMemoryShortageScope&) = delete;
    CMemoryShortageScope& operator=(const CMemoryShortageScope&) = delete;

private:
    CMemoryCushion* m_cushion;
};

// How many events have been dropped since the start because their handlers ran out of memory: a
// step that must be shown whole (an import) compares the count around its own painting.
unsigned long EventsDroppedForShortage();

// Creates the toolkit application when none exists yet (tests and tools call it; the
// program's entry does it through AfxWinMain).
void AfxEnsureApplication();
// Ends the toolkit application AfxEnsureApplication made (before the program's statics go).
void AfxReleaseApplication();
// Runs the application object: installs the message presenter and the input capture,
// InitInstance, the message loop, ExitInstance.
int AfxWinMain(int argc, char** argv);
// Ends the message loop with the code.
void AfxPostQuitMessage(int exitCode);

// While one exists, key and left-button presses go to the input queue that abort polls read
// instead of the windows; PumpMessages keeps painting and timers alive meanwhile.
class CLongOperation {
public:
    CLongOperation();
    ~CLongOperation();
    CLongOperation(const CLongOperation&) = delete;
    CLongOperation& operator=(const CLongOperation&) = delete;
    static bool Active();
};
void PumpMessages();

// Installs the presenter that shows message boxes in real windows, and the input capture.
// AfxWinMain does both; the objects stay until UninstallUiServices.
void InstallUiServices();
void UninstallUiServices();
