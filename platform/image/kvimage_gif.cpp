// The GIF writer: the toolkit reads GIF pictures but cannot write them. One image, no animation,
// no interlace, a global colour table of at most 256 colours.
#include <QImage>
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
constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;
constexpr int kMaxSubBlock = 255;
constexpr int kMaxGifSide = 0xFFFF;
// GIF has one transparent colour or none: a pixel is either shown or not.
constexpr int kOpaqueFrom = 128;

constexpr BYTE kExtensionIntroducer = 0x21;
constexpr BYTE kGraphicControlLabel = 0xF9;
constexpr BYTE kImageSeparator = 0x2C;
constexpr BYTE kTrailer = 0x3B;
constexpr BYTE kGlobalTableFlag = 0x80;
constexpr BYTE kTransparentFlag = 0x01;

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

// Codes packed from the lowest bit up, in sub-blocks of at most 255 bytes after a length byte.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<BYTE>* out) : m_out(out) {}
    void Put(int code, int bits)
    {
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            Byte(static_cast<BYTE>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void Finish()
    {
        if (m_count > 0) Byte(static_cast<BYTE>(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        FlushBlock();
        m_out->push_back(0);
    }

private:
    void Byte(BYTE b)
    {
        m_block[m_blockSize++] = b;
        if (m_blockSize == kMaxSubBlock) FlushBlock();
    }
    void FlushBlock()
    {
        if (m_blockSize == 0) return;
        m_out->push_back(static_cast<BYTE>(m_blockSize));
        m_out->insert(m_out->end(), m_block.begin(), m_block.begin() + m_blockSize);
        m_blockSize = 0;
    }
    std::vector<BYTE>* m_out;
    std::uint32_t m_bits = 0;
    int m_count = 0;
    std::array<BYTE, kMaxSubBlock> m_block{};
    int m_blockSize = 0;
};

// The string table of the compressor: (prefix code, next index) -> code, open addressing in a
// table twice the largest number of codes, so that a probe ends soon and clearing is cheap.
class StringTable {
public:
    StringTable() { Clear(); }
    void Clear() { std::fill(m_keys.begin(), m_keys.end(), kEmpty); }
    // The code of the string, or -1 with *slot where it goes.
    int Find(std::uint32_t key, std::size_t* slot) const
    {
        std::size_t i = (key * 2654435761u) >> (32 - kSlotBits);
        while (m_keys[i] != kEmpty) {
            if (m_keys[i] == key) return m_codes[i];
            i = (i + 1) & (kSlots - 1);
        }
        *slot = i;
        return -1;
    }
    void Add(std::size_t slot, std::uint32_t key, int code)
    {
        m_keys[slot] = key;
        m_codes[slot] = static_cast<std::uint16_t>(code);
    }

private:
    static constexpr int kSlotBits = kMaxCodeBits + 1;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::array<std::uint32_t, kSlots> m_keys{};
    std::array<std::uint16_t, kSlots> m_codes{};
};

// Variable-length-code LZW as GIF decoders expect it: the code width grows when the next free
// code no longer fits, stays at 12 bits, and a clear code starts over when the table is full.
void Compress(const std::vector<BYTE>& pixels, int minCodeSize, std::vector<BYTE>* out)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    auto table = std::make_unique<StringTable>();
    CodeWriter writer(out);
    int codeSize = minCodeSize + 1;
    int next = endCode + 1;
    writer.Put(clearCode, codeSize);
    int prefix = pixels[0];
    // After each emitted code the decoder adds the entry the previous one made and widens its
    // codes when that fills the width, so the writer widens on the same count.
    auto putData = [&](int code) {
        writer.Put(code, codeSize);
        if (next >= (1 << codeSize) && codeSize < kMaxCodeBits) ++codeSize;
    };
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const BYTE pixel = pixels[i];
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | pixel;
        std::size_t slot = 0;
        const int code = table->Find(key, &slot);
        if (code >= 0) {
            prefix = code;
            continue;
        }
        putData(prefix);
        if (next < kMaxCodes) {
            table->Add(slot, key, next++);
        } else {
            writer.Put(clearCode, codeSize);
            table->Clear();
            codeSize = minCodeSize + 1;
            next = endCode + 1;
        }
        prefix = pixel;
    }
    putData(prefix);
    writer.Put(endCode, codeSize);
    writer.Finish();
}

void PutWord(std::vector<BYTE>* out, int value)
{
    out->push_back(static_cast<BYTE>(value & 0xFF));
    out->push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

}  // namespace

bool EncodeGif(const QImage& source, std::vector<BYTE>* out)
{
    if (source.isNull() || source.width() > kMaxGifSide || source.height() > kMaxGifSide) return false;
    const QImage image = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32)
                                                  : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;
    Indexed indexed;
    if (!ExactColours(image, &indexed) && !ReducedColours(image, &indexed)) return false;

    int tableBits = 1;
    while ((std::size_t{1} << tableBits) < indexed.palette.size()) ++tableBits;
    const int minCodeSize = std::max(2, tableBits);

    *out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, image.width());
    PutWord(out, image.height());
    out->push_back(static_cast<BYTE>(kGlobalTableFlag | ((tableBits - 1) << 4) | (tableBits - 1)));
    out->push_back(0);   // background colour index
    out->push_back(0);   // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[static_cast<std::size_t>(i)] : 0;
        out->push_back(static_cast<BYTE>(qRed(c)));
        out->push_back(static_cast<BYTE>(qGreen(c)));
        out->push_back(static_cast<BYTE>(qBlue(c)));
    }
    if (indexed.transparent >= 0) {
        out->insert(out->end(), {kExtensionIntroducer, kGraphicControlLabel, 4, kTransparentFlag, 0, 0,
                                 static_cast<BYTE>(indexed.transparent), 0});
    }
    out->push_back(kImageSeparator);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, image.width());
    PutWord(out, image.height());
    out->push_back(0);   // no local table, not interlaced
    out->push_back(static_cast<BYTE>(minCodeSize));
    Compress(indexed.pixels, minCodeSize, out);
    out->push_back(kTrailer);
    return true;
}
