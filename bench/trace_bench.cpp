// The tracer against potrace on the same black-and-white pictures: a 2000 x 2000 scanned logo
// with text, a photo made black and white, and a 200 x 200 icon. Besides the time, each run
// reports how many pixels of the result, filled back at the picture's resolution, differ from
// the picture (diff_px) and how many nodes lie on its outlines (nodes).
//
//   bench_trace [--benchmark_filter=...]
//   bench_trace --overlays=FOLDER   also writes each picture with both results drawn over it
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <potracelib.h>

#include "shapes/bitmaps/bitmaptracer.h"
#include "tests/shapes/bitmaps/traceoutlines.h"

namespace {

constexpr COLORREF kInk = 0x000000;
constexpr COLORREF kPaper = 0xFFFFFF;

// Pixels lie row by row, so the one at (x, y) is px[y * w + x] and px holds w * h entries.
// Threshold is what fills px, with kInk or kPaper alone, so a test against kInk is enough to tell
// the two apart.
struct Picture {
    int w = 0, h = 0;
    std::vector<COLORREF> px;   // rows from the top
};

// Grey levels (0 black) to black and white at the threshold, with some grain as a scan has.
Picture Threshold(const QImage& grey, double grain, unsigned seed)
{
    // The seed is given by the caller, so each run gets the same grain and the counters of two
    // runs can be compared.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, grain);
    Picture p{grey.width(), grey.height(), {}};
    p.px.reserve(static_cast<std::size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        // Rows are read as 32-bit pixels, so the image must be in a 32-bit format such as the
        // Format_RGB32 that the callers here use.
        const auto* line = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < p.w; ++x)
            p.px.push_back(qGray(line[x]) + (grain > 0 ? noise(random) : 0.0) < 128 ? kInk : kPaper);
    }
    return p;
}

Picture ScannedLogo()
{
    QImage image(2000, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 40));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(1000, 760), 600, 600);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF star;
    // Ten corners 36 degrees apart, by turns at radius 440 and 180, make a five-pointed star. The
    // sine is subtracted because y runs down: corner 0 has a = 90 degrees and lands at (1000,
    // 320), the top point.
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI / 2 + i * M_PI / 5, r = i % 2 ? 180 : 440;
        star << QPointF(1000 + r * std::cos(a), 760 - r * std::sin(a));
    }
    painter.drawPolygon(star);
    QFont big("DejaVu Sans", 10, QFont::Bold);
    big.setPixelSize(220);
    painter.setFont(big);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 1400, 2000, 260), Qt::AlignCenter, "SIGN & CUT");
    QFont small("DejaVu Serif", 10);
    small.setPixelSize(70);
    painter.setFont(small);
    painter.drawText(QRectF(0, 1680, 2000, 90), Qt::AlignCenter, "Vinyl lettering - engraving - since 1987");
    painter.drawText(QRectF(0, 1780, 2000, 90), Qt::AlignCenter, "12 Quarry Lane, Millbrook  0123 456789");
    painter.end();
    // With a deviation of 35 a black pixel needs noise of 128, about 3.7 deviations, to turn
    // white. The grain therefore roughens the grey antialiased edges and leaves few lone specks
    // elsewhere.
    return Threshold(image, 35.0, 1);
}

// A smooth field of light and shade, thresholded at its middle as the silhouette dialog does.
Picture PhotoInBlackAndWhite()
{
    const int w = 1600, h = 1200;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Blob {
        double x, y, r, a;
    };
    std::vector<Blob> blobs;
    // The values in braces are evaluated left to right, so the draws go to x, y, radius and
    // strength in a fixed order. The radius runs from 20 to 180 and the strength from -1 (darker)
    // to 1 (lighter).
    for (int i = 0; i < 90; ++i)
        blobs.push_back({u(random) * w, u(random) * h, 20 + u(random) * 160, (u(random) - 0.5) * 2});
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double v = 0.5 + 0.15 * std::sin(x / 97.0) * std::cos(y / 131.0);
            for (const Blob& b : blobs) {
                const double dx = x - b.x, dy = y - b.y;
                const double d2 = dx * dx + dy * dy;
                // Beyond three radii a blob adds at most 0.45 * exp(-4.5), about 0.005 or 1.3 grey
                // levels, so skipping it saves the exponential at little cost to the picture.
                if (d2 < 9 * b.r * b.r)
                    v += 0.45 * b.a * std::exp(-d2 / (2 * b.r * b.r));
            }
            // Overlapping blobs can push v outside 0 to 1, and qRgb keeps only the low 8 bits of
            // each level. Without the clamp v = 1.2 would give 306, which wraps to 50, a dark
            // pixel in the brightest spot.
            const int g = std::clamp(static_cast<int>(v * 255), 0, 255);
            line[x] = qRgb(g, g, g);
        }
    }
    return Threshold(image, 20.0, 3);
}

