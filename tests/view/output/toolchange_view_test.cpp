// Boards and drawings sent to mills through File/Make PCB and File/CNC Output, for every way a
// mill changes its tools. Changed by hand, each tool is asked for as the job reaches it and each
// pass file holds that tool's work and nothing else; changed by the program or the machine, one
// file holds every tool's work in order. G-code is read back by the independent interpreter,
// CAMM-GL by the reader below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/pad.h"
#include "dialogs/output/outputdlgids.h"
#include "document/core/orladoc.h"
#include "kinds/registerkinds.h"
#include "output/languagetraits.h"
#include "output/millersetups.h"
#include "output/odevices.h"
#include "output/plotterlanguagecodes.h"
#include "output/pcbengravesetup.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/lines/line.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tests/support/drawingview.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;
using namespace writer;

namespace {

constexpr double kBoardThickness = 1.6;
constexpr double kEngraveDepth = 0.2;
const CDPoint kHoles[] = {{15, 20}, {45, 20}};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every pass asked for its file gets one of its own, numbered from 1.
struct PassFiles : outputtest::FakePrompts {
    BOOL AskOutputFile(COutputFileRequest& request) override
    {
        const BOOL answer = FakePrompts::AskOutputFile(request);
        request.path = CString((folder / (stem + "-" + std::to_string(saves.size()) + extension)).string());
        return answer;
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 1; i <= saves.size(); ++i)
            out.push_back(ReadFile(Path(i)));
        return out;
    }
    fs::path Path(std::size_t i) const { return folder / (stem + "-" + std::to_string(i) + extension); }
    std::vector<int> Asked() const
    {
        std::vector<int> numbers;
        for (const CChangeRequest& r : changes)
            numbers.push_back(r.number);
        return numbers;
    }
    fs::path folder;
    std::string stem;
    std::string extension = ".nc";
};

// What a G-code pass does, as the interpreter reads it: every feed move with its tool, the
// first motion, and whether the interpreter took the file.
struct Cut {
    double x, y, z;
};
struct GcodePass {
    int status = -1;
    std::string moves;
    std::vector<Cut> feeds;   // below the surface
    double deepest = 0;
};

GcodePass ReadGcode(const fs::path& file)
{
    GcodePass pass;
    const fs::path table = file.parent_path() / "tools.tbl";
    std::ofstream(table) << "T1 P1 Z0 D1\nT2 P2 Z0 D1\nT100 P100 Z0 D0.3\nT101 P101 Z0 D1\nT102 P102 Z0 D0.8\n";
    pass.moves = RunTool(Rs274Command(file, table), pass.status);
    const std::regex feed(R"(STRAIGHT_FEED\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+))");
    std::istringstream lines(pass.moves);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, feed))
            continue;
        const Cut c{std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
        if (c.z < 0)
            pass.feeds.push_back(c);
        pass.deepest = std::min(pass.deepest, c.z);
    }
    return pass;
}

bool DrilledAt(const std::vector<Cut>& feeds, CDPoint at, double below)
{
    return std::any_of(feeds.begin(), feeds.end(), [&](const Cut& c) {
        return std::fabs(c.x - at.x) < 0.01 && std::fabs(c.y - at.y) < 0.01 && c.z < below;
    });
}

// A CAMM-GL stream read as the machine reads it: commands end at ";", "!PZ" sets the down and up
// levels in whole steps (anything else is not understood), "PD" cuts at the down level. The
// deepest level each pass cuts at, in device steps.
struct CammPass {
    int cuts = 0;
    long deepest = 0;
    std::vector<std::string> unknown;
};

CammPass ReadCamm(const std::string& text)
{
    CammPass pass;
    long down = 0;
    std::istringstream commands(text);
    const std::regex known(R"(^(IN|PA|PU|PD|PR|AA|AR|CI|VS|SP|!PZ|!VZ|!RC|!MC|!NR|!ZO|NR|DF|!ST|!FS)(.*)$)");
    for (std::string c; std::getline(commands, c, ';');) {
        c.erase(0, c.find_first_not_of("\r\n "));
        if (c.empty())
            continue;
        std::smatch m;
        if (!std::regex_match(c, m, known)) {
            pass.unknown.push_back(c);
            continue;
        }
        const std::string op = m[1];
        if (op == "!PZ" && !std::regex_match(m[2].str(), std::regex(R"(-?\d+,-?\d+)")))
            pass.unknown.push_back(c);
        else if (op == "!PZ")
            down = std::stol(m[2]);
        else if (op == "PD" && !m[2].str().empty()) {
            ++pass.cuts;
            pass.deepest = std::min(pass.deepest, down);
        }
    }
    return pass;
}

