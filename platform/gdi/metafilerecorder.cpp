// The metafile recorder: every call drawn into the context becomes an enhanced record; the
// Windows form is made from those records afterwards.
#include "platform/gdi/metafilerecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>

#include "platform/base/codepage.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/dcbackend.h"
#include "platform/gdi/dcstate.h"
#include "platform/gdi/painterbackend.h"

namespace {
// Enhanced record types (the published numbers).
enum : std::uint32_t {
    // The recorder stores these numbers as the type of a CMetafileCall, EnhancedBytes writes them
    // out unchanged, and WindowsWriter::Convert switches on them. A type that Convert has no case
    // for, such as the brush origin, appears in the enhanced form only.
    kEmrHeader = 1, kEmrPolyBezier = 2, kEmrPolygon = 3, kEmrPolyline = 4, kEmrPolyBezierTo = 5,
    kEmrPolylineTo = 6, kEmrPolyPolyline = 7, kEmrPolyPolygon = 8, kEmrSetWindowExtEx = 9,
    kEmrSetWindowOrgEx = 10, kEmrSetViewportExtEx = 11, kEmrSetViewportOrgEx = 12, kEmrSetBrushOrgEx = 13,
    kEmrEof = 14, kEmrSetPixelV = 15, kEmrSetMapMode = 17, kEmrSetBkMode = 18, kEmrSetPolyFillMode = 19,
    kEmrSetRop2 = 20, kEmrSetTextAlign = 22, kEmrSetTextColor = 24, kEmrSetBkColor = 25, kEmrMoveToEx = 27,
    kEmrSaveDC = 33, kEmrRestoreDC = 34, kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40, kEmrEllipse = 42, kEmrRectangle = 43, kEmrRoundRect = 44, kEmrArc = 45,
    kEmrChord = 46, kEmrPie = 47, kEmrLineTo = 54, kEmrArcTo = 55, kEmrSetArcDirection = 57, kEmrBeginPath = 59,
    kEmrEndPath = 60, kEmrCloseFigure = 61, kEmrFillPath = 62, kEmrStrokeAndFillPath = 63, kEmrStrokePath = 64,
    kEmrAbortPath = 68, kEmrExtCreateFontIndirectW = 82, kEmrExtTextOutW = 84, kEmrSetWorldTransform = 35,
    kEmrStretchDIBits = 81, kEmrTransparentBlt = 116, kEmrSelectClipPath = 67,
};

// Windows metafile functions.
enum : std::uint16_t {
    kMetaEof = 0x0000, kMetaSaveDC = 0x001E, kMetaSetBkMode = 0x0102, kMetaSetMapMode = 0x0103,
    kMetaSetRop2 = 0x0104, kMetaSetPolyFillMode = 0x0106, kMetaRestoreDC = 0x0127, kMetaSelectObject = 0x012D,
    kMetaSetTextAlign = 0x012E, kMetaDeleteObject = 0x01F0, kMetaSetBkColor = 0x0201, kMetaSetTextColor = 0x0209,
    kMetaSetWindowOrg = 0x020B, kMetaSetWindowExt = 0x020C, kMetaSetViewportOrg = 0x020D,
    kMetaSetViewportExt = 0x020E, kMetaLineTo = 0x0213, kMetaMoveTo = 0x0214, kMetaCreatePenIndirect = 0x02FA,
    kMetaCreateFontIndirect = 0x02FB, kMetaCreateBrushIndirect = 0x02FC, kMetaPolygon = 0x0324,
    kMetaPolyline = 0x0325, kMetaEllipse = 0x0418, kMetaRectangle = 0x041B, kMetaSetPixel = 0x041F,
    kMetaPolyPolygon = 0x0538, kMetaRoundRect = 0x061C, kMetaArc = 0x0817, kMetaPie = 0x081A,
    kMetaChord = 0x0830, kMetaExtTextOut = 0x0A32, kMetaStretchDib = 0x0F43, kMetaExcludeClipRect = 0x0415,
    kMetaCreateRegion = 0x06FF, kMetaSelectClipRegion = 0x012C,
};

// A picture record: the fixed part before the bitmap's header (from the record's start), where
// the header's width and height sit, and the colour usage of a bitmap with its own colours.
constexpr std::uint32_t kStretchDibFixedBytes = 80;
constexpr std::size_t kDibWidthOffset = 4;
constexpr std::size_t kDibHeightOffset = 8;
constexpr std::uint32_t kDibRgbColours = 0;
// Words of STRETCHDIBITS: destination x, y at 4, 5; source width and height at 8, 9; header
// and bits sizes at 11 and 13; raster operation at 15; destination width and height at 16, 17;
// the bitmap from 18.
constexpr std::size_t kSdbDestX = 4, kSdbSrcWidth = 8, kSdbBmiSize = 11, kSdbBitsSize = 13, kSdbRop = 15,
                      kSdbDestWidth = 16, kSdbFixedWords = 18;
// Words of TRANSPARENTBLT: destination x, y, width, height at 4 to 7; the key colour at 8; the
// header and bits sizes at 20 and 22; source width and height at 23, 24; the bitmap from 25.
constexpr std::size_t kTbDestX = 4, kTbKey = 8, kTbBmiSize = 20, kTbBitsSize = 22, kTbSrcWidth = 23,
                      kTbFixedWords = 25;
// Eight bytes of type and size and then the fixed words: 8 + 4 * 25 = 108. The bitmap offsets in
// the record are counted from its start, so this has to change together with kTbFixedWords, as 80
// = 8 + 4 * 18 goes with kSdbFixedWords.
constexpr std::uint32_t kTransparentBltFixedBytes = 108;

// The sum of what EnhancedBytes puts before the description, whose offset is this same number. A
// field added to the header there has to be added here too.
constexpr std::size_t kEmfHeaderSize = 88;
constexpr std::uint32_t kEmfVersion = 0x10000;
// Type and size take 8 bytes and the fixed words of a text record 17 * 4 = 68, so the characters
// begin at byte 76. ExtTextOut builds exactly those 17 words before it appends the text.
constexpr std::uint32_t kEmrTextStringOffset = 76;   // from the record's start
constexpr std::uint32_t kCompatibleGraphics = 1;
// The reference device the enhanced header names: 96 pixels an inch.
constexpr std::int32_t kReferencePixels = 960;
// 254 mm are ten inches, and 960 pixels over ten inches give the 96 an inch. EnhancedBytes uses
// the same pair to turn the frame into pixels.
constexpr std::int32_t kReferenceMm = 254;
// Nine 16-bit words are the 18 bytes that WindowsWriter::Write puts before the first record.
constexpr std::uint16_t kWmfHeaderWords = 9;
constexpr std::uint16_t kWmfVersion = 0x0300;
constexpr std::uint16_t kWmfInMemory = 1;
constexpr std::uint16_t kPlaceableChecksumSeed = 0;
// The fixed step counts serve when the recording gives no positive curve tolerance; otherwise
// BezierSteps and EllipseSteps work the counts out from it.
constexpr int kCurveSteps = 16;
constexpr int kEllipseSteps = 64;
// Pieces of one curve at most, however fine the tolerance it is cut to.
constexpr int kMaxCurveSteps = 4096;
constexpr double kPi = 3.14159265358979323846;
// A face name is 32 units. The enhanced font packs two UTF-16 units into each of 16 words of 32
// bits; the Windows font packs two single-byte characters into each of 16 words of 16 bits, so one
// constant serves both.
constexpr std::size_t kFaceWords = 16;

std::uint32_t U(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// The float's bits unchanged, not its value rounded to an integer. WindowsWriter::Float reverses
// it when it reads a world transform.
std::uint32_t FloatBits(float f)
{
    std::uint32_t w = 0;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// Only the low 16 bits are kept, low byte first. Put32 is built from it, so the output is
// little-endian whatever machine writes it.
void Put16(std::vector<BYTE>& b, std::uint32_t v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A read past the end gives 0 instead of running over the buffer. A bitmap too short for its
// header therefore shows a width of 0, which the callers refuse.
std::int32_t Read32(const std::vector<BYTE>& b, std::size_t at)
{
    return at + 4 <= b.size() ? static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                                          static_cast<std::uint32_t>(b[at + 3]) << 24)
                              : 0;
}

// The bytes from..to as little-endian words, the last one padded with zeros.
void AppendBytes(std::vector<std::uint32_t>& words, const std::vector<BYTE>& bytes, std::size_t from, std::size_t to)
{
    // Six bytes become two words, the second with two zero bytes on top. Header and pixels are
    // appended by separate calls, so each part starts on a word of its own and its length agrees
    // with the rounded size in the record.
    for (std::size_t i = from; i < to; i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4 && i + k < to; ++k)
            v |= static_cast<std::uint32_t>(bytes[i + k]) << (8 * k);
        words.push_back(v);
    }
}

// ---- the recorder -----------------------------------------------------------------------

class RecorderBackend : public CDCBackend {
public:
    // The recording is not owned and has to outlive this object. A recording has no device to ask,
    // so a memory backend answers the questions about capabilities and text sizes; the map mode,
    // the extents, the brush and the font are passed on to it as well as recorded.
    explicit RecorderBackend(CMetafileRecording* rec) : m_rec(rec), m_inner(CreateMemoryBackend()) {}

    int GetDeviceCaps(int index) const override { return m_inner->GetDeviceCaps(index); }
    double PictureResolution() const override { return m_rec ? m_rec->PictureResolution() : 0.0; }

    void SelectPen(const LOGPEN& p) override
    {
        // The slot test is needed for the first selection: m_pen starts zeroed, which equals the
        // solid black default pen that OnAttach selects, and comparing alone would leave the file
        // without a pen record. Later selections of an equal pen add nothing.
        if (m_penSlot >= 0 && p == m_pen)
            return;
        m_pen = p;
        // Style, width, an unused second width and colour. Select puts the object number in front,
        // so Convert finds the style at word 1, the width at 2 and the colour at 4.
        Select(m_penSlot, kEmrCreatePen, {U(p.lopnStyle), U(p.lopnWidth.x), 0, p.lopnColor});
    }
    void SelectBrush(const LOGBRUSH& b) override
    {
        if (m_brushSlot >= 0 && b == m_brush)
            return;
        m_brush = b;
        Select(m_brushSlot, kEmrCreateBrushIndirect, {b.lbStyle, b.lbColor, static_cast<std::uint32_t>(b.lbHatch)});
        m_inner->SelectBrush(b);
    }
    void SelectFont(const LOGFONT& f) override
    {
        // Five numbers and then eight single bytes packed into two words, lowest byte first. With
        // the object number that Select adds, the bytes land in words 6 and 7 and the face name
        // starts at word 8, where Convert reads it.
        std::vector<std::uint32_t> w = {U(f.lfHeight), U(f.lfWidth), U(f.lfEscapement), U(f.lfOrientation),
                                        U(f.lfWeight),
                                        static_cast<std::uint32_t>(f.lfItalic | f.lfUnderline << 8 |
                                                                   f.lfStrikeOut << 16 | f.lfCharSet << 24),
                                        static_cast<std::uint32_t>(f.lfOutPrecision | f.lfClipPrecision << 8 |
                                                                   f.lfQuality << 16 | f.lfPitchAndFamily << 24)};
        std::u16string face = Utf8ToUtf16(f.lfFaceName);
        // Cuts a longer name and fills a shorter one with zeros, so the loop below can always read
        // 32 units.
        face.resize(2 * kFaceWords, u'\0');
        for (std::size_t i = 0; i < kFaceWords; ++i)
            w.push_back(static_cast<std::uint32_t>(face[2 * i]) | static_cast<std::uint32_t>(face[2 * i + 1]) << 16);
        Select(m_fontSlot, kEmrExtCreateFontIndirectW, w);
        m_inner->SelectFont(f);
    }
    void SetROP2(int v) override { Add(kEmrSetRop2, {U(v)}); }
    void SetBkMode(int v) override { Add(kEmrSetBkMode, {U(v)}); }
    void SetBkColor(COLORREF v) override { Add(kEmrSetBkColor, {v}); }
    void SetTextColor(COLORREF v) override { Add(kEmrSetTextColor, {v}); }
    void SetPolyFillMode(int v) override { Add(kEmrSetPolyFillMode, {U(v)}); }
    void SetTextAlign(UINT v) override { Add(kEmrSetTextAlign, {v}); }
    void SetArcDirection(int v) override { Add(kEmrSetArcDirection, {U(v)}); }
    void SetBrushOrg(int x, int y) override { Add(kEmrSetBrushOrgEx, {U(x), U(y)}); }
    void SetMapMode(int v) override
    {
        Add(kEmrSetMapMode, {U(v)});
        m_inner->SetMapMode(v);
    }
    void SetWindowOrg(int x, int y) override { Add(kEmrSetWindowOrgEx, {U(x), U(y)}); }
    // Map mode and extents set the size of a logical unit, while the origins only shift the
    // picture. That is why the former also go to the backend that measures text and the origins
    // are just recorded.
    void SetWindowExt(int x, int y) override
    {
        Add(kEmrSetWindowExtEx, {U(x), U(y)});
        m_inner->SetWindowExt(x, y);
    }
    void SetViewportOrg(int x, int y) override { Add(kEmrSetViewportOrgEx, {U(x), U(y)}); }
    void SetViewportExt(int x, int y) override
    {
        Add(kEmrSetViewportExtEx, {U(x), U(y)});
        m_inner->SetViewportExt(x, y);
    }
    void SaveDC(int) override { Add(kEmrSaveDC, {}); }
    // The level is kept as given, negative or positive; Convert tells the two apart when it
    // restores its own copy of the world transform.
    void RestoreDC(int level) override { Add(kEmrRestoreDC, {U(level)}); }

    void MoveTo(int x, int y) override { Add(kEmrMoveToEx, {U(x), U(y)}); }
    BOOL LineTo(int x, int y) override { return Add(kEmrLineTo, {U(x), U(y)}); }
    BOOL Polyline(const POINT* p, int n) override { return Poly(kEmrPolyline, p, n); }
    BOOL PolylineTo(const POINT* p, int n) override { return Poly(kEmrPolylineTo, p, n); }
    BOOL Polygon(const POINT* p, int n) override { return Poly(kEmrPolygon, p, n); }
    BOOL PolyBezier(const POINT* p, int n) override { return Poly(kEmrPolyBezier, p, n); }
    BOOL PolyBezierTo(const POINT* p, int n) override { return Poly(kEmrPolyBezierTo, p, n); }
    BOOL PolyPolyline(const POINT* p, const DWORD* counts, int n) override
    {
        // The maximum with zero turns a negative count into an empty list, which PolyPoly refuses,
        // instead of a range that ends before it begins.
        std::vector<std::uint32_t> c(counts, counts + std::max(n, 0));
        return PolyPoly(kEmrPolyPolyline, p, c);
    }
    BOOL PolyPolygon(const POINT* p, const int* counts, int n) override
    {
        std::vector<std::uint32_t> c;
        for (int i = 0; i < n; ++i)
            c.push_back(U(counts[i]));
        return PolyPoly(kEmrPolyPolygon, p, c);
    }
    BOOL ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) override
    {
        // The kind is an index into this table: 0 arc, 1 arc with a line to its start, 2 chord, 3
        // pie.
        static constexpr std::array<std::uint32_t, 4> kTypes = {kEmrArc, kEmrArcTo, kEmrChord, kEmrPie};
        // An open arc of more than half a turn goes in two halves: some readers draw only the
        // short way between the ends of an arc record, and nothing for a whole circle.
        if (kind == 0) {
            const double cx = (static_cast<double>(l) + r) / 2.0, cy = (static_cast<double>(t) + b) / 2.0;
            // Page y grows downwards, so it is subtracted from the centre to give angles that grow
            // anticlockwise. Only the directions of the two points count, not their distance from
            // the centre.
            const double a0 = std::atan2(cy - ys, xs - cx), a1 = std::atan2(cy - ye, xe - cx);
            const bool clockwise = m_dc && m_dc->State().arcDirection == AD_CLOCKWISE;
            double sweep = clockwise ? a0 - a1 : a1 - a0;
            // Equal start and end give a sweep of 0, which becomes a whole turn. In a box 0, 0,
            // 200, 200 from (200, 100) anticlockwise to (100, 200) the angles are 0 and -90
            // degrees; the sweep of -90 becomes 270, over half a turn, so the arc is split at 135
            // degrees, at (29, 29).
            if (sweep <= 0.0)
                sweep += 2 * kPi;
            if (sweep > kPi) {
                const double mid = clockwise ? a0 - sweep / 2.0 : a0 + sweep / 2.0;
                // The split point on the ellipse itself: some readers take the points as they are.
                const double rx = std::fabs(static_cast<double>(r) - l) / 2.0, ry = std::fabs(static_cast<double>(b) - t) / 2.0;
                const int xm = static_cast<int>(std::lround(cx + rx * std::cos(mid)));
                const int ym = static_cast<int>(std::lround(cy - ry * std::sin(mid)));
                // The second half starts at the very point where the first ends, so the rounding
                // of the split point leaves no gap between them.
                Add(kEmrArc, {U(l), U(t), U(r), U(b), U(xs), U(ys), U(xm), U(ym)});
                return Add(kEmrArc, {U(l), U(t), U(r), U(b), U(xm), U(ym), U(xe), U(ye)});
            }
        }
        return Add(kTypes[static_cast<std::size_t>(std::clamp(kind, 0, 3))],
                   {U(l), U(t), U(r), U(b), U(xs), U(ys), U(xe), U(ye)});
    }
    BOOL Ellipse(int l, int t, int r, int b) override { return Add(kEmrEllipse, {U(l), U(t), U(r), U(b)}); }
    BOOL Rectangle(int l, int t, int r, int b) override { return Add(kEmrRectangle, {U(l), U(t), U(r), U(b)}); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) override
    {
        return Add(kEmrRoundRect, {U(l), U(t), U(r), U(b), U(w), U(h)});
    }
    void FillRect(const RECT& rect, const LOGBRUSH& brush) override
    {
        // The box is drawn by a rectangle with a null pen, which leaves out the last column and
        // row that an outline would take. One more unit on the right and at the bottom makes up
        // for it: at a pixel per unit, 0 to 10 is recorded as 0 to 11 and covers 0 to 9.
        FilledBox(rect.left, rect.top, rect.right + 1, rect.bottom + 1, brush);
    }
    void InvertRect(const RECT&) override {}
    BOOL PatBlt(int x, int y, int w, int h, DWORD) override
    {
        FilledBox(x, y, x + w + 1, y + h + 1, m_brush);
        return TRUE;
    }
    COLORREF SetPixel(int x, int y, COLORREF c) override
    {
        Add(kEmrSetPixelV, {U(x), U(y), c});
        return c;
    }
    COLORREF GetPixel(int, int) const override { return 0xFFFFFF; }

    BOOL BeginPath() override { return Add(kEmrBeginPath, {}); }
    BOOL EndPath() override { return Add(kEmrEndPath, {}); }
    BOOL AbortPath() override { return Add(kEmrAbortPath, {}); }
    BOOL CloseFigure() override { return Add(kEmrCloseFigure, {}); }
    // The four zero words are the record's bounds, left empty here as in the polygon records.
    // Convert does not look at them.
    BOOL FillPath() override { return Add(kEmrFillPath, {0, 0, 0, 0}); }
    BOOL StrokePath() override { return Add(kEmrStrokePath, {0, 0, 0, 0}); }
    BOOL StrokeAndFillPath() override { return Add(kEmrStrokeAndFillPath, {0, 0, 0, 0}); }
    // A metafile makes no region of a path. The path is used up all the same, as a device's
    // conversion uses it up: none of it stays in the file for a reader to stroke.
    BOOL PathToRegion(CRgn*) override
    {
        DropLastPath();
        return FALSE;
    }
    BOOL FillRgn(const CRgn&, const LOGBRUSH&) override { return TRUE; }
    BOOL FrameRgn(const CRgn&, const LOGBRUSH&, int, int) override { return TRUE; }
    BOOL InvertRgn(const CRgn&) override { return TRUE; }

    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text, const int* dx) override
    {
        // Text is recorded as UTF-16, two units to a word. Five units take (5 * 2 + 3) / 4 = 3
        // words, so the spacing that follows them starts at 76 + 12 = 88. Without spacing its
        // offset is 0.
        const std::u16string units = Utf8ToUtf16(text);
        const RECT box = rect ? *rect : RECT{};
        const std::uint32_t n = static_cast<std::uint32_t>(units.size());
        const std::uint32_t stringWords = (n * 2 + 3) / 4;
        const std::uint32_t dxOffset = dx ? kEmrTextStringOffset + stringWords * 4 : 0;
        std::vector<std::uint32_t> w = {0, 0, 0, 0, kCompatibleGraphics, FloatBits(0.0f), FloatBits(0.0f), U(x), U(y), n,
                                        kEmrTextStringOffset, options, U(box.left), U(box.top), U(box.right),
                                        U(box.bottom), dxOffset};
        for (std::uint32_t i = 0; i < n; i += 2)
            w.push_back(static_cast<std::uint32_t>(units[i]) |
                        (i + 1 < n ? static_cast<std::uint32_t>(units[i + 1]) << 16 : 0u));
        // Spacing is given per UTF-16 unit; the caller's per byte of its text is not, so only a
        // text that is one unit a byte keeps it.
        if (dx) {
            // The sizes agree for plain ASCII. One accented letter takes two bytes but one unit,
            // so the caller's list no longer matches and word 16, the offset of the spacing, goes
            // back to 0. The list must hold an entry for each unit written here.
            if (units.size() == text.size()) {
                for (std::uint32_t i = 0; i < n; ++i)
                    w.push_back(U(dx[i]));
            } else {
                w[16] = 0;
            }
        }
        return Add(kEmrExtTextOutW, w);
    }
    int DrawText(const std::string& text, RECT* rect, UINT) override
    {
        if (!rect)
            return 0;
        // The text goes out as one run from the top left corner of the rectangle, and the height
        // returned is the one the inner backend measures.
        ExtTextOut(rect->left, rect->top, 0, nullptr, text, nullptr);
        return GetTextExtent(text).cy;
    }
    SIZE GetTextExtent(const std::string& text) const override { return m_inner->GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* out) const override { return m_inner->GetTextMetrics(out); }
    BOOL StretchBlt(int, int, int, int, CDC*, int, int, int, int, DWORD) override { return TRUE; }
    BOOL TransparentBlt(int, int, int, int, CDC*, int, int, int, int, UINT) override { return TRUE; }
    BOOL AlphaBlend(int, int, int, int, CDC*, int, int, int, int, BLENDFUNCTION) override { return TRUE; }
    void SetWorldTransform(const XFORM& x) override
    {
        // The order M11, M12, M21, M22, dx, dy is also that of WindowsWriter::m_world, which is
        // filled from these words by position: x' = x * m[0] + y * m[2] + m[4].
        Add(kEmrSetWorldTransform, {FloatBits(x.eM11), FloatBits(x.eM12), FloatBits(x.eM21), FloatBits(x.eM22),
                                    FloatBits(x.eDx), FloatBits(x.eDy)});
    }
    BOOL StretchDIBits(int x, int y, int w, int h, const std::vector<BYTE>& dib, std::size_t bitsOffset,
                       DWORD rop) override
    {
        auto read32 = [&dib](std::size_t at) {
            return at + 4 <= dib.size() ? static_cast<std::int32_t>(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 |
                                                                    static_cast<std::uint32_t>(dib[at + 3]) << 24)
                                        : 0;
        };
        // A negative height marks a picture stored from the top row down, so its absolute value is
        // the number of rows. An empty or truncated header reads as 0 and is refused before
        // anything is recorded.
        const std::int32_t srcWidth = read32(kDibWidthOffset), srcHeight = std::abs(read32(kDibHeightOffset));
        if (srcWidth <= 0 || srcHeight <= 0)
            return FALSE;
        // Rounds up to whole words: 41 becomes 44 and 44 stays. bitsOffset, where the pixels
        // begin, must not lie past the end of dib, since the size of the pixels is the difference
        // of the two.
        auto padded = [](std::size_t n) { return static_cast<std::uint32_t>((n + 3) / 4 * 4); };
        const std::uint32_t headerBytes = padded(bitsOffset), bitsBytes = padded(dib.size() - bitsOffset);
        // These are the fixed words that the kSdb constants index; a change of order has to be
        // made in both. The offsets count from the record's start, so with a header of 40 bytes
        // the pixels begin at 80 + 40 = 120. The source origin is 0, 0 and the source size that of
        // the whole picture.
        std::vector<std::uint32_t> words = {U(x), U(y), U(x + w), U(y + h), U(x), U(y), 0, 0, U(srcWidth), U(srcHeight),
                                            kStretchDibFixedBytes, headerBytes, kStretchDibFixedBytes + headerBytes,
                                            bitsBytes, kDibRgbColours, rop, U(w), U(h)};
        auto append = [&words, &dib](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; i += 4) {
                std::uint32_t v = 0;
                for (std::size_t k = 0; k < 4 && i + k < to; ++k)
                    v |= static_cast<std::uint32_t>(dib[i + k]) << (8 * k);
                words.push_back(v);
            }
        };
        // Two calls and not one over the whole buffer: each pads its own end, so the pixels start
        // where the padded header size says they do.
        append(0, bitsOffset);
        append(bitsOffset, dib.size());
        return Add(kEmrStretchDIBits, std::move(words));
    }
    BOOL TransparentDIBits(int x, int y, int w, int h, const std::vector<BYTE>& dib, std::size_t bitsOffset,
                           COLORREF key) override
    {
        const std::int32_t srcWidth = Read32(dib, kDibWidthOffset), srcHeight = std::abs(Read32(dib, kDibHeightOffset));
        if (srcWidth <= 0 || srcHeight <= 0)
            return FALSE;
        auto padded = [](std::size_t n) { return static_cast<std::uint32_t>((n + 3) / 4 * 4); };
        const std::uint32_t headerBytes = padded(bitsOffset), bitsBytes = padded(dib.size() - bitsOffset);
        const std::uint32_t kIdentity[6] = {FloatBits(1.0f), FloatBits(0.0f), FloatBits(0.0f),
                                            FloatBits(1.0f), FloatBits(0.0f), FloatBits(0.0f)};
        // Eleven words here, six of an identity transform and eight more below make the 25 of
        // kTbFixedWords. The key stands at word 8, the sizes of header and pixels at 20 and 22,
        // and the source size at 23 and 24, where the kTb constants look for them.
        std::vector<std::uint32_t> words = {U(x), U(y), U(x + w), U(y + h), U(x), U(y), U(w), U(h), key & 0xFFFFFF,
                                            0, 0};
        words.insert(words.end(), std::begin(kIdentity), std::end(kIdentity));
        for (std::uint32_t v : {0u, kDibRgbColours, kTransparentBltFixedBytes, headerBytes,
                                kTransparentBltFixedBytes + headerBytes, bitsBytes, U(srcWidth), U(srcHeight)})
            words.push_back(v);
        AppendBytes(words, dib, 0, bitsOffset);
        AppendBytes(words, dib, bitsOffset, dib.size());
        return Add(kEmrTransparentBlt, std::move(words));
    }

