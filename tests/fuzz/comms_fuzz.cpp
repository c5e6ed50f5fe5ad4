// COMMS files: the reader takes them or gives its message, never more.
#include "formats/comms/kvformaxav3.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"

namespace {
// Builds packed records: a word may start at any byte, since single bytes come between.
struct Records {
    FuzzBytes bytes;
    Records& B(int v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Records& W(std::int64_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Shifts both coordinates by a fixed origin, so P(0, 0) writes 499999 and 361110, and the
    // seeds can use small numbers.
    Records& P(int x, int y) { return W(499999 + x).W(361110 + y); }
};
}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    CMemFile file(data.data(), data.size());
    CArchive ar(&file, CArchive::load);
    CDrawing drawing;
    CKVFormaxaV3 comms;
    CShapePen pen;
    // The pen is given its default values before the import receives it.
    pen.SetDefault();
    comms.Import(ar, data.size(), 100.0, &drawing, 1, pen, CShapeBrush());
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "comms", ".fx3");
    // Header and settings block, then one record of every kind the reader knows.
    Records r;
    // The 283 leading bytes are only blanks; the settings block must follow directly, and the
    // records after it.
    r.bytes.assign(283, ' ');
    const std::vector<unsigned char> settings = FormaxaV3::SettingsBlock(0, 0, 1000, 1000);
    r.bytes.insert(r.bytes.end(), settings.begin(), settings.end());
    r.B(4).P(0, 0).W(1).W(1000).B(1).B(0).B(0);
    r.B(3).P(0, 0).W(2).W(500).B(2).B(2).B(0);
    r.B(5).W(1000).B(3).B(4);
    r.B(1).P(10, 10).B(0).B(2).P(100, 10);
    r.B(6).P(0, 0).P(50, 0).P(50, 0).B(2).B(10).B(0).B(5).B(2);
    r.B(7).P(0, 0).P(50, 0).P(0, 50).B(1).B(0).B(1).B(0).B(0);
    // The four codes share one layout and differ in the last byte, which runs from 4 to 7.
    for (int code : {52, 53, 54, 55})
        r.B(code).P(0, 0).P(50, 0).P(0, 50).B(2).B(1).B(2).B(1).B(2).B(code - 48);
    // Record 18 states its size at both ends: 1 for the code, 4 + 4 for the two sizes and 32 for
    // four points make 41.
    r.B(8).B(10).B(12).B(18).W(41).P(0, 0).P(10, 10).P(20, 10).P(30, 0).W(41).B(13).B(11).B(9);
    r.B(35).B(2).P(5, 5).B(36).B(37).B(3).B(2).P(0, 0).B(38).B(39).B(4).B(2).P(9, 9).B(40);
    r.B(32).B(7).B(34).B(50).P(3, 3).B(12).B(33).B(2).P(1, 1).B(13).B(255);
    seeds.push_back(r.bytes);
    return seeds;
}
