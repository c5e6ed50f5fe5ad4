// A line, an arc and a circle drawn with a pen wider than the plotter's pen or the mill's tool:
// the device covers the stroke, not its centre line. A line goes as the outline of its stroke,
// half a tool inside the pen's edges, hatched inside at the tool's spacing; an arc and a circle
// go as concentric passes over the width of the pen. The HP-GL is read back pen stroke by pen
// stroke; the G-code is run by the independent interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "output/pcbplotsetup.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/curves/polycurve.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "tests/output/writer/writerrig.h"
#include "tests/support/externaltools.h"
#include "tests/support/testoutput.h"

using namespace writertest;
namespace fs = std::filesystem;

namespace {

constexpr double kUnitsPerMm = 40.0;   // HP-GL plotter units
constexpr double kPi = 3.14159265358979323846;
// Pen 2.3 wide over the 0.3 plotter pen: the tool's centre runs 1 either side of the line.
constexpr double kWidePen = 2.3;
constexpr double kInset = 1.0;
constexpr double kSpacing = 0.27;   // the plotter pen's working width
constexpr double kNear = 0.02;

// The pen-down strokes of an HP-GL job, in millimetres; arcs become points a degree apart.
std::vector<std::vector<CDPoint>> PenStrokes(const std::string& job)
{
    std::vector<std::vector<CDPoint>> strokes;
    CDPoint at;
    bool down = false;
    std::stringstream in(job);
    std::string command;
    auto numbers = [](const std::string& text) {
        std::vector<double> v;
        std::stringstream s(text);
        std::string item;
        while (std::getline(s, item, ','))
            if (!item.empty())
                v.push_back(std::stod(item));
        return v;
    };
    auto drawTo = [&](const CDPoint& p) {
        if (strokes.empty() || !down)
            strokes.push_back({at});
        strokes.back().push_back(p);
        at = p;
        down = true;
    };
    while (std::getline(in, command, ';')) {
        if (command.size() < 2)
            continue;
        const std::string op = command.substr(0, 2);
        const std::vector<double> v = numbers(command.substr(2));
        if (op == "PU") {
            down = false;
            if (v.size() >= 2)
                at = CDPoint(v[v.size() - 2] / kUnitsPerMm, v[v.size() - 1] / kUnitsPerMm);
        } else if (op == "PD") {
            if (v.empty() && !down) {
                strokes.push_back({at});
                down = true;
            }
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                drawTo(CDPoint(v[i] / kUnitsPerMm, v[i + 1] / kUnitsPerMm));
        } else if (op == "AA" && v.size() >= 3) {
            const CDPoint c(v[0] / kUnitsPerMm, v[1] / kUnitsPerMm);
            const double r = c.Distance(at), a0 = std::atan2(at.y - c.y, at.x - c.x);
            const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(v[2]))));
            for (int k = 1; k <= steps; ++k) {
                const double a = a0 + v[2] * kPi / 180.0 * k / steps;
                drawTo(CDPoint(c.x + r * std::cos(a), c.y + r * std::sin(a)));
            }
        }
    }
    return strokes;
}

double DistanceToSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return p.Distance(CDPoint(a.x + t * dx, a.y + t * dy));
}

std::string PlotterJob(CShape* shape)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 3;
    CDrawing drawing;
    drawing.AddShape(shape);
    return WalkDrawing(rig, drawing, "Strokes", "strokes.plt");
}

const CShapePen& WidePen()
{
    static const CShapePen pen(kPenStylePlain, kWidePen, kDefaultPenPitch, kRed, 0);
    return pen;
}

const CShapeBrush& NoFill()
{
    static const CShapeBrush none = [] {
        CShapeBrush b;
        b.SetNone();
        return b;
    }();
    return none;
}

fs::path SaveStrokeJob(const std::string& name, const std::string& bytes) { return SaveTestOutput("writer", name, bytes); }

// The level pieces of the pen's strokes, each as its two ends: hatch rows, whether the pen
// lifts between them or runs on to the next.
std::vector<std::pair<CDPoint, CDPoint>> LevelPieces(const std::vector<std::vector<CDPoint>>& strokes)
{
    std::vector<std::pair<CDPoint, CDPoint>> pieces;
    for (const auto& stroke : strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i)
            if (std::fabs(stroke[i - 1].y - stroke[i].y) < 1e-9)
                pieces.emplace_back(stroke[i - 1], stroke[i]);
    return pieces;
}

} // namespace

