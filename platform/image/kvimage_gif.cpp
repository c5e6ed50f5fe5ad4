// The GIF writer: the toolkit reads GIF pictures but cannot write them, so the colours are chosen
// here and giflib compresses them. One image, no animation, no interlace, a global colour table of
// at most 256 colours.
#include <QImage>
#include <gif_lib.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/image/kvimage_p.h"

namespace {

constexpr int kMaxColours = 256;
constexpr int kMaxGifSide = 0xFFFF;
// GIF has one transparent colour or none: a pixel is either shown or not.
constexpr int kOpaqueFrom = 128;
// A graphic control extension's own bytes.
constexpr std::size_t kGraphicControlBytes = 4;

// The picture as palette indexes, one byte a pixel, rows from the top.
struct Indexed {
    std::vector<QRgb> palette;
    std::vector<BYTE> pixels;
    int transparent = -1;
};

bool IsTransparent(QRgb pixel) { return qAlpha(pixel) < kOpaqueFrom; }

// The picture's own colours, when they fit in the table (with room for the transparent index
// when it needs one): drawings of flat colours keep every pixel exactly.
bool ExactColours(const QImage& image, Indexed* out)
{
    std::unordered_map<QRgb, BYTE> index;
    bool anyTransparent = false;
    out->pixels.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    BYTE* dst = out->pixels.data();
    // Flat colours come in runs: the last lookup answers most pixels.
    QRgb last = 0;
    BYTE lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = row[x];
            if (IsTransparent(pixel)) {
                anyTransparent = true;
                pixel = 0;
            } else {
                pixel = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            }
            if (!haveLast || pixel != last) {
                auto found = index.find(pixel);
                if (found == index.end()) {
                    if (index.size() >= static_cast<std::size_t>(kMaxColours)) return false;
                    found = index.emplace(pixel, static_cast<BYTE>(index.size())).first;
                }
                last = pixel;
                lastIndex = found->second;
                haveLast = true;
            }
            *dst++ = lastIndex;
        }
    }
    // Transparent pixels were counted as the colour 0 with no alpha, which no shown pixel has.
    out->palette.assign(index.size(), 0);
    for (const auto& [colour, i] : index) out->palette[i] = colour;
    if (anyTransparent) out->transparent = index.at(0);
    return true;
}

// A full table has no room for the transparent index: the least used colour gives up its entry
// to the nearest other one.
int FreeAnEntry(Indexed* out)
{
    std::array<std::size_t, kMaxColours> uses{};
    for (BYTE i : out->pixels) ++uses[i];
    const int n = static_cast<int>(out->palette.size());
    const int rare = static_cast<int>(std::min_element(uses.begin(), uses.begin() + n) - uses.begin());
    const QRgb c = out->palette[static_cast<std::size_t>(rare)];
    int nearest = rare == 0 ? 1 : 0;
    long bestDistance = -1;
    for (int i = 0; i < n; ++i) {
        if (i == rare) continue;
        const QRgb o = out->palette[static_cast<std::size_t>(i)];
        const long dr = qRed(o) - qRed(c), dg = qGreen(o) - qGreen(c), db = qBlue(o) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            nearest = i;
        }
    }
    for (BYTE& i : out->pixels)
        if (i == rare) i = static_cast<BYTE>(nearest);
    return rare;
}

// More colours than the table holds: the toolkit picks the palette and diffuses the error, which
// suits a photograph; the transparent pixels are marked afterwards.
bool ReducedColours(const QImage& image, Indexed* out)
{
    const QImage reduced = image.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::AutoColor | Qt::DiffuseDither | Qt::PreferDither);
    if (reduced.isNull() || reduced.colorCount() == 0) return false;
    out->palette.clear();
    for (QRgb c : reduced.colorTable()) out->palette.push_back(qRgb(qRed(c), qGreen(c), qBlue(c)));
    const auto w = static_cast<std::size_t>(image.width());
    out->pixels.resize(w * static_cast<std::size_t>(image.height()));
    bool anyTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * w, reduced.constScanLine(y), w);
        if (!image.hasAlphaChannel()) continue;
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (std::size_t x = 0; x < w && !anyTransparent; ++x) anyTransparent = IsTransparent(row[x]);
    }
    if (!anyTransparent) return true;
    if (out->palette.size() < static_cast<std::size_t>(kMaxColours)) {
        out->transparent = static_cast<int>(out->palette.size());
        out->palette.push_back(0);
    } else {
        out->transparent = FreeAnEntry(out);
        out->palette[static_cast<std::size_t>(out->transparent)] = 0;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        BYTE* dst = out->pixels.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x)
            if (IsTransparent(row[x])) dst[x] = static_cast<BYTE>(out->transparent);
    }
    return true;
}

// giflib writes through this into the caller's bytes.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct ColourMapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

bool EncodeGif(const QImage& source, std::vector<BYTE>* out)
{
    if (source.isNull() || source.width() > kMaxGifSide || source.height() > kMaxGifSide) return false;
    const QImage image = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32)
                                                  : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    Indexed indexed;
    if (!ExactColours(image, &indexed) && !ReducedColours(image, &indexed)) return false;

    // giflib takes colour tables of a power of two entries.
    int tableBits = 1;
    while ((std::size_t{1} << tableBits) < indexed.palette.size()) ++tableBits;
    std::vector<GifColorType> colours(std::size_t{1} << tableBits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size(); ++i) {
        const QRgb c = indexed.palette[i];
        colours[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                  static_cast<GifByteType>(qBlue(c))};
    }
    const std::unique_ptr<ColorMapObject, ColourMapFreer> map(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
    if (!map) return false;

    out->clear();
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(out, &AppendBytes, &error));
    if (!gif) return false;
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), image.width(), image.height(), tableBits, 0, map.get()) == GIF_ERROR)
        return false;
    if (indexed.transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = indexed.transparent;
        GifByteType extension[kGraphicControlBytes];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
            return false;
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, image.width(), image.height(), false, nullptr) == GIF_ERROR) return false;
    const auto width = static_cast<std::size_t>(image.width());
    for (int y = 0; y < image.height(); ++y) {
        if (EGifPutLine(gif.get(), indexed.pixels.data() + static_cast<std::size_t>(y) * width, image.width()) ==
            GIF_ERROR)
            return false;
    }
    // Closing writes the trailer; a failure there leaves the picture incomplete.
    GifFileType* done = gif.release();
    return EGifCloseFile(done, &error) == GIF_OK;
}
