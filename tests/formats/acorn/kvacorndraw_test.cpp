// Acorn Draw files: the writer's bytes, the reader's shapes, round trips, the board transfer
// objects, and the refusal of damaged data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "board/pad.h"
#include "formats/acorn/kvacorndraw.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "fills/fillids.h"
#include "text/text.h"

namespace {
// Drives the Acorn Draw writer and reader through memory files and checks both the exact bytes and
// the resulting shapes. Builder assembles expected or deliberately damaged files word by word,
// Export and Import wrap CKVAcornDraw around a CMemFile, and WordAt and Shapes take the results
// apart. Writer tests compare words at fixed offsets; reader tests look at the shape classes and
// their values in millimetres. The board tests use the same Import with a flag set: those records
// have no file header and count their sizes in words instead of bytes. Shape kinds must be
// registered before any of it runs, which the fixture does.
constexpr int kLayer = 5;
using Bytes = std::vector<unsigned char>;

// Little-endian words and characters, as the format stores them.
struct Builder {
    // Sizes and offsets in the tests are taken from this buffer, so its length always equals the
    // bytes written so far.
    Bytes bytes;
    // Takes 64 bits so that both -1 and values such as 0xFFFFFFFF fit the parameter; the cast
    // keeps the low 32 bits, and -1 becomes four FF bytes. The low byte goes out first whatever
    // the byte order of the host.
    Builder& W(std::int64_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
        return *this;
    }
    // Writes the characters alone, with no terminator and no padding; callers supply both where
    // the format needs them.
    Builder& S(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The 40 bytes of a file header: 4 of magic, two version words, 12 characters of program name
    // padded with spaces, and a bounding box of four words, here all zero. The first object
    // therefore starts at offset 40.
    Builder& Header() { return S("Draw").W(201).W(0).S("Ostrela     ").W(0).W(0).W(0).W(0); }
    Builder& Add(const Builder& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
};

CShapePen PlainPen(COLORREF colour = 0, double width = 0.0)
{
    CShapePen pen;
    pen.SetPlainColour(colour);
    pen.m_width = width;
    return pen;
}

// Writes the drawing to memory and returns the bytes. The extent is recalculated first because the
// header carries the drawing's bounding box. The archive is closed inside its own block so that
// everything it buffers is in the file before the data is copied out.
Bytes Export(CDrawing& drawing, BOOL prefix = FALSE, double scale = 1.0)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKVAcornDraw draw;
        draw.m_lengthPrefix = prefix;
        drawing.RecalcExtent();
        EXPECT_EQ(draw.Export(&ar, &drawing, scale, nullptr, nullptr, nullptr, 0), 0);
        ar.Close();
    }
    return Bytes(file.Data().begin(), file.Data().end());
}

// Returns 0 or the message number of the fault; shapes read before a fault stay in the drawing.
// The scale here is a percentage, so 100 undoes an Export at scale 1.
int Import(const Bytes& bytes, CDrawing& drawing, BOOL board = FALSE, double scale = 100.0)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    CKVAcornDraw draw;
    draw.m_boardTransfer = board;
    return draw.Import(ar, bytes.size(), scale, &drawing, kLayer);
}

// Collects the top level only; members of a group need a second call on the group's own list. The
// pointers are borrowed and must not outlive the drawing.
std::vector<CShape*> Shapes(const CShapeList& list)
{
    std::vector<CShape*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CShape* s = list.GetNextShape(pos))
            out.push_back(s);
    return out;
}

