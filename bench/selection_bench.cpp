// The commands a user gives a whole large drawing: Select All, a move of the selection by its
// frame, undo of the move, and Delete, each on a drawing of 100,000 lines, with the command
// states the bars ask for after each. Each must finish well under a second.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/core/selecthandles.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kLineCount = 100000;
constexpr int kGridColumns = 400;
constexpr double kLineSpacing = 10.0;
// The commands whose states the tool bar's idle update asks for.
constexpr int kIdleCommands[] = {cmdstate::kBringToFront, cmdstate::kPutToBack, cmdstate::kBringForwardOne,
                                 cmdstate::kPutBackOne, cmdstate::kGroup, cmdstate::kSelectAll};

void Fill(COrlaDoc& doc)
{
    for (int i = 0; i < kLineCount; ++i) {
        const double x = (i % kGridColumns) * kLineSpacing;
        const double y = (i / kGridColumns) * kLineSpacing;
        doc.m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), &doc.m_drawVar.m_pen,
                                         &doc.m_drawVar.m_brush, 0));
    }
}

// Ten idle passes of the bars.
void IdlePasses(const COrlaDoc& doc)
{
    for (int pass = 0; pass < 10; ++pass)
        for (int id : kIdleCommands)
            benchmark::DoNotOptimize(doc.GetCommandState(id));
}

// The frame dragged by its inside from one point to another, as the select tool ends it.
void DragSelection(COrlaDoc& doc, const CDPoint& from, const CDPoint& to)
{
    doc.m_editState.handleIndex = kHandleInside;
    doc.m_points[0] = from;
    doc.m_points[1] = from;
    doc.m_eventPoint = to;
    doc.SelectDragRelease();
}

enum Step { kStepSelectAll, kStepMove, kStepUndo, kStepDelete };

// One step timed; the steps before it are done untimed on a fresh drawing.
void BM_LargeDrawingStep(benchmark::State& state)
{
    const auto step = static_cast<Step>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrlaDoc>();
        Fill(*doc);
        if (step > kStepSelectAll)
            doc->OnSelectAll();
        if (step == kStepUndo)
            DragSelection(*doc, CDPoint(10.0, 10.0), CDPoint(25.0, 30.0));
        state.ResumeTiming();
        switch (step) {
        case kStepSelectAll: doc->OnSelectAll(); break;
        case kStepMove: DragSelection(*doc, CDPoint(10.0, 10.0), CDPoint(25.0, 30.0)); break;
        case kStepUndo: doc->OnEditUndo(); break;
        case kStepDelete: doc->OnDeleteSelection(); break;
        }
        IdlePasses(*doc);
        state.PauseTiming();
        doc->DeleteContents();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeDrawingStep)
    ->ArgName("step")
    ->Arg(kStepSelectAll)
    ->Arg(kStepMove)
    ->Arg(kStepUndo)
    ->Arg(kStepDelete)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
