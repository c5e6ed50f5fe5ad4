// CNC Output in the program's own frame: the board edition leaves the command out, so the frame
// is given it as the other editions have it and it is sent as their menus send it. The output
// dialog sends the current device's job to a file, and the file holds the drawing's line in the
// device's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/programframe_fixture.h"

#include "dialogs/output/outputdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "output/outputjobids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/testoutput.h"

namespace {

TEST_F(ProgramFrameTest, CncOutputSendsTheJobToAFileThroughItsDialog)
{
    doc->m_drawing.AddShape(new CLine(CDPoint(10.0, 20.0), CDPoint(110.0, 70.0), &doc->m_drawVar.m_pen,
                                      &doc->m_drawVar.m_brush, doc->CurrentLayer()));
    const std::filesystem::path job = app->folder.Path() / "job.nc";
    const std::filesystem::path picture = TestOutputFolder("app") / "cnc_output_dialog.png";
    // Left out, the command does nothing at all; the other editions have it.
    ASSERT_FALSE(Frame().IsCommandAvailable(ID_FILE_CNC_OUTPUT));
    std::erase(Frame().EditionExcluded, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
    std::erase(Frame().HiddenCommands, static_cast<WORD>(ID_FILE_CNC_OUTPUT));
    ASSERT_TRUE(Frame().IsCommandAvailable(ID_FILE_CNC_OUTPUT));
    std::vector<std::string> seen;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                seen.push_back("file");
                files->SetResult(job.string().c_str());
                return IDOK;
            }
            if (dynamic_cast<COutputDlg*>(&d)) {
                seen.push_back("output");
                CDialogDriver driver(d);
                if (!driver.IsChecked(kCtlOutputToFile)) {
                    EXPECT_TRUE(driver.Click(kCtlOutputToFile));
                }
                SaveWindowImage(d, picture.string().c_str());
                return driver.PressOK() ? IDOK : IDCANCEL;
            }
            seen.push_back("other");
            return IDCANCEL;
        });
        Send(ID_FILE_CNC_OUTPUT);
        ProcessEvents();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"output", "file"}));
    std::ifstream in(job, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    // The edition's current device speaks an HP-GL dialect in steps of 0.025 mm: the job starts
    // absolute, the line from (10, 20) to (110, 70) mm is a pen-up move to its start and a
    // pen-down move to its end, and the job ends with the pen up.
    EXPECT_EQ(text.rfind("PA;", 0), 0u) << text;
    EXPECT_NE(text.find("PU400,800;"), std::string::npos) << text;
    EXPECT_NE(text.find("PD4400,2800;"), std::string::npos) << text;
    // The job ends with the pen up, where the device parks it.
    EXPECT_NE(text.rfind("PU"), std::string::npos) << text;
    EXPECT_GT(text.rfind("PU"), text.find("PD4400,2800;")) << text;
}

// Make PCB ends as any command does, whether its dialog is cancelled or its output finds
// nothing to make: both prompt lines say SELECT A TOOL again.
TEST_F(ProgramFrameTest, MakePcbEndsWithSelectATool)
{
    constexpr int kSelectATool = 20066;
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        CScriptedAnswerer messages;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<COutputDlg*>(&d) || answer == IDCANCEL)
                return IDCANCEL;
            CDialogDriver driver(d);
            if (!driver.IsChecked(kCtlOutputToFile))
                driver.Click(kCtlOutputToFile);
            EXPECT_TRUE(driver.PressOK());
            return IDOK;
        });
        Send(ID_FILE_MAKE_PCB);
        ProcessEvents();
        // Output finds nothing on the make layers and says so.
        EXPECT_EQ(messages.Shown().size(), answer == IDOK ? 1u : 0u);
        EXPECT_EQ(Frame().GetTopAreaPrompt(), kSelectATool);
        EXPECT_EQ(Frame().GetHelpMessage(), kSelectATool);
    }
}

}  // namespace
