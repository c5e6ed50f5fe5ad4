// The metafile reader: what each drawing record makes, how objects, saved states, paths and
// clipping behave, how the three file forms are mapped and fitted, and what it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/formats/wmf/wmftestsupport.h"
#include "text/text.h"

using namespace wmftest;

namespace {
constexpr std::uint32_t kStock = 0x80000000u;

// EXTTEXTOUTW at (x, y) of UTF-16 text with the options.
Record TextOut(int x, int y, const std::u16string& text, std::uint32_t options, Box box = {0, 0, 0, 0})
{
    constexpr std::uint32_t kStringOffset = 8 + 17 * 4;
    Words w = {0, 0, 0, 0, 1, FloatWord(1.0f), FloatWord(1.0f), W(x), W(y), W(static_cast<int>(text.size())),
               kStringOffset, options, W(box.l), W(box.t), W(box.r), W(box.b), 0};
    for (std::size_t i = 0; i < text.size(); i += 2)
        w.push_back(Pair16(text[i], i + 1 < text.size() ? text[i + 1] : 0));
    return {84, w};
}

// The same with the spacing array: the string padded to whole words, then one advance a
// character.
Record TextOutSpaced(int x, int y, const std::u16string& text, const std::vector<int>& advances)
{
    constexpr std::uint32_t kStringOffset = 8 + 17 * 4;
    const std::uint32_t spacingOffset = kStringOffset + 4 * static_cast<std::uint32_t>((text.size() + 1) / 2);
    Words w = {0, 0, 0, 0, 1, FloatWord(1.0f), FloatWord(1.0f), W(x), W(y), W(static_cast<int>(text.size())),
               kStringOffset, 0, 0, 0, 0, 0, spacingOffset};
    for (std::size_t i = 0; i < text.size(); i += 2)
        w.push_back(Pair16(text[i], i + 1 < text.size() ? text[i + 1] : 0));
    for (int a : advances)
        w.push_back(W(a));
    return {84, w};
}

// EXTCREATEFONTINDIRECTW of a face at a height (negative: the em) in logical units.
Record FontRecord(std::uint32_t index, int height, const std::u16string& face)
{
    Words w = {index, W(height), 0, 0, 0, 400, 0, 0};
    std::u16string name = face;
    name.resize(32, u'\0');
    for (std::size_t i = 0; i < name.size(); i += 2)
        w.push_back(Pair16(name[i], name[i + 1]));
    return {82, w};
}

Record Pen(std::uint32_t index, std::uint32_t style, int width, std::uint32_t colour)
{
    return {38, {index, style, W(width), 0, colour}};
}

// STRETCHDIBITS of a 2 x 2 picture (24 bits, red, green, blue, white) onto (x, y) - (x + cx, y + cy).
Record DibRecord(int x, int y, int cx, int cy)
{
    Words w = {0, 0, 0, 0, W(x), W(y), 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, W(cx), W(cy)};
    const Words header = {40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0};
    w.insert(w.end(), header.begin(), header.end());
    const Words bits = {0xFF0000FFu, 0x0000FF00u, 0xFFFF0000u, 0x0000FFFFu};
    w.insert(w.end(), bits.begin(), bits.end());
    return {81, w};
}

// A block transfer of the same 2 x 2 picture: BITBLT (76), STRETCHBLT (77) or the transparent
// transfer (116), whose word 8 is the raster operation or the key colour, with a source
// transform and a source background colour.
Record BltRecord(std::uint32_t type, int x, int y, int cx, int cy, std::uint32_t word8, std::array<float, 6> source,
                 std::uint32_t background)
{
    const bool stretch = type != 76;
    const std::uint32_t fixed = stretch ? 108 : 100;
    Words w = {0, 0, 0, 0, W(x), W(y), W(cx), W(cy), word8, 0, 0};
    for (float f : source)
        w.push_back(FloatWord(f));
    w.insert(w.end(), {background, 0, fixed, 40, fixed + 40, 16});
    if (stretch)
        w.insert(w.end(), {2, 2});
    const Record dib = DibRecord(0, 0, 0, 0);
    w.insert(w.end(), dib.second.begin() + 18, dib.second.end());
    return {type, w};
}

struct RecordCase {
    const char* name;
    std::vector<Record> records;
    std::vector<Box> extents;   // of the shapes, in order
};
}  // namespace

