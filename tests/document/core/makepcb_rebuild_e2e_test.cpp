// Boards that follow their drawing and their set-up, made with a board mill through File/Make
// PCB. Over two processes: the first makes a board, adds a track with two pads and makes it
// again, and keeps the drawing (with the paths it made) and the mill; the second opens the
// drawing, makes it, then turns on the first drill through Setup/CNC Devices... > Tools... and
// makes it once more: the holes are now drilled. Alone, the second stage skips. Beside them, a
// board with four drills: the independent G-code interpreter sees every hole spotted, and each
// drilled by the drill of its size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/pad.h"
#include "dialogs/board/pcbengsetupdlg.h"
#include "dialogs/devices/odevsdlg.h"
#include "dialogs/output/outputdlgids.h"
#include "document/core/orladoc.h"
#include "document/settings/settingsenv.h"
#include "kinds/registerkinds.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/lines/line.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tests/support/devicerecordfile.h"
#include "tests/support/drawingview.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

#include <QImage>
#include "platform/gdi/qtbackend.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdCncDevices = 33155;
constexpr UINT kCtlDevTools = 535;   // the device list's "Tools..."
constexpr double kTrackWidth = 1.0;
constexpr double kHole = 0.8;

fs::path Folder()
{
    const char* set = std::getenv("OSTRELA_REBUILD_E2E");
    return set ? fs::path(set) : TestOutputFolder("makepcb-rebuild");
}
fs::path DrawingFile() { return Folder() / "board.osb"; }
fs::path DeviceRecord() { return Folder() / "mill.dev"; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The interpreter's tool table: it knows only the tools it is told of, and the board tools are
// numbered from 100.
fs::path ToolTable()
{
    const fs::path table = Folder() / "tools.tbl";
    std::ofstream(table) << "T100 P100 Z0 D0.3\nT101 P101 Z0 D1\nT102 P102 Z0 D1\nT103 P103 Z0 D1\n"
                            "T104 P104 Z0 D1\nT105 P105 Z0 D1\n";
    return table;
}

// Where each tool went down into the board: the canonical moves of the interpreter, as points
// (to 0.01 mm) with the deepest Z reached there.
using Plunges = std::map<int, std::map<std::pair<long, long>, double>>;
Plunges ReadPlunges(const std::string& moves)
{
    Plunges plunges;
    int tool = 0;
    const std::regex change(R"(SELECT_TOOL\((\d+)\))");
    const std::regex feed(R"(STRAIGHT_FEED\((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+))");
    std::istringstream lines(moves);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, change)) {
            tool = std::stoi(m[1]);
        } else if (std::regex_search(line, m, feed)) {
            const double z = std::stod(m[3]);
            if (z >= 0)
                continue;
            const std::pair<long, long> at{std::lround(std::stod(m[1]) * 100), std::lround(std::stod(m[2]) * 100)};
            auto [it, added] = plunges[tool].try_emplace(at, z);
            if (!added)
                it->second = std::min(it->second, z);
        }
    }
    return plunges;
}

// The deepest cut of the tool at the point; 0 when it never went down there.
double DepthAt(const Plunges& plunges, int tool, CDPoint at)
{
    const auto t = plunges.find(tool);
    if (t == plunges.end())
        return 0;
    const auto p = t->second.find({std::lround(at.x * 100), std::lround(at.y * 100)});
    return p == t->second.end() ? 0 : p->second;
}

class BoardRebuild : public DrawingViewTest {
protected:
    // The board edition: Tools... in the device list opens the board set-up.
    BoardRebuild() : DrawingViewTest(800, 600) { edition.Profile.SelectEdition(kEditionTracora); }
    void SetUpDrawing() override
    {
        RegisterShapeKinds();
        // A new board has its copper, profile and make layers.
        doc->m_drawing.m_layers.EnsureBoardLayers(TRUE);
        GetDeviceList().DeleteAll();
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
    }

