#pragma once
// Inside the GDI+ layer: the Qt objects behind paths, regions, images and graphics.
#include <memory>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "platform/gdi/cdc.h"
#include "platform/gdiplus/graphics.h"

namespace Gdiplus {

struct PathData {
    QPainterPath path;
    bool figureOpen = false;
};

struct RegionData {
    bool infinite = true;
    QPainterPath path;
};

struct ImageData {
    QImage image;  // Format_ARGB32
};

struct GraphicsData {
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> ownPainter;
    HDC dc = nullptr;
    std::unique_ptr<CDC> ownDc;
    Image* image = nullptr;
    SmoothingMode smoothing = SmoothingModeNone;
    Unit pageUnit = UnitPixel;
    Matrix world;
    std::unique_ptr<Region> clip;
};

inline QTransform ToQt(const Matrix& m)
{
    const REAL* e = m.Elements();
    return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}

inline QColor ToQt(ARGB v) { return QColor::fromRgba(v); }

// Fills the device-space area (already transformed) with the brush; brush geometry is in
// world units and goes through world.
void PaintBrush(QPainter& painter, const QPainterPath& area, const Brush& brush, const QTransform& world);

}  // namespace Gdiplus