TEST(WmfReader, DrawingRecordsMakeTheirShapes)
{
    const std::vector<RecordCase> cases = {
        {"polyline", {Poly(4, {{0, 0}, {100, 0}, {100, 50}})}, {{0, 50, 100, 0}}},
        {"polygon of 16-bit points", {{86, {0, 0, 0, 0, 3, Pair16(0, 0), Pair16(200, 0), Pair16(0, 100)}}},
         {{0, 100, 200, 0}}},
        {"polyline-to starts at the moved-to point, line-to follows on",
         {{27, {W(-100), W(-100)}}, Poly(6, {{0, 0}, {100, 0}}), {54, {100, 100}}},
         {{-100, 0, 100, -100}, {100, 100, 100, 0}}},
        {"Bezier", {Poly(2, {{0, 0}, {0, 100}, {100, 100}, {100, 0}})}, {{0, 75, 100, 0}}},
        {"poly-polyline holds every figure",
         {{7, {0, 0, 0, 0, 2, 4, 2, 2, 0, 0, 10, 0, 50, 50, 60, 60}}}, {{0, 60, 60, 0}}},
        {"rectangle", {{43, {10, 20, 110, 70}}}, {{10, 70, 110, 20}}},
        {"ellipse twice as wide as high", {{42, {0, 0, 200, 100}}}, {{0, 100, 200, 0}}},
        {"round rectangle", {{44, {0, 0, 200, 100, 20, 20}}}, {{0, 100, 200, 0}}},
        {"arc with equal ends is a circle", {{45, {0, 0, 200, 200, 200, 100, 200, 100}}}, {{0, 200, 200, 0}}},
        {"pie", {{47, {0, 0, 200, 200, 200, 100, 100, 200}}}, {{100, 200, 200, 100}}},
        {"angle arc joins the current point",
         {{27, {0, 0}}, {41, {100, 0, 100, FloatWord(0.0f), FloatWord(90.0f)}}},
         {{0, 0, 200, 0}, {100, 100, 200, 0}}},
        {"pixel", {{15, {30, 40, 0xFF}}}, {{30, 40, 30, 40}}},
        {"bitmap", {DibRecord(100, 200, 200, 200)}, {{100, 400, 300, 200}}},
        {"bitmap whose bits run past the record", {{81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 4000, 0, 0, 10, 10}}}, {}},
    };
    for (const RecordCase& c : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(MetricEmf(c.records), drawing), 0) << c.name;
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), c.extents.size()) << c.name;
        for (std::size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ(BoxOf(shapes[i]), c.extents[i]) << c.name << " shape " << i;
    }
}

TEST(WmfReader, ShapesKindsFollowTheRecords)
{
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({{45, {0, 0, 200, 200, 200, 100, 200, 100}},
                                {45, {0, 0, 200, 200, 200, 100, 100, 200}},
                                {54, {50, 50}}}),
                     drawing),
              0);
    const auto shapes = Shapes(drawing);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_NE(dynamic_cast<CCircle*>(shapes[0]), nullptr);
    EXPECT_NE(dynamic_cast<CArc*>(shapes[1]), nullptr);
    EXPECT_NE(dynamic_cast<CLine*>(shapes[2]), nullptr);
}

TEST(WmfReader, PensBrushesAndStockObjects)
{
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({
                         {37, {kStock | 3}},                     // dark grey fill
                         Pen(1, 1, 2, 0x0000FF),                 // dashed but wide: plain
                         Pen(2, 1, 1, 0x00FF00),                 // dashed and narrow
                         {37, {1}},
                         Poly(3, {{0, 0}, {100, 0}, {100, 100}}),
                         {37, {2}},
                         Poly(4, {{0, 0}, {100, 0}}),
                         {39, {3, 2, 0xFF0000, 1}},              // vertical hatch
                         {37, {3}},
                         {43, {0, 0, 100, 100}},
                         {37, {kStock | 8}},                     // invisible pen
                         Poly(4, {{0, 0}, {100, 0}}),
                     }),
                     drawing),
              0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0]->GetBrush().IsSolid());
    EXPECT_EQ(s[0]->GetBrush().GetFillColour(), 0x404040u);
    EXPECT_EQ(s[0]->GetPen().m_style, kPenStylePlain);
    EXPECT_EQ(s[0]->GetPen().m_colour, 0x0000FFu);
    EXPECT_DOUBLE_EQ(s[0]->GetPen().m_width, 0.02);
    EXPECT_EQ(s[1]->GetPen().m_style, 3);
    EXPECT_DOUBLE_EQ(s[1]->GetPen().m_pitch, 12.0);
    EXPECT_FALSE(s[1]->HasFill()) << "open figures take no fill";
    EXPECT_TRUE(s[2]->GetBrush().IsHatch());
    EXPECT_EQ(s[2]->GetBrush().GetFillColour(), 0xFF0000u);
    EXPECT_TRUE(s[3]->GetPen().IsNone());
}

