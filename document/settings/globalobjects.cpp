#include "document/settings/globalobjects.h"

#include "shell/kvproginfo.h"

namespace {
CKVGlobalObjects* g_objects = nullptr;
constexpr int kAnsiPaperSizes = 1;
}

CKVGlobalObjects::CKVGlobalObjects()
{
    if (g_objects == nullptr)
        g_objects = this;
}

CKVGlobalObjects::~CKVGlobalObjects()
{
    if (g_objects == this)
        g_objects = nullptr;
}

CKVGlobalObjects* GlobalObjects()
{
    return g_objects;
}

CDeviceProfile DeviceProfileOf(const CKVProgInfo& profile)
{
    CDeviceProfile device;
    device.m_nEdition = profile.Edition;
    device.m_nPaperSize = profile.PaperSizes == kAnsiPaperSizes ? kPaperUS : kPaperMetric;
    device.m_families = 0;
    const auto families = profile.MachineFamilies();
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (families[i] != 0)
            device.m_families |= 1u << i;
    }
    device.m_programIni = profile.IniFile();
    device.m_dataFolder = profile.SystemFolders.ApplicationData;
    return device;
}

void CKVGlobalObjects::ApplyProfile(const CKVProgInfo& profile)
{
    const CDeviceProfile device = DeviceProfileOf(profile);
    Devices.SetProfile(device);
    // The list the dialogs offer, once filled, offers the new paper sizes too.
    CODevices& offered = GetDeviceList();
    if (offered.GetCount() != 0)
        offered.SetProfile(device);
}

CODevices& OfferedDevices()
{
    CODevices& list = GetDeviceList();
    if (list.GetCount() == 0) {
        if (const CKVGlobalObjects* objects = GlobalObjects())
            list.SetProfile(objects->Devices.GetProfile());
        list.SetDefaultList();
    }
    return list;
}
