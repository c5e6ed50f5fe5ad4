// Painting a drawing of 100,000 short lines of the real line kind through the layer passes: the
// whole drawing in view, and a tenfold zoom where culling by display extent skips most shapes
// before any work, once in one pass and once in the six passes of a board.
//
// Beside each, the reference: the same lines with the same pens drawn straight through QPainter
// into an image of the same size, in the same run. The reference skips lines whose box misses the
// view, as any loop over a large drawing must, and sets the pen only when it changes. With
// OSTRELA_BENCH_IMAGES set to a folder, both sides leave their images there as <name>.png.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "fills/fillids.h"
#include "fills/shapepen.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kShapes = 100000;
constexpr double kSize = 1000.0;  // mm
constexpr int kPixels = 1000;

// Hairline pens in three colours, taken in turn, so that consecutive shapes never share a pen:
// shapes of a real drawing are not sorted by pen either.
constexpr std::array<COLORREF, 3> kPenColours = {RGB(200, 30, 30), RGB(30, 150, 30), RGB(30, 30, 200)};

struct Segment {
    CDPoint a, b;
    int pen;
};

const std::vector<Segment>& Segments()
{
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> out;
        out.reserve(kShapes);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> at(0.0, kSize), step(-5.0, 5.0);
        for (int i = 0; i < kShapes; ++i) {
            const CDPoint a(at(rng), -at(rng));
            out.push_back(Segment{a, CDPoint(a.x + step(rng), a.y + step(rng)), i % int(kPenColours.size())});
        }
        return out;
    }();
    return segments;
}

const std::array<CShapePen, 3>& ShapePens()
{
    static const std::array<CShapePen, 3> pens = {
        CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, kPenColours[0], 0),
        CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, kPenColours[1], 0),
        CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, kPenColours[2], 0),
    };
    return pens;
}

CDrawing& BenchDrawing()
{
    static CDrawing drawing;
    if (!drawing.m_shapes.HasShapes()) {
        drawing.m_layers.ResetToDefaults();
        for (const Segment& s : Segments())
            drawing.AddShape(new CLine(s.a, s.b, &ShapePens()[s.pen], nullptr, 0));
    }
    return drawing;
}

void KeepImage(const QImage& image, const char* name)
{
    const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
    if (folder && *folder)
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

void ShapesCounter(benchmark::State& state)
{
    state.counters["shapes/s"] =
        benchmark::Counter(double(kShapes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Paint(benchmark::State& state, const char* name, double zoom, int passMode = kPassAllAtOnce)
{
    CDrawing& drawing = BenchDrawing();
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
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
        for (auto _ : state)
            drawing.Draw(&ctx);
    }
    ShapesCounter(state);
    KeepImage(image, name);
}

// The same lines, pens, mapping and clip with nothing between the loop and the painter.
void PaintReference(benchmark::State& state, const char* name, double zoom)
{
    const std::vector<Segment>& segments = Segments();
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    const double scale = kPixels / kSize * zoom;
    const double right = kSize / zoom;
    const double bottom = -kSize / zoom;
    std::array<QPen, 3> pens;
    for (std::size_t i = 0; i < pens.size(); ++i) {
        const COLORREF c = kPenColours[i];
        pens[i] = QPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)), 0);
        pens[i].setCapStyle(Qt::FlatCap);
    }
    {
        QPainter p(&image);
        // Under a rectangular clip the raster engine writes thin lines straight into the image,
        // as the context's painter does; unclipped, it goes through its span filler.
        p.setClipRect(image.rect());
        for (auto _ : state) {
            int current = -1;
            for (const Segment& s : segments) {
                if (std::max(s.a.x, s.b.x) < 0.0 || std::min(s.a.x, s.b.x) > right || std::max(s.a.y, s.b.y) < bottom
                    || std::min(s.a.y, s.b.y) > 0.0)
                    continue;
                if (s.pen != current) {
                    p.setPen(pens[std::size_t(s.pen)]);
                    current = s.pen;
                }
                p.drawLine(int(std::lround(s.a.x * scale)), int(std::lround(-s.a.y * scale)),
                           int(std::lround(s.b.x * scale)), int(std::lround(-s.b.y * scale)));
            }
        }
    }
    ShapesCounter(state);
    KeepImage(image, name);
}

void BM_PaintFullView(benchmark::State& state) { Paint(state, "PaintFullView", 1.0); }
void BM_ReferenceFullView(benchmark::State& state) { PaintReference(state, "ReferenceFullView", 1.0); }
void BM_PaintZoomedTenTimes(benchmark::State& state) { Paint(state, "PaintZoomedTenTimes", 10.0); }
void BM_ReferenceZoomedTenTimes(benchmark::State& state)
{
    PaintReference(state, "ReferenceZoomedTenTimes", 10.0);
}
// A hundredfold zoom into drawings of 10,000 and 1,000,000 lines spread at the density of the
// drawing above: the view holds the same few lines, so the two figures should be alike.
void BM_PaintHundredfoldZoom(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const double side = kSize * std::sqrt(double(lines) / kShapes);
    CDrawing drawing;
    drawing.m_layers.ResetToDefaults();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.0, side), step(-5.0, 5.0);
    for (int i = 0; i < lines; ++i) {
        const CDPoint a(at(rng), -at(rng));
        drawing.AddShape(new CLine(a, CDPoint(a.x + step(rng), a.y + step(rng)), &ShapePens()[std::size_t(i % 3)],
                                   nullptr, 0));
    }
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        const double zoom = 100.0;
        const double scale = kPixels / kSize * zoom;
        ctx.m_map.worldToDeviceX = scale;
        ctx.m_map.worldToDeviceY = -scale;
        ctx.m_map.deviceToWorldX = 1.0 / scale;
        ctx.m_map.deviceToWorldY = -1.0 / scale;
        ctx.m_updateRect = CDRect(0, 0, kSize / zoom, -kSize / zoom);
        ctx.m_limitsRect = ctx.m_updateRect;
        ctx.m_tolerances.m_layers = &drawing.m_layers;
        ctx.m_abortMode = 0;
        ctx.m_passMode = kPassAllAtOnce;
        drawing.Draw(&ctx);   // the first paint builds the index, as after a load
        for (auto _ : state)
            drawing.Draw(&ctx);
    }
    state.counters["lines"] = lines;
}

// Board drawings paint in six passes; only the first walks the whole list. Its reference is the
// zoomed one: the same lines reach the image.
void BM_PaintBoardPassesZoomedTenTimes(benchmark::State& state)
{
    Paint(state, "PaintBoardPassesZoomedTenTimes", 10.0, kPassComponentFirst);
}

}  // namespace

BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFullView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintZoomedTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceZoomedTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBoardPassesZoomedTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintHundredfoldZoom)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
