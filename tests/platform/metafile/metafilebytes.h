#pragma once
// Metafiles made byte by byte for the reader's tests and fuzz seeds.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace metafilebytes {

using Bytes = std::vector<std::uint8_t>;

inline void U16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void U32(Bytes& b, std::uint32_t v)
{
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}

// A Windows metafile record: the function and its 16-bit parameter words.
inline void WmfRecord(Bytes& b, std::uint16_t function, std::initializer_list<int> words)
{
    U32(b, static_cast<std::uint32_t>(3 + words.size()));
    U16(b, function);
    for (int w : words)
        U16(b, static_cast<std::uint32_t>(w) & 0xFFFF);
}

// Header and records of a small Windows metafile: a pen, a polyline, a brush in the freed slot
// and a rectangle, then the end record.
inline Bytes SmallWmf()
{
    Bytes b;
    U16(b, 1);
    U16(b, 9);
    U16(b, 0x0300);
    U32(b, 0);
    U16(b, 2);
    U32(b, 0);
    U16(b, 0);
    WmfRecord(b, 0x0103, {8});                                 // map mode anisotropic
    WmfRecord(b, 0x020C, {200, 100});                          // window extent 100 x 200
    WmfRecord(b, 0x02FA, {0, 3, 0, 0x00FF, 0});                // pen: solid, 3 wide, red
    WmfRecord(b, 0x012D, {0});
    WmfRecord(b, 0x0325, {3, 0, 0, 50, 0, 50, -40});           // polyline of three points
    WmfRecord(b, 0x01F0, {0});
    WmfRecord(b, 0x02FC, {0, 0xFF00, 0, 0});                   // brush: solid, green
    WmfRecord(b, 0x041B, {40, 30, 20, 10});                    // rectangle 10,20 - 30,40
    WmfRecord(b, 0x0000, {});
    return b;
}

// A Windows picture transfer (STRETCHDIB 0x0F43, DIBSTRETCHBLT 0x0B41 or DIBBITBLT 0x0940) of a
// 2 x 2 24-bit picture onto (x, y) - (x + cx, y + cy); colours names the header's colours-used
// count (a true colour picture has no table).
inline void WmfPicture(Bytes& b, std::uint16_t function, int x, int y, int cx, int cy, std::uint32_t colours = 0)
{
    Bytes p;
    U32(p, 0x00CC0020u);
    if (function == 0x0F43)
        U16(p, 0);   // colours are RGB
    if (function == 0x0940) {
        for (int v : {0, 0, cy, cx, y, x})
            U16(p, static_cast<std::uint32_t>(v) & 0xFFFF);
    } else {
        for (int v : {2, 2, 0, 0, cy, cx, y, x})
            U16(p, static_cast<std::uint32_t>(v) & 0xFFFF);
    }
    for (std::uint32_t v : {40u, 2u, 2u, 1u | 24u << 16, 0u, 16u, 0u, 0u, colours, 0u})
        U32(p, v);
    for (std::uint32_t v : {0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u, 0x0000FFFFu})
        U32(p, v);
    U32(b, static_cast<std::uint32_t>(3 + p.size() / 2));
    U16(b, function);
    b.insert(b.end(), p.begin(), p.end());
}

inline Bytes Placeable(const Bytes& wmf, int left, int top, int right, int bottom, int unitsPerInch)
{
    Bytes b;
    U32(b, 0x9AC6CDD7u);
    U16(b, 0);
    for (int v : {left, top, right, bottom})
        U16(b, static_cast<std::uint32_t>(v) & 0xFFFF);
    U16(b, static_cast<std::uint32_t>(unitsPerInch));
    U32(b, 0);
    U16(b, 0);
    b.insert(b.end(), wmf.begin(), wmf.end());
    return b;
}

// An enhanced metafile: the header with its frame (hundredths of a millimetre), the given
// records as (type, 32-bit words), the end record.
inline Bytes Emf(int frameRight, int frameBottom, std::initializer_list<std::pair<std::uint32_t, std::vector<std::uint32_t>>> records)
{
    Bytes b;
    U32(b, 1);
    U32(b, 88);
    for (std::uint32_t v : {0u, 0u, 100u, 100u})
        U32(b, v);
    for (int v : {0, 0, frameRight, frameBottom})
        U32(b, static_cast<std::uint32_t>(v));
    U32(b, 0x464D4520u);
    U32(b, 0x10000u);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 1000);
    U32(b, 1000);
    U32(b, 320);
    U32(b, 240);
    for (const auto& [type, words] : records) {
        U32(b, type);
        U32(b, static_cast<std::uint32_t>(8 + 4 * words.size()));
        for (std::uint32_t w : words)
            U32(b, w);
    }
    U32(b, 14);
    U32(b, 20);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    return b;
}

}  // namespace metafilebytes
