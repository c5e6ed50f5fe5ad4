// Saving and loading a drawing of 1,000,000 lines through the drawing file on disk. Each is paired
// with a reference written here: a minimal encoder and decoder of the same line records to and
// from a file, which shows what the program's archiving costs beyond writing and parsing those
// bytes at all. A plain copy of the same bytes gives the memory floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/core/orladoc.h"
#include "fills/fillids.h"
#include "foundation/appsettings.h"
#include "foundation/typecodes.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// Times saving and loading a million-line drawing through COrlaDoc::Serialize, and the same record
// bytes through a hand-written encoder and decoder. Fill builds the document and Records
// recomputes the same lines as plain data, so the coordinate rule in the two must stay identical.
// BM_SaveReference checks this before timing, by looking for the encoded records inside a file the
// program has just saved. The benchmarks share two temporary files; each writes the file it needs
// before reading it, so any one can run alone.
constexpr int kLineCount = 1000000;
constexpr int kGridColumns = 1000;
constexpr double kLineSpacing = 10.0;

// Lays the lines out row by row: i = 2,345 gives column 345 and row 2, so the line runs from
// (3450, 20) to (3457, 23). The division by kGridColumns must stay an integer one, as it yields
// the row.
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

const std::string& ReferencePath()
{
    static const std::string path = (std::filesystem::temp_directory_path() / "ostrela_file_bench_ref.bin").string();
    return path;
}