// Builds the value from the highest byte down and returns it signed, so a colour word of FFFFFFFF
// compares equal to -1. The checked access throws when an offset lies past the data, which fails
// the test instead of reading beyond the buffer.
std::int32_t WordAt(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// A path object of the given elements, outline colour word and style.
Builder PathObject(const Builder& elements, std::int64_t fill = -1, std::int64_t outline = 0, std::int64_t width = 0,
                   std::int64_t style = 0x55, const Builder& dash = {})
{
    // The fixed part is ten words, 40 bytes: type, size, box, fill, outline, width and style. Dash
    // pattern and elements add to the size in bytes, so a line of seven element words gives 40 +
    // 28 = 68. The box stays zero, as the reader tests take their geometry from the elements.
    Builder b;
    b.W(2).W(40 + static_cast<std::int64_t>(dash.bytes.size() + elements.bytes.size())).W(0).W(0).W(0).W(0);
    b.W(fill).W(outline).W(width).W(style).Add(dash).Add(elements);
    return b;
}

class AcornDrawFile : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since the reader and the group tests work with
    // registered shape kinds.
    static void SetUpTestSuite() { RegisterShapeKinds(); }
};
}  // namespace

// ---- writer ------------------------------------------------------------------------------

TEST_F(AcornDrawFile, EmptyDrawingIsTheHeaderAlone)
{
    CDrawing empty;
    EXPECT_EQ(Export(empty), Builder().Header().bytes);
    const Bytes clip = Export(empty, TRUE);
    ASSERT_EQ(clip.size(), 44u);
    // The prefix counts itself: 40 bytes of header plus its own 4.
    EXPECT_EQ(WordAt(clip, 0), 44);
    EXPECT_EQ(Bytes(clip.begin() + 4, clip.end()), Builder().Header().bytes);
}

TEST_F(AcornDrawFile, LinesOutsideAPathAreObjectsOfTheirOwn)
{
    // The two lines share the point (10, 0) and the same pen, yet they must not be joined into one
    // path.
    CDrawing d;
    const CShapePen pen = PlainPen(RGB(0x11, 0x22, 0x33));
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, 1));
    d.AddShape(new CLine(CDPoint(10, 0), CDPoint(10, 5), &pen, nullptr, 1));
    // 10 mm is 18141.73 Draw units, 5 mm 9070.87.
    const std::int64_t colour = 0x33221100;
    Builder first;
    // The colour word is the COLORREF moved up by one byte, 0x332211 to 0x33221100, and -1 means
    // no fill. The end tag 0 closes the elements and is part of the 68 bytes.
    first.W(2).W(68).W(0).W(0).W(18142).W(0).W(-1).W(colour).W(0).W(0x55);
    first.W(2).W(0).W(0).W(8).W(18142).W(0).W(0);
    Builder second;
    second.W(2).W(68).W(18142).W(0).W(18142).W(9071).W(-1).W(colour).W(0).W(0x55);
    second.W(2).W(18142).W(0).W(8).W(18142).W(9071).W(0);
    Builder file;
    // The header box is the union of both object boxes, from the origin to 18142, 9071.
    file.S("Draw").W(201).W(0).S("Ostrela     ").W(0).W(0).W(18142).W(9071).Add(first).Add(second);
    EXPECT_EQ(Export(d), file.bytes);
    // At scale 2 every coordinate halves.
    EXPECT_EQ(WordAt(Export(d, FALSE, 2.0), 40 + 68 + 16), 9071);
}

TEST_F(AcornDrawFile, PathShapesAreOneObjectWithBeziersAndFill)
{
    CDrawing d;
    const CShapePen pen = PlainPen(0, 1.0);
    CShapeBrush brush;
    brush.SetSolidColour(RGB(255, 0, 0));
    d.AddShape(new CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, &pen, &brush, 1));
    const Bytes b = Export(d);
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(WordAt(b, 40), 2);
    // A size that reaches exactly to the end of the file proves that nothing follows this object.
    EXPECT_EQ(static_cast<std::size_t>(WordAt(b, 44)), b.size() - 40);   // one object
    EXPECT_EQ(WordAt(b, 64), 0x0000FF00);                                 // red fill
    EXPECT_EQ(WordAt(b, 72), 1814);                                       // 1 mm pen
    std::vector<std::int32_t> tags;
    // Elements have no common length, so the walk must know each tag: move (2) and line (8) carry
    // one point of 8 bytes, a curve (6) carries three points of 24 bytes, and the end tag 0
    // carries nothing. It starts at 80, which is 40 of header plus 40 of fixed path fields.
    for (std::size_t at = 80; at < b.size();) {
        const std::int32_t tag = WordAt(b, at);
        tags.push_back(tag);
        at += 4 + (tag == 2 || tag == 8 ? 8 : tag == 6 ? 24 : 0);
        if (tag == 0)
            break;
    }
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(tags.front(), 2);
    EXPECT_EQ(tags.back(), 0);
    // Between the first move and the end tag there may be curves only; a straight piece would show
    // as tag 8.
    for (std::size_t i = 1; i + 1 < tags.size(); ++i)
        EXPECT_EQ(tags[i], 6) << "element " << i;
}

