// File/Make PCB and CNC Output on a real drawing view: the output dialog in board mode, the
// side's make layer collected into the job, the device kept in the drawing, the layout records
// checked against the device list, and the edition's CNC Output template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/support/externaltools.h"
#include "dialogs/board/boarddlgids.h"
#include "dialogs/board/pcbplotsetupdlg.h"
#include "dialogs/output/ofilldlg.h"
#include "dialogs/output/outputdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "board/pad.h"
#include "dialogs/output/rolandopasdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "document/core/makepcbconst.h"
#include "board/padconst.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/printloop.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "document/settings/globalobjects.h"
#include "document/settings/settingsenv.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/drawingview.h"
#include "tests/support/storedfixture.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/cncoutput_view.h"
#include "view/orlaview.h"

// The document class the view test frame opens.
namespace {

constexpr UINT IDS_OUTPUT_SOLDER_SIDE = 1109;
constexpr UINT IDS_OUTPUT_COMPONENT_SIDE = 1111;
constexpr UINT IDS_MACHINING_FILE_NOTE = 18045;
constexpr UINT IDS_NOTHING_ON_MAKE_LAYERS = 1113;
constexpr UINT IDS_COPPER_OUTSIDE_SHEET = 62490;

// The global device list holds one HP-GL plotter writing files, and nothing else, for the test.
class CPlotterList {
public:
    CPlotterList()
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        auto* device = new CODevice;
        device->m_strName = "Board Plotter";
        device->m_nKind = kDevicePenPlotter;
        device->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
        device->CreateSetups();
        device->m_nRoute = kRouteFile;
        device->m_nToolChangeMode = 3;
        list.Append(device);
        list.m_strCurrentName = device->m_strName;
    }
    ~CPlotterList() { GetDeviceList().DeleteAll(); }
    CPlotterList(const CPlotterList&) = delete;
    CPlotterList& operator=(const CPlotterList&) = delete;
};

class OutputCommandInTheView : public DrawingViewTest {
protected:
    OutputCommandInTheView() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
    }
    void TearDownDrawing() override { view->SetOutputPrompts(nullptr); }
    void AddLine(CDPoint from, CDPoint to, int layer, COLORREF colour = 0)
    {
        const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, colour, 0);
        doc->m_drawing.AddShape(new CLine(from, to, &pen, nullptr, layer));
    }
    // Runs File/Make PCB with the dialog answered by the script.
    void RunMakePcb(const std::function<int(CDialogDriver&, CDialog&)>& script)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            return script(drive, d);
        });
        view->OnMakePCB();
    }

    CPlotterList devices;
    outputtest::FakePrompts prompts;
    std::string log;
};

// "Output to file" is the drawing's: the dialog starts from the drawing's choice and keeps the
// choice the user confirms, so that it is saved with the drawing and its default setup.
TEST_F(OutputCommandInTheView, OutputToFileIsKeptWithTheDrawing)
{
    AddLine(CDPoint(10, 10), CDPoint(60, 10), kLayerMakeComponentSide);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;
    doc->m_drawVar.m_outputToFile = 1;
    for (const BOOL untick : {FALSE, TRUE}) {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDNO);
        BOOL shownTicked = FALSE;
        RunMakePcb([&](CDialogDriver& drive, CDialog& d) {
            if (d.GetTemplateId() != kTemplateMakeBoard)
                return IDCANCEL;
            shownTicked = drive.IsChecked(kCtlOutputToFile);
            if (untick)
                drive.Click(kCtlOutputToFile);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        EXPECT_TRUE(shownTicked) << untick;
        EXPECT_EQ(doc->m_drawVar.m_outputToFile, untick ? 0 : 1);
        if (untick) {
            EXPECT_TRUE(doc->IsModified());
        }
    }
}

// A drawing whose file holds a method this program does not know starts Make PCB on the first,
// and keeps its stored value until the user confirms another.
TEST_F(OutputCommandInTheView, AnUnknownStoredMethodStartsAsSolderSideOnly)
{
    doc->m_drawVar.m_pcbMakeOption = 7;
    bool solderSide = false;
    RunMakePcb([&](CDialogDriver& drive, CDialog&) {
        solderSide = drive.IsChecked(kCtlSolderSide);
        return drive.PressCancel() ? IDCANCEL : IDOK;
    });
    EXPECT_TRUE(solderSide);
    EXPECT_EQ(doc->m_drawVar.m_pcbMakeOption, 7);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OutputCommandInTheView, ComponentSideOnlyMachinesTheComponentMakeLayerAlone)
{
    const std::filesystem::path file = TestOutputFolder("view-output") / "board.plt";
    prompts.savePath = CString(file.string());
    AddLine(CDPoint(10, 10), CDPoint(60, 10), kLayerMakeComponentSide);
    AddLine(CDPoint(10, 50), CDPoint(70, 50), kLayerMakeSolderSide);
    // The paths on the layers were made for these settings: nothing is made again.
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;

    CScriptedAnswerer answers;
    answers.QueueAnswer(IDYES);
    BOOL boardMode = FALSE;
    RunMakePcb([&](CDialogDriver& drive, CDialog& d) {
        boardMode = drive.IsVisible(kCtlComponentSide) && d.GetTemplateId() == kTemplateMakeBoard;
        drive.Click(kCtlComponentSide);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });

    EXPECT_TRUE(boardMode);
    // A plot file is the user's, saved where the user chose: no note follows it.
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{IDS_OUTPUT_COMPONENT_SIDE}));
    EXPECT_EQ(log, "save? ");
    std::ifstream in(file, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    // 40 steps a millimetre: the component side's line, never the solder side's.
    EXPECT_NE(out.find("PU400,400;"), std::string::npos) << out;
    EXPECT_NE(out.find("PD2400,400;"), std::string::npos) << out;
    EXPECT_EQ(out.find("PD2800,2000;"), std::string::npos) << out;
    // The run leaves the view as it found it, with the device kept in the drawing.
    EXPECT_FALSE(view->IsBoardMaking());
    EXPECT_FALSE(view->IsOutputRunning());
    EXPECT_EQ(doc->Selection().GetCount(), 0);
    EXPECT_EQ(doc->Output().device.m_strName, CString("Board Plotter"));
    EXPECT_EQ(doc->Output().options.m_outputRange, 1);
}

