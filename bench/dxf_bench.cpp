// Import and export of a DXF file of 100,000 entities (lines, arcs, polylines and texts), beside
// the program's own drawing file load of the same shapes. bench/dxf_ezdxf.py times the
// independent reader and writer on the file this benchmark leaves in the temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/dxf/kvdxf.h"
#include "foundation/appsettings.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 250;
constexpr double kSpacing = 10.0;
constexpr int kFirstHandle = 0x100;

// The file every benchmark reads: a quarter each of lines, arcs, polylines with a bulge, texts,
// written as a release 2000 file with handles and subclass markers, as CAD programs write it, so
// that every reader takes it as it is.
const std::string& DxfText()
{
    static const std::string text = [] {
        std::ostringstream s;
        s << std::uppercase << std::hex;
        s << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n" << kFirstHandle + kEntities
          << "\n0\nENDSEC\n";
        s << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < kEntities; ++i) {
            const double x = (i % kColumns) * kSpacing, y = (i / kColumns) * kSpacing;
            const char* kinds[] = {"LINE", "ARC", "LWPOLYLINE", "TEXT"};
            s << std::hex << "0\n" << kinds[i % 4] << "\n5\n" << kFirstHandle + i << std::dec
              << "\n100\nAcDbEntity\n8\n0\n";
            switch (i % 4) {
            case 0:
                s << "100\nAcDbLine\n10\n" << x << "\n20\n" << y << "\n11\n" << x + 7 << "\n21\n" << y + 3 << "\n";
                break;
            case 1:
                s << "100\nAcDbCircle\n10\n" << x << "\n20\n" << y << "\n40\n4\n100\nAcDbArc\n50\n15\n51\n200\n";
                break;
            case 2:
                s << "100\nAcDbPolyline\n90\n3\n70\n0\n10\n" << x << "\n20\n" << y << "\n42\n0.5\n10\n" << x + 5
                  << "\n20\n" << y << "\n10\n" << x + 5 << "\n20\n" << y + 5 << "\n";
                break;
            default:
                s << "100\nAcDbText\n10\n" << x << "\n20\n" << y << "\n40\n2.5\n1\nT" << i << "\n100\nAcDbText\n";
                break;
            }
        }
        s << "0\nENDSEC\n0\nEOF\n";
        const std::string out = s.str();
        std::ofstream(std::filesystem::temp_directory_path() / "ostrela_dxf_bench.dxf", std::ios::binary) << out;
        return out;
    }();
    return text;
}

void ImportInto(CDrawing& drawing)
{
    const std::string& text = DxfText();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CKVDXF dxf;
    dxf.m_mmFlag = 1;
    CShapePen pen;
    pen.SetDefault();
    dxf.Import(ar, text.size(), 100.0, &drawing, 1, pen, CShapeBrush());
}

void BM_DxfImport(benchmark::State& state)
{
    RegisterShapeKinds();
    DxfText();   // made once, outside the timing
    for (auto _ : state) {
        CDrawing drawing;
        ImportInto(drawing);
        if (drawing.m_shapes.CountShapes() != kEntities)
            state.SkipWithError("the import did not make one shape of every entity");
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DxfImport)->Unit(benchmark::kMillisecond);

// Written to a file in the temporary folder, as File > Export writes it and as the independent
// writer is timed: growing one block of memory by the whole file costs more than the writing.
void BM_DxfExport(benchmark::State& state)
{
    RegisterShapeKinds();
    CDrawing drawing;
    ImportInto(drawing);
    drawing.RecalcExtent();
    const std::string path = (std::filesystem::temp_directory_path() / "ostrela_dxf_bench_export.dxf").string();
    ULONGLONG written = 0;
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) {
            state.SkipWithError("the export file cannot be made");
            break;
        }
        CArchive ar(&file, CArchive::store);
        CKVDXF dxf;
        dxf.Export(&ar, &drawing, 1.0, nullptr, nullptr, nullptr, 0);
        ar.Close();
        written = file.GetLength();
        file.Close();
    }
    std::filesystem::remove(path);
    state.counters["bytes"] = static_cast<double>(written);
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DxfExport)->Unit(benchmark::kMillisecond);

// The program's own drawing record of the same shapes, loaded as a drawing file loads it.
void BM_OwnDrawingLoad(benchmark::State& state)
{
    RegisterShapeKinds();
    CDrawing source;
    ImportInto(source);
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        int aborted = 0;
        source.Serialize(ar, kAbortNever, &aborted);
        ar.Close();
    }
    const std::vector<std::uint8_t> bytes = stored.Data();
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CDrawing drawing;
        int aborted = 0;
        drawing.Serialize(ar, kAbortNever, &aborted);
        benchmark::DoNotOptimize(drawing.m_shapes.CountShapes());
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_OwnDrawingLoad)->Unit(benchmark::kMillisecond);

// A style table of N entries and a dimension naming each, the dimensions drawing one block or a
// block each, as files written by CAD programs give every dimension its own. Every dimension finds
// its style by name in constant time, so the time per dimension stays the same from 5,000 to
// 100,000. One import runs before the timing: the first import of a process also has the system
// fault in the memory of its shapes, about 4 KB a dimension, which took as long again as the import
// itself; timed cold for the large counts only (a single iteration) and warm for the small ones,
// the figures looked as if the import grew with the square of the file.
void BM_DxfDimensionStyles(benchmark::State& state)
{
    RegisterShapeKinds();
    const int styles = static_cast<int>(state.range(0));
    const int blocks = state.range(1) != 0 ? styles : 1;
    std::ostringstream s;
    s << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n";
    for (int i = 0; i < styles; ++i)
        s << "0\nDIMSTYLE\n2\nS" << i << "\n41\n" << 1 + i % 5 << "\n";
    s << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
    for (int b = 0; b < blocks; ++b)
        s << "0\nBLOCK\n2\n*D" << b << "\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDBLK\n";
    s << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < styles; ++i)
        s << "0\nDIMENSION\n2\n*D" << i % blocks << "\n3\nS" << i
          << "\n70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n";
    s << "0\nENDSEC\n0\nEOF\n";
    const std::string text = s.str();
    const auto importOnce = [&] {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        CDrawing drawing;
        CKVDXF dxf;
        dxf.m_mmFlag = 1;
        dxf.m_explodedDimensions = 0;
        CShapePen pen;
        pen.SetDefault();
        return dxf.Import(ar, text.size(), 100.0, &drawing, 1, pen, CShapeBrush()) == 0 &&
               drawing.m_shapes.CountShapes() == styles;
    };
    if (!importOnce()) {
        state.SkipWithError("the import did not make one dimension of every entity");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(importOnce());
    state.SetItemsProcessed(state.iterations() * styles);
}
BENCHMARK(BM_DxfDimensionStyles)
    ->ArgsProduct({{5000, 20000, 50000, 100000}, {0, 1}})
    ->ArgNames({"styles", "blockEach"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