TEST_F(AcornDrawFile, PatternedPenWritesADashPattern)
{
    CDrawing d;
    d.m_lineTypes.ResetToDefaults();
    auto* halves = CLineTypeList::NewLineType();
    halves->m_count = 2;
    // Two equal parts of 64 share the pitch of 10 mm set below, which makes 5 mm or 9071 units for
    // each.
    halves->m_lengths[0] = halves->m_lengths[1] = 64;
    // The pen refers to the line type by this id, so the type must be in the drawing's list before
    // the pen is set up.
    const int id = d.m_lineTypes.AddOrFind(halves);
    CShapePen pen = PlainPen();
    pen.m_style = id;
    pen.m_pitch = 10.0;
    pen.m_phase = 0;
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(30, 0), &pen, nullptr, 1));
    const Bytes b = Export(d);
    ASSERT_GE(b.size(), 40u + 56u);
    // 0xD5 is the plain style 0x55 with bit 0x80 added, which announces a dash pattern: an offset
    // word, a count and then the lengths.
    EXPECT_EQ(WordAt(b, 40 + 36), 0xD5);
    EXPECT_EQ(WordAt(b, 40 + 40), 0);
    EXPECT_EQ(WordAt(b, 40 + 44), 2);
    EXPECT_EQ(WordAt(b, 40 + 48), 9071);
    EXPECT_EQ(WordAt(b, 40 + 52), 9071);
    EXPECT_EQ(WordAt(b, 40 + 56), 2);   // the move follows the pattern
}

TEST_F(AcornDrawFile, GroupsEncloseTheirMembersAndPointsAreZeroLengthLines)
{
    CDrawing d;
    const CShapePen pen = PlainPen();
    auto* group = new CGroup();
    group->GetMembers().AddShape(new CSinglePoint(CDPoint(1, 1), pen, CShapeBrush(), 1, 0));
    group->Recalc();
    d.AddShape(group);
    const Bytes b = Export(d);
    // A group header takes 36 bytes, six words and a name of 12 characters, and the point inside
    // becomes a path of 68 bytes with one line.
    ASSERT_EQ(b.size(), 40u + 36u + 68u);
    EXPECT_EQ(WordAt(b, 40), 6);
    // The group's size covers its header and all its members, so a reader can skip the whole group
    // with it.
    EXPECT_EQ(WordAt(b, 44), 36 + 68);
    EXPECT_EQ(std::string(b.begin() + 64, b.begin() + 76), std::string(12, ' '));
    EXPECT_EQ(WordAt(b, 76), 2);
    // Move to the point and a line to the same point.
    EXPECT_EQ(WordAt(b, 116), 2);
    // Elements start at 76 + 40 = 116, which puts the x of the move at 120 and the x of the line
    // at 132.
    EXPECT_EQ(WordAt(b, 120), WordAt(b, 132));
    EXPECT_EQ(WordAt(b, 128), 8);
}