// A board that crosses its sheet: before anything goes the user is told how many pads and tracks
// lie off the sheet and may stop; going on, the isolation is cut back to the sheet's edge as the
// holes beyond it are left out, and nothing reaches past the sheet.
TEST_F(OutputCommandInTheView, ABoardCrossingItsSheetIsCutOnTheSheetAloneAfterAWarning)
{
    const CDRect sheet = doc->m_sheetRect;
    ASSERT_GT(sheet.Width(), 40.0);
    const double l = sheet.left, b = sheet.bottom, r = sheet.right;
    auto addPad = [&](CDPoint at) {
        auto* pad = new CPad;
        pad->m_centre = at;
        pad->SetLayer(kLayerComponentSide, nullptr);
        pad->Recalc();
        doc->m_drawing.AddShape(pad);
    };
    addPad(CDPoint(l + 20, b + 20));
    addPad(CDPoint(r + 5, b + 20));
    AddLine(CDPoint(r - 10, b + 40), CDPoint(r + 10, b + 40), kLayerComponentSide);
    // The side's tool paths: an isolation line across the sheet's right edge, the holes' spots
    // on and off the sheet, a hole circle on it and one across its edge.
    AddLine(CDPoint(l + 10, b + 10), CDPoint(r + 20, b + 10), kLayerMakeComponentSide);
    const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
    for (const CDPoint& spot : {CDPoint(l + 20, b + 20), CDPoint(r + 5, b + 20)})
        doc->m_drawing.AddShape(new CSinglePoint(spot, pen, CShapeBrush(), kLayerMakeComponentSide, kPointGeometric));
    doc->m_drawing.AddShape(new CCircle(CDPoint(l + 30, b + 30), 2.0, 0.0, 0, &pen, nullptr, kLayerMakeComponentSide));
    doc->m_drawing.AddShape(new CCircle(CDPoint(r, b + 30), 2.0, 0.0, 0, &pen, nullptr, kLayerMakeComponentSide));
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;
    const std::filesystem::path file = TestOutputFolder("view-output") / "crossing.plt";
    prompts.savePath = CString(file.string());
    auto run = [&](int answer) {
        std::filesystem::remove(file);
        log.clear();
        CScriptedAnswerer answers;
        answers.QueueAnswer(answer);
        answers.QueueAnswer(IDYES);
        RunMakePcb([&](CDialogDriver& drive, CDialog&) {
            drive.Click(kCtlComponentSide);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        return answers.Shown();
    };

    // Cancel stops before anything is sent.
    std::vector<MessageRequest> shown = run(IDCANCEL);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].stringId, IDS_COPPER_OUTSIDE_SHEET);
    EXPECT_EQ(shown.size(), 1u);
    const std::string text = shown[0].text.c_str();
    EXPECT_EQ(text.rfind("2 pads and tracks", 0), 0u) << text;
    EXPECT_NE(text.find("left out"), std::string::npos) << text;
    EXPECT_EQ(log, "");
    EXPECT_FALSE(std::filesystem::exists(file));

    shown = run(IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].stringId, IDS_OUTPUT_COMPONENT_SIDE);
    ASSERT_TRUE(doc->m_sheetRect.Equals(sheet));
    std::ifstream in(file, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    // 40 steps a millimetre from the sheet's corner: the isolation ends on the right edge.
    const long right = std::lround(sheet.Width() * 40);
    const long top = std::lround(sheet.Height() * 40);
    EXPECT_NE(out.find("PD" + std::to_string(right) + ",400;"), std::string::npos) << out;
    const std::regex move("P[UD](-?[0-9.]+),(-?[0-9.]+)");
    // The plotter starts and ends at its own corner, wherever the sheet is.
    std::smatch parked;
    ASSERT_TRUE(std::regex_search(out, parked, move));
    int moves = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), move), end; it != end; ++it, ++moves) {
        if (it->str() == parked.str())
            continue;
        const double x = std::atof((*it)[1].str().c_str());
        const double y = std::atof((*it)[2].str().c_str());
        EXPECT_TRUE(x >= 0 && x <= right && y >= 0 && y <= top) << it->str();
    }
    EXPECT_GT(moves, 4);
    // The spot on the sheet is there, the one beyond it not; the circle on the sheet stays an
    // arc, the one across the edge is cut into strokes.
    EXPECT_NE(out.find("PU800,800;"), std::string::npos) << out;
    std::size_t arcs = 0;
    for (std::size_t at = out.find("AA"); at != std::string::npos; at = out.find("AA", at + 2))
        ++arcs;
    EXPECT_EQ(arcs, 1u) << out;
}

