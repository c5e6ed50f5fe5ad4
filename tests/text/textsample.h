#pragma once
// Running text for the speed measures: a pangram repeated to the wanted number of characters,
// broken into lines of a fixed length by CR LF, and the square image it is drawn on.
#include <string>

#include "shapes/core/drawparams.h"

// Drawing onto a square image of side pixels at the scale, the drawing's origin at its top left.
inline void MapSquareImage(CDrawParams& ctx, CDC* dc, int side, double pixelsPerMm)
{
    ctx.m_pDC = dc;
    ctx.m_map.worldToDeviceX = pixelsPerMm;
    ctx.m_map.worldToDeviceY = -pixelsPerMm;
    ctx.m_map.deviceToWorldX = 1.0 / pixelsPerMm;
    ctx.m_map.deviceToWorldY = -1.0 / pixelsPerMm;
    ctx.m_updateRect = CDRect(0, 0, side / pixelsPerMm, -side / pixelsPerMm);
}

inline std::string RunningTextSample(int characters, int lineLength)
{
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string out;
    int onLine = 0;
    while (static_cast<int>(out.size()) < characters) {
        for (char c : words) {
            out += c;
            if (++onLine == lineLength) {
                out += "\r\n";
                onLine = 0;
            }
        }
    }
    out.resize(static_cast<std::size_t>(characters));
    return out;
}