TEST(WriterStrokeWalk, AWideLineIsItsHatchedOutline)
{
    const CDPoint a(10, 20), b(40, 20);
    const std::string job = PlotterJob(new CLine(a, b, &WidePen(), &NoFill(), 0));
    SaveStrokeJob("stroke_line.plt", job);
    const auto strokes = PenStrokes(job);
    double farthest = 0.0;
    int hatches = 0;
    for (const auto& stroke : strokes) {
        for (const CDPoint& p : stroke) {
            const double d = DistanceToSegment(p, a, b);
            EXPECT_LE(d, kInset + kNear) << p.x << ", " << p.y;
            farthest = std::max(farthest, d);
        }
    }
    // A hatch line: a straight piece across the inside, along the line's direction.
    for (const auto& [from, to] : LevelPieces(strokes))
        if (std::fabs(from.y - 20) < kInset - kNear)
            ++hatches;
    EXPECT_NEAR(farthest, kInset, kNear) << "the outline runs half a pen inside the stroke's edges";
    EXPECT_GE(hatches, static_cast<int>(2 * kInset / kSpacing) - 1) << job;
    // No stroke is the centre line alone.
    for (const auto& stroke : strokes)
        EXPECT_FALSE(stroke.size() == 2 && stroke[0].Distance(a) < kNear && stroke[1].Distance(b) < kNear) << job;

    // A pen no wider than the plotter's goes as the centre line.
    const CShapePen narrow(kPenStylePlain, 0.3 + 5e-7, kDefaultPenPitch, kRed, 0);
    const auto plain = PenStrokes(PlotterJob(new CLine(a, b, &narrow, &NoFill(), 0)));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_LT(plain[0].front().Distance(a), kNear);
    EXPECT_LT(plain[0].back().Distance(b), kNear);
}

TEST(WriterStrokeWalk, AWideArcAndCircleArePassesOverTheirBand)
{
    struct Case {
        const char* name;
        CShape* shape;
        bool capped;
    };
    const CDPoint c(60, 30);
    const double r = 10;
    for (const Case& k : {Case{"stroke_circle.plt", new CCircle(c, r, 0.0, kArcAnticlockwise, &WidePen(), &NoFill(), 0),
                               false},
                          Case{"stroke_arc.plt", new CArc(c, TRUE, r, 0.0, 90.0, kArcAnticlockwise, &WidePen(), &NoFill(),
                                                          kArcOpen, 0),
                               true}}) {
        SCOPED_TRACE(k.name);
        const std::string job = PlotterJob(k.shape);
        SaveStrokeJob(k.name, job);
        std::vector<double> radii;
        for (const auto& stroke : PenStrokes(job)) {
            bool pass = true;
            for (const CDPoint& p : stroke)
                pass = pass && std::fabs(c.Distance(p) - c.Distance(stroke.front())) < kNear;
            if (pass)
                radii.push_back(c.Distance(stroke.front()));
            else
                EXPECT_TRUE(k.capped) << "only the arc's end caps leave the centre's circles";
        }
        std::sort(radii.begin(), radii.end());
        ASSERT_GE(radii.size(), 3u) << job;
        EXPECT_NEAR(radii.front(), r - kInset, kNear);
        EXPECT_NEAR(radii.back(), r + kInset, kNear);
        for (std::size_t i = 1; i < radii.size(); ++i)
            EXPECT_LE(radii[i] - radii[i - 1], 0.9 * 0.3 + kNear) << "passes overlap by a tenth of the pen";
    }
}

