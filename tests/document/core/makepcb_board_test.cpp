// A board of pads and tracks on both copper sides made through File/Make PCB on a real view,
// to a board mill and to a board plotter: the isolation paths go round all the copper at the
// tool's radius and never cut it, and the machine jobs read back in independent readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "board/pad.h"
#include "dialogs/output/outputdlgids.h"
#include "kinds/registerkinds.h"
#include "document/core/orladoc.h"
#include "document/settings/settingsenv.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/path.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"
#include "tests/document/file/filefixture.h"
#include "tests/support/drawingview.h"
#include "tests/support/storedfixture.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "text/text.h"
#include "view/orlaview.h"

namespace {

constexpr double kTrackWidth = 1.0;
constexpr double kEngraver = 0.3;
constexpr double kCutter = 0.5;

struct CopperShape {
    CShape* shape;
    int layer;
};

class BoardDevice {
public:
    explicit BoardDevice(int kind, int language)
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        auto* device = new CODevice;
        device->m_strName = "Board device";
        device->m_nKind = kind;
        device->m_languageSetup.SetLanguage(language, kind);
        device->CreateSetups();
        device->m_nRoute = kRouteFile;
        device->m_nToolChangeMode = 3;
        list.Append(device);
        list.m_strCurrentName = device->m_strName;
        m_device = device;
    }
    ~BoardDevice() { GetDeviceList().DeleteAll(); }
    BoardDevice(const BoardDevice&) = delete;
    BoardDevice& operator=(const BoardDevice&) = delete;
    CODevice* m_device;
};

class MakePcbBoard : public DrawingViewTest {
protected:
    MakePcbBoard() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        RegisterShapeKinds();
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
        // The profile, and copper on both sides: two pads on each side joined by a track, a
        // pad on both sides, and a bent track on the solder side passing between two pads.
        const CShapePen thin(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        const CDPoint corners[4] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i)
            doc->m_drawing.AddShape(new CLine(corners[i], corners[(i + 1) % 4], &thin, nullptr, kLayerBoardProfile));
        Pad(kPadCircular, {10, 10}, 0, kLayerSolderSide);
        Pad(kPadRect, {40, 10}, 90, kLayerSolderSide);
        Pad(kPadRoundRect, {10, 30}, 0, kLayerComponentSide);
        Pad(kPadEllipse, {40, 30}, 0, kLayerComponentSide);
        Pad(kPadSquare, {25, 20}, 0, kLayerBothSides);
        Track({{10, 10}, {40, 10}}, kLayerSolderSide);
        Track({{10, 30}, {25, 30}, {40, 30}}, kLayerComponentSide);
        Track({{25, 20}, {25, 5}, {50, 5}, {50, 20}}, kLayerSolderSide);
    }
    void TearDownDrawing() override { view->SetOutputPrompts(nullptr); }

    void Pad(int kind, CDPoint centre, double angle, int layer)
    {
        auto* pad = new CPad;
        pad->SetKindDefaults(kind, angle);
        pad->m_centre = centre;
        pad->SetLayer(layer, nullptr);
        pad->Recalc();
        doc->m_drawing.AddShape(pad);
        copper.push_back({pad, layer});
    }
    void Track(std::vector<CDPoint> points, int layer)
    {
        const CShapePen pen(kPenStylePlain, kTrackWidth, kDefaultPenPitch, RGB(255, 0, 0), 0);
        auto* track = new CPath(&pen, nullptr, layer, kPathTrack);
        for (size_t i = 1; i < points.size(); ++i)
            track->AddSegment(new CLine(points[i - 1], points[i], &pen, nullptr, layer));
        track->Recalc();
        doc->m_drawing.AddShape(track);
        copper.push_back({track, layer});
    }

    // Runs File/Make PCB for one side into the file.
    std::string MakeSide(UINT sideControl, const std::filesystem::path& file)
    {
        prompts.savePath = CString(file.string());
        doc->Output().toolPathsValid = FALSE;
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        answers.QueueAnswer(IDYES);
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateMakeBoard)
                drive.Click(sideControl);
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        view->OnMakePCB();
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    // The shortest way from the isolation paths of the side to its copper, which must not be
    // shorter than the tool's radius. The solder side is made turned over about the line
    // x = mirror, so its paths are turned back first.
    double ClosestApproach(int side, double mirror, COLORREF pathColour) const
    {
        const int makeLayer = kLayerMakeSolderSide + side;
        const int ownLayer = side == 0 ? kLayerSolderSide : kLayerComponentSide;
        double closest = DBL_MAX;
        int paths = 0;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* made = doc->m_drawing.m_shapes.GetNextShape(pos);
            // The holes' marks and the profile are drawn in colours of their own.
            if (!made || made->GetLayer() != makeLayer || made->GetPen().m_colour != pathColour)
                continue;
            const double length = made->GetLength();
            if (!(length > 0.0))
                continue;
            ++paths;
            const int samples = std::max(200, static_cast<int>(length * 20));
            for (int i = 0; i < samples; ++i) {
                CDPoint p;
                double angle = 0.0;
                if (!made->PointAtDistance(length * i / samples, &p, &angle, nullptr))
                    continue;
                if (side == 0)
                    p.x = 2 * mirror - p.x;
                for (const CopperShape& c : copper) {
                    if (c.layer != ownLayer && c.layer != kLayerBothSides)
                        continue;
                    double d = 0.0;
                    if (auto* pad = dynamic_cast<CPad*>(c.shape)) {
                        d = pad->ContainsPoint(p, nullptr) ? 0.0 : pad->DistanceTo(p, nullptr, 0);
                    } else {
                        d = std::max(0.0, c.shape->DistanceTo(p, nullptr, 0) - kTrackWidth / 2.0);
                    }
                    closest = std::min(closest, d);
                }
            }
        }
        EXPECT_GT(paths, 0) << "no isolation path on layer " << makeLayer;
        return closest;
    }

    std::vector<CopperShape> copper;
    outputtest::FakePrompts prompts;
    std::string log;
};