// ---- the reference ------------------------------------------------------------------------
// One line as the shape list stores it: type code; the common shape part (schema, layer); the
// pen (schema, style, width, colour); the brush (schema, kind, none here); the line part (schema,
// both end points). Built from the fill rule, not from the program's shapes.
struct LineRecord {
    WORD layer = 0;
    WORD penStyle = 0;
    double penWidth = 0.0;
    DWORD penColour = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The shape-list schema written at save levels 2 and 3.
constexpr WORD kListSchema = 2;

// Only the pen is read from the document; the coordinates repeat Fill's arithmetic. The casts to
// WORD and DWORD fix the widths at which the fields are later written.
std::vector<LineRecord> Records(const COrlaDoc& doc)
{
    const CShapePen& pen = doc.m_drawVar.m_pen;
    std::vector<LineRecord> out(kLineCount);
    for (int i = 0; i < kLineCount; ++i) {
        const double x = (i % kGridColumns) * kLineSpacing;
        const double y = (i / kGridColumns) * kLineSpacing;
        out[std::size_t(i)] = LineRecord{0, WORD(pen.m_style), pen.m_width, DWORD(pen.m_colour), x, y, x + 7.0, y + 3.0};
    }
    return out;
}

// Each line record's size: eight WORDs, one DWORD and five doubles.
constexpr std::size_t kLineRecordBytes = 8 * sizeof(WORD) + sizeof(DWORD) + 5 * sizeof(double);

// T is deduced from the argument, so the argument's type sets how many bytes go out; hence the
// casts to WORD or DWORD at some calls. Nothing checks the end of the buffer, which the caller
// must have sized. memcpy allows positions not aligned for T.
template <typename T>
std::uint8_t* Put(std::uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
    return at + sizeof(T);
}

// Sizes the buffer exactly beforehand: 6 bytes of header plus 60 per record (16 for the WORDs, 4
// for the DWORD, 40 for the doubles), so 60,000,006 bytes for the full drawing. A field added to
// or dropped from the loop must change kLineRecordBytes and DecodeRecords as well.
std::vector<std::uint8_t> EncodeRecords(const std::vector<LineRecord>& records)
{
    std::vector<std::uint8_t> out(sizeof(WORD) + sizeof(DWORD) + records.size() * kLineRecordBytes);
    std::uint8_t* at = Put(out.data(), kListSchema);
    at = Put(at, DWORD(records.size()));
    for (const LineRecord& r : records) {
        at = Put(at, WORD(kTypeCodeLine));
        at = Put(at, kShapeCommonSchema);
        at = Put(at, r.layer);
        at = Put(at, kPenSchemaCurrent);
        at = Put(at, r.penStyle);
        at = Put(at, r.penWidth);
        at = Put(at, r.penColour);
        at = Put(at, kBrushSchemaCurrent);
        at = Put(at, WORD(kFillNone));
        at = Put(at, kLineSchema);
        at = Put(at, r.x1);
        at = Put(at, r.y1);
        at = Put(at, r.x2);
        at = Put(at, r.y2);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Gives an empty vector when the file cannot be opened, which DecodeRecords rejects at its first
// read. The second resize cuts the vector to what fread delivered, so a short read shows up as
// missing bytes.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(got);
    std::fclose(f);
    return bytes;
}

// Parses the records back with the checks a loader cannot skip: known code and schemas, enough
// bytes, finite coordinates. Returns false on the first fault.
bool DecodeRecords(const std::vector<std::uint8_t>& bytes, std::vector<LineRecord>& out)
{
    std::size_t at = 0;
    // Advances only when enough bytes remain, so at never passes bytes.size() and the unsigned
    // subtraction cannot wrap.
    auto get = [&](auto& value) {
        if (bytes.size() - at < sizeof(value))
            return false;
        std::memcpy(&value, bytes.data() + at, sizeof(value));
        at += sizeof(value);
        return true;
    };
    WORD schema = 0;
    DWORD count = 0;
    if (!get(schema) || schema != kListSchema || !get(count))
        return false;
    // clear keeps the capacity, so a caller passing the same vector again, as BM_LoadReference
    // does, pays for the allocation once.
    out.clear();
    out.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        WORD code = 0, common = 0, penSchema = 0, brushSchema = 0, brushKind = 0, lineSchema = 0;
        LineRecord r;
        // The || chain runs left to right and stops at the first failure, so the reads follow the
        // order EncodeRecords wrote and each value is filled before it is compared.
        if (!get(code) || code != kTypeCodeLine || !get(common) || common != kShapeCommonSchema || !get(r.layer)
            || !get(penSchema) || penSchema != kPenSchemaCurrent || !get(r.penStyle) || !get(r.penWidth)
            || !get(r.penColour) || !get(brushSchema) || brushSchema != kBrushSchemaCurrent || !get(brushKind)
            || brushKind != kFillNone || !get(lineSchema) || lineSchema != kLineSchema || !get(r.x1) || !get(r.y1)
            || !get(r.x2) || !get(r.y2))
            return false;
        if (!std::isfinite(r.x1) || !std::isfinite(r.y1) || !std::isfinite(r.x2) || !std::isfinite(r.y2))
            return false;
        out.push_back(r);
    }
    return true;
}

// The reference is only a fair partner if the program writes these very bytes for its lines.
bool ProgramWritesTheRecords(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& records)
{
    constexpr std::size_t kProbe = 64;
    if (records.size() < kProbe || file.size() < records.size())
        return false;
    auto at = file.begin();
    while ((at = std::search(at, file.end(), records.begin(), records.begin() + kProbe)) != file.end()) {
        // The length test comes first so that equal never reads past the end of the file's bytes;
        // after a false match the search resumes one byte further on.
        if (std::size_t(file.end() - at) >= records.size() && std::equal(records.begin(), records.end(), at))
            return true;
        ++at;
    }
    return false;
}

std::vector<std::uint8_t> Save(COrlaDoc& doc)
{
    {
        CFile file;
        file.Open(FilePath().c_str(), CFile::modeCreate | CFile::modeWrite);
        doc.FileState().partialSave = 0;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        // Archive before file: Close writes out what the archive still buffers, and the file must
        // be open for that. Under MFC's rules bNoFlushOnDelete stops the destructor from flushing,
        // so the explicit call matters.
        ar.Close();
        file.Close();
    }
    std::ifstream in(FilePath(), std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// kIsRate divides a counter by the measured time, and kInvert turns the result over. Three runs
// taking 0.6 s give 3,000,000 / 1e9 = 0.003, over 0.6 is 0.005, inverted 200 ns per shape.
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
        doc.FileState().partialSave = 0;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
        // Read after the archive is closed, so the last buffered bytes count, and before the file
        // is closed.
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
        // The loop reads the file that Save leaves at FilePath; the bytes kept here only supply
        // the size for Counters.
        data = Save(source);
        source.DeleteContents();
    }
    for (auto _ : state) {
        // Each iteration loads into a fresh document. Building it, opening the file and tearing
        // the document down stay outside the timing, which leaves the archive's reading and the
        // creation of the shapes.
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

void BM_SaveReference(benchmark::State& state)
{
    COrlaDoc doc;
    Fill(doc);
    const std::vector<LineRecord> records = Records(doc);
    // A mismatch in any byte of the header or records, for instance after a schema change in the
    // program, ends the benchmark with an error instead of timing unequal work.
    if (!ProgramWritesTheRecords(Save(doc), EncodeRecords(records))) {
        state.SkipWithError("the reference records differ from what the program writes");
        return;
    }
    doc.DeleteContents();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> encoded = EncodeRecords(records);
        WriteFile(ReferencePath(), encoded);
        bytes = encoded.size();
    }
    Counters(state, bytes);
}

void BM_LoadReference(benchmark::State& state)
{
    std::size_t bytes = 0;
    {
        COrlaDoc doc;
        Fill(doc);
        const std::vector<std::uint8_t> encoded = EncodeRecords(Records(doc));
        WriteFile(ReferencePath(), encoded);
        bytes = encoded.size();
        doc.DeleteContents();
    }
    std::vector<LineRecord> back;
    for (auto _ : state) {
        if (!DecodeRecords(ReadFile(ReferencePath()), back)) {
            state.SkipWithError("the reference records did not read back");
            break;
        }
        benchmark::DoNotOptimize(back.data());
    }
    Counters(state, bytes);
    std::filesystem::remove(ReferencePath());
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
    // This benchmark is registered last, so the drawing file is no longer needed.
    std::filesystem::remove(FilePath());
}

BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
