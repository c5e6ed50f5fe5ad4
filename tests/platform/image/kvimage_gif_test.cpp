// Pictures written as GIF files and read back by the toolkit's own reader: the size is kept,
// pictures of at most 256 colours come back exactly, richer ones close, transparency survives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QImage>

#include "platform/image/kvimage.h"
#include "platform/image/kvimage_p.h"

namespace {

// What the file's header says: the size of its colour table, its transparent index (-1 for
// none) and the code size its picture data starts with.
struct Layout {
    int tableEntries = 0;
    int transparent = -1;
    int minCodeSize = 0;
};

Layout ReadLayout(const std::vector<BYTE>& gif)
{
    Layout layout;
    EXPECT_GE(gif.size(), 13u);
    if (gif.size() < 13) return layout;
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif.back(), 0x3B);
    layout.tableEntries = 2 << (gif[10] & 7);
    std::size_t at = 13 + 3 * static_cast<std::size_t>(layout.tableEntries);
    if (at + 8 <= gif.size() && gif[at] == 0x21 && gif[at + 1] == 0xF9) {
        if (gif[at + 3] & 1) layout.transparent = gif[at + 6];
        at += 8;
    }
    EXPECT_LT(at + 10, gif.size());
    if (at + 10 < gif.size()) {
        EXPECT_EQ(gif[at], 0x2C);
        layout.minCodeSize = gif[at + 10];
    }
    return layout;
}

QImage Pattern(int w, int h, QImage::Format format, QRgb (*colour)(int x, int y))
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colour(x, y));
    return image;
}

// Indexes spread without order, so that the compressor's table fills and clears.
int Scatter(int x, int y) { return static_cast<int>((static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u) >> 24); }

// A dithered picture is judged as the eye sees it: the mean error per channel of the means of
// 4 x 4 blocks, over the blocks without transparent pixels.
double DitheredError(const QImage& want, const QImage& got)
{
    constexpr int kBlock = 4;
    long long error = 0, blocks = 0;
    for (int by = 0; by + kBlock <= want.height(); by += kBlock)
        for (int bx = 0; bx + kBlock <= want.width(); bx += kBlock) {
            int sum[3] = {0, 0, 0};
            bool opaque = true;
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) {
                    const QRgb a = want.pixel(x, y), b = got.pixel(x, y);
                    opaque = opaque && qAlpha(a) != 0;
                    sum[0] += qRed(a) - qRed(b);
                    sum[1] += qGreen(a) - qGreen(b);
                    sum[2] += qBlue(a) - qBlue(b);
                }
            if (!opaque) continue;
            error += std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2]);
            ++blocks;
        }
    return blocks == 0 ? 0.0 : static_cast<double>(error) / (3.0 * kBlock * kBlock * static_cast<double>(blocks));
}

QRgb Gradient(int x, int y) { return qRgb(x, y * 2, (x + y) / 2); }

TEST(GifWriter, PicturesReadBackByTheToolkit)
{
    struct Case {
        const char* name;
        QImage image;
        bool exact;        // every pixel comes back as it was
        int tableEntries;  // the colour table written
        bool transparent;
    };
    const Case cases[] = {
        {"two colours", Pattern(40, 30, QImage::Format_RGB32, [](int x, int y) { return (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }),
         true, 2, false},
        {"256 colours, scattered",
         Pattern(256, 64, QImage::Format_RGB32, [](int x, int y) { const int i = Scatter(x, y); return qRgb(i, 255 - i, (i * 37) & 255); }),
         true, 256, false},
        {"gradient", Pattern(256, 128, QImage::Format_RGB32, Gradient), false, 256, false},
        {"transparent half",
         Pattern(20, 20, QImage::Format_ARGB32, [](int x, int y) { return x < 10 ? qRgba(0, 0, 0, 0) : y < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); }),
         true, 4, true},
        {"gradient with a transparent corner",
         Pattern(256, 128, QImage::Format_ARGB32, [](int x, int y) { return x < 16 && y < 16 ? qRgba(9, 9, 9, 0) : Gradient(x, y); }),
         false, 256, true},
        {"1 x 1", Pattern(1, 1, QImage::Format_RGB32, [](int, int) { return qRgb(10, 20, 30); }), true, 2, false},
        {"301 x 7", Pattern(301, 7, QImage::Format_RGB32, [](int x, int y) { return qRgb((x * y) % 5 * 60, x % 3 * 100, 7); }), true, 16,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKVImage image;
        image.Data()->image = c.image;
        std::vector<BYTE> gif;
        ASSERT_TRUE(image.Encode(kImageFormatGif, &gif));
        const Layout layout = ReadLayout(gif);
        EXPECT_EQ(layout.tableEntries, c.tableEntries);
        EXPECT_EQ(layout.minCodeSize, std::max(2, __builtin_ctz(static_cast<unsigned>(c.tableEntries))));
        EXPECT_EQ(layout.transparent >= 0, c.transparent);

        CKVImage back;
        ASSERT_TRUE(back.LoadFromMemory(gif.data(), gif.size()));
        const QImage& read = back.Data()->image;
        ASSERT_EQ(read.width(), c.image.width());
        ASSERT_EQ(read.height(), c.image.height());
        int wrongAlpha = 0, wrongExact = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x) {
                const QRgb want = c.image.pixel(x, y), got = read.pixel(x, y);
                if ((qAlpha(want) == 0) != (qAlpha(got) == 0)) ++wrongAlpha;
                else if (qAlpha(want) != 0 && want != got) ++wrongExact;
            }
        EXPECT_EQ(wrongAlpha, 0);
        if (c.exact) {
            EXPECT_EQ(wrongExact, 0);
        } else {
            const double error = DitheredError(c.image, read);
            EXPECT_LT(error, 4.0) << error;
        }
    }
}

}  // namespace
