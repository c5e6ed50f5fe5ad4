// Metafiles: the reader takes Windows, placeable and enhanced metafiles or refuses them with its
// message, never more.
#include "platform/metafile/metafilereader.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/platform/metafile/metafilebytes.h"

void FuzzOne(const FuzzBytes& data)
{
    CMetafileReader reader;
    reader.Read(data.data(), data.size());
}

std::vector<FuzzBytes> FuzzSeeds()
{
    using namespace metafilebytes;
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "metafile");
    // Every Windows record kind the reader converts, plain and placeable.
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
    WmfRecord(wmf, 0x00F7, {0x300, 0});
    WmfRecord(wmf, 0x0000, {});
    seeds.push_back(wmf);
    seeds.push_back(Placeable(wmf, 0, 0, 1440, 1440, 1440));
    seeds.push_back(Emf(2540, 2540, {{27, {5, 6}}, {54, {50, 60}}, {33, {}}, {34, {0xFFFFFFFFu}}}));
    return seeds;
}
