#pragma once
// Metafiles read from their bytes. An enhanced metafile is taken record by record as it is; a
// Windows metafile, with or without the placeable header in front of it, is turned into the
// enhanced form: 16-bit coordinates become 32-bit ones, the records that draw get their enhanced
// counterparts, and the objects the file creates get the table indexes the enhanced records
// name. Records the enhanced form has no counterpart for are left out.
//
// The bytes come from outside: every record is checked against the data before it is read,
// and a count that does not fit the record refuses the whole file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

// The enhanced record types the reader makes or passes on (the published record numbers).
enum EmfRecordType : std::uint32_t {
    kEmrHeader = 1,
    kEmrPolyBezier = 2,
    kEmrPolygon = 3,
    kEmrPolyline = 4,
    kEmrPolyBezierTo = 5,
    kEmrPolyLineTo = 6,
    kEmrPolyPolyline = 7,
    kEmrPolyPolygon = 8,
    kEmrSetWindowExtEx = 9,
    kEmrSetWindowOrgEx = 10,
    kEmrSetViewportExtEx = 11,
    kEmrSetViewportOrgEx = 12,
    kEmrEof = 14,
    kEmrSetMapMode = 17,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetRop2 = 20,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrSetBkColor = 25,
    kEmrMoveToEx = 27,
    kEmrSaveDC = 33,
    kEmrRestoreDC = 34,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrEllipse = 42,
    kEmrRectangle = 43,
    kEmrRoundRect = 44,
    kEmrArc = 45,
    kEmrChord = 46,
    kEmrPie = 47,
    kEmrLineTo = 54,
    kEmrStretchDIBits = 81,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutA = 83,
    kEmrExtTextOutW = 84,
    kEmrPolyBezier16 = 85,
    kEmrPolygon16 = 86,
    kEmrPolyline16 = 87,
    kEmrPolyBezierTo16 = 88,
    kEmrPolylineTo16 = 89,
    kEmrPolyPolyline16 = 90,
    kEmrPolyPolygon16 = 91,
};

// One record in the enhanced form: its type and the bytes after its type and size.
struct CEmfRecord {
    std::uint32_t type = 0;
    std::vector<BYTE> data;

    // Little-endian fields of the data; zero past its end (callers check Has first).
    bool Has(std::size_t offset, std::size_t size) const { return offset <= data.size() && size <= data.size() - offset; }
    std::int32_t Int32(std::size_t offset) const;
    std::uint32_t UInt32(std::size_t offset) const;
    std::int16_t Int16(std::size_t offset) const;
    float Float(std::size_t offset) const;
};

class CMetafileReader {
public:
    enum class Kind { kNone, kEnhanced, kWindows, kPlaceable };

    // The placeable header's signature and size, and the enhanced header's signature.
    static constexpr std::uint32_t kPlaceableSignature = 0x9AC6CDD7u;
    static constexpr std::size_t kPlaceableHeaderSize = 22;
    static constexpr std::uint32_t kEnhancedSignature = 0x464D4520u;   // " EMF"
    // Messages.
    static constexpr int kNotRecognised = 20142;    // "Metafile format not recognised"
    static constexpr int kEmpty = 20178;            // "File is empty!"
    static constexpr int kBadData = 20155;          // "Unexpected data format.  End of file reached."
    // The most objects a Windows metafile may keep at once (its header's count is a 16-bit value).
    static constexpr std::size_t kMaxWindowsObjects = 65535;

    // Reads the whole file; 0 or one of the messages above. Nothing is kept of a refused file.
    int Read(const BYTE* bytes, std::size_t size);

    Kind GetKind() const { return m_kind; }
    const std::vector<CEmfRecord>& Records() const { return m_records; }
    // The enhanced header's frame in hundredths of a millimetre (left, top, right, bottom).
    bool HasFrame() const { return m_hasFrame; }
    RECT Frame() const { return m_frame; }
    // The placeable header's box in logical units and its units per inch.
    RECT PlaceableBox() const { return m_box; }
    int UnitsPerInch() const { return m_unitsPerInch; }

private:
    int ReadEnhanced(const BYTE* bytes, std::size_t size);
    int ReadWindows(const BYTE* bytes, std::size_t size);
    int ConvertWindowsRecord(std::uint16_t function, const BYTE* params, std::size_t size);
    // A picture transfer of the Windows form as the enhanced STRETCHDIBITS.
    int ConvertPicture(std::uint16_t function, const BYTE* params, std::size_t size);
    int AddObjectSlot();
    void Clear();

    Kind m_kind = Kind::kNone;
    std::vector<CEmfRecord> m_records;
    bool m_hasFrame = false;
    RECT m_frame{};
    RECT m_box{};
    int m_unitsPerInch = 0;
    // Windows metafile objects take the lowest free slot; the enhanced records name the slot.
    // Freed slots wait in order, each once, so that finding one costs no walk over the table.
    std::vector<bool> m_slots;
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> m_freeSlots;
    // The rectangles of the regions in their slots (left, top, right, bottom), for a clip that
    // selects one.
    std::map<std::size_t, std::vector<RECT>> m_regions;
};
