/*
 * Gives swatch tests a picture with a device context to draw on, and compares a finished image
 * with its stored reference by name.
 */
#pragma once
// Swatch pictures and their stored references under tests/data/shapes/swatches.
#include <memory>
#include <string>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "tests/support/referencepicture.h"

struct SwatchPicture {
    SwatchPicture(int w, int h, QRgb background = 0xFFC0C0C0u) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(background);
        dc = CreateImageDC(&image);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
    QImage image;
    // Declared after image, so it is destroyed before the picture it draws on.
    std::unique_ptr<CDC> dc;
};

inline void ExpectSwatchGolden(const QImage& image, const std::string& name)
{
    ExpectMatchesReference(image, "shapes/swatches", name);
}