// The warning counts what the sheet will clip: the tool's path, which runs the isolation's
// offset outside the copper, round a track's whole stroke. A pad whose ring alone crosses the
// edge, and a track whose centre line stays on the sheet, are counted with the rest.
TEST_F(OutputCommandInTheView, TheOffSheetCountTakesInTheIsolationRoundTheCopper)
{
    auto* board = dynamic_cast<CPCBPlotSetup*>(GetDeviceList().GetCurrentDevice()->GetBoardSetup());
    ASSERT_NE(board, nullptr);
    const CDRect sheet = doc->m_sheetRect;
    auto addPad = [&](CDPoint at, int layer) {
        auto* pad = new CPad;
        pad->m_centre = at;
        pad->SetLayer(layer, nullptr);
        pad->Recalc();
        doc->m_drawing.AddShape(pad);
    };
    // Copper half a millimetre inside the right edge, and well inside it.
    addPad(CDPoint(sheet.right - kPadDefaultSize / 2 - 0.5, sheet.bottom + 20), kLayerComponentSide);
    addPad(CDPoint(sheet.left + 20, sheet.bottom + 20), kLayerComponentSide);
    const CShapePen track(kPenStylePlain, 2.0, kDefaultPenPitch, 0, 0);
    doc->m_drawing.AddShape(
        new CLine(CDPoint(sheet.left + 10, sheet.top - 0.5), CDPoint(sheet.left + 30, sheet.top - 0.5), &track, nullptr,
                  kLayerComponentSide));

    struct Case {
        int mode;
        double cutter;
        int counted;
    };
    // A 2 mm cutter runs a millimetre off the copper; a pen draws the copper itself.
    for (const Case& c : {Case{kBoardModeCutter, 2.0, 2}, Case{kBoardModeCutter, 0.6, 1}, Case{kBoardModePen, 2.0, 1}}) {
        board->m_nMode = c.mode;
        board->m_dCutterDiameter = c.cutter;
        EXPECT_EQ(doc->CountCopperOutsideSheet(kPcbComponentSideOnly, kPcbSideComponent), c.counted)
            << "mode " << c.mode << ", cutter " << c.cutter;
    }
}

