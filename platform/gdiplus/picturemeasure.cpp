// Measuring a picture file by its header before the toolkit decodes it. The toolkit makes up the
// pixels a cut or lying file lacks (a bitmap's missing rows, the rest of a JPEG), or allocates
// and clears the whole picture before it finds them missing (a TIFF), so a header of a few dozen
// bytes would cost the decoding and converting of a picture of any size within the limit.
#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/gdiplus/picturemeasure.h"

namespace {

using Refusal = PictureRefusal;

// Enough for the headers measured here, and for the segments a JPEG may have before its frame.
constexpr qint64 kHeaderPeekBytes = 64 * 1024;

class CHeadBytes {
public:
    CHeadBytes(QByteArray bytes, bool bigEndian = false) : m_bytes(std::move(bytes)), m_bigEndian(bigEndian) {}
    qsizetype size() const { return m_bytes.size(); }
    bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at + count <= m_bytes.size(); }
    std::uint32_t Byte(qint64 at) const
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[static_cast<qsizetype>(at)]));
    }
    std::uint32_t U16(qint64 at) const
    {
        return m_bigEndian ? Byte(at) << 8 | Byte(at + 1) : Byte(at) | Byte(at + 1) << 8;
    }
    std::uint32_t U32(qint64 at) const
    {
        return m_bigEndian ? U16(at) << 16 | U16(at + 2) : U16(at) | U16(at + 2) << 16;
    }
    void SetBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }

private:
    QByteArray m_bytes;
    bool m_bigEndian;
};

// An uncompressed bitmap holds every row its header claims, but for the last row's padding. The
// toolkit reports a top-down bitmap's height as negative, which no size check sees, so the size
// is measured here too. Compressed bitmaps are left to the decoder.
Refusal BitmapRefusal(const CHeadBytes& head, qint64 fileBytes, PictureSizeCheck sizeAcceptable)
{
    constexpr qint64 kFileHeaderBytes = 14, kCoreHeaderBytes = 12, kInfoHeaderBytes = 40;
    constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    constexpr long long kMaxBitsPerPixel = 32;
    if (!head.Has(0, kFileHeaderBytes + kCoreHeaderBytes)) return Refusal::None;
    const std::uint32_t headerBytes = head.U32(kFileHeaderBytes);
    long long width = 0, height = 0, bits = 0;
    std::uint32_t compression = kRgb;
    if (headerBytes == kCoreHeaderBytes) {
        width = head.U16(18);
        height = head.U16(20);
        bits = head.U16(24);
    } else if (headerBytes >= kInfoHeaderBytes && head.Has(0, kFileHeaderBytes + kInfoHeaderBytes)) {
        width = static_cast<std::int32_t>(head.U32(18));
        height = std::llabs(static_cast<std::int32_t>(head.U32(22)));
        bits = head.U16(28);
        compression = head.U32(30);
    } else {
        return Refusal::None;
    }
    // A width or height of nothing, and a depth no decoder reads, are the decoder's to refuse.
    if (width <= 0 || height <= 0) return Refusal::None;
    if (!sizeAcceptable(width, height)) return Refusal::TooLarge;
    if (bits <= 0 || bits > kMaxBitsPerPixel) return Refusal::None;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return Refusal::None;
    const long long rowBytes = (width * bits + 31) / 32 * 4;
    const long long needed = rowBytes * (height - 1) + (width * bits + 7) / 8;
    return needed > fileBytes - kFileHeaderBytes - headerBytes ? Refusal::Unreadable : Refusal::None;
}

// A JPEG coded sequentially with Huffman codes spends at least two bits on every block of eight
// by eight pixels of its finest component (the code of its first coefficient's difference and an
// end of block): 256 pixels a byte. Twice that is allowed. Progressive and arithmetic coding can
// say a plain picture in far less, and are left to the decoder.
Refusal JpegRefusal(CHeadBytes& head, qint64 fileBytes)
{
    constexpr long long kPixelsPerByte = 512;
    constexpr std::uint32_t kMarker = 0xFF, kStartOfScan = 0xDA, kRestartFirst = 0xD0, kRestartLast = 0xD7,
                            kTemporary = 0x01;
    // Frames are 0xC0 to 0xCF but for three markers of tables among them.
    constexpr std::uint32_t kFrameFirst = 0xC0, kFrameLast = 0xCF, kHuffmanTables = 0xC4, kReserved = 0xC8,
                            kArithmeticConditioning = 0xCC;
    constexpr std::uint32_t kBaseline = 0xC0, kExtendedSequential = 0xC1, kLossless = 0xC3;
    head.SetBigEndian(true);
    qint64 at = 2;
    while (head.Has(at, 4)) {
        if (head.Byte(at) != kMarker) return Refusal::None;
        const std::uint32_t marker = head.Byte(at + 1);
        if (marker == kMarker) {   // fill byte
            ++at;
            continue;
        }
        if (marker == kTemporary || (marker >= kRestartFirst && marker <= kRestartLast)) {
            at += 2;
            continue;
        }
        if (marker == kStartOfScan) return Refusal::None;
        if (marker == kBaseline || marker == kExtendedSequential || marker == kLossless) {
            if (!head.Has(at + 5, 4)) return Refusal::None;
            const long long height = head.U16(at + 5), width = head.U16(at + 7);
            return width * height > kPixelsPerByte * fileBytes ? Refusal::Unreadable : Refusal::None;
        }
        if (marker >= kFrameFirst && marker <= kFrameLast && marker != kHuffmanTables && marker != kReserved
            && marker != kArithmeticConditioning)
            return Refusal::None;   // a frame of another coding
        at += 2 + head.U16(at + 2);
    }
    return Refusal::None;
}

