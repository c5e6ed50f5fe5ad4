// Drawing cost of the device-context layer against the painter it draws with: 100,000 short
// lines and 10,000 filled polygons into a 2000x2000 image, the same figures in the same colours
// both ways. With OSTRELA_BENCH_IMAGES set to a folder, each benchmark leaves its last image there
// as <name>.png so the two sides can be compared pixel for pixel.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/qtbackend.h"

namespace {

// Times the program's device-context layer against QPainter drawing the same figures directly.
// TheFigures generates the points once and Surface holds the one image that the four benchmarks
// share; each clears it and builds its context or painter anew in every iteration, inside the
// timing. Colours, pens, cap style and fill rule are matched on both sides, so a change to one
// benchmark needs the same change in its partner.
constexpr int kSide = 2000;
constexpr int kLines = 100000;
constexpr int kPolygons = 10000;
constexpr int kLineLength = 12;
constexpr int kPolygonPoints = 6;
constexpr int kPolygonRadius = 15;

// The fixed seed gives both sides, and repeated runs, the same figures. Line starts and polygon
// centres stay 20 pixels from the edges while offsets reach at most 15, so every point falls
// within 5 to 1995 and nothing is clipped.
struct Figures {
    std::vector<POINT> lineEnds;   // pairs
    std::vector<POINT> polygons;   // kPolygonPoints each
    Figures()
    {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pos(20, kSide - 20);
        std::uniform_int_distribution<int> d(-kLineLength, kLineLength);
        for (int i = 0; i < kLines; ++i) {
            const POINT a{pos(rng), pos(rng)};
            lineEnds.push_back(a);
            lineEnds.push_back(POINT{a.x + d(rng), a.y + d(rng)});
        }
        // The polygons continue the generator's sequence after the lines, so a different kLines
        // would change them too.
        std::uniform_int_distribution<int> r(-kPolygonRadius, kPolygonRadius);
        for (int i = 0; i < kPolygons; ++i) {
            const POINT c{pos(rng), pos(rng)};
            for (int k = 0; k < kPolygonPoints; ++k) polygons.push_back(POINT{c.x + r(rng), c.y + r(rng)});
        }
    }
};

const Figures& TheFigures()
{
    static const Figures figures;
    return figures;
}

QImage& Surface()
{
    static QImage image(kSide, kSide, QImage::Format_RGB32);
    return image;
}

// COLORREF is 0x00BBGGRR while QColor takes red first: both sides name their colours through
// these, so neither can drift into the other's channel order.
constexpr int kLineR = 20, kLineG = 40, kLineB = 200;
constexpr int kFillR = 200, kFillG = 120, kFillB = 40;

void KeepImage(const char* name)
{
    const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
    if (folder && *folder)
        Surface().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

void LinesThroughCdc(benchmark::State& state)
{
    const Figures& f = TheFigures();
    for (auto _ : state) {
        Surface().fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&Surface());
        CPen pen(PS_SOLID, 0, RGB(kLineR, kLineG, kLineB));
        dc->SelectObject(&pen);
        for (std::size_t i = 0; i < f.lineEnds.size(); i += 2) {
            dc->MoveTo(f.lineEnds[i]);
            dc->LineTo(f.lineEnds[i + 1]);
        }
    }
    KeepImage("LinesThroughCdc");
}

void LinesThroughPainter(benchmark::State& state)
{
    const Figures& f = TheFigures();
    for (auto _ : state) {
        Surface().fill(0xFFFFFFFFu);
        QPainter p(&Surface());
        QPen pen(QColor(kLineR, kLineG, kLineB), 0);
        // QPen's default square cap would also paint the end pixel, which GDI's LineTo leaves out.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        for (std::size_t i = 0; i < f.lineEnds.size(); i += 2)
            p.drawLine(f.lineEnds[i].x, f.lineEnds[i].y, f.lineEnds[i + 1].x, f.lineEnds[i + 1].y);
    }
    KeepImage("LinesThroughPainter");
}

void PolygonsThroughCdc(benchmark::State& state)
{
    const Figures& f = TheFigures();
    for (auto _ : state) {
        Surface().fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&Surface());
        CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
        CBrush brush(RGB(kFillR, kFillG, kFillB));
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        // i steps by whole polygons, so &f.polygons[i] heads a run of six consecutive points.
        for (std::size_t i = 0; i < f.polygons.size(); i += kPolygonPoints) dc->Polygon(&f.polygons[i], kPolygonPoints);
    }
    KeepImage("PolygonsThroughCdc");
}

void PolygonsThroughPainter(benchmark::State& state)
{
    const Figures& f = TheFigures();
    for (auto _ : state) {
        Surface().fill(0xFFFFFFFFu);
        QPainter p(&Surface());
        QPen pen(QColor(0, 0, 0), 0);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(QColor(kFillR, kFillG, kFillB));
        // One polygon is reused for all figures of an iteration; copying the points into Qt's type
        // is part of the measured cost.
        QPolygon poly(kPolygonPoints);
        for (std::size_t i = 0; i < f.polygons.size(); i += kPolygonPoints) {
            for (int k = 0; k < kPolygonPoints; ++k) poly[k] = QPoint(f.polygons[i + k].x, f.polygons[i + k].y);
            // The corners are random, so outlines can cross themselves and the fill rule shows.
            // Odd-even matches GDI's default ALTERNATE mode.
            p.drawPolygon(poly, Qt::OddEvenFill);
        }
    }
    KeepImage("PolygonsThroughPainter");
}

BENCHMARK(LinesThroughCdc)->Unit(benchmark::kMillisecond);
BENCHMARK(LinesThroughPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(PolygonsThroughCdc)->Unit(benchmark::kMillisecond);
BENCHMARK(PolygonsThroughPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Built first and alive until main returns, so it spans all the Qt painting; it also takes
    // Qt's own options out of argv before the benchmark library parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
