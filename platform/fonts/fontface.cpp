/*
 * Finds the font file for a Windows font description with fontconfig, opens it with FreeType and
 * answers the GDI questions about glyphs and metrics from it. Everything is in font design units,
 * so one open face serves every text size and callers do the scaling. The first question about a
 * code loads its glyph and stores box, widths and outline in the face's table, and later ones read
 * that table. OpenShared keeps recently used faces open, so their tables survive from one layout
 * to the next.
 */
#include "platform/fonts/fontface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/codepage.h"

namespace {

// One FreeType instance for the program; faces are opened and closed by the text layouts on
// the interface thread.
FT_Library Library()
{
    // Initialised once, on first use. A failure is remembered as null and not tried again, and
    // CFontFace::Open then returns nothing.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

// How many faces OpenShared keeps open.
constexpr size_t kKeptFaces = 8;

// Windows weights run 100..900 like OpenType's; fontconfig has its own scale.
int FcWeightOf(LONG weight)
{
    // Weight 0 means "don't care" in a LOGFONT and is searched as normal.
    if (weight <= 0)
        weight = FW_NORMAL;
    return FcWeightFromOpenType(static_cast<int>(std::clamp<LONG>(weight, 1, 1000)));
}

struct FaceFile {
    std::string path;
    int index = 0;
};

// Fills in out only on success. Fontconfig answers with its nearest match, so an unknown family
// usually still yields a file, of another family; success does not show that the named face is
// installed.
BOOL FindFaceFile(const LOGFONT& description, FaceFile* out)
{
    if (!FcInit())
        return FALSE;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return FALSE;
    // The name may fill its whole array without a terminating zero, so its length is bounded by
    // the array.
    std::string family(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
    if (family.empty())
        family = "Arial";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightOf(description.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, description.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configured aliases and the defaults must be in the pattern before FcFontMatch, which
    // does not add them itself.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return FALSE;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool scalable = FcFalse;
    BOOL found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found && FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
        found = FALSE;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name belongs to the match, so it is copied before the match is destroyed.
        out->path = reinterpret_cast<const char*>(file);
        out->index = index;
    }
    FcPatternDestroy(match);
    return found;
}

// The Unicode character of a Windows-1252 code.
FT_ULong UnicodeOf(UINT code)
{
    // ASCII codes are the same in Windows-1252 and Unicode. The others pass through UTF-8: 0x80,
    // the euro sign, becomes U+20AC. A result of 0 means there is no character, and GlyphIndex
    // takes it as a missing glyph.
    if (code < 0x80)
        return code;
    const char byte = static_cast<char>(code & 0xFF);
    const std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
    std::size_t at = 0;
    const long cp = DecodeUtf8(utf8, at);
    return cp < 0 ? 0 : static_cast<FT_ULong>(cp);
}

void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void PutDword(std::vector<BYTE>& out, DWORD value)
{
    PutWord(out, static_cast<WORD>(value & 0xFFFF));
    PutWord(out, static_cast<WORD>(value >> 16));
}

// A design-unit coordinate as a 16.16 fixed value: fraction first, then the integer part.
void PutFixed(std::vector<BYTE>& out, double value)
{
    // 1.5 becomes 0x00018000, written low byte first as 00 80 01 00: the fraction word 0x8000,
    // then the integer word 1. The value must fit the signed 16-bit integer part.
    const auto fixed = static_cast<int32_t>(value * 65536.0);
    PutDword(out, static_cast<DWORD>(fixed));
}

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

void PutPoint(std::vector<BYTE>& out, const Pt& p)
{
    PutFixed(out, p.x);
    PutFixed(out, p.y);
}

Pt Mid(const Pt& a, const Pt& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// One contour in the native form: a start on the curve, then runs of straight points and runs
// of quadratic control points ending on the curve. Cubic segments (outline fonts with cubic
// curves) become one quadratic each.
void AppendContour(const FT_Outline& outline, int first, int last, std::vector<BYTE>& out)
{
    const int count = last - first + 1;
    if (count < 2)
        return;
    auto point = [&](int i) {
        // The index wraps around the contour in both directions, so the walk below may run past
        // the last point: with 4 points, index 5 is point 1.
        const FT_Vector& v = outline.points[first + ((i % count) + count) % count];
        return Pt{static_cast<double>(v.x), static_cast<double>(v.y)};
    };
    auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[first + ((i % count) + count) % count]); };

    // Start on an on-curve point; a contour of control points only starts between two of them.
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (tag(i) == FT_CURVE_TAG_ON) {
            start = i;
            break;
        }
    // Two neighbouring quadratic control points imply a curve point halfway between them, so a
    // contour without curve points can start there.
    Pt startPoint = start >= 0 ? point(start) : Mid(point(0), point(1));
    if (start < 0)
        start = 0;  // the walk then begins with the control point after the implied start

    // The buffer may already hold earlier contours, so the header is remembered by its offset. An
    // offset also stays valid when the vector moves its storage.
    const std::size_t headerAt = out.size();
    PutDword(out, 0);  // cb, filled in below
    PutDword(out, TT_POLYGON_TYPE);
    PutPoint(out, startPoint);

    struct Record {
        WORD type;
        std::vector<Pt> points;
    };
    std::vector<Record> records;
    // Consecutive straight points share one record, while each spline run gets its own because its
    // last point ends the curve.
    auto add = [&](WORD type, const Pt& p) {
        if (records.empty() || records.back().type != type || type == TT_PRIM_QSPLINE)
            records.push_back({type, {}});
        records.back().points.push_back(p);
    };
    // With all points off the curve, the walk takes points 1, 2 and so on, then point 0 as the
    // last control, and closes at count + 1. Otherwise it takes the points after start and closes
    // at start + count.
    const bool allOff = tag(start) != FT_CURVE_TAG_ON;
    // The walk ends on the start point again; an all-control contour starts after point 0.
    int i = allOff ? 1 : start + 1;
    const int end = allOff ? count + 1 : start + count;
    std::vector<Pt> controls;
    Pt current = startPoint;
    for (; i <= end; ++i) {
        const bool closing = i == end;
        const Pt p = closing ? startPoint : point(i);
        const int t = closing ? FT_CURVE_TAG_ON : tag(i);
        if (t == FT_CURVE_TAG_ON) {
            if (controls.empty()) {
                add(TT_PRIM_LINE, p);
            } else {
                // A run of controls stays one record: the format implies the curve points midway
                // between neighbouring controls, so they need not be written.
                records.push_back({TT_PRIM_QSPLINE, controls});
                records.back().points.push_back(p);
                controls.clear();
            }
            current = p;
        } else if (t == FT_CURVE_TAG_CONIC) {
            controls.push_back(p);
        } else {  // cubic: two control points, then the end point
            const Pt c1 = p;
            const Pt c2 = point(i + 1);
            const bool closes = i + 2 >= end;
            const Pt e = closes ? startPoint : point(i + 2);
            // This control is exact when the cubic was raised from a quadratic, and an
            // approximation otherwise. With x values 0, 40, 60, 60 it gives (3 * 100 - 0 - 60) / 4
            // = 60, the original control.
            const Pt q{(3.0 * (c1.x + c2.x) - current.x - e.x) / 4.0, (3.0 * (c1.y + c2.y) - current.y - e.y) / 4.0};
            records.push_back({TT_PRIM_QSPLINE, {q, e}});
            current = e;
            // Together with the loop's own step this passes both controls and the end point. When
            // the end point was the start, i goes beyond end and the walk stops without adding a
            // closing line.
            i += 2;
        }
    }
    // The closing line back to the start is implied; one that only returns to the start is
    // left out as Windows does.
    if (!records.empty() && records.back().type == TT_PRIM_LINE) {
        // A square walked as p1, p2, p3, p0 keeps the three points p1 to p3.
        auto& pts = records.back().points;
        if (!pts.empty() && pts.back().x == startPoint.x && pts.back().y == startPoint.y)
            pts.pop_back();
        // This happens when the closing line follows a curve and was the only point in its record;
        // a record with no points must not be written.
        if (pts.empty())
            records.pop_back();
    }
    for (const Record& r : records) {
        PutWord(out, r.type);
        PutWord(out, static_cast<WORD>(r.points.size()));
        for (const Pt& p : r.points)
            PutPoint(out, p);
    }
    // cb counts its own 16-byte header: the square above takes 16 + 4 + 3 * 8 = 44 bytes. It is
    // stored low byte first, like every other number here.
    const auto cb = static_cast<DWORD>(out.size() - headerAt);
    for (int b = 0; b < 4; ++b)
        out[headerAt + b] = static_cast<BYTE>((cb >> (8 * b)) & 0xFF);
}

}  // namespace

struct CFontFace::Impl {
    FT_Face face = nullptr;
    std::string path;
    // What a layout asks of one code, read from the face once: text repeats its letters.
    struct Glyph {
        // read says the glyph was tried, ok that it was usable. A code the font lacks has read
        // without ok, so it is not loaded again.
        bool read = false;
        bool ok = false;
        GLYPHMETRICS metrics;
        ABC abc;
        std::vector<BYTE> outline;
        // A place for data that callers work out from the glyph, reached through DerivedGlyph; it
        // lasts as long as the face.
        std::shared_ptr<const CGlyphDerived> derived;
    };
    // Mutable because the const queries fill it on demand. The array never moves, so references
    // from Read and pointers from DerivedGlyph hold while the face lives.
    mutable std::array<Glyph, 256> glyphs{};
    // The kerning of each pair of codes asked for, 0 for none: text asks it of every neighbour.
    mutable std::unordered_map<std::uint32_t, int> kerning;
    const Glyph& Read(UINT code) const;
    // Closes the font file, also when CFontFace::Open gives up after FreeType has opened it.
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
    FT_UInt GlyphIndex(UINT code) const
    {
        const FT_ULong uc = UnicodeOf(code);
        return uc ? FT_Get_Char_Index(face, uc) : 0;
    }
    // Loads the glyph of a code unscaled; FALSE when the font has no such glyph.
    BOOL Load(UINT code) const
    {
        const FT_UInt index = GlyphIndex(code);
        if (index == 0)
            return FALSE;
        // FT_LOAD_NO_SCALE is what keeps results in design units, and no pixel size has to be set.
        // The glyph lands in the face's single slot, so the next load overwrites it; Read
        // therefore copies what it needs.
        return FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    }
};

const CFontFace::Impl::Glyph& CFontFace::Impl::Read(UINT code) const
{
    Glyph& g = glyphs[code & 0xFF];
    if (g.read)
        return g;
    // Set before loading, so that the failure returns below are remembered too.
    g.read = true;
    if (!Load(code & 0xFF) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return g;
    FT_GlyphSlot slot = face->glyph;
    const FT_Outline& outline = slot->outline;
    FT_BBox box{};
    // The control box also covers off-curve points, so it can be larger than the visible shape.
    FT_Outline_Get_CBox(&outline, &box);
    if (outline.n_points > 0) {
        g.metrics.gmBlackBoxX = static_cast<UINT>(box.xMax - box.xMin);
        g.metrics.gmBlackBoxY = static_cast<UINT>(box.yMax - box.yMin);
        // The origin is the box's top left corner with y pointing up, hence yMax.
        g.metrics.gmptGlyphOrigin = {static_cast<LONG>(box.xMin), static_cast<LONG>(box.yMax)};
    } else {
        // A glyph without points, such as a space, still succeeds, with a 1 by 1 box and an empty
        // outline.
        g.metrics.gmBlackBoxX = g.metrics.gmBlackBoxY = 1;
    }
    g.metrics.gmCellIncX = static_cast<short>(slot->metrics.horiAdvance);
    g.metrics.gmCellIncY = 0;
    const FT_Glyph_Metrics& m = slot->metrics;
    g.abc.abcA = static_cast<int>(m.horiBearingX);
    g.abc.abcB = static_cast<UINT>(m.width);
    // A + B + C add up to the advance: advance 1000, bearing 100 and width 750 leave C = 150.
    g.abc.abcC = static_cast<int>(m.horiAdvance - m.horiBearingX - m.width);
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        // FreeType gives the last point of each contour. An index that runs backwards or past the
        // points ends the loop, and the contours before it are kept.
        if (last < first || last >= outline.n_points)
            break;
        AppendContour(outline, first, last, g.outline);
        first = last + 1;
    }
    g.ok = true;
    return g;
}

CFontFace::CFontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
CFontFace::~CFontFace() = default;

// Returns null when no scalable font can be found or opened. The size in the description is not
// used.
std::unique_ptr<CFontFace> CFontFace::Open(const LOGFONT& description)
{
    FT_Library library = Library();
    FaceFile file;
    if (!library || !FindFaceFile(description, &file))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(library, file.path.c_str(), file.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return nullptr;
    // GlyphIndex looks glyphs up by Unicode value, so this character map has to be the selected
    // one.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    impl->path = file.path;
    return std::unique_ptr<CFontFace>(new CFontFace(std::move(impl)));
}

// The key leaves out the height, as faces are unscaled: the same family at two sizes shares one
// face. The weight is compared after conversion, so 0 and 400 find the same entry.
std::shared_ptr<CFontFace> CFontFace::OpenShared(const LOGFONT& description)
{
    // What the font configuration search reads of the description.
    struct Kept {
        std::string family;
        int weight = 0;
        bool italic = false;
        std::shared_ptr<CFontFace> face;
    };
    static std::vector<Kept> kept;   // most recently used last
    const std::string family(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
    const int weight = FcWeightOf(description.lfWeight);
    const bool italic = description.lfItalic != 0;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->family != family || it->weight != weight || it->italic != italic)
            continue;
        // Moves the hit to the end: A, B, C with a hit on A becomes B, C, A. The front is thus the
        // entry unused for longest.
        std::rotate(it, it + 1, kept.end());
        return kept.back().face;
    }
    std::shared_ptr<CFontFace> face = Open(description);
    // A failure is not kept, so the next request searches again.
    if (!face)
        return nullptr;
    if (kept.size() >= kKeptFaces)
        kept.erase(kept.begin());
    // Dropping an entry only releases this list's share; a layout that still holds the face can go
    // on using it.
    kept.push_back(Kept{family, weight, italic, face});
    return face;
}

// Returns the address of the slot, not its content: the slot is empty until a caller fills it, and
// asking does not load the glyph. Codes above 0xFF have no slot and give null.
std::shared_ptr<const CGlyphDerived>* CFontFace::DerivedGlyph(UINT code) const
{
    return code > 0xFF ? nullptr : &m_impl->glyphs[code].derived;
}

const char* CFontFace::FilePath() const { return m_impl->path.c_str(); }

const char* CFontFace::FamilyName() const
{
    return m_impl->face && m_impl->face->family_name ? m_impl->face->family_name : "";
}

BOOL CFontFace::GetOutlineTextMetrics(OUTLINETEXTMETRIC* out) const
{
    if (!out)
        return FALSE;
    FT_Face face = m_impl->face;
    *out = OUTLINETEXTMETRIC{};
    out->otmEMSquare = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    TEXTMETRIC& tm = out->otmTextMetrics;
    // FreeType marks a missing OS/2 table with version 0xFFFF, so a non-null pointer alone is not
    // enough.
    if (os2 && os2->version != 0xFFFF) {
        tm.tmAscent = os2->usWinAscent;
        tm.tmDescent = os2->usWinDescent;
        tm.tmAveCharWidth = os2->xAvgCharWidth;
        out->otmAscent = os2->sTypoAscender;
        out->otmDescent = os2->sTypoDescender;
        out->otmptSubscriptSize = {os2->ySubscriptXSize, os2->ySubscriptYSize};
        out->otmptSubscriptOffset = {os2->ySubscriptXOffset, os2->ySubscriptYOffset};
        out->otmptSuperscriptSize = {os2->ySuperscriptXSize, os2->ySuperscriptYSize};
        out->otmptSuperscriptOffset = {os2->ySuperscriptXOffset, os2->ySuperscriptYOffset};
        // Limited before narrowing: 0x2122 becomes 255, where a plain cast would give 0x22.
        out->tmFirstChar = static_cast<BYTE>(std::min<int>(os2->usFirstCharIndex, 255));
        out->tmLastChar = static_cast<BYTE>(std::min<int>(os2->usLastCharIndex, 255));
    } else {
        // Fonts without the metrics table: the horizontal header's values and the usual
        // script proportions.
        const LONG em = face->units_per_EM;
        tm.tmAscent = face->ascender;
        // FreeType's descender is negative below the baseline. tmDescent wants a positive
        // distance, while otmDescent keeps the sign.
        tm.tmDescent = -face->descender;
        tm.tmAveCharWidth = face->max_advance_width / 2;
        out->otmAscent = face->ascender;
        out->otmDescent = face->descender;
        out->otmptSubscriptSize = {em * 13 / 20, em * 6 / 10};
        out->otmptSubscriptOffset = {0, em * 15 / 100};
        out->otmptSuperscriptSize = out->otmptSubscriptSize;
        out->otmptSuperscriptOffset = {0, em * 45 / 100};
        out->tmFirstChar = 32;
        out->tmLastChar = 255;
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // Whatever the height has beyond the em square: ascent 1854 and descent 434 with an em of 2048
    // give 2288 - 2048 = 240.
    tm.tmInternalLeading = tm.tmHeight - static_cast<LONG>(face->units_per_EM);
    tm.tmMaxCharWidth = face->max_advance_width;
    tm.tmWeight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    return TRUE;
}

// Called twice in the usual way: size 0 and no buffer give the bytes needed, then a buffer of at
// least that size is filled. A result of 0 is a glyph without an outline, not an error. Only the
// identity matrix is accepted, because the stored outline is untransformed.
DWORD CFontFace::GetGlyphOutline(UINT code, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                                 const MAT2& matrix) const
{
    const auto isOne = [](const FIXED& f) { return f.value == 1 && f.fract == 0; };
    const auto isZero = [](const FIXED& f) { return f.value == 0 && f.fract == 0; };
    const bool identity = isOne(matrix.eM11) && isZero(matrix.eM12) && isZero(matrix.eM21) && isOne(matrix.eM22);
    if (code > 0xFF || !identity)
        return GDI_ERROR;
    const Impl::Glyph& g = m_impl->Read(code);
    if (!g.ok)
        return GDI_ERROR;
    // Filled in before the buffer is checked, so the metrics arrive even when the buffer turns out
    // too small.
    if (metrics)
        *metrics = g.metrics;
    const auto needed = static_cast<DWORD>(g.outline.size());
    if (size == 0 && !buffer)
        return needed;
    if (!buffer || size < needed)
        return GDI_ERROR;
    std::memcpy(buffer, g.outline.data(), needed);
    return needed;
}

BOOL CFontFace::GetCharABCWidths(UINT code, ABC* out) const
{
    if (!out || code > 0xFF)
        return FALSE;
    const Impl::Glyph& g = m_impl->Read(code);
    if (!g.ok)
        return FALSE;
    *out = g.abc;
    return TRUE;
}

BOOL CFontFace::GetCharWidth(UINT code, int* out) const
{
    if (!out || code > 0xFF)
        return FALSE;
    const Impl::Glyph& g = m_impl->Read(code);
    if (!g.ok)
        return FALSE;
    *out = g.metrics.gmCellIncX;
    return TRUE;
}

// FALSE covers both "cannot tell" and "no kerning", and amount is then left untouched, so callers
// should treat FALSE as 0.
BOOL CFontFace::GetKerningPair(UINT first, UINT second, int* amount) const
{
    FT_Face face = m_impl->face;
    if (!amount || !FT_HAS_KERNING(face))
        return FALSE;
    // Order matters in a pair: 0x41 then 0x56 gives 0x00410056, the reverse 0x00560041. Codes
    // above 0xFFFF would share keys with smaller ones, so they bypass the cache.
    const std::uint32_t key = (std::uint32_t{first & 0xFFFFu} << 16) | (second & 0xFFFFu);
    const bool cacheable = first <= 0xFFFFu && second <= 0xFFFFu;
    if (cacheable) {
        const auto known = m_impl->kerning.find(key);
        if (known != m_impl->kerning.end()) {
            if (known->second == 0)
                return FALSE;
            *amount = known->second;
            return TRUE;
        }
    }
    int value = 0;
    const FT_UInt a = m_impl->GlyphIndex(first);
    const FT_UInt b = m_impl->GlyphIndex(second);
    FT_Vector kern{};
    if (a && b && FT_Get_Kerning(face, a, b, FT_KERNING_UNSCALED, &kern) == 0)
        value = static_cast<int>(kern.x);
    // Zero is stored as well, so a pair without kerning or without a glyph is looked up in the
    // font only once.
    if (cacheable)
        m_impl->kerning.emplace(key, value);
    if (value == 0)
        return FALSE;
    *amount = value;
    return TRUE;
}