// An uncompressed TIFF holds every sample of its picture; the decoder allocates and clears the
// whole picture before it finds them missing.
Refusal TiffRefusal(CHeadBytes& head, qint64 fileBytes, PictureSizeCheck sizeAcceptable)
{
    constexpr std::uint32_t kWidth = 256, kHeight = 257, kBitsPerSample = 258, kCompression = 259,
                            kSamplesPerPixel = 277;
    constexpr std::uint32_t kShort = 3, kLong = 4, kUncompressed = 1;
    if (!head.Has(0, 8)) return Refusal::None;
    head.SetBigEndian(head.Byte(0) == 'M');
    const qint64 directory = head.U32(4);
    if (!head.Has(directory, 2)) return Refusal::None;
    const qint64 entries = head.U16(directory);
    long long width = 0, height = 0, bits = 1, samples = 1;
    std::uint32_t compression = kUncompressed;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        if (!head.Has(entry, 12)) return Refusal::None;
        const std::uint32_t tag = head.U16(entry), type = head.U16(entry + 2), count = head.U32(entry + 4);
        if (type != kShort && type != kLong) continue;
        const std::uint32_t value = type == kShort ? head.U16(entry + 8) : head.U32(entry + 8);
        switch (tag) {
        case kWidth: width = value; break;
        case kHeight: height = value; break;
        case kCompression: compression = value; break;
        case kSamplesPerPixel: samples = value; break;
        case kBitsPerSample: {
            // Values of more than four bytes stand elsewhere; the first is the depth of them all.
            const std::uint32_t valueBytes = type == kShort ? 2 : 4;
            if (count > 4 / valueBytes)
                bits = !head.Has(value, valueBytes) ? 1 : type == kShort ? head.U16(value) : head.U32(value);
            else
                bits = value;
            break;
        }
        default: break;
        }
    }
    if (compression != kUncompressed || width <= 0 || height <= 0 || bits <= 0 || samples <= 0) return Refusal::None;
    if (!sizeAcceptable(width, height)) return Refusal::None;   // the size check's
    return width * height * samples * bits / 8 > fileBytes ? Refusal::Unreadable : Refusal::None;
}

// The decoder allocates and clears the length a PNG chunk declares before it reads the chunk, so
// one damaged length in a small file costs up to two gigabytes. Every chunk up to the last is
// walked first, by its length and type alone, and one that runs past the end of the file
// refuses it. The walk reads the file in blocks, so that a file of many small chunks costs no
// more than reading it once.
Refusal PngRefusal(QIODevice* device, qint64 fileBytes)
{
    constexpr qint64 kSignatureBytes = 8, kChunkHeadBytes = 8, kCrcBytes = 4, kBlockBytes = 64 * 1024;
    constexpr std::uint32_t kLongestChunk = 0x7FFFFFFF;   // lengths are 31-bit numbers
    static const QByteArray kLastChunk("IEND");
    // A stream that cannot be read ahead is measured within what it lets the walk see.
    if (device->isSequential()) return Refusal::None;
    const qint64 start = device->pos();
    QByteArray block;
    qint64 blockAt = 0;
    Refusal refusal = Refusal::None;
    for (qint64 at = kSignatureBytes; at + kChunkHeadBytes <= fileBytes;) {
        if (at < blockAt || at + kChunkHeadBytes > blockAt + block.size()) {
            if (!device->seek(start + at)) break;
            block = device->read(kBlockBytes);
            blockAt = at;
            if (block.size() < kChunkHeadBytes) break;
        }
        const CHeadBytes head(block.mid(static_cast<qsizetype>(at - blockAt), kChunkHeadBytes), true);
        const std::uint32_t length = head.U32(0);
        if (length > kLongestChunk || length > fileBytes - at - kChunkHeadBytes - kCrcBytes) {
            refusal = Refusal::Unreadable;
            break;
        }
        if (block.mid(static_cast<qsizetype>(at - blockAt) + 4, 4) == kLastChunk) break;
        at += kChunkHeadBytes + length + kCrcBytes;
    }
    device->seek(start);
    return refusal;
}

}  // namespace

PictureRefusal PictureRefusalByHeader(QIODevice* device, PictureSizeCheck sizeAcceptable)
{
    if (!device || !device->isReadable() || !sizeAcceptable) return Refusal::None;
    CHeadBytes head(device->peek(kHeaderPeekBytes));
    const qint64 fileBytes = device->size() - device->pos();
    if (head.size() < 4) return Refusal::None;
    const std::uint32_t b0 = head.Byte(0), b1 = head.Byte(1), b2 = head.Byte(2), b3 = head.Byte(3);
    if (b0 == 'B' && b1 == 'M') return BitmapRefusal(head, fileBytes, sizeAcceptable);
    if (b0 == 0xFF && b1 == 0xD8) return JpegRefusal(head, fileBytes);
    if ((b0 == 'I' && b1 == 'I' && b2 == 42 && b3 == 0) || (b0 == 'M' && b1 == 'M' && b2 == 0 && b3 == 42))
        return TiffRefusal(head, fileBytes, sizeAcceptable);
    static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (device->peek(kPngSignature.size()) == kPngSignature) return PngRefusal(device, fileBytes);
    return Refusal::None;
}
