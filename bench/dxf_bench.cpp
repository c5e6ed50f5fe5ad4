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
#include "shapes/core/drawing.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 250;
constexpr double kSpacing = 10.0;

// The file every benchmark reads: a quarter each of lines, arcs, polylines with a bulge, texts.
const std::string& DxfText()
{
    static const std::string text = [] {
        std::ostringstream s;
        s << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < kEntities; ++i) {
            const double x = (i % kColumns) * kSpacing, y = (i / kColumns) * kSpacing;
            switch (i % 4) {
            case 0:
                s << "0\nLINE\n8\n0\n10\n" << x << "\n20\n" << y << "\n11\n" << x + 7 << "\n21\n" << y + 3 << "\n";
                break;
            case 1:
                s << "0\nARC\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n4\n50\n15\n51\n200\n";
                break;
            case 2:
                s << "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n" << x << "\n20\n" << y << "\n42\n0.5\n10\n" << x + 5
                  << "\n20\n" << y << "\n10\n" << x + 5 << "\n20\n" << y + 5 << "\n";
                break;
            default:
                s << "0\nTEXT\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n2.5\n1\nT" << i << "\n";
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
    for (auto _ : state) {
        CDrawing drawing;
        ImportInto(drawing);
        benchmark::DoNotOptimize(drawing.m_shapes.CountShapes());
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DxfImport)->Unit(benchmark::kMillisecond);

void BM_DxfExport(benchmark::State& state)
{
    RegisterShapeKinds();
    CDrawing drawing;
    ImportInto(drawing);
    drawing.RecalcExtent();
    for (auto _ : state) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        CKVDXF dxf;
        dxf.Export(&ar, &drawing, 1.0, nullptr, nullptr, nullptr, 0);
        ar.Close();
        benchmark::DoNotOptimize(file.GetLength());
    }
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

}  // namespace

BENCHMARK_MAIN();