class MillToolChanges : public DrawingViewTest {
protected:
    // The board edition: Make PCB works on the board's make layers.
    MillToolChanges() : DrawingViewTest(800, 600) { edition.Profile.SelectEdition(kEditionTracora); }
    void SetUpDrawing() override
    {
        RegisterShapeKinds();
        doc->m_drawing.m_layers.EnsureBoardLayers(TRUE);
        GetDeviceList().DeleteAll();
        prompts.log = &log;
        prompts.folder = TestOutputFolder("view-toolchange");
        view->SetOutputPrompts(&prompts);
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
    }

    // A board mill: the engraver isolates and cuts the profile, the first drill drills the holes.
    CODevice* AddMill(int language, int toolChangeMode, BOOL drills)
    {
        GetDeviceList().DeleteAll();
        auto* mill = new CODevice;
        mill->m_strName = "Board Mill";
        mill->m_nKind = kDeviceMiller;
        mill->m_languageSetup.SetLanguage(language, kDeviceMiller);
        mill->CreateSetups();
        mill->m_nRoute = kRouteFile;
        mill->m_nToolChangeMode = toolChangeMode;
        auto* board = dynamic_cast<CPCBEngraveSetup*>(mill->GetBoardSetup());
        board->m_bEngraver = TRUE;
        board->m_engraver.m_dDepth = kEngraveDepth;
        board->m_bSlotDrill = FALSE;
        for (CBoardDrill& drill : board->m_drills)
            drill.m_bEnabled = FALSE;
        board->m_drills[0] = CBoardDrill{drills, 0.8, 4, 3000};
        board->m_dBoardThickness = kBoardThickness;
        GetDeviceList().Append(mill);
        GetDeviceList().m_strCurrentName = mill->m_strName;
        return mill;
    }

    // Two pads joined by a track on the component side, inside a board profile.
    void DrawBoard()
    {
        for (const CDPoint& at : kHoles) {
            auto* pad = new CPad;
            pad->SetKindDefaults(kPadCircular, 0);
            pad->m_centre = at;
            pad->m_holeDiameter = 0.8;
            pad->m_drilled = 1;
            pad->SetLayer(kLayerComponentSide, nullptr);
            pad->Recalc();
            doc->AddNewShapeOnLayer(pad, 0, kLayerComponentSide);
        }
        const CShapePen copper(kPenStylePlain, 1.0, kDefaultPenPitch, RGB(255, 0, 0), 0);
        auto* track = new CPath(&copper, nullptr, kLayerComponentSide, kPathTrack);
        track->AddSegment(new CLine(kHoles[0], kHoles[1], &copper, nullptr, kLayerComponentSide));
        track->Recalc();
        doc->AddNewShapeOnLayer(track, 0, kLayerComponentSide);
        const CShapePen thin(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        const CDPoint corners[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i)
            doc->AddNewShapeOnLayer(new CLine(corners[i], corners[(i + 1) % 4], &thin, nullptr, kLayerBoardProfile), 0,
                                    kLayerBoardProfile);
    }

    // File/Make PCB, component side only, every question answered Yes; the pass files.
    std::vector<std::string> MakeBoard(const std::string& stem)
    {
        prompts.stem = stem;
        prompts.saves.clear();
        prompts.changes.clear();
        doc->Output().toolPathsValid = FALSE;
        CScriptedAnswerer answers;
        for (int i = 0; i < 4; ++i)
            answers.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateMakeBoard)
                drive.Click(kCtlComponentSide);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        view->OnMakePCB();
        shown = answers.Shown();
        return prompts.Files();
    }

    CKVAppBase edition;
    PassFiles prompts;
    std::string log;
    std::vector<MessageRequest> shown;
};