protected:
    void OnAttach() override
    {
        // The inner backend is attached before the selections because SelectBrush passes the brush
        // on to it. The pen takes slot 0 and the brush slot 1, and FilledBox relies on both being
        // there to go back to.
        m_inner->Attach(m_dc);
        // The context's own defaults, as objects, so that every later selection can go back to them.
        LOGPEN pen{PS_SOLID, {0, 0}, 0};
        SelectPen(pen);
        SelectBrush(LOGBRUSH{BS_SOLID, 0xFFFFFF, 0});
    }

private:
    // The records of the last path, from its BEGINPATH on, that draw its figures; the objects
    // made and chosen meanwhile stay, as the slots they hold are counted on.
    void DropLastPath()
    {
        // Searches from the end, so an earlier path that was already filled or stroked stays.
        // Without a path begin there is nothing to take out.
        std::vector<CMetafileCall>& calls = m_rec->Calls();
        const auto begin = std::find_if(calls.rbegin(), calls.rend(),
                                        [](const CMetafileCall& c) { return c.type == kEmrBeginPath; });
        if (begin == calls.rend())
            return;
        static const std::set<std::uint32_t> figures = {
            kEmrBeginPath, kEmrEndPath,      kEmrCloseFigure, kEmrMoveToEx,    kEmrLineTo,     kEmrArcTo,
            kEmrPolyBezier, kEmrPolygon,     kEmrPolyline,    kEmrPolyBezierTo, kEmrPolylineTo, kEmrPolyPolyline,
            kEmrPolyPolygon, kEmrEllipse,    kEmrRectangle,   kEmrRoundRect,   kEmrArc,        kEmrChord,
            kEmrPie};
        // The base of a reverse iterator points one past the element found, so the step back lands
        // on the path begin itself and it is removed too. Other records in the range keep their
        // order: object creations and deletions must stay, or the slot numbers in later selections
        // would name the wrong objects.
        calls.erase(std::remove_if(std::prev(begin.base()), calls.end(),
                                   [](const CMetafileCall& c) { return figures.count(c.type) != 0; }),
                    calls.end());
    }
    BOOL Add(std::uint32_t type, std::vector<std::uint32_t> words)
    {
        // The one way into the recording. Both output forms are made from this list in its order,
        // so a call has to be added when it happens and not collected for later.
        m_rec->Calls().push_back(CMetafileCall{type, std::move(words)});
        return TRUE;
    }
    BOOL Poly(std::uint32_t type, const POINT* p, int n)
    {
        if (!p || n <= 0)
            return FALSE;
        // Four empty bounds words and the count come first, so the points begin at word 5, where
        // Convert reads them.
        std::vector<std::uint32_t> w = {0, 0, 0, 0, U(n)};
        for (int i = 0; i < n; ++i) {
            w.push_back(U(p[i].x));
            w.push_back(U(p[i].y));
        }
        return Add(type, std::move(w));
    }
    BOOL PolyPoly(std::uint32_t type, const POINT* p, const std::vector<std::uint32_t>& counts)
    {
        // Summed in 64 bits, so that large counts cannot wrap round to a small total. The caller's
        // point array has to hold that many points.
        std::uint64_t total = 0;
        for (std::uint32_t c : counts)
            total += c;
        if (!p || counts.empty() || total == 0)
            return FALSE;
        // The number of polygons is at word 4, the total of points at 5, the counts from 6 and the
        // points after the counts. Two figures therefore have their points from word 8 on.
        std::vector<std::uint32_t> w = {0, 0, 0, 0, static_cast<std::uint32_t>(counts.size()),
                                        static_cast<std::uint32_t>(total)};
        w.insert(w.end(), counts.begin(), counts.end());
        for (std::uint64_t i = 0; i < total; ++i) {
            w.push_back(U(p[i].x));
            w.push_back(U(p[i].y));
        }
        return Add(type, std::move(w));
    }
    int NewSlot()
    {
        // The lowest free slot is a rule, not a convenience: creation records in the Windows form
        // carry no number, and a reader puts the new object into its lowest free place. Any other
        // choice here would make the recorded numbers select the wrong objects there.
        const auto free = std::find(m_slots.begin(), m_slots.end(), false);
        const int slot = static_cast<int>(free - m_slots.begin());
        if (free == m_slots.end())
            m_slots.push_back(true);
        else
            *free = true;
        // Keeps the highest number of slots in use at once; both headers take the size of their
        // object table from it.
        m_rec->SetMaxObjects(std::max(m_rec->MaxObjects(), static_cast<int>(m_slots.size())));
        return slot;
    }
    void FreeSlot(int slot)
    {
        // Object numbers in enhanced records start at 1, as 0 stands for the metafile itself.
        // Slots count from 0, hence the added one here and the subtracted one in Convert.
        Add(kEmrDeleteObject, {U(slot + 1)});
        m_slots[static_cast<std::size_t>(slot)] = false;
    }
    // Creates the object, selects it and deletes the one it replaces.
    void Select(int& current, std::uint32_t type, std::vector<std::uint32_t> params)
    {
        // The new object gets its slot before the old one is freed, so it does not take the place
        // of an object that is still selected. With the pen in 0 and the brush in 1, a new pen
        // goes to 2 and frees 0; the next brush goes to 0 and frees 1.
        const int slot = NewSlot();
        params.insert(params.begin(), U(slot + 1));
        Add(type, std::move(params));
        Add(kEmrSelectObject, {U(slot + 1)});
        // Negative before the first selection of this kind, when there is nothing to delete. The
        // old object is deleted only after the new one is selected, since an object still selected
        // must not be deleted.
        if (current >= 0)
            FreeSlot(current);
        current = slot;
    }
    // A box of the brush without an outline; the selected pen and brush come back afterwards.
    void FilledBox(int l, int t, int r, int b, const LOGBRUSH& brush)
    {
        // Two temporary objects that bypass Select, so m_pen, m_brush and their slots go on naming
        // what the caller selected. It is those slots that the box goes back to.
        const int pen = NewSlot(), fill = NewSlot();
        Add(kEmrCreatePen, {U(pen + 1), U(PS_NULL), 0, 0, 0});
        Add(kEmrCreateBrushIndirect, {U(fill + 1), brush.lbStyle, brush.lbColor, static_cast<std::uint32_t>(brush.lbHatch)});
        Add(kEmrSelectObject, {U(pen + 1)});
        Add(kEmrSelectObject, {U(fill + 1)});
        Add(kEmrRectangle, {U(l), U(t), U(r), U(b)});
        // The caller's objects are selected again before the temporary ones are deleted, as a
        // selected object cannot be deleted.
        Add(kEmrSelectObject, {U(m_penSlot + 1)});
        Add(kEmrSelectObject, {U(m_brushSlot + 1)});
        FreeSlot(pen);
        FreeSlot(fill);
    }

    CMetafileRecording* m_rec;
    std::unique_ptr<CDCBackend> m_inner;
    // True while the object in that slot exists; places are used again and the list does not
    // shrink.
    std::vector<bool> m_slots;
    // The slots of the selected objects, -1 until the first selection. They are slots, so one is
    // added where they go into a record.
    int m_penSlot = -1, m_brushSlot = -1, m_fontSlot = -1;
    LOGPEN m_pen{};
    LOGBRUSH m_brush{};
};

