// COMMS files: the writer's bytes, the reader's records, round trips and damaged data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/comms/kvformaxav3.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {
using Bytes = std::vector<unsigned char>;
// An empty export measures 283 bytes of header and length word, 1280 of settings, 20 of element
// record and one closing 255, which makes 1584. The first drawn record therefore starts at 1563 +
// 20 = 1583.
constexpr std::size_t kRecords = 283 + 1280;   // the element record starts here
constexpr std::size_t kFirstRecord = kRecords + 20;

// Writes the drawing into memory and returns the raw bytes. A failed export is reported by EXPECT
// rather than ASSERT, because ASSERT returns without a value and cannot be used in a function that
// returns one.
Bytes Export(CDrawing& drawing, double scale = 1.0)
{
    CMemFile file;
    {
        // The archive lives in a block of its own and is closed before the bytes are taken, so
        // nothing still held in its buffer is missing from the result.
        CArchive ar(&file, CArchive::store);
        CKVFormaxaV3 comms;
        const CDRect sheet(0, 297, 420, 0);
        drawing.RecalcExtent();
        EXPECT_EQ(comms.Export(&ar, &drawing, scale, nullptr, nullptr, &sheet, 0), 0);
        ar.Close();
    }
    return Bytes(file.Data().begin(), file.Data().end());
}

// Returns the reader's own code: 0 for success, otherwise one of the kFormaxa messages that the
// fault table compares.
int Import(const Bytes& bytes, CDrawing& drawing)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    CKVFormaxaV3 comms;
    CShapePen pen;
    pen.SetDefault();
    return comms.Import(ar, bytes.size(), 100.0, &drawing, 3, pen, CShapeBrush());
}

// Joins four bytes, lowest first, so the loop starts at the highest. It gathers them unsigned to
// keep the shifts defined, and at() throws if the word would run past the end of the data.
std::int32_t WordAt(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return static_cast<std::int32_t>(v);
}

// Builds a record stream by hand, for sequences a test wants to give the reader directly. B and W
// return the object, so calls can be chained in file order.
struct Records {
    Bytes bytes;
    Records& B(int v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Records& W(std::int64_t v)
    {
        // The lowest byte goes first, the order WordAt reads: 1000 is 0x3E8 and becomes E8 03 00
        // 00. The cast to unsigned comes before the shift, so a negative value gives its two's
        // complement bytes.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A file of the records after the header and settings block of an empty export.
    Bytes File() const
    {
        CDrawing empty;
        Bytes file = Export(empty);
        // Cutting at kRecords drops the element record as well as the closing 255. Files built
        // here therefore have no element record unless the test adds one, and the 255 is put back
        // after the test's records.
        file.resize(kRecords);
        file.insert(file.end(), bytes.begin(), bytes.end());
        file.push_back(255);
        return file;
    }
};

// Keeps the order of the list, which the tests rely on when they index the result. It does not go
// into groups or paths, so their members have to be asked for separately.
std::vector<CShape*> Shapes(const CShapeList& list)
{
    std::vector<CShape*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CShape* s = list.GetNextShape(pos))
            out.push_back(s);
    return out;
}

// The kinds are registered once, before the first test of the suite, so every test that uses the
// reader or writer must be a TEST_F of this fixture.
class FormaxaFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterShapeKinds(); }
};
}  // namespace

