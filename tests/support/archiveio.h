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

// Writes through write(ar) with the application settings of the save level, which hold for the
// store only.
template <typename Write>
Bytes StoreAtLevel(WORD saveLevel, Write write)
{
    CKVAppSettings settings;
    settings.m_saveAsVersion = saveLevel;
    InstallAppSettings(&settings);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    InstallAppSettings(nullptr);
    return file.Data();
}

template <typename Read>
void LoadWith(const Bytes& bytes, Read read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

template <typename T>
Bytes Store(T& object, WORD saveLevel = 2)
{
    return StoreAtLevel(saveLevel, [&](CArchive& ar) {
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
    });
}

template <typename T>
void Load(T& object, const Bytes& bytes)
{
    LoadWith(bytes, [&](CArchive& ar) {
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
    });
}

using hexbytes::Hex;

}  // namespace archiveio