TEST_F(AcornDrawFile, HatchedShapesWriteTheHatchAsAGroupAndNoFillColour)
{
    CDrawing d;
    const CShapePen pen = PlainPen();
    CShapeBrush hatch(kFillHatch, RGB(0, 0, 160));
    auto* square = new CPolyCurve(pen, hatch, 1);
    square->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
    for (const CDPoint& p : {CDPoint(20, 0), CDPoint(20, 20), CDPoint(0, 20), CDPoint(0, 0)})
        square->InsertNodes(p, kNodeLineTo);
    square->Recalc();
    d.AddShape(square);
    const Bytes b = Export(d);
    // Walk the top-level objects: a group of hatch lines and the outline without fill colour.
    int groups = 0, outlines = 0;
    for (std::size_t at = 40; at + 8 <= b.size();) {
        const std::int32_t type = WordAt(b, at), size = WordAt(b, at + 4);
        // A size below the two framing words would leave the walk standing still or going
        // backwards, so the test must stop here and not just record a failure.
        ASSERT_GE(size, 8);
        if (type == 6) {
            ++groups;
            EXPECT_GT(size, 36);   // the hatch lines are inside
        } else if (type == 2) {
            ++outlines;
            EXPECT_EQ(WordAt(b, at + 24), -1);
        }
        at += static_cast<std::size_t>(size);
    }
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(outlines, 1);
}

// ---- reader ------------------------------------------------------------------------------

TEST_F(AcornDrawFile, RoundTripKeepsGeometryWithinOneDrawUnit)
{
    CDrawing source;
    const CShapePen pen = PlainPen(RGB(0, 0, 255));
    source.AddShape(new CLine(CDPoint(1.25, 2.5), CDPoint(40.1, -7.3), &pen, nullptr, 1));
    auto* curve = new CPolyCurve(pen, CShapeBrush(), 1);
    curve->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
    curve->InsertNodes(CDPoint(5, 10), kNodeCubicControl);
    curve->InsertNodes(CDPoint(15, 10), kNodeCubicControl);
    curve->InsertNodes(CDPoint(20, 0), kNodeCubicEnd);
    curve->InsertNodes(CDPoint(20, -5), kNodeLineTo);
    curve->Recalc();
    source.AddShape(curve);
    auto* group = new CGroup();
    group->GetMembers().AddShape(new CLine(CDPoint(3, 3), CDPoint(4, 9), &pen, nullptr, 1));
    group->GetMembers().AddShape(new CLine(CDPoint(30, 3), CDPoint(40, 9), &pen, nullptr, 1));
    group->Recalc();
    source.AddShape(group);

    CDrawing back;
    ASSERT_EQ(Import(Export(source), back), 0);
    const auto shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), 3u);
    // Rounding to whole Draw units moves a coordinate by half a unit at most, so one unit of
    // tolerance leaves room for the arithmetic.
    const double unit = AcornDraw::kMmPerUnit;
    auto* line = dynamic_cast<CLine*>(shapes[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, 1.25, unit);
    EXPECT_NEAR(line->End().y, -7.3, unit);
    EXPECT_EQ(line->GetPen().m_colour, RGB(0, 0, 255));
    // The source line was on layer 1; the layer given to Import decides.
    EXPECT_EQ(line->GetLayer(), kLayer);
    auto* poly = dynamic_cast<CPolyCurve*>(shapes[1]);
    ASSERT_NE(poly, nullptr);
    // One move, two control points, one curve end and one line end: control points count as nodes.
    ASSERT_EQ(poly->GetNodeCount(), 5);
    CDRect extent;
    poly->GetExtent(&extent);
    EXPECT_NEAR(extent.right, 20.0, unit);
    // Y grows upwards, so the bottom of the extent is the smallest y, that of the last node.
    EXPECT_NEAR(extent.bottom, -5.0, unit);
    auto* readGroup = dynamic_cast<CGroup*>(shapes[2]);
    ASSERT_NE(readGroup, nullptr);
    EXPECT_EQ(readGroup->GetMembers().CountShapes(), 2);
}

TEST_F(AcornDrawFile, HeaderFaultsAreRefused)
{
    struct Case {
        const char* name;
        Builder file;
        int message;
    };
    // Each case spoils one field of a good header; the last one breaks off after the major
    // version.
    Case cases[] = {
        {"magic", Builder().S("Drax").W(201).W(0).S("Ostrela     ").W(0).W(0).W(0).W(0), kAcornNotDrawFile},
        {"major", Builder().S("Draw").W(202).W(0).S("Ostrela     ").W(0).W(0).W(0).W(0), kAcornUnknownVersion},
        {"minor", Builder().S("Draw").W(201).W(1).S("Ostrela     ").W(0).W(0).W(0).W(0), kAcornUnknownVersion},
        {"short", Builder().S("Draw").W(201), kAcornEndOfData},
    };
    for (Case& c : cases) {
        CDrawing d;
        EXPECT_EQ(Import(c.file.bytes, d), c.message) << c.name;
        EXPECT_FALSE(d.m_shapes.HasShapes()) << c.name;
    }
}