// The first motion of every G-code program after its spindle starts is a rise in Z alone.
void ExpectRiseFirst(const std::string& program)
{
    const std::size_t start = program.find("M03");
    ASSERT_NE(start, std::string::npos) << program;
    const std::regex motion(R"(G0?[01](X|Y|Z)[^\r\n]*)");
    std::smatch m;
    const std::string after = program.substr(start);
    ASSERT_TRUE(std::regex_search(after, m, motion)) << program;
    EXPECT_EQ(m.str().find('X'), std::string::npos) << m.str() << "\n" << program;
    EXPECT_EQ(m.str().find('Y'), std::string::npos) << m.str() << "\n" << program;
}

// The tools the interpreter was told to take, in order.
std::vector<int> ToolsSelected(const std::string& moves)
{
    std::vector<int> tools;
    const std::regex select(R"(SELECT_TOOL\((\d+)\))");
    for (std::sregex_iterator it(moves.begin(), moves.end(), select), end; it != end; ++it)
        tools.push_back(std::stoi((*it)[1].str()));
    return tools;
}

// A mill whose tools are fitted by hand: Make PCB asks for each tool as the board needs it (the
// engraver, the drill, the engraver again for the profile) and each pass file is a program of
// its own holding that tool's work alone; without a drill only the engraver is asked for.
TEST_F(MillToolChanges, HandFittedToolsAreAskedForInTurnAndEachPassHoldsItsOwnWork)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    DrawBoard();
    const double drillDepth = -(kBoardThickness + 0.2);
    for (const BOOL drills : {TRUE, FALSE}) {
        SCOPED_TRACE(drills ? "with a drill" : "without a drill");
        AddMill(kLangFanuc, kToolChangeByWalks, drills);
        const std::vector<std::string> files = MakeBoard(drills ? "by-hand-drilled" : "by-hand");
        const std::vector<int> asked = drills ? std::vector<int>{100, 102, 100} : std::vector<int>{100};
        EXPECT_EQ(prompts.Asked(), asked) << log;
        ASSERT_EQ(files.size(), drills ? 4u : 2u) << log;
        std::vector<GcodePass> passes;
        for (std::size_t i = 0; i < files.size(); ++i) {
            passes.push_back(ReadGcode(prompts.Path(i + 1)));
            EXPECT_EQ(passes.back().status, 0) << passes.back().moves << "\n" << files[i];
        }
        // The first program only opens the job: no tool is in the machine yet.
        EXPECT_TRUE(passes[0].feeds.empty()) << files[0];
        for (std::size_t i = 1; i < files.size(); ++i)
            ExpectRiseFirst(files[i]);
        if (drills) {
            // The engraver isolates and spots the holes, never deeper than its spot.
            EXPECT_FALSE(passes[1].feeds.empty()) << files[1];
            EXPECT_GE(passes[1].deepest, -0.5) << files[1];
            // The drill goes through the board at both holes and cuts nothing else.
            ASSERT_FALSE(passes[2].feeds.empty()) << files[2];
            for (const CDPoint& hole : kHoles)
                EXPECT_TRUE(DrilledAt(passes[2].feeds, hole, -kBoardThickness)) << files[2];
            for (const Cut& c : passes[2].feeds)
                EXPECT_TRUE(DrilledAt({c}, kHoles[0], 0) || DrilledAt({c}, kHoles[1], 0)) << files[2];
            EXPECT_NEAR(passes[2].deepest, drillDepth, 0.1) << files[2];
            // The engraver again, for the profile through the board.
            EXPECT_DOUBLE_EQ(passes[3].deepest, -kBoardThickness) << files[3];
        } else {
            // One engraver pass isolates and cuts the profile; no hole goes through the board.
            EXPECT_DOUBLE_EQ(passes[1].deepest, -kBoardThickness) << files[1];
            for (const CDPoint& hole : kHoles)
                EXPECT_FALSE(DrilledAt(passes[1].feeds, hole, -0.6)) << files[1];
        }
    }
}

