#pragma once
// Pictures drawn by the tests are compared with stored PNGs under tests/data; with
// OSTRELA_UPDATE_REFERENCE=1 the stored picture is written instead. Every picture drawn is also
// left in the test output folder, under the same folder and name, to be looked at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <gtest/gtest.h>

// How far a picture may stray from its reference. The default asks for every pixel; pictures
// with text or antialiased edges allow small differences between machines.
struct PictureTolerance {
    int channel = 0;              // largest difference of one colour channel that still matches
    double differingShare = 0.0;  // share of the pixels that may differ by more
};

// The number of pixels whose colour differs by more than the tolerance; -1 when the sizes differ.
inline long CountDifferingPixels(const QImage& a, const QImage& b, int channelTolerance)
{
    if (a.size() != b.size())
        return -1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > channelTolerance ||
                         std::abs(qGreen(p) - qGreen(q)) > channelTolerance ||
                         std::abs(qBlue(p) - qBlue(q)) > channelTolerance;
        }
    return differing;
}

// folder: below tests/data, e.g. "shapes/lines"; name: the picture's file name without ".png".
inline void ExpectMatchesReference(const QImage& image, const std::string& folder, const std::string& name,
                                   PictureTolerance tolerance = {})
{
    const std::filesystem::path dir = std::filesystem::path(OSTRELA_TEST_DATA) / folder;
    const std::filesystem::path file = dir / (name + ".png");
    const std::filesystem::path out = std::filesystem::path(OSTRELA_TEST_OUTPUT) / folder;
    std::filesystem::create_directories(out);
    image.save(QString::fromStdString((out / (name + ".png")).string()));
    if (std::getenv("OSTRELA_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        return;
    }
    QImage stored(QString::fromStdString(file.string()));
    ASSERT_FALSE(stored.isNull()) << "missing reference " << file;
    stored = stored.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(stored.size(), image.size()) << name;
    const long allowed = static_cast<long>(tolerance.differingShare * image.width() * image.height());
    EXPECT_LE(CountDifferingPixels(stored, image, tolerance.channel), allowed) << name;
}