    // A board mill writing G-code files: the engraver alone, every drill off.
    static CODevice* AddMill()
    {
        auto* mill = new CODevice;
        mill->m_strName = "Board Mill";
        mill->m_nKind = kDeviceMiller;
        mill->m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
        mill->CreateSetups();
        mill->m_nRoute = kRouteFile;
        mill->m_nToolChangeMode = 3;
        auto* board = dynamic_cast<CPCBEngraveSetup*>(mill->GetBoardSetup());
        board->m_bEngraver = TRUE;
        board->m_bSlotDrill = FALSE;
        for (CBoardDrill& drill : board->m_drills)
            drill.m_bEnabled = FALSE;
        board->m_dBoardThickness = 1.6;
        GetDeviceList().Append(mill);
        GetDeviceList().m_strCurrentName = mill->m_strName;
        return mill;
    }

    // Copper on the component side, added as the drawing tools add it.
    void Pad(CDPoint centre, double hole = kHole, int layer = kLayerComponentSide)
    {
        auto* pad = new CPad;
        pad->SetKindDefaults(kPadCircular, 0);
        pad->m_centre = centre;
        pad->m_holeDiameter = hole;
        pad->m_drilled = 1;
        pad->SetLayer(layer, nullptr);
        pad->Recalc();
        doc->AddNewShapeOnLayer(pad, 0, layer);
    }
    void Track(CDPoint from, CDPoint to, int layer = kLayerComponentSide)
    {
        const CShapePen pen(kPenStylePlain, kTrackWidth, kDefaultPenPitch, RGB(255, 0, 0), 0);
        auto* track = new CPath(&pen, nullptr, layer, kPathTrack);
        track->AddSegment(new CLine(from, to, &pen, nullptr, layer));
        track->Recalc();
        doc->AddNewShapeOnLayer(track, 0, layer);
    }
    void Profile()
    {
        const CShapePen thin(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        const CDPoint corners[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i)
            doc->AddNewShapeOnLayer(new CLine(corners[i], corners[(i + 1) % 4], &thin, nullptr, kLayerBoardProfile), 0,
                                    kLayerBoardProfile);
    }

    // File/Make PCB, component side only, into the file; every question answered Yes.
    std::string MakeBoard(const fs::path& file, UINT side = kCtlComponentSide)
    {
        prompts.savePath = CString(file.string());
        CScriptedAnswerer answers;
        for (int i = 0; i < 4; ++i)
            answers.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateMakeBoard)
                drive.Click(side);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        view->OnMakePCB();
        return ReadFile(file);
    }

    CKVAppBase edition;
    outputtest::FakePrompts prompts;
    std::string log;
};

TEST_F(BoardRebuild, AnAddedTrackIsInTheNextBoard)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    CODevice* mill = AddMill();
    Profile();
    Pad({10, 10});
    Pad({40, 10});
    Track({10, 10}, {40, 10});
    const std::string first = MakeBoard(Folder() / "first.nc");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(doc->Output().toolPathsValid);

    // The new copper is drawn as any drawing is changed: the paths made before no longer fit.
    Pad({10, 30});
    Pad({40, 30});
    Track({10, 30}, {40, 30});
    EXPECT_FALSE(doc->Output().toolPathsValid);
    const std::string second = MakeBoard(Folder() / "second.nc");
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    // The engraver goes round the new copper; nothing of the first board lies near it.
    const std::regex nearNewTrack(R"(Y(2[89]|3[012])([.]|[^0-9]))");
    EXPECT_FALSE(std::regex_search(first, nearNewTrack)) << first;
    EXPECT_TRUE(std::regex_search(second, nearNewTrack)) << second;

    ASSERT_TRUE(doc->OnSaveDocument(DrawingFile().string().c_str()));
    StoreDeviceRecord(*mill, DeviceRecord());
}

