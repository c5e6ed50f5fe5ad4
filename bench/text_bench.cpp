// Laying out and drawing ten thousand characters of the text kind on a 1000 x 1000 image, against
// Qt drawing the same string in the same outline font at the same size on the same kind of image
// in the same run. The text side lays the text out from its string each time (fonts, metrics,
// kerning, glyph outlines) and then draws it; plain upright characters go to the screen as device
// text, as the program draws them. The ratio of the two times is what to read.
#include <string>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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
        text.m_style.m_height = kHeightMm;
        text.m_insertion = CDPoint(1, -4);
        text.Recalc();
        ctx.m_continuation = 0;
        text.Draw(&ctx);
        characters = static_cast<std::size_t>(text.Characters().GetCount());
    }
    state.counters["characters"] = static_cast<double>(characters);
}

}  // namespace

BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayOutAndDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    RegisterShapeKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
