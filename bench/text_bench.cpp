// Laying out and drawing ten thousand characters of the text kind on a 1000 x 1000 image, against
// Qt drawing the same string in the same outline font at the same size on the same kind of image
// in the same run. The text side lays the text out from its string each time (fonts, metrics,
// kerning, glyph outlines) and then draws it; plain upright characters go to the screen as device
// text, as the program draws them. The ratio of the two times is what to read.
//
// Then the whole of the open benchmark's mixed drawing of 100,000 shapes in view on a 1000 x 1000
// image, where its texts are about a pixel tall: the first paint after the drawing was made (as
// after opening it) and the paints after it, against the same drawing whose texts are written
// as the same strings through Qt's drawText at their places and the nearest pixel size. With
// OSTRELA_BENCH_IMAGES set to a folder, each side leaves its image there as <name>.png.
//
// Last, texts alone painted in the view's default display of fills then outlines.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench/mixeddrawing.h"
#include "kinds/registerkinds.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "tests/text/textsample.h"
#include "text/text.h"

namespace {

constexpr int kCharacters = 10000;
constexpr int kLineLength = 100;
constexpr int kImageSide = 1000;
constexpr double kPixelsPerMm = 4.0;
constexpr double kHeightMm = 2.0;
// A capital M of 2 mm at 4 pixels per mm is about 8 pixels; the em of the font is 1.4 times that.
constexpr double kEmPerCapital = 1.4;
constexpr int kLinePitch = 12;   // pixels

// Ten thousand characters of running text in lines of a hundred.
const std::string& Sample()
{
    static const std::string sample = RunningTextSample(kCharacters, kLineLength);
    return sample;
}

void BM_QtDrawText(benchmark::State& state)
{
    QImage image(kImageSide, kImageSide, QImage::Format_RGB32);
    const std::string& sample = Sample();
    for (auto _ : state) {
        image.fill(0xFFFFFFFFu);
        QPainter painter(&image);
        QFont font("Arial");
        font.setPixelSize(static_cast<int>(kHeightMm * kPixelsPerMm * kEmPerCapital));
        painter.setFont(font);
        int y = kLinePitch;
        for (std::size_t at = 0; at < sample.size(); at += kLineLength + 2, y += kLinePitch)
            painter.drawText(2, y, QString::fromLatin1(sample.substr(at, kLineLength).c_str()));
    }
    state.counters["characters"] = kCharacters;
}

void BM_TextLayOutAndDraw(benchmark::State& state)
{
    QImage image(kImageSide, kImageSide, QImage::Format_RGB32);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    MapSquareImage(ctx, dc.get(), kImageSide, kPixelsPerMm);
    std::size_t characters = 0;
    for (auto _ : state) {
        image.fill(0xFFFFFFFFu);
        CText text;
        text.m_string = Sample().c_str();
        text.m_style.EditStyle().m_height = kHeightMm;
        text.m_insertion = CDPoint(1, -4);
        text.Recalc();
        ctx.m_continuation = 0;
        text.Draw(&ctx);
        characters = static_cast<std::size_t>(text.Characters().GetCount());
    }
    state.counters["characters"] = static_cast<double>(characters);
}

constexpr int kMixedShapes = 100000;
constexpr int kMixedPixels = 1000;
// The first paint is measured on a drawing made afresh for each run; a few runs are enough.
constexpr int kFirstPaintRuns = 5;

// The mixed drawing, or the same without its texts; the pens and fills the shapes share.
struct MixedDrawing {
    explicit MixedDrawing(bool withTexts)
    {
        drawing.m_layers.ResetToDefaults();
        brush.SetSolidColour(0);
        mixeddrawing::AddShapes(drawing, kMixedShapes, &pen, &brush, mixeddrawing::kKindLine, mixeddrawing::kKinds,
                                withTexts);
    }
    CShapePen pen;
    CShapeBrush brush;
    CDrawing drawing;
};

// The places of the texts of the mixed drawing, as its grid has them.
std::vector<CDPoint> MixedTextPlaces()
{
    std::vector<CDPoint> places;
    const int columns = mixeddrawing::Columns(kMixedShapes);
    for (int i = 0; i < kMixedShapes; ++i)
        if (i % mixeddrawing::kKinds == mixeddrawing::kKindText)
            places.push_back(mixeddrawing::GridPoint(i, columns));
    return places;
}

// The whole mixed drawing in view with a margin, as the view shows it after Zoom All: its
// characters' cells a little under a pixel tall, the size below which they cannot show a shape.
constexpr double kCellPixels = 0.99;

double MixedScale()
{
    static const double scale = [] {
        CText text;
        text.m_string = mixeddrawing::kTextString;
        text.m_style.EditStyle().m_height = mixeddrawing::kTextHeight;
        text.Recalc();
        const auto* c = static_cast<const CChar*>(text.Characters().GetHead());
        return kCellPixels / c->Style().m_cellHeight;
    }();
    return scale;
}

// The world's top edge of the view, the drawing in its middle.
double MixedTop()
{
    const double side = mixeddrawing::Columns(kMixedShapes) * mixeddrawing::kSpacing;
    return side / 2.0 + kMixedPixels / MixedScale() / 2.0;
}

double MixedLeft()
{
    const double side = mixeddrawing::Columns(kMixedShapes) * mixeddrawing::kSpacing;
    return side / 2.0 - kMixedPixels / MixedScale() / 2.0;
}

void MapMixed(CDrawParams& ctx, CDC* dc, CDrawing& drawing)
{
    const double scale = MixedScale();
    const double top = MixedTop();
    ctx.m_pDC = dc;
    ctx.m_map.worldToDeviceX = scale;
    ctx.m_map.worldToDeviceY = -scale;
    ctx.m_map.deviceToWorldX = 1.0 / scale;
    ctx.m_map.deviceToWorldY = -1.0 / scale;
    ctx.m_map.worldOriginX = MixedLeft();
    ctx.m_map.worldOriginY = top;
    ctx.m_updateRect = CDRect(MixedLeft(), top, MixedLeft() + kMixedPixels / scale, top - kMixedPixels / scale);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_tolerances.m_layers = &drawing.m_layers;
    ctx.m_tolerances.m_absTolA = ctx.m_map.deviceToWorldX / 2.0;
    ctx.m_tolerances.m_relative = 0;
    ctx.m_abortMode = 0;
}

void KeepImage(const QImage& image, const char* name)
{
    const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
    if (folder && *folder)
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// The resident size of this process in bytes.
double ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0.0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

void PaintMixed(benchmark::State& state, bool first, const char* name)
{
    QImage image(kMixedPixels, kMixedPixels, QImage::Format_RGB32);
    std::unique_ptr<MixedDrawing> mixed;
    // What the paints add to the resident memory: the first paint's growth (as after opening),
    // the largest of the runs.
    double growth = 0.0, before = 0.0;
    for (auto _ : state) {
        if (first || !mixed) {
            state.PauseTiming();
            mixed.reset();
            mixed = std::make_unique<MixedDrawing>(true);
            image.fill(0xFFFFFFFFu);
            if (!first) {
                auto dc = CreateImageDC(&image);
                CDrawParams ctx;
                MapMixed(ctx, dc.get(), mixed->drawing);
                mixed->drawing.Draw(&ctx);
            }
            before = ResidentBytes();
            state.ResumeTiming();
        }
        {
            auto dc = CreateImageDC(&image);
            CDrawParams ctx;
            MapMixed(ctx, dc.get(), mixed->drawing);
            mixed->drawing.Draw(&ctx);
        }
        if (first) {
            state.PauseTiming();
            growth = std::max(growth, ResidentBytes() - before);
            state.ResumeTiming();
        }
    }
    KeepImage(image, name);
    state.counters["shapes"] = kMixedShapes;
    if (first)
        state.counters["resident_growth_MB"] = growth / 1e6;
}

// The same shapes but the texts through the program; the texts as Qt strings in Arial at the
// pixel size nearest their em, on the base line at their insertion points.
void PaintMixedReference(benchmark::State& state, bool first, const char* name)
{
    QImage image(kMixedPixels, kMixedPixels, QImage::Format_RGB32);
    const std::vector<CDPoint> places = MixedTextPlaces();
    const double scale = MixedScale();
    const double top = MixedTop();
    const double left = MixedLeft();
    const int pixelSize = std::max(1, int(std::lround(mixeddrawing::kTextHeight * kEmPerCapital * scale)));
    const QString string = QString::fromLatin1(mixeddrawing::kTextString);
    std::unique_ptr<MixedDrawing> mixed;
    for (auto _ : state) {
        if (first || !mixed) {
            state.PauseTiming();
            mixed.reset();
            mixed = std::make_unique<MixedDrawing>(false);
            image.fill(0xFFFFFFFFu);
            state.ResumeTiming();
        }
        {
            auto dc = CreateImageDC(&image);
            CDrawParams ctx;
            MapMixed(ctx, dc.get(), mixed->drawing);
            mixed->drawing.Draw(&ctx);
        }
        QPainter painter(&image);
        QFont font("Arial");
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const CDPoint& at : places)
            painter.drawText(int(std::lround((at.x - left) * scale)), int(std::lround((top - at.y) * scale)), string);
    }
    KeepImage(image, name);
    state.counters["shapes"] = kMixedShapes;
}

void BM_MixedFirstPaint(benchmark::State& state) { PaintMixed(state, true, "MixedFirstPaint"); }
void BM_MixedFirstPaintReference(benchmark::State& state)
{
    PaintMixedReference(state, true, "MixedFirstPaintReference");
}
void BM_MixedRepaint(benchmark::State& state) { PaintMixed(state, false, "MixedRepaint"); }
void BM_MixedRepaintReference(benchmark::State& state) { PaintMixedReference(state, false, "MixedRepaintReference"); }


// The mixed drawing's kind of text alone, 100,000 of them on its grid, painted as the view's
// default display paints (a pass of fills, then one of outlines): with cells under a pixel, as
// after Zoom All, and of a pixel and a half, where characters go as device text and outlines.
void TextsTwoPasses(benchmark::State& state, double cellPixels)
{
    QImage image(kMixedPixels, kMixedPixels, QImage::Format_RGB32);
    CShapePen pen;
    CShapeBrush brush;
    brush.SetSolidColour(0);
    CDrawing drawing;
    drawing.m_layers.ResetToDefaults();
    mixeddrawing::AddShapes(drawing, kMixedShapes, &pen, &brush, mixeddrawing::kKindText, 1, true);
    const double factor = cellPixels / kCellPixels;
    auto paint = [&] {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        MapMixed(ctx, dc.get(), drawing);
        ctx.m_map.worldToDeviceX *= factor;
        ctx.m_map.worldToDeviceY *= factor;
        ctx.m_map.deviceToWorldX /= factor;
        ctx.m_map.deviceToWorldY /= factor;
        ctx.m_tolerances.m_absTolA = ctx.m_map.deviceToWorldX / 2.0;
        ctx.m_drawMode = kDrawFillOnly;
        drawing.Draw(&ctx);
        ctx.m_drawMode = kDrawOutlineOnly;
        drawing.Draw(&ctx);
    };
    image.fill(0xFFFFFFFFu);
    paint();
    for (auto _ : state) {
        image.fill(0xFFFFFFFFu);
        paint();
    }
    KeepImage(image, cellPixels < 1.0 ? "TextsTwoPassesSmall" : "TextsTwoPassesPixel");
}
void BM_TextsTwoPassesSmall(benchmark::State& state) { TextsTwoPasses(state, kCellPixels); }
void BM_TextsTwoPassesPixel(benchmark::State& state) { TextsTwoPasses(state, 1.5); }
}  // namespace

BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayOutAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedFirstPaint)->Iterations(kFirstPaintRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedFirstPaintReference)->Iterations(kFirstPaintRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedRepaintReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsTwoPassesSmall)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsTwoPassesPixel)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    RegisterShapeKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
