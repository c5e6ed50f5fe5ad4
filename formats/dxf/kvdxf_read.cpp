// The DXF reader's lines, groups, HEADER section and section loop.
#include <algorithm>
#include <charconv>
#include <new>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <unordered_set>

#include "formats/dxf/kvdxf.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "foundation/parsevalue.h"
#include "platform/base/carchive.h"
#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shape.h"

IMPLEMENT_DYNAMIC(CKVDXF, CKVFileType)

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
// Precision ids by decimals: 0..7 decimals, and the fallback.
constexpr int kPrecisionFirst = 30000;
constexpr int kPrecisionMaxDecimals = 7;
constexpr int kPrecisionDefault = 30002;
// The first release whose text is UTF-8.
constexpr const char* kUtf8Release = "AC1021";

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Whole numbers: blanks around a sign and digits, within 32 bits.
bool ParseInteger(std::string_view s, int& out)
{
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v > 2147483647LL || v < -2147483647LL)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Reals beyond the program's coordinate limit (the float range, which every transform keeps to)
// are refused as they are read; what scaling or an insert carries past it is refused with the
// shape (AddImportedShape).
constexpr double kMaxRealValue = kMaxFloatValue;

// Reals: the decimal and exponent forms, then the mixed-number form; never a non-finite value.
bool ParseReal(std::string_view s, double& out)
{
    std::string_view t = Trimmed(s);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0.0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxRealValue)
            return false;
        out = v;
        return true;
    }
    // The mixed form (1-1/2) holds nothing but digits, blanks, signs, points and strokes.
    if (t.empty() || t.find_first_not_of("0123456789 \t+-./") != std::string_view::npos)
        return false;
    int error = 0;
    v = ParseMixedNumber(CString(std::string(s)), &error);
    if (error != 0 || !std::isfinite(v) || std::fabs(v) > kMaxRealValue)
        return false;
    out = v;
    return true;
}

enum class CodeClass { kPoint, kReal, kInt, kLong, kText };

CodeClass ClassOf(int c)
{
    if ((c >= 10 && c <= 19) || (c >= 210 && c <= 218) || (c >= 1010 && c <= 1039))
        return CodeClass::kPoint;
    if ((c >= 38 && c <= 59) || (c >= 140 && c <= 147) || (c >= 1040 && c <= 1059))
        return CodeClass::kReal;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 280 && c <= 289) || (c >= 1060 && c <= 1068))
        return CodeClass::kInt;
    if ((c >= 90 && c <= 99) || c == 1071)
        return CodeClass::kLong;
    return CodeClass::kText;
}

// \U+XXXX escapes of the format become the characters they name.
std::string DecodeEscapes(const std::string& s)
{
    if (s.find("\\U+") == std::string::npos && s.find("\\u+") == std::string::npos)
        return s;
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned cp = 0;
        bool escape = i + 7 <= s.size() && s[i] == '\\' && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+';
        if (escape) {
            auto [end, ec] = std::from_chars(s.data() + i + 3, s.data() + i + 7, cp, 16);
            escape = ec == std::errc() && end == s.data() + i + 7 && cp != 0 && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (!escape) {
            out += s[i++];
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        i += 7;
    }
    return out;
}

// A code page named by $DWGCODEPAGE ("ANSI_1251", "ansi_936" ...) to UTF-8; Windows-1252 when
// the page is unknown or the bytes do not belong to it.
std::string FromCodePage(const std::string& page, const std::string& bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return bytes;
    std::string number;
    for (char c : page)
        if (c >= '0' && c <= '9')
            number += c;
    if (number.empty() || number == "1252")
        return Cp1252ToUtf8(bytes);
    const std::string name = "CP" + number;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Cp1252ToUtf8(bytes);
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0)
        return Cp1252ToUtf8(bytes);
    out.resize(out.size() - outLeft);
    return out;
}

std::unordered_set<int> LayerIds(const CLayerList& layers)
{
    std::unordered_set<int> ids;
    for (POSITION pos = layers.GetHeadPosition(); pos;)
        if (const CLayer* layer = layers.GetNextLayer(pos))
            ids.insert(layer->m_id);
    return ids;
}

