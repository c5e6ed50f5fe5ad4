/*
 * Supplies the answers a surface gives about its size, resolution and depth when its backend does
 * not override the query.
 */
#include "platform/gdi/dcbackend.h"

namespace {
// A surface that does not say otherwise: a 96 pixels-per-inch screen of 1024 by 768 pixels.
constexpr int kDefaultDpi = 96;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr double kMmPerInch = 25.4;
}  // namespace

int CDCBackend::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kDefaultDpi;
    case HORZRES:
    case PHYSICALWIDTH: return kDefaultWidth;
    case VERTRES:
    case PHYSICALHEIGHT: return kDefaultHeight;
    // Pixels become millimetres, rounded to nearest: 1024 * 25.4 / 96 = 270.93 gives 271, and the
    // height gives 203.
    case HORZSIZE: return static_cast<int>(kDefaultWidth * kMmPerInch / kDefaultDpi + 0.5);
    case VERTSIZE: return static_cast<int>(kDefaultHeight * kMmPerInch / kDefaultDpi + 0.5);
    case BITSPIXEL: return 32;
    default: return 0;
    }
}
