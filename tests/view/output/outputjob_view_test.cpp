// An output job run by a real drawing view: two lines of an open drawing go through the
// view's device mapping and print routine into a machining file the operator chose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/core/orladoc.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"
#include "shapes/lines/line.h"
#include "tests/view/output/fakeoutputsite.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

// The document class the view test frame opens.

namespace {

TEST(OutputJobInTheView, TwoLinesOfTheDrawingReachTheMachiningFile)
{
    CScriptedAnswerer answers;
    ViewFrame opened = OpenDrawingView(800, 600);
    ASSERT_NE(opened.view, nullptr);
    COrlaView& view = *opened.view;
    COrlaDoc* doc = view.GetDocument();
    ASSERT_NE(doc, nullptr);
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 10), &pen, nullptr, 0));
    doc->m_drawing.AddShape(new CLine(CDPoint(60, 10), CDPoint(60, 40), &pen, nullptr, 0));

    CODevice device;
    device.m_nKind = kDevicePenPlotter;
    device.m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
    device.CreateSetups();
    device.m_nRoute = kRouteFile;
    // Pens are changed by hand commands in the stream, not between walks.
    device.m_nToolChangeMode = 3;
    CPlotterLanguage writer;
    view.SetOutputDevice(&device);
    view.SetOutputWriter(&writer);

    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "view-output" / "in-view";
    fs::remove_all(dir);
    fs::create_directories(dir);
    outputtest::FakePrompts prompts;
    std::string log;
    prompts.log = &log;
    prompts.savePath = CString((dir / "drawing.plt").string());
    view.SetOutputPrompts(&prompts);
    view.SetOutputRunning(TRUE);

    // The drawing's stored output options are the job's: two copies walk the drawing twice.
    doc->Output().options.m_outputCopies = 2;
    EXPECT_EQ(view.RunOutputJob(0, 0), 1);
    EXPECT_EQ(view.OutputOptions().copies, 2);
    EXPECT_FALSE(view.IsOutputRunning());
    // One pen for both lines: one pass, one file.
    EXPECT_EQ(log, "save? ");
    std::ifstream in(dir / "drawing.plt", std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    // Two strokes at 40 steps a millimetre: 50 mm along and 30 mm up.
    EXPECT_NE(out.find("PU400,400;"), std::string::npos) << out;
    const std::string stroke = "PD2400,400;PD2400,1600;";
    const auto first = out.find(stroke);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find(stroke, first + 1), std::string::npos) << out;
    EXPECT_EQ(writer.m_pArchive, nullptr);
    view.SetOutputPrompts(nullptr);
    CloseDrawingView(opened);
}

}  // namespace
