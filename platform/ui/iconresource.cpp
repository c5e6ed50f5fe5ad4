/*
 * Turns icon resources into images and bitmaps, preferring an SVG to a PNG of the same name.
 * RenderIcon does the drawing. IconImage first looks for a picture that PrepareIconImages gave to
 * a worker, waits for it if it is there, and otherwise draws on the calling thread. The bitmap
 * loaders take such an image, can reduce it to a tinted silhouette, and replace the target's
 * contents only once the new picture is ready. Prepared pictures live in one process-wide store
 * behind a mutex that the workers themselves do not take.
 */
#include "platform/ui/iconresource.h"

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "platform/base/resourcedata.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/gdidefs.h"
#include "platform/gdi/qtbackend.h"

namespace {
// Lightness band over which a silhouette fades from full to nothing.
constexpr double kFadeStart = 150.0;
constexpr double kFadeEnd = 205.0;

// Callers treat an empty view as "no such resource". For example, name "120" with ".svg" looks up
// "icons/120.svg".
std::string_view IconData(const std::string& name, const char* extension)
{
    return FindResourceData("icons/" + name + extension);
}

std::string_view IconData(UINT id, const char* extension) { return IconData(std::to_string(id), extension); }

bool RenderIcon(const std::string& name, int width, int height, QImage& out)
{
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const std::string_view svg = IconData(name, ".svg");
    if (!svg.empty()) {
        // fromRawData wraps the resource bytes without copying them, so they must outlive the
        // renderer; both are used only within this block.
        QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
        // An SVG that is present but does not parse ends the attempt; the PNG is not tried in its
        // place.
        if (!renderer.isValid()) return false;
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, width, height));
        return true;
    }
    const std::string_view png = IconData(name, ".png");
    QImage image;
    if (png.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG")) return false;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The PNG is scaled to fill the whole box, whatever its own proportions.
    painter.drawImage(QRect(0, 0, width, height), image);
    return true;
}

bool RenderIcon(UINT id, int width, int height, QImage& out) { return RenderIcon(std::to_string(id), width, height, out); }

// Pictures asked for ahead of their first use, each drawn by a worker; one asked for again
// waits only for its own task.
class PreparedPictures {
public:
    using Key = std::tuple<UINT, int, int>;

    static PreparedPictures& Instance()
    {
        static PreparedPictures pictures;
        return pictures;
    }

    // Starts drawing, in one task, the pictures not asked for before.
    void Prepare(const std::vector<UINT>& ids, int width, int height)
    {
        std::vector<std::pair<UINT, std::promise<QImage>>> work;
        // Held through the launch as well, so the map, the task list and the flag change together.
        // The worker only draws and fulfils promises, so it cannot block on this lock.
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (UINT id : ids) {
            const Key key(id, width, height);
            // Entries are added inside this loop, so an id listed twice in one call is also drawn
            // once.
            if (m_pictures.count(key)) continue;
            std::promise<QImage> promise;
            m_pictures.emplace(key, promise.get_future().share());
            work.emplace_back(id, std::move(promise));
        }
        if (work.empty()) return;
        if (!m_finishRegistered) {
            // Text in a picture needs the toolkit's fonts: no task outlives the application.
            qAddPostRoutine([] { Instance().Finish(); });
            m_finishRegistered = true;
        }
        // The ids are copied out because the promises move into the task below, and the handler
        // still needs the keys if the launch fails.
        std::vector<UINT> asked;
        for (const auto& item : work) asked.push_back(item.first);
        try {
            m_tasks.push_back(std::async(std::launch::async, [work = std::move(work), width, height]() mutable {
                for (auto& [id, promise] : work) {
                    QImage image;
                    // A null image stands for a picture that cannot be drawn.
                    if (!RenderIcon(id, width, height, image)) image = QImage();
                    promise.set_value(std::move(image));
                }
            }));
        } catch (const std::exception&) {
            // No worker could be started: the pictures are drawn where they are needed.
            for (UINT id : asked) m_pictures.erase(Key(id, width, height));
        }
    }

    // Whether the picture was asked for; if so, out is what the worker drew (null when it could
    // not draw it).
    bool Take(UINT id, int width, int height, QImage& out)
    {
        // The shared future is copied under the lock and waited on outside it, so a slow picture
        // does not hold up requests for others.
        std::shared_future<QImage> picture;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_pictures.find(Key(id, width, height));
            if (found == m_pictures.end()) return false;
            picture = found->second;
        }
        try {
            out = picture.get();
        } catch (const std::exception&) {
            out = QImage();   // the worker could not draw it (out of memory): no picture
        }
        return true;
    }

    // Run as the application ends (the toolkit calls each post routine once).
    void Finish()
    {
        // The tasks are swapped out under the lock and waited for without it. Clearing the flag
        // lets a later Prepare register the routine again.
        std::vector<std::future<void>> tasks;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            tasks.swap(m_tasks);
            m_finishRegistered = false;
        }
        for (auto& task : tasks) task.wait();
    }