// ---- the Windows form -------------------------------------------------------------------

std::int16_t Clamp16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// One run of connected points of a path. A closed figure goes back to its first point, which need
// not be repeated at the end; stroking adds it.
struct Figure {
    std::vector<POINT> points;
    bool closed = false;
};

// Turns the recorded calls into Windows records in one pass. That form has no paths, curves, world
// transform or arc direction, so the writer keeps those as its own state while it goes through the
// calls and applies them to the shapes: curves become polylines, paths become polygons, and turned
// pictures are drawn anew. One object serves one conversion, as the state is not reset.
class WindowsWriter {
public:
    explicit WindowsWriter(double curveTolerance) : m_tolerance(curveTolerance) {}

    std::vector<BYTE> Write(const std::vector<CMetafileCall>& calls, int objects)
    {
        // Starts with every slot free and the table as large as the recorder's; the creation and
        // deletion records then replay which slots are taken, so that TempSlot finds the place a
        // reader would use.
        m_slots.assign(static_cast<std::size_t>(std::max(objects, 0)), false);
        for (const CMetafileCall& c : calls)
            Convert(c);
        // The records are built before the header, because the header holds the total size, the
        // number of objects and the largest record, which are known only at the end.
        Record(kMetaEof, {});
        std::vector<BYTE> out;
        Put16(out, kWmfInMemory);
        Put16(out, kWmfHeaderWords);
        Put16(out, kWmfVersion);
        // Six bytes are written so far and twelve of the header are still to come: 6 + 12 = 18
        // bytes, plus the records, halved because the size is in 16-bit words.
        Put32(out, static_cast<std::uint32_t>((out.size() + 12 + m_body.size()) / 2));
        // Taken after the conversion, since TempSlot may have made the table larger than the
        // recorder asked for.
        Put16(out, static_cast<std::uint32_t>(m_slots.size()));
        Put32(out, m_maxRecord);
        Put16(out, 0);
        out.insert(out.end(), m_body.begin(), m_body.end());
        return out;
    }

private:
    void Record(std::uint16_t function, const std::vector<std::int32_t>& params)
    {
        // The size field takes two words and the function one. A line with its two coordinates is
        // 3 + 2 = 5 words. Only the low 16 bits of a parameter are written, so coordinates are
        // brought into range by Clamp16 first: 40000 becomes 32767, where a plain cut would give
        // -25536.
        const std::uint32_t words = static_cast<std::uint32_t>(3 + params.size());
        Put32(m_body, words);
        Put16(m_body, function);
        for (std::int32_t p : params)
            Put16(m_body, static_cast<std::uint32_t>(p) & 0xFFFF);
        m_maxRecord = std::max(m_maxRecord, words);
    }
    static std::int32_t I(const CMetafileCall& c, std::size_t i)
    {
        // A word past the end of a call reads as 0, so Convert can ask for fields without testing
        // the length each time.
        return i < c.words.size() ? static_cast<std::int32_t>(c.words[i]) : 0;
    }
    static std::vector<POINT> Points(const CMetafileCall& c, std::size_t at, std::size_t n)
    {
        std::vector<POINT> p;
        // Stops at the end of the call even when the count promises more, so a wrong count gives
        // fewer points and not a read past the words.
        for (std::size_t i = 0; i < n && at + 2 * i + 1 < c.words.size(); ++i)
            p.push_back(POINT{I(c, at + 2 * i), I(c, at + 2 * i + 1)});
        return p;
    }
    void PolyRecord(std::uint16_t function, const std::vector<POINT>& p)
    {
        if (p.empty())
            return;
        // Unlike most records of this form, which list their parameters last to first, points go
        // in their natural order, x before y, after their count.
        std::vector<std::int32_t> w = {static_cast<std::int32_t>(p.size())};
        for (const POINT& q : p) {
            w.push_back(Clamp16(q.x));
            w.push_back(Clamp16(q.y));
        }
        Record(function, w);
    }
    void PolyPolygon(const std::vector<Figure>& figures)
    {
        // The number of figures is filled in last, since figures of fewer than two points are left
        // out. All counts come before all points: a triangle and a square give 2, 3, 4 and then 14
        // coordinates.
        std::vector<std::int32_t> w = {0};
        std::vector<std::int32_t> pts;
        for (const Figure& f : figures) {
            if (f.points.size() < 2)
                continue;
            w.push_back(static_cast<std::int32_t>(f.points.size()));
            for (const POINT& q : f.points) {
                pts.push_back(Clamp16(q.x));
                pts.push_back(Clamp16(q.y));
            }
        }
        w[0] = static_cast<std::int32_t>(w.size() - 1);
        if (w[0] == 0)
            return;
        w.insert(w.end(), pts.begin(), pts.end());
        Record(kMetaPolyPolygon, w);
    }
    void MoveTo(POINT p) { Record(kMetaMoveTo, {Clamp16(p.y), Clamp16(p.x)}); }