// The same board to a CAMM-GL mill fitted by hand: the drill's depth (!PZ) comes only in the
// drill's own pass, after its prompt, never under the engraver.
TEST_F(MillToolChanges, ACammGlMillFittedByHandPlungesEachToolToItsOwnDepth)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    DrawBoard();
    CODevice* mill = AddMill(kLangCammGl2, kToolChangeByWalks, TRUE);
    const double steps = mill->m_languageSetup.m_dUnitsPerMm;
    prompts.extension = ".plt";
    const std::vector<std::string> files = MakeBoard("camm-by-hand");
    EXPECT_EQ(prompts.Asked(), (std::vector<int>{100, 102, 100})) << log;
    ASSERT_EQ(files.size(), 4u) << log;
    std::vector<CammPass> passes;
    for (const std::string& file : files) {
        passes.push_back(ReadCamm(file));
        EXPECT_EQ(passes.back().unknown, std::vector<std::string>{}) << file;
    }
    EXPECT_EQ(passes[0].cuts, 0) << files[0];
    EXPECT_GT(passes[1].cuts, 0) << files[1];
    EXPECT_GE(passes[1].deepest, std::lround(-0.5 * steps)) << files[1];
    EXPECT_LT(passes[2].deepest, std::lround(-kBoardThickness * steps)) << files[2];
    EXPECT_EQ(passes[3].deepest, std::lround(-kBoardThickness * steps)) << files[3];
}

// Tools changed by the program, by the machine's own changer, or not at all: one program holds
// the whole board, read whole by the interpreter, the holes drilled through, and the tools
// selected in the board's order where the program selects them.
TEST_F(MillToolChanges, ToolsChangedWithoutTheOperatorCutTheWholeBoardInOneProgram)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    DrawBoard();
    struct Case {
        int mode;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {kToolChangeByHand, {}},
        {kToolChangeNone, {}},
        {kToolChangeCommand, {100, 102, 100}},
        {kToolChangeProgrammable, {100, 102, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tool-change mode " + std::to_string(c.mode));
        AddMill(kLangFanuc, c.mode, TRUE);
        const std::vector<std::string> files = MakeBoard("mode-" + std::to_string(c.mode));
        EXPECT_TRUE(prompts.Asked().empty()) << log;
        ASSERT_EQ(files.size(), 1u) << log;
        const GcodePass pass = ReadGcode(prompts.Path(1));
        EXPECT_EQ(pass.status, 0) << pass.moves;
        EXPECT_EQ(ToolsSelected(pass.moves), c.selected) << files[0];
        for (const CDPoint& hole : kHoles)
            EXPECT_TRUE(DrilledAt(pass.feeds, hole, -kBoardThickness)) << files[0];
        ExpectRiseFirst(files[0]);
    }
}

// File > CNC Output to a mill of two tools, the red lines cut by tool 1 and the blue by tool 2.
// Fitted by hand, tool 1 and then tool 2 are asked for, and each program after the first holds
// its own tool's lines alone at that tool's depth; changed by the program, one program holds
// both, each after its tool change.
TEST_F(MillToolChanges, CncOutputGivesEachToolItsOwnLines)
{
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);
    const CShapePen blue(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(0, 0, 255), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(30, 10), &red, nullptr, 0));
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 20), CDPoint(30, 20), &blue, nullptr, 0));
    auto cncOutput = [&](int mode, const std::string& stem) {
        CODevice* mill = AddMill(kLangFanuc, mode, FALSE);
        auto& setup = *dynamic_cast<CMillerMultiSetup*>(mill->GetDrawingSetup());
        setup.m_bMultiTool = TRUE;
        setup.m_tools.DeleteAll();
        setup.m_steps.DeleteAll();
        const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255)};
        for (int tool = 1; tool <= 2; ++tool) {
            auto* t = new CMillerTool;
            t->SetNumber(tool);
            t->SetDiameter(1);
            t->m_dHorizontalFeed = 5;
            t->m_dVerticalFeed = 2;
            t->m_dSpindleSpeed = 9000;
            t->m_dMaxDepthPerPass = 1;
            setup.m_tools.InsertById(t);
            auto* step = new CMillerStep;
            step->m_nOrder = tool;
            step->m_colour = colours[tool - 1];
            step->SetToolNumber(tool);
            step->m_dFinalDepth = -0.4 * tool;
            step->m_dClearance = 2;
            setup.m_steps.AddTail(step);
        }
        prompts.stem = stem;
        prompts.saves.clear();
        prompts.changes.clear();
        CModalDialogHook hook([&](CDialog& d) -> int { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        return prompts.Files();
    };
    // Each line's cuts: the Y of the feed moves below the surface, with their depth.
    auto cuts = [&](std::size_t file) {
        std::vector<std::pair<double, double>> out;
        for (const Cut& c : ReadGcode(prompts.Path(file)).feeds)
            out.emplace_back(c.y, c.z);
        return out;
    };

    std::vector<std::string> files = cncOutput(kToolChangeByWalks, "cnc-by-hand");
    EXPECT_EQ(prompts.Asked(), (std::vector<int>{1, 2})) << log;
    ASSERT_EQ(files.size(), 3u) << log;
    EXPECT_TRUE(cuts(1).empty()) << files[0];
    for (std::size_t file = 2; file <= 3; ++file) {
        SCOPED_TRACE("program " + std::to_string(file));
        const auto lines = cuts(file);
        ASSERT_FALSE(lines.empty()) << files[file - 1];
        const double y = file == 2 ? 10 : 20;
        for (const auto& [cutY, z] : lines) {
            EXPECT_DOUBLE_EQ(cutY, y) << files[file - 1];
            EXPECT_NEAR(z, -0.4 * static_cast<double>(file - 1), 1e-9) << files[file - 1];
        }
        EXPECT_EQ(ReadGcode(prompts.Path(file)).status, 0) << files[file - 1];
        ExpectRiseFirst(files[file - 1]);
    }

    files = cncOutput(kToolChangeProgrammable, "cnc-programmed");
    EXPECT_TRUE(prompts.Asked().empty()) << log;
    ASSERT_EQ(files.size(), 1u) << log;
    const GcodePass whole = ReadGcode(prompts.Path(1));
    EXPECT_EQ(whole.status, 0) << whole.moves;
    EXPECT_EQ(ToolsSelected(whole.moves), (std::vector<int>{1, 2})) << files[0];
    EXPECT_EQ(cuts(1).size(), 4u) << files[0];
}

