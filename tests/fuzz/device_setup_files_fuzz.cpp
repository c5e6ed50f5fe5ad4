// The set-up files of the plotter and miller set-up dialogs.
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "output/setupfiles.h"
#include "tests/fuzz/fuzztarget.h"

namespace {

// A set-up file as the dialogs read and write it, for the device it belongs to.
template <class Setup, void (*Serialize)(CArchive&, Setup&, const CODevice&, int, int*)>
struct SetupFile {
    explicit SetupFile(int kind)
    {
        device.m_nKind = kind;
        device.CreateSetups();
        if (const auto* held = dynamic_cast<const Setup*>(device.GetDrawingSetup()))
            setup.CopyFrom(*held);
    }
    void SerializeEx(CArchive& ar, int abortMode, int* aborted) { Serialize(ar, setup, device, abortMode, aborted); }
    CODevice device;
    Setup setup;
};

using PlotterFile = SetupFile<CPlotterSetup, &SerializePlotterSetupFile>;
using MillerFile = SetupFile<CMillerMultiSetup, &SerializeMillerSetupFile>;

}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    const FuzzBytes record(data.begin() + 1, data.end());
    if (data[0] & 1) {
        MillerFile file(kDeviceMiller);
        fuzz::Load(file, record);
    } else {
        PlotterFile file(kDeviceCutter);
        fuzz::Load(file, record);
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    PlotterFile plotter(kDeviceCutter);
    MillerFile miller(kDeviceMiller);
    return {fuzz::Tagged(0, fuzz::Store(plotter)), fuzz::Tagged(1, fuzz::Store(miller))};
}
