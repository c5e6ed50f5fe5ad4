#pragma once
// Byte records for archive tests: expected records laid out field by field in their stored
// widths, and storing and loading through a memory archive at a chosen save level.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "tests/support/recordbytes.h"

namespace archivebytes {

using Bytes = recordbytes::Bytes;

using Rec = recordbytes::Rec;

// Keeps the application's save level for one test and puts it back.
class SaveLevel {
public:
    explicit SaveLevel(int level) : m_keep(AppSettings().m_saveAsVersion)
    {
        AppSettings().m_saveAsVersion = static_cast<WORD>(level);
    }
    ~SaveLevel() { AppSettings().m_saveAsVersion = m_keep; }
    SaveLevel(const SaveLevel&) = delete;
    SaveLevel& operator=(const SaveLevel&) = delete;

private:
    WORD m_keep;
};

template <typename T>
Bytes Store(T& object, int level)
{
    SaveLevel keep(level);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        ar.Close();
    }
    return file.Data();
}

// Loads and answers how many bytes were left unread.
template <typename T>
unsigned long long Load(T& object, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    object.SerializeEx(ar, 0, &flag);
    return ar.GetBytesRemaining();
}

} // namespace archivebytes
