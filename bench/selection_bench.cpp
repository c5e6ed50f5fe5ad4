// The commands a user gives a whole large drawing: Select All, a move of the selection by its
// frame, undo of the move, Delete, and a box drawn round the whole drawing (against Select All,
// it should cost little more), each on a drawing of 100,000 lines, with the command states the
// bars ask for after each. Each must finish well under a second. Then the picks of a click in
// the same drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/core/selecthandles.h"
#include "document/tools/documenttools.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/selecttool.h"
#include "shapes/core/locate.h"
#include "shapes/lines/line.h"
#include "shell/commandids.h"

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

// The main window as far as the select tool asks of it: the event of the running call.
class DragFrame final : public CDocFrameLink {
public:
    int GetToolEvent() const override { return m_event; }
    void SetToolEvent(int event) override { m_event = event; }
    int GetCurrentToolId() const override { return kCmdSelectObjects; }
    void SendCommand(UINT) override {}
    void EndCurrentTool(int) override {}
    CDrawDisplay* GetFrameSettings() override { return &m_display; }

private:
    int m_event = kEventNone;
    CDrawDisplay m_display;
};

// The frame dragged by its inside from one point to another, as the select tool ends it.
void DragSelection(COrlaDoc& doc, const CDPoint& from, const CDPoint& to)
{
    DragFrame frame;
    doc.SetFrameLink(&frame);
    doc.m_editState.handleIndex = kHandleInside;
    doc.ToolState().points[0] = from;
    doc.ToolState().points[1] = from;
    doc.ToolState().eventPoint = to;
    doc.ToolState().step = 2;
    frame.SetToolEvent(kEventLeftDown);
    doc.Tools().Get<CSelectTool>().OnSelectObjects(ContextOf(doc));
    doc.SetFrameLink(nullptr);
}

// A box round every line of the drawing.
CDRect WholeDrawingBox()
{
    const double right = kGridColumns * kLineSpacing + kLineSpacing;
    const double top = (kLineCount / kGridColumns + 1) * kLineSpacing;
    return CDRect(-kLineSpacing, top, right, -kLineSpacing);
}

enum Step { kStepSelectAll, kStepMove, kStepUndo, kStepDelete, kStepBoxSelect };

void Command(COrlaDoc& doc, int id) { doc.OnCmdMsg(static_cast<UINT>(id), nullptr); }

// One step timed; the steps before it are done untimed on a fresh drawing.
void BM_LargeDrawingStep(benchmark::State& state)
{
    const auto step = static_cast<Step>(state.range(0));
    InstallDocumentTools();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrlaDoc>();
        Fill(*doc);
        if (step > kStepSelectAll && step != kStepBoxSelect)
            Command(*doc, cmdstate::kSelectAll);
        if (step == kStepUndo)
            DragSelection(*doc, CDPoint(10.0, 10.0), CDPoint(25.0, 30.0));
        state.ResumeTiming();
        switch (step) {
        case kStepSelectAll: Command(*doc, cmdstate::kSelectAll); break;
        case kStepMove: DragSelection(*doc, CDPoint(10.0, 10.0), CDPoint(25.0, 30.0)); break;
        case kStepUndo: doc->OnEditUndo(); break;
        case kStepDelete: Command(*doc, kCmdDeleteSelection); break;
        case kStepBoxSelect: ContextOf(*doc).SelectInBox(WholeDrawingBox(), doc->Selection()); break;
        }
        IdlePasses(*doc);
        state.PauseTiming();
        state.counters["selected"] = doc->Selection().CountShapes();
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
    ->Arg(kStepBoxSelect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A click on a line of the drawing, as the select tool takes it (through the drawing's index),
// beside the pick of the tools that work on a shape (fillet, chamfer, trim, dimensions), whole
// shapes and pieces. A tool's pick should cost about what the select click does.
enum Pick { kPickSelectClick, kPickToolShape, kPickToolPiece };
// Each iteration is this many picks at points spread over the drawing.
constexpr int kPicks = 100;

void BM_PickInLargeDrawing(benchmark::State& state)
{
    const auto pick = static_cast<Pick>(state.range(0));
    InstallDocumentTools();
    auto doc = std::make_unique<COrlaDoc>();
    Fill(*doc);
    CToolContext& ctx = ContextOf(*doc);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int k = 0; k < kPicks; ++k) {
            // A point on the middle of a line somewhere in the grid.
            const int i = (k * 7919) % kLineCount;
            const CDPoint at((i % kGridColumns) * kLineSpacing + 3.5, (i / kGridColumns) * kLineSpacing + 1.5);
            doc->ToolState().eventPoint = at;
            doc->ToolState().redrawCount = 0;
            int found = 0;
            switch (pick) {
            case kPickSelectClick: hits += doc->LocateShape(at, 0, &found) ? 1 : 0; break;
            case kPickToolShape: hits += ctx.PickShape([](const CShape&) { return true; }) ? 1 : 0; break;
            case kPickToolPiece: hits += ctx.PickPiece(&CLocate::SetStraightModes, nullptr) ? 1 : 0; break;
            }
        }
    }
    state.counters["hits"] = hits;
    doc->ToolState().redrawCount = 0;
    doc->DeleteContents();
}
BENCHMARK(BM_PickInLargeDrawing)
    ->ArgName("pick")
    ->Arg(kPickSelectClick)
    ->Arg(kPickToolShape)
    ->Arg(kPickToolPiece)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