private:
    std::mutex m_mutex;
    // An entry stays after its picture is drawn, so later requests for the same id and size get
    // the stored image. Only a failed launch removes entries.
    std::map<Key, std::shared_future<QImage>> m_pictures;
    std::vector<std::future<void>> m_tasks;
    bool m_finishRegistered = false;
};

// The silhouette keeps the picture's lines: light fills fade out, so that a disabled picture
// reads as engraved line art rather than a solid blot.
void Silhouette(QImage& image, COLORREF tint)
{
    const QColor colour(GetRValue(tint), GetGValue(tint), GetBValue(tint));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Premultiplied channels are scaled down by alpha, so a faint white pixel would read
            // as dark; the true colour is recovered before its lightness is measured.
            const QColor c = QColor::fromRgba(qUnpremultiply(row[x]));
            const double lightness = 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue();
            // Lightness 150 or less keeps full coverage and 205 or more keeps none. A grey of 160
            // gives (205 - 160) / 55 = 0.818, so an opaque pixel ends with alpha 209.
            const double keep = std::clamp((kFadeEnd - lightness) / (kFadeEnd - kFadeStart), 0.0, 1.0);
            const int alpha = static_cast<int>(c.alpha() * keep + 0.5);
            row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
        }
    }
}
}

// Draws afresh each time and does not consult the prepared pictures, so it takes no lock here.
BOOL RenderIconImage(UINT id, int width, int height, QImage& out)
{
    if (width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    return RenderIcon(id, width, height, out) ? TRUE : FALSE;
}

void PrepareIconImages(const std::vector<UINT>& ids, int width, int height)
{
    // A size out of range drops the whole request silently; IconImage refuses the same sizes
    // itself.
    if (ids.empty() || width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return;
    PreparedPictures::Instance().Prepare(ids, width, height);
}

BOOL IconImage(UINT id, int width, int height, QImage& out)
{
    if (width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    // A prepared picture that came out null is reported as a failure and is not drawn a second
    // time.
    if (PreparedPictures::Instance().Take(id, width, height, out)) return out.isNull() ? FALSE : TRUE;
    return RenderIcon(id, width, height, out) ? TRUE : FALSE;
}

BOOL HasIconResource(UINT id)
{
    // Tests only that data exists, without decoding it, so TRUE does not promise that the picture
    // can be drawn.
    return !IconData(id, ".svg").empty() || !IconData(id, ".png").empty() ? TRUE : FALSE;
}

BOOL LoadIconBitmaps(CBitmap* const* bitmaps, const COLORREF* tints, int count, UINT id, int width, int height)
{
    if (width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    QImage rendered;
    // Drawing comes before any bitmap is touched, so on failure they all keep their old contents.
    if (!IconImage(id, width, height, rendered)) return FALSE;
    for (int i = 0; i < count; ++i) {
        // Each bitmap starts from its own copy, because Silhouette overwrites pixels and the next
        // tint needs the plain picture again.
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
    // The copy is made before out is emptied, so picture and out may be the same bitmap.
    QImage image = source->copy();
    if (tint != CLR_INVALID) Silhouette(image, tint);
    out.DeleteObject();
    SetBitmapImage(out, std::move(image));
    return TRUE;
}

BOOL LoadIconBitmap(CBitmap& bitmap, UINT id, int width, int height, COLORREF tint)
{
    // A single bitmap and tint are passed as arrays of one element.
    CBitmap* const target = &bitmap;
    return LoadIconBitmaps(&target, &tint, 1, id, width, height);
}

BOOL LoadNamedIconBitmap(CBitmap& bitmap, const char* name, int width, int height)
{
    if (!name || width <= 0 || height <= 0 || width > CBitmap::kMaxSide || height > CBitmap::kMaxSide) return FALSE;
    // The picture keeps its own proportions in the middle of the box.
    const std::string key(name);
    const std::string_view svg = IconData(key, ".svg");
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!svg.empty()) {
        QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
        if (!renderer.isValid()) return FALSE;
        const QSizeF natural = renderer.viewBoxF().size();
        QSizeF fitted(width, height);
        // The SVG's view box is fitted inside the target and centred: 32 x 16 in a 24 x 24 box
        // becomes 24 x 12, drawn 6 pixels down. Without a usable view box the drawing fills the
        // box.
        if (natural.width() > 0.0 && natural.height() > 0.0) fitted = natural.scaled(fitted, Qt::KeepAspectRatio);
        // The painter's scope closes with this branch, so it has let go of the image before the
        // image is moved into the bitmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF((width - fitted.width()) / 2.0, (height - fitted.height()) / 2.0,
                                         fitted.width(), fitted.height()));
    } else if (!RenderIcon(key, width, height, image)) {
        return FALSE;
    }
    bitmap.DeleteObject();
    SetBitmapImage(bitmap, std::move(image));
    return TRUE;
}

BOOL HasNamedIconResource(const char* name)
{
    if (!name) return FALSE;
    const std::string key(name);
    return !IconData(key, ".svg").empty() || !IconData(key, ".png").empty() ? TRUE : FALSE;
}