TEST(WmfReader, ObjectsOfOneIndexAreAllKeptAndAllDeleted)
{
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({Pen(1, 0, 0, 0x0000FF), Pen(1, 0, 0, 0xFF0000), {37, {1}},
                                Poly(4, {{0, 0}, {100, 0}}), {40, {1}}, {37, {kStock | 7}}, {37, {1}},
                                Poly(4, {{0, 0}, {100, 0}})}),
                     drawing),
              0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->GetPen().m_colour, 0x0000FFu) << "the first object of the index is selected";
    EXPECT_EQ(s[1]->GetPen().m_colour, 0u) << "deleting the index removed both";
}

TEST(WmfReader, SavedStatesKeepTheMapping)
{
    constexpr std::uint32_t kLoMetric = 2, kLoEnglish = 4;
    auto line = Poly(4, {{0, 0}, {100, 0}});
    // Sixty-four saves after the first drop it; restoring past them changes nothing.
    std::vector<Record> deep = {{17, {kLoMetric}}, {33, {}}, {17, {kHiMetric}}};
    for (int i = 0; i < 64; ++i)
        deep.push_back({33, {}});
    deep.push_back({17, {kLoEnglish}});
    for (int i = 0; i < 66; ++i)
        deep.push_back({34, {W(-1)}});
    deep.push_back(line);
    // A restore of -2 goes back two saves.
    const std::vector<Record> relative = {{17, {kLoMetric}}, {33, {}}, {17, {kHiMetric}}, {33, {}},
                                          {17, {kLoEnglish}}, {34, {W(-2)}}, line};
    // A level further back than every save, even the lowest level there is, is ignored.
    const std::vector<Record> lowest = {{17, {kLoMetric}}, {33, {}}, {17, {kHiMetric}}, {34, {0x80000000u}}, line};
    const std::vector<std::pair<std::vector<Record>, long>> cases = {{deep, 100}, {relative, 1000}, {lowest, 100}};
    for (const auto& [records, width] : cases) {
        CDrawing drawing;
        ASSERT_EQ(Import(Emf(records), drawing), 0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(BoxOf(s[0]).r, width);
    }
}

TEST(WmfReader, PathsFillAndClipGroupsCollect)
{
    const Record rect = {43, {0, 0, 100, 100}};
    {
        CDrawing drawing;
        ASSERT_EQ(Import(MetricEmf({{59, {}}, {27, {0, 0}}, {54, {100, 0}}, {54, {100, 100}}, {61, {}}, {60, {}},
                                    {63, {0, 0, 0, 0}}}),
                         drawing),
                  0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(BoxOf(s[0]), (Box{0, 100, 100, 0}));
        EXPECT_TRUE(s[0]->IsClosed());
    }
    {
        CDrawing drawing;
        ASSERT_EQ(Import(MetricEmf({{59, {}}, rect, {60, {}}, {67, {5}}, Poly(4, {{0, 0}, {200, 200}}),
                                    Poly(4, {{0, 50}, {200, 50}})}),
                         drawing),
                  0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        auto* group = dynamic_cast<CGroup*>(s[0]);
        ASSERT_NE(group, nullptr);
        EXPECT_NE(group->GetMask(), nullptr);
        EXPECT_EQ(group->GetMembers().CountShapes(), 2);
    }
}

// A clip region of a Windows metafile (two bands of rectangles) gathers what is drawn under it
// into a group clipped to the region's outline, up to the state's restoring.
TEST(WmfReader, WindowsClipRegionsGroupWhatTheyClip)
{
    using namespace metafilebytes;
    const Bytes small = SmallWmf();
    Bytes wmf(small.begin(), small.begin() + 18);
    WmfRecord(wmf, 0x001E, {});
    // The region: its head (no chain, kind 6, no objects, size, two scans, two ends at most,
    // bounds), a band 0..5 from 0 to 10 and a band 5..10 from 0 to 20.
    WmfRecord(wmf, 0x06FF, {0, 6, 0, 0, 46, 2, 2, 0, 0, 20, 10, 2, 0, 5, 0, 10, 2, 2, 5, 10, 0, 20, 2});
    WmfRecord(wmf, 0x012C, {0});
    WmfRecord(wmf, 0x041B, {30, 30, 0, 0});
    WmfRecord(wmf, 0x0127, {-1});
    WmfRecord(wmf, 0x041B, {60, 60, 40, 40});
    WmfRecord(wmf, 0x0000, {});
    CDrawing drawing;
    ASSERT_EQ(Import(wmf, drawing), 0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 2u);
    auto* group = dynamic_cast<CGroup*>(s[0]);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetMask(), nullptr);
    EXPECT_EQ(group->GetMembers().CountShapes(), 1);
    const CDRect mask = group->GetMask()->StoredExtent();
    EXPECT_NEAR(std::fabs(mask.Width() / mask.Height()), 2.0, 1e-6) << "the region's bounds, 20 by 10";
    EXPECT_EQ(dynamic_cast<CGroup*>(s[1]), nullptr) << "the clip ends with the restored state";
}

TEST(WmfReader, PolyDrawHonoursItsPointTypes)
{
    // Move, line, line closing the figure, then a Bezier from the figure's start.
    CDrawing drawing;
    Words w = {0, 0, 0, 0, 6, 0, 0, 100, 0, 100, 100, 0, 200, 100, 200, 100, 0};
    w.push_back(0x04030206);   // types: move, line, line + close, Bezier
    w.push_back(0x00000404);
    ASSERT_EQ(Import(MetricEmf({{56, w}}), drawing), 0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(BoxOf(s[0]), (Box{0, 150, 100, 0}));
    CDPoint end;
    ASSERT_TRUE(s[0]->GetEndPoint(&end));
    EXPECT_NEAR(end.x, 1.0, 1e-9);
    EXPECT_NEAR(end.y, 0.0, 1e-9);
}

TEST(WmfReader, TextRecords)
{
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({{25, {0x00FFFF}},
                                TextOut(0, 0, u" \r\n ", 0),
                                TextOut(100, 200, u"A\u20AC\u8A9E", 2, {100, 300, 400, 200}),
                                TextOut(500, 200, u"B", 2), TextOut(600, 200, u"C", 2, {0, 0, -1, -1})}),
                     drawing),
              0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 4u) << "blank text makes nothing; opaque text a background first, unless its box is empty";
    EXPECT_NE(dynamic_cast<CText*>(s[2]), nullptr);
    EXPECT_NE(dynamic_cast<CText*>(s[3]), nullptr);
    EXPECT_EQ(BoxOf(s[0]), (Box{100, 300, 400, 200}));
    EXPECT_EQ(s[0]->GetBrush().GetFillColour(), 0x00FFFFu);
    auto* text = dynamic_cast<CText*>(s[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_string.str(), "A\u20AC?") << "what the code page cannot hold becomes '?'";
}

// The text alignment says where on the text its reference point lies, as GDI and the other
// readers of the format place it: the top of the cell, the baseline or the bottom of the cell
// across; the start, the middle or the end of the text as it is drawn along. The record's own
// spacing belongs to the writer's font (here far wider than the face drawn) and moves nothing.
// The records are in 0.01 mm units, the point at (10, 10) mm, the font's em 5 mm.
TEST(WmfReader, TextsArePlacedByTheirAlignment)
{
    constexpr std::uint32_t kTop = 0, kRight = 2, kCentre = 6, kBottom = 8, kBaseline = 24;
    // The face's ascent and descent, in ems.
    constexpr double kAscent = 0.905, kDescent = 0.212;
    const struct {
        std::uint32_t align;
        bool spaced;            // the record gives its advances: 7 mm and 6 mm
        int escapement;         // tenths of a degree
        double across;          // how far the baseline lies above the point, mm
        double along;           // where the point lies on the drawn text: 0 start, 0.5 middle, 1 end
        const char16_t* face = u"Liberation Sans";
    } cases[] = {
        {kTop, false, 0, -5 * kAscent, 0.0},
        {kBaseline, true, 0, 0.0, 0.0},
        {kBottom, false, 0, 5 * kDescent, 0.0},
        {kRight | kTop, false, 0, -5 * kAscent, 1.0},
        {kRight | kBaseline, true, 0, 0.0, 1.0},
        {kCentre | kBaseline, true, 0, 0.0, 0.5},
        {kCentre | kBottom, false, 0, 5 * kDescent, 0.5},
        {kRight | kBaseline, true, 300, 0.0, 1.0},
        {kCentre | kBaseline, true, 1350, 0.0, 0.5},
        // A face the machine lacks is drawn with another, the written spacing still its own.
        {kRight | kBaseline, true, 0, 0.0, 1.0, u"Calibri"},
        {kCentre | kBaseline, true, 0, 0.0, 0.5, u"Calibri"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.align) + " escapement " + std::to_string(c.escapement));
        Record font = FontRecord(1, -500, c.face);
        font.second[3] = W(c.escapement);
        CDrawing drawing;
        ASSERT_EQ(Import(MetricEmf({font, {37, {1}}, {22, {c.align}},
                                    c.spaced ? TextOutSpaced(1000, 1000, u"Hx", {700, 600}) : TextOut(1000, 1000, u"Hx", 0)}),
                         drawing),
                  0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        auto* text = dynamic_cast<CText*>(s[0]);
        ASSERT_NE(text, nullptr);
        std::vector<const CChar*> chars;
        for (POSITION pos = text->Characters().GetHeadPosition(); pos;)
            chars.push_back(dynamic_cast<const CChar*>(text->Characters().GetNextShape(pos)));
        ASSERT_EQ(chars.size(), 2u);
        const CChar* first = chars.front();
        const CChar* last = chars.back();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        // The drawn baseline from the first character's start to the last one's end.
        const double theta = text->m_orientation * kPi / 180.0;
        const CDPoint dir(std::cos(theta), std::sin(theta)), up(-dir.y, dir.x);
        const CDPoint start(first->m_position.x, first->m_position.y);
        const CDPoint end(last->m_position.x + dir.x * last->m_advance.cx, last->m_position.y + dir.y * last->m_advance.cx);
        const double length = (end.x - start.x) * dir.x + (end.y - start.y) * dir.y;
        if (std::u16string(c.face) == u"Liberation Sans") {
            EXPECT_NEAR(length, 5 * (0.722 + 0.5), 0.05) << "H and x at the face's own advances";
        }
        EXPECT_LT(length, 10.0) << "not the 13 mm the record's spacing gives";
        const CDPoint at(start.x + (end.x - start.x) * c.along, start.y + (end.y - start.y) * c.along);
        const CDPoint off(at.x - 10.0, at.y - 10.0);
        EXPECT_NEAR(off.x * dir.x + off.y * dir.y, 0.0, 0.05) << "along the text";
        EXPECT_NEAR(off.x * up.x + off.y * up.y, c.across, 0.05) << "across the text";
    }
}

// The alignment belongs to the saved state: a restore brings back the one saved with it.
TEST(WmfReader, RestoringTheStateBringsBackTheTextAlignment)
{
    constexpr std::uint32_t kTop = 0, kBaseline = 24, kSaveDC = 33, kRestoreDC = 34;
    constexpr double kAscent = 0.905;
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({FontRecord(1, -500, u"Liberation Sans"), {37, {1}}, {22, {kBaseline}}, {kSaveDC, {}},
                                {22, {kTop}}, TextOut(1000, 1000, u"Hx", 0), {kRestoreDC, {W(-1)}},
                                TextOut(1000, 1000, u"Hx", 0)}),
                     drawing),
              0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 2u);
    auto* before = dynamic_cast<CText*>(s[0]);
    auto* after = dynamic_cast<CText*>(s[1]);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(before->m_insertion.y, 10.0 - 5 * kAscent, 0.02) << "the alignment set after the save";
    EXPECT_NEAR(after->m_insertion.y, 10.0, 0.02) << "the alignment saved";
}
TEST(WmfReader, WindowsMetafileTextKeepsItsFontAndCharacters)
{
    using namespace metafilebytes;
    const Bytes small = SmallWmf();
    Bytes wmf(small.begin(), small.begin() + 18);
    WmfRecord(wmf, 0x02FB, {-400, 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C});   // "Arial", 4 mm
    WmfRecord(wmf, 0x012D, {0});
    WmfRecord(wmf, 0x0521, {3, 0x6241, 0x00E9, 1000, 500});                         // "Ab\xE9" at (500, 1000)
    WmfRecord(wmf, 0x0A32, {2000, 500, 2, 2, 400, 1800, 1400, 2000, 0x5958});       // opaque "XY"
    WmfRecord(wmf, 0x0000, {});
    CDrawing drawing;
    ASSERT_EQ(Import(wmf, drawing), 0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 3u) << "two texts and the opaque one's background";
    auto* first = dynamic_cast<CText*>(s[0]);
    auto* second = dynamic_cast<CText*>(s[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_string.str(), "Ab\u00E9");
    EXPECT_EQ(second->m_string.str(), "XY");
    EXPECT_EQ(first->m_style.Style().m_logFont.GetFaceName(), CString("Arial"));
    EXPECT_NEAR(first->m_style.Style().m_height, 4.0, 1e-9);
    EXPECT_NEAR(first->m_insertion.x, 5.0, 1e-9);
    EXPECT_LT(first->m_insertion.y, -10.0) << "the baseline lies below the top of the cell";
    EXPECT_NEAR(BoxOf(s[1]).r - BoxOf(s[1]).l, 1000, 1);
}

// A later header gives its reference device in micrometres too; that size is the exact one. A
// header whose description begins where the micrometres would be has none.
TEST(WmfReader, TheReferenceDeviceIsMeasuredInMicrometresWhenTheHeaderGivesThem)
{
    using namespace metafilebytes;
    const struct {
        const char* name;
        std::uint32_t descriptionChars;
        long width;   // 0.01 mm, of 100 pixels of a device 1000 pixels wide
    } cases[] = {{"micrometres", 0, 3215}, {"description in their place", 4, 3200}};
    for (const auto& c : cases) {
        Bytes b = Emf({Poly(4, {{0, 0}, {100, 50}})}, 2000, 1000);
        // Pixel format (none), the OpenGL flag, then 321.5 x 241.3 mm; the record grows by 20.
        Bytes tail;
        for (std::uint32_t v : {0u, 0u, 0u, 321500u, 241300u})
            U32(tail, v);
        b.insert(b.begin() + 88, tail.begin(), tail.end());
        b[4] = 108;
        if (c.descriptionChars) {
            b[60] = static_cast<std::uint8_t>(c.descriptionChars);
            b[64] = 88;
        }
        CDrawing drawing;
        ASSERT_EQ(Import(b, drawing), 0) << c.name;
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u) << c.name;
        const Box box = BoxOf(s[0]);
        EXPECT_EQ(box.r - box.l, c.width) << c.name;
    }
}

