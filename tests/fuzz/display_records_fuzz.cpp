// The settings records of drawings, setup files and preset files: display settings, sheet
// presets, vector conversion, and the drawing settings and the tool variables.
#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/settings/drawvar.h"
#include "document/settings/shpreset.h"
#include "document/settings/vectconvvar.h"
#include "shell/kvappbase.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

CKVAppBase& App()
{
    // Made on the first call and never deleted, so it outlives every record object that the runs
    // create.
    static auto* app = new CKVAppBase;
    return *app;
}

template <typename T>
void Read(const FuzzBytes& record)
{
    // A fresh object for each input, so no settings carry over from one record to the next.
    T object;
    fuzz::Load(object, record);
}

template <typename T>
FuzzBytes Seed(std::uint8_t tag)
{
    T object;
    return fuzz::Tagged(tag, fuzz::Store(object));
}

} // namespace

void FuzzOne(const FuzzBytes& data)
{
    App();
    if (data.empty())
        return;
    // The empty check above keeps begin() + 1 valid; a one-byte input gives an empty record.
    const FuzzBytes record(data.begin() + 1, data.end());
    // The remainder lets any byte pick a reader: 7 gives 2, the vector conversion.
    switch (data[0] % 5) {
    case 0: Read<CDrawDisplay>(record); break;
    case 1: Read<CShPreset>(record); break;
    case 2: Read<CVectConvVar>(record); break;
    case 3: Read<CDrawSet>(record); break;
    case 4: Read<CDrawVar>(record); break;
    default: break;
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    App();
    // Each tag must equal its type's case number in FuzzOne, or the seed reaches another type's
    // reader.
    std::vector<FuzzBytes> seeds{Seed<CDrawDisplay>(0), Seed<CShPreset>(1), Seed<CVectConvVar>(2)};
    seeds.push_back(Seed<CDrawSet>(3));
    seeds.push_back(Seed<CDrawVar>(4));
    return seeds;
}
