// How long laying out and drawing ten thousand characters takes, against Qt drawing the same
// string onto the same kind of image. The ratio is printed for the record; the bound only
// catches a layout that has gone badly wrong (fonts made per character, outlines rebuilt
// per draw).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/gdi/cdc.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/core/drawparams.h"
#include "tests/text/textsample.h"
#include "text/text.h"

namespace {

constexpr int kCharacters = 10000;
constexpr int kLineLength = 100;
constexpr double kPixelsPerMm = 4.0;
constexpr double kHeightMm = 2.0;

std::string Sample() { return RunningTextSample(kCharacters, kLineLength); }

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

TEST(TextSpeed, TenThousandCharactersAgainstQtDrawingTheSameString)
{
    const std::string sample = Sample();
    QImage image(1000, 1000, QImage::Format_RGB32);

    image.fill(0xFFFFFFFFu);
    auto start = std::chrono::steady_clock::now();
    {
        QPainter painter(&image);
        QFont font("Arial");
        font.setPixelSize(static_cast<int>(kHeightMm * kPixelsPerMm * 1.4));
        painter.setFont(font);
        int y = 12;
        for (std::size_t at = 0; at < sample.size(); at += kLineLength + 2, y += 12)
            painter.drawText(2, y, QString::fromLatin1(sample.substr(at, kLineLength).c_str()));
    }
    const double qt = Seconds(start);

    image.fill(0xFFFFFFFFu);
    start = std::chrono::steady_clock::now();
    CText text;
    text.m_string = sample.c_str();
    text.m_style.EditStyle().m_height = kHeightMm;
    text.m_insertion = CDPoint(1, -4);
    text.Recalc();
    const double layout = Seconds(start);
    auto dc = CreateImageDC(&image);
    CDrawParams ctx;
    MapSquareImage(ctx, dc.get(), image.width(), kPixelsPerMm);
    const auto drawStart = std::chrono::steady_clock::now();
    text.Draw(&ctx);
    const double draw = Seconds(drawStart);
    const double ours = layout + draw;
    std::printf("10000 characters: layout %.1f ms, draw %.1f ms, Qt drawText %.1f ms, ratio %.1f\n", layout * 1e3,
                draw * 1e3, qt * 1e3, ours / qt);
    EXPECT_GT(text.Characters().GetCount(), kCharacters * 3 / 4);
    EXPECT_LT(ours, 30.0);
}
