// A repaint of a small area of the drawing view against a repaint of the whole view, the view
// showing a drawing of 20,000 mixed shapes (lines, half circles, closed paths and texts) in a
// real frame on the offscreen display. A pick or a rubber band repaints a few pixels: that must
// cost a small part of what the whole view costs.
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>

#include "bench/mixeddrawing.h"
#include "document/core/orladoc.h"
#include "kinds/registerkinds.h"
#include "platform/ui/cwnd_p.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace {

constexpr int kShapes = 20000;
constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;
constexpr int kSmallSide = 10;   // pixels

struct OpenView {
    ViewFrame opened;
    QWidget* viewport = nullptr;
};

OpenView& View()
{
    static OpenView view = [] {
        OpenView v;
        v.opened = OpenDrawingView(kViewWidth, kViewHeight);
        COrlaDoc* doc = v.opened.view ? v.opened.view->GetDocument() : nullptr;
        if (!doc)
            return v;
        mixeddrawing::AddShapes(doc->m_drawing, kShapes, &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush);
        v.opened.view->ZoomAll();
        QApplication::processEvents();
        if (auto* area = dynamic_cast<QAbstractScrollArea*>(ui_detail::WidgetOf(v.opened.view)))
            v.viewport = area->viewport();
        if (v.viewport)
            v.viewport->repaint();   // the first paint builds the drawing's index
        return v;
    }();
    return view;
}

void Repaint(benchmark::State& state, bool small)
{
    OpenView& v = View();
    if (!v.viewport) {
        state.SkipWithError("no view");
        return;
    }
    const QRect whole = v.viewport->rect();
    const QRect area(whole.center(), QSize(kSmallSide, kSmallSide));
    // The view's own route, as a pick or a rubber band takes it: the area invalidated, then
    // painted at once.
    const RECT owed{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    for (auto _ : state) {
        if (small)
            v.opened.view->InvalidateRect(&owed, FALSE);
        else
            v.opened.view->Invalidate(FALSE);
        v.opened.view->UpdateWindow();
    }
}

void BM_RepaintSmallArea(benchmark::State& state) { Repaint(state, true); }
void BM_RepaintWholeView(benchmark::State& state) { Repaint(state, false); }

}  // namespace

BENCHMARK(BM_RepaintSmallArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWholeView)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RegisterShapeKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
