#pragma once
// Inside the picture object: the Qt image behind it.
#include <QImage>
#include <vector>

#include "platform/image/kvimage.h"

struct KVImageData {
    QImage image;   // Format_RGB32, or Format_ARGB32 when the picture carries alpha
    int bpp = 0;    // bits per pixel the picture reports
};

// The picture as a GIF file (kvimage_gif.cpp); false when it cannot be written as one.
bool EncodeGif(const QImage& image, std::vector<BYTE>* out);
