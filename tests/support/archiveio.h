#pragma once
// Storing an object through a memory archive at a chosen save level, loading it back, and
// expected bytes written as hex text, for the record tests.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "tests/support/hexbytes.h"

namespace archiveio {

using Bytes = std::vector<std::uint8_t>;

// The application settings of the save level hold for the store only.
template <typename T>
Bytes Store(T& object, WORD saveLevel = 2)
{
    CKVAppSettings settings;
    settings.m_saveAsVersion = saveLevel;
    InstallAppSettings(&settings);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        ar.Close();
    }
    InstallAppSettings(nullptr);
    return file.Data();
}

template <typename T>
void Load(T& object, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    object.SerializeEx(ar, 0, &flag);
}

using hexbytes::Hex;

}  // namespace archiveio
