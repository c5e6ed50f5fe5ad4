// The program's entry point: the start-up with the program's own main frame, drawing
// document and drawing view.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "app/drawingclasses.h"
#include "app/testreport.h"
#include "app/tooldocument.h"
#include "document/settings/drawingframerecords.h"
#include "document/settings/globalobjects.h"
#include "shell/settingslock.h"
#include "document/core/doclinks.h"
#include "kinds/registerkinds.h"
#include "document/tools/documenttools.h"
#include "shell/appmain.h"
#include "shell/kvtools.h"
#include "shell/mainframe.h"
#include "shell/shellstringids.h"

namespace {

// The main frame as the program runs it, joined to the drawing documents: the frame starts and
// ends tools in the active drawing, and the drawing's tools reach the frame through the frame
// link (the event code of the running tool, command routing, prompts).
class CProgramFrame : public CMainFrame, public CDocFrameLink {
public:
    CMainFrameDocument* GetToolDocument() override
    {
        return m_toolDocument.Attach(GetActiveDocument()) ? &m_toolDocument : nullptr;
    }

    // Closing first leaves the test report, if one is asked for, while the drawing is open.
    void OnClose() override
    {
        WriteTestReport(GetActiveDocument());
        CMainFrame::OnClose();
    }

    int GetToolEvent() const override { return m_toolEvent; }
    void SetToolEvent(int event) override { m_toolEvent = event; }
    int GetCurrentToolId() const override
    {
        return CDrawingToolDocument::CurrentTool(const_cast<CProgramFrame*>(this)->GetActiveDocument());
    }
    // A running tool's re-entries go straight to the command routing: through the frame's own
    // command hook they would count as the user choosing the tool again.
    void SendCommand(UINT id) override { OnCmdMsg(id, nullptr); }
    void EndCurrentTool(int option) override { CMainFrame::EndCurrentTool(option); }
    CDrawDisplay* GetFrameSettings() override { return GetFrameRecord(); }
    void SetPrompt(int stringId) override { SetTopAreaPrompt(stringId); }
    void SetHelpMessage(int stringId) override { CMainFrame::SetHelpMessage(stringId); }
    // The boxes show the document's switches (grid, locks, visible layers) as pressed buttons.
    void RefreshToolPalette() override
    {
        for (int box = 0; box < kToolBoxCount; ++box)
            Box(box).UpdateFromFrame(FALSE);
    }
    // The document's error boxes (a file that is not a drawing, a refused record) go through the
    // frame's own boxes.
    int MessageBoxId(int stringId, UINT type) override { return CMainFrame::MessageBoxId(stringId, kNoPrompt, type, 0); }

private:
    CDrawingToolDocument m_toolDocument;
    int m_toolEvent = 0;
};

constexpr std::string_view kHashPasswordOption = "--hash-settings-password";

// The password comes from the argument or, without one, from the first line of the standard
// input, so that it need not stand in the shell's history.
int PrintSettingsPasswordHash(const char* argument)
{
    std::string password;
    if (argument != nullptr)
        password = argument;
    else
        std::getline(std::cin, password);
    const CString hash = HashSettingsPassword(CString(password));
    std::fill(password.begin(), password.end(), '\0');
    if (hash.IsEmpty()) {
        std::cerr << "The password could not be hashed.\n";
        return 1;
    }
    std::cout << hash.c_str() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // An administrator's tool: the hash to put into the ini file's lock value.
    if (argc >= 2 && std::string_view(argv[1]) == kHashPasswordOption)
        return PrintSettingsPasswordHash(argc >= 3 ? argv[2] : nullptr);
    RegisterShapeKinds();
    InstallDrawingFrameRecords();
    InstallDocumentTools();
    ApplicationParts parts;
    parts.documentClass = DrawingDocumentClass();
    parts.viewClass = DrawingViewClass();
    parts.mainFrameFactory = [] { return new CProgramFrame; };
    parts.runObjects = [](const CKVProgInfo& profile) {
        auto objects = std::make_shared<CKVGlobalObjects>();
        objects->ApplyProfile(profile);
        return std::shared_ptr<void>(objects);
    };
    return RunApplication(argc, argv, parts);
}
