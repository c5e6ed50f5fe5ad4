#pragma once
// Inside the device-context layer: the Qt objects behind bitmaps and regions.
#include <QImage>
#include <QPainterPath>
#include <QRegion>

struct BitmapData {
    QImage image;
};

struct RegionData {
    QRegion region;
};

// Region type code of a region (NULLREGION, SIMPLEREGION, COMPLEXREGION).
int RegionType(const QRegion& region);

// The pixels that filling the figure paints, as a region (empty for absurdly large figures).
QRegion PathRegion(const QPainterPath& path);