std::unordered_set<int> LineTypeIds(const CLineTypeList& types)
{
    std::unordered_set<int> ids;
    for (POSITION pos = types.GetHeadPosition(); pos;)
        if (const auto* type = static_cast<const CLineType*>(types.GetNext(pos)))
            ids.insert(type->m_id);
    return ids;
}

// Deletes the line types with these ids in one walk of the list.
void DeleteLineTypes(CLineTypeList& types, const std::unordered_set<int>& ids)
{
    if (ids.empty())
        return;
    for (POSITION pos = types.GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* type = static_cast<CLineType*>(types.GetNext(pos));
        if (type && ids.count(type->m_id)) {
            types.RemoveAt(here);
            delete type;
        }
    }
}
}  // namespace

int CKVDXF::PrecisionFromDecimals(int decimals)
{
    return decimals >= 0 && decimals <= kPrecisionMaxDecimals ? kPrecisionFirst + decimals : kPrecisionDefault;
}

CKVDXF::CKVDXF()
{
    ResetReader();
    m_noBrush.SetNone();
    m_invisiblePen.SetInvisible();
}

CKVDXF::~CKVDXF() { EmptyTables(); }

void CKVDXF::ResetReader()
{
    m_px = m_py = m_pz = 0.0;
    m_real = 0.0;
    m_int = m_long = 0;
    m_text.clear();
    m_code = m_pushedCode = -1;
    m_pushed = false;
    m_groupHeld = false;
    m_pen.SetDefault();
    m_ltScale = 1.0;
    m_linearPrecision = kPrecisionDefault;
    m_angularPrecision = kPrecisionFirst;
    m_layer0Id = 0;
    m_inBlock = false;
    m_viewportSeen = false;
    m_vpScale = 1.0;
    m_vpOffset = CDPoint();
    m_vpCentre = CDPoint();
    m_vpTwist = 0.0;
    m_aborted = false;
    m_utf8 = false;
    m_codePage.clear();
    m_insertedParts = 0;
    m_cycleCut = false;
    m_headerDimStyle = CDXFDimStyle();
    ResetEntity();
}

void CKVDXF::EmptyTables()
{
    m_lineTypes.clear();
    m_layers.clear();
    m_dimStyles.clear();
    m_blocks.clear();
    m_attDefs.clear();
    m_lineTypeByName.clear();
    m_layerByName.clear();
    m_blockByName.clear();
    m_dimStyleByName.clear();
    m_attDefByTag.clear();
    m_pendingInserts.clear();
}

CString CKVDXF::TextOf(const std::string& bytes) const
{
    std::string s = m_utf8 ? bytes : FromCodePage(m_codePage, bytes);
    return CString(DecodeEscapes(s));
}

int CKVDXF::ReadFileLine(CArchive& ar, std::string& out)
{
    out.clear();
    if (m_position >= m_fileLength)
        return kDxfEndOfFile;
    for (;;) {
        if (m_bufferPos == m_bufferEnd) {
            const std::uint64_t left = m_fileLength - m_position;
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadChunk));
            if (m_buffer.size() < want)
                m_buffer.resize(want);
            const UINT got = want ? ar.Read(m_buffer.data(), static_cast<UINT>(want)) : 0;
            if (got == 0) {
                // The file is shorter than it claimed: treat it as ending here.
                m_fileLength = m_position;
                return out.empty() ? kDxfEndOfFile : 0;
            }
            m_bufferPos = 0;
            m_bufferEnd = got;
        }
        const char* begin = m_buffer.data() + m_bufferPos;
        const char* end = m_buffer.data() + m_bufferEnd;
        const char* nl = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        const char* stop = nl ? nl : end;
        // Carriage returns are dropped wherever they stand.
        for (const char* p = begin; p != stop;) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
            const char* run = cr ? cr : stop;
            out.append(p, static_cast<std::size_t>(run - p));
            p = cr ? cr + 1 : stop;
        }
        const std::size_t used = static_cast<std::size_t>(stop - begin) + (nl ? 1 : 0);
        m_bufferPos += used;
        m_position += used;
        if (nl || m_position >= m_fileLength)
            return 0;
    }
}

int CKVDXF::Poll()
{
    int flag = m_aborted ? 1 : 0;
    if (!m_aborted && m_abortMode != 0)
        PollAbort(m_abortMode, &flag);
    m_aborted = flag != 0;
    return m_aborted ? kDxfImportAborted : 0;
}