Picture Icon()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF({QPointF(100, 20), QPointF(180, 90), QPointF(20, 90)}));
    painter.drawRect(QRectF(40, 90, 120, 90));
    painter.setBrush(Qt::white);
    // This white rectangle ends at y = 180, the lower edge of the black one, so it is a notch in
    // the outer outline. The two circles lie wholly inside the black and become holes.
    painter.drawRect(QRectF(85, 120, 30, 60));
    painter.drawEllipse(QPointF(62, 115), 12, 12);
    painter.drawEllipse(QPointF(138, 115), 12, 12);
    painter.end();
    return Threshold(image, 0.0, 0);
}

// Makes a picture at its first use and keeps it, so repeated calls of a benchmark don't draw it
// again. Map entries stay in place when others are added, so the references handed out remain
// valid.
const Picture& PictureNamed(int which)
{
    static std::map<int, Picture> made;
    auto it = made.find(which);
    if (it == made.end())
        it = made.emplace(which, which == 0 ? ScannedLogo() : which == 1 ? PhotoInBlackAndWhite() : Icon()).first;
    return it->second;
}

// Indexed by the same number as PictureNamed takes, so the order must match there: 0 logo, 1
// photo, 2 icon. The names also go into the overlay file names.
const char* const kPictureNames[] = {"logo_2000", "photo_1600x1200", "icon_200"};

// ---- the results as filled paths, in picture pixels with y down -----------------------------

QPainterPath OursAsPath(const CShape* traced, int height, int* nodes)
{
    QPainterPath path;
    // With the odd-even rule a border inside another cuts a hole whichever way either of them
    // runs.
    path.setFillRule(Qt::OddEvenFill);
    *nodes = 0;
    for (const tracetest::Outline& o : tracetest::ReadOutlines(traced)) {
        *nodes += o.onCurve;
        for (const tracetest::Border& b : o.borders) {
            if (b.points.empty())
                continue;
            // The traced shape has y up from the picture's bottom: in the 200-pixel icon a point
            // at y = 20 goes to 180. The points are joined by straight pieces, so the node count
            // is taken from onCurve and not from them.
            path.moveTo(b.points[0].x, height - b.points[0].y);
            for (std::size_t i = 1; i < b.points.size(); ++i)
                path.lineTo(b.points[i].x, height - b.points[i].y);
            path.closeSubpath();
        }
    }
    return path;
}

QPainterPath PotraceAsPath(const potrace_state_t* st, int height, int* nodes)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    *nodes = 0;
    auto at = [height](const potrace_dpoint_t& p) { return QPointF(p.x, height - p.y); };
    for (const potrace_path_t* p = st->plist; p; p = p->next) {
        const potrace_curve_t& c = p->curve;
        if (c.n <= 0)
            continue;
        // A Potrace curve is closed and stores no start of its own: the end point of the last
        // segment is where the first begins.
        path.moveTo(at(c.c[c.n - 1][2]));
        for (int i = 0; i < c.n; ++i) {
            if (c.tag[i] == POTRACE_CURVETO) {
                path.cubicTo(at(c.c[i][0]), at(c.c[i][1]), at(c.c[i][2]));
                *nodes += 1;
            } else {
                // A corner segment is two straight lines, through the vertex in c[1] to the end in
                // c[2], and c[0] is not used. It counts as two nodes, so a path of four corners
                // gives 8, where four curves give 4.
                path.lineTo(at(c.c[i][1]));
                path.lineTo(at(c.c[i][2]));
                *nodes += 2;
            }
        }
        path.closeSubpath();
    }
    return path;
}

