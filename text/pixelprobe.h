#pragma once
// A small surface of the screen's device kind on which a figure that lies within a pixel of its
// centre is drawn once, with the calls the screen would take, to learn which pixels it sets.
#include <cstdint>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"

class CPixelProbe {
public:
    static constexpr std::uint16_t kUnknown = 0xFFFF;
    // The pixel a figure is moved onto before it is drawn.
    static constexpr int kCentre = 4;

    // The surface cleared to paper with its origin at its corner; null when no surface could be
    // made.
    CDC* Clear();
    // The pixels set around the centre as bits, row by row from the one above it (bit 0 its left
    // neighbour); kUnknown when a pixel further off is set.
    std::uint16_t Mask();

private:
    static constexpr int kSide = 8;
    static constexpr COLORREF kPaper = RGB(255, 255, 255);
    // The surface outlives every context drawing on it.
    CBitmap m_bitmap;
    CDC m_dc;
    bool m_ready = false;
    bool m_usable = false;
};