int CKVDXF::ReadCode(CArchive& ar, int& code)
{
    if (m_pushed) {
        m_pushed = false;
        code = m_pushedCode;
        return 0;
    }
    if (const int r = ReadFileLine(ar, m_line); r != 0)
        return r;
    if (!ParseInteger(m_line, code)) {
        if (const int r = Poll(); r != 0)
            return r;
        return kDxfInvalidValue;
    }
    // A code the format does not define cannot say how its value is to be read.
    if (code < 0 || code > kMaxGroupCode)
        return kDxfGroupCodeUnknown;
    return 0;
}

int CKVDXF::ReadValue(CArchive& ar, int code)
{
    if (const int r = ReadFileLine(ar, m_line); r != 0)
        return r;
    switch (ClassOf(code)) {
    case CodeClass::kReal:
        return ParseReal(m_line, m_real) ? 0 : kDxfInvalidValue;
    case CodeClass::kInt:
        return ParseInteger(m_line, m_int) ? 0 : kDxfInvalidValue;
    case CodeClass::kLong: {
        double v = 0.0;
        if (!ParseReal(m_line, v) || std::fabs(v) > 2147483647.0)
            return kDxfInvalidValue;
        m_long = static_cast<int>(v);
        return Poll();
    }
    case CodeClass::kText:
        m_text.swap(m_line);
        return 0;
    case CodeClass::kPoint:
        break;
    }
    if (!ParseReal(m_line, m_px))
        return kDxfInvalidValue;
    int next = 0;
    if (const int r = ReadCode(ar, next); r != 0)
        return r;
    if (next != code + 10)
        return kDxfGroupCodeUnknown;
    if (const int r = ReadFileLine(ar, m_line); r != 0)
        return r;
    if (!ParseReal(m_line, m_py))
        return kDxfInvalidValue;
    if (const int r = ReadCode(ar, next); r != 0)
        return r;
    if (next == code + 20) {
        if (const int r = ReadFileLine(ar, m_line); r != 0)
            return r;
        if (!ParseReal(m_line, m_pz))
            return kDxfInvalidValue;
    } else {
        // A point without its z lies in the plane: no z of an earlier point carries over.
        m_pz = 0.0;
        m_pushedCode = next;
        m_pushed = true;
    }
    return Poll();
}

int CKVDXF::ReadGroup(CArchive& ar)
{
    int code = 0;
    if (const int r = ReadCode(ar, code); r != 0)
        return r;
    m_code = code;
    return ReadValue(ar, code);
}

int CKVDXF::Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
                   const CShapePen& pen, const CShapeBrush& brush)
{
    ResetReader();
    EmptyTables();
    m_target = target;
    m_targetList = &target->m_shapes;
    m_callerLayerId = layerId;
    m_layerId = layerId;
    m_pen.CopyFrom(pen);
    m_docBrush.CopyFrom(brush);
    m_position = 0;
    m_fileLength = fileLength;
    m_bufferPos = m_bufferEnd = 0;
    m_scaleFactor = scalePercent / 100.0;
    m_unitFactor = m_mmFlag ? 1.0 : 25.4;
    m_skippedKinds.clear();
    const int shapesBefore = target->m_shapes.CountShapes();
    std::unordered_set<int> layersBefore, lineTypesBefore;
    try {
        layersBefore = LayerIds(target->m_layers);
        lineTypesBefore = LineTypeIds(target->m_lineTypes);
    } catch (const std::bad_alloc&) {
        m_target = nullptr;
        m_targetList = nullptr;
        return kDxfNoObject;
    }
    int result = 0;
    try {
        result = SectionLoop(ar);
        // Inserts read before their blocks are placed now that every block is read.
        if (result == 0 || result == kDxfEndOfFile)
            if (const int r = PlacePendingInserts(); r != 0)
                result = r;
        // A file that breaks off keeps what was read before its end: the user is asked whether
        // to go on with it.
        if (result == 0 || result == kDxfImportAborted || result == kDxfEndOfFile)
            Prune();
    } catch (const std::bad_alloc&) {
        result = kDxfNoObject;
    } catch (const CMemoryException&) {
        // A list that could not grow.
        result = kDxfNoObject;
    }
    if (result != 0 && result != kDxfImportAborted && result != kDxfEndOfFile) {
        // A file that breaks a rule is refused whole: the shapes, layers and line types it added
        // go again, and nothing the drawing had before is pruned.
        for (int extra = target->m_shapes.CountShapes() - shapesBefore; extra > 0; --extra)
            delete target->m_shapes.RemoveLastShape();
        std::unordered_set<int> addedLayers;
        for (const int id : LayerIds(target->m_layers))
            if (!layersBefore.count(id))
                addedLayers.insert(id);
        target->m_layers.DeleteByIds(addedLayers);
        std::unordered_set<int> addedLineTypes;
        for (const int id : LineTypeIds(target->m_lineTypes))
            if (!lineTypesBefore.count(id))
                addedLineTypes.insert(id);
        DeleteLineTypes(target->m_lineTypes, addedLineTypes);
    } else if (result == 0 && m_cycleCut) {
        result = kDxfBlockLoopCut;
    }
    EmptyTables();
    m_target = nullptr;
    m_targetList = nullptr;
    return result;
}