// The pixels whose centre the filled path gets wrong.
long long DifferingPixels(const Picture& p, const QPainterPath& path)
{
    QImage filled(p.w, p.h, QImage::Format_RGB32);
    filled.fill(Qt::white);
    QPainter painter(&filled);
    // A pen would widen the filled area and count as error along each border. Antialiasing stays
    // off too, so each pixel comes out plainly black or white.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.end();
    long long differ = 0;
    for (int y = 0; y < p.h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(filled.constScanLine(y));
        for (int x = 0; x < p.w; ++x) {
            const bool ink = qGray(line[x]) < 128;
            // The comparison adds 0 or 1, so missing ink and surplus ink count alike.
            differ += ink != (p.px[static_cast<std::size_t>(y) * p.w + x] == kInk);
        }
    }
    return differ;
}

// The folder given with --overlays=, set by main before the benchmarks run. Empty means that no
// overlays are written.
std::string g_overlays;

// The picture in grey with our result outlined in red and potrace's in blue.
void SaveOverlay(const Picture& p, const char* name, const QPainterPath& ours, const QPainterPath& theirs)
{
    if (g_overlays.empty())
        return;
    QImage image(p.w, p.h, QImage::Format_RGB32);
    for (int y = 0; y < p.h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < p.w; ++x)
            line[x] = p.px[static_cast<std::size_t>(y) * p.w + x] == kInk ? qRgb(170, 170, 170) : qRgb(255, 255, 255);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Width 0 is Qt's cosmetic pen, one pixel wide. Ours is drawn second, so red lies on top where
    // the two outlines run together.
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    painter.drawPath(theirs);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.drawPath(ours);
    painter.end();
    image.save(QString::fromStdString(g_overlays + "/trace_" + name + ".png"));
}

// ---- the two tracers -----------------------------------------------------------------------

CShape* TraceWith(const Picture& p, const CVectConvVar& settings)
{
    // The picture is given a pointer to p's pixels, so p must outlive the trace. The caller owns
    // the shape that comes back.
    CTracePicture picture{p.w, p.h, p.px.data(), true, kPaper, kPaper, true, 0};
    CBitmapTracer tracer(settings, nullptr, 0, nullptr);
    int message = 0;
    return tracer.Trace(picture, &message);
}

CShape* TraceOurs(const Picture& p, int preset)
{
    CVectConvVar settings;
    settings.Init(preset);
    return TraceWith(p, settings);
}

// bm.map points into words, so the two must stay together: a copy of this struct would still point
// at the first one's buffer.
struct PotraceBitmap {
    potrace_bitmap_t bm{};
    std::vector<potrace_word> words;
};

std::unique_ptr<PotraceBitmap> ToPotrace(const Picture& p)
{
    auto out = std::make_unique<PotraceBitmap>();
    const int bits = 8 * sizeof(potrace_word);
    // Words per row, rounded up: with 64-bit words a width of 200 takes (200 + 63) / 64 = 4, and
    // the spare bits stay 0. The leftmost pixel is the highest bit, so x = 70 is in word 1,
    // shifted by 63 - 6 = 57.
    const int dy = (p.w + bits - 1) / bits;
    out->words.assign(static_cast<std::size_t>(dy) * p.h, 0);
    out->bm.w = p.w;
    out->bm.h = p.h;
    out->bm.dy = dy;
    out->bm.map = out->words.data();
    // Potrace's first line is the bottom one.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.px[static_cast<std::size_t>(y) * p.w + x] == kInk)
                out->words[static_cast<std::size_t>(p.h - 1 - y) * dy + x / bits] |=
                    potrace_word(1) << (bits - 1 - x % bits);
    return out;
}

void BM_TraceOurs(benchmark::State& state)
{
    const Picture& p = PictureNamed(static_cast<int>(state.range(0)));
    const int preset = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Freeing the shape falls inside the timed loop, as potrace_state_free does in
        // BM_TracePotrace, so both times cover the same work.
        std::unique_ptr<CShape> traced(TraceOurs(p, preset));
        benchmark::DoNotOptimize(traced.get());
    }
    // One more trace after the timed loop supplies the counters, so reading the outlines and
    // comparing pixels cost no measured time.
    std::unique_ptr<CShape> traced(TraceOurs(p, preset));
    int nodes = 0;
    const QPainterPath path = OursAsPath(traced.get(), p.h, &nodes);
    state.counters["diff_px"] = static_cast<double>(DifferingPixels(p, path));
    state.counters["nodes"] = nodes;
    state.SetLabel(std::string(kPictureNames[state.range(0)]) + (preset == kVectoriseExact ? " exact" : " default"));
}

