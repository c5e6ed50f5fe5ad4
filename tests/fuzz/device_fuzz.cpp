// The output device list and one device record with its pens, tools and setups.
#include "output/odevice.h"
#include "output/odevices.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    const FuzzBytes record(data.begin() + 1, data.end());
    if (data[0] & 1) {
        CODevice device;
        fuzz::Load(device, record);
    } else {
        CODevices list;
        fuzz::Load(list, record);
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    CODevices list;
    CODevice device;
    return {fuzz::Tagged(0, fuzz::Store(list)), fuzz::Tagged(1, fuzz::Store(device))};
}