    // Even steps of a cubic are no further from it than three quarters of its larger second
    // difference over the square of their count: as many as the tolerance asks for.
    int BezierSteps(POINT a, POINT b, POINT c, POINT d) const
    {
        // Written as a negation so that a tolerance that is not a number also takes the fixed
        // count.
        if (!(m_tolerance > 0.0))
            return kCurveSteps;
        const double bend = std::max(std::hypot(a.x - 2.0 * b.x + c.x, a.y - 2.0 * b.y + c.y),
                                     std::hypot(b.x - 2.0 * c.x + d.x, b.y - 2.0 * c.y + d.y));
        // With a bend of 600 units and a tolerance of 0.5 this is the square root of 0.75 * 600 /
        // 0.5 = 900, so 30 steps. Evenly spaced points on a line have no bend at all, and the
        // clamp then leaves one step.
        const double steps = std::ceil(std::sqrt(0.75 * bend / m_tolerance));
        return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(kMaxCurveSteps)));
    }
    // Steps of a whole turn of an ellipse of the larger radius: each chord's sagitta within the
    // tolerance.
    int EllipseSteps(double radius) const
    {
        if (!(m_tolerance > 0.0))
            return kEllipseSteps;
        // A radius no larger than the tolerance cannot miss it visibly, and four steps will do. It
        // also keeps a radius of 0 out of the division below.
        if (!(radius > m_tolerance))
            return 4;
        // The sagitta of a chord is r * (1 - cos(pi / n)); solved for n this is the expression
        // here. A radius of 100 with a tolerance of 1 gives 22.2, so 23 steps.
        const double steps = std::ceil(kPi / std::acos(1.0 - m_tolerance / radius));
        return static_cast<int>(std::clamp(steps, 4.0, static_cast<double>(kMaxCurveSteps)));
    }
    void Bezier(std::vector<POINT>& out, POINT a, POINT b, POINT c, POINT d) const
    {
        // The start point a is not written: the caller already has it as the last point of out,
        // and the next piece of the curve starts from the end of this one.
        const int steps = BezierSteps(a, b, c, d);
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps, u = 1.0 - t;
            const double x = u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x;
            const double y = u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y;
            // Repeated points are dropped except at the last step, which is written in any case,
            // so out ends exactly on d and the next piece joins there.
            const POINT q{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
            // Steps finer than a unit land on the same point: it is written once.
            if (i < steps && !out.empty() && out.back().x == q.x && out.back().y == q.y)
                continue;
            out.push_back(q);
        }
    }
    // Points of an elliptic arc from the start ray to the end ray in the set direction, both
    // ends on the ellipse.
    std::vector<POINT> ArcPoints(const CMetafileCall& c) const
    {
        const double l = I(c, 0), t = I(c, 1), r = I(c, 2), b = I(c, 3);
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = std::fabs(r - l) / 2.0, ry = std::fabs(b - t) / 2.0;
        // The angles are anticlockwise, with y turned round as in RecorderBackend::ArcFigure. The
        // two points give only directions and need not lie on the ellipse.
        const double a0 = std::atan2(-(I(c, 5) - cy), I(c, 4) - cx), a1 = std::atan2(-(I(c, 7) - cy), I(c, 6) - cx);
        double sweep = a1 - a0;
        // The sweep takes the sign of the direction: negative for clockwise, positive otherwise.
        // Equal ends give 0 and become a whole turn either way.
        if (m_clockwise) {
            if (sweep >= 0.0)
                sweep -= 2 * kPi;
        } else if (sweep <= 0.0) {
            sweep += 2 * kPi;
        }
        std::vector<POINT> p;
        const int turn = EllipseSteps(std::max(rx, ry));
        // A share of the steps of a whole turn: a quarter of 64 is 16. At least one step remains
        // for a very short arc, so that both ends are written.
        const int steps = std::max(1, static_cast<int>(std::ceil(turn * std::fabs(sweep) / (2 * kPi))));
        for (int i = 0; i <= steps; ++i) {
            const double a = a0 + sweep * i / steps;
            p.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                              static_cast<LONG>(std::lround(cy - ry * std::sin(a)))});
        }
        return p;
    }
    Figure& Current()
    {
        // Drawing inside a path may go on without a move, at its start or after a figure was
        // closed. A new figure then begins at the current point, so the next line has somewhere to
        // start from.
        if (m_figures.empty() || m_figures.back().closed) {
            m_figures.push_back(Figure{{m_current}, false});
        }
        return m_figures.back();
    }
    void NewFigure(const std::vector<POINT>& p, bool closed)
    {
        if (!p.empty())
            m_figures.push_back(Figure{p, closed});
    }
    // A path figure made of a whole shape of its own.
    void ShapeFigure(const CMetafileCall& c)
    {
        const LONG l = I(c, 0), t = I(c, 1), r = I(c, 2), b = I(c, 3);
        if (c.type == kEmrRectangle || c.type == kEmrRoundRect) {
            NewFigure({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, true);
            return;
        }
        std::vector<POINT> p;
        const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
        // The first and the last step fall on the same point, so the ring is closed in its points
        // as well as by its flag.
        const int steps = EllipseSteps(std::max(rx, ry));
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * kPi * i / steps;
            p.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                              static_cast<LONG>(std::lround(cy - ry * std::sin(a)))});
        }
        NewFigure(p, true);
    }
    int TempSlot()
    {
        // Has to follow the same rule as RecorderBackend::NewSlot, as the reader picks the place
        // of a new object by itself. Objects made here are deleted again before the next recorded
        // creation, so the recorder's numbering stays true.
        const auto free = std::find(m_slots.begin(), m_slots.end(), false);
        const int slot = static_cast<int>(free - m_slots.begin());
        if (free == m_slots.end())
            m_slots.push_back(true);
        else
            *free = true;
        return slot;
    }

    void Convert(const CMetafileCall& c)
    {
        // A keyed picture right after a path is a painted body and that path its outline.
        m_afterPath = m_previousType == kEmrEndPath;
        // Set only after m_afterPath has looked at the old value. The flag is true just for the
        // record directly behind the path end; any record in between clears it.
        m_previousType = c.type;
        // The Windows form wants y before x, so the pair is read in reverse.
        auto xy = [&](std::size_t i) { return std::vector<std::int32_t>{Clamp16(I(c, i + 1)), Clamp16(I(c, i))}; };
        switch (c.type) {
        case kEmrSetMapMode: Record(kMetaSetMapMode, {I(c, 0)}); break;
        case kEmrSetWindowExtEx: Record(kMetaSetWindowExt, xy(0)); break;
        case kEmrSetWindowOrgEx: Record(kMetaSetWindowOrg, xy(0)); break;
        case kEmrSetViewportExtEx: Record(kMetaSetViewportExt, xy(0)); break;
        case kEmrSetViewportOrgEx: Record(kMetaSetViewportOrg, xy(0)); break;
        case kEmrSetBkMode: Record(kMetaSetBkMode, {I(c, 0)}); break;
        case kEmrSetPolyFillMode: Record(kMetaSetPolyFillMode, {I(c, 0)}); break;
        case kEmrSetRop2: Record(kMetaSetRop2, {I(c, 0)}); break;
        case kEmrSetTextAlign: Record(kMetaSetTextAlign, {I(c, 0)}); break;
        // A colour is split into its low and high 16 bits: 0x00FF8040 becomes 0x8040 and 0x00FF.
        case kEmrSetTextColor: Record(kMetaSetTextColor, {I(c, 0) & 0xFFFF, I(c, 0) >> 16}); break;
        case kEmrSetBkColor: Record(kMetaSetBkColor, {I(c, 0) & 0xFFFF, I(c, 0) >> 16}); break;
        // Nothing is written, as the form has no such record; 2 is clockwise. The direction is
        // kept and applied when an arc is converted.
        case kEmrSetArcDirection: m_clockwise = I(c, 0) == 2; break;
        case kEmrSaveDC:
            // The reader saves its own state at this record but knows nothing of the world
            // transform, so the writer keeps a stack of them in step with it.
            m_savedWorlds.push_back(m_world);
            Record(kMetaSaveDC, {});
            break;
        case kEmrRestoreDC: {
            // A negative level counts back from the latest save, a positive one names it.
            const std::int32_t level = I(c, 0);
            const std::int64_t depth = static_cast<std::int64_t>(m_savedWorlds.size());
            // After three saves a level of -1 gives 3 - 1 = 2, the last one, and a level of 1
            // gives 0, the first. The stack is cut back to that many entries. A level outside the
            // stack leaves the transform alone, while the record is written all the same.
            const std::int64_t keep = level < 0 ? depth + level : std::int64_t{level} - 1;
            if (keep >= 0 && keep < depth) {
                m_world = m_savedWorlds[static_cast<std::size_t>(keep)];
                m_savedWorlds.resize(static_cast<std::size_t>(keep));
            }
            Record(kMetaRestoreDC, {level});
            break;
        }
        case kEmrSetWorldTransform:
            for (std::size_t i = 0; i < m_world.size(); ++i)
                m_world[i] = i < c.words.size() ? Float(c.words[i]) : 0.0;
            break;
        case kEmrStretchDIBits: StretchDib(c); break;
        case kEmrTransparentBlt:
            // ClippedBody returns false before it has written any record, so the masked form can
            // follow without leaving half a picture behind.
            if (m_afterPath && ClippedBody(c))
                break;
            MaskedPicture(c, true);
            break;
        case kEmrSelectObject: {
            // Only the pen is remembered, because filling a path has to replace it for a moment
            // and then select it again. The kind noted at the object's creation tells whether the
            // slot holds one.
            const int slot = I(c, 0) - 1;
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_kinds.size()) {
                if (m_kinds[static_cast<std::size_t>(slot)] == kEmrCreatePen)
                    m_penSlot = slot;
            }
            Record(kMetaSelectObject, {slot});
            break;
        }
        case kEmrDeleteObject: {
            const int slot = I(c, 0) - 1;
            Record(kMetaDeleteObject, {slot});
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_slots.size())
                m_slots[static_cast<std::size_t>(slot)] = false;
            break;
        }
        case kEmrCreatePen:
        case kEmrCreateBrushIndirect:
        case kEmrExtCreateFontIndirectW: {
            const int slot = I(c, 0) - 1;
            if (slot < 0)
                break;
            // The creation record below carries no slot number. That the reader arrives at the
            // same one rests on the lowest-free rule in RecorderBackend::NewSlot.
            if (static_cast<std::size_t>(slot) >= m_slots.size())
                m_slots.resize(static_cast<std::size_t>(slot) + 1, false);
            m_slots[static_cast<std::size_t>(slot)] = true;
            if (m_kinds.size() <= static_cast<std::size_t>(slot))
                m_kinds.resize(static_cast<std::size_t>(slot) + 1, 0);
            m_kinds[static_cast<std::size_t>(slot)] = c.type;
            if (c.type == kEmrCreatePen) {
                // The words stand one place later than in the recorder's list, since the object
                // number is word 0. The fourth word of the record onwards is the colour in two
                // halves.
                Record(kMetaCreatePenIndirect, {I(c, 1), Clamp16(I(c, 2)), 0, I(c, 4) & 0xFFFF, I(c, 4) >> 16});
            } else if (c.type == kEmrCreateBrushIndirect) {
                Record(kMetaCreateBrushIndirect, {I(c, 1), I(c, 2) & 0xFFFF, I(c, 2) >> 16, I(c, 3)});
            } else {
                // Word 5 is the weight; words 6 and 7 hold the eight single-byte fields. Cutting
                // each into halves keeps the bytes in the same order in the file.
                std::vector<std::int32_t> w = {Clamp16(I(c, 1)), Clamp16(I(c, 2)), Clamp16(I(c, 3)), Clamp16(I(c, 4)),
                                               Clamp16(I(c, 5)), I(c, 6) & 0xFFFF, I(c, 6) >> 16 & 0xFFFF,
                                               I(c, 7) & 0xFFFF, I(c, 7) >> 16 & 0xFFFF};
                std::u16string face;
                for (std::size_t i = 0; i < kFaceWords; ++i) {
                    // Read without a range check: SelectFont always records 24 words, the number,
                    // seven of settings and sixteen of the name.
                    face.push_back(static_cast<char16_t>(c.words[8 + i] & 0xFFFF));
                    face.push_back(static_cast<char16_t>(c.words[8 + i] >> 16));
                }
                // When the name fills all 32 units no zero is found, and the minimum then keeps it
                // whole.
                face.resize(std::min(face.find(u'\0'), face.size()));
                // The Windows form holds the name in single bytes of the Western code page, so it
                // is converted before it is cut or padded to 32 bytes.
                std::string bytes = Utf8ToCp1252(Utf16ToUtf8(face));
                bytes.resize(2 * kFaceWords, '\0');
                for (std::size_t i = 0; i < kFaceWords; ++i)
                    w.push_back(static_cast<BYTE>(bytes[2 * i]) | static_cast<BYTE>(bytes[2 * i + 1]) << 8);
                Record(kMetaCreateFontIndirect, w);
            }
            break;
        }
        case kEmrMoveToEx:
            // Inside a path a move starts a new open figure and writes nothing. If no line follows
            // it keeps its single point, which both filling and stroking leave out.
            m_current = POINT{I(c, 0), I(c, 1)};
            if (m_inPath)
                m_figures.push_back(Figure{{m_current}, false});
            else
                MoveTo(m_current);
            break;
        case kEmrLineTo: {
            const POINT p{I(c, 0), I(c, 1)};
            if (m_inPath)
                Current().points.push_back(p);
            else
                Record(kMetaLineTo, {Clamp16(p.y), Clamp16(p.x)});
            m_current = p;
            break;
        }
        case kEmrPolyline:
        case kEmrPolygon:
        case kEmrPolyBezier:
        case kEmrPolylineTo:
        case kEmrPolyBezierTo: {
            std::vector<POINT> p = Points(c, 5, static_cast<std::size_t>(I(c, 4)));
            if (p.empty())
                break;
            // The forms that draw on from the current point also move it; the others neither use
            // it nor change it.
            const bool to = c.type == kEmrPolylineTo || c.type == kEmrPolyBezierTo;
            if (c.type == kEmrPolyBezier || c.type == kEmrPolyBezierTo) {
                std::vector<POINT> flat;
                POINT start = m_current;
                std::size_t i = 0;
                // A curve of its own has its start as the first point, so two pieces take 1 + 2 *
                // 3 = 7 points. A continued one starts at the current point and takes three for
                // each piece. Points that do not complete a piece are ignored.
                if (!to) {
                    start = p[0];
                    i = 1;
                }
                flat.push_back(start);
                for (; i + 2 < p.size(); i += 3) {
                    Bezier(flat, flat.back(), p[i], p[i + 1], p[i + 2]);
                }
                p = flat;
            } else if (to) {
                p.insert(p.begin(), m_current);
            }
            if (m_inPath) {
                if (to) {
                    Figure& f = Current();
                    // The first point is the current one, which the figure already ends with or
                    // was just started from, so it is skipped.
                    f.points.insert(f.points.end(), p.begin() + 1, p.end());
                } else {
                    NewFigure(p, c.type == kEmrPolygon);
                }
            } else {
                // A polyline in the Windows form leaves the reader's position where it was. After
                // a continued line a move is therefore written, so that the next line starts at
                // its end.
                PolyRecord(c.type == kEmrPolygon ? kMetaPolygon : kMetaPolyline, p);
                if (to)
                    MoveTo(p.back());
            }
            if (to)
                m_current = p.back();
            break;
        }
        case kEmrPolyPolyline:
        case kEmrPolyPolygon: {
            const std::size_t polys = static_cast<std::size_t>(I(c, 4));
            // The points begin after the six leading words and one count for each figure; the
            // offset then moves on by two words a point.
            std::size_t at = 6 + polys;
            std::vector<Figure> figures;
            for (std::size_t k = 0; k < polys; ++k) {
                const std::size_t n = static_cast<std::size_t>(I(c, 6 + k));
                figures.push_back(Figure{Points(c, at, n), c.type == kEmrPolyPolygon});
                at += 2 * n;
            }
            if (m_inPath) {
                m_figures.insert(m_figures.end(), figures.begin(), figures.end());
            } else if (c.type == kEmrPolyPolygon) {
                PolyPolygon(figures);
            } else {
                for (const Figure& f : figures)
                    PolyRecord(kMetaPolyline, f.points);
            }
            break;
        }
        case kEmrEllipse:
        case kEmrRectangle:
            if (m_inPath)
                ShapeFigure(c);
            else
                Record(c.type == kEmrEllipse ? kMetaEllipse : kMetaRectangle,
                       {Clamp16(I(c, 3)), Clamp16(I(c, 2)), Clamp16(I(c, 1)), Clamp16(I(c, 0))});
            break;
        case kEmrRoundRect:
            if (m_inPath)
                ShapeFigure(c);
            else
                Record(kMetaRoundRect, {Clamp16(I(c, 5)), Clamp16(I(c, 4)), Clamp16(I(c, 3)), Clamp16(I(c, 2)),
                                       Clamp16(I(c, 1)), Clamp16(I(c, 0))});
            break;
        case kEmrArc:
        case kEmrChord:
        case kEmrPie:
        case kEmrArcTo: {
            // Inside a path an arc has to be points like any other figure, and the joined arc has
            // no Windows record at all, so both are flattened.
            if (m_inPath || c.type == kEmrArcTo) {
                std::vector<POINT> p = ArcPoints(c);
                if (c.type == kEmrArcTo) {
                    if (m_inPath) {
                        Figure& f = Current();
                        // All points are added, the first too: the line from the figure's last
                        // point to the start of the arc is part of this shape. Outside a path the
                        // line record below draws it.
                        f.points.insert(f.points.end(), p.begin(), p.end());
                    } else {
                        Record(kMetaLineTo, {Clamp16(p.front().y), Clamp16(p.front().x)});
                        PolyRecord(kMetaPolyline, p);
                        MoveTo(p.back());
                    }
                    m_current = p.back();
                } else {
                    // The centre makes the two straight sides of the pie once the figure is
                    // closed; a chord closes directly from end to start.
                    if (c.type == kEmrPie)
                        p.push_back(POINT{(I(c, 0) + I(c, 2)) / 2, (I(c, 1) + I(c, 3)) / 2});
                    NewFigure(p, c.type != kEmrArc);
                }
                break;
            }
            // The Windows form draws arcs anticlockwise only: a clockwise arc runs the other way.
            const std::size_t s = m_clockwise ? 6 : 4, e = m_clockwise ? 4 : 6;
            const std::uint16_t f = c.type == kEmrArc ? kMetaArc : c.type == kEmrChord ? kMetaChord : kMetaPie;
            Record(f, {Clamp16(I(c, e + 1)), Clamp16(I(c, e)), Clamp16(I(c, s + 1)), Clamp16(I(c, s)),
                       Clamp16(I(c, 3)), Clamp16(I(c, 2)), Clamp16(I(c, 1)), Clamp16(I(c, 0))});
            break;
        }
        case kEmrSetPixelV:
            Record(kMetaSetPixel, {I(c, 2) & 0xFFFF, I(c, 2) >> 16, Clamp16(I(c, 1)), Clamp16(I(c, 0))});
            break;
        case kEmrBeginPath:
            m_inPath = true;
            // Figures of an earlier path that was neither filled nor stroked are dropped here, so
            // they cannot turn up in this one.
            m_figures.clear();
            break;
        // Only the collecting stops. The figures stay until a fill, a stroke, an abort or a new
        // path uses or drops them.
        case kEmrEndPath: m_inPath = false; break;
        case kEmrAbortPath:
            m_inPath = false;
            m_figures.clear();
            break;
        case kEmrCloseFigure:
            if (!m_figures.empty() && !m_figures.back().closed) {
                m_figures.back().closed = true;
                // Closing brings the current point back to the start of the figure, and what is
                // drawn next without a move begins there.
                m_current = m_figures.back().points.front();
            }
            break;
        case kEmrFillPath:
        case kEmrStrokeAndFillPath: {
            for (Figure& f : m_figures)
                f.closed = true;
            // A fill alone has no outline, but the polygon record draws one with the selected pen.
            // A null pen takes its place for that one record; the pen is selected again before the
            // temporary one is deleted. With no pen selected so far there is none to return to,
            // and the polygon is written as it is.
            if (c.type == kEmrFillPath && m_penSlot >= 0) {
                const int slot = TempSlot();
                Record(kMetaCreatePenIndirect, {PS_NULL, 0, 0, 0, 0});
                Record(kMetaSelectObject, {slot});
                PolyPolygon(m_figures);
                Record(kMetaSelectObject, {m_penSlot});
                Record(kMetaDeleteObject, {slot});
                m_slots[static_cast<std::size_t>(slot)] = false;
            } else {
                PolyPolygon(m_figures);
            }
            m_figures.clear();
            break;
        }
        case kEmrStrokePath:
            for (const Figure& f : m_figures) {
                std::vector<POINT> p = f.points;
                // An open line record does not join its ends, so a closed figure gets its first
                // point once more.
                if (f.closed && !p.empty())
                    p.push_back(p.front());
                if (p.size() >= 2)
                    PolyRecord(kMetaPolyline, p);
            }
            m_figures.clear();
            break;
        case kEmrExtTextOutW: {
            const std::uint32_t n = static_cast<std::uint32_t>(I(c, 9));
            std::u16string units;
            for (std::uint32_t i = 0; i < n; ++i) {
                // The text starts at word 17, the lower half of a word first: unit 3 is the upper
                // half of word 18. A count larger than the text gives zeros for what is not there.
                const std::uint32_t w = 17 + i / 2 < c.words.size() ? c.words[17 + i / 2] : 0;
                units.push_back(static_cast<char16_t>(i % 2 ? w >> 16 : w & 0xFFFF));
            }
            const std::string bytes = Utf8ToCp1252(Utf16ToUtf8(units));
            const std::int32_t options = I(c, 11);
            // The count is that of the converted bytes, not of the UTF-16 units.
            std::vector<std::int32_t> w = {Clamp16(I(c, 8)), Clamp16(I(c, 7)), static_cast<std::int32_t>(bytes.size()),
                                           options & 0xFFFF};
            // The rectangle may be present only with one of these options; without them a reader
            // takes the words after the options as the text. It is in natural order, left and top
            // first.
            if (options & (ETO_OPAQUE | ETO_CLIPPED))
                for (std::size_t i = 12; i < 16; ++i)
                    w.push_back(Clamp16(I(c, i)));
            // Two characters to a word; an odd last one is filled up with a zero byte that the
            // count does not include.
            for (std::size_t i = 0; i < bytes.size(); i += 2)
                w.push_back(static_cast<BYTE>(bytes[i]) |
                            (i + 1 < bytes.size() ? static_cast<BYTE>(bytes[i + 1]) << 8 : 0));
            Record(kMetaExtTextOut, w);
            break;
        }
        default:
            break;
        }
    }

    // The Windows form has no world transform: a picture goes into the upright box that holds
    // its transformed destination.
    void StretchDib(const CMetafileCall& c)
    {
        if (c.words.size() < kSdbFixedWords)
            return;
        // A turned, slanted or mirrored picture has no upright box to go into: it is laid
        // through a mask, as the keyed ones are.
        if (m_world[1] != 0.0 || m_world[2] != 0.0 || m_world[0] <= 0.0 || m_world[3] <= 0.0) {
            MaskedPicture(c, false);
            return;
        }
        const double x = I(c, kSdbDestX), y = I(c, kSdbDestX + 1), w = I(c, kSdbDestWidth), h = I(c, kSdbDestWidth + 1);
        double left = 0, top = 0, right = 0, bottom = 0;
        // Bit 0 of k picks the right side and bit 1 the bottom, so the loop visits the four
        // corners; the first sets the box and the others widen it. Scaled by 2 and moved by 10, a
        // picture at 5 with a width of 20 goes from 20 to 60.
        for (int k = 0; k < 4; ++k) {
            const double px = x + (k & 1 ? w : 0.0), py = y + (k & 2 ? h : 0.0);
            const double tx = px * m_world[0] + py * m_world[2] + m_world[4];
            const double ty = px * m_world[1] + py * m_world[3] + m_world[5];
            left = k ? std::min(left, tx) : tx;
            right = k ? std::max(right, tx) : tx;
            top = k ? std::min(top, ty) : ty;
            bottom = k ? std::max(bottom, ty) : ty;
        }
        const std::uint32_t headerBytes = c.words[kSdbBmiSize], bitsBytes = c.words[kSdbBitsSize];
        const std::size_t dibWords = (std::size_t{headerBytes} + bitsBytes) / 4;
        // The sizes come from the record itself, so they are checked against the words really
        // there before the bitmap is copied.
        if (headerBytes == 0 || c.words.size() < kSdbFixedWords + dibWords)
            return;
        const std::int32_t srcWidth = I(c, kSdbSrcWidth), srcHeight = I(c, kSdbSrcWidth + 1);
        const std::uint32_t rop = c.words[kSdbRop];
        // Raster operation, colour use, source height and width, source origin, then destination
        // height, width, top and left: the reverse of the enhanced order.
        std::vector<std::int32_t> w16 = {static_cast<std::int32_t>(rop & 0xFFFF), static_cast<std::int32_t>(rop >> 16),
                                         static_cast<std::int32_t>(kDibRgbColours), Clamp16(srcHeight), Clamp16(srcWidth),
                                         0, 0, Clamp16(static_cast<std::int32_t>(std::lround(bottom - top))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(right - left))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(top))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(left)))};
        for (std::size_t i = 0; i < dibWords; ++i) {
            const std::uint32_t v = c.words[kSdbFixedWords + i];
            w16.push_back(static_cast<std::int32_t>(v & 0xFFFF));
            w16.push_back(static_cast<std::int32_t>(v >> 16));
        }
        Record(kMetaStretchDib, w16);
    }
    // A 24-bit picture of a recorded transfer, with where it goes before the world transform.
    struct SourcePicture {
        // The destination in recorded units, before the world transform. Width or height may be
        // negative for a mirrored picture; ReadSource refuses only zero, as MaskedPicture divides
        // by them.
        double x = 0, y = 0, w = 0, h = 0;
        std::int32_t width = 0, height = 0;
        bool bottomUp = true;
        std::size_t stride = 0, bitsAt = 0;
        std::vector<BYTE> bytes;
        COLORREF key = 0;

        COLORREF Pixel(std::int32_t column, std::int32_t rowFromTop) const
        {
            // Counts rows from the top whichever way the picture is stored. The position is not
            // checked: the caller keeps it inside the picture, and ReadSource has made sure that
            // all rows are there. Pixels are stored blue, green, red.
            const std::int32_t row = bottomUp ? height - 1 - rowFromTop : rowFromTop;
            const std::size_t at = bitsAt + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * 3;
            return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
        }
    };
    static bool ReadSource(const CMetafileCall& c, bool keyed, SourcePicture* out)
    {
        constexpr std::uint32_t kInfoHeaderSize = 40, kTrueColourBits = 24, kUncompressed = 0;
        constexpr std::size_t kBitCountOffset = 14, kCompressionOffset = 16;
        // Plain and keyed pictures differ in where their fields stand, so the constants for one
        // record or the other are chosen here and the rest is shared.
        const std::size_t fixed = keyed ? kTbFixedWords : kSdbFixedWords;
        if (c.words.size() < fixed)
            return false;
        const std::uint32_t headerBytes = c.words[keyed ? kTbBmiSize : kSdbBmiSize];
        const std::uint32_t bitsBytes = c.words[keyed ? kTbBitsSize : kSdbBitsSize];
        const std::size_t dibWords = (std::size_t{headerBytes} + bitsBytes) / 4;
        if (headerBytes < kInfoHeaderSize || c.words.size() < fixed + dibWords)
            return false;
        SourcePicture& p = *out;
        p.x = I(c, keyed ? kTbDestX : kSdbDestX);
        p.y = I(c, (keyed ? kTbDestX : kSdbDestX) + 1);
        p.w = keyed ? I(c, kTbDestX + 2) : I(c, kSdbDestWidth);
        p.h = keyed ? I(c, kTbDestX + 3) : I(c, kSdbDestWidth + 1);
        p.key = keyed ? c.words[kTbKey] & 0xFFFFFF : 0;
        for (std::size_t i = 0; i < dibWords; ++i)
            Put32(p.bytes, c.words[fixed + i]);
        p.width = Read32(p.bytes, kDibWidthOffset);
        const std::int32_t rawHeight = Read32(p.bytes, kDibHeightOffset);
        const std::uint32_t bitCount = p.bytes[kBitCountOffset] | p.bytes[kBitCountOffset + 1] << 8;
        // Anything but uncompressed 24-bit pixels is refused. The smallest 32-bit number is
        // refused as a height because it has no positive counterpart, and taking its absolute
        // value would overflow.
        if (p.width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || bitCount != kTrueColourBits ||
            static_cast<std::uint32_t>(Read32(p.bytes, kCompressionOffset)) != kUncompressed || p.w == 0.0 || p.h == 0.0)
            return false;
        p.bottomUp = rawHeight > 0;
        p.height = std::abs(rawHeight);
        // Rows are padded to whole words: five pixels are 15 bytes and take 16.
        p.stride = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
        p.bitsAt = headerBytes;
        return p.bytes.size() >= p.bitsAt + p.stride * static_cast<std::size_t>(p.height);
    }
    // A bottom-up 24-bit picture of the colours, given row by row from the top.
    static std::vector<BYTE> MakeDib(std::int32_t width, std::int32_t height, const std::vector<COLORREF>& colours)
    {
        constexpr std::uint32_t kInfoHeaderSize = 40, kPlanes = 1, kBitCount = 24;
        constexpr std::int32_t kPixelsPerMetre = 2835;
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        std::vector<BYTE> dib;
        Put32(dib, kInfoHeaderSize);
        Put32(dib, U(width));
        Put32(dib, U(height));
        Put16(dib, kPlanes);
        Put16(dib, kBitCount);
        Put32(dib, 0);
        Put32(dib, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
        Put32(dib, U(kPixelsPerMetre));
        Put32(dib, U(kPixelsPerMetre));
        Put32(dib, 0);
        Put32(dib, 0);
        // The colours come from the top row down but a positive height means bottom row first, so
        // the rows are written from the last to the first.
        for (std::int32_t row = height - 1; row >= 0; --row) {
            const std::size_t start = dib.size();
            for (std::int32_t column = 0; column < width; ++column) {
                const COLORREF c = colours[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(column)];
                dib.push_back(GetBValue(c));
                dib.push_back(GetGValue(c));
                dib.push_back(GetRValue(c));
            }
            // Fills the row up to its padded length, which the image size in the header already
            // counts.
            dib.resize(start + stride, 0);
        }
        return dib;
    }
    void PictureRecord(double left, double top, double right, double bottom, std::int32_t srcWidth,
                       std::int32_t srcHeight, const std::vector<BYTE>& dib, std::uint32_t rop)
    {
        // The same order of words as in StretchDib, with the bitmap given as bytes instead of
        // recorded words. Width and height are rounded from the unrounded edges, and calls with
        // the same box therefore land on exactly the same place, which the two pictures of a mask
        // need.
        std::vector<std::int32_t> w16 = {static_cast<std::int32_t>(rop & 0xFFFF), static_cast<std::int32_t>(rop >> 16),
                                         static_cast<std::int32_t>(kDibRgbColours), Clamp16(srcHeight), Clamp16(srcWidth),
                                         0, 0, Clamp16(static_cast<std::int32_t>(std::lround(bottom - top))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(right - left))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(top))),
                                         Clamp16(static_cast<std::int32_t>(std::lround(left)))};
        for (std::size_t i = 0; i < dib.size(); i += 2)
            w16.push_back(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0));
        Record(kMetaStretchDib, w16);
    }
    // A painted body: its picture as it is, clipped to the area it paints. The Windows form has
    // no clip paths, and the raster operations of a mask are left out by many readers: the clip
    // is a region of the picture's pixels inside the area (all but its key), row runs merged
    // down while they repeat, and the picture is drawn plainly within it. The saved state
    // around the body puts the clip back. The key shows as white to a reader that draws the
    // picture unclipped. Only a picture upright in the world is taken.
    bool ClippedBody(const CMetafileCall& c)
    {
        const std::array<double, 6>& m = m_world;
        if (m[1] != 0.0 || m[2] != 0.0 || !(m[0] > 0.0) || !(m[3] > 0.0) || c.words.size() <= kTbFixedWords)
            return false;
        constexpr std::size_t kInfoHeaderSize = 40, kBitCountOffset = 14, kCompressionOffset = 16, kUsedOffset = 32;
        constexpr std::uint32_t kSrcCopy = 0x00CC0020;
        const std::uint32_t headerBytes = c.words[kTbBmiSize], bitsBytes = c.words[kTbBitsSize];
        const std::size_t dibWords = (std::size_t{headerBytes} + bitsBytes) / 4;
        if (headerBytes < kInfoHeaderSize || c.words.size() < kTbFixedWords + dibWords)
            return false;
        // A copy of the bitmap: key colours are turned white in it, while the recorded call stays
        // as it was for the masked form and for the enhanced file.
        std::vector<BYTE> dib;
        for (std::size_t i = 0; i < dibWords; ++i)
            Put32(dib, c.words[kTbFixedWords + i]);
        const std::int32_t width = Read32(dib, kDibWidthOffset), rawHeight = Read32(dib, kDibHeightOffset);
        const std::uint32_t bitCount = dib[kBitCountOffset] | dib[kBitCountOffset + 1] << 8;
        // Only pictures stored bottom row first are taken, since the row arithmetic below counts
        // from the last row.
        if (width <= 0 || rawHeight <= 0 || Read32(dib, kCompressionOffset) != 0 || (bitCount != 8 && bitCount != 24))
            return false;
        const std::int32_t height = rawHeight;
        const std::size_t stride = (static_cast<std::size_t>(width) * (bitCount / 8) + 3) / 4 * 4;
        if (dib.size() < headerBytes + stride * static_cast<std::size_t>(height))
            return false;
        const COLORREF key = c.words[kTbKey] & 0xFFFFFF;
        // Key entries of a palette turn white; so do key pixels of a full-colour picture.
        std::vector<bool> keyEntry;
        if (bitCount == 8) {
            const std::size_t used = std::min<std::size_t>(Read32(dib, kUsedOffset), (headerBytes - kInfoHeaderSize) / 4);
            // One flag for each value a byte can have, so any pixel can be looked up without a
            // range check.
            keyEntry.assign(256, false);
            for (std::size_t i = 0; i < used; ++i) {
                BYTE* e = dib.data() + kInfoHeaderSize + 4 * i;
                if (RGB(e[2], e[1], e[0]) == key) {
                    keyEntry[i] = true;
                    e[0] = e[1] = e[2] = 0xFF;
                }
            }
        }
        const auto isKey = [&](std::int32_t column, std::int32_t rowFromTop) {
            const BYTE* at = dib.data() + headerBytes + static_cast<std::size_t>(height - 1 - rowFromTop) * stride;
            if (bitCount == 8)
                return static_cast<bool>(keyEntry[at[column]]);
            const BYTE* p = at + static_cast<std::size_t>(column) * 3;
            return RGB(p[2], p[1], p[0]) == key;
        };
        const double x = I(c, kTbDestX) * m[0] + m[4], y = I(c, kTbDestX + 1) * m[3] + m[5];
        const double w = I(c, kTbDestX + 2) * m[0], h = I(c, kTbDestX + 3) * m[3];
        // Turns a column boundary into page units. With the left edge at 100 and 20 columns over
        // 50 units, column 4 begins at 100 + 4 * 50 / 20 = 110, and column 20 gives the right
        // edge, 150.
        const auto unitX = [&](std::int32_t column) { return Clamp16(static_cast<std::int32_t>(std::lround(x + column * w / width))); };
        const auto unitY = [&](std::int32_t row) { return Clamp16(static_cast<std::int32_t>(std::lround(y + row * h / height))); };
        // The region: bands of rows with the same runs inside the area, each band its top, its
        // bottom and the left and right ends of its runs (the format's scans).
        using Runs = std::vector<std::pair<std::int32_t, std::int32_t>>;
        std::vector<std::int32_t> scans;
        std::size_t scanCount = 0, maxScan = 0;
        Runs open;
        std::int32_t openedAt = 0;
        const auto closeBand = [&](std::int32_t to) {
            // A band of empty rows needs no scan, and one that rounds to no height at all would be
            // an empty scan.
            if (open.empty() || unitY(openedAt) == unitY(to))
                return;
            // The number of run ends stands both before and after the scan. Two runs give 4, the
            // top, the bottom, four ends, and 4 again.
            scans.push_back(static_cast<std::int32_t>(2 * open.size()));
            scans.push_back(unitY(openedAt));
            scans.push_back(unitY(to));
            for (const auto& [first, last] : open) {
                scans.push_back(unitX(first));
                scans.push_back(unitX(last));
            }
            scans.push_back(static_cast<std::int32_t>(2 * open.size()));
            ++scanCount;
            maxScan = std::max(maxScan, 2 * open.size());
        };
        // One pass more than there are rows: at row == height there are no runs, so the last open
        // band is closed. The column loop tests the row first and reads no pixel there.
        for (std::int32_t row = 0; row <= height; ++row) {
            Runs runs;
            for (std::int32_t column = 0; row < height && column < width;) {
                if (isKey(column, row)) {
                    ++column;
                    continue;
                }
                const std::int32_t first = column;
                while (column < width && !isKey(column, row))
                    ++column;
                runs.emplace_back(first, column);
            }
            if (row < height && runs == open)
                continue;
            // Closes the band with its old runs and start, so this has to come before both are
            // replaced. If rows 0 to 2 are empty and 3 to 7 alike, the band opens at 3 and is
            // closed at 8, and a single scan covers 3 to 8.
            closeBand(row);
            open = std::move(runs);
            openedAt = row;
        }
        // The region's head: no chain, its kind, no objects, its size in bytes, the scans'
        // count, the most ends of one scan and the bounds.
        constexpr std::int32_t kRegionObject = 6, kRegionHeadBytes = 22;
        // The head is 11 words, 22 bytes. The size goes into a signed 16-bit field, so a larger
        // region is given up, as is one without any scan, and the caller falls back to the mask.
        const std::size_t regionBytes = kRegionHeadBytes + 2 * scans.size();
        if (scanCount == 0 || regionBytes > 0x7FFF)
            return false;
        std::vector<std::int32_t> region = {0, kRegionObject, 0, 0, static_cast<std::int32_t>(regionBytes),
                                            static_cast<std::int32_t>(scanCount), static_cast<std::int32_t>(maxScan),
                                            unitX(0), unitY(0), unitX(width), unitY(height)};
        region.insert(region.end(), scans.begin(), scans.end());
        const int slot = TempSlot();
        Record(kMetaCreateRegion, region);
        Record(kMetaSelectClipRegion, {slot});
        // Palette pictures had their key entries turned white above; here the pixels themselves
        // change. Each is tested before it is overwritten, and the region is finished by now, so
        // the test no longer has to find them as key pixels.
        if (bitCount == 24)
            for (std::int32_t row = 0; row < height; ++row)
                for (std::int32_t column = 0; column < width; ++column)
                    if (isKey(column, row)) {
                        BYTE* p = dib.data() + headerBytes + static_cast<std::size_t>(height - 1 - row) * stride +
                                  static_cast<std::size_t>(column) * 3;
                        p[0] = p[1] = p[2] = 0xFF;
                    }
        PictureRecord(x, y, x + w, y + h, width, height, dib, kSrcCopy);
        // Selecting a clip region copies it, so the object can go at once and its slot is free for
        // the next one; the clip itself stays in force.
        Record(kMetaDeleteObject, {slot});
        m_slots[static_cast<std::size_t>(slot)] = false;
        return true;
    }
    // The Windows form has neither a world transform nor a key colour. The picture is drawn as
    // it lands on the page into the upright box that holds it, at about its own resolution, and
    // laid through a mask: the mask, white where the page shows through (outside the turned
    // picture, and on key pixels) and black elsewhere, is ANDed onto the page; then the picture,
    // black where the page shows through, is ORed onto it.
    void MaskedPicture(const CMetafileCall& c, bool keyed)
    {
        // Raster pixels at most, however large the picture lands.
        constexpr double kMaxRasterPixels = 4.0 * 1024 * 1024;
        constexpr COLORREF kShowsThrough = RGB(255, 255, 255), kCovered = RGB(0, 0, 0);
        SourcePicture src;
        if (!ReadSource(c, keyed, &src))
            return;
        const std::array<double, 6>& m = m_world;
        // The area scale of the transform. At 0 the picture falls onto a line and the transform
        // cannot be reversed, so nothing is drawn.
        const double det = m[0] * m[3] - m[1] * m[2];
        if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
            return;
        double left = 0, top = 0, right = 0, bottom = 0;
        for (int k = 0; k < 4; ++k) {
            const double px = src.x + (k & 1 ? src.w : 0.0), py = src.y + (k & 2 ? src.h : 0.0);
            const double tx = px * m[0] + py * m[2] + m[4];
            const double ty = px * m[1] + py * m[3] + m[5];
            left = k ? std::min(left, tx) : tx;
            right = k ? std::max(right, tx) : tx;
            top = k ? std::min(top, ty) : ty;
            bottom = k ? std::max(bottom, ty) : ty;
        }
        // A raster pixel is half the size the picture's own pixels land at on the page, so that
        // turned edges stay near where they lie; never below a logical unit.
        constexpr double kRasterPixelsPerPicturePixel = 2.0;
        // How many page units one picture pixel covers along each side. A picture 100 pixels wide
        // laid over 1000 units gives 10, and half of that, 5, is the raster step; the finer of the
        // two directions decides.
        const double across = std::hypot(m[0], m[1]) * std::fabs(src.w) / src.width;
        const double down = std::hypot(m[2], m[3]) * std::fabs(src.h) / src.height;
        double step = std::max(std::min(across, down) / kRasterPixelsPerPicturePixel, 1.0);
        const double boxWidth = right - left, boxHeight = bottom - top;
        // Each doubling brings the raster to about a quarter. A box of 10000 by 10000 units at
        // step 1 is 100 million pixels; steps 2 and 4 are still too many, and 8 leaves about 1.6
        // million.
        while ((boxWidth / step + 1.0) * (boxHeight / step + 1.0) > kMaxRasterPixels)
            step *= 2.0;
        const auto rasterWidth = static_cast<std::int32_t>(std::max(1.0, std::ceil(boxWidth / step)));
        const auto rasterHeight = static_cast<std::int32_t>(std::max(1.0, std::ceil(boxHeight / step)));
        const std::size_t count = static_cast<std::size_t>(rasterWidth) * static_cast<std::size_t>(rasterHeight);
        // Both start as pixels that leave the page alone: white in the mask and black in the
        // picture. The loop changes only those the picture covers.
        std::vector<COLORREF> picture(count, kCovered), mask(count, kShowsThrough);
        for (std::int32_t j = 0; j < rasterHeight; ++j) {
            const double py = top + (j + 0.5) * boxHeight / rasterHeight - m[5];
            for (std::int32_t i = 0; i < rasterWidth; ++i) {
                const double px = left + (i + 0.5) * boxWidth / rasterWidth - m[4];
                // The inverse of the world transform, its translation already taken off: each
                // raster pixel's centre is traced back to the place in the picture it comes from,
                // so a turned picture has no holes.
                const double qx = (m[3] * px - m[2] * py) / det, qy = (m[0] * py - m[1] * px) / det;
                // Rounded down and not towards zero, since -0.5 would otherwise count as column 0
                // and widen the edge by a pixel.
                const double u = std::floor((qx - src.x) / src.w * src.width);
                const double v = std::floor((qy - src.y) / src.h * src.height);
                if (!(u >= 0.0 && u < src.width && v >= 0.0 && v < src.height))
                    continue;
                const COLORREF colour = src.Pixel(static_cast<std::int32_t>(u), static_cast<std::int32_t>(v));
                if (keyed && colour == src.key)
                    continue;
                const std::size_t at = static_cast<std::size_t>(j) * static_cast<std::size_t>(rasterWidth) +
                                       static_cast<std::size_t>(i);
                picture[at] = colour;
                mask[at] = kCovered;
            }
        }
        // The mask has to come first. Where the picture covers, the page AND black is black, and
        // OR puts in the colour; elsewhere the page AND white is the page, and OR with black keeps
        // it. In the other order the mask would wipe out the picture.
        PictureRecord(left, top, right, bottom, rasterWidth, rasterHeight, MakeDib(rasterWidth, rasterHeight, mask),
                      SRCAND);
        PictureRecord(left, top, right, bottom, rasterWidth, rasterHeight,
                      MakeDib(rasterWidth, rasterHeight, picture), SRCPAINT);
    }
    static double Float(std::uint32_t bits)
    {
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    double m_tolerance = 0.0;
    std::uint32_t m_previousType = 0;
    bool m_afterPath = false;
    std::vector<BYTE> m_body;
    std::array<double, 6> m_world{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::vector<std::array<double, 6>> m_savedWorlds;
    // Begins at the size of the end record, three words, the smallest a record can be.
    std::uint32_t m_maxRecord = 3;
    std::vector<bool> m_slots;
    // For each slot the enhanced type that created its object. An entry outlives the deletion and
    // is replaced when the slot is used again.
    std::vector<std::uint32_t> m_kinds;
    int m_penSlot = -1;
    // The current point in recorded units, not clamped. It is followed inside and outside paths,
    // because continued lines and curves start from it.
    POINT m_current{};
    bool m_clockwise = false;
    bool m_inPath = false;
    std::vector<Figure> m_figures;
};

// A keyed picture laid as a plain one under its outline's clip: every key pixel takes the colour
// of the nearest pixel of the picture proper. Where a reader's clip edge falls a little outside
// the shape (rounded to its own pixels, or smoothed), the body's own colour shows there, never
// the key's. Uncompressed pictures of 8, 24 and 32 bits; others are left as they are.
void BleedKeyColour(std::uint32_t* words, std::size_t count, COLORREF key)
{
    constexpr std::size_t kInfoHeaderSize = 40, kBitCountAt = 14, kCompressionAt = 16, kColoursUsedAt = 32;
    std::vector<BYTE> b;
    // The words are taken apart into bytes, changed, and put back at the end; their number does
    // not change, so the sizes and offsets in the record stay right.
    for (std::size_t i = 0; i < count; ++i)
        Put32(b, words[i]);
    if (b.size() < kInfoHeaderSize)
        return;
    const std::uint32_t headerSize = static_cast<std::uint32_t>(Read32(b, 0));
    const std::int32_t width = Read32(b, kDibWidthOffset), rawHeight = Read32(b, kDibHeightOffset);
    const unsigned bitCount = b[kBitCountAt] | b[kBitCountAt + 1] << 8;
    if (headerSize < kInfoHeaderSize || Read32(b, kCompressionAt) != 0 || width <= 0 || rawHeight == 0 ||
        rawHeight == INT32_MIN || (bitCount != 8 && bitCount != 24 && bitCount != 32))
        return;
    const std::size_t height = static_cast<std::size_t>(std::abs(rawHeight)), columns = static_cast<std::size_t>(width);
    // The padded row length worked out in bits: five pixels of 24 bits are 120, and (120 + 31) /
    // 32 * 4 gives 16 bytes.
    const std::size_t bytesPerPixel = bitCount / 8, stride = (columns * bitCount + 31) / 32 * 4;
    // A count of 0 in the header stands for the full palette of 256 entries.
    const std::size_t paletteSize = bitCount == 8 ? (Read32(b, kColoursUsedAt) ? Read32(b, kColoursUsedAt) : 256) : 0;
    const std::size_t bitsAt = headerSize + 4 * paletteSize;
    if (bitsAt + stride * height > b.size())
        return;
    const BYTE red = GetRValue(key), green = GetGValue(key), blue = GetBValue(key);
    const auto isKey = [&](std::size_t at) {
        const BYTE* p = b.data() + at;
        if (bitCount == 8) {
            // An index beyond the palette has no colour to compare and counts as part of the
            // picture.
            if (*p >= paletteSize)
                return false;
            p = b.data() + headerSize + 4 * static_cast<std::size_t>(*p);
        }
        return p[0] == blue && p[1] == green && p[2] == red;
    };
    // Pixels are numbered in the order their rows are stored, so it does not matter whether the
    // picture runs up or down: neighbours in storage are neighbours on the page.
    const auto offset = [&](std::size_t pixel) { return bitsAt + pixel / columns * stride + pixel % columns * bytesPerPixel; };
    const std::size_t pixels = columns * height;
    std::vector<bool> coloured(pixels);
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < pixels; ++i)
        if (!isKey(offset(i))) {
            coloured[i] = true;
            queue.push_back(i);
        }
    // A picture that is all key has no colour to spread, and one without any key needs none.
    if (queue.empty() || queue.size() == pixels)
        return;
    // A breadth-first walk from all picture pixels at once, so each key pixel is reached first
    // from a nearest one, counted in steps along rows and columns. In a row of K K A B K the
    // result is A A A B B.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::size_t from = queue[next], column = from % columns;
        // The number of pixels stands for a missing neighbour at an edge; the one below the last
        // row lies past it by itself. The test in the loop drops both.
        const std::size_t around[4] = {column > 0 ? from - 1 : pixels, column + 1 < columns ? from + 1 : pixels,
                                       from >= columns ? from - columns : pixels, from + columns};
        for (const std::size_t to : around) {
            if (to >= pixels || coloured[to])
                continue;
            std::memcpy(b.data() + offset(to), b.data() + offset(from), bytesPerPixel);
            coloured[to] = true;
            queue.push_back(to);
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        words[i] = static_cast<std::uint32_t>(Read32(b, 4 * i));
}
}  // namespace