TEST_F(AcornDrawFile, DamagedObjectsStopTheReadAndKeepWhatCameBefore)
{
    const Builder line = Builder().W(2).W(0).W(0).W(8).W(1814).W(0).W(0);
    struct Case {
        const char* name;
        Builder object;
        int message;
    };
    // The elements hold one zero word after the end tag and another is appended below, so the size
    // is raised from 72 to 76 to match. The framing is then correct, and only the words after the
    // end tag can cause the refusal.
    Builder padded = PathObject(Builder().Add(line).W(0));   // four bytes after tag 0
    padded.bytes[4] = static_cast<unsigned char>(padded.bytes[4] + 4);
    padded.W(0);
    Builder tooLong = PathObject(line);
    // Changes the low size byte from 68 to 255, more than the file holds.
    tooLong.bytes[4] = 0xFF;
    Case cases[] = {
        {"padding after the end tag", padded, kAcornInvalidValue},
        {"size past the data", tooLong, kAcornEndOfData},
        {"size below the framing", Builder().W(99).W(4), kAcornInvalidValue},
        {"group smaller than its header", Builder().W(6).W(20).W(0).W(0).W(0), kAcornInvalidValue},
        {"text smaller than its header", Builder().W(1).W(30).W(0).W(0).W(0).W(0).W(0).W(0).W(0), kAcornInvalidValue},
        {"dash count past the object", PathObject(line, -1, 0, 0, 0xD5, Builder().W(0).W(1000000)), kAcornInvalidValue},
    };
    for (Case& c : cases) {
        CDrawing d;
        // A good path goes first, so that a count of 1 shows both that it was kept and that the
        // damaged object added nothing.
        Builder file = Builder().Header().Add(PathObject(line)).Add(c.object);
        EXPECT_EQ(Import(file.bytes, d), c.message) << c.name;
        EXPECT_EQ(d.m_shapes.CountShapes(), 1) << c.name;
    }
}

TEST_F(AcornDrawFile, DashPatternsAreReducedToTheirPeriod)
{
    struct Case {
        std::vector<int> lengths;
        int offset;
        std::vector<int> expected;
        int phase;
    };
    // Repeats are cut to one period and its lengths scaled to a sum of 128: 10 and 5 of 15 give 85
    // and 43. An offset of 35 is 35 mod 15 = 5, which scales to 43. Of twelve lengths the first
    // ten count; they sum to 55, so 1 gives 2 and 10 gives 23.
    const Case cases[] = {
        {{10, 5, 10, 5, 10, 5}, 0, {85, 43}, 0},
        {{10, 5}, 35, {85, 43}, 43},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, {2, 5, 7, 9, 12, 14, 16, 19, 21, 23}, 0},
    };
    for (const Case& c : cases) {
        Builder dash;
        dash.W(c.offset).W(static_cast<std::int64_t>(c.lengths.size()));
        for (int l : c.lengths)
            dash.W(l);
        CDrawing d;
        const Builder elements = Builder().W(2).W(0).W(0).W(8).W(18142).W(0).W(0);
        ASSERT_EQ(Import(Builder().Header().Add(PathObject(elements, -1, 0, 0, 0xD5, dash)).bytes, d), 0);
        const auto shapes = Shapes(d.m_shapes);
        ASSERT_EQ(shapes.size(), 1u);
        const CShapePen& pen = shapes[0]->GetPen();
        const CLineType* type = d.m_lineTypes.FindById(pen.m_style);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(std::vector<int>(type->m_lengths, type->m_lengths + type->m_count), c.expected);
        EXPECT_EQ(pen.m_phase, c.phase);
    }
    // A pattern of nothing leaves the outline plain.
    CDrawing d;
    const Builder elements = Builder().W(2).W(0).W(0).W(8).W(18142).W(0).W(0);
    // Both lengths are 0, so there is no period to bring the offset of 7 into or to scale by.
    ASSERT_EQ(Import(Builder().Header().Add(PathObject(elements, -1, 0, 0, 0xD5, Builder().W(7).W(2).W(0).W(0))).bytes, d), 0);
    EXPECT_TRUE(Shapes(d.m_shapes).at(0)->GetPen().IsPlain());
}