TEST_F(FormaxaFile, EmptyDrawingIsHeaderSettingsAndElement)
{
    CDrawing empty;
    const Bytes b = Export(empty);
    ASSERT_EQ(b.size(), 1584u);
    const std::string header(b.begin(), b.begin() + 279);
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for a prefix. The text is 77 characters long, hence the last non-blank at index 76 and
    // blanks from there to 279.
    EXPECT_EQ(header.rfind("KV_DATA DRAWING COMMFILEThis file has been transferred from Ostrela - Plenara  ", 0), 0u);
    EXPECT_EQ(header.find_last_not_of(' '), 76u);
    // Read lowest byte first this word is 5 * 256 = 1280, the length of the settings block that
    // follows it.
    EXPECT_EQ(Bytes(b.begin() + 279, b.begin() + 283), (Bytes{0, 5, 0, 0}));
    EXPECT_EQ(b[283 + 32], 6);                                 // version
    EXPECT_EQ(WordAt(b, 283 + 68), 499999);                    // origin
    EXPECT_EQ(WordAt(b, 283 + 72), 361110);
    EXPECT_EQ(WordAt(b, 283 + 1256), 6);
    const Bytes element = Records().B(4).W(499999).W(361110).W(1).W(1000).B(1).B(0).B(0).bytes;
    EXPECT_EQ(Bytes(b.begin() + kRecords, b.begin() + kFirstRecord), element);
    EXPECT_EQ(b.back(), 255);
}

TEST_F(FormaxaFile, NumbersAndColoursTakeTheSiblingProductsForms)
{
    struct RealCase {
        double value;
        std::uint32_t mantissa;
        unsigned char exponent;
    };
    // For the positive values the leading 1 is not stored and the fraction is scaled by 2^31. 1.5
    // leaves 0.5, which is 1073741824 with exponent 0x81; 10 is 1.25 * 2^3, which leaves 0.25, or
    // 536870912, with exponent 0x81 + 3 = 0x84.
    for (const RealCase& c : {RealCase{1, 0, 0x81}, RealCase{1.5, 1073741824u, 0x81}, RealCase{10, 536870912u, 0x84},
                              RealCase{0, 0, 0}, RealCase{-2, 0, 2}}) {
        const auto real = FormaxaV3::EncodeReal(c.value);
        // The top byte is widened to unsigned before its shift, since a set high bit would
        // otherwise land in the sign of an int.
        EXPECT_EQ(real[0] | real[1] << 8 | real[2] << 16 | static_cast<std::uint32_t>(real[3]) << 24, c.mantissa) << c.value;
        EXPECT_EQ(real[4], c.exponent) << c.value;
    }
    // Colours hold red in the low byte, so 0x1010F8 is a slightly impure red. It is not a palette
    // entry itself but must still find index 2, which the reader turns into 0x0000F0.
    EXPECT_EQ(FormaxaV3::NearestPaletteIndex(0x1010F8), 2);
    EXPECT_EQ(FormaxaV3::NearestPaletteIndex(0x000000), 1);
    EXPECT_EQ(FormaxaV3::NearestPaletteIndex(0x00F0F0), 9);
    EXPECT_EQ(FormaxaV3::SettingsBlock(0, 0, 0, 0).size(), 1280u);
}

TEST_F(FormaxaFile, LinesAndCirclesWriteTheirRecords)
{
    CDrawing d;
    CShapePen red;
    red.SetPlainColour(0x0000FF);
    d.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, 1));
    CShapePen black;
    black.SetPlainColour(0);
    // One file unit is 0.01 mm, so 0.004 mm is 0.4 of a unit. The centre's word stays at the
    // origin's 499999 and the rest is kept as 40 hundredths of a unit, the second of the five
    // bytes checked at offset 25.
    d.AddShape(new CCircle(CDPoint(0.004, 0), CDPoint(5.004, 0), 0, &black, nullptr, 1));
    const Bytes b = Export(d);
    // Pen (1000, red, plain), no move from the origin, then the line to (10, 0).
    const Bytes line = Records().B(5).W(1000).B(2).B(0).B(2).W(500999).W(361110).bytes;
    ASSERT_GE(b.size(), kFirstRecord + line.size());
    EXPECT_EQ(Bytes(b.begin() + kFirstRecord, b.begin() + kFirstRecord + line.size()), line);
    // The circle changes the pen's colour, then writes its centre with the hundredths.
    std::size_t at = kFirstRecord + line.size();
    const Bytes pen = Records().B(5).W(1000).B(1).B(0).bytes;
    EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + pen.size()), pen);
    at += pen.size();
    EXPECT_EQ(b[at], 6);
    EXPECT_EQ(WordAt(b, at + 1), 499999);
    EXPECT_EQ(WordAt(b, at + 9), 500499);
    EXPECT_EQ(Bytes(b.begin() + at + 25, b.begin() + at + 30), (Bytes{2, 40, 2, 0, 2}));
    EXPECT_EQ(b.back(), 255);
}

