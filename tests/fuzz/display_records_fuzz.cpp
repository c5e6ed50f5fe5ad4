// The settings records of drawings, setup files and preset files: display settings, sheet
// presets, vector conversion, and (where built) the drawing settings and the tool variables.
#include "document/settings/drawdisplay.h"
#include "document/settings/shpreset.h"
#include "document/settings/vectconvvar.h"
#include "shell/kvappbase.h"
#include "tests/fuzz/fuzztarget.h"
#if OSTRELA_FUZZ_HAVE_DRAWSET
#include "document/settings/drawset.h"
#endif
#if OSTRELA_FUZZ_HAVE_DRAWVAR
#include "document/settings/drawvar.h"
#endif

namespace {

CKVAppBase& App()
{
    static auto* app = new CKVAppBase;
    return *app;
}

template <typename T>
void Read(const FuzzBytes& record)
{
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
    const FuzzBytes record(data.begin() + 1, data.end());
    switch (data[0] % 5) {
    case 0: Read<CDrawDisplay>(record); break;
    case 1: Read<CShPreset>(record); break;
    case 2: Read<CVectConvVar>(record); break;
#if OSTRELA_FUZZ_HAVE_DRAWSET
    case 3: Read<CDrawSet>(record); break;
#endif
#if OSTRELA_FUZZ_HAVE_DRAWVAR
    case 4: Read<CDrawVar>(record); break;
#endif
    default: break;
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    App();
    std::vector<FuzzBytes> seeds{Seed<CDrawDisplay>(0), Seed<CShPreset>(1), Seed<CVectConvVar>(2)};
#if OSTRELA_FUZZ_HAVE_DRAWSET
    seeds.push_back(Seed<CDrawSet>(3));
#endif
#if OSTRELA_FUZZ_HAVE_DRAWVAR
    seeds.push_back(Seed<CDrawVar>(4));
#endif
    return seeds;
}
