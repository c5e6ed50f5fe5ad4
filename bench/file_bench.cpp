// Saving and loading a drawing of 1,000,000 lines through the drawing file on disk, beside a
// plain copy of the same bytes: the file's cost per shape and how far it stays from memory speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/core/orladoc.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kLineCount = 1000000;
constexpr int kGridColumns = 1000;
constexpr double kLineSpacing = 10.0;
// While the tool variables cannot be stored, only the partial form (no tool variables) saves.
constexpr int kPartial = OSTRELA_HELD_TOOL_KINDS ? 1 : 0;

void Fill(COrlaDoc& doc)
{
    for (int i = 0; i < kLineCount; ++i) {
        const double x = (i % kGridColumns) * kLineSpacing;
        const double y = (i / kGridColumns) * kLineSpacing;
        doc.m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), &doc.m_drawVar.m_pen,
                                         &doc.m_drawVar.m_brush, 0));
    }
}

// The drawing goes to a file as the program writes it; the bytes come back for the copy.
const std::string& FilePath()
{
    static const std::string path = (std::filesystem::temp_directory_path() / "ostrela_file_bench.osd").string();
    return path;
}

std::vector<std::uint8_t> Save(COrlaDoc& doc)
{
    {
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeCreate | CFile::modeWrite);
        doc.m_partialSave = kPartial;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    }
    std::ifstream in(FilePath(), std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void Counters(benchmark::State& state, std::size_t bytes)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) * runs / 1e6, benchmark::Counter::kIsRate);
    state.counters["ns_per_shape"] = benchmark::Counter(static_cast<double>(kLineCount) * runs / 1e9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_SaveDrawing(benchmark::State& state)
{
    COrlaDoc doc;
    Fill(doc);
    std::size_t bytes = 0;
    for (auto _ : state) {
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeCreate | CFile::modeWrite);
        doc.m_partialSave = kPartial;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
        bytes = static_cast<std::size_t>(file.GetLength());
        file.Close();
    }
    Counters(state, bytes);
    doc.DeleteContents();
}

void BM_LoadDrawing(benchmark::State& state)
{
    std::vector<std::uint8_t> data;
    {
        COrlaDoc source;
        Fill(source);
        data = Save(source);
        source.DeleteContents();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<COrlaDoc>();
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeRead);
        state.ResumeTiming();
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        doc->Serialize(ar);
        benchmark::DoNotOptimize(doc->m_drawing.m_shapes.CountShapes());
        state.PauseTiming();
        doc->DeleteContents();
        doc.reset();
        state.ResumeTiming();
    }
    Counters(state, data.size());
}

// The floor: copying the same number of bytes in memory.
void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> data;
    {
        COrlaDoc source;
        Fill(source);
        data = Save(source);
        source.DeleteContents();
    }
    std::vector<std::uint8_t> target(data.size());
    for (auto _ : state) {
        std::memcpy(target.data(), data.data(), data.size());
        benchmark::ClobberMemory();
    }
    Counters(state, data.size());
    std::filesystem::remove(FilePath());
}

BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