TEST_F(BoardRebuild, ReopenedInANewProcessADrillTurnedOnInTheDevicesDrillsTheHoles)
{
    if (!std::getenv("OSTRELA_REBUILD_E2E") || !fs::exists(DeviceRecord()))
        GTEST_SKIP() << "the first stage has not run";
    LoadDeviceRecordAsCurrent(DeviceRecord());
    ASSERT_TRUE(doc->OnOpenDocument(DrawingFile().string().c_str()));

    const std::string spotted = MakeBoard(Folder() / "spotted.nc");
    ASSERT_FALSE(spotted.empty());
    EXPECT_EQ(spotted.find("T102"), std::string::npos) << spotted;
    EXPECT_TRUE(doc->Output().toolPathsValid);

    // The first drill, for the pads' holes, turned on in the device's board set-up.
    int setups = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (dynamic_cast<CODevsDlg*>(&d)) {
                drive.Click(kCtlDevTools);
                return drive.PressOK() ? IDOK : IDCANCEL;
            }
            if (dynamic_cast<CPCBEngSetupDlg*>(&d)) {
                ++setups;
                drive.Click(kCtlDrillChecks[0]);
                drive.SetText(kCtlDrillDiameters[0], "0.8");
                return drive.PressOK() ? IDOK : IDCANCEL;
            }
            ADD_FAILURE() << "unexpected dialog " << d.GetTemplateId();
            return IDCANCEL;
        });
        ASSERT_TRUE(view->OnCmdMsg(kCmdCncDevices, nullptr));
    }
    ASSERT_EQ(setups, 1);
    EXPECT_FALSE(doc->Output().toolPathsValid);
    const std::string drilled = MakeBoard(Folder() / "drilled.nc");
    EXPECT_NE(drilled.find("T102"), std::string::npos) << drilled;

    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    int status = 0;
    const std::string moves = RunTool(Rs274Command(Folder() / "drilled.nc", ToolTable()), status);
    ASSERT_EQ(status, 0) << moves;
    const Plunges plunges = ReadPlunges(moves);
    // Through the board and the drill's point: 1.6 mm and a little more.
    for (const CDPoint& hole : {CDPoint(10, 10), CDPoint(40, 10), CDPoint(10, 30), CDPoint(40, 30)}) {
        EXPECT_LT(DepthAt(plunges, 102, hole), -1.6) << hole.x << "," << hole.y << "\n" << moves;
        EXPECT_LT(DepthAt(plunges, 100, hole), 0) << hole.x << "," << hole.y;
    }
}

// Four drills around the sizes of the pads' holes: each hole is spotted by the engraver and
// drilled once, by the drill nearest its size; a hole no drill matches is spotted only.
TEST_F(BoardRebuild, FourDrillsEachDrillTheirOwnHoles)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    fs::create_directories(Folder());
    CODevice* mill = AddMill();
    auto* board = dynamic_cast<CPCBEngraveSetup*>(mill->GetBoardSetup());
    const double drills[kBoardDrillCount] = {0.6, 0.8, 1.0, 1.3};
    for (int i = 0; i < kBoardDrillCount; ++i)
        board->m_drills[static_cast<size_t>(i)] = CBoardDrill{TRUE, drills[i], 4, 3000};
    struct Hole {
        CDPoint at;
        double diameter;
        int drill;   // the tool that drills it; 0 for none
    };
    const Hole holes[] = {
        {{10, 10}, 0.6, 102}, {{25, 10}, 0.8, 103}, {{40, 10}, 1.0, 104}, {{55, 10}, 1.3, 105},
        // Between two sizes: the nearer drill, and only that one; too far from any: spotted only.
        {{10, 30}, 0.75, 103}, {{25, 30}, 0.95, 104}, {{40, 30}, 1.6, 0},
    };
    Profile();
    for (const Hole& h : holes)
        Pad(h.at, h.diameter);
    Track({10, 10}, {25, 10});

    const fs::path job = Folder() / "four-drills.nc";
    ASSERT_FALSE(MakeBoard(job).empty());
    int status = 0;
    const std::string moves = RunTool(Rs274Command(job, ToolTable()), status);
    ASSERT_EQ(status, 0) << moves;
    const Plunges plunges = ReadPlunges(moves);
    for (const Hole& h : holes) {
        SCOPED_TRACE(testing::Message() << "hole " << h.diameter << " at " << h.at.x << "," << h.at.y);
        EXPECT_LT(DepthAt(plunges, 100, h.at), 0) << "not spotted";
        for (int tool = 102; tool <= 105; ++tool) {
            if (tool == h.drill)
                EXPECT_LT(DepthAt(plunges, tool, h.at), -1.6) << "not drilled by T" << tool;
            else
                EXPECT_EQ(DepthAt(plunges, tool, h.at), 0) << "drilled by T" << tool;
        }
    }
}


}  // namespace

