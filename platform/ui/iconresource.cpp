#include "platform/ui/iconresource.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <string>

#include "platform/base/resourcedata.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/gdidefs.h"
#include "platform/gdi/qtbackend.h"

namespace {
// Lightness band over which a silhouette fades from full to nothing.
constexpr double kFadeStart = 150.0;
constexpr double kFadeEnd = 205.0;

std::string_view IconData(UINT id, const char* extension)
{
    return FindResourceData("icons/" + std::to_string(id) + extension);
}

bool RenderIcon(UINT id, int width, int height, QImage& out)
{
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const std::string_view svg = IconData(id, ".svg");
    if (!svg.empty()) {
        QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
        if (!renderer.isValid()) return false;
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, width, height));
        return true;
    }
    const std::string_view png = IconData(id, ".png");
    QImage image;
    if (png.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")) return false;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), image);
    return true;
}

// The silhouette keeps the picture's lines: light fills fade out, so that a disabled picture
// reads as engraved line art rather than a solid blot.
void Silhouette(QImage& image, COLORREF tint)
{
    const QColor colour(GetRValue(tint), GetGValue(tint), GetBValue(tint));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(qUnpremultiply(row[x]));
            const double lightness = 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue();
            const double keep = std::clamp((kFadeEnd - lightness) / (kFadeEnd - kFadeStart), 0.0, 1.0);
            const int alpha = static_cast<int>(c.alpha() * keep + 0.5);
            row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
        }
    }
}
}

BOOL RenderIconImage(UINT id, int width, int height, QImage& out)
{
    if (width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    return RenderIcon(id, width, height, out) ? TRUE : FALSE;
}

BOOL HasIconResource(UINT id)
{
    return !IconData(id, ".svg").empty() || !IconData(id, ".png").empty() ? TRUE : FALSE;
}

BOOL LoadIconBitmaps(CBitmap* const* bitmaps, const COLORREF* tints, int count, UINT id, int width, int height)
{
    if (width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    QImage rendered;
    if (!RenderIcon(id, width, height, rendered)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QImage image = rendered.copy();
        if (tints[i] != CLR_INVALID) Silhouette(image, tints[i]);
        bitmaps[i]->DeleteObject();
        SetBitmapImage(*bitmaps[i], std::move(image));
    }
    return TRUE;
}

BOOL TintIconBitmap(const CBitmap& picture, CBitmap& out, COLORREF tint)
{
    const QImage* source = BitmapImage(picture);
    if (source == nullptr || source->isNull()) return FALSE;
    QImage image = source->copy();
    if (tint != CLR_INVALID) Silhouette(image, tint);
    out.DeleteObject();
    SetBitmapImage(out, std::move(image));
    return TRUE;
}

BOOL LoadIconBitmap(CBitmap& bitmap, UINT id, int width, int height, COLORREF tint)
{
    CBitmap* const target = &bitmap;
    return LoadIconBitmaps(&target, &tint, 1, id, width, height);
}