// The tolerance of 0.005 is half a file unit. For example x = 1.234 is 123.4 units, is stored as
// 499999 + 123, and comes back as 1.23, which is 0.004 away.
TEST_F(FormaxaFile, RoundTripKeepsGeometryWithinAHundredthOfAMillimetre)
{
    CDrawing source;
    CShapePen pen;
    // This green is a palette colour, so it can be compared exactly after the trip. A pure red of
    // 0x0000FF would come back as the palette's 0x0000F0.
    pen.SetPlainColour(0x00F000);
    source.AddShape(new CLine(CDPoint(1.234, 5.678), CDPoint(-20.5, 3.25), &pen, nullptr, 1));
    source.AddShape(new CArc(CDPoint(10, 10), CDPoint(15, 10), CDPoint(10, 15), 0, &pen, nullptr, 0, 1));
    auto* curve = new CPolyCurve(pen, CShapeBrush(), 1);
    curve->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
    curve->InsertNodes(CDPoint(5, 10), kNodeCubicControl);
    curve->InsertNodes(CDPoint(15, 10), kNodeCubicControl);
    curve->InsertNodes(CDPoint(20, 0), kNodeCubicEnd);
    curve->Recalc();
    source.AddShape(curve);
    CDrawing back;
    ASSERT_EQ(Import(Export(source), back), 0);
    const auto shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), 3u);
    auto* line = dynamic_cast<CLine*>(shapes[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->Start().x, 1.234, 0.005);
    EXPECT_NEAR(line->End().x, -20.5, 0.005);
    EXPECT_EQ(line->GetPen().m_colour, 0x00F000u);
    // The element record puts what follows on a layer of its own.
    const CLayer* layer = back.m_layers.FindById(line->GetLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_name, CString("Element 1"));
    auto* arc = dynamic_cast<CArc*>(shapes[1]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Centre().x, 10.0, 0.005);
    CDPoint end;
    arc->GetEndPoint(&end);
    EXPECT_NEAR(end.y, 15.0, 0.005);
    auto* readCurve = dynamic_cast<CPolyCurve*>(shapes[2]);
    ASSERT_NE(readCurve, nullptr);
    EXPECT_EQ(readCurve->GetNodeCount(), 4);
}

// A chord or pie without a fill goes out closed: its arc, then its straight sides from the
// arc's end (to the centre) back to its start.
TEST_F(FormaxaFile, PiesAndChordsAreWrittenWithTheirSides)
{
    CDrawing source;
    CShapePen pen;
    pen.SetPlainColour(0x00F000);
    source.AddShape(new CArc(CDPoint(10, 10), CDPoint(15, 10), CDPoint(10, 15), 0, &pen, nullptr, kArcPie, 1));
    source.AddShape(new CArc(CDPoint(40, 10), CDPoint(45, 10), CDPoint(40, 15), 0, &pen, nullptr, kArcChord, 1));
    CDrawing back;
    ASSERT_EQ(Import(Export(source), back), 0);
    std::vector<std::pair<CDPoint, CDPoint>> lines;
    int arcs = 0;
    // Only top-level shapes are looked at, so the arcs and their sides must come back loose and
    // not inside a group.
    for (CShape* shape : Shapes(back.m_shapes)) {
        arcs += dynamic_cast<CArc*>(shape) ? 1 : 0;
        if (auto* line = dynamic_cast<CLine*>(shape))
            lines.emplace_back(line->Start(), line->End());
    }
    EXPECT_EQ(arcs, 2);
    const std::pair<CDPoint, CDPoint> sides[] = {
        {{10, 15}, {10, 10}}, {{10, 10}, {15, 10}}, {{40, 15}, {45, 10}}};
    // Two sides for the pie and one for the chord make three. The check must stop the test on a
    // mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(lines.size(), std::size(sides));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LT(lines[i].first.Distance(sides[i].first), 0.01) << i;
        EXPECT_LT(lines[i].second.Distance(sides[i].second), 0.01) << i;
    }
}

