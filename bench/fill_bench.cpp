// Painting a screen of 1,000 gradient-filled rectangles (a 40 x 25 grid on a 1000 x 1000 pixel
// image): linear gradients of three stops, and circle-contour gradients, through the fill's own
// GDI+ brushes. Beside each, the reference: the same rectangles filled straight through QPainter
// with its own linear and radial gradient brushes. With OSTRELA_BENCH_IMAGES set to a folder,
// both sides leave their images there as <name>.png.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include "fills/shapebrush.h"
#include "fills/tilefillvar.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapedraw.h"
#include "shapes/lines/line.h"

namespace {

// Times the program's graduated fills against QPainter's gradients on the same thousand
// rectangles. Shapes builds the CBenchRect grid with one brush from GradientBrush; Paint draws the
// shapes through a device context and CDrawParams, while PaintReference computes each rectangle
// and its Qt gradient on the spot. The two sides must keep the same geometry and stops for the
// comparison to hold. Both draw repeatedly over an image cleared once, and save it only after the
// painting objects have gone out of scope.
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kPixels = 1000;
constexpr double kCellW = 25.0, kCellH = 40.0, kInset = 2.0;

// A closed rectangle whose outline is four straight pieces, filled as the kinds fill.
class CBenchRect : public CExtentShape {
public:
    // y runs upwards, so the rectangle hangs down from t and its bottom is t - h. Both extents are
    // set by hand to that same rectangle, with no allowance for a pen since the style is none.
    CBenchRect(double l, double t, double w, double h, const CShapeBrush& brush) : m_l(l), m_t(t), m_w(w), m_h(h)
    {
        m_brush = brush;
        m_pen = CShapePen(kPenStyleNone);
        m_storedExtent = CDRect(l, t, l + w, t - h);
        m_displayExtent = m_storedExtent;
    }
    void DrawOutline(CDrawParams* ctx, CLineType*) override
    {
        const CDPoint c[4] = {{m_l, m_t}, {m_l + m_w, m_t}, {m_l + m_w, m_t - m_h}, {m_l, m_t - m_h}};
        CLine piece;
        for (int i = 0; i < 4; ++i) {
            // (i + 1) % 4 takes the last piece back to the first corner, which closes the outline.
            piece.SetPoints(c[i], c[(i + 1) % 4]);
            piece.DrawFill(ctx, nullptr);
        }
    }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override { DrawPolylineAndPath(*this, TRUE, ctx, lineType); }
    BOOL IsClosed() const override { return TRUE; }
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        return new CBenchRect(m_l, m_t, m_w, m_h, withoutFill ? CShapeBrush() : m_brush);
    }

private:
    double m_l, m_t, m_w, m_h;
};

const std::vector<DWORD> kStops = {0xFFFF0000, 0xFFFFFF00, 0xFF0000FF};

CShapeBrush GradientBrush(int type)
{
    CShapeBrush brush(kFillGraduated);
    // The cast relies on the brush having been built as kFillGraduated.
    auto* g = static_cast<CGraduatedFillVar*>(brush.EditFill());
    g->m_gradientType = type;
    g->m_contourKind = kContourCircle;
    g->m_stopColours = kStops;
    // One position per colour; PaintReference derives the same 0, 0.5 and 1 from the index, so a
    // change here must be made there too.
    g->m_stopPositions = {0.0f, 0.5f, 1.0f};
    return brush;
}

std::vector<std::unique_ptr<CBenchRect>> Shapes(int type)
{
    const CShapeBrush brush = GradientBrush(type);
    std::vector<std::unique_ptr<CBenchRect>> out;
    // Row 1, column 2 gives left 52 and top -42, 21 wide and 36 high; with y flipped by Paint it
    // spans pixels 42 to 78 downwards, where PaintReference puts it.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            out.push_back(std::make_unique<CBenchRect>(c * kCellW + kInset, -(r * kCellH + kInset), kCellW - 2 * kInset,
                                                       kCellH - 2 * kInset, brush));
    return out;
}

void KeepImage(const QImage& image, const char* name)
{
    const char* folder = std::getenv("OSTRELA_BENCH_IMAGES");
    if (folder && *folder)
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

void Counter(benchmark::State& state)
{
    state.counters["shapes/s"] =
        benchmark::Counter(double(kColumns * kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Paint(benchmark::State& state, const char* name, int type)
{
    const auto shapes = Shapes(type);
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
        auto dc = CreateImageDC(&image);
        CDrawParams ctx;
        ctx.m_pDC = dc.get();
        ctx.m_map.worldToDeviceY = -1.0;   // y up, one pixel per unit
        ctx.m_map.deviceToWorldY = -1.0;
        // The whole image in world units: y is up, so the bottom edge is -1000.
        ctx.m_updateRect = CDRect(0, 0, kPixels, -kPixels);
        ctx.m_vectorFillGraduated = 0;
        ctx.m_abortMode = 0;
        ctx.SetGdiPlus(TRUE, FALSE);
        for (auto _ : state)
            for (const auto& s : shapes)
                s->Draw(&ctx);
        // Done while the device context that ctx points to still exists; leaving the block then
        // destroys both before the image is saved.
        ctx.DeleteGdiPlusObjects();
    }
    Counter(state);
    KeepImage(image, name);
}

void PaintReference(benchmark::State& state, const char* name, int type)
{
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        for (auto _ : state)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    const QRectF rect(c * kCellW + kInset, r * kCellH + kInset, kCellW - 2 * kInset, kCellH - 2 * kInset);
                    QGradient* g = nullptr;
                    QLinearGradient linear(rect.left(), 0, rect.right(), 0);
                    // Half the diagonal, so the circle reaches the corners: hypot(21, 36) / 2 is
                    // about 20.8. A smaller radius would leave the corners in the flat end colour.
                    QRadialGradient radial(rect.center(), std::hypot(rect.width(), rect.height()) / 2.0);
                    g = type == kGradientLinear ? static_cast<QGradient*>(&linear) : &radial;
                    // Boundary to centre for the circle, left to right for the linear one.
                    for (std::size_t i = 0; i < kStops.size(); ++i) {
                        const double at = i / double(kStops.size() - 1);
                        // A Qt radial gradient runs from centre to rim, so 1 - at reverses it:
                        // red, stop 0, lands on the rim and blue in the centre.
                        g->setColorAt(type == kGradientLinear ? at : 1.0 - at, QColor::fromRgba(kStops[i]));
                    }
                    p.fillRect(rect, QBrush(*g));
                }
    }
    Counter(state);
    KeepImage(image, name);
}

void BM_LinearGradients(benchmark::State& state) { Paint(state, "LinearGradients", kGradientLinear); }
void BM_ReferenceLinearGradients(benchmark::State& state)
{
    PaintReference(state, "ReferenceLinearGradients", kGradientLinear);
}
void BM_CircleGradients(benchmark::State& state) { Paint(state, "CircleGradients", kGradientShape); }
void BM_ReferenceRadialGradients(benchmark::State& state)
{
    PaintReference(state, "ReferenceRadialGradients", kGradientShape);
}

}  // namespace

BENCHMARK(BM_LinearGradients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceLinearGradients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleGradients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceRadialGradients)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
