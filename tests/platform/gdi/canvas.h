#pragma once
// A small white image with a context over it, and a way to see which pixels changed.
#include <memory>
#include <string>

#include <QImage>

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/qtbackend.h"

struct Canvas {
    explicit Canvas(int w = 16, int h = 16) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(0xFFFFFFFFu);
        dc = CreateImageDC(&image);
    }
    // One character per pixel: '.' white, '#' black, 'o' anything else.
    std::string Map()
    {
        std::string s;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb v = image.pixel(x, y) & 0xFFFFFF;
                s += v == 0xFFFFFF ? '.' : v == 0 ? '#' : 'o';
            }
            s += '\n';
        }
        return s;
    }
    bool Black(int x, int y) const { return (image.pixel(x, y) & 0xFFFFFF) == 0; }
    int CountNonWhite() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    QImage image;
    std::unique_ptr<CDC> dc;
};

inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) s += std::string(r) + "\n";
    return s;
}
