// File > CNC Output and Make PCB as a machinist meets them in the job they write: a pen plotter
// taking each pen once, the CNC Offset, the curve tightness, a cutter's score and cut passes, and
// a tiled job kept on its tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "dialogs/output/outputdlgids.h"
#include "dialogs/output/outputprompts.h"
#include "dialogs/setup/printerpageopt.h"
#include "document/core/docprintvalues.h"
#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/factorydefaults.h"
#include "output/odevices.h"
#include "output/plotterlanguagecodes.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/printloop.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

constexpr double kStepsPerMm = 40.0;   // HP-GL plotter units

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every "PU" or "PD" coordinate pair of an HP-GL stream, in order.
std::vector<std::pair<long, long>> PenPoints(const std::string& text)
{
    std::vector<std::pair<long, long>> out;
    static const std::regex command("P[UD]([-0-9,]*);");
    static const std::regex pair("(-?[0-9]+),(-?[0-9]+)");
    for (std::sregex_iterator it(text.begin(), text.end(), command), end; it != end; ++it) {
        const std::string args = (*it)[1].str();
        for (std::sregex_iterator p(args.begin(), args.end(), pair); p != end; ++p)
            out.emplace_back(std::stol((*p)[1].str()), std::stol((*p)[2].str()));
    }
    return out;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Every pass asked for its file gets a file of its own, numbered from 1.
struct NumberedFiles : outputtest::FakePrompts {
    BOOL AskOutputFile(COutputFileRequest& request) override
    {
        BOOL answer = FakePrompts::AskOutputFile(request);
        request.path = CString((folder / (stem + "-" + std::to_string(saves.size()) + ".plt")).string());
        return answer;
    }
    fs::path folder;
    std::string stem;
};

class MachineOutputInTheView : public DrawingViewTest {
protected:
    MachineOutputInTheView() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        keptOptions = SetupOptions();
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        device = new CODevice;
        device->m_strName = "Four Pen Plotter";
        device->m_nKind = kDevicePenPlotter;
        device->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
        device->m_nLowestPen = 1;
        device->m_nHighestPen = 4;
        device->CreateSetups();
        device->m_nRoute = kRouteFile;
        device->m_nToolChangeMode = 3;
        list.Append(device);
        list.m_strCurrentName = device->m_strName;
        prompts.log = &log;
        prompts.folder = TestOutputFolder("view-output");
        view->SetOutputPrompts(&prompts);
        display = doc->Display();
        keptTightness = {display->m_cncUseTightness, display->m_cncTightness};
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
        SetupOptions() = keptOptions;
        display->m_cncUseTightness = keptTightness.first;
        display->m_cncTightness = keptTightness.second;
    }
    CPlotterSetup& Plotter() { return *dynamic_cast<CPlotterSetup*>(device->GetDrawingSetup()); }
    void AddLine(CDPoint from, CDPoint to, COLORREF colour, int layer = 0)
    {
        const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, colour, 0);
        doc->m_drawing.AddShape(new CLine(from, to, &pen, nullptr, layer));
    }
    // File > CNC Output, every dialog confirmed (Tile ticked when asked); the files written, one a
    // pass.
    std::vector<std::string> CncOutput(const std::string& stem, bool tile = false, bool cropMarks = false)
    {
        prompts.stem = stem;
        prompts.saves.clear();
        log.clear();
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (tile && drive.IsVisible(kCtlTile) && !drive.IsChecked(kCtlTile))
                drive.Click(kCtlTile);
            if (tile && drive.IsVisible(kCtlTileCropMarks) && drive.IsChecked(kCtlTileCropMarks) != cropMarks)
                drive.Click(kCtlTileCropMarks);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        std::vector<std::string> files;
        for (std::size_t i = 1; i <= prompts.saves.size(); ++i)
            files.push_back(ReadFile(prompts.folder / (stem + "-" + std::to_string(i) + ".plt")));
        return files;
    }

    CODevice* device = nullptr;
    NumberedFiles prompts;
    std::string log;
    CDrawDisplay* display = nullptr;
    std::pair<int, double> keptTightness;
    CSetupOptions keptOptions;
};

