// Setup files: signature, version, drawing settings, display settings, pad sizes, the device
// list and the offsets. The frame's own two records have targets of their own.
#include "document/settings/drawdisplay.h"
#include "document/settings/drawset.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/setupfile.h"
#include "output/odevices.h"
#include "shapes/core/shapelist.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

// Reads arbitrary bytes as a setup file, in one of two forms picked by the lowest bit of the first
// byte, and swallows the exceptions that a bad file raises. The reader fills settings, options and
// parts that live for one input. Parts gives it real display, pad and device objects but leaves
// the frame's two records empty, so those take no bytes in reading or writing. The seeds are
// written through the same classes, once in each form.
class Parts : public CSetupFileParts {
public:
    void SerializeFrameState(CArchive&, int, int*) override {}
    void SerializeMenuCustomisation(CArchive&, int, int*) override {}
    CDrawDisplay& Display() override { return display; }
    CShapeList& PadSizes() override { return pads; }
    CODevices& Devices() override { return devices; }
    CDrawDisplay display;
    CShapeListD pads{10};
    CODevices devices;
};

CKVAppBase& App()
{
    // Built on the first call and kept for the whole run, so every input shares one program object
    // with its edition already selected.
    static CKVAppBase* app = [] {
        auto* a = new CKVAppBase;
        a->Profile.SelectEdition(kEditionTracora);
        return a;
    }();
    return *app;
}

} // namespace

void FuzzOne(const FuzzBytes& data)
{
    CDrawSet set;
    Parts parts;
    CSetupOptions options;
    const bool defaultForm = !data.empty() && (data[0] & 1);
    try {
        // The copy from begin() + 1 is made only when something follows the first byte; on an
        // empty input that range would start past the end.
        CMemFile file(fuzz::Text(data, 1).empty() ? FuzzBytes() : FuzzBytes(data.begin() + 1, data.end()));
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        CSetupFile reader(App().Profile, set, parts, options);
        if (defaultForm)
            reader.ReadDefault(ar, 0, &flag);
        else
            reader.Read(ar, 0, &flag);
    } catch (const CException&) {
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    for (std::uint8_t form : {0, 1}) {
        CDrawSet set;
        Parts parts;
        CSetupOptions options;
        options.SetFactory();
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            int flag = 0;
            CSetupFile writer(App().Profile, set, parts, options);
            if (form)
                writer.WriteDefault(ar, 0, &flag);
            else
                writer.Write(ar, 0, &flag);
            // Close flushes the archive's buffer into the memory file, which must happen before
            // file.Data() is taken below.
            ar.Close();
        }
        seeds.push_back(fuzz::Tagged(form, file.Data()));
    }
    return seeds;
}
