// Laying a pattern's tiles and cutting a masked group's members, at two sizes four times apart:
// both should grow in step with the tiles or members (x4), where counting the growing list of
// pieces once per piece made them grow with the square.
//   BM_LayPatternTiles/N: a square of N tiles of a one-line pattern, laid and cut at its outline
//   as an output lays them.
//   BM_MaskedGroupRecalc/N: a group of N short lines masked by a square clip path, recalculated
//   (its members cut by the mask), as Make Component with a clip path does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/patterntiles.h"
#include "shapes/core/shapefilldrawing.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

constexpr double kSide = 100.0;
const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// A square of the side filled with a one-line pattern in tiles of `tile`.
std::unique_ptr<CPolyCurve> PatternSquare(double tile)
{
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    pattern->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(1, 1), &kPen, nullptr, 1));
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = tile;
    auto square = std::make_unique<CPolyCurve>(kPen, brush, 1);
    square->SetRect(CDRect(0, kSide, kSide, 0));
    square->Recalc();
    return square;
}

void BM_LayPatternTiles(benchmark::State& state)
{
    RegisterShapeKinds();
    InstallShapeFillDrawing();
    const double perSide = std::sqrt(static_cast<double>(state.range(0)));
    const auto square = PatternSquare(kSide / perSide);
    int laid = 0;
    for (auto _ : state) {
        std::unique_ptr<CFillVar> fill(square->GetBrush().GetFill()->Clone());
        CShapeListD tiles(1);
        int aborted = 0;
        laid = square->BuildPatternTiles(static_cast<CTileFillVar*>(fill.get()), &tiles, nullptr, nullptr, 0,
                                         &aborted);
    }
    state.counters["tiles"] = laid;
    state.counters["per tile"] =
        benchmark::Counter(static_cast<double>(laid), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// N short lines in rows over a square, masked by a square clip path across their middle.
std::unique_ptr<CGroup> MaskedLines(int count)
{
    auto group = std::make_unique<CGroup>();
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double pitch = kSide / perRow;
    for (int i = 0; i < count; ++i) {
        const double x = (i % perRow) * pitch, y = (i / perRow) * pitch;
        auto* line = new CLine(CDPoint(x, y), CDPoint(x + pitch * 0.8, y + pitch * 0.5), &kPen, nullptr, 1);
        line->Recalc();
        group->AddMember(line);
    }
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    const CDPoint corner[4] = {{kSide * 0.25, kSide * 0.25}, {kSide * 0.75, kSide * 0.25},
                               {kSide * 0.75, kSide * 0.75}, {kSide * 0.25, kSide * 0.75}};
    for (int i = 0; i < 4; ++i) {
        auto* edge = new CLine(corner[i], corner[(i + 1) % 4], &kPen, nullptr, 1);
        edge->Recalc();
        mask->AddSegment(edge);
    }
    mask->Recalc();
    group->SetMask(mask);
    return group;
}

void BM_MaskedGroupRecalc(benchmark::State& state)
{
    RegisterShapeKinds();
    const auto group = MaskedLines(static_cast<int>(state.range(0)));
    for (auto _ : state)
        group->Recalc();
    state.counters["members"] = static_cast<double>(state.range(0));
    state.counters["per member"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LayPatternTiles)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskedGroupRecalc)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