// Six lines in pens 1, 2, 3, 4, 1, 2: a plotter that sorts its pens takes each once and draws all
// of its lines with it; without sorting the pens follow the drawing. Changed by hand, the pens
// are asked for once each.
TEST_F(MachineOutputInTheView, APlotterSortingItsPensTakesEachPenOnce)
{
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int pen = 1; pen <= 4; ++pen)
        Plotter().m_pens.FindById(pen)->m_colour = colours[pen - 1];
    Plotter().m_bPenChange = TRUE;
    const int order[] = {1, 2, 3, 4, 1, 2};
    for (int i = 0; i < 6; ++i)
        AddLine(CDPoint(10, 10 + 10 * i), CDPoint(60, 10 + 10 * i), colours[order[i] - 1]);

    struct Case {
        BOOL sorting;
        std::vector<int> pens;
    };
    const Case cases[] = {{TRUE, {1, 2, 3, 4}}, {FALSE, {1, 2, 3, 4, 1, 2}}};
    const std::regex select("SP([0-9]+);");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorting ? "sorted" : "in drawing order");
        Plotter().m_bPenSorting = c.sorting;
        device->m_nToolChangeMode = 3;
        const std::vector<std::string> files = CncOutput(c.sorting ? "sorted" : "unsorted");
        ASSERT_EQ(files.size(), 1u);
        std::vector<int> pens;
        for (std::sregex_iterator it(files[0].begin(), files[0].end(), select), end; it != end; ++it)
            pens.push_back(std::stoi((*it)[1].str()));
        EXPECT_EQ(pens, c.pens) << files[0];
        // Each pen still draws every line of its own.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Count(files[0], "PD2400," + std::to_string(static_cast<int>((10 + 10 * i) * kStepsPerMm)) + ";"),
                      1)
                << i << "\n" << files[0];

        // The same job with the pens changed by hand.
        device->m_nToolChangeMode = 0;
        prompts.changes.clear();
        CncOutput(c.sorting ? "sorted-by-hand" : "unsorted-by-hand");
        std::vector<int> asked;
        for (const CChangeRequest& r : prompts.changes)
            asked.push_back(r.number);
        EXPECT_EQ(asked, c.pens) << log;
    }
}

// File > CNC Offset... moves every coordinate of CNC Output and Make PCB by the offset, and
// nothing else changes.
TEST_F(MachineOutputInTheView, CncOffsetMovesEveryCoordinateOfBothCommands)
{
    device->m_nKind = kDeviceMiller;
    device->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
    device->CreateSetups();
    AddLine(CDPoint(20, 50), CDPoint(70, 50), 0, kLayerMakeComponentSide);
    AddLine(CDPoint(30, 20), CDPoint(60, 40), 0);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;
    const fs::path file = TestOutputFolder("view-output") / "offset.nc";
    view->SetOutputPrompts(nullptr);
    outputtest::FakePrompts single;
    single.log = &log;
    single.savePath = CString(file.string());
    view->SetOutputPrompts(&single);
    auto run = [&](bool board, double offset) {
        SetupOptions().outputOffsetX = offset;
        SetupOptions().outputOffsetY = offset;
        fs::remove(file);
        CScriptedAnswerer answers;
        if (board)
            answers.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (board)
                drive.Click(kCtlComponentSide);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        if (board)
            view->OnMakePCB();
        else
            view->OnCNCOutput();
        return ReadFile(file);
    };
    const std::regex word("([XY])(-?[0-9.]+)");
    auto values = [&](const std::string& text) {
        std::vector<double> out;
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            out.push_back(std::atof((*it)[2].str().c_str()));
        return out;
    };
    for (const bool board : {true, false}) {
        SCOPED_TRACE(board ? "Make PCB" : "CNC Output");
        std::string plain = run(board, 0.0);
        std::string moved = run(board, 5.0);
        // The park position is the machine's own, not the drawing's.
        const std::string park = "G00X0Y0";
        for (std::string* text : {&plain, &moved}) {
            const std::size_t at = text->rfind(park);
            ASSERT_NE(at, std::string::npos) << *text;
            text->erase(at, park.size());
        }
        const std::vector<double> a = values(plain), b = values(moved);
        ASSERT_GE(a.size(), 4u) << plain;
        ASSERT_EQ(a.size(), b.size()) << plain << "\n" << moved;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(b[i], a[i] + 5.0, 1e-6) << i << "\n" << plain << "\n" << moved;
        EXPECT_EQ(std::regex_replace(plain, word, "$1"), std::regex_replace(moved, word, "$1"));
    }
    view->SetOutputPrompts(&prompts);
}

