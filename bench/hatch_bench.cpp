// Laying the hatch of 100 stars of 64 sides each (poly-curves on a 10 x 10 grid), as machine
// output lays it: the plain hatch, whose lines are only cut to the outline, beside the hatch
// with "Optimise order" and "No tool lift", whose lines are also put in order and joined by
// links that stay inside the outline. The joined hatch should cost little more than the plain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "fills/hatchvar.h"
#include "foundation/dpointtype.h"
#include "kinds/registerkinds.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kGrid = 10;
constexpr int kStarPoints = 32;   // 64 sides
constexpr double kOuterRadius = 10.0, kInnerRadius = 6.0, kPitch = 25.0;
constexpr double kSpacing = 0.5, kAngle = 30.0;
constexpr double kTurn = 6.283185307179586;

CShapeBrush HatchBrush(bool linked)
{
    CShapeBrush brush(kFillHatch);
    auto* hatch = static_cast<CHatchVar*>(brush.EditFill());
    hatch->m_angle = kAngle;
    hatch->m_spacing = kSpacing;
    hatch->m_optimiseOrder = linked ? 1 : 0;
    hatch->m_toolLift = linked ? 0 : 1;
    return brush;
}

std::vector<std::unique_ptr<CPolyCurve>> Stars(bool linked)
{
    const CShapeBrush brush = HatchBrush(linked);
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    std::vector<std::unique_ptr<CPolyCurve>> stars;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column) {
            CDPointTypeListD nodes;
            const CDPoint centre(column * kPitch, row * kPitch);
            for (int i = 0; i <= 2 * kStarPoints; ++i) {
                const double r = i % 2 ? kInnerRadius : kOuterRadius;
                const double a = kTurn * (i % (2 * kStarPoints)) / (2 * kStarPoints);
                nodes.AddPoint(CDPoint(centre.x + r * std::cos(a), centre.y + r * std::sin(a)),
                               i == 0 ? kNodeMoveTo : kNodeLineTo);
            }
            stars.emplace_back(CPolyCurve::NewFromNodes(nodes, pen, brush, 1));
            nodes.DeleteAll();
        }
    return stars;
}

void Hatch(benchmark::State& state, bool linked)
{
    RegisterShapeKinds();
    const auto stars = Stars(linked);
    long long shapes = 0;
    for (auto _ : state) {
        shapes = 0;
        for (const auto& star : stars) {
            CShapeListD lines;
            int abortFlag = 0;
            shapes += BuildHatchLines(star.get(), &lines, nullptr, 0, &abortFlag);
            lines.DeleteAll();
        }
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}

void BM_HatchStarsPlain(benchmark::State& state) { Hatch(state, false); }
void BM_HatchStarsOrderedNoToolLift(benchmark::State& state) { Hatch(state, true); }

// One outline with many square holes on a grid (a board outline round its pads): the outline
// grows with the holes, so the lines grow as the root of their number. The work should grow
// as the lines plus the holes, not the lines times the holes.
constexpr double kHoleHalf = 1.0, kHolePitch = 5.0, kHoleSpacing = 0.5;

std::unique_ptr<CPath> OutlineWithHoles(int holes)
{
    const CShapeBrush brush = HatchBrush(false);
    const CShapePen pen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);
    auto path = std::make_unique<CPath>(&pen, &brush, 1, kPathDrawing);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    const int rows = (holes + columns - 1) / columns;
    auto loop = [&](double x0, double y0, double x1, double y1, bool clockwise) {
        CDPoint c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (clockwise)
            std::swap(c[1], c[3]);
        for (int i = 0; i < 4; ++i)
            path->AddSegment(new CLine(c[i], c[(i + 1) % 4], &pen, &brush, 1));
    };
    loop(-kHolePitch, -kHolePitch, columns * kHolePitch, rows * kHolePitch, false);
    for (int k = 0; k < holes; ++k) {
        const double x = (k % columns) * kHolePitch, y = (k / columns) * kHolePitch;
        loop(x - kHoleHalf, y - kHoleHalf, x + kHoleHalf, y + kHoleHalf, true);
    }
    path->Recalc();
    path->SetBrushRecalc(brush);
    return path;
}

void BM_HatchOutlineWithHoles(benchmark::State& state)
{
    RegisterShapeKinds();
    const auto outline = OutlineWithHoles(static_cast<int>(state.range(0)));
    long long shapes = 0;
    for (auto _ : state) {
        CShapeListD lines;
        int abortFlag = 0;
        shapes = BuildHatchLines(outline.get(), &lines, nullptr, 0, &abortFlag,
                                 std::numeric_limits<double>::infinity());
        lines.DeleteAll();
    }
    state.counters["shapes"] = static_cast<double>(shapes);
    // Laid within the bound the screen lays hatches under, so the screen shows it too.
    CShapeListD bounded;
    int abortFlag = 0;
    state.counters["on_screen"] = BuildHatchLines(outline.get(), &bounded, nullptr, 0, &abortFlag, kMaxHatchSteps) > 0;
    bounded.DeleteAll();
}

}  // namespace

BENCHMARK(BM_HatchStarsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchStarsOrderedNoToolLift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchOutlineWithHoles)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