TEST_F(AcornDrawFile, ThickOutlinesWithoutRoundEndsBecomeDoubleLines)
{
    const Builder elements = Builder().W(2).W(0).W(0).W(8).W(18142).W(0).W(0);
    CDrawing round;
    ASSERT_EQ(Import(Builder().Header().Add(PathObject(elements, -1, 0, 1814, 0x55)).bytes, round), 0);
    auto shapes = Shapes(round.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NEAR(shapes[0]->GetPen().m_width, 1.0, 1e-3);

    CDrawing butt;
    // The same width of 1814 units, about 1 mm, but style 0x00 asks for butt ends; the outline
    // becomes a band of that width with butt caps instead of a wide pen.
    ASSERT_EQ(Import(Builder().Header().Add(PathObject(elements, -1, 0, 1814, 0x00)).bytes, butt), 0);
    shapes = Shapes(butt.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    auto* band = dynamic_cast<CDblLine*>(shapes[0]);
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->GetSettings().width, 1.0, 1e-3);
    EXPECT_EQ(band->GetSettings().endCap, kDblCapButt);
}

TEST_F(AcornDrawFile, GroupsCloseAtTheirEndAndEmptyOnesGo)
{
    const Builder line = PathObject(Builder().W(2).W(0).W(0).W(8).W(1814).W(0).W(0));
    Builder group;
    // The size of 36 + 68 bytes is what ends the group; there is no closing record.
    group.W(6).W(36 + static_cast<std::int64_t>(line.bytes.size())).W(0).W(0).W(0).W(0).S(std::string(12, ' ')).Add(line);
    Builder empty;
    empty.W(6).W(36).W(0).W(0).W(0).W(0).S(std::string(12, ' '));
    CDrawing d;
    ASSERT_EQ(Import(Builder().Header().Add(group).Add(empty).Add(line).bytes, d), 0);
    const auto shapes = Shapes(d.m_shapes);
    // The empty group leaves no shape, and the last path is back at the top level because the
    // first group ended with its size.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_NE(dynamic_cast<CGroup*>(shapes[0]), nullptr);
    EXPECT_EQ(dynamic_cast<CGroup*>(shapes[1]), nullptr);

    // Groups nested beyond the bound are refused.
    Builder deep = Builder().Header();
    // One header more than the bound, each with a size large enough that no group ends before the
    // next begins.
    for (int i = 0; i < AcornDraw::kMaxGroupDepth + 1; ++i)
        deep.W(6).W(1000000).W(0).W(0).W(0).W(0).S(std::string(12, ' '));
    CDrawing nested;
    EXPECT_NE(Import(deep.bytes, nested), 0);
    EXPECT_FALSE(nested.m_shapes.HasShapes());
}

TEST_F(AcornDrawFile, TextObjectsBecomeText)
{
    Builder text;
    // The fixed part is 13 words, 52 bytes. Colour 0x00FF0000 has its green byte set; the
    // character size is 1814 wide and 3628 high, so the height is 2 mm and the width factor 1814 /
    // 3628 = 0.5.
    text.W(1).W(52 + 8).W(0).W(0).W(0).W(0).W(0x00FF0000).W(-1).W(0).W(1814).W(3628).W(18142).W(0).S("Hi");
    // One zero ends the string and the others fill the object up to whole words; none of them may
    // reach the text.
    text.bytes.insert(text.bytes.end(), 6, 0);
    CDrawing d;
    ASSERT_EQ(Import(Builder().Header().Add(text).bytes, d), 0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    auto* t = dynamic_cast<CText*>(shapes[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_string, CString("Hi"));
    EXPECT_NEAR(t->m_insertion.x, 10.0, 1e-3);
    EXPECT_NEAR(t->m_style.Style().m_height, 2.0, 1e-3);
    EXPECT_NEAR(t->m_style.Style().m_widthFactor, 0.5, 1e-3);
    EXPECT_EQ(t->GetPen().m_colour, RGB(0, 255, 0));
}

// ---- board transfer ----------------------------------------------------------------------

TEST_F(AcornDrawFile, BoardObjectsBecomePadsTracksAndShapes)
{
    // The second word of each record is its length in words, framing and box included. After the
    // box comes a layer code: the lines with 2 and 4 land on component side and silk screen, the
    // track with 1 on the solder side and the polygon with 8 on the board profile.
    Builder b;
    b.W(0);                                                           // padding word
    b.W(2048).W(11).W(0).W(0).W(0).W(0).W(2).W(0).W(0).W(18142).W(0); // line on the component side
    b.W(2048).W(11).W(0).W(0).W(0).W(0).W(4).W(0).W(0).W(18142).W(0); // line on the silk screen
    b.W(1).W(11).W(0).W(0).W(0).W(0).W(1).W(18142).W(18142).W(3628).W(0);   // round pad, default hole
    b.W(4).W(13).W(0).W(0).W(0).W(0).W(2).W(0).W(0).W(1814).W(3628).W(907).W(90);  // rectangular pad
    b.W(16).W(12).W(0).W(0).W(0).W(0).W(1).W(0).W(0).W(907).W(0).W(18142);     // track
    b.W(512).W(14).W(0).W(0).W(0).W(0).W(8).W(3).W(0).W(0).W(1814).W(0).W(0).W(1814);  // polygon
    CDrawing d;
    ASSERT_EQ(Import(b.bytes, d, TRUE), 0);
    const auto shapes = Shapes(d.m_shapes);
    // Seven records are written after nothing but a zero word, which must be skipped without
    // yielding a shape.
    ASSERT_EQ(shapes.size(), 6u);

    auto* copperLine = dynamic_cast<CPath*>(shapes[0]);
    ASSERT_NE(copperLine, nullptr);
    EXPECT_EQ(copperLine->GetKind(), 1);
    EXPECT_EQ(copperLine->GetLayer(), kLayerComponentSide);
    // The line record has no width of its own, so on a copper layer it becomes a path with a
    // default of 0.3 mm.
    EXPECT_NEAR(copperLine->GetPen().m_width, 0.3, 1e-9);
    auto* silkLine = dynamic_cast<CLine*>(shapes[1]);
    ASSERT_NE(silkLine, nullptr);
    EXPECT_EQ(silkLine->GetLayer(), kLayerSilkScreen);

    auto* round = dynamic_cast<CPad*>(shapes[2]);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->m_kind, 0);
    EXPECT_NEAR(round->m_centre.x, 10.0, 1e-3);
    EXPECT_NEAR(round->m_sizeX, 2.0, 1e-3);
    // A stored hole of 0 stands for the default, a third of the 2 mm pad.
    EXPECT_NEAR(round->m_holeDiameter, 2.0 / 3.0, 1e-3);
    auto* rect = dynamic_cast<CPad*>(shapes[3]);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->m_kind, 3);
    // The record gives 1814 before 3628, so the second size becomes sizeX and the first sizeY.
    EXPECT_NEAR(rect->m_sizeX, 2.0, 1e-3);
    EXPECT_NEAR(rect->m_sizeY, 1.0, 1e-3);
    EXPECT_NEAR(rect->m_holeDiameter, 0.5, 1e-3);
    EXPECT_EQ(rect->m_angle, 90.0);

    auto* track = dynamic_cast<CPath*>(shapes[4]);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetKind(), 1);
    EXPECT_EQ(track->GetLayer(), kLayerSolderSide);
    EXPECT_NEAR(track->GetPen().m_width, 0.5, 1e-3);
    auto* polygon = dynamic_cast<CPath*>(shapes[5]);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetLayer(), kLayerBoardProfile);
    EXPECT_TRUE(polygon->GetBrush().IsSolid());
}