double CKVDXF::UnitSize(int units)
{
    // Millimetres of each unit the head may name. Inches and millimetres are left to the
    // import's own choice, which offers the file's; unitless files too.
    switch (units) {
    case 2: return 304.8;                   // feet
    case 3: return 1609344.0;               // miles
    case 5: return 10.0;                    // centimetres
    case 6: return 1000.0;                  // metres
    case 7: return 1e6;                     // kilometres
    case 8: return 25.4e-6;                 // microinches
    case 9: return 0.0254;                  // mils
    case 10: return 914.4;                  // yards
    case 11: return 1e-7;                   // angstroms
    case 12: return 1e-6;                   // nanometres
    case 13: return 1e-3;                   // microns
    case 14: return 100.0;                  // decimetres
    case 15: return 1e4;                    // decametres
    case 16: return 1e5;                    // hectometres
    case 17: return 1e12;                   // gigametres
    case 18: return 1.495978707e14;         // astronomical units
    case 19: return 9.4607304725808e18;     // light years
    case 20: return 3.08567758149137e19;    // parsecs
    case 21: return 1200.0 / 3937.0 * 1000.0;         // US survey feet
    case 22: return 100.0 / 3937.0 * 1000.0;          // US survey inches
    case 23: return 3600.0 / 3937.0 * 1000.0;         // US survey yards
    case 24: return 6336000.0 / 3937.0 * 1000.0;      // US survey miles
    default: return 0.0;
    }
}

int CKVDXF::HeaderUnits(CArchive& ar, std::uint64_t fileLength)
{
    CKVDXF reader;
    reader.m_fileLength = fileLength;
    // The head comes first: the look ends at the first section that is not it.
    for (;;) {
        if (reader.ReadGroup(ar) != 0)
            return -1;
        if (reader.IsCode0("EOF"))
            return -1;
        if (!reader.IsCode0("SECTION"))
            continue;
        if (reader.ReadGroup(ar) != 0 || reader.m_code != 2 || reader.m_text != "HEADER")
            return -1;
        break;
    }
    for (;;) {
        if (reader.ReadGroup(ar) != 0)
            return -1;
        // An ENDSEC that variables follow is not the head's end.
        if (reader.IsCode0("ENDSEC") && (reader.ReadGroup(ar) != 0 || reader.m_code != 9))
            return -1;
        if (reader.m_code == 9 && reader.m_text == "$INSUNITS") {
            if (reader.ReadGroup(ar) != 0 || reader.m_code != 70)
                return -1;
            return reader.m_int;
        }
    }
}

int CKVDXF::SectionLoop(CArchive& ar)
{
    for (;;) {
        if (m_groupHeld)
            m_groupHeld = false;
        else if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code != 0)
            continue;
        if (m_text == "EOF")
            return 0;
        if (m_text != "SECTION")
            continue;
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code != 2)
            continue;
        int r = 0;
        if (m_text == "HEADER")
            r = ReadHeader(ar);
        else if (m_text == "TABLES")
            r = ReadTables(ar);
        else if (m_text == "BLOCKS")
            r = ReadBlocks(ar);
        else if (m_text == "ENTITIES")
            r = ReadEntities(ar);
        if (r != 0)
            return r;
    }
}

