// Flattening 100,000 cubic curves of the real curve kind to the screen's tolerance (half a
// device unit at a 1 mm per pixel view) into chord points. Beside it, the reference: a plain
// recursive de Casteljau on the same curves to the same tolerance with the same flatness test,
// halving into stack arrays and appending each flat piece's end, in the same run. The counters
// give the chords each side made.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/intersectparams.h"
#include "shapes/curves/curve.h"

namespace {

constexpr int kCurves = 100000;
constexpr double kSize = 1000.0;      // mm
constexpr double kScreenTolerance = 0.5;   // mm: half a pixel at 1 mm per pixel
constexpr int kDepthLimit = 100;

struct Cubic {
    double x[4];
    double y[4];
};

const std::vector<Cubic>& Cubics()
{
    static const std::vector<Cubic> cubics = [] {
        std::vector<Cubic> out;
        out.reserve(kCurves);
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> at(0.0, kSize), reach(-40.0, 40.0);
        for (int i = 0; i < kCurves; ++i) {
            Cubic c;
            c.x[0] = at(rng);
            c.y[0] = at(rng);
            for (int k = 1; k < 4; ++k) {
                c.x[k] = c.x[k - 1] + reach(rng);
                c.y[k] = c.y[k - 1] + reach(rng);
            }
            out.push_back(c);
        }
        return out;
    }();
    return cubics;
}

const std::vector<CCurve*>& Curves()
{
    static const std::vector<CCurve*> curves = [] {
        std::vector<CCurve*> out;
        out.reserve(kCurves);
        const CShapePen pen;
        for (const Cubic& c : Cubics()) {
            const CDPoint p[4] = {CDPoint(c.x[0], c.y[0]), CDPoint(c.x[1], c.y[1]), CDPoint(c.x[2], c.y[2]),
                                  CDPoint(c.x[3], c.y[3])};
            out.push_back(CCurve::Make(kCurveCubic, p, pen, CShapeBrush(), 1));
        }
        return out;
    }();
    return curves;
}

// The flatness test of the real walk, written out for plain arrays.
bool Flat(const double* x, const double* y, double tol)
{
    bool box = true;
    for (int i = 1; i < 4 && box; ++i)
        box = std::fabs(x[i] - x[0]) < tol && std::fabs(y[i] - y[0]) < tol;
    if (box)
        return true;
    const double dx = x[3] - x[0], dy = y[3] - y[0];
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 1e-12))
        return false;
    const double len = std::sqrt(len2);
    for (int i = 1; i < 3; ++i) {
        const double px = x[i] - x[0], py = y[i] - y[0];
        const double along = (px * dx + py * dy) / len2;
        if (along < 0.0 || along > 1.0 || std::fabs(px * dy - py * dx) / len >= tol)
            return false;
    }
    return true;
}

void Casteljau(const double* x, const double* y, double tol, int depth, std::vector<double>& out)
{
    if (depth > kDepthLimit || Flat(x, y, tol)) {
        out.push_back(x[3]);
        out.push_back(y[3]);
        return;
    }
    const double x01 = (x[0] + x[1]) / 2, y01 = (y[0] + y[1]) / 2, x12 = (x[1] + x[2]) / 2, y12 = (y[1] + y[2]) / 2,
                 x23 = (x[2] + x[3]) / 2, y23 = (y[2] + y[3]) / 2;
    const double xa = (x01 + x12) / 2, ya = (y01 + y12) / 2, xb = (x12 + x23) / 2, yb = (y12 + y23) / 2;
    const double xm = (xa + xb) / 2, ym = (ya + yb) / 2;
    const double lx[4] = {x[0], x01, xa, xm}, ly[4] = {y[0], y01, ya, ym};
    const double rx[4] = {xm, xb, x23, x[3]}, ry[4] = {ym, yb, y23, y[3]};
    Casteljau(lx, ly, tol, depth + 1, out);
    Casteljau(rx, ry, tol, depth + 1, out);
}

void BM_CurveFlatten(benchmark::State& state)
{
    const std::vector<CCurve*>& curves = Curves();
    CIntersectParams screen;
    screen.m_relative = 0;
    screen.m_absTolA = kScreenTolerance;
    screen.m_minTolerance = kScreenTolerance;
    std::vector<CDPoint> points;
    std::size_t chords = 0;
    for (auto _ : state) {
        chords = 0;
        for (CCurve* curve : curves) {
            points.clear();
            curve->Flatten(&points, &screen);
            chords += points.size() - 1;
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["chords"] = static_cast<double>(chords);
}
BENCHMARK(BM_CurveFlatten)->Unit(benchmark::kMillisecond);

void BM_PlainCasteljau(benchmark::State& state)
{
    const std::vector<Cubic>& cubics = Cubics();
    std::vector<double> out;
    out.reserve(1 << 12);
    std::size_t chords = 0;
    for (auto _ : state) {
        chords = 0;
        for (const Cubic& c : cubics) {
            out.clear();
            out.push_back(c.x[0]);
            out.push_back(c.y[0]);
            Casteljau(c.x, c.y, kScreenTolerance, 1, out);
            chords += out.size() / 2 - 1;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["chords"] = static_cast<double>(chords);
}
BENCHMARK(BM_PlainCasteljau)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