// A step deeper than its tool cuts at once goes down in equal passes, the last at the step's
// depth: 2.5 at 1 a pass is three passes of 0.8333. A set-up in inches gets a program in inches,
// its feeds in inches a minute; one in millimetres a metric program.
TEST_F(MillToolChanges, DeepStepsGoDownInEqualPassesInTheUnitsOfTheSetUp)
{
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(30, 10), &red, nullptr, 0));
    struct Case {
        const char* name;
        int units;
        const char* unitLine;
        double perMm;
    };
    const Case cases[] = {{"metric", 1, "%\r\nG21\r\n", 1.0}, {"inch", 0, "%\r\nG20\r\n", 1.0 / 25.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CODevice* mill = AddMill(kLangFanuc, kToolChangeProgrammable, FALSE);
        auto& setup = *dynamic_cast<CMillerMultiSetup*>(mill->GetDrawingSetup());
        setup.m_nUnits = c.units;
        setup.m_bMultiTool = TRUE;
        setup.m_tools.DeleteAll();
        setup.m_steps.DeleteAll();
        auto* tool = new CMillerTool;
        tool->SetNumber(1);
        tool->SetDiameter(1);
        tool->m_dHorizontalFeed = 5;
        tool->m_dVerticalFeed = 2;
        tool->m_dSpindleSpeed = 9000;
        tool->m_dMaxDepthPerPass = 1;
        setup.m_tools.InsertById(tool);
        auto* step = new CMillerStep;
        step->m_nOrder = 1;
        step->m_colour = RGB(255, 0, 0);
        step->SetToolNumber(1);
        step->m_dFinalDepth = -2.5;
        step->m_dClearance = 2;
        setup.m_steps.AddTail(step);
        prompts.stem = std::string("even-passes-") + c.name;
        prompts.saves.clear();
        CModalDialogHook hook([&](CDialog& d) -> int { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        const std::vector<std::string> files = prompts.Files();
        ASSERT_EQ(files.size(), 1u) << log;
        EXPECT_EQ(files[0].rfind(c.unitLine, 0), 0u) << files[0];
        // The job's units are the job's: the machine's own language setting stays as it was.
        EXPECT_DOUBLE_EQ(mill->m_languageSetup.m_dUnitsPerMm, 1.0);
        const GcodePass pass = ReadGcode(prompts.Path(1));
        ASSERT_EQ(pass.status, 0) << pass.moves;
        // The depths the line is cut at: where the feeds reach its far end.
        std::vector<double> depths;
        for (const Cut& cut : pass.feeds) {
            EXPECT_NEAR(cut.y, 10 * c.perMm, 1e-4) << files[0];
            if (std::fabs(cut.x - 30 * c.perMm) < 1e-4)
                depths.push_back(cut.z);
        }
        const double want[] = {-2.5 / 3, -5.0 / 3, -2.5};
        ASSERT_EQ(depths.size(), std::size(want)) << pass.moves;
        for (std::size_t i = 0; i < depths.size(); ++i)
            EXPECT_NEAR(depths[i], want[i] * c.perMm, 1e-4) << pass.moves;
        // The tool's 5 mm a second along the line.
        const std::string feed = "SET_FEED_RATE(" + std::to_string(300 * c.perMm).substr(0, 6);
        EXPECT_NE(pass.moves.find(feed), std::string::npos) << feed << "\n" << pass.moves;
    }
}

// An Imperial set-up on every mill language in real numbers. A program that says its units is in
// inches and says so; one that cannot say them (Emco) stays in millimetres, which its control
// is set to read: read that way, its cut is the drawing's line at its depth.
TEST_F(MillToolChanges, AnImperialSetUpGivesInchesOnlyToProgramsThatSaySo)
{
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(30, 10), &red, nullptr, 0));
    struct Case {
        int language;
        const char* unitsWord;   // empty: the program has none and stays metric
        const char* lineEnd;     // the line's far end as the program writes it
    };
    const Case cases[] = {
        {kLangDenfordGnc, "metric=FALSE", "x=1.181"}, {kLangEmco, "", "X30"},
        {kLangRoradeDiz700, "G20", "X1.1811"},         {kLangDenfordFnc, "G20", "X1.181"},
        {kLangFanuc, "G20", "X1.1811"},                {kLangRoradeDiz1000, "G20", "X1.1811"},
    };
    const std::regex unitsWords(R"((^|[^0-9.])(G2[01]|G7[01])([^0-9]|$)|metric=)");
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        ASSERT_TRUE(TraitsOf(c.language).realCoords);
        EXPECT_EQ(TraitsOf(c.language).unitsWord, *c.unitsWord != 0);
        CODevice* mill = AddMill(c.language, kToolChangeNone, FALSE);
        auto& setup = *dynamic_cast<CMillerMultiSetup*>(mill->GetDrawingSetup());
        setup.m_nUnits = kSetupUnitsImperial;
        setup.m_bMultiTool = FALSE;
        setup.m_singleTool.SetNumber(1);
        setup.m_singleTool.SetDiameter(1);
        setup.m_singleTool.m_dMaxDepthPerPass = 1;
        setup.m_singleStep.m_dFinalDepth = -0.5;
        prompts.stem = "imperial-" + std::to_string(c.language);
        prompts.saves.clear();
        CModalDialogHook hook([&](CDialog& d) -> int { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        const std::vector<std::string> files = prompts.Files();
        ASSERT_EQ(files.size(), 1u) << log;
        const std::string& program = files[0];
        if (*c.unitsWord)
            EXPECT_NE(program.find(c.unitsWord), std::string::npos) << program;
        else
            EXPECT_FALSE(std::regex_search(program, unitsWords)) << program;
        EXPECT_NE(program.find(c.lineEnd), std::string::npos) << program;
        if (c.language != kLangEmco || !HaveProgram("rs274"))
            continue;
        // The Emco control reads millimetres.
        const fs::path asRead = prompts.folder / "imperial-emco-as-read.ngc";
        std::ofstream(asRead, std::ios::binary) << "G21\r\n" << program;
        const GcodePass pass = ReadGcode(asRead);
        ASSERT_EQ(pass.status, 0) << pass.moves;
        ASSERT_FALSE(pass.feeds.empty()) << pass.moves;
        for (const Cut& cut : pass.feeds) {
            EXPECT_NEAR(cut.y, 10, 1e-6) << pass.moves;
            EXPECT_GE(cut.x, 10 - 1e-6) << pass.moves;
            EXPECT_LE(cut.x, 30 + 1e-6) << pass.moves;
        }
        EXPECT_NEAR(pass.deepest, -0.5, 1e-6) << pass.moves;
    }
}

// A mill linked to its maker's control software: the job goes where that software, run under the
// Windows layer here, reads it, and no file of the Windows name appears in the working folder.
TEST_F(MillToolChanges, ALinkJobIsWrittenWhereThePartnerSoftwareReadsIt)
{
    const fs::path layer = TestOutputFolder("view-toolchange") / "windows-layer";
    const char* before = std::getenv("WINEPREFIX");
    const std::string kept = before ? before : "";
    setenv("WINEPREFIX", layer.c_str(), 1);
    struct Case {
        int language;
        const char* windowsName;
        fs::path written;
        const char* lineEnd;   // how the program writes the end of the line
    } const cases[] = {
        {kLangEmco, "C:\\WinNC32\\easycycle.m\\prog\\000001.pim", fs::path("WinNC32") / "easycycle.m" / "prog" / "000001.pim",
         "X30"},
        {kLangDenfordGnc, "C:\\DENFORD\\DATA\\GENERIC.GNC", fs::path("DENFORD") / "DATA" / "GENERIC.GNC", "x=30.000"},
    };
    const CShapePen red(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(30, 10), &red, nullptr, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsName);
        fs::remove_all(layer);
        const fs::path written = layer / "drive_c" / c.written;
        fs::create_directories(written.parent_path());
        CODevice* mill = AddMill(c.language, kToolChangeNone, FALSE);
        mill->m_nRoute = kRouteMachineControl;
        auto& setup = *dynamic_cast<CMillerMultiSetup*>(mill->GetDrawingSetup());
        setup.m_bMultiTool = FALSE;
        setup.m_singleStep.m_dFinalDepth = -0.5;
        fs::remove(c.windowsName);
        {
            // The partner program itself is not installed here: its start failure is answered.
            CScriptedAnswerer answers;
            CModalDialogHook hook([&](CDialog& d) -> int { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
            view->RunCNCOutput();
        }
        EXPECT_FALSE(fs::exists(c.windowsName));
        const std::string program = ReadFile(written);
        EXPECT_NE(program.find(c.lineEnd), std::string::npos) << program;
    }
    if (before)
        setenv("WINEPREFIX", kept.c_str(), 1);
    else
        unsetenv("WINEPREFIX");
}

// Run by toolchange_queue_test.sh against a private spooler whose raw queue it names: the same
// board goes to files and then to the queue; the script checks that the machine behind the queue
// received the files' programs, each pass a job of its own.
TEST_F(MillToolChanges, ThroughARawQueueEveryPassIsAJobOfItsOwn)
{
    const char* queue = std::getenv("OSTRELA_RAW_QUEUE");
    const char* reference = std::getenv("OSTRELA_EXPECTED_STREAM");
    if (!queue || !reference)
        GTEST_SKIP() << "needs the private spooler of toolchange_queue_test.sh";
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    DrawBoard();
    CODevice* mill = AddMill(kLangFanuc, kToolChangeByWalks, TRUE);
    const std::vector<std::string> files = MakeBoard("queue-reference");
    ASSERT_EQ(files.size(), 4u) << log;
    std::ofstream stream(reference, std::ios::binary);
    for (const std::string& file : files) {
        EXPECT_FALSE(file.empty());
        stream << file;
    }
    stream.close();

    mill->m_nRoute = kRouteSpooler;
    mill->m_strPrinterName = queue;
    MakeBoard("queue");
    EXPECT_EQ(prompts.Asked(), (std::vector<int>{100, 102, 100})) << log;
    EXPECT_TRUE(prompts.saves.empty()) << log;
    // Nothing went wrong on the way: no report of the spooler or of the job.
    for (const MessageRequest& m : shown)
        EXPECT_EQ(m.text.Find("Printer"), -1) << m.text.c_str();
}

}  // namespace
