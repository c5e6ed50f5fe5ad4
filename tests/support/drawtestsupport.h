#pragma once
// What the drawing tests of the shape kinds share: a context mapped at four pixels per
// millimetre onto a device of the given size or onto a white picture, and a line type list with
// three dash patterns.
#include <memory>
#include <vector>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"

namespace drawtest {

inline constexpr double kPixelsPerMm = 4.0;

// The device's top left shows the drawing's point (left, top).
inline void Map(CDrawParams& ctx, CDC* dc, int w, int h, double pixelsPerMm = kPixelsPerMm, double left = 0.0,
                double top = 0.0)
{
    ctx.m_pDC = dc;
    ctx.m_map.worldToDeviceX = pixelsPerMm;
    ctx.m_map.worldToDeviceY = -pixelsPerMm;
    ctx.m_map.deviceToWorldX = 1.0 / pixelsPerMm;
    ctx.m_map.deviceToWorldY = -1.0 / pixelsPerMm;
    ctx.m_map.worldOriginX = left;
    ctx.m_map.worldOriginY = top;
    ctx.m_updateRect = CDRect(left, top, left + w / pixelsPerMm, top - h / pixelsPerMm);
    ctx.m_limitsRect = ctx.m_updateRect;
}

// A white picture with a context mapped onto it; the context goes before the device it draws on.
struct Canvas {
    Canvas(int w, int h, double pixelsPerMm = kPixelsPerMm, double left = 0.0, double top = 0.0)
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(0xFFFFFFFFu);
        dc = CreateImageDC(&image);
        Map(ctx, dc.get(), w, h, pixelsPerMm, left, top);
    }
    QImage image;
    std::unique_ptr<CDC> dc;
    CDrawParams ctx;
};

inline CLineType* NewType(int id, int firstIsGap, std::vector<int> lengths)
{
    auto* t = new CLineType;
    t->m_id = id;
    t->m_firstIsGap = firstIsGap;
    t->m_count = static_cast<int>(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        t->m_lengths[i] = lengths[i];
    return t;
}

struct Types {
    Types()
    {
        list.m_nextId = 5;   // the ids the tests' pens name
        list.Add(NewType(5, 0, {64, 64}));          // even dashes
        list.Add(NewType(6, 0, {32, 96}));          // short dash, long gap
        list.Add(NewType(7, 0, {80, 16, 16, 16}));  // dash and dot
    }
    ~Types() { list.DeleteAll(); }
    Types(const Types&) = delete;
    Types& operator=(const Types&) = delete;
    CLineTypeList list;
};

}  // namespace drawtest