// A curve reaches the plotter as chords no further from it than the CNC curve tightness: the
// tighter the value, the more chords.
TEST_F(MachineOutputInTheView, TighterCurveTightnessCutsACurveIntoMoreChords)
{
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    auto* curve = new CCurve(kCurveBezier, kCurveCubic, &pen, nullptr, 0);
    const CDPoint controls[4] = {{10, 10}, {10, 90}, {90, 90}, {90, 10}};
    curve->SetPoints(controls);
    curve->Recalc();
    doc->m_drawing.AddShape(curve);
    display->m_cncUseTightness = 1;
    auto chords = [&](double tightness) {
        display->m_cncTightness = tightness;
        const std::vector<std::string> files = CncOutput("tightness");
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? 0u : PenPoints(files[0]).size();
    };
    const std::size_t loose = chords(2.0);
    const std::size_t fine = chords(0.1);
    const std::size_t finest = chords(0.01);
    EXPECT_GT(loose, 2u);
    EXPECT_GT(fine, loose);
    EXPECT_GT(finest, fine);
}

// A cutter cutting by colour scores its score lines and cuts its cut lines, each as often as
// the set-up asks and the score lines first; lines of other colours are left alone. Cutting all,
// every line is cut the cut-all number of times.
TEST_F(MachineOutputInTheView, CutterScoresAndCutsEachLineAsOftenAsItsSetupAsks)
{
    device->m_strName = "Card Cutter";
    device->m_nKind = kDeviceCutter;
    device->m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
    device->CreateSetups();
    GetDeviceList().m_strCurrentName = device->m_strName;
    ASSERT_EQ(Plotter().m_nOutputMode, kOutputCutterOnly);
    AddLine(CDPoint(10, 10), CDPoint(40, 10), RGB(0, 0, 0));     // scored
    AddLine(CDPoint(10, 20), CDPoint(50, 20), RGB(255, 0, 0));   // cut
    AddLine(CDPoint(10, 30), CDPoint(60, 30), RGB(0, 0, 255));   // neither
    const std::string scored = "PD1600,400;", cut = "PD2000,800;", other = "PD2400,1200;";

    Plotter().m_nCutByColour = 1;
    Plotter().m_bScoreLines = TRUE;
    Plotter().m_bCutLines = TRUE;
    Plotter().m_score.m_colour = RGB(0, 0, 0);
    Plotter().m_score.m_nPasses = 2;
    Plotter().m_cut.m_colour = RGB(255, 0, 0);
    Plotter().m_cut.m_nPasses = 3;
    std::vector<std::string> files = CncOutput("score-and-cut");
    ASSERT_EQ(files.size(), 1u);
    const std::string& byColour = files[0];
    EXPECT_EQ(Count(byColour, scored), 2) << byColour;
    EXPECT_EQ(Count(byColour, cut), 3) << byColour;
    EXPECT_EQ(Count(byColour, other), 0) << byColour;
    EXPECT_LT(byColour.rfind(scored), byColour.find(cut)) << byColour;

    Plotter().m_bCutLines = FALSE;
    files = CncOutput("score-only");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Count(files[0], scored), 2) << files[0];
    EXPECT_EQ(Count(files[0], cut), 0) << files[0];

    Plotter().m_nCutByColour = 0;
    Plotter().m_cutAll.m_nPasses = 2;
    files = CncOutput("cut-all");
    ASSERT_EQ(files.size(), 1u);
    for (const std::string& line : {scored, cut, other})
        EXPECT_EQ(Count(files[0], line), 2) << line << "\n" << files[0];
}

