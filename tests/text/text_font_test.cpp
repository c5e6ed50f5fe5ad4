// Character fonts, metrics, widths, kerning and glyph outlines, measured with the Liberation
// and DejaVu faces that stand in for the usual Windows faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/fonts/fontface.h"
#include "shapes/core/transformparams.h"
#include "text/char.h"
#include "text/kvmat2.h"
#include "tests/text/textfixture.h"
#include "text/text.h"
#include "text/textstringids.h"

namespace {

// A name longer than LF_FACESIZE - 1 characters is cut to fit, and the last byte of the field is
// not written here. The other fields keep what LOGFONT starts with, so callers set weight and
// slant on the returned copy.
LOGFONT Face(const char* name)
{
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

// A prepared and measured character with its outline, as the layout leaves it.
struct Measured {
    CChar style;
    CChar c;
    int prepared = 0;
    int built = 0;
    // The style is prepared first, because the character under test is then prepared with it as
    // its predecessor. Its own result is checked on the spot. Those of the character are kept in
    // prepared and built, so that each test can assert them, which a constructor cannot do.
    Measured(int code, double height, int heightMode, const char* face = "Arial")
    {
        style.EditStyle().m_height = height;
        style.EditStyle().m_heightMode = heightMode;
        style.EditStyle().m_logFont.SetFaceName(face);
        style.m_code = kMeasureCharacter;
        EXPECT_EQ(style.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
        c.CopyWithOutline(style, FALSE);
        // Set after the copy, so that the letter under test stands whatever the copy brings along.
        c.m_code = code;
        prepared = c.PrepareFont(&style, FALSE, FALSE, 0, nullptr);
        c.MeasureCharacter(CDPoint(0, 0), nullptr);
        CTransformParams params(FALSE);
        built = c.BuildGlyphOutline(&params);
    }
    // Gives null when there is no outline or when it is something other than a plain curve, such
    // as a group with a shadow.
    const CPolyCurve* Outline() const { return dynamic_cast<const CPolyCurve*>(c.GetOutline()); }
    std::vector<textfixture::GlyphNode> Nodes() const { return textfixture::GlyphNodes(c.GetOutline()); }
};

CDRect Extent(const CChar& c) { return c.StoredExtent(); }

} // namespace

TEST(FontFace, ArialFindsItsMetricTwinWithDesignUnitMetrics)
{
    auto face = CFontFace::Open(Face("Arial"));
    ASSERT_TRUE(face);
    EXPECT_NE(std::strstr(face->FilePath(), "LiberationSans"), nullptr) << face->FilePath();
    // An em square of 2048 means the metrics come in design units. The line height may exceed it,
    // since ascent and descent together are larger than the em in this face.
    OUTLINETEXTMETRIC otm;
    ASSERT_TRUE(face->GetOutlineTextMetrics(&otm));
    EXPECT_EQ(otm.otmEMSquare, 2048u);
    EXPECT_GT(otm.otmTextMetrics.tmHeight, static_cast<LONG>(otm.otmEMSquare));
    GLYPHMETRICS gm;
    EXPECT_GT(face->GetGlyphOutline('M', &gm, 0, nullptr, CKVMat2().Fixed()), 0u);
    // Capital M is 1409 design units high. With height mode 0 and a height of 20, one unit
    // therefore becomes 20 / 1409, about 0.0142, and with mode 1 it becomes 20 / 2048, about
    // 0.0098.
    EXPECT_EQ(gm.gmBlackBoxY, 1409u);
    EXPECT_EQ(face->GetGlyphOutline(' ', &gm, 0, nullptr, CKVMat2().Fixed()), 0u);   // a space has no contours
    // Asked twice, as every neighbour asks it: the second answer, kept by the face, is the first.
    for (int ask = 0; ask < 2; ++ask) {
        int amount = 0;
        EXPECT_TRUE(face->GetKerningPair('A', 'V', &amount));
        EXPECT_LT(amount, 0);
        int kept = 0;
        EXPECT_TRUE(face->GetKerningPair('V', 'A', &kept));
        EXPECT_EQ(kept, amount) << "V-A kerns as A-V in this face";
        // A pair without kerning is reported by the return value, and the amount is not looked at
        // afterwards.
        EXPECT_FALSE(face->GetKerningPair('A', 'x', &amount));
    }
    // The 8-bit code page reaches the characters above 127: 0x80 is the euro sign.
    EXPECT_GT(face->GetGlyphOutline(0x80, &gm, 0, nullptr, CKVMat2().Fixed()), 0u);
}

TEST(GlyphMatrix, FixedPointIsTruncatedTwosComplementAndOnlyTheIdentityReadsAnOutline)
{
    // -0.5 times 65536 is -32768, which in 32 bits of two's complement reads 0xFFFF8000.
    EXPECT_EQ(static_cast<std::uint32_t>(CKVMat2::ToFixed(-0.5)), 0xFFFF8000u);
    EXPECT_EQ(CKVMat2::ToFixed(1.0), 0x00010000);
    // 1.99999999 times 65536 is a little under 131072. Rounding to nearest would give 0x00020000,
    // while dropping the fraction gives 0x0001FFFF.
    EXPECT_EQ(CKVMat2::ToFixed(1.99999999), 0x0001FFFF);   // towards zero, not to nearest
    EXPECT_EQ(CKVMat2::ToFixed(-1.99999999), -0x0001FFFF);
    // A value too large for 16 integer bits is held at the largest fixed-point number and does not
    // wrap around.
    EXPECT_EQ(CKVMat2::ToFixed(1e12), std::numeric_limits<std::int32_t>::max());
    CKVMat2 m;
    m.m12 = -0.5;
    // A change to a coefficient reaches the fixed-point form through this call. After SetIdentity
    // further down, the fixed form is read without it.
    m.UpdateFixed();
    // The integer half is signed and the fraction half is not, so -0.5 is stored as -1 plus 0x8000
    // / 65536, that is -1 + 0.5.
    EXPECT_EQ(m.Fixed().eM12.value, -1);
    EXPECT_EQ(m.Fixed().eM12.fract, 0x8000);
    EXPECT_EQ(m.Fixed().eM11.value, 1);
    EXPECT_EQ(m.Fixed().eM11.fract, 0);

    auto face = CFontFace::Open(Face("Arial"));
    ASSERT_TRUE(face);
    GLYPHMETRICS gm;
    // Outlines are read in design units and scaled by the character itself, so a matrix that would
    // transform them is answered with GDI_ERROR.
    EXPECT_EQ(face->GetGlyphOutline('M', &gm, 0, nullptr, m.Fixed()), GDI_ERROR);
    m.SetIdentity();
    EXPECT_GT(face->GetGlyphOutline('M', &gm, 0, nullptr, m.Fixed()), 0u);
}

TEST(FontFace, BoldAndItalicPickOtherFiles)
{
    LOGFONT bold = Face("Arial");
    bold.lfWeight = FW_BOLD;
    LOGFONT italic = Face("Arial");
    italic.lfItalic = 1;
    auto regular = CFontFace::Open(Face("Arial"));
    auto b = CFontFace::Open(bold);
    auto i = CFontFace::Open(italic);
    ASSERT_TRUE(regular && b && i);
    EXPECT_STRNE(regular->FilePath(), b->FilePath());
    EXPECT_STRNE(regular->FilePath(), i->FilePath());
    EXPECT_STRNE(b->FilePath(), i->FilePath());
}

// Texts share their faces: the same description gives the face already open, another weight
// or slant its own.
TEST(FontFace, SharedFacesAreKeptPerDescription)
{
    LOGFONT bold = Face("Arial");
    bold.lfWeight = FW_BOLD;
    LOGFONT italic = Face("Arial");
    italic.lfItalic = 1;
    // The three faces are held until the end of the test, so the comparisons below are made with
    // faces that are still open.
    const auto regular = CFontFace::OpenShared(Face("Arial"));
    const auto b = CFontFace::OpenShared(bold);
    const auto i = CFontFace::OpenShared(italic);
    ASSERT_TRUE(regular && b && i);
    EXPECT_EQ(CFontFace::OpenShared(Face("Arial")), regular);
    EXPECT_EQ(CFontFace::OpenShared(bold), b);
    EXPECT_NE(regular, b);
    EXPECT_NE(regular, i);
    EXPECT_STRNE(regular->FilePath(), b->FilePath());
}

// Mode 0 is checked on the finished outline of M, whose ink must be 20 high. Mode 1 is checked on
// the scale, because the em is not visible in the outline: there M comes out at 1409 * 20 / 2048,
// about 13.8.
TEST(CharMetrics, HeightModeZeroMakesCapitalMTheHeightAndModeOneTheEm)
{
    for (const char* face : {"Arial", "DejaVu Sans"}) {
        Measured m('M', 20.0, 0, face);
        ASSERT_EQ(m.prepared, 0);
        ASSERT_EQ(m.built, 0);
        EXPECT_NEAR(Extent(m.c).Height(), 20.0, 1e-4) << face;
        Measured em('M', 20.0, 1, face);
        EXPECT_NEAR(em.c.Style().m_emHeight, 20.0, 1e-12) << face;
        EXPECT_NEAR(em.c.Style().m_yScale, 20.0 / 2048.0, 1e-15) << face;
    }
}

TEST(CharMetrics, NegativeHeightTurnsAndNegativeWidthMirrors)
{
    Measured up('L', 10.0, 0);
    Measured down('L', -10.0, 0);
    EXPECT_LT(down.c.Style().m_yScale, 0.0);
    // The glyph is turned over about the base line at y = 0, so top and bottom change places and
    // sign. An L reaching from 0 to 10 then reaches from -10 to 0.
    EXPECT_NEAR(Extent(down.c).top, -Extent(up.c).bottom, 1e-4);
    EXPECT_NEAR(Extent(down.c).bottom, -Extent(up.c).top, 1e-4);

    CChar style;
    style.EditStyle().m_height = 10.0;
    style.EditStyle().m_widthFactor = -1.0;
    ASSERT_EQ(style.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    EXPECT_LT(style.Style().m_xScale, 0.0);
    EXPECT_GT(style.Style().m_yScale, 0.0);
}

TEST(CharMetrics, ScriptsMoveDownAndUpAndShrink)
{
    CChar normal, sub, super;
    for (CChar* c : {&normal, &sub, &super})
        c->EditStyle().m_height = 10.0;
    sub.EditStyle().m_script = 1;
    super.EditStyle().m_script = 2;
    for (CChar* c : {&normal, &sub, &super})
        ASSERT_EQ(c->PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    EXPECT_EQ(normal.Style().m_scriptOffset.y, 0.0);
    EXPECT_LT(sub.Style().m_scriptOffset.y, 0.0);
    EXPECT_GT(super.Style().m_scriptOffset.y, 0.0);
    EXPECT_LT(sub.Style().m_yScale, normal.Style().m_yScale);
    EXPECT_LT(super.Style().m_yScale, normal.Style().m_yScale);
}

TEST(CharMetrics, FixedSpacingInMillimetresAdvancesByThePitchAlone)
{
    CChar style;
    style.EditStyle().m_height = 10.0;
    style.EditStyle().m_spacingMode = 2;
    style.EditStyle().m_spacingUnit = 1;
    style.EditStyle().m_spacing = 5.0;
    ASSERT_EQ(style.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    for (int code : {'i', 'W'}) {
        CChar c;
        c.CopyWithOutline(style, FALSE);
        c.m_code = code;
        ASSERT_EQ(c.PrepareFont(&style, FALSE, FALSE, 0, nullptr), 0);
        ASSERT_EQ(c.MeasureCharacter(CDPoint(), nullptr), 0);
        // The sum is compared because the next character is placed by advance and spacing
        // together. It must be exactly the pitch for the narrow i and for the wide W alike.
        EXPECT_EQ(c.m_advance.cx + c.Style().m_charSpacing, 5.0) << char(code);
    }
}

TEST(CharMetrics, KerningOnlyBetweenNeighboursOfOneStyle)
{
    CChar style;
    style.EditStyle().m_height = 10.0;
    ASSERT_EQ(style.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    // Measures A with V as its next character and returns the advance. V is never prepared: its
    // code and style are enough to decide on kerning. A different height for V makes the styles
    // differ, and spacing mode 1 for A turns kerning off.
    auto advanceOfA = [&](double nextHeight, int spacingMode) {
        CChar a, v;
        a.CopyWithOutline(style, FALSE);
        v.CopyWithOutline(style, FALSE);
        a.m_code = 'A';
        v.m_code = 'V';
        a.EditStyle().m_spacingMode = spacingMode;
        v.EditStyle().m_height = nextHeight;
        EXPECT_EQ(a.PrepareFont(&style, FALSE, FALSE, 0, nullptr), 0);
        EXPECT_EQ(a.MeasureCharacter(CDPoint(), &v), 0);
        return a.m_advance.cx;
    };
    const double kerned = advanceOfA(10.0, 0);
    const double proportional = advanceOfA(10.0, 1);
    const double otherHeight = advanceOfA(12.0, 0);
    // The face draws A and V together by 152 design units, so the kerned advance is shorter by
    // that amount times the horizontal scale.
    EXPECT_NEAR(proportional - kerned, 152.0 * style.Style().m_xScale, 1e-9);
    // Exact equality, because without kerning the height of the neighbour must not enter the
    // advance at all.
    EXPECT_EQ(otherHeight, proportional);
}

TEST(CharMetrics, FollowersBorrowTheFontAndSkipTheMeasuring)
{
    CChar style;
    style.EditStyle().m_height = 10.0;
    ASSERT_EQ(style.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    CChar same, taller;
    same.CopyWithOutline(style, FALSE);
    taller.CopyWithOutline(style, FALSE);
    taller.EditStyle().m_height = 20.0;
    ASSERT_EQ(same.PrepareFont(&style, FALSE, FALSE, 0, nullptr), 0);
    ASSERT_EQ(taller.PrepareFont(&style, FALSE, FALSE, 0, nullptr), 0);
    EXPECT_EQ(same.GetTrueTypeFont(), style.GetTrueTypeFont());
    EXPECT_EQ(taller.GetTrueTypeFont(), style.GetTrueTypeFont());
    EXPECT_EQ(same.Style().m_yScale, style.Style().m_yScale);
    // The borrowed font has already been measured in design units, so a follower of another height
    // only needs its scale adjusted: 20 against 10 doubles it.
    EXPECT_DOUBLE_EQ(taller.Style().m_yScale, 2.0 * style.Style().m_yScale);
    // Releasing the fonts of the lender drops its own hold on the font and leaves the followers
    // theirs.
    style.ReleaseFonts(FALSE, FALSE);
    EXPECT_EQ(style.GetTrueTypeFont(), nullptr);
    EXPECT_NE(same.GetTrueTypeFont(), nullptr);   // a borrower keeps what it took
}

TEST(GlyphOutline, OHasTwoClosedContoursAndASpaceNone)
{
    Measured o('O', 10.0, 0);
    ASSERT_EQ(o.built, 0);
    ASSERT_TRUE(o.Outline());
    const auto nodes = o.Nodes();
    EXPECT_EQ(std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return n.kind == kNodeMoveTo; }), 2);
    // Each contour ends where it started.
    CDPoint start;
    // Each move after the first ends the contour before it, so the node just ahead of it must lie
    // on that contour's start. The last contour has no move after it and is checked behind the
    // loop.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].kind == kNodeMoveTo) {
            if (i > 0) {
                EXPECT_TRUE(nodes[i - 1].point.Equals(start));
            }
            start = nodes[i].point;
        }
    }
    EXPECT_TRUE(nodes.back().point.Equals(start));

    CChar space;
    space.EditStyle().m_height = 10.0;
    space.m_code = ' ';
    ASSERT_EQ(space.PrepareFont(nullptr, FALSE, FALSE, 0, nullptr), 0);
    CTransformParams params(FALSE);
    // A glyph without contours is a success, not an error: the result is 0, while the outline
    // stays null and the extent null as well.
    EXPECT_EQ(space.BuildGlyphOutline(&params), 0);
    EXPECT_EQ(space.GetOutline(), nullptr);
    EXPECT_TRUE(space.StoredExtent().IsNull());
}

TEST(GlyphOutline, FlippedCharacterStaysInItsAdvanceMirrored)
{
    Measured plain('L', 10.0, 0);
    CChar flipped;
    flipped.CopyWithOutline(plain.style, FALSE);
    flipped.m_code = 'L';
    flipped.EditStyle().m_flipped = 1;
    ASSERT_EQ(flipped.PrepareFont(&plain.style, FALSE, FALSE, 0, nullptr), 0);
    ASSERT_EQ(flipped.MeasureCharacter(CDPoint(), nullptr), 0);
    CTransformParams params(FALSE);
    ASSERT_EQ(flipped.BuildGlyphOutline(&params), 0);
    const double w = plain.c.m_advance.cx;
    EXPECT_EQ(flipped.m_advance.cx, w);
    // Mirroring maps x to w - x within the advance w. Ink from 1 to 5 in an advance of 7 would
    // come out from 2 to 6, so left and right bearings change places and the advance stays the
    // same.
    EXPECT_NEAR(Extent(flipped).left, w - Extent(plain.c).right, 1e-6);
    EXPECT_NEAR(Extent(flipped).right, w - Extent(plain.c).left, 1e-6);
}

TEST(GlyphOutline, PlacementTypesTurnStrokesAsTheirNamesSay)
{
    // The vertical stem of "l" at 30 degrees: type 2 stands it square to the path, type 1
    // keeps it vertical after the final turn.
    const double theta = 30.0 * 3.1415926535 / 180.0;
    auto stemDirection = [&](int placement) {
        // Measured has already built an upright outline. The placement is set afterwards and the
        // outline built again, so the nodes read below are those of the second build.
        Measured l('l', 10.0, 0);
        l.c.m_placement = placement;
        l.c.SetPlacementAngle(theta);
        CTransformParams params(FALSE);
        EXPECT_EQ(l.c.BuildGlyphOutline(&params), 0);
        // "l" is one stem: its longest edge runs along it.
        const auto nodes = l.Nodes();
        double best = 0.0, direction = 0.0;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const double dx = nodes[i].point.x - nodes[i - 1].point.x;
            const double dy = nodes[i].point.y - nodes[i - 1].point.y;
            if (std::hypot(dx, dy) > best) {
                best = std::hypot(dx, dy);
                // The two sides of the stem run in opposite directions and either may be found
                // longest. An edge pointing down is therefore reversed, which keeps the angle
                // between 0 and pi.
                direction = std::atan2(std::fabs(dy), dy < 0 ? -dx : dx);
            }
        }
        return direction;
    };
    EXPECT_NEAR(stemDirection(kPlacementHorizontalSlant), theta + 3.1415926535 / 2.0, 0.02);
    EXPECT_NEAR(stemDirection(kPlacementVerticalSlant), 3.1415926535 / 2.0, 0.02);
}

namespace {

// The native outline form, written by hand.
struct Buffer {
    std::vector<BYTE> bytes;
    // Written low byte first, the order in which the outline records hold their numbers.
    void Dword(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void Word(WORD v)
    {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    // Coordinates are 16.16 fixed point with the whole part in the high word, so 3 becomes
    // 0x00030000. The tests need whole numbers only.
    void Point(int x, int y)
    {
        Dword(static_cast<DWORD>(x) << 16);
        Dword(static_cast<DWORD>(y) << 16);
    }
    // Writes the 16-byte contour header: size, type and start point. The size is not known yet and
    // stays 0 until Close fills it in at the returned offset.
    std::size_t Contour(DWORD type, int x, int y)
    {
        const std::size_t at = bytes.size();
        Dword(0);
        Dword(type);
        Point(x, y);
        return at;
    }
    void Curve(WORD type, std::initializer_list<std::pair<int, int>> points)
    {
        Word(type);
        Word(static_cast<WORD>(points.size()));
        for (auto [x, y] : points)
            Point(x, y);
    }
    // The size counts from the start of the header, so a contour with one line record of two
    // points has 16 + 4 + 16 = 36 bytes. A nonzero cb is written in its place, to make contours
    // whose size is wrong.
    void Close(std::size_t at, DWORD cb = 0)
    {
        const DWORD size = cb ? cb : static_cast<DWORD>(bytes.size() - at);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(size >> (8 * i));
    }
};

struct Parsed {
    int message = 0;
    std::vector<BYTE> kinds;
};

// Returns the message together with the nodes, because a record that is complained about does not
// stop the good ones around it from being read.
Parsed Parse(const Buffer& b)
{
    CChar c;   // unit scales at the origin: points come out as written
    CPolyCurve outline;
    Parsed out;
    out.message = c.ParseGlyphBuffer(b.bytes.data(), static_cast<DWORD>(b.bytes.size()), outline);
    for (const auto& n : textfixture::GlyphNodes(&outline))
        out.kinds.push_back(static_cast<BYTE>(n.kind));
    return out;
}

constexpr BYTE M = kNodeMoveTo, L = kNodeLineTo, C = kNodeQuadControl, E = kNodeQuadEnd;

} // namespace

TEST(GlyphBuffer, RecordsBecomeNodesAndContoursCloseOnce)
{
    struct Case {
        const char* name;
        void (*build)(Buffer&);
        int message;
        std::vector<BYTE> kinds;
    };
    const Case cases[] = {
        {"quadratic of three points",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             // The first two points are controls and the last one ends the curve. The controls
             // follow each other directly, with no node for the on-curve point implied between
             // them. The curve ends at (3, 0), so a line back to the start is added.
             b.Curve(TT_PRIM_QSPLINE, {{1, 1}, {2, 1}, {3, 0}});
             b.Close(at);
         },
         0, {M, C, C, E, L}},
        {"ends on its start: not closed twice",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             // The third point is the start itself, so there are three lines and no added closing
             // one.
             b.Curve(TT_PRIM_LINE, {{10, 0}, {10, 10}, {0, 0}});
             b.Close(at);
         },
         0, {M, L, L, L}},
        {"not a polygon: skipped by its size",
         [](Buffer& b) {
             // The contour takes 16 + 4 + 8 = 28 bytes, and its size leads the reader to the next
             // header. The message is reported, yet the square-cornered contour behind it is read
             // in full.
             const auto bad = b.Contour(7, 0, 0);
             b.Curve(TT_PRIM_LINE, {{5, 5}});
             b.Close(bad);
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             b.Curve(TT_PRIM_LINE, {{5, 0}, {5, 5}});
             b.Close(at);
         },
         IDS_FONT_NOT_POLYGON, {M, L, L, L}},
        {"a cubic record is passed over",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             // The record is stepped over by its point count, 4 + 3 * 8 = 28 bytes, and the line
             // after it starts from the contour's start point. The second L is the closing line.
             b.Curve(TT_PRIM_CSPLINE, {{1, 1}, {2, 2}, {3, 0}});
             b.Curve(TT_PRIM_LINE, {{4, 0}});
             b.Close(at);
         },
         IDS_FONT_NOT_LINE_OR_QSPLINE, {M, L, L}},
        {"a contour size past the buffer ends the reading",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             b.Curve(TT_PRIM_LINE, {{4, 0}});
             // The contour really has 28 bytes. Its size is checked before the start point is
             // used, so not even a move is made.
             b.Close(at, 100000);
         },
         0, {}},
        {"a point count past the contour ends the contour",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             b.Word(TT_PRIM_LINE);
             // The record promises 65535 points and holds one. The move was already made when the
             // count is checked, and nothing is drawn from the record or added to close the
             // contour.
             b.Word(0xFFFF);
             b.Point(4, 0);
             b.Close(at);
         },
         0, {M}},
        {"a contour size below its header ends the reading",
         [](Buffer& b) {
             const auto at = b.Contour(TT_POLYGON_TYPE, 0, 0);
             // A size of 4 is less than the 16 bytes of the header, and following it would land in
             // the middle of that header.
             b.Close(at, 4);
         },
         0, {}},
    };
    for (const Case& c : cases) {
        Buffer b;
        c.build(b);
        const Parsed p = Parse(b);
        EXPECT_EQ(p.message, c.message) << c.name;
        // Compares the number and order of the nodes, so a missing or doubled closing line shows
        // up here. Coordinates are not compared.
        EXPECT_EQ(p.kinds, c.kinds) << c.name;
    }
}
