// Mouse moves through the snapping engine with attach on (end points, mid points, nearest
// points and intersections), over drawings of 10,000, 100,000 and 1,000,000 short lines laid
// out at the same density, so that the cursor always has a few lines within reach.
//
// The figure is the move with the drawing's spatial index; beside it, in the same run, the
// reference: the same moves with the index switched off, so that the search walks every shape
// as it did before the index. Both must give the same points. Counters (processor time of the
// benchmark's thread): project_us and reference_us per move, ratio = reference / project, and build_ms, the time the index takes
// to build from the whole drawing (after a load, or when it was invalidated).
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/core/orladoc.h"
#include "shapes/lines/line.h"

namespace {

// The benchmarks share the machine with builds: the thread's own processor time measures the
// work and not the waiting.
double CpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

constexpr double kLineSpacing = 10.0;
constexpr int kApertureUnits = 5;
constexpr int kIndexedMoves = 20000;

struct Drawing {
    std::unique_ptr<COrlaDoc> doc;
    int columns = 0;
    double buildMs = 0.0;
};

Drawing& DrawingOf(int lines)
{
    static std::map<int, Drawing> drawings;
    Drawing& d = drawings[lines];
    if (d.doc)
        return d;
    // The previous size is no longer needed: keep one drawing in memory at a time.
    for (auto& [n, other] : drawings)
        if (n != lines && other.doc) {
            other.doc->DeleteContents();
            other.doc.reset();
        }
    d.doc = std::make_unique<COrlaDoc>();
    COrlaDoc& doc = *d.doc;
    d.columns = 1;
    while (d.columns * d.columns < lines)
        ++d.columns;
    for (int i = 0; i < lines; ++i) {
        const double x = (i % d.columns) * kLineSpacing;
        const double y = (i / d.columns) * kLineSpacing;
        doc.m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), &doc.m_drawVar.m_pen,
                                         &doc.m_drawVar.m_brush, 0));
    }
    CDrawSet& s = doc.m_drawSet;
    s.m_gridLock = 0;
    s.m_stepLock = 0;
    CAttach& a = s.m_attach;
    a.m_attachOn = 1;
    a.m_endPoints = a.m_nodes = 1;
    a.m_midPoints = 1;
    a.m_nearestPoint = 1;
    a.m_intersection = 1;
    a.m_targetPixels = kApertureUnits;   // one drawing unit per pixel without a view
    doc.m_editState.rubberKind = 1;
    // The first search builds the index from the whole drawing, as after a load.
    doc.m_drawing.InvalidateIndex();
    const double t0 = CpuMicroseconds();
    std::vector<CShape*> near;
    doc.m_drawing.CollectNear(CDRect(0, 1, 1, 0), near);
    d.buildMs = (CpuMicroseconds() - t0) / 1e3;
    return d;
}

CDPoint MoveAt(long i, int columns)
{
    const long side = static_cast<long>(columns * kLineSpacing);
    return CDPoint(static_cast<double>((i * 7919L) % side) + 0.3, static_cast<double>((i * 104729L) % side) + 0.6);
}

// Microseconds per move over the given moves.
double TimeMoves(COrlaDoc& doc, int columns, long first, long count, std::vector<CDPoint>* points)
{
    const double side = columns * kLineSpacing;
    const CDRect view(-10.0, side + 10.0, side + 10.0, -10.0);
    const double t0 = CpuMicroseconds();
    for (long i = first; i < first + count; ++i) {
        CDPoint p = MoveAt(i, columns);
        doc.OnMouseMoveSnap(p, view, nullptr, 1);
        if (points)
            points->push_back(p);
        benchmark::DoNotOptimize(p);
    }
    return (CpuMicroseconds() - t0) / static_cast<double>(count);
}

void BM_SnapWithIndex(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Drawing& d = DrawingOf(lines);
    COrlaDoc& doc = *d.doc;
    doc.m_drawing.EnableIndex(true);
    double project = 0.0;
    for (auto _ : state)
        project = TimeMoves(doc, d.columns, 0, kIndexedMoves, nullptr);

    // The reference: fewer moves, the walk is slow on the large drawings.
    const long referenceMoves = std::max(20L, 2000000L / lines);
    std::vector<CDPoint> walked, indexed;
    doc.m_drawing.EnableIndex(false);
    const double reference = TimeMoves(doc, d.columns, 0, referenceMoves, &walked);
    doc.m_drawing.EnableIndex(true);
    TimeMoves(doc, d.columns, 0, referenceMoves, &indexed);
    long differing = 0;
    for (size_t i = 0; i < walked.size(); ++i)
        differing += walked[i].x != indexed[i].x || walked[i].y != indexed[i].y;
    if (differing)
        state.SkipWithError("the index changed a snapped point");

    state.counters["project_us"] = project;
    state.counters["reference_us"] = reference;
    state.counters["ratio"] = project > 0.0 ? reference / project : 0.0;
    state.counters["build_ms"] = d.buildMs;
}
BENCHMARK(BM_SnapWithIndex)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