bool EngineReady()
{
    return BoardOutlineKind() != nullptr;
}

} // namespace

TEST_F(MakePcbBoard, MillIsolatesEveryPadAndTrackOfBothSidesAndTheJobRuns)
{
    if (!EngineReady())
        GTEST_SKIP() << "this build has no board outline engine";
    BoardDevice mill(kDeviceMiller, kLangFanuc);
    auto* setup = dynamic_cast<CPCBEngraveSetup*>(mill.m_device->GetBoardSetup());
    ASSERT_NE(setup, nullptr);
    setup->m_bEngraver = TRUE;
    setup->m_nSlotDrillForTracks = 0;
    setup->m_engraver.m_dDiameter = kEngraver;
    const std::filesystem::path folder = TestOutputFolder("makepcb-board");

    for (UINT side : {kCtlComponentSide, kCtlSolderSide}) {
        const std::filesystem::path file = folder / (side == kCtlSolderSide ? "solder.nc" : "component.nc");
        const std::string job = MakeSide(side, file);
        ASSERT_FALSE(job.empty());
        // Solder side only turns over about the middle of the drawing.
        doc->m_drawing.RecalcExtent();
        const double mirror = (doc->m_drawing.m_extent.left + doc->m_drawing.m_extent.right) / 2.0;
        const int s = side == kCtlSolderSide ? 0 : 1;
        EXPECT_GE(ClosestApproach(s, mirror, s == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0)), kEngraver / 2.0 - 1e-3) << "side " << s;
        if (HaveProgram("rs274")) {
            const std::filesystem::path table = folder / "tools.tbl";
            std::ofstream(table) << "T100 P100 Z0 D0.3\nT101 P101 Z0 D1\nT102 P102 Z0 D1\nT103 P103 Z0 D1\n"
                                    "T104 P104 Z0 D1\nT105 P105 Z0 D1\nT106 P106 Z0 D1\n";
            int status = 0;
            const std::string moves = RunTool(Rs274Command(file, table), status);
            EXPECT_EQ(status, 0) << moves;
            EXPECT_NE(moves.find("STRAIGHT_FEED"), std::string::npos) << moves;
        }
    }
}

