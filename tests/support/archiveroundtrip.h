/*
 * Runs a caller's archive calls on a memory file, returning the bytes they store or feeding them
 * given bytes, while the Put helpers append fixture values to a byte vector, low byte first.
 */
#pragma once
// Byte-exact archive tests: what a few archive calls store, and loading bytes back through
// them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "tests/support/hexbytes.h"

using Bytes = std::vector<std::uint8_t>;

using hexbytes::Hex;

template <typename F>
Bytes Store(F write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing writes out what the archive still buffers, so it has to come before file.Data()
        // is read.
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
    // The cast keeps the low eight bits: 0x1234 goes in as 34, then 12.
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
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
