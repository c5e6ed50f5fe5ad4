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
    // Every edition that lists the catalogue lists all of it: the edition's machine-family
    // switches are not the catalogue's families and leave its list whole.
    device.m_programIni = profile.IniFile();
    device.m_dataFolder = profile.SystemFolders.ApplicationData;
    return device;
}

void CKVGlobalObjects::ApplyProfile(const CKVProgInfo& profile)
{
    const CDeviceProfile device = DeviceProfileOf(profile);
    Devices.SetProfile(device);
    // The list the dialogs offer is built for the same edition, paper and folders, whether it
    // is already filled or not: its first build must not fall back on a profile of no folders.
    GetDeviceList().SetProfile(device);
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
