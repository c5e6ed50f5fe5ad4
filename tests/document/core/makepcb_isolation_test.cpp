// Make PCB of a board whose copper is tracks, with the program's own path kind: the isolation
// paths of both sides keep the tool's radius from every track's copper, checked point by point,
// and the machine jobs made of them are read by the independent HP-GL and G-code readers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <vector>

#include "document/core/makepcbconst.h"
#include "board/pad.h"
#include "document/core/orladoc.h"
#include "kinds/registerkinds.h"
#include "output/odevices.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "platform/base/inputqueue.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTrackWidth = 0.8;

// The centre line of a track as a run of points. It needs at least two points to have copper, and
// neighbouring points must differ, because DistanceToSegment divides by the squared length between
// them.
struct Track {
    int layer;
    std::vector<CDPoint> points;
};

// Component side: an L and a short straight track; solder side: two tracks that cross, so that
// their copper is one piece, and a third one close by.
const std::vector<Track> kTracks = {
    {kLayerComponentSide, {{10, 10}, {30, 10}, {30, 25}}},
    {kLayerComponentSide, {{10, 20}, {22, 20}}},
    {kLayerSolderSide, {{40, 10}, {55, 30}}},
    {kLayerSolderSide, {{40, 28}, {60, 20}}},
    {kLayerSolderSide, {{62, 40}, {70, 40}}},
};

// Projects p onto the line through a and b and clamps the foot to the segment, so a point past an
// end is measured to that end, which gives the copper its round ends. For (8, 10) and the segment
// (10, 10) to (30, 10), t is -40 / 400 = -0.1, clamped to 0, and the distance is 2.
double DistanceToSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far a point lies from the copper of the side's tracks.
double DistanceToCopper(const CDPoint& p, int layer)
{
    // Taking the smallest value over all segments measures to the union of the copper. The result
    // is negative inside it, down to -0.4 on a track's line, and stays at 1e300 for a layer that
    // has no tracks.
    double best = 1e300;
    for (const Track& t : kTracks)
        if (t.layer == layer)
            for (std::size_t i = 1; i < t.points.size(); ++i)
                best = std::min(best, DistanceToSegment(p, t.points[i - 1], t.points[i]) - kTrackWidth / 2);
    return best;
}

// Breaks a made shape into lines and arcs and takes 21 evenly spaced points on each, both ends
// included. A joint between two segments is therefore sampled twice, which does no harm as the
// callers' counts take in both.
std::vector<CDPoint> SamplesOf(CShape* shape)
{
    CShapeListD pieces;
    int abort = 0;
    CIntersectParams params;
    shape->AppendPathSegments(&pieces, &params, 1, 0, 0, 0, &abort);
    std::vector<CDPoint> out;
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        CShape* s = pieces.GetNextShape(pos);
        std::vector<CShape*> segments{s};
        // A path among the pieces is replaced by its own segments, one level deep. A path nested
        // inside it would end in the failure branch below.
        if (CPath* path = AsPath(s)) {
            segments.clear();
            for (POSITION at = path->Segments().GetHeadPosition(); at;)
                segments.push_back(path->Segments().GetNextShape(at));
        }
        for (CShape* seg : segments)
            for (int i = 0; i <= 20; ++i) {
                const double t = i / 20.0;
                if (auto* line = dynamic_cast<CLine*>(seg)) {
                    CDPoint a, b;
                    line->GetStartPoint(&a);
                    line->GetEndPoint(&b);
                    out.emplace_back(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                } else if (auto* arc = dynamic_cast<CArc*>(seg)) {
                    double sweep = 0.0;
                    arc->GetSignedSweep(&sweep);
                    // The sweep carries its direction in its sign, so the same sum walks clockwise
                    // and anticlockwise arcs from start to end. The angles are in radians, as cos
                    // and sin take them.
                    const double angle = arc->StartAngle() + t * sweep;
                    out.emplace_back(arc->Centre().x + arc->Radius() * std::cos(angle),
                                     arc->Centre().y + arc->Radius() * std::sin(angle));
                } else {
                    // A segment of another kind fails the test, since otherwise its points would
                    // go unchecked without notice.
                    ADD_FAILURE() << "unexpected segment " << seg->GetRuntimeClass()->m_lpszClassName;
                }
            }
    }
    // The points were copied out by value, so they outlive the pieces deleted here.
    pieces.DeleteAll();
    return out;
}