TEST_F(AcornDrawFile, BoardOriginGroupsAndEmbeddedDrawFiles)
{
    const Builder inner = Builder().Header().Add(PathObject(Builder().W(2).W(0).W(0).W(8).W(1814).W(0).W(0)));
    Builder b;
    // The origin is subtracted from what follows: the circle's centre (2, 1) becomes (1, 0). Its
    // second point (3, 1) lies on the rim and gives radius 1.
    b.W(0x40000000).W(4).W(1814).W(1814);                                          // origin (1, 1)
    // The length is the group's own 6 words plus the 11 of the circle, so the embedded file after
    // it is outside the group.
    b.W(4096).W(6 + 11).W(0).W(0).W(0).W(0);                                       // group of the next
    b.W(0x8000).W(11).W(0).W(0).W(0).W(0).W(4).W(3628).W(1814).W(5442).W(1814);   // circle
    // Ten words precede the embedded bytes, the last of them the exact byte count. The record
    // length rounds up to whole words: 108 bytes make 27, so 37 in all.
    b.W(0x80000).W(static_cast<std::int64_t>(10 + (inner.bytes.size() + 3) / 4)).W(0).W(0).W(0).W(0).W(4).W(0).W(0)
        .W(static_cast<std::int64_t>(inner.bytes.size())).Add(inner);
    CDrawing d;
    ASSERT_EQ(Import(b.bytes, d, TRUE), 0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 2u);
    auto* group = dynamic_cast<CGroup*>(shapes[0]);
    ASSERT_NE(group, nullptr);
    const auto members = Shapes(group->GetMembers());
    ASSERT_EQ(members.size(), 1u);
    auto* circle = dynamic_cast<CCircle*>(members[0]);
    ASSERT_NE(circle, nullptr);
    CDRect extent;
    circle->GetExtent(&extent);
    EXPECT_NEAR(extent.left, 0.0, 1e-3);   // centre (1, 0) after the origin, radius 1
    EXPECT_NEAR(extent.right, 2.0, 1e-3);
    auto* embedded = dynamic_cast<CLine*>(shapes[1]);
    ASSERT_NE(embedded, nullptr);
    // The layer code 4 of the enclosing record applies to the shapes of the embedded file, not the
    // layer passed to Import.
    EXPECT_EQ(embedded->GetLayer(), kLayerSilkScreen);

    // An embedded file inside a board group belongs to that group.
    const auto embeddedWords = static_cast<std::int64_t>(10 + (inner.bytes.size() + 3) / 4);
    Builder grouped;
    grouped.W(4096).W(6 + embeddedWords).W(0).W(0).W(0).W(0);
    grouped.W(0x80000).W(embeddedWords).W(0).W(0).W(0).W(0).W(4).W(0).W(0)
        .W(static_cast<std::int64_t>(inner.bytes.size())).Add(inner);
    CDrawing inGroup;
    ASSERT_EQ(Import(grouped.bytes, inGroup, TRUE), 0);
    const auto outer = Shapes(inGroup.m_shapes);
    ASSERT_EQ(outer.size(), 1u);
    auto* holder = dynamic_cast<CGroup*>(outer[0]);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetMembers().CountShapes(), 1);

    // A pad of the wrong size stops the read with the warning.
    CDrawing wrong;
    // All 12 words are there, so it is the fixed length of 11 for a round pad that refuses the
    // record, not the end of the data.
    EXPECT_EQ(Import(Builder().W(1).W(12).W(0).W(0).W(0).W(0).W(0).W(0).W(0).W(0).W(0).W(0).bytes, wrong, TRUE),
              kAcornInvalidData);
    EXPECT_FALSE(wrong.m_shapes.HasShapes());
    // A group too small for its own box is damaged: its box is not read from what follows.
    CDrawing small;
    EXPECT_EQ(Import(Builder().W(4096).W(2).W(0).W(0).W(0).W(0).bytes, small, TRUE), kAcornInvalidValue);
}