TEST_F(FormaxaFile, ReaderRecordsGroupsSkipModeAndPens)
{
    // A fill group opened twice is one group; skip mode passes over a line until record 13.
    Records r;
    // Both 8s are answered by a single 9, so the second opening must not nest. With the origin at
    // 499999, 361110, the line runs to (10, 0).
    r.B(8).B(8).B(2).W(500999).W(361110).B(9);
    // Curves and single points are not passed over.
    r.B(12).B(33).B(2).W(501999).W(361110).B(50).W(501999).W(362110);
    // The length word 41 counts the whole record: one record byte and ten words, the length itself
    // standing at both ends of the eight coordinates. The last point is (10, 0), where the next
    // line must start.
    r.B(18).W(41).W(499999).W(361110).W(500999).W(362110).W(501999).W(362110).W(500999).W(361110).W(41);
    // Record 13 closes the group that 12 opened and also ends skip mode, so this line to x = 30 is
    // read and lands beside the group.
    r.B(13).B(2).W(502999).W(361110);
    r.B(5).W(0).B(0).B(3).B(2).W(503999).W(361110);   // an invisible pen stays invisible
    CDrawing d;
    ASSERT_EQ(Import(r.File(), d), 0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 4u);
    auto* group = dynamic_cast<CGroup*>(shapes[0]);
    ASSERT_NE(group, nullptr);
    const auto members = Shapes(group->GetMembers());
    ASSERT_EQ(members.size(), 1u);
    auto* skipped = dynamic_cast<CGroup*>(shapes[1]);
    ASSERT_NE(skipped, nullptr) << "the record-12 group holds what skip mode kept";
    const auto kept = Shapes(skipped->GetMembers());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(dynamic_cast<CSinglePoint*>(kept[0]), nullptr);
    EXPECT_NE(dynamic_cast<CPolyCurve*>(kept[1]), nullptr);
    auto* afterSkip = dynamic_cast<CLine*>(shapes[2]);
    ASSERT_NE(afterSkip, nullptr);
    EXPECT_NEAR(afterSkip->Start().x, 10.0, 1e-9);   // the skipped line moved nothing; the curve ended at 10
    EXPECT_NEAR(afterSkip->End().x, 30.0, 1e-9);
    EXPECT_TRUE(shapes[3]->GetPen().IsNone());

    struct Fault {
        const char* name;
        Bytes file;
        int message;
    };
    // Offset 32 of the settings block holds the version, which the writer sets to 6; one lower
    // must be refused.
    Bytes early = Records().File();
    early[283 + 32] = 5;
    Bytes cut = Records().B(2).W(1).File();
    // The record has five bytes and the closing 255 is a sixth. Taking five away leaves just the
    // record byte 2, so the reader runs out of data while fetching the coordinates.
    cut.resize(cut.size() - 5);
    const Fault faults[] = {
        {"early version", early, kFormaxaEarlyVersion},
        {"unknown record", Records().B(2).W(500999).W(361110).B(99).File(), kFormaxaInvalidValue},
        {"cut short", cut, kFormaxaEndOfData},
        {"bezier past the end", Records().B(18).W(0x7FFFFFF0).File(), kFormaxaEndOfData},
    };
    for (const Fault& f : faults) {
        // Each fault gets a new drawing, so a shape read before the failure, such as the line
        // ahead of record 99, cannot carry over to the next.
        CDrawing target;
        EXPECT_EQ(Import(f.file, target), f.message) << f.name;
    }
}