void BM_TracePotrace(benchmark::State& state)
{
    const Picture& p = PictureNamed(static_cast<int>(state.range(0)));
    // Packing the bits is done before the loop and is not part of Potrace's time.
    const std::unique_ptr<PotraceBitmap> bitmap = ToPotrace(p);
    potrace_param_t* param = potrace_param_default();
    for (auto _ : state) {
        potrace_state_t* st = potrace_trace(param, &bitmap->bm);
        benchmark::DoNotOptimize(st);
        potrace_state_free(st);
    }
    potrace_state_t* st = potrace_trace(param, &bitmap->bm);
    int nodes = 0;
    const QPainterPath theirs = PotraceAsPath(st, p.h, &nodes);
    state.counters["diff_px"] = static_cast<double>(DifferingPixels(p, theirs));
    state.counters["nodes"] = nodes;
    state.SetLabel(kPictureNames[state.range(0)]);
    // Overlays come from this benchmark alone, with our default preset, so a filter that leaves it
    // out writes none.
    if (!g_overlays.empty()) {
        std::unique_ptr<CShape> traced(TraceOurs(p, kVectoriseDefault));
        int ourNodes = 0;
        SaveOverlay(p, kPictureNames[state.range(0)], OursAsPath(traced.get(), p.h, &ourNodes), theirs);
    }
    potrace_state_free(st);
    potrace_param_free(param);
}

// Where the time and the error go: the default options added one by one to the exact trace
// (bit 0 noise and jaggy reduction, bit 1 curve smoothing, bit 2 node reduction, bit 3 shallow
// curves; 16 noise reduction alone).
constexpr int kNoiseAlone = 16;

void BM_TraceOursOptions(benchmark::State& state)
{
    const Picture& p = PictureNamed(static_cast<int>(state.range(0)));
    const int options = static_cast<int>(state.range(1));
    CVectConvVar settings;
    settings.Init(kVectoriseDefault);
    // Bit 0 drives two flags together. Options 5 (binary 0101) turns on flags 1, 2 and 6 and turns
    // off 5 and 7; 16 has bit 0 clear, so flag 2 is set afterwards and flag 1 stays off. The other
    // settings are those of the default preset.
    settings.m_flag1 = settings.m_flag2 = options & 1;
    settings.m_flag5 = (options >> 1) & 1;
    settings.m_flag6 = (options >> 2) & 1;
    settings.m_flag7 = (options >> 3) & 1;
    if (options & kNoiseAlone)
        settings.m_flag2 = 1;
    for (auto _ : state) {
        std::unique_ptr<CShape> traced(TraceWith(p, settings));
        benchmark::DoNotOptimize(traced.get());
    }
    std::unique_ptr<CShape> traced(TraceWith(p, settings));
    int nodes = 0;
    // The call fills nodes on its way, so the nodes counter must be set after this line.
    state.counters["diff_px"] = static_cast<double>(DifferingPixels(p, OursAsPath(traced.get(), p.h, &nodes)));
    state.counters["nodes"] = nodes;
    state.SetLabel(kPictureNames[state.range(0)]);
}

// Each picture runs with each option set, 3 x 6 = 18 runs.
BENCHMARK(BM_TraceOursOptions)->ArgsProduct({{0, 1, 2}, {16, 1, 3, 5, 7, 15}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceOurs)
    ->ArgsProduct({{0, 1, 2}, {kVectoriseDefault, kVectoriseExact}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracePotrace)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is made, so this must come before it. It
    // lets the pictures' text be drawn with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string prefix = "--overlays=";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            g_overlays = argv[i] + prefix.size();
        else
            args.push_back(argv[i]);
    }
    // QGuiApplication keeps a reference to count and may take its own arguments out of the array,
    // so both are declared before app and outlive it. The benchmark library then reads what is
    // left.
    int count = static_cast<int>(args.size());
    QGuiApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
