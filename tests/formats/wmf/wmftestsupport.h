#pragma once
// Metafiles made word by word for the metafile driver's tests, and reading them into a drawing.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/wmf/kvwmf.h"
#include "platform/metafile/metafilereader.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"
#include "tests/platform/metafile/metafilebytes.h"

namespace wmftest {

using metafilebytes::Bytes;
using Record = std::pair<std::uint32_t, std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

constexpr int kLayer = 7;
constexpr std::uint32_t kHiMetric = 3;   // 0.01 mm a unit, y upwards: no fitting to the frame

inline std::uint32_t W(int v) { return static_cast<std::uint32_t>(v); }

// Two 16-bit values in one word.
inline std::uint32_t Pair16(int lo, int hi) { return (W(lo) & 0xFFFF) | (W(hi) & 0xFFFF) << 16; }

inline std::uint32_t FloatWord(float f)
{
    std::uint32_t w = 0;
    static_assert(sizeof w == sizeof f);
    __builtin_memcpy(&w, &f, sizeof w);
    return w;
}

// A poly record of 32-bit points: bounds, count, points.
inline Record Poly(std::uint32_t type, std::vector<std::pair<int, int>> points)
{
    Words w = {0, 0, 0, 0, W(static_cast<int>(points.size()))};
    for (auto [x, y] : points) {
        w.push_back(W(x));
        w.push_back(W(y));
    }
    return {type, w};
}

// An enhanced metafile of the records, with any frame.
inline Bytes Emf(std::vector<Record> records, int frameRight = 1000, int frameBottom = 1000)
{
    Bytes b;
    using metafilebytes::U32;
    U32(b, 1);
    U32(b, 88);
    for (std::uint32_t v : {0u, 0u, 100u, 100u})
        U32(b, v);
    for (int v : {0, 0, frameRight, frameBottom})
        U32(b, W(v));
    for (std::uint32_t v : {0x464D4520u, 0x10000u, 0u, 0u, 0u, 0u, 0u, 0u, 1000u, 1000u, 320u, 240u})
        U32(b, v);
    for (const auto& [type, words] : records) {
        U32(b, type);
        U32(b, W(static_cast<int>(8 + 4 * words.size())));
        for (std::uint32_t w : words)
            U32(b, w);
    }
    for (std::uint32_t v : {14u, 20u, 0u, 0u, 0u})
        U32(b, v);
    return b;
}

// The records in millimetre units (0.01 mm, y up), so shapes come out where the records say.
inline Bytes MetricEmf(std::vector<Record> records)
{
    records.insert(records.begin(), Record{17, {kHiMetric}});
    return Emf(std::move(records));
}

inline int Import(const Bytes& bytes, CDrawing& drawing, double scale = 100.0)
{
    if (drawing.m_lineTypes.GetCount() == 0)
        drawing.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    brush.SetNone();
    CKVWMF wmf;
    return wmf.ImportFile(bytes.data(), bytes.size(), scale, &drawing, kLayer, pen, brush);
}

inline std::vector<CShape*> Shapes(const CDrawing& drawing)
{
    std::vector<CShape*> out;
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = drawing.m_shapes.GetNextShape(pos))
            out.push_back(s);
    return out;
}

// An extent in hundredths of a millimetre, rounded.
struct Box {
    long l, t, r, b;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& x)
{
    return out << "[" << x.l << "," << x.t << "," << x.r << "," << x.b << "]";
}

inline Box BoxOf(const CShape* s)
{
    CDRect e;
    s->GetExtent(&e);
    return {std::lround(e.left * 100), std::lround(e.top * 100), std::lround(e.right * 100),
            std::lround(e.bottom * 100)};
}

}  // namespace wmftest
