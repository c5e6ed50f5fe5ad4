// Pictures: drawing a 4000 x 3000 picture at full view, zoomed in and rotated by 30 degrees
// through the picture shape, beside QPainter::drawImage with the same transform; and the two
// pixel operations with an outside peer: resampling to half size and reduction to 16 colours.
// The peer (ImageMagick's convert -resize 50% / -colors 16) is timed by
// scripts/bench-bitmap-peer.sh on the same picture, which OSTRELA_BENCH_IMAGES receives here.
//
// Figures on the 8-core build machine under heavy load (wall time): drawing 5.3 ms against the
// reference's 6.2 ms at full view, 0.22 against 0.20 ms zoomed, 13.6 against 15.7 ms rotated;
// resampling to half size 21 ms against the peer's 383 ms; 16 colours 5.7 s against 8.8 s, mean
// channel error 26.3 against the peer's 29.3.
#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kView = 1000;

// A photograph-like picture: smooth gradients with some texture, the same every run.
COSBitmap& Picture()
{
    static COSBitmap bmp = [] {
        COSBitmap b;
        b.m_image.Create(kWidth, kHeight, 24);
        std::vector<COLORREF> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int r = (x * 255) / kWidth;
                const int g = (y * 255) / kHeight;
                const int n = ((x * 7919) ^ (y * 104729)) & 31;
                const int bl = static_cast<int>(127 + 100 * std::sin(x * 0.01) * std::cos(y * 0.013)) + n - 16;
                pixels[static_cast<std::size_t>(y) * kWidth + x] = RGB(r, g, std::clamp(bl, 0, 255));
            }
        b.m_image.WritePixels(pixels);
        b.Refresh();
        b.Recalc();
        if (const char* folder = std::getenv("OSTRELA_BENCH_IMAGES"); folder && *folder)
            b.m_image.SaveFile((std::string(folder) + "/bitmap_source.png").c_str(), kImageFormatPng);
        return b;
    }();
    return bmp;
}

struct View {
    double zoom;
    double degrees;
};

CDeviceMapping Mapping(double zoom)
{
    CDeviceMapping m;
    const double scale = double(kView) / kWidth * zoom;
    m.worldToDeviceX = scale;
    m.worldToDeviceY = -scale;
    m.deviceToWorldX = 1.0 / scale;
    m.deviceToWorldY = -1.0 / scale;
    m.worldOriginY = kHeight;
    return m;
}

void DrawShape(benchmark::State& state, View view)
{
    COSBitmap& source = Picture();
    ShapeResult code = kResultDone;
    CTransformParams params;
    std::unique_ptr<CShape> shape(source.Rotate(CDPoint(kWidth / 2.0, kHeight / 2.0), view.degrees, nullptr,
                                                kLayerAny, &code, &params));
    QImage image(kView, kView, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        ctx.m_map = Mapping(view.zoom);
        ctx.m_updateRect = CDRect(-1e9, 1e9, 1e9, -1e9);
        for (auto _ : state)
            shape->Draw(&ctx);
    }
    if (const char* folder = std::getenv("OSTRELA_BENCH_IMAGES"); folder && *folder)
        image.save(QString::fromStdString(std::string(folder) + "/bitmap_draw_" + std::to_string(int(view.zoom)) + ".png"));
}

void DrawReference(benchmark::State& state, View view)
{
    COSBitmap& source = Picture();
    ShapeResult code = kResultDone;
    CTransformParams params;
    std::unique_ptr<CShape> shape(source.Rotate(CDPoint(kWidth / 2.0, kHeight / 2.0), view.degrees, nullptr,
                                                kLayerAny, &code, &params));
    double m[6];
    static_cast<COSBitmap*>(shape.get())->DeviceMatrix(Mapping(view.zoom), m);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<COLORREF> pixels;
    source.m_image.ReadPixels(&pixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = pixels[static_cast<std::size_t>(y) * kWidth + x];
            picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    QImage image(kView, kView, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
    for (auto _ : state)
        p.drawImage(QRectF(0, 0, kWidth, kHeight), picture, QRectF(0, 0, kWidth, kHeight));
}

void Resample(benchmark::State& state)
{
    for (auto _ : state) {
        int error = 0;
        std::unique_ptr<COSBitmap> half(Picture().CreateResampled(kWidth / 2, kHeight / 2, &error));
        benchmark::DoNotOptimize(half.get());
    }
}

// Reduction to 16 colours as the colour management does it: the colour lists, 16
// representative colours, then every pixel mapped to its group. The mean colour error against
// the source is reported.
void ReduceTo16(benchmark::State& state)
{
    double error = 0.0;
    for (auto _ : state) {
        COSBitmap work(Picture());
        int aborted = 0;
        work.BuildColourLists(0, &aborted);
        std::vector<COLORREF> targets;
        int found = 0;
        work.FindDistinctColours(16, 32, &targets, &found);
        std::vector<int> flags(static_cast<std::size_t>(found), 1);
        work.ReduceColours(targets.data(), targets.data(), flags.data(), 0, found, FALSE, 0, &aborted);
        state.PauseTiming();
        std::vector<COLORREF> a, b;
        Picture().m_image.ReadPixels(&a);
        work.m_image.ReadPixels(&b);
        double sum = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i)
            sum += std::abs(GetRValue(a[i]) - GetRValue(b[i])) + std::abs(GetGValue(a[i]) - GetGValue(b[i]))
                + std::abs(GetBValue(a[i]) - GetBValue(b[i]));
        error = sum / (3.0 * double(a.size()));
        state.ResumeTiming();
    }
    state.counters["mean_channel_error"] = error;
}

}  // namespace

BENCHMARK_CAPTURE(DrawShape, full_view, View{1.0, 0.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawReference, full_view, View{1.0, 0.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawShape, zoomed, View{4.0, 0.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawReference, zoomed, View{4.0, 0.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawShape, rotated30, View{1.0, 30.0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawReference, rotated30, View{1.0, 30.0})->Unit(benchmark::kMillisecond);
BENCHMARK(Resample)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceTo16)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