TEST_F(OutputCommandInTheView, NothingOnTheMakeLayersIsReportedOnceAndCancelKeepsTheDevice)
{
    AddLine(CDPoint(10, 10), CDPoint(60, 10), kLayerMakeComponentSide);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 0;
    CScriptedAnswerer answers;
    // Solder side only, and that layer is empty.
    RunMakePcb([](CDialogDriver& drive, CDialog&) {
        drive.Click(kCtlSolderSide);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOTHING_ON_MAKE_LAYERS});
    EXPECT_EQ(log, "");

    answers.Clear();
    doc->Output().device.m_strName = "Elsewhere";
    RunMakePcb([](CDialogDriver& drive, CDialog&) { return drive.PressCancel() ? IDCANCEL : IDOK; });
    EXPECT_TRUE(answers.ShownIds().empty());
    EXPECT_EQ(doc->Output().device.m_strName, CString("Board Plotter"));
    EXPECT_EQ(log, "");
}

// A double-sided board on a mill: the solder side is asked, the board is turned over between the
// sides, and the component side follows without a question of its own.
TEST_F(OutputCommandInTheView, DoubleSidedBoardTurnsOverBetweenTheSides)
{
    CODevice* mill = GetDeviceList().GetCurrentDevice();
    ASSERT_NE(mill, nullptr);
    mill->m_nKind = kDeviceMiller;
    mill->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
    mill->CreateSetups();
    const std::filesystem::path file = TestOutputFolder("view-output") / "board.nc";
    prompts.savePath = CString(file.string());
    AddLine(CDPoint(10, 10), CDPoint(60, 10), kLayerMakeSolderSide);
    AddLine(CDPoint(10, 50), CDPoint(70, 50), kLayerMakeComponentSide);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 2;

    CScriptedAnswerer answers;
    answers.QueueAnswer(IDYES);
    std::vector<UINT> dialogs;
    RunMakePcb([&](CDialogDriver& drive, CDialog& d) {
        dialogs.push_back(d.GetTemplateId());
        if (d.GetTemplateId() == kTemplateMakeBoard)
            drive.Click(kCtlDoubleSided);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    // Each side's machining file is followed by the note where it went.
    EXPECT_EQ(answers.ShownIds(),
              (std::vector<UINT>{IDS_OUTPUT_SOLDER_SIDE, IDS_MACHINING_FILE_NOTE, IDS_MACHINING_FILE_NOTE}));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.front(), kTemplateMakeBoard);
    EXPECT_EQ(dialogs.back(), kTemplateTurnOver);
    EXPECT_EQ(log, "save? save? ");
    // Both sides went to the same file: the second, the component side, is what it holds.
    std::ifstream in(file, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(out.find("G01X70Y50"), std::string::npos) << out;
    EXPECT_EQ(out.find("X60Y10"), std::string::npos) << out;
    // The mill was made by hand: its board tools still give the cut a feed it can take.
    EXPECT_EQ(out.find("F-"), std::string::npos) << out;
    EXPECT_NE(out.find("F240"), std::string::npos) << out;
}

// The board tools cut below the surface, each machining step on its own colour down to its own
// depth in passes no deeper than the tool takes, with the spindle at the tool's speed: a mill
// made by hand has no spindle control of its own, and the G-code still names the speed.
TEST_F(OutputCommandInTheView, MillCutsEachStepAtItsDepthWithTheToolsSpindle)
{
    CODevice* mill = GetDeviceList().GetCurrentDevice();
    ASSERT_NE(mill, nullptr);
    mill->m_nKind = kDeviceMiller;
    mill->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
    mill->CreateSetups();
    auto* board = dynamic_cast<CPCBEngraveSetup*>(mill->GetBoardSetup());
    ASSERT_NE(board, nullptr);
    board->m_engraver.m_dDepth = 0.6;
    board->m_engraver.m_dMaxDepthPerPass = 0.25;
    board->m_engraver.m_dSpindleSpeed = 9000;
    board->m_dBoardThickness = 1.0;
    const std::filesystem::path file = TestOutputFolder("view-output") / "board.nc";
    prompts.savePath = CString(file.string());
    // The component side's isolation path, its board profile, and a colour no step cuts.
    AddLine(CDPoint(10, 50), CDPoint(70, 50), kLayerMakeComponentSide, RGB(0, 255, 0));
    AddLine(CDPoint(5, 5), CDPoint(80, 5), kLayerMakeComponentSide, RGB(128, 0, 0));
    AddLine(CDPoint(20, 30), CDPoint(40, 30), kLayerMakeComponentSide, RGB(10, 20, 30));
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;

    CScriptedAnswerer answers;
    answers.QueueAnswer(IDYES);
    RunMakePcb([&](CDialogDriver& drive, CDialog&) {
        drive.Click(kCtlComponentSide);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    std::ifstream in(file, std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(in)), {});

    EXPECT_NE(out.find("M03 S9000"), std::string::npos) << out;
    EXPECT_EQ(out.find(" S0"), std::string::npos) << out;
    // The track: 0.6 at no more than 0.25 a pass is three equal passes, the last at the
    // engraving depth.
    for (const char* pass : {"G01X70Y50Z-0.200001F240", "G01X70Y50Z-0.400002F240", "G01X70Y50Z-0.6F240"})
        EXPECT_NE(out.find(pass), std::string::npos) << pass << "\n" << out;
    // The profile goes through the board and no deeper; the stray colour is never cut.
    EXPECT_NE(out.find("G01X80Y5Z-1F240"), std::string::npos) << out;
    EXPECT_EQ(out.find("X40Y30"), std::string::npos) << out;
    const std::regex zWord("Z(-?[0-9.]+)");
    double deepest = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), zWord), end; it != end; ++it)
        deepest = std::min(deepest, std::atof((*it)[1].str().c_str()));
    EXPECT_DOUBLE_EQ(deepest, -1.0);

    if (HaveProgram("rs274")) {
        // The interpreter's own tool table knows only low numbers; the board tools are 100 on.
        const std::filesystem::path table = file.parent_path() / "tools.tbl";
        std::ofstream(table) << "T100 P100 Z0 D0.3\nT101 P101 Z0 D1\n";
        int status = 0;
        const std::string moves = RunTool(Rs274Command(file, table), status);
        EXPECT_EQ(status, 0) << moves;
        EXPECT_NE(moves.find("STRAIGHT_FEED(70.0000, 50.0000, -0.6000"), std::string::npos) << moves;
        EXPECT_NE(moves.find("SET_SPINDLE_SPEED(0, 9000.0000)"), std::string::npos) << moves;
    }
}