// A cutter whose force is set by hand stops before each kind of line for its force. The prompt
// names the cutter and the pass it is set for, never a pen: the score lines, then the cut lines.
TEST_F(MachineOutputInTheView, AHandSetCutterIsAskedForTheForceOfEachCuttingPass)
{
    device->m_strName = "Hand Cutter";
    device->m_nKind = kDeviceCutter;
    device->m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
    device->CreateSetups();
    device->m_nPressureControl = writer::kPressureByWalks;
    device->m_nToolChangeMode = writer::kToolChangeByWalks;
    GetDeviceList().m_strCurrentName = device->m_strName;
    ASSERT_EQ(Plotter().m_nOutputMode, kOutputCutterOnly);
    AddLine(CDPoint(10, 10), CDPoint(40, 10), RGB(0, 0, 0));
    AddLine(CDPoint(10, 20), CDPoint(50, 20), RGB(255, 0, 0));
    Plotter().m_nCutByColour = 1;
    Plotter().m_bScoreLines = TRUE;
    Plotter().m_bCutLines = TRUE;
    Plotter().m_score.m_colour = RGB(0, 0, 0);
    Plotter().m_score.m_dForce = 80;
    Plotter().m_cut.m_colour = RGB(255, 0, 0);
    Plotter().m_cut.m_dForce = 200;

    // The program's own prompts, answered as the operator would.
    view->SetOutputPrompts(nullptr);
    std::vector<std::pair<std::string, std::string>> asked;
    int files = 0;
    const fs::path folder = TestOutputFolder("view-output");
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* save = dynamic_cast<CFileDialog*>(&d)) {
            save->SetResult((folder / ("hand-cutter-" + std::to_string(++files) + ".plt")).string().c_str());
            return IDOK;
        }
        CDialogDriver drive(d);
        if (dynamic_cast<CPenPresChangeDlg*>(&d))
            asked.emplace_back(drive.Text(kCtlFitLine).str(), drive.Text(kCtlSetLine).str());
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(view->RunCNCOutput(), 1);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"FIT CUTTER for colour", "SET the force for score lines"},
        {"FIT CUTTER for colour", "SET the force for cut lines"},
    };
    EXPECT_EQ(asked, want);
}

// A pen-and-cutter machine whose force is set by hand stops before each walk for what that walk
// uses, in every output mode: a pen and its force where pens draw, the cutter and the cutting
// force where the walk cuts. The cutter's score and cut lines by colour are asked for above.
TEST_F(MachineOutputInTheView, AHandSetPenAndCutterMachineAsksForWhatEachWalkUses)
{
    device->m_strName = "Pen and Cutter";
    device->m_nKind = kDeviceCutter;
    device->m_languageSetup.SetLanguage(kLangCammGl3, kDeviceCutter);
    device->m_nLowestPen = 1;
    device->m_nHighestPen = 8;
    device->CreateSetups();
    device->m_nPressureControl = writer::kPressureByWalks;
    device->m_nToolChangeMode = writer::kToolChangeByWalks;
    GetDeviceList().m_strCurrentName = device->m_strName;
    Plotter().m_nCutterNumber = 9;
    // Two pens at one force: each is asked for once, with no empty walk between.
    Plotter().m_pens.FindById(1)->m_colour = RGB(0, 0, 0);
    Plotter().m_pens.FindById(2)->m_colour = RGB(255, 0, 0);
    Plotter().m_bGlobalForce = TRUE;
    Plotter().m_bPenChange = TRUE;
    Plotter().m_cutAll.m_dForce = 150;
    AddLine(CDPoint(10, 10), CDPoint(40, 10), RGB(0, 0, 0));
    AddLine(CDPoint(10, 20), CDPoint(50, 20), RGB(255, 0, 0));

    using Prompt = std::pair<std::string, std::string>;
    const Prompt cutting{"FIT CUTTER for colour", "SET the force for cutting"};
    struct Case {
        int mode;
        const char* name;
        std::vector<Prompt> want;
    };
    const Case cases[] = {
        {kOutputPensOnly, "pens only",
         {{"FIT PEN 1", "SET the force for this pen"}, {"FIT PEN 2", "SET the force for this pen"}}},
        {kOutputPensThenCutter, "pens then cutter", {cutting}},
        // Cutting every line alike, the cutter keeps the one force the job started with.
        {kOutputCutterOnly, "cutter only", {}},
    };
    view->SetOutputPrompts(nullptr);
    const fs::path folder = TestOutputFolder("view-output");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plotter().m_nOutputMode = c.mode;
        std::vector<Prompt> asked;
        int files = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* save = dynamic_cast<CFileDialog*>(&d)) {
                save->SetResult((folder / ("pen-and-cutter-" + std::to_string(++files) + ".plt")).string().c_str());
                return IDOK;
            }
            CDialogDriver drive(d);
            if (dynamic_cast<CPenPresChangeDlg*>(&d))
                asked.emplace_back(drive.Text(kCtlFitLine).str(), drive.Text(kCtlSetLine).str());
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(view->RunCNCOutput(), 1);
        EXPECT_EQ(asked, c.want);
    }
}

