// The contour engine against the Clipper library on the same inputs: a closed path of lines and
// arcs, the union of pad and track copper contoured for isolation, and a long closed path of
// lines. Clipper works on integers, so coordinates are scaled by 1e6 and its arcs are made to the
// same tolerance as the flattening of the engine's input. Each benchmark reports the enclosed area
// of both results and their relative difference.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contour_offset.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

// One unit is a millionth of a millimetre, so 2.54 becomes 2540000. Lengths and tolerances given
// to Clipper need this factor once, areas coming back need it squared.
constexpr double kScale = 1e6;
constexpr double kArcTolerance = 1e-4;   // mm, for Clipper's rounds and the flattened input arcs
const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// Rounds to the nearest unit instead of truncating, since a product that lands just under a whole
// number would otherwise lose a unit.
ClipperLib::IntPoint Scaled(double x, double y)
{
    return {static_cast<ClipperLib::cInt>(std::llround(x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(y * kScale))};
}

// The path's elements as one Clipper polygon per closed chain, arcs flattened to the tolerance.
ClipperLib::Paths ToClipper(CPath& path)
{
    // The elements come from the engine's own conversion, so a path of curves reaches Clipper as
    // the lines and arcs the engine makes of it.
    std::vector<contour::Elem> elems;
    bool curved = false;
    contour::AppendElems(&path, &elems, nullptr, &curved);
    // All elements go into this single polygon, so the path must be one closed chain; the points
    // of a second chain would be strung onto the first.
    ClipperLib::Paths out(1);
    for (const contour::Elem& e : elems) {
        if (!e.arc) {
            // Only the start of an element is added. Its end is the start of the next one, and
            // Clipper closes the polygon from the last point to the first.
            out.back().push_back(Scaled(e.a.x, e.a.y));
            continue;
        }
        // A chord over the angle step lies at most r * (1 - cos(step / 2)) from its arc; setting
        // that to the tolerance gives this step. With r = 2 the step is about 0.02 rad, so a sweep
        // of 0.33 rad takes 17 chords. The radius must be at least half the tolerance, or acos
        // leaves its domain.
        const double step = 2.0 * std::acos(1.0 - kArcTolerance / e.r);
        // The sweep is signed by direction, hence fabs. At least one piece keeps the start point
        // of a very short arc.
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(e.sw) / step)));
        for (int i = 0; i < n; ++i) {
            // The fraction runs from 0 to (n - 1) / n, leaving the arc's end to the next element.
            const contour::Pt p = contour::PointAt(e, static_cast<double>(i) / n);
            out.back().push_back(Scaled(p.x, p.y));
        }
    }
    return out;
}

double ClipperArea(const ClipperLib::Paths& paths)
{
    // The areas are signed: Clipper turns holes the opposite way to outer outlines, so the plain
    // sum subtracts them. The absolute value is taken only of the total; taken per polygon it
    // would add the holes.
    double area = 0.0;
    for (const auto& p : paths)
        area += ClipperLib::Area(p);
    // One square millimetre is 1e12 square units.
    return std::fabs(area) / (kScale * kScale);
}

// A contour that yields no path counts as area 0, which shows up in the report as a 100 %
// difference.
double EngineArea(CPath* path)
{
    if (!path)
        return 0.0;
    std::vector<contour::Elem> elems;
    bool curved = false;
    contour::AppendElems(path, &elems, nullptr, &curved);
    // The chain sum is halved to give an area that compares with Clipper's, and its sign, which
    // depends on direction, is dropped.
    return std::fabs(contour::ChainArea(elems)) / 2.0;
}

void Report(benchmark::State& state, double engine, double clipper)
{
    state.counters["engine_area"] = engine;
    state.counters["clipper_area"] = clipper;
    // The difference is a percentage of Clipper's area: 101 against 100 gives 1. Without a Clipper
    // area it is set to 0 to avoid dividing by zero, so that 0 says nothing about agreement.
    state.counters["rel_diff_pct"] = clipper > 0.0 ? 100.0 * std::fabs(engine - clipper) / clipper : 0.0;
}