// With "Coordinate Origin" the machine's zero is the drawing's origin mark: with the mark
// relocated to (10, 10) mm, Make PCB and CNC Output write what they write from the media's
// corner, every X and Y of the drawing 10 mm less; the job still ends parked on the machine's
// zero.
TEST_F(OutputCommandInTheView, CoordinateOriginPutsTheMachinesZeroOnTheOriginMark)
{
    CODevice* mill = GetDeviceList().GetCurrentDevice();
    ASSERT_NE(mill, nullptr);
    mill->m_nKind = kDeviceMiller;
    mill->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
    mill->CreateSetups();
    AddLine(CDPoint(20, 50), CDPoint(70, 50), kLayerMakeComponentSide);
    AddLine(CDPoint(30, 20), CDPoint(60, 40), 0);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;
    doc->m_drawSet.m_origin = CDPoint(10, 10);
    const std::filesystem::path file = TestOutputFolder("view-output") / "origin.nc";
    auto run = [&](bool board, UINT origin) {
        std::filesystem::remove(file);
        prompts.savePath = CString(file.string());
        CScriptedAnswerer answers;
        if (board)
            answers.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (board)
                drive.Click(kCtlComponentSide);
            drive.Click(origin);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        if (board)
            view->OnMakePCB();
        else
            view->OnCNCOutput();
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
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
        std::string fromCorner = run(board, kCtlOriginMedia);
        std::string fromMark = run(board, kCtlOriginCoordinate);
        const std::string park = "G00X0Y0";
        for (std::string* text : {&fromCorner, &fromMark}) {
            const std::size_t at = text->rfind(park);
            ASSERT_NE(at, std::string::npos) << *text;
            text->erase(at, park.size());
        }
        const std::vector<double> a = values(fromCorner), b = values(fromMark);
        ASSERT_GE(a.size(), 4u) << fromCorner;
        ASSERT_EQ(a.size(), b.size()) << fromCorner << "\n" << fromMark;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(b[i], a[i] - 10.0, 1e-6) << i << "\n" << fromCorner << "\n" << fromMark;
        // Nothing but the coordinates differs.
        EXPECT_EQ(std::regex_replace(fromCorner, word, "$1"), std::regex_replace(fromMark, word, "$1"));
    }
}