void UseTilingCutter(CODevice* device, COrlaDoc* doc)
{
    device->m_strName = "Tiling Cutter";
    device->m_nKind = kDeviceCutter;
    device->m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
    device->CreateSetups();
    device->m_bTiling = TRUE;
    device->m_bCropMarks = TRUE;
    device->CurrentMedium().m_dWorkWidth = 600;
    device->CurrentMedium().m_dWorkHeight = 400;
    device->CurrentMedium().m_dTileWidth = 259;
    device->CurrentMedium().m_dTileHeight = 400;
    GetDeviceList().m_strCurrentName = device->m_strName;
    doc->m_drawSet.m_sheet.m_width = 500;
    doc->m_drawSet.m_sheet.m_height = 300;
    doc->m_drawSet.m_deviceSheet.m_width = 500;
    doc->m_drawSet.m_deviceSheet.m_height = 300;
    doc->UpdateSheetGeometry(1);
}

// Crop marks stand in a margin round every tile: the job makes the tiles the tile options count
// with that margin, each drawing its part of a line across the whole sheet, and every mark of a
// tile lies on that tile's media.
TEST_F(MachineOutputInTheView, ATiledJobWithCropMarksMakesTheTilesTheOptionsCount)
{
    UseTilingCutter(device, doc);
    const CDRect sheet = doc->m_sheetRect;
    AddLine(CDPoint(sheet.left, sheet.bottom + 150), CDPoint(sheet.right, sheet.bottom + 150), 0);
    const long across = static_cast<long>(259 * kStepsPerMm), up = static_cast<long>(400 * kStepsPerMm);
    const long margin = static_cast<long>(kCropMarkMargin * kStepsPerMm);
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "crop marks" : "no marks");
        const std::vector<std::string> files = CncOutput(marks ? "tiles-marked" : "tiles-plain", true, marks);
        const CDocPrintValues& counted = doc->Output().printValues;
        // 500 mm over 259 mm tiles, or over the 243 mm the margins leave.
        EXPECT_EQ(counted.tileColumns, marks ? 3 : 2);
        ASSERT_EQ(files.size(), static_cast<std::size_t>(counted.tileColumns * counted.tileRows)) << log;
        for (std::size_t tile = 0; tile < files.size(); ++tile) {
            SCOPED_TRACE("tile " + std::to_string(tile + 1));
            const std::string& job = files[tile];
            const auto points = PenPoints(job.substr(0, job.rfind("PU")));
            // The line's part on this tile is drawn, above the margin when there are marks.
            const long lineY = static_cast<long>(150 * kStepsPerMm) + (marks ? margin : 0);
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const auto& p) { return p.second == lineY; }))
                << job;
            for (const auto& [x, y] : points) {
                EXPECT_GE(x, 0) << job;
                EXPECT_LE(x, across) << job;
                EXPECT_GE(y, 0) << job;
                EXPECT_LE(y, up) << job;
            }
        }
    }
}

// A 500 x 300 mm sheet on 259 mm tiles: what each tile's job draws lies on that tile, the line
// crossing the tiles' edge cut there in both.
TEST_F(MachineOutputInTheView, EveryCoordinateOfATiledJobLiesOnItsTile)
{
    device->m_strName = "Tiling Cutter";
    device->m_nKind = kDeviceCutter;
    device->m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
    device->CreateSetups();
    device->m_bTiling = TRUE;
    device->CurrentMedium().m_dWorkWidth = 600;
    device->CurrentMedium().m_dWorkHeight = 400;
    device->CurrentMedium().m_dTileWidth = 259;
    device->CurrentMedium().m_dTileHeight = 400;
    GetDeviceList().m_strCurrentName = device->m_strName;
    doc->m_drawSet.m_sheet.m_width = 500;
    doc->m_drawSet.m_sheet.m_height = 300;
    doc->m_drawSet.m_deviceSheet.m_width = 500;
    doc->m_drawSet.m_deviceSheet.m_height = 300;
    doc->UpdateSheetGeometry(1);
    const CDRect sheet = doc->m_sheetRect;
    ASSERT_NEAR(sheet.Width(), 500.0, 1e-9);
    AddLine(CDPoint(sheet.left + 10, sheet.bottom + 10), CDPoint(sheet.left + 450, sheet.bottom + 250), 0);

    const std::vector<std::string> files = CncOutput("tiles", true);
    ASSERT_EQ(files.size(), 2u) << log;
    const long across = static_cast<long>(259 * kStepsPerMm), up = static_cast<long>(400 * kStepsPerMm);
    for (std::size_t tile = 0; tile < files.size(); ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile + 1));
        // The job ends with the cutter's move to its own park position, off the drawing.
        const std::string& job = files[tile];
        const auto points = PenPoints(job.substr(0, job.rfind("PU")));
        ASSERT_FALSE(points.empty()) << job;
        for (const auto& [x, y] : points) {
            EXPECT_GE(x, 0) << files[tile];
            EXPECT_LE(x, across) << files[tile];
            EXPECT_GE(y, 0) << files[tile];
            EXPECT_LE(y, up) << files[tile];
        }
    }
    // The line leaves the first tile and enters the second at its edge, 259 mm from the sheet's
    // left side, where it has risen 249 mm x 240 / 440 above its start.
    const long edgeY = static_cast<long>(std::lround((10 + 249.0 * 240.0 / 440.0) * kStepsPerMm));
    const auto first = PenPoints(files[0]), second = PenPoints(files[1]);
    EXPECT_TRUE(std::any_of(first.begin(), first.end(),
                            [&](const auto& p) { return p.first == across && std::labs(p.second - edgeY) <= 1; }))
        << files[0];
    EXPECT_TRUE(std::any_of(second.begin(), second.end(),
                            [&](const auto& p) { return p.first == 0 && std::labs(p.second - edgeY) <= 1; }))
        << files[1];
}

}  // namespace

