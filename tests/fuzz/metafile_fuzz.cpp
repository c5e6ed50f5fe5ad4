// Metafiles: the reader takes Windows, placeable and enhanced metafiles or refuses them with its
// message, never more; what it takes is turned into shapes.
#include "formats/wmf/kvwmf.h"
#include "platform/metafile/metafilereader.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/platform/metafile/metafilebytes.h"

namespace {
constexpr double kFuzzHatchWork = 500'000.0;
}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    CMetafileReader reader;
    if (reader.Read(data.data(), data.size()) != 0)
        return;
    CDrawing drawing;
    drawing.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    CKVWMF wmf;
    // Sanitized code cuts hatch lines some thirty times slower than the program: a lower bound
    // on hatch work keeps every input within seconds, and leaving a shape out at it is the same
    // path.
    wmf.m_hatchWorkLimit = kFuzzHatchWork;
    wmf.ImportEnhMetaFile(reader, 100.0, &drawing, 1, pen, brush);
}

namespace {
std::vector<std::uint32_t> PolyWords(std::uint32_t count)
{
    std::vector<std::uint32_t> w = {0, 0, 0, 0, count};
    for (std::uint32_t i = 0; i < count; ++i) {
        w.push_back(i * 37 % 500);
        w.push_back(i * 91 % 400);
    }
    return w;
}

// Every Windows record kind the reader converts.
metafilebytes::Bytes EveryWindowsRecord()
{
    using namespace metafilebytes;
    Bytes wmf = SmallWmf();
    wmf.resize(wmf.size() - 6);
    WmfRecord(wmf, 0x001E, {});
    WmfRecord(wmf, 0x0127, {-1});
    for (std::uint16_t f : {0x0102, 0x0104, 0x0106, 0x012E})
        WmfRecord(wmf, f, {1});
    WmfRecord(wmf, 0x0201, {0xFFFF, 0});
    WmfRecord(wmf, 0x0209, {0, 0});
    for (std::uint16_t f : {0x020B, 0x020D, 0x020E, 0x0213, 0x0214})
        WmfRecord(wmf, f, {10, 20});
    WmfRecord(wmf, 0x0418, {40, 30, 20, 10});
    WmfRecord(wmf, 0x061C, {5, 5, 40, 30, 20, 10});
    for (std::uint16_t f : {0x0817, 0x081A, 0x0830})
        WmfRecord(wmf, f, {0, 40, 0, 10, 40, 30, 20, 10});
    WmfRecord(wmf, 0x0324, {3, 0, 0, 10, 0, 10, 10});
    WmfRecord(wmf, 0x0538, {2, 3, 3, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30});
    WmfRecord(wmf, 0x02FB, {12, 0, 0, 0, 400, 0, 0, 0, 0});
    WmfRecord(wmf, 0x02FB, {-40, 0, 900, 900, 700, 0x0101, 0, 0, 0, 0x7241, 0x6169, 0x006C});
    WmfRecord(wmf, 0x012D, {1});
    WmfRecord(wmf, 0x0521, {3, 0x6241, 0x0063, 100, 50});
    WmfRecord(wmf, 0x0A32, {100, 50, 2, 2, 0, 0, 80, 30, 0x4241});
    WmfRecord(wmf, 0x0A32, {100, 50, 2, 0, 0x4241, 10, 10});
    for (std::uint16_t f : {0x0F43, 0x0B41, 0x0940})
        WmfPicture(wmf, f, 10, 10, 40, 20);
    // A clip region of two bands, selected (the fonts hold the slots before it).
    WmfRecord(wmf, 0x06FF, {0, 6, 0, 0, 46, 2, 2, 0, 0, 20, 10, 2, 0, 5, 0, 10, 2, 2, 5, 10, 0, 20, 2});
    WmfRecord(wmf, 0x012C, {2});
    WmfRecord(wmf, 0x041B, {30, 30, 0, 0});
    WmfRecord(wmf, 0x00F7, {0x300, 0});
    WmfRecord(wmf, 0x0000, {});
    return wmf;
}

// Every enhanced record kind the shape conversion handles.
metafilebytes::Bytes EveryEnhancedRecord()
{
    using namespace metafilebytes;
    const std::vector<std::uint32_t> box = {10, 20, 300, 200};
    const std::vector<std::uint32_t> arc = {10, 20, 300, 200, 300, 100, 10, 100};
    return Emf(5000, 4000, {
        {17, {8}}, {9, {1000, 800}}, {11, {500, 400}}, {32, {1, 2, 1, 2}}, {31, {2, 1, 2, 1}},
        {38, {1, 1, 1, 0, 0xFF}}, {95, {2, 0, 0, 0, 0, 0x10000, 5, 0, 0xFF00, 0, 0}}, {39, {3, 2, 0xFF, 4}},
        {37, {1}}, {37, {3}}, {37, {0x80000004u}}, {13, {3, 4}}, {24, {0xFF}}, {25, {0xFFFF}}, {57, {2}},
        {2, PolyWords(4)}, {3, PolyWords(5)}, {4, PolyWords(3)}, {5, PolyWords(3)}, {6, PolyWords(2)},
        {7, {0, 0, 0, 0, 2, 4, 2, 2, 1, 2, 3, 4, 5, 6, 7, 8}}, {8, {0, 0, 0, 0, 1, 3, 3, 1, 1, 50, 1, 1, 50}},
        {42, box}, {43, box}, {44, {10, 20, 300, 200, 30, 30}}, {45, arc}, {46, arc}, {47, arc}, {55, arc},
        {41, {100, 100, 50, 0, 0x42B40000u}}, {15, {5, 5, 0xFF}}, {35, {0x3F800000u, 0, 0, 0x3F800000u, 0, 0}},
        {36, {0x3F800000u, 0, 0, 0x3F800000u, 0x41200000u, 0, 2}},
        {56, {0, 0, 0, 0, 4, 0, 0, 10, 0, 10, 10, 0, 10, 0x03020206u}},
        {59, {}}, {27, {0, 0}}, {54, {100, 0}}, {54, {100, 100}}, {61, {}}, {60, {}}, {65, {}}, {64, box},
        {59, {}}, {43, box}, {60, {}}, {67, {5}}, {4, PolyWords(3)}, {33, {}}, {34, {0xFFFFFFFEu}},
        {82, {4, 0xFFFFFFF0u, 0, 450, 0, 400, 0, 0, 0x0041, 0x0072, 0x0069, 0x0061, 0x006C}}, {37, {4}},
        {84, {0, 0, 0, 0, 1, 0x3F800000u, 0x3F800000u, 10, 10, 3, 76, 2, 0, 0, 50, 20, 0, 0x00420041u, 0x8A9E}},
        {97, {0, 0, 0, 0, 1, 0x3F800000u, 0x3F800000u, 1, 10, 10, 2, 72, 0, 0, 0, 0, 0, 0, 0x00420041u}},
        {40, {1}}, {40, {4}},
        {81, {0, 0, 0, 0, 10, 20, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 50, 50,
              40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0, 0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u, 0x0000FFFFu}},
        // Block transfers: plain, stretched with a source transform, and leaving a key colour out.
        {76, {0, 0, 0, 0, 10, 20, 50, 30, 0x00CC0020, 0, 0, 0x3F800000u, 0, 0, 0x3F800000u, 0, 0, 0xFF00, 0, 100, 40,
              140, 16, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0, 0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u, 0x0000FFFFu}},
        {77, {0, 0, 0, 0, 10, 20, 50, 30, 0x00CC0020, 0, 0, 0x40000000u, 0, 0, 0x40000000u, 0, 0, 0, 0, 108, 40,
              148, 16, 2, 2, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0, 0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u,
              0x0000FFFFu}},
        {116, {0, 0, 0, 0, 10, 20, 50, 30, 0xFF, 0, 0, 0x3F800000u, 0, 0, 0x3F800000u, 0, 0, 0, 0, 108, 40, 148, 16, 2,
               2, 40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0, 0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u, 0x0000FFFFu}},
    });
}
}  // namespace