TEST(WmfReader, FilesAreMappedAndFittedByTheirForm)
{
    using namespace metafilebytes;
    {
        // Enhanced, no extents: a unit is a pixel of the header's reference device (1000 pixels
        // over 320 x 240 mm); the picture keeps that size, though it fills only part of its frame.
        CDrawing drawing;
        ASSERT_EQ(Import(Emf({Poly(4, {{0, 0}, {100, 50}})}, 2000, 1000), drawing), 0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        const Box b = BoxOf(s[0]);
        EXPECT_EQ(b.r - b.l, 3200);
        EXPECT_EQ(b.t - b.b, 1200);
    }
    {
        // Enhanced, a window extent and no viewport: the frame spans the window.
        CDrawing drawing;
        ASSERT_EQ(Import(Emf({{17, {8}}, {9, {200, 100}}, Poly(4, {{0, 0}, {200, 100}})}, 2000, 1000), drawing), 0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u);
        const Box b = BoxOf(s[0]);
        EXPECT_NEAR(b.r - b.l, 2000, 1);
        EXPECT_NEAR(b.t - b.b, 1000, 1);
    }
    // Enhanced, the window mapped onto a viewport of reference pixels (0.32 x 0.24 mm): the
    // picture takes the size that mapping gives, whatever the frame, and is never stretched to
    // fill the frame. A page-sized window around a 100 x 50 mm rectangle in a frame of its own
    // size; a window that is the frame in hundredths, with a margin around what is drawn.
    const struct {
        const char* what;
        int frameX, frameY;
        std::uint32_t windowX, windowY, viewportX, viewportY;
        int left, top, right, bottom;
        Box box;
    } mapped[] = {
        {"page window", 10000, 5000, 32000, 24000, 1000, 1000, 0, 0, 10000, 5000, {0, 0, 10000, -5000}},
        {"window is the frame", 12000, 6000, 12000, 6000, 375, 250, 1000, 1000, 11000, 5000,
         {1000, -1000, 11000, -5000}},
    };
    for (const auto& c : mapped) {
        CDrawing drawing;
        ASSERT_EQ(Import(Emf({{17, {8}}, {9, {c.windowX, c.windowY}}, {11, {c.viewportX, c.viewportY}},
                              Poly(4, {{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom},
                                       {c.left, c.top}})},
                             c.frameX, c.frameY),
                         drawing),
                  0)
            << c.what;
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u) << c.what;
        const Box b = BoxOf(s[0]);
        EXPECT_NEAR(b.l, c.box.l, 1) << c.what;
        EXPECT_NEAR(b.t, c.box.t, 1) << c.what;
        EXPECT_NEAR(b.r, c.box.r, 1) << c.what;
        EXPECT_NEAR(b.b, c.box.b, 1) << c.what;
    }
    {
        // Windows metafile: 0.01 mm a unit, y down.
        CDrawing drawing;
        ASSERT_EQ(Import(SmallWmf(), drawing), 0);
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 2u);
        CDPoint end;
        ASSERT_TRUE(s[0]->GetEndPoint(&end));
        EXPECT_NEAR(end.x, 0.5, 1e-9);
        EXPECT_NEAR(end.y, 0.4, 1e-9);
    }
    // Placeable, a box 1440 wide at 1440 a inch: a unit is 1/1440 inch, unless a window extent
    // spreads its units over the whole box. A 500-unit square fills only part of the box.
    const struct {
        const char* what;
        bool window;
        long side;
    } placeable[] = {{"units per inch", false, 882}, {"window over the box", true, 2540}};
    for (const auto& c : placeable) {
        const Bytes small = SmallWmf();
        Bytes wmf(small.begin(), small.begin() + 18);
        if (c.window)
            WmfRecord(wmf, 0x020C, {500, 500});
        WmfRecord(wmf, 0x041B, {500, 500, 0, 0});
        WmfRecord(wmf, 0x0000, {});
        CDrawing drawing;
        ASSERT_EQ(Import(Placeable(wmf, 0, 0, 1440, 1440, 1440), drawing), 0) << c.what;
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), 1u) << c.what;
        const Box b = BoxOf(s[0]);
        EXPECT_EQ(b.r - b.l, c.side) << c.what;
        EXPECT_EQ(b.t - b.b, c.side) << c.what;
    }
}

