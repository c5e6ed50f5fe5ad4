#pragma once
// An application object for start-up tests: its settings store, program file and frame
// live in a scratch folder, and its main frame records what the frame base asks of it.
#include <string>
#include <vector>

#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "shell/kvmdiframe.h"
#include "shell/orlaapp.h"
#include "tests/shell/scratchfolder.h"

class RecordingFrame : public CKVMDIFrame {
public:
    void ShowHelpMessage(int stringId) override { prompts.push_back(stringId); }
    void ClearPrompt() override { ++clears; }
    void EnableToolboxes(BOOL enable) override { toolboxCalls.push_back(enable != FALSE); }
    void ApplyMenuCustomisation(BOOL rebuild) override
    {
        ++customisations;
        CKVMDIFrame::ApplyMenuCustomisation(rebuild);
    }
    void SerializeSettings(int kind, CArchive& ar) override;

    std::vector<int> prompts;
    std::vector<bool> toolboxCalls;
    int clears = 0;
    int customisations = 0;
    // What the settings serializer stores and reads back.
    int settingsValue = 0;
    int settingsKind = -1;
};

class TestApp : public COrlaApp {
public:
    TestApp()
    {
        Profile.ProgramFile = (folder.Path() / "tracora32").string();
        RegistryPath = (folder.Path() / "settings").string();
        DesktopDataHome = (folder.Path() / "share").string();
        MainFrameFactory = [] { return new RecordingFrame; };
    }
    ~TestApp() override { ShutDown(); }

    RecordingFrame* Frame() const { return dynamic_cast<RecordingFrame*>(m_pMainWnd); }
    const std::vector<CDocument*>& Documents() const { return GetDocTemplates().front()->GetDocuments(); }
    // Starts as the program does with the given parameters.
    BOOL Start(std::vector<CString> parameters = {})
    {
        SetCommandLine(std::move(parameters));
        return InitInstance();
    }
    // Ends as the program does: the frame closes (nothing is left to save), then ExitInstance.
    int ShutDown()
    {
        if (m_shutDown)
            return 0;
        m_shutDown = true;
        for (const auto& t : GetDocTemplates()) {
            for (CDocument* doc : t->GetDocuments())
                doc->SetModifiedFlag(FALSE);
        }
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(WM_CLOSE);
        if (m_pMainWnd)
            m_pMainWnd->DestroyWindow();
        return ExitInstance();
    }

    ScratchFolder folder;

private:
    bool m_shutDown = false;
};
