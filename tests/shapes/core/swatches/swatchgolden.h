/*
 * Supplies a picture to draw on and a check of the result against a stored one. A test draws
 * through the dc of a SwatchPicture and passes its image to ExpectSwatchGolden, which saves it and
 * then either renews the reference or counts differing pixels.
 */
#pragma once
// Swatch pictures are compared pixel for pixel with stored PNGs; with OSTRELA_UPDATE_REFERENCE=1
// the stored picture is written instead. Every picture drawn is also left in the test output
// folder to be looked at.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QImage>
#include <gtest/gtest.h>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"

struct SwatchPicture {
    SwatchPicture(int w, int h, QRgb background = 0xFFC0C0C0u) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(background);
        dc = CreateImageDC(&image);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
    // Must stay declared before dc: members are destroyed in reverse order, so the device context
    // goes before the image it draws on.
    QImage image;
    std::unique_ptr<CDC> dc;
};

inline void ExpectSwatchGolden(const QImage& image, const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(OSTRELA_TEST_DATA) / "shapes" / "swatches";
    const std::filesystem::path file = dir / (name + ".png");
    const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / "shapes" / "swatches";
    std::filesystem::create_directories(out);
    // Saved before any check, so a failing run leaves its picture too.
    image.save(QString::fromStdString((out / (name + ".png")).string()));
    // Only the variable's presence counts; even the value 0 switches to writing.
    if (std::getenv("OSTRELA_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        return;
    }
    QImage stored(QString::fromStdString(file.string()));
    ASSERT_FALSE(stored.isNull()) << "missing reference " << file;
    stored = stored.convertToFormat(QImage::Format_RGB32);
    // The loop reads both pictures at the same coordinates, so the sizes must agree first.
    ASSERT_EQ(stored.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += (stored.pixel(x, y) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << name;
}