TEST(WmfReader, RefusesWhatIsNotAMetafile)
{
    using namespace metafilebytes;
    Bytes shortPlaceable = Placeable(SmallWmf(), 0, 0, 10, 10, 1440);
    shortPlaceable.resize(20);
    Bytes overrun = MetricEmf({Poly(4, {{0, 0}, {100, 0}})});
    overrun[88 + 12 + 4] = 0xF0;   // the polyline's size runs past the file
    const std::vector<std::pair<Bytes, int>> cases = {
        {Bytes{}, kWmfEmpty},
        {Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kWmfNotRecognised},
        {shortPlaceable, CMetafileReader::kBadData},
        {overrun, CMetafileReader::kBadData},
    };
    for (const auto& [bytes, code] : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(bytes, drawing), code);
        EXPECT_TRUE(Shapes(drawing).empty());
    }
    // A count of points larger than the record draws nothing and reads nothing beyond it.
    CDrawing drawing;
    EXPECT_EQ(Import(MetricEmf({{4, {0, 0, 0, 0, 0x7FFFFFFF, 0, 0}}}), drawing), 0);
    EXPECT_TRUE(Shapes(drawing).empty());
}

// Coordinates past the program's limit are brought back to it and a hatch too costly to cut is
// left out; the import says so with its warning and keeps the rest.
TEST(WmfReader, WarnsOfWhatItClampsOrLeavesOut)
{
    const Record large{35, {FloatWord(1e30f), 0, 0, FloatWord(1e30f), 0, 0}};
    const Record huge{35, {FloatWord(1e36f), 0, 0, FloatWord(1e36f), 0, 0}};
    const Record identity{35, {FloatWord(1.0f), 0, 0, FloatWord(1.0f), 0, 0}};
    const Record hatched{39, {1, 2, 0xFF, 0}};
    const Record select{37, {1}};
    std::vector<std::pair<int, int>> zigzag;
    for (int i = 0; i <= 1000; ++i)
        zigzag.push_back({i * 100000, i % 2 * 100000000});
    const struct {
        const char* name;
        std::vector<Record> records;
        int code;
        std::size_t shapes;
    } cases[] = {
        {"far, within the limit", {large, Poly(4, {{0, 0}, {100, 100}})}, 0, 1},
        {"past the limit", {huge, Poly(4, {{0, 0}, {1000000000, 0}}), identity, Poly(4, {{0, 0}, {100, 0}})},
         kWmfInvalidData, 2},
        {"a small hatched polygon", {hatched, select, Poly(3, {{0, 0}, {10000, 0}, {10000, 10000}})}, 0, 1},
        {"a kilometre of many-sided hatch",
         {hatched, select, Poly(3, zigzag), Poly(4, {{0, 0}, {100, 0}})}, kWmfInvalidData, 1},
    };
    for (const auto& c : cases) {
        CDrawing drawing;
        EXPECT_EQ(Import(MetricEmf(c.records), drawing), c.code) << c.name;
        const auto s = Shapes(drawing);
        ASSERT_EQ(s.size(), c.shapes) << c.name;
        for (CShape* shape : s) {
            CDRect e;
            shape->GetExtent(&e);
            for (double v : {e.left, e.top, e.right, e.bottom})
                EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 3.4028235e38) << c.name;
        }
    }
}