// The first text of a process loads the font system, and the first inputs fill caches of the
// text, the pictures and the fills: every record kind read ahead, twice, keeps those from
// counting against the first input that has one.
void FuzzWarmUp()
{
    const metafilebytes::Bytes windows = EveryWindowsRecord(), enhanced = EveryEnhancedRecord();
    for (int i = 0; i < 2; ++i) {
        FuzzOne(windows);
        FuzzOne(enhanced);
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    using namespace metafilebytes;
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "metafile");
    // Every record kind, the Windows ones plain and placeable.
    const Bytes wmf = EveryWindowsRecord();
    seeds.push_back(wmf);
    seeds.push_back(Placeable(wmf, 0, 0, 1440, 1440, 1440));
    seeds.push_back(Emf(2540, 2540, {{27, {5, 6}}, {54, {50, 60}}, {33, {}}, {34, {0xFFFFFFFFu}}}));
    // A restore to the lowest level there is, which has no positive twin.
    seeds.push_back(Emf(2540, 2540, {{17, {3}}, {33, {}}, {34, {0x80000000u}}}));
    seeds.push_back(EveryEnhancedRecord());
    // Many objects selected again and again: finding an object costs no walk over the table, in
    // the enhanced form and in the Windows form (whose slots are found the same way). Each file
    // stays within the 64 KB the fuzz runs read of an input, which would cut a larger one short
    // of its end, and cheap enough that its variants are tried as often as the rest.
    {
        constexpr std::uint32_t kObjects = 1000, kSelections = 3000;
        Bytes emf = Emf(2540, 2540, {});
        emf.resize(emf.size() - 20);
        for (std::uint32_t i = 1; i <= kObjects; ++i) {
            for (std::uint32_t v : {38u, 28u, i, 0u, 1u, 0u, 0xFFu})
                U32(emf, v);
        }
        for (std::uint32_t i = 0; i < kSelections; ++i) {
            for (std::uint32_t v : {37u, 12u, kObjects - i % 3})
                U32(emf, v);
        }
        for (std::uint32_t v : {14u, 20u, 0u, 0u, 0u})
            U32(emf, v);
        seeds.push_back(emf);
        Bytes many(wmf.begin(), wmf.begin() + 18);
        for (std::uint32_t i = 0; i < kObjects; ++i)
            WmfRecord(many, 0x02FA, {0, 1, 0, 0x00FF, 0});
        for (std::uint32_t i = 0; i < kSelections; ++i) {
            const int slot = static_cast<int>(kObjects - 1 - i % 3);
            WmfRecord(many, 0x012D, {slot});
            if (i % 1000 == 0) {
                WmfRecord(many, 0x01F0, {slot});
                WmfRecord(many, 0x02FA, {0, 1, 0, 0x00FF, 0});
            }
        }
        WmfRecord(many, 0x0000, {});
        seeds.push_back(many);
    }
    return seeds;
}
