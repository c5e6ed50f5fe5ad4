// Painting a drawing of 100,000 small open arcs of the real arc kind through the layer passes,
// the whole drawing in view. Beside it, the reference: the same arcs with the same pens drawn
// straight through QPainter::drawArc into an image of the same size, in the same run, setting
// the pen only when it changes. Then 10,000 circles a pixel across, the size of holes and dots
// in a drawing seen whole, against QPainter::drawEllipse. With OSTRELA_BENCH_IMAGES set to a folder, both sides leave
// their images there as <name>.png.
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
#include "foundation/geomconst.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"

namespace {

constexpr int kShapes = 100000;
constexpr double kSize = 1000.0;  // mm
constexpr int kPixels = 1000;

// Hairline pens in three colours, taken in turn, as in a drawing not sorted by pen.
constexpr std::array<COLORREF, 3> kPenColours = {RGB(200, 30, 30), RGB(30, 150, 30), RGB(30, 30, 200)};

struct RoundPiece {
    CDPoint centre;
    double radius;
    double startDegrees;
    double sweepDegrees;   // anticlockwise
    int pen;
};

const std::vector<RoundPiece>& Pieces()
{
    static const std::vector<RoundPiece> pieces = [] {
        std::vector<RoundPiece> out;
        out.reserve(kShapes);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(0.0, kSize), radius(1.0, 5.0), angle(0.0, 360.0),
            sweep(20.0, 300.0);
        for (int i = 0; i < kShapes; ++i)
            out.push_back(RoundPiece{CDPoint(at(rng), -at(rng)), radius(rng), angle(rng), sweep(rng),
                                     i % int(kPenColours.size())});
        return out;
    }();
    return pieces;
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
        const CShapeBrush none;
        for (const RoundPiece& p : Pieces())
            drawing.AddShape(new CArc(p.centre, TRUE, p.radius, p.startDegrees, p.sweepDegrees, kArcAnticlockwise,
                                      &ShapePens()[p.pen], &none, kArcOpen, 0));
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

// The whole drawing painted through its layer passes into an image of the view's size.
void PaintWhole(benchmark::State& state, CDrawing& drawing, const char* name)
{
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        const double scale = kPixels / kSize;
        ctx.m_map.worldToDeviceX = scale;
        ctx.m_map.worldToDeviceY = -scale;
        ctx.m_map.deviceToWorldX = 1.0 / scale;
        ctx.m_map.deviceToWorldY = -1.0 / scale;
        ctx.m_updateRect = CDRect(0, 0, kSize, -kSize);
        ctx.m_limitsRect = ctx.m_updateRect;
        ctx.m_tolerances.m_layers = &drawing.m_layers;
        ctx.m_abortMode = 0;
        for (auto _ : state)
            drawing.Draw(&ctx);
    }
    KeepImage(image, name);
}

void BM_PaintArcs(benchmark::State& state)
{
    PaintWhole(state, BenchDrawing(), "PaintArcs");
    ShapesCounter(state);
}

// The hairline pens of the references, in the shapes' colours.
std::array<QPen, 3> ReferencePens()
{
    std::array<QPen, 3> pens;
    for (std::size_t i = 0; i < pens.size(); ++i) {
        const COLORREF c = kPenColours[i];
        pens[i] = QPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)), 0);
    }
    return pens;
}

// The same arcs, pens and mapping with nothing between the loop and the painter: the bounding
// square of each circle and the angles in sixteenths of a degree, y turned for the image.
void BM_ReferenceArcs(benchmark::State& state)
{
    const std::vector<RoundPiece>& pieces = Pieces();
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    const double scale = kPixels / kSize;
    const std::array<QPen, 3> pens = ReferencePens();
    {
        QPainter p(&image);
        for (auto _ : state) {
            int current = -1;
            for (const RoundPiece& a : pieces) {
                if (a.pen != current) {
                    p.setPen(pens[std::size_t(a.pen)]);
                    current = a.pen;
                }
                const double r = a.radius * scale;
                const QRectF box(a.centre.x * scale - r, -a.centre.y * scale - r, 2 * r, 2 * r);
                p.drawArc(box, int(std::lround(a.startDegrees * 16)), int(std::lround(a.sweepDegrees * 16)));
            }
        }
    }
    ShapesCounter(state);
    KeepImage(image, "ReferenceArcs");
}

constexpr int kDots = 10000;
constexpr double kDotRadius = 0.5;   // mm, a pixel across at one pixel a millimetre

const std::vector<CDPoint>& DotCentres()
{
    static const std::vector<CDPoint> centres = [] {
        std::vector<CDPoint> out;
        out.reserve(kDots);
        std::mt19937 rng(13);
        std::uniform_real_distribution<double> at(1.0, kSize - 1.0);
        for (int i = 0; i < kDots; ++i)
            out.emplace_back(at(rng), -at(rng));
        return out;
    }();
    return centres;
}

void DotsCounter(benchmark::State& state)
{
    state.counters["shapes/s"] =
        benchmark::Counter(double(kDots) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintPixelCircles(benchmark::State& state)
{
    static CDrawing drawing;
    if (!drawing.m_shapes.HasShapes()) {
        drawing.m_layers.ResetToDefaults();
        const CShapeBrush none;
        int i = 0;
        for (const CDPoint& c : DotCentres())
            drawing.AddShape(new CCircle(c, kDotRadius, 0.0, kCircleAnticlockwise, &ShapePens()[std::size_t(i++ % 3)],
                                         &none, 0));
    }
    PaintWhole(state, drawing, "PaintPixelCircles");
    DotsCounter(state);
}

void BM_ReferencePixelCircles(benchmark::State& state)
{
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    const double scale = kPixels / kSize;
    const std::array<QPen, 3> pens = ReferencePens();
    {
        QPainter p(&image);
        for (auto _ : state) {
            int i = 0;
            for (const CDPoint& c : DotCentres()) {
                p.setPen(pens[std::size_t(i++ % 3)]);
                const double r = kDotRadius * scale;
                p.drawEllipse(QRectF(c.x * scale - r, -c.y * scale - r, 2 * r, 2 * r));
            }
        }
    }
    DotsCounter(state);
    KeepImage(image, "ReferencePixelCircles");
}

}  // namespace

BENCHMARK(BM_PaintArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPixelCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferencePixelCircles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
