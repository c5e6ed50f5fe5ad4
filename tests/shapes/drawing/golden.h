#pragma once
// Pictures of the drawing tests and their stored references under tests/data/shapes/drawing.
#include <memory>
#include <string>

#include <QImage>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "tests/support/referencepicture.h"

struct Picture {
    Picture(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(0xFFFFFFFFu);
        dc = CreateImageDC(&image);
    }
    QImage image;
    std::unique_ptr<CDC> dc;
};

inline void ExpectGolden(const QImage& image, const std::string& name)
{
    ExpectMatchesReference(image, "shapes/drawing", name);
}