int CKVDXF::ReadDimVariable(CArchive& ar, const std::string& name, bool& handled)
{
    const CDXFDimStyle::Field* field = CDXFDimStyle::FieldOfVariable(name);
    handled = field != nullptr;
    if (!field)
        return 0;
    if (const int r = ReadGroup(ar); r != 0)
        return r;
    if (m_code != field->headerCode)
        return kDxfGroupCodeUnknown;
    switch (field->kind) {
    case CDXFDimStyle::kText:
        m_headerDimStyle.m_texts[static_cast<std::size_t>(field->index)] = m_text;
        break;
    case CDXFDimStyle::kReal:
        m_headerDimStyle.m_reals[static_cast<std::size_t>(field->index)] = m_real;
        break;
    case CDXFDimStyle::kInt:
        m_headerDimStyle.m_ints[static_cast<std::size_t>(field->index)] = m_int;
        break;
    }
    return 0;
}

int CKVDXF::ReadHeader(CArchive& ar)
{
    bool haveGroup = false;
    for (;;) {
        if (!haveGroup) {
            const int r = ReadGroup(ar);
            if (r == kDxfEndOfFile)
                return r;
            if (r != 0)
                continue;   // a bad value inside the header is passed over
        }
        haveGroup = false;
        if (IsCode0("ENDSEC")) {
            // Variables after it mean a stray ENDSEC: the head goes on. Any other group
            // belongs to the section loop.
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            if (m_code != 9) {
                m_groupHeld = true;
                return 0;
            }
        }
        if (m_code != 9)
            continue;
        const std::string name = m_text;
        auto expect = [&](int code) -> int {
            const int r = ReadGroup(ar);
            if (r == kDxfEndOfFile)
                return r;
            if (r != 0)
                return -1;
            if (IsCode0("ENDSEC"))
                return kDxfGroupCodeUnknown;
            return m_code == code ? 0 : -1;
        };
        int r = 0;
        if (name == "$LTSCALE") {
            r = expect(40);
            if (r == 0)
                m_ltScale = m_real;
        } else if (name == "$LUPREC" || name == "$AUPREC") {
            r = expect(70);
            if (r == 0)
                (name == "$LUPREC" ? m_linearPrecision : m_angularPrecision) = PrecisionFromDecimals(m_int);
        } else if (name == "$INSUNITS") {
            r = expect(70);
            if (r == 0)
                if (const double size = UnitSize(m_int); size > 0.0)
                    m_unitFactor = size;
        } else if (name == "$ACADVER") {
            r = expect(1);
            if (r == 0)
                m_utf8 = m_text.size() == 6 && m_text.compare(0, 2, "AC") == 0 && m_text >= kUtf8Release;
        } else if (name == "$DWGCODEPAGE") {
            r = expect(3);
            if (r == 0)
                m_codePage = m_text;
        } else if (CDXFDimStyle::FieldOfVariable(name)) {
            bool handled = false;
            r = ReadDimVariable(ar, name, handled);
            if (r == kDxfGroupCodeUnknown && IsCode0("ENDSEC"))
                return r;
            if (r == kDxfEndOfFile)
                return r;
            r = r != 0 ? -1 : 0;
        } else {
            // Another variable: its value groups pass by this loop.
            continue;
        }
        if (r == kDxfEndOfFile || r == kDxfGroupCodeUnknown)
            return r;
    }
}

void CKVDXF::Prune()
{
    if (!m_target)
        return;
    // Several records may stand for one layer or line type (two entries of one name, two of
    // one pattern): an id goes only when no record holding it was used.
    std::unordered_set<int> usedTypes, unusedTypes;
    for (const auto& lt : m_lineTypes)
        (lt->m_used ? usedTypes : unusedTypes).insert(lt->m_id);
    std::unordered_set<int> prunedTypes;
    for (const int id : unusedTypes)
        if (!usedTypes.count(id) && id >= kLineTypeFirstAddedId)
            prunedTypes.insert(id);
    DeleteLineTypes(m_target->m_lineTypes, prunedTypes);
    std::unordered_set<int> usedLayers, unusedLayers;
    for (const auto& layer : m_layers)
        (layer->m_used ? usedLayers : unusedLayers).insert(layer->m_id);
    for (const int id : usedLayers)
        unusedLayers.erase(id);
    m_target->m_layers.DeleteByIds(unusedLayers);
}
