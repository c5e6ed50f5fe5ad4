/*
 * Carries objects to bytes and back through in-memory archives, so that tests can compare stored
 * forms with fixtures written as hex text or built value by value.
 */
#pragma once
// Helpers for byte-exact archive tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes Hex(const char* hex)
{
    Bytes out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // Digits are taken in pairs, so spaces may stand only between pairs: "01 2c" gives 1 and
        // 44.
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

template <typename F>
Bytes Store(F write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing flushes buffered bytes into the file, which must happen before Data() is read.
        ar.Close();
    }
    return file.Data();
}

template <typename F>
void Load(const Bytes& bytes, F read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Little-endian pieces for building fixtures.
inline void Put(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutDouble(Bytes& b, double d)
{
    std::uint64_t v;
    static_assert(sizeof v == sizeof d);
    __builtin_memcpy(&v, &d, sizeof v);
    // Shifting the bits out low byte first makes 1.0 end in F0 3F.
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
