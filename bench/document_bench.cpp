// Mouse moves through the snapping engine over a drawing of 10,000 lines, with the grid lock
// and attach on: the cost of one move must stay well under a frame.
#include <benchmark/benchmark.h>

#include "document/core/orladoc.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kLineCount = 10000;
constexpr int kMovesPerRun = 100000;
constexpr int kGridColumns = 100;
constexpr double kLineSpacing = 10.0;
constexpr int kApertureUnits = 5;

void BM_SnappedMouseMoves(benchmark::State& state)
{
    COrlaDoc doc;
    for (int i = 0; i < kLineCount; ++i) {
        const double x = (i % kGridColumns) * kLineSpacing;
        const double y = (i / kGridColumns) * kLineSpacing;
        doc.m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), &doc.m_drawVar.m_pen,
                                         &doc.m_drawVar.m_brush, 0));
    }
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 1;
    s.m_stepLock = 0;
    s.m_gridX = s.m_gridY = 2.5;
    s.m_attach.m_attachOn = 1;
    s.m_attach.m_nearestPoint = 1;
    s.m_attach.m_targetPixels = kApertureUnits;   // one drawing unit per pixel without a view
    doc.m_editState.rubberKind = 1;
    const CDRect view(-10.0, 1010.0, 1010.0, -10.0);
    for (auto _ : state) {
        for (int i = 0; i < kMovesPerRun; ++i) {
            // spread over the drawing without overflowing
            CDPoint p((i * 7919L) % 1000 + 0.3, (i * 104729L) % 1000 + 0.6);
            doc.OnMouseMoveSnap(p, view, nullptr, 1);
            benchmark::DoNotOptimize(p);
        }
    }
    state.counters["us_per_move"] = benchmark::Counter(
        static_cast<double>(kMovesPerRun) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    doc.DeleteContents();
}
BENCHMARK(BM_SnappedMouseMoves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
