// Laying the hatch of 100 stars of 64 sides each (poly-curves on a 10 x 10 grid), as machine
// output lays it: the plain hatch, whose lines are only cut to the outline, beside the hatch
// with "Optimise order" and "No tool lift", whose lines are also put in order and joined by
// links that stay inside the outline. The joined hatch should cost little more than the plain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fills/hatchvar.h"
#include "foundation/dpointtype.h"
#include "kinds/registerkinds.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"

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

}  // namespace

BENCHMARK(BM_HatchStarsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchStarsOrderedNoToolLift)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
