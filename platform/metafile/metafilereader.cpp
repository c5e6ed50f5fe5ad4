/*
 * Turns the bytes of a metafile into one list of enhanced records. Read tells the format from the
 * leading bytes, strips a placeable header if there is one, and hands the rest to ReadEnhanced,
 * which copies records as they stand, or to ReadWindows, which walks 16-bit records and passes
 * them to ConvertWindowsRecord. The conversion appends to m_records as it goes and shares a slot
 * table with AddObjectSlot, so records must be taken in file order for the object indexes to
 * agree. Errors travel back as message numbers, and Read then clears whatever had been collected.
 */
#include "platform/metafile/metafilereader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/base/codepage.h"

namespace {
// Record headers: an enhanced record's type and size (bytes); a Windows record's size (16-bit
// words) and function.
constexpr std::size_t kEmfRecordHeader = 8;
// The frame ends at byte 40 and the signature at byte 44, so a file of this length holds both and
// they can be read without a further check.
constexpr std::size_t kEmfHeaderMinimum = 88;
constexpr std::size_t kEmfSignatureOffset = 40;
constexpr std::size_t kEmfFrameOffset = 24;
constexpr std::size_t kWmfHeaderSize = 18;
// The Windows header states its own length in words: 9 words are the 18 bytes of kWmfHeaderSize.
constexpr std::uint16_t kWmfHeaderWords = 9;
constexpr std::size_t kWmfRecordHeader = 6;
constexpr std::size_t kWordSize = 2;
// The enhanced record a Windows clip region becomes (EXTSELECTCLIPRGN).
constexpr std::uint32_t kEmrClipRegion = 75;

// Windows metafile functions the conversion knows.
enum WmfFunction : std::uint16_t {
    // In the plain drawing and coordinate calls the high byte is the number of parameter words:
    // 0x0817 has eight, the 16 bytes its case asks for before reading.
    kMetaEof = 0x0000,
    kMetaSaveDC = 0x001E,
    kMetaCreatePalette = 0x00F7,
    kMetaSetBkMode = 0x0102,
    kMetaSetMapMode = 0x0103,
    kMetaSetRop2 = 0x0104,
    kMetaSetPolyFillMode = 0x0106,
    kMetaRestoreDC = 0x0127,
    kMetaSelectObject = 0x012D,
    kMetaSetTextAlign = 0x012E,
    kMetaDibCreatePatternBrush = 0x0142,
    kMetaDeleteObject = 0x01F0,
    kMetaCreatePatternBrush = 0x01F9,
    kMetaSetBkColor = 0x0201,
    kMetaSetTextColor = 0x0209,
    kMetaSetWindowOrg = 0x020B,
    kMetaSetWindowExt = 0x020C,
    kMetaSetViewportOrg = 0x020D,
    kMetaSetViewportExt = 0x020E,
    kMetaLineTo = 0x0213,
    kMetaMoveTo = 0x0214,
    kMetaCreatePenIndirect = 0x02FA,
    kMetaCreateFontIndirect = 0x02FB,
    kMetaCreateBrushIndirect = 0x02FC,
    kMetaPolygon = 0x0324,
    kMetaPolyline = 0x0325,
    kMetaEllipse = 0x0418,
    kMetaRectangle = 0x041B,
    kMetaTextOut = 0x0521,
    kMetaPolyPolygon = 0x0538,
    kMetaRoundRect = 0x061C,
    kMetaCreateRegion = 0x06FF,
    kMetaSelectClipRegion = 0x012C,
    kMetaArc = 0x0817,
    kMetaPie = 0x081A,
    kMetaChord = 0x0830,
    kMetaExtTextOut = 0x0A32,
    kMetaDibBitBlt = 0x0940,
    kMetaDibStretchBlt = 0x0B41,
    kMetaStretchDib = 0x0F43,
};

// Putting the value together from single bytes makes it independent of the host's byte order and
// of alignment. Neither this nor the two below check a length; the caller must have done so.
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// The detour through the unsigned value keeps the sign: bytes FF FF give -1, not 65535.
std::int16_t I16(const BYTE* p) { return static_cast<std::int16_t>(U16(p)); }
// The bytes are widened to unsigned before the shift, since a top byte of 0x80 or more would
// otherwise be shifted into the sign bit of an int.
std::uint32_t U32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Byte offsets in the parameters of a Windows picture transfer: the destination's height,
// width, y and x, and where the bitmap starts. STRETCHDIB carries a colour usage word after
// the raster operation; DIBBITBLT has one size for source and destination.
struct PictureLayout {
    // The bitmap comes last, so dib is also the least number of parameter bytes the record must
    // have; the other four offsets lie below it.
    std::size_t height, width, y, x, dib;
};
// The extra usage word at byte 4 pushes the later fields two bytes along: the height is at 14 here
// and at 12 in DIBSTRETCHBLT.
constexpr PictureLayout kStretchDibLayout{14, 16, 18, 20, 22};
constexpr PictureLayout kDibStretchBltLayout{12, 14, 16, 18, 20};
constexpr PictureLayout kDibBitBltLayout{8, 10, 12, 14, 16};
constexpr std::size_t kStretchDibUsage = 4;

// Enough for the data of every fixed-size record converted here; a Windows metafile is mostly
// such records, and growing each one's data a field at a time cost more than the conversion.
constexpr std::size_t kFixedRecordBytes = 32;

// Builds the data of one enhanced record.
class RecordWriter {
public:
    // Fields are appended in the order of the calls, so a chain of calls spells out the record's
    // layout. The type is kept apart and the data starts after the record's 8-byte header.
    explicit RecordWriter(std::uint32_t type)
    {
        m_record.type = type;
        m_record.data.reserve(kFixedRecordBytes);
    }
    RecordWriter& Int(std::int32_t v) { return UInt(static_cast<std::uint32_t>(v)); }
    // Lowest byte first, as U32 and CEmfRecord::UInt32 read it back: 0x00CC0020 is stored as 20 00
    // CC 00.
    RecordWriter& UInt(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_record.data.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    // Used for the 16-bit points, where an x and a y together fill one 32-bit word.
    RecordWriter& Short(std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        m_record.data.push_back(static_cast<BYTE>(u));
        m_record.data.push_back(static_cast<BYTE>(u >> 8));
        return *this;
    }
    // Ends the record: the data is moved out, so the writer is not to be used again afterwards.
    CEmfRecord Take()
    {
        // Enhanced records are whole 32-bit words long.
        while (m_record.data.size() % 4)
            m_record.data.push_back(0);
        return std::move(m_record);
    }

private:
    CEmfRecord m_record;
};

// The bounds of 16-bit points, as the enhanced poly records carry them.
void WriteBounds(RecordWriter& w, const BYTE* points, std::size_t count)
{
    // The box starts out empty, right and bottom below left and top, and stays so when there are
    // no points. The first point replaces it; otherwise the starting values would be counted as
    // corners. Points (5,7) and (2,9) give 2, 7, 5, 9. The caller has already checked that 4 *
    // count bytes are there.
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t x = I16(points + 4 * i), y = I16(points + 4 * i + 2);
        if (i == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    w.Int(left).Int(top).Int(right).Int(bottom);
}
}  // namespace

std::int32_t CEmfRecord::Int32(std::size_t offset) const { return static_cast<std::int32_t>(UInt32(offset)); }

// A field that does not fit wholly inside the data reads as 0, so a short record cannot lead past
// its end. Int32 and Float inherit this.
std::uint32_t CEmfRecord::UInt32(std::size_t offset) const { return Has(offset, 4) ? U32(data.data() + offset) : 0; }

std::int16_t CEmfRecord::Int16(std::size_t offset) const { return Has(offset, 2) ? I16(data.data() + offset) : 0; }

// The four bytes are the float's bit pattern, not a number to convert: 0x3F800000 becomes 1.0.
// Copying the bits avoids reading an integer through a float pointer. Past the end the bits are 0,
// which is 0.0.
float CEmfRecord::Float(std::size_t offset) const
{
    const std::uint32_t bits = UInt32(offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Runs before a read and again after a failed one. The slot table and the free slots must be
// emptied together, because AddObjectSlot uses a free slot as an index into the table without
// checking it.
void CMetafileReader::Clear()
{
    m_kind = Kind::kNone;
    m_records.clear();
    m_hasFrame = false;
    m_frame = RECT{};
    m_box = RECT{};
    m_unitsPerInch = 0;
    m_slots.clear();
    m_freeSlots = {};
    m_regions.clear();
}

// The placeable signature is tried first, then the enhanced header, then the bare Windows header.
// The kind is set only once the records have been read, so a refused file leaves kNone.
int CMetafileReader::Read(const BYTE* bytes, std::size_t size)
{
    Clear();
    if (!bytes || size == 0)
        return kEmpty;
    int result = kNotRecognised;
    if (size >= 4 && U32(bytes) == kPlaceableSignature) {
        if (size < kPlaceableHeaderSize) {
            result = kBadData;
        } else {
            // The box is four signed words at bytes 6 to 13 and the units per inch follow at 14. A
            // file with 0 units per inch is refused before its records are looked at.
            m_box = RECT{I16(bytes + 6), I16(bytes + 8), I16(bytes + 10), I16(bytes + 12)};
            m_unitsPerInch = U16(bytes + 14);
            result = m_unitsPerInch == 0 ? kBadData
                                         : ReadWindows(bytes + kPlaceableHeaderSize, size - kPlaceableHeaderSize);
            if (result == 0)
                m_kind = Kind::kPlaceable;
        }
    } else if (size >= kEmfHeaderMinimum && U32(bytes) == kEmrHeader && U32(bytes + kEmfSignatureOffset) == kEnhancedSignature) {
        result = ReadEnhanced(bytes, size);
        if (result == 0)
            m_kind = Kind::kEnhanced;
    } else if (size >= kWmfHeaderSize && (U16(bytes) == 1 || U16(bytes) == 2) && U16(bytes + 2) == kWmfHeaderWords) {
        result = ReadWindows(bytes, size);
        if (result == 0)
            m_kind = Kind::kWindows;
    }
    // Records converted before the failure, and a placeable box already read, are dropped here, so
    // a caller never sees half a picture.
    if (result != 0)
        Clear();
    return result;
}

int CMetafileReader::ReadEnhanced(const BYTE* bytes, std::size_t size)
{
    std::size_t at = 0;
    while (at < size) {
        if (size - at < kEmfRecordHeader)
            return kBadData;
        // The length counts the 8-byte header too, and at least that much is required: a length of
        // 0 would leave the position where it is and the loop would not end. Comparing with size -
        // at rather than adding to at cannot overflow.
        const std::uint32_t type = U32(bytes + at), length = U32(bytes + at + 4);
        if (length < kEmfRecordHeader || length % 4 != 0 || length > size - at)
            return kBadData;
        CEmfRecord record;
        record.type = type;
        // The header is cut off, so offsets into the data are 8 less than offsets from the
        // record's start: the frame at byte 24 of the file is at 16 here.
        record.data.assign(bytes + at + kEmfRecordHeader, bytes + at + length);
        if (type == kEmrHeader && at == 0) {
            m_hasFrame = true;
            const BYTE* f = bytes + kEmfFrameOffset;
            m_frame = RECT{static_cast<LONG>(U32(f)), static_cast<LONG>(U32(f + 4)), static_cast<LONG>(U32(f + 8)),
                           static_cast<LONG>(U32(f + 12))};
        }
        m_records.push_back(std::move(record));
        at += length;
        // The end record is kept as the last one; bytes after it are not looked at.
        if (type == kEmrEof)
            return 0;
    }
    // A file that ends without its end record keeps what it held.
    return 0;
}

// Gives the lowest free slot, or -1 when the table is full. With slots 0, 1 and 2 in use and 1
// deleted, the next object gets 1 and the one after it 3. The table does not shrink during a read;
// deleted slots wait in m_freeSlots, and the limit matters only when none is waiting.
int CMetafileReader::AddObjectSlot()
{
    if (!m_freeSlots.empty()) {
        const std::size_t slot = m_freeSlots.top();
        m_freeSlots.pop();
        m_slots[slot] = true;
        return static_cast<int>(slot);
    }
    if (m_slots.size() >= kMaxWindowsObjects)
        return -1;
    m_slots.push_back(true);
    return static_cast<int>(m_slots.size()) - 1;
}

int CMetafileReader::ReadWindows(const BYTE* bytes, std::size_t size)
{
    // Read has checked this for a bare Windows file, but behind a placeable header this is the
    // first look at the header proper.
    if (size < kWmfHeaderSize || U16(bytes + 2) != kWmfHeaderWords)
        return kNotRecognised;
    std::size_t at = kWmfHeaderSize;
    while (at < size) {
        if (size - at < kWmfRecordHeader)
            return kBadData;
        // Held in 64 bits and compared after dividing the remaining bytes, so doubling a large
        // word count cannot wrap. At least 3 words, the record's own header, are required, which
        // also keeps the loop moving. A LINETO of 5 words is 10 bytes: 6 of header and 4 of
        // parameters.
        const std::uint64_t words = U32(bytes + at);
        const std::uint16_t function = U16(bytes + at + 4);
        if (words < kWmfRecordHeader / kWordSize || words > (size - at) / kWordSize)
            return kBadData;
        const std::size_t length = static_cast<std::size_t>(words) * kWordSize;
        if (function == kMetaEof) {
            // The enhanced end record carries three fields, written as 0 here. Anything behind the
            // Windows end record is ignored.
            m_records.push_back(RecordWriter(kEmrEof).UInt(0).UInt(0).UInt(0).Take());
            return 0;
        }
        if (const int r = ConvertWindowsRecord(function, bytes + at + kWmfRecordHeader, length - kWmfRecordHeader); r != 0)
            return r;
        at += length;
    }
    return 0;
}

// Takes the parameters without their 6-byte header and appends at most one enhanced record. A
// result other than 0 makes Read refuse the whole file, so a case must check the size before it
// reads a parameter.
int CMetafileReader::ConvertWindowsRecord(std::uint16_t function, const BYTE* p, std::size_t size)
{
    // Parameters are 16-bit words in reverse order of the call they record.
    auto need = [size](std::size_t bytes) { return size >= bytes; };
    // Indexes by word and checks nothing; the need call of the case has to cover the highest index
    // used.
    auto word = [p](std::size_t i) { return I16(p + kWordSize * i); };
    switch (function) {
    case kMetaSaveDC:
        m_records.push_back(RecordWriter(kEmrSaveDC).Take());
        return 0;
    case kMetaRestoreDC:
        if (!need(2))
            return kBadData;
        // The sign is kept, since a negative value counts back from the latest save: -1 stays -1
        // in 32 bits.
        m_records.push_back(RecordWriter(kEmrRestoreDC).Int(word(0)).Take());
        return 0;
    case kMetaSetMapMode:
    case kMetaSetBkMode:
    case kMetaSetRop2:
    case kMetaSetPolyFillMode:
    case kMetaSetTextAlign: {
        if (!need(2))
            return kBadData;
        const std::uint32_t type = function == kMetaSetMapMode ? kEmrSetMapMode
                                   : function == kMetaSetBkMode ? kEmrSetBkMode
                                   : function == kMetaSetRop2  ? kEmrSetRop2
                                   : function == kMetaSetPolyFillMode ? kEmrSetPolyFillMode
                                                                      : kEmrSetTextAlign;
        m_records.push_back(RecordWriter(type).UInt(U16(p)).Take());
        return 0;
    }
    case kMetaSetTextColor:
    case kMetaSetBkColor:
        if (!need(4))
            return kBadData;
        // The colour is one 32-bit value in both forms, so its words are not swapped.
        m_records.push_back(RecordWriter(function == kMetaSetTextColor ? kEmrSetTextColor : kEmrSetBkColor).UInt(U32(p)).Take());
        return 0;
    case kMetaSetWindowOrg:
    case kMetaSetWindowExt:
    case kMetaSetViewportOrg:
    case kMetaSetViewportExt:
    case kMetaLineTo:
    case kMetaMoveTo: {
        if (!need(4))
            return kBadData;
        const std::uint32_t type = function == kMetaSetWindowOrg     ? kEmrSetWindowOrgEx
                                   : function == kMetaSetWindowExt   ? kEmrSetWindowExtEx
                                   : function == kMetaSetViewportOrg ? kEmrSetViewportOrgEx
                                   : function == kMetaSetViewportExt ? kEmrSetViewportExtEx
                                   : function == kMetaLineTo         ? kEmrLineTo
                                                                     : kEmrMoveToEx;
        // The Windows record holds y before x, the enhanced one x before y: words 20, 10 become x
        // 10, y 20.
        m_records.push_back(RecordWriter(type).Int(word(1)).Int(word(0)).Take());
        return 0;
    }
    case kMetaEllipse:
    case kMetaRectangle:
        if (!need(8))
            return kBadData;
        // Stored as bottom, right, top, left; reading the words backwards gives the enhanced order
        // left, top, right, bottom.
        m_records.push_back(RecordWriter(function == kMetaEllipse ? kEmrEllipse : kEmrRectangle)
                                .Int(word(3)).Int(word(2)).Int(word(1)).Int(word(0)).Take());
        return 0;
    case kMetaRoundRect:
        if (!need(12))
            return kBadData;
        // The corner's height and width come first in the Windows record and end up last, width
        // before height.
        m_records.push_back(RecordWriter(kEmrRoundRect)
                                .Int(word(5)).Int(word(4)).Int(word(3)).Int(word(2)).Int(word(1)).Int(word(0))
                                .Take());
        return 0;
    case kMetaArc:
    case kMetaPie:
    case kMetaChord: {
        if (!need(16))
            return kBadData;
        const std::uint32_t type = function == kMetaArc ? kEmrArc : function == kMetaPie ? kEmrPie : kEmrChord;
        // Reversed, the eight words give the box, then the start point, then the end point, with x
        // before y in both points.
        m_records.push_back(RecordWriter(type)
                                .Int(word(7)).Int(word(6)).Int(word(5)).Int(word(4))
                                .Int(word(3)).Int(word(2)).Int(word(1)).Int(word(0))
                                .Take());
        return 0;
    }
    case kMetaPolygon:
    case kMetaPolyline: {
        if (!need(2))
            return kBadData;
        const std::int16_t count = word(0);
        // The count is signed, and a negative one must be refused before the cast turns it into a
        // huge size. Three points need 2 + 12 = 14 bytes.
        if (count < 0 || !need(2 + 4 * static_cast<std::size_t>(count)))
            return kBadData;
        // Points in a list are already stored x first, so unlike single coordinates they are
        // copied in order and stay 16 bits wide.
        RecordWriter w(function == kMetaPolygon ? kEmrPolygon16 : kEmrPolyline16);
        WriteBounds(w, p + 2, static_cast<std::size_t>(count));
        w.UInt(static_cast<std::uint32_t>(count));
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            w.Short(I16(p + 2 + 4 * i)).Short(I16(p + 4 + 4 * i));
        m_records.push_back(w.Take());
        return 0;
    }
    case kMetaPolyPolygon: {
        if (!need(2))
            return kBadData;
        const std::size_t polygons = U16(p);
        if (!need(2 + 2 * polygons))
            return kBadData;
        // At most 65535 counts of at most 65535 are added, which still fits in 32 bits.
        std::size_t total = 0;
        for (std::size_t i = 0; i < polygons; ++i)
            total += U16(p + 2 + 2 * i);
        const BYTE* points = p + 2 + 2 * polygons;
        // Dividing the bytes left avoids multiplying the total by 4, which could overflow. Two
        // polygons of 3 and 4 points have their points at byte 6 and need 28 bytes from there, 34
        // in all.
        if ((size - 2 - 2 * polygons) / 4 < total)
            return kBadData;
        RecordWriter w(kEmrPolyPolygon16);
        WriteBounds(w, points, total);
        w.UInt(static_cast<std::uint32_t>(polygons)).UInt(static_cast<std::uint32_t>(total));
        // The counts are widened to 32 bits and must come before the points, which follow as one
        // unbroken list.
        for (std::size_t i = 0; i < polygons; ++i)
            w.UInt(U16(p + 2 + 2 * i));
        for (std::size_t i = 0; i < total; ++i)
            w.Short(I16(points + 4 * i)).Short(I16(points + 4 * i + 2));
        m_records.push_back(w.Take());
        return 0;
    }
    case kMetaSelectObject:
    case kMetaDeleteObject: {
        if (!need(2))
            return kBadData;
        const std::size_t slot = U16(p);
        // Only a slot in use is freed, so deleting the same object twice does not queue its slot
        // twice and hand it to two objects. Its region goes too; otherwise a later object in the
        // slot could be selected as a clip with the old rectangles.
        if (function == kMetaDeleteObject && slot < m_slots.size() && m_slots[slot]) {
            m_slots[slot] = false;
            m_freeSlots.push(slot);
            m_regions.erase(slot);
        }
        // Enhanced object indexes start at 1.
        m_records.push_back(RecordWriter(function == kMetaSelectObject ? kEmrSelectObject : kEmrDeleteObject)
                                .UInt(static_cast<std::uint32_t>(slot + 1)).Take());
        return 0;
    }
    case kMetaCreatePenIndirect: {
        if (!need(10))
            return kBadData;
        const int slot = AddObjectSlot();
        if (slot < 0)
            return kBadData;
        // Style, the two width words and the colour at byte 6. The width is stored x first, so
        // these words are not reversed.
        m_records.push_back(RecordWriter(kEmrCreatePen)
                                .UInt(static_cast<std::uint32_t>(slot + 1))
                                .UInt(U16(p)).Int(word(1)).Int(word(2)).UInt(U32(p + 6))
                                .Take());
        return 0;
    }
    case kMetaCreateBrushIndirect: {
        if (!need(8))
            return kBadData;
        const int slot = AddObjectSlot();
        if (slot < 0)
            return kBadData;
        // The colour lies between two words, at byte 2, so it is read as a whole and the hatch
        // after it at byte 6.
        m_records.push_back(RecordWriter(kEmrCreateBrushIndirect)
                                .UInt(static_cast<std::uint32_t>(slot + 1))
                                .UInt(U16(p)).UInt(U32(p + 2)).UInt(U16(p + 6))
                                .Take());
        return 0;
    }
    case kMetaCreateFontIndirect: {
        // Height, width, escapement, orientation, weight, eight bytes, then the face name.
        constexpr std::size_t kFixed = 18, kFaceBytes = 32;
        if (!need(kFixed))
            return kBadData;
        const int slot = AddObjectSlot();
        if (slot < 0)
            return kBadData;
        RecordWriter w(kEmrExtCreateFontIndirectW);
        w.UInt(static_cast<std::uint32_t>(slot + 1));
        for (std::size_t i = 0; i < 5; ++i)
            w.Int(word(i));
        // These eight bytes have the same order in both forms and are copied as two 32-bit words.
        w.UInt(U32(p + 10)).UInt(U32(p + 14));
        // The face name's 8-bit characters become the code units they stand for.
        std::string name;
        // The name ends at a zero byte, after 32 characters or where the record ends, so a name
        // without a terminator is not read past the parameters.
        for (std::size_t i = 0; i < kFaceBytes && kFixed + i < size && p[kFixed + i]; ++i)
            name.push_back(static_cast<char>(p[kFixed + i]));
        std::u16string face = Utf8ToUtf16(Cp1252ToUtf8(name));
        // Bringing the name to exactly 32 units fills the rest with zeros and lets the loop below
        // read units in pairs without a bounds check.
        face.resize(kFaceBytes, u'\0');
        // Two units go into one 32-bit word, the first in the low half: "Ar" becomes 0x00720041.
        for (std::size_t i = 0; i < kFaceBytes; i += 2)
            w.UInt(static_cast<std::uint32_t>(face[i]) | static_cast<std::uint32_t>(face[i + 1]) << 16);
        m_records.push_back(w.Take());
        return 0;
    }
    case kMetaTextOut:
    case kMetaExtTextOut: {
        // TEXTOUT: count, the characters (padded to a word), y, x. EXTTEXTOUT: y, x, count,
        // options, the box when the options name one, the characters.
        std::size_t count = 0, at = 0;
        std::int32_t x = 0, y = 0;
        std::uint32_t options = 0;
        std::array<std::int32_t, 4> box{};
        if (function == kMetaTextOut) {
            if (!need(2))
                return kBadData;
            count = U16(p);
            at = 2;
            // Where the position follows the padded characters: a count of 5 takes 6 bytes, so y
            // is at byte 8, x at 10, and 12 bytes are needed.
            const std::size_t after = at + ((count + 1) & ~std::size_t{1});
            if (!need(after + 4))
                return kBadData;
            y = I16(p + after);
            x = I16(p + after + 2);
        } else {
            constexpr std::uint16_t kBoxOptions = 0x0006;   // opaque, clipped
            if (!need(8))
                return kBadData;
            y = word(0);
            x = word(1);
            count = U16(p + 4);
            options = U16(p + 6);
            at = 8;
            // The box is present only if one of these options is set. It fills words 4 to 7 in the
            // order left, top, right, bottom and moves the characters from byte 8 to 16.
            if (options & kBoxOptions) {
                if (!need(16))
                    return kBadData;
                for (std::size_t i = 0; i < 4; ++i)
                    box[i] = word(4 + i);
                at = 16;
            }
            if (!need(at + count))
                return kBadData;
        }
        if (!need(at + count))
            return kBadData;
        // Bounds, graphics mode, scales, then the text's own record: reference point, count,
        // where the characters start (from the record's type), options, box, no spacing.
        constexpr std::uint32_t kCompatible = 1, kStringOffset = 76;
        RecordWriter w(kEmrExtTextOutA);
        w.Int(0).Int(0).Int(-1).Int(-1).UInt(kCompatible).UInt(0).UInt(0);
        w.Int(x).Int(y).UInt(static_cast<std::uint32_t>(count)).UInt(kStringOffset).UInt(options);
        for (std::int32_t v : box)
            w.Int(v);
        w.UInt(0);
        // Characters are packed four to a 32-bit word and the last word is filled with zeros: a
        // count of 5 makes two words. The count written above stays 5, so the filling is not text.
        for (std::size_t i = 0; i < count; i += 4) {
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < 4 && i + k < count; ++k)
                v |= static_cast<std::uint32_t>(p[at + i + k]) << (8 * k);
            w.UInt(v);
        }
        m_records.push_back(w.Take());
        return 0;
    }
    case kMetaStretchDib:
    case kMetaDibStretchBlt:
    case kMetaDibBitBlt:
        return ConvertPicture(function, p, size);
    case kMetaCreateRegion: {
        // The slot is taken before the region is examined, so even a region kept as none leaves
        // the indexes of later objects right.
        const int slot = AddObjectSlot();
        if (slot < 0)
            return kBadData;
        // The region's scans: a band of rows each, with the left and right ends of its runs. A
        // region that does not hold together is kept as none.
        constexpr std::size_t kHead = 22, kScanCountAt = 10;
        // The format gives a region's size in 16 bits: a longer one is none.
        constexpr std::size_t kMaxRegionBytes = 0x7FFF;
        std::vector<RECT> rects;
        if (need(kHead) && size <= kMaxRegionBytes) {
            std::size_t at = kHead;
            const std::size_t scans = U16(p + kScanCountAt);
            bool whole = true;
            for (std::size_t i = 0; whole && i < scans; ++i) {
                whole = need(at + 6);
                if (!whole)
                    break;
                // The count is of row ends, not runs, so it must be even. The scan takes 6 bytes,
                // the ends, and a closing word: one run means a count of 2 and 12 bytes.
                const std::size_t count = U16(p + at);
                const LONG top = I16(p + at + 2), bottom = I16(p + at + 4);
                whole = count % 2 == 0 && need(at + 6 + 2 * count + 2);
                for (std::size_t k = 0; whole && k < count; k += 2) {
                    const LONG left = I16(p + at + 6 + 2 * k), right = I16(p + at + 8 + 2 * k);
                    // Runs without width or height cover nothing and are left out; they do not
                    // make the region bad.
                    if (left < right && top < bottom)
                        rects.push_back(RECT{left, top, right, bottom});
                }
                at += 6 + 2 * count + 2;
            }
            // One bad scan discards the rectangles already gathered, so a clip is not set from
            // part of a region.
            if (!whole)
                rects.clear();
        }
        m_regions[static_cast<std::size_t>(slot)] = std::move(rects);
        return 0;
    }
    case kMetaSelectClipRegion: {
        // As the enhanced clip region: its data's size, the mode (copy), the region's header
        // (size, kind, count, size of the rectangles, bounds) and its rectangles.
        if (!need(2))
            return kBadData;
        // A slot that holds no region, or one kept as none, adds no record and is not an error;
        // the clip in force stays as it was.
        const auto found = m_regions.find(U16(p));
        if (found == m_regions.end() || found->second.empty())
            return 0;
        const std::vector<RECT>& rects = found->second;
        constexpr std::uint32_t kRgnCopy = 5, kRgnHeaderSize = 32, kRgnRectangles = 1;
        // Starting from the first rectangle is possible because an empty region has returned
        // above.
        RECT bounds = rects.front();
        for (const RECT& r : rects) {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
        const auto count = static_cast<std::uint32_t>(rects.size());
        RecordWriter w(kEmrClipRegion);
        // The size covers the 32-byte region header and 16 bytes for each rectangle, so two
        // rectangles give 64. The region's length limit keeps the count far too small for this to
        // overflow.
        w.UInt(kRgnHeaderSize + 16 * count).UInt(kRgnCopy);
        w.UInt(kRgnHeaderSize).UInt(kRgnRectangles).UInt(count).UInt(16 * count);
        w.Int(bounds.left).Int(bounds.top).Int(bounds.right).Int(bounds.bottom);
        for (const RECT& r : rects)
            w.Int(r.left).Int(r.top).Int(r.right).Int(r.bottom);
        m_records.push_back(w.Take());
        return 0;
    }
    case kMetaCreatePalette:
    case kMetaCreatePatternBrush:
    case kMetaDibCreatePatternBrush:
        // Objects without an enhanced counterpart here still take their slot, so the indexes
        // of later objects stay right.
        return AddObjectSlot() < 0 ? kBadData : 0;
    // A function not listed here is passed over without a record, so an unknown one does not
    // refuse the file.
    default:
        return 0;
    }
}

// Picks the field offsets by function, works out where the bitmap's header and colours end and its
// bits begin, and writes both parts behind a fixed block of fields.
int CMetafileReader::ConvertPicture(std::uint16_t function, const BYTE* p, std::size_t size)
{
    const PictureLayout& layout = function == kMetaStretchDib      ? kStretchDibLayout
                                  : function == kMetaDibStretchBlt ? kDibStretchBltLayout
                                                                   : kDibBitBltLayout;
    if (size < layout.dib)
        return kBadData;
    // Takes a byte offset, unlike the helper of the same name in ConvertWindowsRecord, which takes
    // a word index.
    auto word = [p](std::size_t at) { return static_cast<std::int32_t>(I16(p + at)); };
    const std::int32_t hDest = word(layout.height), wDest = word(layout.width);
    const std::int32_t yDest = word(layout.y), xDest = word(layout.x);
    // The other two transfers carry no usage word, and 0 stands for a table of RGB colours.
    const std::uint32_t usage = function == kMetaStretchDib ? U16(p + kStretchDibUsage) : 0;
    const std::size_t dib = layout.dib;
    // A transfer without a bitmap (a pattern fill) draws nothing here.
    constexpr std::size_t kInfoHeader = 40;
    if (size - dib < kInfoHeader)
        return 0;
    const BYTE* bmi = p + dib;
    // Fields of the bitmap's information header.
    constexpr std::size_t kWidthAt = 4, kHeightAt = 8, kBitCountAt = 14, kCompressionAt = 16, kColoursUsedAt = 32;
    const std::size_t headerSize = U32(bmi), available = size - dib;
    const auto width = static_cast<std::int32_t>(U32(bmi + kWidthAt));
    const auto height = static_cast<std::int32_t>(U32(bmi + kHeightAt));
    const std::uint16_t bitCount = U16(bmi + kBitCountAt);
    const std::uint32_t compression = U32(bmi + kCompressionAt), coloursUsed = U32(bmi + kColoursUsedAt);
    constexpr std::uint32_t kBitFields = 3, kMaskBytes = 12;
    constexpr std::uint16_t kMaxIndexedBits = 8;
    // A negative height marks rows stored top down and is allowed. INT32_MIN is refused because it
    // has no positive counterpart for the negation below.
    if (headerSize < kInfoHeader || headerSize > available || width <= 0 || height == 0 || height == INT32_MIN)
        return kBadData;
    std::uint64_t table = 0;
    // Up to 8 bits per pixel, a count of 0 means a full table: 4 bits give 16 entries. Above that,
    // 0 means no table.
    if (bitCount <= kMaxIndexedBits)
        table = coloursUsed ? coloursUsed : (std::uint64_t{1} << bitCount);
    else
        table = coloursUsed;
    // The three colour masks follow a 40-byte header only; longer headers hold them inside. The
    // sum is in 64 bits so a huge colour count cannot wrap past the check below. A 4-bit bitmap
    // with a full table gives 40 + 64 = 104.
    const std::uint64_t infoSize = headerSize + 4 * table + (compression == kBitFields && headerSize == kInfoHeader ? kMaskBytes : 0);
    // Equal is refused too, since no byte would be left for the pixels.
    if (infoSize >= available)
        return kBadData;
    const std::uint32_t cbBmi = static_cast<std::uint32_t>(infoSize);
    const std::uint32_t cbBits = static_cast<std::uint32_t>(available - infoSize);
    // Bounds, destination, source origin and size, header and bits places, usage, operation,
    // destination size, then the bitmap (offsets from the record's start).
    constexpr std::uint32_t kFixed = 80, kSourceCopy = 0x00CC0020;
    RecordWriter w(kEmrStretchDIBits);
    w.Int(xDest).Int(yDest).Int(xDest + wDest).Int(yDest + hDest);
    // The source size is the height without its sign; the copied bitmap header keeps the sign,
    // which still tells the row order.
    w.Int(xDest).Int(yDest).Int(0).Int(0).Int(width).Int(height < 0 ? -height : height);
    w.UInt(kFixed).UInt(cbBmi).UInt(kFixed + cbBmi).UInt(cbBits).UInt(usage).UInt(kSourceCopy).Int(wDest).Int(hDest);
    CEmfRecord record = w.Take();
    // Header, colours and bits lie together in the source, so one copy serves both offsets. It
    // comes after Take, so the padding to whole 32-bit words has to be done again here; cbBits
    // does not count it.
    record.data.insert(record.data.end(), bmi, bmi + available);
    while (record.data.size() % 4)
        record.data.push_back(0);
    m_records.push_back(std::move(record));
    return 0;
}