// Notes each message box the document asks for and answers OK at once, so a test never waits for a
// user and can check afterwards that no message came up.
class CMessageFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    int MessageBoxId(int id, UINT) override
    {
        m_messages.push_back(id);
        return IDOK;
    }
    std::vector<int> m_messages;
};

// Each test gets a new document holding the tracks of kTracks. It picks a machine with UseDevice,
// adjusts that machine's board setup, runs MakePcbSide and then reads the paths back from the make
// layers with OnLayer.
class MakePcbIsolation : public ::testing::Test {
protected:
    MakePcbIsolation()
    {
        RegisterShapeKinds();
        doc.SetFrameLink(&frame);
        // The sheet is 100 wide and starts at x = 0. Its left and right edges fix the line about
        // which the solder side is turned over.
        doc.m_sheetRect = CDRect(0.0, 100.0, 100.0, 0.0);
        for (const Track& t : kTracks) {
            const CShapePen pen(kPenStylePlain, kTrackWidth, kDefaultPenPitch, RGB(0, 0, 0), 0);
            auto* track = new CPath(&pen, nullptr, t.layer, kPathTrack);
            for (std::size_t i = 1; i < t.points.size(); ++i)
                track->AddSegment(new CLine(t.points[i - 1], t.points[i], &pen, nullptr, t.layer));
            track->Recalc();
            doc.m_drawing.AddShape(track);
        }
    }
    // The device list is shared by the whole program and outlives the document, so both the device
    // and the current name are cleared to keep them from the next test.
    ~MakePcbIsolation() override
    {
        doc.DeleteContents();
        GetDeviceList().DeleteAll();
        GetDeviceList().m_strCurrentName.Empty();
    }

    // Makes a new device the only one in the list and the current one. The kind is set before
    // CreateSetups because the type of board setup the tests cast to goes with it. The list keeps
    // the device, so the pointer holds until the next DeleteAll.
    CODevice* UseDevice(int kind)
    {
        GetDeviceList().DeleteAll();
        auto* device = new CODevice;
        device->m_strName = "Board device";
        device->m_nKind = kind;
        device->CreateSetups();
        GetDeviceList().Append(device);
        GetDeviceList().m_strCurrentName = "Board device";
        return device;
    }

