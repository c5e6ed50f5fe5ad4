#pragma once
// The 8x8 hatch patterns of hatched brushes: the six GDI styles and the further styles that
// GDI+ hatch brushes name (0 to 52, the first six being the same).
#include <QImage>

inline constexpr int kHatchStyleCount = 53;
inline constexpr int kHatchSize = 8;

// Bit x of row y (x = 0 is the leftmost pixel) is set where the pattern draws.
bool HatchBit(int style, int x, int y);
// A tile of the pattern: fore where it draws, back (or nothing when not opaque) elsewhere.
QImage HatchTile(int style, QRgb fore, QRgb back, bool opaque);