std::vector<BYTE> CMetafileRecording::EnhancedBytes(const RECT& frame, const std::u16string& description) const
{
    // The records are collected first, since the header in front of them holds the size of the
    // whole file.
    std::vector<BYTE> body;
    auto put = [&body](std::uint32_t type, const std::vector<std::uint32_t>& words) {
        Put32(body, type);
        // The size counts the type and itself: a move with its two words is 8 + 8 = 16 bytes.
        Put32(body, static_cast<std::uint32_t>(8 + 4 * words.size()));
        for (std::uint32_t w : words)
            Put32(body, w);
    };
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const CMetafileCall& c = m_calls[i];
        // A keyed picture right after a path is a painted body and its outline: few readers
        // take a keyed transfer, so it goes as a plain picture clipped to the outline (a
        // Windows metafile, which has no clip paths, keeps the keyed form).
        if (c.type == kEmrTransparentBlt && i > 0 && m_calls[i - 1].type == kEmrEndPath &&
            c.words.size() > kTbFixedWords) {
            constexpr std::uint32_t kRgnAnd = 1, kSrcCopy = 0x00CC0020;
            // Uses up the path that was just ended and intersects the clip with it, so it has to
            // stand between the path end and the picture.
            put(kEmrSelectClipPath, {kRgnAnd});
            const std::uint32_t cbBmi = c.words[kTbBmiSize], cbBits = c.words[kTbBitsSize];
            // The fixed words of a stretched picture made from those of the keyed one. The bitmap
            // behind them is the same; only the offsets differ, as it now starts at byte 80
            // instead of 108.
            std::vector<std::uint32_t> words = {c.words[0], c.words[1], c.words[2], c.words[3],
                                                c.words[kTbDestX], c.words[kTbDestX + 1], 0, 0,
                                                c.words[kTbSrcWidth], c.words[kTbSrcWidth + 1],
                                                kStretchDibFixedBytes, cbBmi, kStretchDibFixedBytes + cbBmi, cbBits,
                                                kDibRgbColours, kSrcCopy, c.words[kTbDestX + 2], c.words[kTbDestX + 3]};
            const std::size_t picture = words.size();
            words.insert(words.end(), c.words.begin() + kTbFixedWords, c.words.end());
            // Works on the copy in words, so the recorded call keeps its key for the Windows form.
            BleedKeyColour(words.data() + picture, words.size() - picture, c.words[kTbKey] & 0xFFFFFF);
            put(kEmrStretchDIBits, words);
            continue;
        }
        put(c.type, c.words);
    }
    // The end record: no palette, its offset, its own size.
    Put32(body, kEmrEof);
    Put32(body, 20);
    Put32(body, 0);
    Put32(body, 16);
    Put32(body, 20);

    // The description is written exactly as given, with whatever zeros it contains, and then
    // padded so that the next record starts on a whole word. The padding counts in the header's
    // size but not in the description's length.
    std::vector<BYTE> text;
    for (char16_t u : description)
        Put16(text, u);
    while (text.size() % 4)
        text.push_back(0);

    std::vector<BYTE> out;
    const std::uint32_t headerSize = static_cast<std::uint32_t>(kEmfHeaderSize + text.size());
    Put32(out, kEmrHeader);
    Put32(out, headerSize);
    // Bounds in reference pixels, then the frame.
    auto pixels = [](LONG hundredths) { return U(static_cast<std::int32_t>(std::lround(hundredths * kReferencePixels / (kReferenceMm * 100.0)))); };
    for (LONG v : {frame.left, frame.top, frame.right, frame.bottom})
        Put32(out, pixels(v));
    for (LONG v : {frame.left, frame.top, frame.right, frame.bottom})
        Put32(out, U(v));
    Put32(out, kEnhancedSignature);
    Put32(out, kEmfVersion);
    Put32(out, static_cast<std::uint32_t>(headerSize + body.size()));
    Put32(out, static_cast<std::uint32_t>(m_calls.size() + 2));
    // One more than the slots used, because object number 0 is reserved and the numbers start at
    // 1.
    Put16(out, static_cast<std::uint32_t>(m_maxObjects + 1));
    Put16(out, 0);
    Put32(out, static_cast<std::uint32_t>(description.size()));
    // The text follows the fixed part directly; without one the offset is 0.
    Put32(out, description.empty() ? 0u : static_cast<std::uint32_t>(kEmfHeaderSize));
    Put32(out, 0);
    Put32(out, U(kReferencePixels));
    Put32(out, U(kReferencePixels));
    Put32(out, U(kReferenceMm));
    Put32(out, U(kReferenceMm));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<BYTE> CMetafileRecording::WindowsBytes() const
{
    // A new writer for each call, so the recording can be converted again and again and gives the
    // same bytes each time.
    WindowsWriter writer(m_curveTolerance);
    return writer.Write(m_calls, m_maxObjects);
}

std::vector<BYTE> CMetafileRecording::PlaceableHeader(const RECT& box, int unitsPerInch)
{
    std::vector<BYTE> out;
    Put32(out, kPlaceableSignature);
    Put16(out, 0);
    // The box has 16-bit edges: they are clamped, and the mask keeps the bits of a negative edge.
    for (LONG v : {box.left, box.top, box.right, box.bottom})
        Put16(out, static_cast<std::uint32_t>(Clamp16(v)) & 0xFFFF);
    Put16(out, static_cast<std::uint32_t>(unitsPerInch));
    Put32(out, 0);
    // The checksum is the exclusive or of the ten words before it, 20 bytes, so it is worked out
    // when all other fields are in place. It brings the header to 22 bytes.
    std::uint16_t sum = kPlaceableChecksumSeed;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
        sum ^= static_cast<std::uint16_t>(out[i] | out[i + 1] << 8);
    Put16(out, sum);
    return out;
}

std::unique_ptr<CDC> CreateMetafileDC(CMetafileRecording* recording)
{
    // Without a recording there is no context. The context owns its backend but not the recording,
    // which has to live at least as long as it does.
    if (!recording)
        return nullptr;
    return std::make_unique<CDC>(std::make_unique<RecorderBackend>(recording));
}