    // Returns the drawing's own shapes, not copies: the caller must not delete them, and they go
    // when the document's contents go.
    std::vector<CShape*> OnLayer(int layer) const
    {
        std::vector<CShape*> found;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* shape = doc.m_drawing.m_shapes.GetNextShape(pos);
            if (shape && shape->GetLayer() == layer)
                found.push_back(shape);
        }
        return found;
    }

    // Both sides made; every point of every isolation path lies at least the radius from the
    // copper, and the paths follow the copper at the radius.
    void MakeBothSidesAndCheck(double radius)
    {
        // An ASSERT that fails in this helper leaves only the helper; the calling test carries on
        // with its next line.
        ASSERT_TRUE(doc.MakePcbSide(kPcbDoubleSided, kPcbSideSolder));
        ASSERT_TRUE(doc.MakePcbSide(kPcbDoubleSided, kPcbSideComponent));
        EXPECT_TRUE(frame.m_messages.empty());
        // Turning over about the centre c takes x to 2c - x, and 2c is left + right, here 100. A
        // made point at x = 45 thus belongs to copper at x = 55.
        const double mirror = doc.m_sheetRect.left + doc.m_sheetRect.right;
        for (int side : {kPcbSideSolder, kPcbSideComponent}) {
            SCOPED_TRACE(side);
            const int copper = side == kPcbSideSolder ? kLayerSolderSide : kLayerComponentSide;
            // The side constant serves as an offset from the Make Solder Side layer, so the sides'
            // values and the order of the make layers must keep in step.
            const auto made = OnLayer(kLayerMakeSolderSide + side);
            ASSERT_FALSE(made.empty());
            std::size_t atRadius = 0, total = 0;
            for (CShape* shape : made)
                for (CDPoint p : SamplesOf(shape)) {
                    // The solder side comes out turned over about the sheet's centre.
                    if (side == kPcbSideSolder)
                        p.x = mirror - p.x;
                    const double d = DistanceToCopper(p, copper);
                    EXPECT_GE(d, radius - 1e-6) << p.x << "," << p.y;
                    // The check above catches paths that come too close; this count also catches
                    // those that stray too far out.
                    atRadius += std::fabs(d - radius) < 1e-6;
                    ++total;
                }
            // The outline of crossing copper has no pieces inside the copper's union: every
            // point is exactly at the radius.
            EXPECT_EQ(atRadius, total);
        }
    }

    // The make layers' shapes in one drawing, walked by the writer of the language.
    std::string Job(writertest::Rig& rig, const char* title)
    {
        CDrawing drawing;
        for (int side : {kPcbSideSolder, kPcbSideComponent})
            for (CShape* shape : OnLayer(kLayerMakeSolderSide + side)) {
                // Layer and pen are changed on a duplicate, so the document's paths keep theirs.
                // Solder side copies stay turned over, as the machine would get them.
                auto* copy = static_cast<CShape*>(shape->Duplicate());
                copy->SetLayer(0, nullptr);
                // The plotter's first pen draws it.
                CShapePen pen = copy->GetPen();
                pen.m_colour = writertest::kRed;
                copy->SetPenRecalc(pen);
                drawing.AddShape(copy);
            }
        return writertest::WalkDrawing(rig, drawing, title, "board.out");
    }

    fs::path Save(const std::string& name, const std::string& bytes)
    {
        const fs::path dir = TestOutputFolder("makepcb");
        // Binary mode keeps the job's line ends as written. The unnamed stream closes at the end
        // of the statement, so the file is complete before a reader opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }

    // The document is declared before the frame because the frame binds a reference to it on
    // construction.
    COrlaDoc doc;
    CMessageFrame frame{doc};
};

} // namespace

TEST_F(MakePcbIsolation, PlotterCutsAroundTheTracksOfBothSides)
{
    CODevice* device = UseDevice(kDevicePenPlotter);
    auto* setup = dynamic_cast<CPCBPlotSetup*>(device->GetBoardSetup());
    ASSERT_TRUE(setup);
    setup->m_nMode = kBoardModeCutter;
    setup->m_dCutterDiameter = 0.4;
    // The radius is half the cutter's 0.4 diameter.
    MakeBothSidesAndCheck(0.2);

    writertest::Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    const std::string out = Job(rig, "Board");
    EXPECT_NE(out.find("PD"), std::string::npos);
    // The skip comes after the geometry checks, so those count even where the reader is not
    // installed.
    if (!HaveProgram("hp2xx"))
        GTEST_SKIP() << "hp2xx is not installed";
    const fs::path plt = Save("board.plt", out);
    int rc = 0;
    const std::string said = RunTool(Hp2xxCommand(plt, "board.png"), rc);
    EXPECT_EQ(rc, 0) << said;
    // A zero exit code alone would not show that every command was understood, so the reader's
    // count of ignored commands must be 0 as well.
    EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
}

