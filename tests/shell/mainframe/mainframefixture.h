#pragma once
// An application that starts with the program's main frame, whose active document is a
// scripted stand-in: it records the tools it is asked to start and answers command states.
#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <set>
#include <vector>

#include "document/settings/drawingframerecords.h"
#include "platform/ui/document.h"
#include "shell/mainframe.h"
#include "shell/orlaapp.h"
#include "tests/shell/scratchfolder.h"

struct FakeToolDocument : CMainFrameDocument {
    struct Started {
        int command, option, kind;
        bool operator==(const Started&) const = default;
    };
    int BeginTool(int command, int option, int kind) override
    {
        started.push_back({command, option, kind});
        if (command == currentTool) return 0;
        currentTool = command;
        return 1;
    }
    void EndTool(int promptId) override
    {
        endedWith.push_back(promptId);
        currentTool = promptId;
    }
    int GetCommandState(int id) override { return disabled.count(id) ? 2 : (id == currentTool ? 1 : 0); }
    BOOL HasShapeOnVisibleLayer() override { return hasShapes; }
    BOOL hasShapes = FALSE;
    std::vector<Started> started;
    std::vector<int> endedWith;
    std::set<int> disabled;
    int currentTool = 0;
};

// A drawing that runs every tool, so the stand-in document alone decides command states.
struct AnyToolDrawing : CDocument {
    AnyToolDrawing() { OnCommandRange(32768, 34999, [](UINT) {}); }
};

class TestMainFrame : public CMainFrame {
public:
    using CKVMDIFrame::UpdateFrameMenu;
    CMainFrameDocument* GetToolDocument() override { return withDocument ? &document : nullptr; }
    // The drawing whose command handlers decide which tools exist; none: the stand-in answers.
    CDocument* GetActiveDocument() override { return drawing ? drawing : CMainFrame::GetActiveDocument(); }
    FakeToolDocument document;
    AnyToolDrawing anyTool;
    CDocument* drawing = &anyTool;
    bool withDocument = true;
    std::vector<int> routed;
    int MessageCount = 0;
};

class MainFrameApp : public COrlaApp {
public:
    MainFrameApp()
    {
        // As the start-up does: the frame keeps a display record and reads whole setup files.
        InstallDrawingFrameRecords();
        Profile.ProgramFile = (folder.Path() / "tracora32").string();
        RegistryPath = (folder.Path() / "settings").string();
        DesktopDataHome = (folder.Path() / "share").string();
        const std::string links = (folder.Path() / "links").string();
        MainFrameFactory = [links] {
            auto* frame = new TestMainFrame;
            frame->PartnerLinkFolder = links;
            return frame;
        };
    }
    ~MainFrameApp() override
    {
        for (const auto& t : GetDocTemplates())
            for (CDocument* doc : t->GetDocuments()) doc->SetModifiedFlag(FALSE);
        if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
        if (m_pMainWnd) m_pMainWnd->DestroyWindow();
        ExitInstance();
    }
    TestMainFrame& Frame() const { return *dynamic_cast<TestMainFrame*>(m_pMainWnd); }
    BOOL Start()
    {
        SetCommandLine(std::vector<CString>{});
        return InitInstance();
    }
    ScratchFolder folder;
};

// Waits for a state; the limit is generous, as a loaded machine may be slow and a pass is quick.
inline void ProcessUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
}
