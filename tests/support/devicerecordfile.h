#pragma once
// A device record kept in a file between the two processes of a two-stage test: the first stage
// stores the device it set up, the second reads it back as the program's current device.
#include <filesystem>

#include "output/odevices.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

inline void StoreDeviceRecord(CODevice& device, const std::filesystem::path& path)
{
    CFile file(path.string().c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    int aborted = 0;
    device.SerializeEx(ar, 0, &aborted);
    ar.Close();
}

// The stored device joins the program's device list and becomes its current device.
inline CODevice* LoadDeviceRecordAsCurrent(const std::filesystem::path& path)
{
    auto* device = new CODevice;
    {
        CFile file(path.string().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        int aborted = 0;
        device->SerializeEx(ar, 0, &aborted);
    }
    GetDeviceList().Append(device);
    GetDeviceList().m_strCurrentName = device->m_strName;
    return device;
}