TEST_F(MakePcbIsolation, MillEngravesAroundTheTracksOfBothSides)
{
    CODevice* device = UseDevice(kDeviceMiller);
    auto* setup = dynamic_cast<CPCBEngraveSetup*>(device->GetBoardSetup());
    ASSERT_TRUE(setup);
    setup->m_bEngraver = TRUE;
    setup->m_nSlotDrillForTracks = 0;
    setup->m_engraver.m_dDiameter = 0.3;
    // Half of the 0.3 engraver diameter, which puts the paths 0.55 from a track's line.
    MakeBothSidesAndCheck(0.15);

    writertest::Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    const std::string out = Job(rig, "Board");
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    const fs::path ngc = Save("board.ngc", out);
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    // The round ends of the tracks are cut as arcs at the cutting depth.
    const std::regex arc("ARC_FEED\\([^)]*-1\\.0000");
    // At least five arcs must match. The pattern stops at the closing bracket, so the depth is
    // looked for within a single ARC_FEED call.
    EXPECT_GT(std::distance(std::sregex_iterator(said.begin(), said.end(), arc), std::sregex_iterator()), 4) << said;
    EXPECT_NE(said.find("PROGRAM_END"), std::string::npos) << said;
}

TEST_F(MakePcbIsolation, EscapeWhileIsolatingAddsNothing)
{
    CODevice* device = UseDevice(kDeviceMiller);
    auto* setup = dynamic_cast<CPCBEngraveSetup*>(device->GetBoardSetup());
    ASSERT_TRUE(setup);
    setup->m_bEngraver = TRUE;
    setup->m_nSlotDrillForTracks = 0;
    // The key is queued before the call, so it is already waiting when the isolation starts.
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    EXPECT_FALSE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));
    // The queue is shared by the whole program, so a key left in it could cancel work in a later
    // test.
    CInputQueue::Instance().Clear();
    EXPECT_TRUE(OnLayer(kLayerMakeComponentSide).empty());
    EXPECT_FALSE(doc.UndoRecord().added.HasShapes());
}

TEST_F(MakePcbIsolation, AHairlineTrackBetweenTwoPadsIsIsolatedAsCopperNotCutThroughThePads)
{
    // Drops the fixture's tracks, leaving the two pads and the hairline added below as the only
    // copper.
    doc.DeleteContents();
    constexpr double kPadSize = 3.0;
    const CDPoint ends[2] = {{10, 50}, {30, 50}};
    for (const CDPoint& centre : ends) {
        auto* pad = new CPad;
        pad->m_centre = centre;
        pad->m_sizeX = pad->m_sizeY = kPadSize;
        pad->SetLayer(kLayerComponentSide, nullptr);
        pad->Recalc();
        doc.m_drawing.AddShape(pad);
    }
    CShapePen hairline;
    hairline.SetDefault();
    auto* track = new CPath(&hairline, nullptr, kLayerComponentSide, kPathTrack);
    track->AddSegment(new CLine(ends[0], ends[1], &hairline, nullptr, kLayerComponentSide));
    track->Recalc();
    doc.m_drawing.AddShape(track);
    CODevice* device = UseDevice(kDevicePenPlotter);
    auto* setup = dynamic_cast<CPCBPlotSetup*>(device->GetBoardSetup());
    ASSERT_TRUE(setup);
    setup->m_nMode = kBoardModeCutter;
    setup->m_dCutterDiameter = 0.4;

    ASSERT_TRUE(doc.MakePcbSide(kPcbComponentSideOnly, kPcbSideComponent));
    EXPECT_TRUE(frame.m_messages.empty());
    // A hairline is measured as copper of this fixed width; a path running along the track's line
    // would give a negative distance and fail.
    const double hairlineCopper = kPathHairlineCopperWidth / 2.0;
    std::size_t samples = 0;
    for (CShape* shape : OnLayer(kLayerMakeComponentSide)) {
        if (!AsPath(shape))
            continue;   // the holes' circles
        for (const CDPoint& p : SamplesOf(shape)) {
            // Pads are measured as discs of radius 1.5, so a path must stay at least 1.7 from
            // either centre.
            const double toPads =
                std::min(p.Distance(ends[0]), p.Distance(ends[1])) - kPadSize / 2.0;
            const double toTrack = DistanceToSegment(p, ends[0], ends[1]) - hairlineCopper;
            EXPECT_GE(std::min(toPads, toTrack), 0.2 - 1e-6) << p.x << "," << p.y;
            ++samples;
        }
    }
    // Without this the test would pass if no isolation path had been made at all.
    EXPECT_GT(samples, 0u);
}