TEST(WmfReader, ScaleAppliesToEveryCoordinate)
{
    CDrawing drawing;
    ASSERT_EQ(Import(MetricEmf({Poly(4, {{0, 0}, {100, 50}})}), drawing, 50.0), 0);
    const auto s = Shapes(drawing);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(BoxOf(s[0]), (Box{0, 25, 50, 0}));
}

// A picture takes the world transform and the record's source transform once, its size from the
// destination box, and the key colour the record names: a plain transfer keeps its source
// background as the key without leaving it out, a transparent transfer leaves its key out.
TEST(WmfReader, PicturesTakeTheirTransformsAndColourKey)
{
    constexpr std::array<float, 6> kIdentity{1, 0, 0, 1, 0, 0};
    constexpr COLORREF kNoKey = 0xFFFFFFFFu;   // the record names none
    const float c = 0.0f, s = 1.0f;   // a quarter turn
    const Record quarterTurn{35, {FloatWord(c), FloatWord(s), FloatWord(-s), FloatWord(c), 0, 0}};
    struct Case {
        const char* name;
        std::vector<Record> records;
        Box extent;
        COLORREF key;
        int transparent;
    };
    const std::vector<Case> cases = {
        {"bit block transfer keeps its background as a key", {BltRecord(76, 100, 200, 200, 100, 0x00CC0020, kIdentity, 0x00FF00)},
         {100, 300, 300, 200}, 0x00FF00, 0},
        {"the source transform doubles it", {BltRecord(77, 100, 200, 200, 100, 0x00CC0020, {2, 0, 0, 2, 0, 0}, 0)},
         {200, 600, 600, 400}, 0, 0},
        {"a transparent transfer leaves its key out", {BltRecord(116, 0, 0, 200, 100, 0x0000FF, kIdentity, 0)},
         {0, 100, 200, 0}, 0x0000FF, 1},
        {"a quarter turn stands it on end", {quarterTurn, BltRecord(76, 0, 0, 200, 100, 0x00CC0020, kIdentity, 0)},
         {-100, 200, 0, 0}, 0, 0},
        {"a device-independent picture turns once, not twice", {quarterTurn, DibRecord(0, 0, 200, 100)},
         {-100, 200, 0, 0}, kNoKey, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CDrawing drawing;
        ASSERT_EQ(Import(MetricEmf(k.records), drawing), 0);
        const auto shapes = Shapes(drawing);
        ASSERT_EQ(shapes.size(), 1u);
        auto* picture = dynamic_cast<COSBitmap*>(shapes[0]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(BoxOf(picture), k.extent);
        if (k.key != kNoKey) {
            EXPECT_EQ(picture->m_curKeyLow, k.key);
            EXPECT_EQ(picture->m_curKeyHigh, k.key);
        }
        EXPECT_EQ(picture->m_transparent, k.transparent);
        EXPECT_EQ(picture->GetImageSize().cx, 2);
    }
}