namespace {

QImage PaintView(COrlaView& v)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    v.OnDraw(dc.get());
    return image;
}

// While a side goes out the view shows its paths as the tool will follow them: a plotter's board
// paths, which fill the copper when plotted, show as outlines, not as filled areas.
TEST_F(BoardRebuild, TheSideAboutToGoShowsItsPathsAsOutlines)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    auto* plotter = new CODevice;
    plotter->m_strName = "Board Plotter";
    plotter->m_nKind = kDevicePenPlotter;
    plotter->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
    plotter->CreateSetups();
    plotter->m_nRoute = kRouteFile;
    plotter->m_nToolChangeMode = 3;
    GetDeviceList().Append(plotter);
    GetDeviceList().m_strCurrentName = plotter->m_strName;
    // A wide L-shaped track.
    const CShapePen pen(kPenStylePlain, 6.0, kDefaultPenPitch, RGB(255, 0, 0), 0);
    auto* track = new CPath(&pen, nullptr, kLayerComponentSide, kPathTrack);
    track->AddSegment(new CLine(CDPoint(10, 10), CDPoint(40, 10), &pen, nullptr, kLayerComponentSide));
    track->AddSegment(new CLine(CDPoint(40, 10), CDPoint(40, 30), &pen, nullptr, kLayerComponentSide));
    track->Recalc();
    doc->AddNewShapeOnLayer(track, 0, kLayerComponentSide);
    ASSERT_FALSE(MakeBoard(Folder() / "plot.plt").empty());

    doc->m_drawing.m_shapes.CollectOnLayer(kLayerMakeComponentSide, &doc->Selection());
    ASSERT_GT(doc->Selection().GetCount(), 0);
    view->SetBoardMaking(TRUE);
    const QImage shown = PaintView(*view);
    view->SetBoardMaking(FALSE);
    doc->Selection().RemoveAll();
    shown.save((Folder() / "side.png").string().c_str());
    // Inside the paper, the path's outline is a thin line; the area it encloses (the L of the
    // track, some 50 x 6 mm) is not filled.
    int left = shown.width(), right = -1, top = shown.height(), bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(left + 6, right);
    int inked = 0;
    for (int y = top + 3; y < bottom - 3; ++y)
        for (int x = left + 3; x < right - 3; ++x)
            inked += (shown.pixel(x, y) & 0xFFFFFFu) == 0;
    EXPECT_GT(inked, 100) << "no outline shown";
    EXPECT_LT(inked, 800) << "the paths are filled; see " << (Folder() / "side.png");
}

// Once the side has gone out, its paths stay on their hidden make layer: the view shows the
// board as it was before, whatever the drawing's index of shapes in view holds.
TEST_F(BoardRebuild, TheMadePathsLeaveTheViewWhenOutputEnds)
{
    if (BoardOutlineKind() == nullptr)
        GTEST_SKIP() << "this build has no board outline engine";
    auto* plotter = new CODevice;
    plotter->m_strName = "Board Plotter";
    plotter->m_nKind = kDevicePenPlotter;
    plotter->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
    plotter->CreateSetups();
    plotter->m_nRoute = kRouteFile;
    plotter->m_nToolChangeMode = 3;
    GetDeviceList().Append(plotter);
    GetDeviceList().m_strCurrentName = plotter->m_strName;
    Pad({10, 10});
    Pad({40, 10});
    Track({10, 10}, {40, 10});
    const QImage before = PaintView(*view);
    ASSERT_FALSE(MakeBoard(Folder() / "plot.plt").empty());
    CShapeList made;
    doc->m_drawing.m_shapes.CollectOnLayer(kLayerMakeComponentSide, &made);
    ASSERT_GT(made.GetCount(), 0);
    EXPECT_FALSE(doc->m_drawing.m_layers.IsVisible(kLayerMakeComponentSide));
    doc->m_drawing.InvalidateIndex();
    const QImage after = PaintView(*view);
    after.save((Folder() / "after.png").string().c_str());
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differ += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differ, 0) << "see " << (Folder() / "after.png");
}

}  // namespace