TEST_F(FormaxaFile, FilledOutlinesTravelAsPathsWithTheirFillColour)
{
    CDrawing source;
    CShapePen pen;
    pen.SetPlainColour(0x000000);
    CShapeBrush brush;
    brush.SetSolidColour(0x00F000);   // green
    auto* square = new CPolyCurve(pen, brush, 1);
    square->InsertNodes(CDPoint(0, 0), kNodeMoveTo);
    // The last point repeats the first. The outline is thus closed by its own lines, which
    // IsClosed must confirm after the trip.
    for (const CDPoint& p : {CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10), CDPoint(0, 0)})
        square->InsertNodes(p, kNodeLineTo);
    square->Recalc();
    source.AddShape(square);
    const Bytes b = Export(source);
    // An outlined fill: start 39 with the green index, the lines, then end 40.
    const auto start = std::find(b.begin() + kFirstRecord, b.end(), 39);
    ASSERT_NE(start, b.end());
    EXPECT_EQ(*(start + 1), 3);
    // The very last byte is the closing 255, so the path's end record has to be the one just
    // before it.
    EXPECT_EQ(b[b.size() - 2], 40);

    CDrawing back;
    ASSERT_EQ(Import(b, back), 0);
    const auto shapes = Shapes(back.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0]->GetBrush().IsSolid());
    EXPECT_EQ(shapes[0]->GetBrush().GetFillColour(), 0x00F000u);
    EXPECT_TRUE(shapes[0]->IsClosed());
    CDRect extent;
    shapes[0]->GetExtent(&extent);
    EXPECT_NEAR(extent.right, 10.0, 0.005);
}

TEST_F(FormaxaFile, APenAfterAnInvisibleOneKeepsItsPatternLength)
{
    // The writer's pens for an outline-less fill and then a dashed line: (1000, none) and
    // (2000, red, dashed). The dashed line comes back with its 20 mm pattern.
    Records r;
    r.B(5).W(1000).B(0).B(0);
    // The length is in file units, so 2000 is 20 mm. Colour index 0 made the previous pen
    // invisible, and neither that nor its length of 1000 may stick to this one.
    r.B(5).W(2000).B(2).B(2).B(2).W(500999).W(361110);
    CDrawing d;
    ASSERT_EQ(Import(r.File(), d), 0);
    const auto shapes = Shapes(d.m_shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_FALSE(shapes[0]->GetPen().IsNone());
    EXPECT_NEAR(shapes[0]->GetPen().m_pitch, 20.0, 1e-9);
    EXPECT_EQ(shapes[0]->GetPen().m_colour, 0x0000F0u);
}

TEST_F(FormaxaFile, AGroupClosedInsideAPathGoesBesideIt)
{
    // Group 12 holds a line; a path opens, takes a line, and the group closes before the path
    // does: the group lands in the drawing, not among the path's segments.
    Records r;
    // The records interleave as 12, 35, 13, 36, so the group closes while the path is still open.
    // The third line, to x = 30, arrives after the group has closed but before the path does.
    r.B(12).B(2).W(500999).W(361110).B(35).B(2).W(501999).W(361110).B(13).B(2).W(502999).W(361110).B(36);
    CDrawing d;
    ASSERT_EQ(Import(r.File(), d), 0);
    int groups = 0;
    for (CShape* s : Shapes(d.m_shapes)) {
        groups += dynamic_cast<CGroup*>(s) != nullptr;
        if (auto* path = dynamic_cast<CPath*>(s)) {
            for (CShape* segment : Shapes(path->Segments()))
                EXPECT_EQ(dynamic_cast<CGroup*>(segment), nullptr);
        }
    }
    EXPECT_EQ(groups, 1);
}