namespace {

// File > Print Options...'s offsets move the printed image on the paper by as much.
TEST_F(MachineOutputInTheView, PrintOptionsOffsetsMoveThePrintedImage)
{
    doc->m_scale = 1.0;
    doc->m_drawVar.m_printPercent = 50.0;
    doc->Output().printValues.centre = FALSE;
    doc->Output().printValues.tiling = FALSE;
    auto origin = [&](double offset) {
        SetupOptions().printOffsetX = offset;
        SetupOptions().printOffsetY = offset;
        EXPECT_TRUE(view->SetPrintMapping(nullptr));
        return doc->Output().printValues.printOrigin;
    };
    const CDPoint plain = origin(0.0);
    const CDPoint moved = origin(10.0);
    // 10 mm of paper at half size is 20 mm of drawing, right and down the page.
    EXPECT_NEAR(moved.x, plain.x - 20.0, 1e-9);
    EXPECT_NEAR(moved.y, plain.y + 20.0, 1e-9);
}

}  // namespace

namespace {

// Dark pixels of a greyscale picture that pdftoppm renders of a PDF's first page; -1 without
// pdftoppm.
long DarkPixelsOfPdf(const fs::path& pdf)
{
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string command = "pdftoppm -r 100 -gray -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    long dark = 0;
    for (long i = 0; i < static_cast<long>(width) * height && in; ++i)
        if (static_cast<unsigned char>(in.get()) < 128)
            ++dark;
    return dark;
}

// File > Print Options... "Replace with thick line width:" prints a fine line at that width.
TEST_F(MachineOutputInTheView, PrintOptionsPrintFineLinesAtTheThickWidth)
{
    doc->m_scale = 1.0;
    doc->m_sheetRect = CDRect(0, 100, 100, 0);
    view->SetDisplayMode(kPrintOutlinesOnly);
    doc->m_drawVar.m_printPercent = 100.0;
    doc->Output().printValues.centre = FALSE;
    doc->Output().printValues.pageWidth = 100;
    doc->Output().printValues.pageHeight = 100;
    SetPrintSetupPage(100, 100);
    const CShapePen fine(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(10, 50), CDPoint(90, 50), &fine, nullptr, 0));
    const fs::path folder = TestOutputFolder("view-output");
    auto ink = [&](int mode) {
        SetupOptions().fineLineMode = mode;
        SetupOptions().fineLineWidth = 2.0;
        const fs::path pdf = folder / (mode == kFineLineThick ? "thick.pdf" : "fine.pdf");
        fs::remove(pdf);
        CPrintInfo info;
        info.m_pd.m_outputFile = pdf.string().c_str();
        EXPECT_TRUE(RunPrintLoop(view, &info));
        return DarkPixelsOfPdf(pdf);
    };
    const long asFine = ink(kFineLineAsIs);
    if (asFine < 0)
        GTEST_SKIP() << "pdftoppm is missing";
    const long asThick = ink(kFineLineThick);
    EXPECT_GT(asFine, 0);
    // 80 mm of line at 100 pixels an inch: 2 mm wide is some 8 rows of pixels.
    EXPECT_GT(asThick, 4 * asFine);
}

}  // namespace