TEST_F(MakePcbBoard, PlotterCutsRoundTheCopperAndTheJobReadsBack)
{
    if (!EngineReady())
        GTEST_SKIP() << "this build has no board outline engine";
    BoardDevice plotter(kDevicePenPlotter, kLangHpGl);
    auto* setup = dynamic_cast<CPCBPlotSetup*>(plotter.m_device->GetBoardSetup());
    ASSERT_NE(setup, nullptr);
    setup->m_nMode = kBoardModeCutter;
    setup->m_dCutterDiameter = kCutter;
    const std::filesystem::path folder = TestOutputFolder("makepcb-board");
    const std::filesystem::path file = folder / "component.plt";
    const std::string job = MakeSide(kCtlComponentSide, file);
    ASSERT_FALSE(job.empty());
    EXPECT_GE(ClosestApproach(1, 0.0, RGB(0, 0, 0)), kCutter / 2.0 - 1e-3);
    if (HaveProgram("hp2xx")) {
        int status = 0;
        const std::string said = RunTool(Hp2xxCommand(file, "component.png"), status);
        EXPECT_EQ(status, 0) << said;
        EXPECT_TRUE(std::filesystem::exists(folder / "component.png"));
    }
}

// The board the real program places its pads on under a virtual display: a 60 x 40 mm profile
// and a 1 mm track on each copper side. Written once from here (OSTRELA_WRITE_FIXTURES=1) and
// then held, so that the file the program opens is the one these lines describe.
TEST(MakePcbFixture, TrackBoardIsAProfileAndATrackOnEachSide)
{
    RegisterShapeKinds();
    const std::filesystem::path path = std::filesystem::path(OSTRELA_TEST_DATA) / "board" / "track_board.osd";
    CTestDoc t;
    const CShapePen thin(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0);
    const CDPoint corners[4] = {{20, 20}, {80, 20}, {80, 60}, {20, 60}};
    for (int i = 0; i < 4; ++i)
        t.doc.m_drawing.AddShape(new CLine(corners[i], corners[(i + 1) % 4], &thin, nullptr, kLayerBoardProfile));
    const CShapePen copper(kPenStylePlain, kTrackWidth, kDefaultPenPitch, RGB(255, 0, 0), 0);
    const struct {
        CDPoint a, b;
        int layer;
    } tracks[] = {{{30, 30}, {70, 30}, kLayerSolderSide}, {{30, 50}, {70, 50}, kLayerComponentSide}};
    for (const auto& tr : tracks) {
        auto* track = new CPath(&copper, nullptr, tr.layer, kPathTrack);
        track->AddSegment(new CLine(tr.a, tr.b, &copper, nullptr, tr.layer));
        track->Recalc();
        t.doc.m_drawing.AddShape(track);
    }
    t.doc.m_zoomRing.fill(CDRect(0, 80, 100, 0));
    t.doc.m_zoomIndex = 0;
    const Bytes written = SaveBytes(t.doc, kSaveLevelCurrent);
    const auto stored = StoredFixture(path, written);
    ASSERT_TRUE(stored) << path;
    EXPECT_EQ(*stored, written) << path;

    CTestDoc back;
    LoadBytes(back.doc, *stored);
    int found = 0;
    for (POSITION pos = back.doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = back.doc.m_drawing.m_shapes.GetNextShape(pos); s && s->IsTrackPath())
            ++found;
    EXPECT_EQ(found, 2);
}