TEST(WriterStrokeWalk, IndependentCheckersReadTheWideStrokes)
{
    const CDPoint a(10, 10), b(40, 10);
    if (HaveProgram("hp2xx")) {
        const fs::path plt = SaveStrokeJob("stroke_walk.plt", PlotterJob(new CLine(a, b, &WidePen(), &NoFill(), 0)));
        int rc = 0;
        const std::string said = RunTool(Hp2xxCommand(plt, "stroke_walk.plt.png"), rc);
        EXPECT_EQ(rc, 0) << said;
        EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
    }
    if (!HaveProgram("rs274"))
        GTEST_SKIP() << "rs274 is not installed";
    // The 3 mm tool on a line 8 wide: its centre runs 2.5 either side of the line and across
    // the inside; never along the line's centre from end to end.
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    const CShapePen pen(kPenStylePlain, 8.0, kDefaultPenPitch, kRed, 0);
    CDrawing drawing;
    drawing.AddShape(new CLine(a, b, &pen, &NoFill(), 0));
    const fs::path ngc = SaveStrokeJob("stroke_walk.ngc", WalkDrawing(rig, drawing, "Strokes", "strokes.ngc"));
    int rc = 0;
    const std::string said = RunTool(Rs274Command(ngc), rc);
    EXPECT_EQ(rc, 0) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(40.0000, 12.5000"), std::string::npos) << said;
    EXPECT_NE(said.find("STRAIGHT_FEED(10.0000, 7.5000"), std::string::npos) << said;
    EXPECT_EQ(said.find("STRAIGHT_FEED(40.0000, 10.0000"), std::string::npos) << said;

    // A poly-curve goes as the band its pen sweeps, reaching 4 outside its corners.
    rig.Clear();
    CDrawing curves;
    auto* square = new CPolyCurve(pen, NoFill(), 0);
    square->SetRect(CDRect(10, 30, 40, 10));
    curves.AddShape(square);
    const fs::path band = SaveStrokeJob("stroke_band.ngc", WalkDrawing(rig, curves, "Strokes", "strokes.ngc"));
    const std::string ran = RunTool(Rs274Command(band), rc);
    EXPECT_EQ(rc, 0) << ran;
    EXPECT_NE(ran.find("STRAIGHT_FEED(44.0000"), std::string::npos) << ran;
    EXPECT_EQ(ran.find("STRAIGHT_FEED(40.0000, 10.0000"), std::string::npos) << ran;
}

namespace {

// The feeds of the interpreter's canonical moves, as (x, y) in millimetres.
std::vector<CDPoint> Feeds(const std::string& said)
{
    std::vector<CDPoint> feeds;
    const std::string word = "STRAIGHT_FEED(";
    for (std::size_t at = said.find(word); at != std::string::npos; at = said.find(word, at + 1)) {
        std::stringstream values(said.substr(at + word.size()));
        double x = 0.0, y = 0.0;
        char comma = 0;
        if (values >> x >> comma >> y)
            feeds.emplace_back(x, y);
    }
    return feeds;
}

// A square poly-curve from (10, 10) to (40, 30) in the pen.
CPolyCurve* Square(const CShapePen& pen)
{
    auto* square = new CPolyCurve(pen, NoFill(), 0);
    square->SetRect(CDRect(10, 30, 40, 10));
    return square;
}

} // namespace

// The job's default walks draw the fills first and the outlines after. A wide stroke is no fill
// of its shape, and its hatched inside is no outline: it must still come out whole, as one walk
// of everything writes it, and not as its hollow edge.
TEST(WriterStrokeWalk, TheDefaultWalksCutTheInsideOfAWideStroke)
{
    const CDPoint a(10, 10), b(40, 10);
    const CShapePen millPen(kPenStylePlain, 8.0, kDefaultPenPitch, kRed, 0);
    struct Case {
        const char* name;
        bool mill;
        std::function<CShape*()> make;
    };
    const Case cases[] = {
        {"default_walks_line.plt", false, [&] { return new CLine(a, b, &WidePen(), &NoFill(), 0); }},
        {"default_walks_band.plt", false, [] { return Square(WidePen()); }},
        {"default_walks_line.ngc", true, [&] { return new CLine(a, b, &millPen, &NoFill(), 0); }},
        {"default_walks_band.ngc", true, [&] { return Square(millPen); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = [&c](std::initializer_list<int> modes) {
            Rig rig(c.mill ? kDeviceMiller : kDevicePenPlotter, c.mill ? 19 : 2);
            if (c.mill) {
                rig.SingleToolMill();
            } else {
                rig.TwoPens();
                rig.device.m_nToolChangeMode = 3;
            }
            CDrawing drawing;
            drawing.AddShape(c.make());
            return WalkDrawingInModes(rig, drawing, "Strokes", "strokes.out", modes);
        };
        const std::string walked = job({kDrawFillOnly, kDrawOutlineOnly});
        EXPECT_EQ(walked, job({kDrawNormal})) << "the fills' walk writes nothing, the outlines' walk the whole stroke";
        EXPECT_EQ(job({kDrawOutlineOnly}), walked) << "a walk of outlines alone covers the stroke too";
        const fs::path saved = SaveStrokeJob(c.name, walked);
        int rc = 0;
        if (!c.mill) {
            // The hatch rows run inside the outline, along the line or across the band.
            const int inside = static_cast<int>(LevelPieces(PenStrokes(walked)).size());
            EXPECT_GE(inside, static_cast<int>(2 * kInset / kSpacing) - 1) << walked;
            if (HaveProgram("hp2xx")) {
                const std::string said = RunTool(Hp2xxCommand(saved, std::string(c.name) + ".png"), rc);
                EXPECT_EQ(rc, 0) << said;
                EXPECT_NE(said.find("HPGL command(s) ignored: 0"), std::string::npos) << said;
            }
            continue;
        }
        if (!HaveProgram("rs274"))
            continue;
        const std::string said = RunTool(Rs274Command(saved), rc);
        ASSERT_EQ(rc, 0) << said;
        // The 3 mm tool on the 8 mm stroke: besides the edge 2.5 either side of the line (or
        // the band's edges), rows of the hatch cross the strip between them.
        int rows = 0;
        for (const CDPoint& p : Feeds(said)) {
            const double along = std::fabs(p.y - 10.0);
            rows += along < 2.5 - kNear ? 1 : 0;
        }
        EXPECT_GE(rows, 2) << said;
    }
}

// A board drawn with one pen is hatched at that pen's working width, nine tenths of its
// diameter, so that the rows overlap whatever the pen: a pad (a solid area) and a track (a line
// wider than the pen) alike.
TEST(WriterStrokeWalk, ABoardPenHatchesAtItsOwnWidth)
{
    for (double diameter : {0.2, 0.3, 0.5}) {
        SCOPED_TRACE(diameter);
        Rig rig(kDevicePenPlotter, 2);
        rig.device.m_nToolChangeMode = 3;
        auto* board = dynamic_cast<CPCBPlotSetup*>(rig.device.GetBoardSetup());
        ASSERT_NE(board, nullptr);
        board->m_nMode = kBoardModePen;
        board->m_pen.m_dDiameter = diameter;
        rig.Plotter().AdoptDeviceSetup(rig.device);

        const CShapePen outline(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0);
        const CShapePen track(kPenStylePlain, 2.0, kDefaultPenPitch, 0, 0);
        CDrawing drawing;
        auto* pad = new CPolyCurve(outline, CShapeBrush(kFillSolid, 0), 0);
        pad->SetRect(CDRect(10, 16, 20, 10));
        drawing.AddShape(pad);
        drawing.AddShape(new CLine(CDPoint(30, 13), CDPoint(50, 13), &track, &NoFill(), 0));
        const std::string job = WalkDrawing(rig, drawing, "Board", "board.plt");
        SaveStrokeJob("board_pen_" + std::to_string(static_cast<int>(diameter * 10)) + ".plt", job);

        // The rows are level: their heights inside each shape, from the bottom up.
        std::vector<double> padRows, trackRows;
        for (const auto& [from, to] : LevelPieces(PenStrokes(job)))
            (from.x < 25 ? padRows : trackRows).push_back(from.y);
        for (std::vector<double>* rows : {&padRows, &trackRows}) {
            std::sort(rows->begin(), rows->end());
            rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
            ASSERT_GE(rows->size(), 3u) << job;
            // Device steps are 1/40 mm: a gap is the working width rounded to them.
            for (std::size_t i = 2; i + 1 < rows->size(); ++i)
                EXPECT_NEAR((*rows)[i] - (*rows)[i - 1], 0.9 * diameter, 1.0 / kUnitsPerMm) << job;
        }
    }
}
