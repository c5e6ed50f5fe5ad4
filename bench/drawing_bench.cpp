// Painting a drawing of 100,000 short segments through the layer passes: the whole drawing in
// view, and a tenfold zoom where culling by display extent skips most shapes before any work,
// once in one pass and once in the six passes of a board.
#include <memory>
#include <random>

#include <QImage>
#include <benchmark/benchmark.h>

#include "foundation/civ.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapedraw.h"

namespace {

// A stand-in straight segment until the line kind exists.
class CBenchSegment : public CShape {
public:
    CBenchSegment(CDPoint a, CDPoint b) : m_a(a), m_b(b) { Recalc(); }
    void ApplyTransformParams(CTransformParams*) override
    {
        m_storedExtent.SetFromPoints(m_a, m_b);
        RecalcDisplayExtent();
    }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override { DrawPolylineAndPath(*this, FALSE, ctx, lineType); }
    void DrawOutline(CDrawParams* ctx, CLineType*) override
    {
        POINT p[2];
        CIV::WorldToDevicePoints(&m_a, &p[0], 1, ctx->m_map);
        CIV::WorldToDevicePoints(&m_b, &p[1], 1, ctx->m_map);
        ctx->m_pDC->MoveTo(p[0].x, p[0].y);
        ctx->m_pDC->LineTo(p[1].x, p[1].y);
    }
    CDPoint m_a, m_b;
};

constexpr int kShapes = 100000;
constexpr double kSize = 1000.0;  // mm
constexpr int kPixels = 1000;

CDrawing& BenchDrawing()
{
    static CDrawing drawing;
    if (!drawing.m_shapes.HasShapes()) {
        drawing.m_layers.ResetToDefaults();
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0.0, kSize), step(-5.0, 5.0);
        for (int i = 0; i < kShapes; ++i) {
            const CDPoint a(at(rng), -at(rng));
            drawing.AddShape(new CBenchSegment(a, CDPoint(a.x + step(rng), a.y + step(rng))));
        }
    }
    return drawing;
}

void Paint(benchmark::State& state, double zoom, int passMode = kPassAllAtOnce)
{
    CDrawing& drawing = BenchDrawing();
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    const double scale = kPixels / kSize * zoom;
    ctx.m_map.worldToDeviceX = scale;
    ctx.m_map.worldToDeviceY = -scale;
    ctx.m_map.deviceToWorldX = 1.0 / scale;
    ctx.m_map.deviceToWorldY = -1.0 / scale;
    ctx.m_updateRect = CDRect(0, 0, kSize / zoom, -kSize / zoom);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_tolerances.m_layers = &drawing.m_layers;
    ctx.m_abortMode = 0;
    ctx.m_passMode = passMode;
    image.fill(0xFFFFFFFFu);
    for (auto _ : state)
        drawing.Draw(&ctx);
    state.counters["shapes/s"] =
        benchmark::Counter(double(kShapes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintFullView(benchmark::State& state) { Paint(state, 1.0); }
void BM_PaintZoomedTenTimes(benchmark::State& state) { Paint(state, 10.0); }
// Board drawings paint in six passes; only the first walks the whole list.
void BM_PaintBoardPassesZoomedTenTimes(benchmark::State& state) { Paint(state, 10.0, kPassComponentFirst); }

}  // namespace

BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoomedTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBoardPassesZoomedTenTimes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