// A wavy ring of alternating lines and bulging arcs, anticlockwise, with narrow notches that
// the offset has to fill in; it does not cross itself.
std::unique_ptr<CPath> WavyLinesAndArcs(int segments)
{
    // The number of segments must be even for lines and arcs to alternate all the way round; with
    // an odd number the last and the first would both be lines.
    auto path = std::make_unique<CPath>(&kPen, nullptr, 1, kPathDrawing);
    std::vector<CDPoint> v;
    for (int i = 0; i < segments; ++i) {
        const double a = 6.283185307179586 * i / segments;
        // Odd vertices stand 0.5 further out, which makes the teeth, and seven slow waves of 2 mm
        // lie beneath them. With 1000 segments vertex 0 has radius 50 and vertex 1 about 50.59.
        const double r = 50.0 + (i % 2 ? 0.5 : 0.0) + 2.0 * std::sin(7 * a);
        v.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (int i = 0; i < segments; ++i) {
        const CDPoint& a = v[i];
        // The index wraps, so the last segment ends on exactly the coordinates where the first
        // began.
        const CDPoint& b = v[(i + 1) % segments];
        if (i % 2 == 0) {
            path->AddSegment(new CLine(a, b, &kPen, nullptr, 1));
        } else {
            // A shallow arc bulging outwards over the chord (centre inside the ring).
            const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double nx = (b.y - a.y) / len, ny = -(b.x - a.x) / len;   // right of a->b: outwards
            // With the centre 3 chord lengths away the radius is sqrt(9.25), about 3.04 lengths.
            // The arc therefore rises about 0.04 lengths above its chord and sweeps about 19
            // degrees.
            const double h = 3.0 * len;   // centre this far inside the chord: a gentle bulge
            const CDPoint c(mx - nx * h, my - ny * h);
            path->AddSegment(new CArc(c, a, b, 0, &kPen, nullptr, kArcOpen, 1));
        }
    }
    // Recalc follows the last AddSegment in each builder here; keep that order when adding
    // segments.
    path->Recalc();
    return path;
}

std::unique_ptr<CPath> WavyLines(int segments)
{
    auto path = std::make_unique<CPath>(&kPen, nullptr, 1, kPathDrawing);
    std::vector<CDPoint> v;
    for (int i = 0; i < segments; ++i) {
        const double a = 6.283185307179586 * i / segments;
        // The radius stays between 74.5 and 85.5. The fast wave repeats about every 1.7 mm, so an
        // offset of 2 mm closes its valleys and the engine has many crossings to remove.
        const double r = 80.0 + 4.0 * std::sin(40 * a) + 1.5 * std::sin(301 * a);
        v.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (int i = 0; i < segments; ++i)
        path->AddSegment(new CLine(v[i], v[(i + 1) % segments], &kPen, nullptr, 1));
    path->Recalc();
    return path;
}

// A closed wavy ring of cubic curves joined smoothly, as the outlines of texts are made.
std::unique_ptr<CPath> WavyCurves(int segments)
{
    auto path = std::make_unique<CPath>(&kPen, nullptr, 1, kPathDrawing);
    const double step = 6.283185307179586 / segments;
    auto at = [](double a) {
        const double r = 80.0 + 4.0 * std::sin(20 * a);
        return CDPoint(r * std::cos(a), r * std::sin(a));
    };
    auto slope = [](double a) {   // d/da of at(a)
        const double r = 80.0 + 4.0 * std::sin(20 * a);
        // The factor 80 is 4 * 20, from differentiating the sine term; it must change together
        // with the radius in both lambdas.
        const double dr = 80.0 * std::cos(20 * a);
        return CDPoint(dr * std::cos(a) - r * std::sin(a), dr * std::sin(a) + r * std::cos(a));
    };
    for (int i = 0; i < segments; ++i) {
        const double a0 = step * i, a1 = step * (i + 1);
        const CDPoint p0 = at(a0), p3 = at(a1), d0 = slope(a0), d1 = slope(a1);
        // A cubic leaves its start with three times the vector to its first control point, so the
        // slope times step / 3 gives that vector. At angle 0 with 400 segments the slope is (80,
        // 80) and the control point lies about 0.42 further along each axis. Neighbours use the
        // same slope at their common point, which makes the joint smooth.
        const CDPoint controls[4] = {p0, CDPoint(p0.x + d0.x * step / 3, p0.y + d0.y * step / 3),
                                     CDPoint(p3.x - d1.x * step / 3, p3.y - d1.y * step / 3), p3};
        auto* curve = new CCurve(kCurveBezier, kCurveCubic, &kPen, nullptr, 1);
        // The curve gets its points and its own Recalc before it joins the path.
        curve->SetPoints(controls);
        curve->Recalc();
        path->AddSegment(curve);
    }
    path->Recalc();
    return path;
}

// Times the engine alone; Clipper runs once after the loop, only to supply the area for the
// comparison.
void OffsetOne(benchmark::State& state, CPath& source, double d)
{
    CIntersectParams crossing, sense;
    double engine = 0.0;
    for (auto _ : state) {
        int abort = 0;
        std::unique_ptr<CPath> out(
            source.ContourShape(d, 0, 1, 0, TRUE, &crossing, &sense, kLayerAny, 0, &abort, FALSE, TRUE, FALSE));
        // Measuring the area is part of the timed loop, as it is in ClipperOne, so both sides
        // carry that cost. The last iteration's value is the one reported.
        engine = EngineArea(out.get());
        benchmark::DoNotOptimize(out.get());
    }
    const ClipperLib::Paths input = ToClipper(source);
    ClipperLib::Paths solution;
    // The tolerance is in Clipper's units, 100 here. The first argument is the mitre limit, which
    // has no effect with round joins.
    ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kScale);
    offset.AddPaths(input, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset.Execute(solution, d * kScale);
    Report(state, engine, ClipperArea(solution));
}

// The conversion to polygons stays outside the timing, so the loop measures Clipper's offset and
// the area sum.
void ClipperOne(benchmark::State& state, CPath& source, double d)
{
    const ClipperLib::Paths input = ToClipper(source);
    double area = 0.0;
    for (auto _ : state) {
        ClipperLib::Paths solution;
        // A new offset object is made each time because AddPaths accumulates; reusing one would
        // offset the input twice over on the second iteration.
        ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kScale);
        offset.AddPaths(input, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        offset.Execute(solution, d * kScale);
        area = ClipperArea(solution);
        benchmark::DoNotOptimize(solution.data());
    }
    state.counters["clipper_area"] = area;
}

void BM_Engine_LinesAndArcs1000(benchmark::State& state)
{
    // Each engine benchmark registers the kinds itself, since a filter may run it alone. The
    // library may also enter the function several times, so the call has to bear repetition.
    RegisterShapeKinds();
    auto path = WavyLinesAndArcs(1000);
    OffsetOne(state, *path, 1.5);
}

// The segment count and distance must match the engine's benchmark of the same name, or the two
// times no longer compare.
void BM_Clipper_LinesAndArcs1000(benchmark::State& state)
{
    auto path = WavyLinesAndArcs(1000);
    ClipperOne(state, *path, 1.5);
}

void BM_Engine_Curves400(benchmark::State& state)
{
    RegisterShapeKinds();
    auto path = WavyCurves(400);
    OffsetOne(state, *path, 1.5);
}

void BM_Clipper_Curves400(benchmark::State& state)
{
    auto path = WavyCurves(400);
    ClipperOne(state, *path, 1.5);
}

void BM_Engine_Lines10000(benchmark::State& state)
{
    RegisterShapeKinds();
    auto path = WavyLines(10000);
    OffsetOne(state, *path, 2.0);
}

void BM_Clipper_Lines10000(benchmark::State& state)
{
    auto path = WavyLines(10000);
    ClipperOne(state, *path, 2.0);
}

// ---- a board: 500 pads and 300 tracks ---------------------------------------------------------

constexpr double kPadHalf = 0.8;
// Half the track's width: Clipper strokes by this distance to each side, while the engine's pen
// takes twice the value.
constexpr double kTrackHalf = 0.2;
constexpr double kTool = 0.15;

struct Board {
    std::vector<std::array<double, 4>> pads;     // x0, y0, x1, y1
    std::vector<std::array<double, 4>> tracks;   // from, to
};

// Makes 25 x 20 pads on a 5.08 mm pitch and 300 tracks between them, the same on every call, so
// the engine and Clipper get one board.
Board MakeBoard()
{
    Board b;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 20; ++j) {
            const double x = i * 2.54 * 2, y = j * 2.54 * 2;
            b.pads.push_back({x - kPadHalf, y - kPadHalf, x + kPadHalf, y + kPadHalf});
        }
    unsigned seed = 12345;
    auto next = [&]() {
        // Unsigned arithmetic wraps by definition, which gives the same sequence everywhere.
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat quickly, so eight are dropped. The result
        // runs from 0 to 0.999; the first is 0.438, which makes the first track start in column
        // 10.
        return (seed >> 8) % 1000 / 1000.0;
    };
    for (int k = 0; k < 300; ++k) {
        // From a pad to a neighbouring pad, straight or diagonal.
        const int i = static_cast<int>(next() * 24), j = static_cast<int>(next() * 19);
        // When di is 0, dj is always 1, so no track has zero length; a third number is drawn only
        // when di is 1. The start stops one short of the last column and row, so the far end still
        // falls on a pad.
        const int di = next() < 0.5 ? 1 : 0, dj = di == 0 || next() < 0.3 ? 1 : 0;
        // 5.08 repeats the pads' pitch of 2.54 * 2; the two must change together for tracks to end
        // on pad centres.
        b.tracks.push_back({i * 5.08, j * 5.08, (i + di) * 5.08, (j + dj) * 5.08});
    }
    return b;
}

void BM_Engine_BoardUnionAndOffset(benchmark::State& state)
{
    RegisterShapeKinds();
    const Board board = MakeBoard();
    CShapeListD shapes;
    for (const auto& p : board.pads) {
        auto* pad = new CPath(&kPen, nullptr, 1, kPathDrawing);
        const CDPoint c[4] = {{p[0], p[1]}, {p[2], p[1]}, {p[2], p[3]}, {p[0], p[3]}};
        for (int i = 0; i < 4; ++i)
            pad->AddSegment(new CLine(c[i], c[(i + 1) % 4], &kPen, nullptr, 1));
        pad->Recalc();
        shapes.AddShape(pad);
    }
    const CShapePen trackPen(kPenStylePlain, 2 * kTrackHalf, 10.0, RGB(0, 0, 0), 0);
    for (const auto& t : board.tracks) {
        // A track is a single centre line whose 0.4 mm width comes from its pen, whereas a pad is
        // a closed outline drawn with the zero-width pen.
        auto* track = new CPath(&trackPen, nullptr, 1, kPathTrack);
        track->AddSegment(new CLine(CDPoint(t[0], t[1]), CDPoint(t[2], t[3]), &trackPen, nullptr, 1));
        track->Recalc();
        shapes.AddShape(track);
    }
    CIntersectParams crossing, sense;
    double engine = 0.0;
    for (auto _ : state) {
        int abort = 0, open = 0;
        // The outline is made anew for each iteration, so the union starts empty and is timed
        // together with the contour.
        CPath outline(&kPen, nullptr, 1, kPathDrawing);
        outline.BuildOutlineUnion(&shapes, &crossing, &sense, 0, &abort);
        std::unique_ptr<CPath> out(outline.ContourForBoard(kTool, &crossing, &sense, kLayerAny, 0, &abort, &open, TRUE));
        engine = EngineArea(out.get());
        benchmark::DoNotOptimize(out.get());
    }
    // The same board through Clipper: the tracks stroked, everything united, then offset.
    ClipperLib::Paths copper;
    for (const auto& p : board.pads)
        copper.push_back({Scaled(p[0], p[1]), Scaled(p[2], p[1]), Scaled(p[2], p[3]), Scaled(p[0], p[3])});
    ClipperLib::ClipperOffset strokes(2.0, kArcTolerance * kScale);
    for (const auto& t : board.tracks)
        strokes.AddPath({Scaled(t[0], t[1]), Scaled(t[2], t[3])}, ClipperLib::jtRound, ClipperLib::etOpenRound);
    ClipperLib::Paths stroked;
    strokes.Execute(stroked, kTrackHalf * kScale);
    ClipperLib::Clipper clip;
    clip.AddPaths(copper, ClipperLib::ptSubject, true);
    clip.AddPaths(stroked, ClipperLib::ptSubject, true);
    ClipperLib::Paths united;
    // Non-zero filling keeps places where pads and strokes overlap solid; even-odd filling would
    // cut holes there.
    clip.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::ClipperOffset grow(2.0, kArcTolerance * kScale);
    grow.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    grow.Execute(solution, kTool * kScale);
    Report(state, engine, ClipperArea(solution));
}

void BM_Clipper_BoardUnionAndOffset(benchmark::State& state)
{
    const Board board = MakeBoard();
    ClipperLib::Paths copper;
    for (const auto& p : board.pads)
        copper.push_back({Scaled(p[0], p[1]), Scaled(p[2], p[1]), Scaled(p[2], p[3]), Scaled(p[0], p[3])});
    double area = 0.0;
    // Stroking, union and offset are all inside the loop, matching the engine's work from track
    // lines to the finished contour. Only the pads' corners are scaled beforehand.
    for (auto _ : state) {
        ClipperLib::ClipperOffset strokes(2.0, kArcTolerance * kScale);
        for (const auto& t : board.tracks)
            strokes.AddPath({Scaled(t[0], t[1]), Scaled(t[2], t[3])}, ClipperLib::jtRound, ClipperLib::etOpenRound);
        ClipperLib::Paths stroked;
        strokes.Execute(stroked, kTrackHalf * kScale);
        ClipperLib::Clipper clip;
        clip.AddPaths(copper, ClipperLib::ptSubject, true);
        clip.AddPaths(stroked, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        clip.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        ClipperLib::ClipperOffset grow(2.0, kArcTolerance * kScale);
        grow.AddPaths(united, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        grow.Execute(solution, kTool * kScale);
        area = ClipperArea(solution);
        benchmark::DoNotOptimize(solution.data());
    }
    state.counters["clipper_area"] = area;
}

// ---- Contour Selection of many separate squares ----------------------------------------------

constexpr double kSquareHalf = 1.0;
// Squares 2 mm wide stand 2 mm apart, and growing each by 0.5 leaves 1 mm between them, so no
// contours merge. Each should enclose 4 + 4 + 0.785, about 8.785 square millimetres.
constexpr double kSquarePitch = 4.0;
constexpr double kSquareSpacing = 0.5;

std::vector<std::array<double, 4>> SquareGrid(int count)
{
    // Rounding up gives a nearly square grid: 1000 squares take 32 columns, with 8 squares in the
    // last row. A count of 0 gives 0 columns, but then the loop that divides by them never runs.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<std::array<double, 4>> squares;
    for (int k = 0; k < count; ++k) {
        const double x = (k % columns) * kSquarePitch, y = (k / columns) * kSquarePitch;
        squares.push_back({x - kSquareHalf, y - kSquareHalf, x + kSquareHalf, y + kSquareHalf});
    }
    return squares;
}

// As the command runs it: the selected squares made one path, then contoured outwards.
void BM_Engine_ContourSquares(benchmark::State& state)
{
    RegisterShapeKinds();
    const auto squares = SquareGrid(static_cast<int>(state.range(0)));
    CShapeListD selection;
    for (const auto& q : squares) {
        auto* square = new CPath(&kPen, nullptr, 1, kPathDrawing);
        const CDPoint c[4] = {{q[0], q[1]}, {q[2], q[1]}, {q[2], q[3]}, {q[0], q[3]}};
        for (int i = 0; i < 4; ++i)
            square->AddSegment(new CLine(c[i], c[(i + 1) % 4], &kPen, nullptr, 1));
        square->Recalc();
        selection.AddShape(square);
    }
    CIntersectParams crossing, sense;
    double engine = 0.0;
    for (auto _ : state) {
        int abort = 0;
        CPath source(&kPen, nullptr, 1, kPathDrawing);
        // Joining the selection into one path is timed with the contour, and the source is new
        // each time so that squares do not pile up.
        source.BuildFromShapes(&selection, TRUE, &crossing, 0, &abort);
        std::unique_ptr<CPath> out(source.Contour(kSquareSpacing, 0, 1, 0, TRUE, TRUE, &crossing, &sense, kLayerAny, 0,
                                                  &abort, TRUE, TRUE, FALSE));
        engine = EngineArea(out.get());
        benchmark::DoNotOptimize(out.get());
    }
    ClipperLib::ClipperOffset grow(2.0, kArcTolerance * kScale);
    for (const auto& q : squares)
        grow.AddPath({Scaled(q[0], q[1]), Scaled(q[2], q[1]), Scaled(q[2], q[3]), Scaled(q[0], q[3])},
                     ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    grow.Execute(solution, kSquareSpacing * kScale);
    Report(state, engine, ClipperArea(solution));
}

void BM_Clipper_ContourSquares(benchmark::State& state)
{
    const auto squares = SquareGrid(static_cast<int>(state.range(0)));
    double area = 0.0;
    for (auto _ : state) {
        // Scaling and adding the squares is timed here, as the counterpart of the engine's joining
        // of the selection.
        ClipperLib::ClipperOffset grow(2.0, kArcTolerance * kScale);
        for (const auto& q : squares)
            grow.AddPath({Scaled(q[0], q[1]), Scaled(q[2], q[1]), Scaled(q[2], q[3]), Scaled(q[0], q[3])},
                         ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        grow.Execute(solution, kSquareSpacing * kScale);
        area = ClipperArea(solution);
        benchmark::DoNotOptimize(solution.data());
    }
    state.counters["clipper_area"] = area;
}

} // namespace

BENCHMARK(BM_Engine_LinesAndArcs1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper_LinesAndArcs1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_BoardUnionAndOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper_BoardUnionAndOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Curves400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper_Curves400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Lines10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper_Lines10000)->Unit(benchmark::kMillisecond);
// The counts step up a hundredfold to show how the time grows with the number of separate shapes;
// keep them the same in the Clipper line below.
BENCHMARK(BM_Engine_ContourSquares)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper_ContourSquares)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