// The board the real program prints under a virtual display: every pad kind, turned and not, on
// the solder side, in three rows inside the 4 x 3 in sheet, and a thick line standing for tool
// paths on the hidden Make Solder Side layer at the right. Written once from here
// (OSTRELA_WRITE_FIXTURES=1) and then held.
TEST(MakePcbFixture, PrintBoardIsEveryPadKindAndAHiddenToolPath)
{
    RegisterShapeKinds();
    const std::filesystem::path path = std::filesystem::path(OSTRELA_TEST_DATA) / "board" / "print_board.osd";
    CTestDoc t;
    const struct {
        int kind;
        double sx, sy, angle;
        CDPoint centre;
    } pads[] = {
        {kPadCircular, 12, 12, 0, {15, 60}},  {kPadSquare, 12, 12, 0, {38, 60}},  {kPadEllipse, 16, 8, 0, {61, 60}},
        {kPadRoundRect, 16, 8, 0, {15, 38}},  {kPadRoundRect, 16, 8, 90, {38, 38}}, {kPadRect, 16, 8, 0, {61, 38}},
        {kPadRect, 16, 8, 90, {15, 16}},      {kPadEllipse, 16, 8, 90, {38, 16}},  {kPadEdgeConnector, 16, 5, 0, {61, 16}},
    };
    for (const auto& p : pads) {
        auto* pad = new CPad;
        pad->m_kind = p.kind;
        pad->m_sizeX = p.sx;
        pad->m_sizeY = p.sy;
        pad->m_angle = p.angle;
        pad->m_drilled = 0;
        pad->m_centre = p.centre;
        pad->SetLayer(kLayerSolderSide, nullptr);
        pad->Recalc();
        t.doc.m_drawing.AddShape(pad);
    }
    t.doc.m_drawing.m_layers.EnsureBoardLayers(TRUE);
    const CLayer* make = t.doc.m_drawing.m_layers.FindById(kLayerMakeSolderSide);
    ASSERT_NE(make, nullptr);
    EXPECT_FALSE(make->m_visible);
    const CShapePen toolPath(kPenStylePlain, 3.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    t.doc.m_drawing.AddShape(new CLine(CDPoint(86, 10), CDPoint(86, 65), &toolPath, nullptr, kLayerMakeSolderSide));
    const Bytes written = SaveBytes(t.doc, kSaveLevelCurrent);
    const auto stored = StoredFixture(path, written);
    ASSERT_TRUE(stored) << path;
    EXPECT_EQ(*stored, written) << path;
}

// The board whose photo masks the real program prints under a virtual display: a board text on
// the solder side and a pad on both sides, apart from each other inside the 4 x 3 in sheet.
// Written once from here (OSTRELA_WRITE_FIXTURES=1) and then held.
TEST(MakePcbFixture, MaskBoardIsSolderSideTextAndAPadOnBothSides)
{
    RegisterShapeKinds();
    const std::filesystem::path path = std::filesystem::path(OSTRELA_TEST_DATA) / "board" / "mask_board.osd";
    CTestDoc t;
    t.doc.m_drawing.m_layers.EnsureBoardLayers(TRUE);
    auto* text = new CText();
    text->m_string = "HI";
    text->m_insertion = CDPoint(10, 30);
    text->m_style.EditStyle().m_height = 15.0;
    text->SetLayer(kLayerSolderSide, nullptr);
    text->Recalc();
    t.doc.m_drawing.AddShape(text);
    auto* pad = new CPad;
    pad->m_kind = kPadSquare;
    pad->m_sizeX = pad->m_sizeY = 14.0;
    pad->m_drilled = 0;
    pad->m_centre = CDPoint(70, 38);
    pad->SetLayer(kLayerBothSides, nullptr);
    pad->Recalc();
    t.doc.m_drawing.AddShape(pad);
    const Bytes written = SaveBytes(t.doc, kSaveLevelCurrent);
    const auto stored = StoredFixture(path, written);
    ASSERT_TRUE(stored) << path;
    EXPECT_EQ(*stored, written) << path;
}
