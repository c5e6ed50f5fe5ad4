#pragma once
// Inside the picture object: the Qt image behind it.
#include <QImage>
#include <vector>

#include "platform/image/kvimage.h"

class QIODevice;

struct KVImageData {
    QImage image;   // Format_RGB32, or Format_ARGB32 when the picture carries alpha
    int bpp = 0;    // bits per pixel the picture reports
};

// What a picture file's header alone refuses, read before the decoder reads it (kvimage_measure.cpp):
// a size beyond the pixel limit the decoder would not report, or more pixels than the file can
// hold in the form its header gives. None for anything it does not measure.
CKVImage::Refusal RefusalByHeader(QIODevice* device);

// The picture as a GIF file (kvimage_gif.cpp); false when it cannot be written as one.
bool EncodeGif(const QImage& image, std::vector<BYTE>* out);