// The dialog works on a copy of the drawing's board layout record: Output lays it out again for
// a device other than the one it was made for and the drawing keeps it, and a user-defined board
// layout then becomes the device's; Cancel leaves the drawing's record alone.
TEST_F(OutputCommandInTheView, BoardLayoutRecordComesBackFromTheDialog)
{
    struct LayoutCase {
        const char* name;
        const char* laidOutFor;
        int source;
        bool output;
        const char* keptName;
        int keptSource;
        bool laidOutAgain;
    };
    const LayoutCase cases[] = {
        {"another device: laid out again, user layout follows", "Elsewhere Mill", 3, true, "Board Plotter", 1, true},
        {"another device: other layout sources stay", "Elsewhere Mill", 2, true, "Board Plotter", 2, true},
        {"the same device keeps the record", "Board Plotter", 3, true, "Board Plotter", 3, false},
        {"Cancel keeps the drawing's record", "Elsewhere Mill", 3, false, "Elsewhere Mill", 3, false},
    };
    constexpr double kOwnWidth = 123.0;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShPreset& sheet = doc->m_drawSet.m_deviceSheet;
        sheet.m_kind = kSheetDevice;
        sheet.m_name = c.laidOutFor;
        sheet.m_width = kOwnWidth;
        doc->m_drawSet.m_layoutSource = c.source;
        CScriptedAnswerer answers;
        RunMakePcb([&](CDialogDriver& drive, CDialog&) {
            if (!c.output)
                return drive.PressCancel() ? IDCANCEL : IDOK;
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(sheet.m_name, CString(c.keptName));
        EXPECT_EQ(doc->m_drawSet.m_layoutSource, c.keptSource);
        if (c.laidOutAgain) {
            EXPECT_EQ(sheet.m_kind, kSheetDevice);
            EXPECT_NE(sheet.m_width, kOwnWidth);
            EXPECT_GT(sheet.m_width, 0.0);
        } else {
            EXPECT_EQ(sheet.m_width, kOwnWidth);
        }
    }
}

// A board set-up changed through Tools... makes the paths on the make layers stale: they are
// deleted and made again, though the run before had made them for the same method.
TEST_F(OutputCommandInTheView, BoardSetupChangedThroughToolsMakesThePathsAgain)
{
    AddLine(CDPoint(10, 10), CDPoint(60, 10), kLayerMakeComponentSide);
    doc->Output().toolPathsValid = TRUE;
    doc->m_drawVar.m_pcbMakeOption = 1;
    CScriptedAnswerer answers;
    std::vector<UINT> dialogs;
    RunMakePcb([&](CDialogDriver& drive, CDialog& d) {
        dialogs.push_back(d.GetTemplateId());
        if (d.GetTemplateId() == kTemplatePCBPlotSetup) {
            drive.SetText(boardplot::kCtlPenDiameter, "0.7");
            return drive.PressOK() ? IDOK : IDCANCEL;
        }
        drive.Click(kCtlTools);
        drive.Click(kCtlComponentSide);
        drive.Click(kCtlFullCopperRemoval);
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(dialogs, (std::vector<UINT>{kTemplateMakeBoard, kTemplatePCBPlotSetup}));
    // The drawing's tool variables keep the run's board choices for the next one.
    EXPECT_EQ(doc->m_drawVar.m_pcbMakeOption, 1);
    EXPECT_EQ(doc->m_drawVar.m_fullCopperRemoval, 1);
    CShapeList left;
    doc->m_drawing.m_shapes.CollectOnLayer(kLayerMakeComponentSide, &left);
    EXPECT_EQ(left.GetCount(), 0);
    // Nothing else on the board to make paths from.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOTHING_ON_MAKE_LAYERS});
    EXPECT_EQ(log, "");
}

// CNC Output to a cutter that cuts crop marks asks for the marks' settings on its own media corner;
// Cancel there outputs nothing, while the device and the colour dialog's colours are kept.
TEST_F(OutputCommandInTheView, CncOutputCropMarksCancelledOutputsNothing)
{
    CODevice* cutter = GetDeviceList().GetCurrentDevice();
    ASSERT_NE(cutter, nullptr);
    cutter->m_nKind = kDeviceCutter;
    cutter->m_bCropMarks = TRUE;
    cutter->CurrentMedium().m_dLeft = 5;
    cutter->CurrentMedium().m_dBottom = 7;
    CShPreset& sheet = doc->m_drawSet.m_sheet;
    sheet.m_useRegMarks = 1;
    sheet.m_regMarkStyle = kRegMarksOpas;
    sheet.m_regOffsetX = 20;
    sheet.m_regOffsetY = 30;
    sheet.m_regApartX = 200;
    sheet.m_regApartY = 150;
    AddLine(CDPoint(10, 10), CDPoint(60, 10), 0);
    CColorDialog::clrSavedCustom[3] = RGB(1, 2, 3);

    double marks[4] = {};
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        if (const auto* crop = dynamic_cast<const CRolandOpasDlg*>(&d)) {
            marks[0] = crop->m_baseX;
            marks[1] = crop->m_baseY;
            marks[2] = crop->m_width;
            marks[3] = crop->m_length;
            return drive.PressCancel() ? IDCANCEL : IDOK;
        }
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(view->RunCNCOutput(), 0);
    EXPECT_EQ(log, "");
    EXPECT_DOUBLE_EQ(marks[0], 15.0);
    EXPECT_DOUBLE_EQ(marks[1], 23.0);
    EXPECT_DOUBLE_EQ(marks[2], 200.0);
    EXPECT_DOUBLE_EQ(marks[3], 150.0);
    EXPECT_EQ(doc->Output().device.m_strName, CString("Board Plotter"));
    EXPECT_EQ(doc->Output().device.m_nKind, kDeviceCutter);
    EXPECT_EQ(doc->m_drawSet.m_customColours[3], RGB(1, 2, 3));
}

// Both output commands first read the printer's paper while that is pending, before their dialog.
TEST_F(OutputCommandInTheView, BothCommandsReadThePrinterSheetWhilePending)
{
    if (IsAnyPrinterInstalled())
        GTEST_SKIP() << "a printer is installed here";
    CKVGlobalObjects objects;
    const double width = doc->m_sheetRect.Width() / doc->m_scale;
    for (const bool makePcb : {true, false}) {
        SCOPED_TRACE(makePcb ? "Make PCB" : "CNC Output");
        objects.PrinterSheet.m_kind = 0;
        objects.PrinterSheet.m_width = 0;
        double measuredBeforeDialog = -1;
        CModalDialogHook hook([&](CDialog& d) -> int {
            measuredBeforeDialog = objects.PrinterSheet.m_width;
            CDialogDriver drive(d);
            return drive.PressCancel() ? IDCANCEL : IDOK;
        });
        if (makePcb)
            view->OnMakePCB();
        else
            view->RunCNCOutput();
        EXPECT_EQ(objects.PrinterSheet.m_kind, 2);
        EXPECT_NEAR(measuredBeforeDialog, width, 1e-9);
        EXPECT_EQ(objects.PrinterSheetInvalid, 1);
    }
}

TEST(CncOutputView, EditionTemplateFallsBackToTheFullDialog)
{
    struct Case {
        int profile;
        UINT expected;
    };
    // 60005 is the profile's mark for a dialog the edition does not have.
    for (const Case c : {Case{20281, 20281}, Case{20282, 20282}, Case{20296, 20296}, Case{60005, 20296}}) {
        EXPECT_EQ(CncOutputTemplate(c.profile), c.expected) << c.profile;
    }
}

// A layout made for a device that has left the list no longer says how the sheet lies; the
// current sheet is checked as well, while a present device keeps its sheet as it is.
TEST(CncOutputView, LayoutsOfMissingDevicesBecomeUserSheets)
{
    CODevices devices;
    auto* present = new CODevice;
    present->m_strName = "Present";
    devices.Append(present);
    struct Case {
        const char* name;
        const char* deviceSheet;
        const char* sheet;
        UINT templateId;
        BOOL current;
        BOOL rotated;
        BOOL deviceSheetReset;
        BOOL sheetReset;
    };
    const Case cases[] = {
        {"both present", "Present", "Present", kTemplateOutputFull, TRUE, TRUE, FALSE, FALSE},
        {"device sheet gone", "Gone", "Present", kTemplateOutputFull, TRUE, FALSE, TRUE, FALSE},
        {"current sheet gone", "Present", "Gone", kTemplateOutputFull, TRUE, TRUE, FALSE, TRUE},
        {"plain dialog follows the sheet flag", "Present", "Present", kTemplateOutputPlain, TRUE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        COrlaDoc doc;
        doc.m_bAutoDelete = FALSE;
        for (CShPreset* s : {&doc.m_drawSet.m_deviceSheet, &doc.m_drawSet.m_sheet}) {
            s->m_kind = kSheetDevice;
            s->m_rotated = 1;
        }
        doc.m_drawSet.m_deviceSheet.m_name = c.deviceSheet;
        doc.m_drawSet.m_sheet.m_name = c.sheet;
        doc.m_drawVar.m_sheetFlag = 0;
        EXPECT_EQ(InitialOutputRotation(doc, devices, c.templateId, c.current), c.rotated) << c.name;
        EXPECT_EQ(doc.m_drawSet.m_deviceSheet.m_kind == kSheetUser, c.deviceSheetReset) << c.name;
        EXPECT_EQ(doc.m_drawSet.m_sheet.m_kind == kSheetUser, c.sheetReset) << c.name;
        EXPECT_EQ(doc.m_drawSet.m_sheet.m_rotated, c.sheetReset ? 0 : 1) << c.name;
    }
}

// The board the real program makes under a virtual display: a 60 x 40 mm outline on the Board
// Profile layer and nothing else. Written once from here (OSTRELA_WRITE_FIXTURES=1) and then
// held, so that the file the program opens is the one these lines describe.
TEST(MakePcbFixture, BoardProfileDrawingIsTheFourOutlineLines)
{
    const std::filesystem::path path =
        std::filesystem::path(OSTRELA_TEST_DATA) / "view" / "output" / "board_profile.osd";
    const std::vector<LineEnds> outline = {
        {20, 20, 80, 20}, {80, 20, 80, 60}, {80, 60, 20, 60}, {20, 60, 20, 20}};
    CTestDoc t;
    for (const LineEnds& l : outline)
        t.doc.m_drawing.AddShape(new CLine(CDPoint(l.x1, l.y1), CDPoint(l.x2, l.y2), &t.doc.m_drawVar.m_pen,
                                           &t.doc.m_drawVar.m_brush, kLayerBoardProfile));
    // The program opens the drawing on the board, not on a ring of empty rectangles.
    t.doc.m_zoomRing.fill(CDRect(0, 80, 100, 0));
    t.doc.m_zoomIndex = 0;
    const Bytes written = SaveBytes(t.doc, kSaveLevelCurrent);
    const auto stored = StoredFixture(path, written);
    ASSERT_TRUE(stored) << path;
    const Bytes& fixture = *stored;
    EXPECT_EQ(fixture, written) << path;

    CTestDoc back;
    LoadBytes(back.doc, fixture);
    EXPECT_EQ(Lines(back.doc.m_drawing.m_shapes), outline);
    CShapeList profile;
    back.doc.m_drawing.m_shapes.CollectOnLayer(kLayerBoardProfile, &profile);
    EXPECT_EQ(profile.GetCount(), 4);
}

}  // namespace

namespace {

constexpr UINT kCtlToolSetPointZ = 20223;

// CNC Output to a mill whose datum is set on output: Fill settings... changes the drawing's
// output fill, and the run asks the tool set point before it cuts; Cancel there ends the run
// with nothing written.
TEST_F(OutputCommandInTheView, CncOutputAsksTheToolSetPointAndKeepsTheFillSettings)
{
    CODevice* mill = GetDeviceList().GetCurrentDevice();
    ASSERT_NE(mill, nullptr);
    mill->m_nKind = kDeviceMiller;
    mill->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
    mill->m_nZDatumMode = 1;
    mill->m_nZDatumDialog = kZDatumDialogToolSetPoint;
    mill->m_dMaxZTravel = 20;
    mill->CreateSetups();
    AddLine(CDPoint(10, 10), CDPoint(60, 10), 0);
    const std::filesystem::path file = TestOutputFolder("view-output") / "datum.nc";
    for (const int datumAnswer : {IDCANCEL, IDOK}) {
        std::filesystem::remove(file);
        prompts.savePath = CString(file.string());
        BOOL asked = FALSE, filled = FALSE;
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == static_cast<UINT>(kZDatumDialogToolSetPoint)) {
                asked = TRUE;
                drive.SetText(kCtlToolSetPointZ, "3");
                if (datumAnswer == IDCANCEL)
                    return drive.PressCancel() ? IDCANCEL : IDOK;
                return drive.PressOK() ? IDOK : IDCANCEL;
            }
            if (d.GetTemplateId() == kTemplateOutputFill) {
                filled = TRUE;
                drive.Click(kCtlFillOutlineOnly);
                return drive.PressOK() ? IDOK : IDCANCEL;
            }
            if (drive.Exists(kCtlFillSettings) && drive.IsEnabled(kCtlFillSettings))
                drive.Click(kCtlFillSettings);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        view->OnCNCOutput();
        EXPECT_TRUE(asked) << datumAnswer;
        EXPECT_EQ(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0, datumAnswer == IDOK);
        // Outline Only, clicked in each run, is on after the first and off after the second: the
        // drawing keeps what was confirmed whether or not the run went ahead.
        EXPECT_TRUE(filled);
        EXPECT_EQ(doc->Output().deviceValues.displayMode == kPrintOutlinesOnly, datumAnswer == IDCANCEL);
    }
    const CODeviceSetup* setup = GetDeviceList().GetCurrentDevice()->GetDrawingSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_DOUBLE_EQ(setup->m_dDatumZ, 3);
}

}  // namespace
