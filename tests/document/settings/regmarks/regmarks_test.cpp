// The sheet's registration marks: where they stand for each layout, what each style gives, which
// passes draw them and in what colour, their stored form, and the drawing record that owns them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/settings/regmarks.h"
#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"

namespace {

// One line of a mark in the direction it is drawn, start before end. The tests compare it that way
// round, so a reversed line counts as wrong even though it looks the same on paper.
struct Seg {
    double x0, y0, x1, y1;
};

// The default ISO A3 sheet, its marks reset to the sheet: 420 x 297 apart, no offsets.
CShPreset A3(int style = kRegMarkCornerLines)
{
    CShPreset p;
    p.Init(0);
    // The style is set after Init, so the defaults that Init fills in cannot replace it.
    p.m_regMarkStyle = style;
    return p;
}

// Gives the lines in list order, which is the order ExpectLines compares in. GetNextShape moves
// pos on, so it must be called exactly once per turn of the loop.
std::vector<Seg> Lines(const CRegMarks& marks)
{
    std::vector<Seg> out;
    const CShapeList& list = marks.Marks();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* line = dynamic_cast<const CLine*>(list.GetNextShape(pos));
        // A shape that is not a line is left out, so a mark of another kind shows up as a wrong
        // count in ExpectLines.
        if (line)
            out.push_back({line->Start().x, line->Start().y, line->End().x, line->End().y});
    }
    return out;
}

void ExpectLines(const CRegMarks& marks, const std::vector<Seg>& expected, const std::string& what)
{
    const std::vector<Seg> got = Lines(marks);
    // The counts are compared first because the loop indexes expected by the size of got. A failed
    // ASSERT leaves just this helper; the calling test runs on.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x0, expected[i].x0, 1e-9) << what << " line " << i;
        EXPECT_NEAR(got[i].y0, expected[i].y0, 1e-9) << what << " line " << i;
        EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-9) << what << " line " << i;
        EXPECT_NEAR(got[i].y1, expected[i].y1, 1e-9) << what << " line " << i;
    }
}

void ExpectPoint(const CDPoint& p, double x, double y, const std::string& what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// Each mark is two lines of length 10 that meet at a corner of the rectangle. At the lower left
// one line comes down from (0, 10) to (0, 0) and the next goes on to (10, 0).
TEST(RegMarks, DefaultSheetMarksThreeCornersAndLeavesTheUpperRightEmpty)
{
    CRegMarks marks;
    // The rectangle is given as left, top, right, bottom with y pointing up, so the top, 297, is
    // greater than the bottom, 0.
    marks.Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(), 1.0);
    ExpectLines(marks,
                {{0, 10, 0, 0}, {0, 0, 10, 0},              // lower left
                 {410, 0, 420, 0}, {420, 0, 420, 10},       // lower right
                 {0, 287, 0, 297}, {0, 297, 10, 297}},      // upper left
                "default");
    for (POSITION pos = marks.Marks().GetHeadPosition(); pos;) {
        const CShape* line = marks.Marks().GetNextShape(pos);
        EXPECT_DOUBLE_EQ(line->GetPen().m_width, 0.5);
        EXPECT_TRUE(line->GetBrush().IsEmpty());
    }
    // The stored extent follows the end points of the lines and leaves the pen width out, so it
    // equals the sheet exactly. The display extent checked after it is the wider one.
    const CDRect& extent = marks.StoredExtent();
    EXPECT_DOUBLE_EQ(extent.left, 0.0);
    EXPECT_DOUBLE_EQ(extent.right, 420.0);
    EXPECT_DOUBLE_EQ(extent.bottom, 0.0);
    EXPECT_DOUBLE_EQ(extent.top, 297.0);
    // The pen's half width reaches past the marks.
    EXPECT_LT(marks.DisplayExtent().left, 0.0);
    EXPECT_GT(marks.DisplayExtent().top, 297.0);
}

// The lower-left corner is the sheet's own corner plus the scaled offset: 100 + 5 * 2 = 110 and
// 100 + 7 * 2 = 114. The distances become 420 * 2 = 840 and 297 * 2 = 594, the line length 10 * 2
// = 20.
TEST(RegMarks, ScaleMultipliesTheOffsetsDistanceLengthAndPenButNotTheSheet)
{
    CShPreset p = A3();
    p.m_regOffsetX = 5.0;
    p.m_regOffsetY = 7.0;
    CRegMarks marks;
    // A sheet that does not start at the origin shows that its own corners are taken as they are.
    marks.Set(CDRect(100.0, 694.0, 940.0, 100.0), p, 2.0);
    ExpectPoint(marks.Corner(kRegCornerLowerLeft), 110.0, 114.0, "lower left");
    ExpectPoint(marks.Corner(kRegCornerUpperRight), 110.0 + 840.0, 114.0 + 594.0, "upper right");
    ExpectLines(marks,
                {{110, 134, 110, 114}, {110, 114, 130, 114},
                 {930, 114, 950, 114}, {950, 114, 950, 134},
                 {110, 688, 110, 708}, {110, 708, 130, 708}},
                "scale 2");
    POSITION head = marks.Marks().GetHeadPosition();
    ASSERT_NE(head, nullptr);
    // The default pen width of 0.5 times the scale of 2.
    EXPECT_DOUBLE_EQ(marks.Marks().GetNextShape(head)->GetPen().m_width, 1.0);
}

TEST(RegMarks, RotatedLayoutsTurnTheRectangleAndTheMarks)
{
    // Sheet 300 wide, 200 high; marks 120 across and 80 up the unrotated sheet, offset (5, 7).
    CShPreset p = A3();
    // Turning swaps the distances: the 120 across the unrotated sheet become the height of the
    // rectangle and the 80 its width, which is why the upper-right corner is expected at llx + 80,
    // lly + 120.
    p.m_regApartX = 120.0;
    p.m_regApartY = 80.0;
    p.m_regOffsetX = 5.0;
    p.m_regOffsetY = 7.0;
    p.m_regSize = 4.0;
    p.m_rotated = 1;
    const CDRect sheet(0.0, 200.0, 300.0, 0.0);
    struct Case {
        int side;
        double llx, lly;
        std::vector<Seg> lines;
    };
    // For side 1 the right edge is 300 - 7 = 293 and the bottom 0 + 5 = 5, so the left edge is 293
    // - 80 = 213 and the top 125; the upper left stays empty. For side 0 the left edge is 0 + 7 =
    // 7 and the top 200 - 5 = 195, so the right edge is 87 and the bottom 75; the lower right
    // stays empty.
    const Case cases[] = {
        // Anchored at the sheet's lower right: (R - Y, B + X) is the rectangle's lower-right corner.
        {1, 300 - 7 - 80, 5,
         {{213, 9, 213, 5}, {213, 5, 217, 5},
          {289, 5, 293, 5}, {293, 5, 293, 9},
          {293, 121, 293, 125}, {293, 125, 289, 125}}},
        // Anchored at the sheet's upper left: (L + Y, T - X) is its upper-left corner.
        {0, 7, 200 - 5 - 120,
         {{7, 191, 7, 195}, {7, 195, 11, 195},
          {83, 195, 87, 195}, {87, 195, 87, 191},
          {7, 79, 7, 75}, {7, 75, 11, 75}}},
    };
    for (const Case& c : cases) {
        // The device option picks the anchoring corner when the preset is rotated; the rest of the
        // preset is the same in both cases.
        p.m_deviceOption = c.side;
        CRegMarks marks;
        marks.Set(sheet, p, 1.0);
        const std::string what = "side " + std::to_string(c.side);
        ExpectPoint(marks.Corner(kRegCornerLowerLeft), c.llx, c.lly, what);
        ExpectPoint(marks.Corner(kRegCornerUpperRight), c.llx + 80.0, c.lly + 120.0, what);
        ExpectLines(marks, c.lines, what);
    }
}

namespace {

// Unlike Lines, this keeps an entry for every shape: one that is not a circle becomes a null
// pointer, so the size is the number of all marks. The circles still belong to the marks passed
// in.
std::vector<const CCircle*> Dots(const CRegMarks& marks)
{
    std::vector<const CCircle*> dots;
    for (POSITION pos = marks.Marks().GetHeadPosition(); pos;)
        dots.push_back(dynamic_cast<const CCircle*>(marks.Marks().GetNextShape(pos)));
    return dots;
}

}  // namespace

TEST(RegMarks, DotsAreFilledCirclesWithoutOutlineAtTheirCorners)
{
    const CDRect sheet(0.0, 297.0, 420.0, 0.0);
    CRegMarks marks;
    marks.Set(sheet, A3(kRegMarkDots), 2.0);
    std::vector<const CCircle*> dots = Dots(marks);
    ASSERT_EQ(dots.size(), 3u);
    // The three centres in list order: lower left, lower right, upper left. At scale 2 they lie
    // 420 * 2 = 840 across and 297 * 2 = 594 up.
    const double lowerLeft[][2] = {{0, 0}, {840, 0}, {0, 594}};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(dots[i], nullptr) << i;
        EXPECT_DOUBLE_EQ(dots[i]->Centre().x, lowerLeft[i][0]) << i;
        EXPECT_DOUBLE_EQ(dots[i]->Centre().y, lowerLeft[i][1]) << i;
        // The default size of 10 gives 10 * 2 / 2 = 10.
        EXPECT_DOUBLE_EQ(dots[i]->Radius(), 10.0) << "radius is half the size times the scale";
        EXPECT_EQ(dots[i]->Direction(), 0);
        EXPECT_FALSE(dots[i]->HasPen());
        EXPECT_TRUE(dots[i]->GetBrush().IsSolid());
    }

    // Turned either way, the dots go to the upper left, upper right and lower left.
    CShPreset turned = A3(kRegMarkDots);
    turned.m_rotated = 1;
    marks.Set(CDRect(0.0, 420.0, 297.0, 0.0), turned, 1.0);
    // Set builds the marks anew, so the circles fetched before it must not be used any more and
    // the list is read again. The turned sheet is 297 wide and 420 high, and with no offsets the
    // centres fall on its corners.
    dots = Dots(marks);
    ASSERT_EQ(dots.size(), 3u);
    ExpectPoint(dots[0]->Centre(), 0, 420, "upper left");
    ExpectPoint(dots[1]->Centre(), 297, 420, "upper right");
    ExpectPoint(dots[2]->Centre(), 0, 0, "lower left");
}

TEST(RegMarks, OtherStylesGiveNoMarksAndAnEmptyExtent)
{
    for (int style : {2, -1, 99}) {
        CRegMarks marks;
        // The marks are first filled with corner lines, two for each of three corners, so that the
        // empty list afterwards proves that Set removes old marks when the style gives none.
        marks.Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(), 1.0);
        ASSERT_EQ(marks.Marks().GetCount(), 6);
        marks.Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(style), 1.0);
        EXPECT_EQ(marks.Marks().GetCount(), 0) << style;
        EXPECT_TRUE(marks.StoredExtent().IsNull()) << style;
        EXPECT_TRUE(marks.DisplayExtent().IsNull()) << style;
    }
}

// The lines drawn and the pens selected for them, in a page 1 pixel per millimetre.
std::vector<std::string> DrawLog(CRegMarks& marks, int pass, int forcedColourMode, COLORREF overrideColour)
{
    std::vector<std::string> log;
    // The DC writes to log through a pointer, so log is declared before it and is destroyed after
    // it.
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    ctx.m_map.worldToDeviceX = 1.0;
    // World y points up and device y down, hence the negative factor. The inverse factors must
    // match, here 1 and -1 again.
    ctx.m_map.worldToDeviceY = -1.0;
    ctx.m_map.deviceToWorldX = 1.0;
    ctx.m_map.deviceToWorldY = -1.0;
    // The area reaches at least 10 beyond the A3 sheet on all sides, so no mark at the edge is
    // dropped as lying outside the update or limits rectangle.
    ctx.m_updateRect = CDRect(-10.0, 310.0, 430.0, -10.0);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_regMarkPass = pass;
    ctx.m_forcedColourMode = forcedColourMode;
    ctx.m_overrideColour = overrideColour;
    // A drawing pass that would leave other shapes out must not leave the marks out.
    ctx.m_passMode = kPassComponentFirst;
    ctx.m_layerFilter = kLayerComponentSide;
    // Zero means that the drawing ran to its end; an aborted context gives another value.
    EXPECT_EQ(marks.Draw(&ctx), 0);
    std::vector<std::string> kept;
    for (const std::string& l : log)
        if (l.rfind("LineTo", 0) == 0 || l.rfind("Polyline", 0) == 0 || l.rfind("SelectPen", 0) == 0)
            kept.push_back(l);
    return kept;
}

// Searching backwards from position 0 can match at the very start alone, so a prefix that occurs
// later in an entry is not counted.
int CountStarting(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : log)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

TEST(RegMarks, OnlyTheRegistrationPassesDrawAndEachInItsColour)
{
    CShPreset p = A3();
    CRegMarks marks;
    marks.Set(CDRect(0.0, 297.0, 420.0, 0.0), p, 1.0);
    // Red marks show which colour each pass chooses.
    for (POSITION pos = marks.Marks().GetHeadPosition(); pos;) {
        CShape* line = marks.Marks().GetNextShape(pos);
        // The new pen starts as a copy of the line's own, so its width stays and just the colour
        // changes.
        CShapePen red(line->GetPen());
        red.m_colour = RGB(255, 0, 0);
        line->SetPenRecalc(red);
    }
    const COLORREF blue = RGB(0, 0, 255);
    // Besides the pass for no marks, values that name no pass must draw nothing either. The cast
    // gives the list a single type, int.
    for (int pass : {static_cast<int>(kRegMarkPassNone), 3, -1}) {
        const auto log = DrawLog(marks, pass, 2, blue);
        EXPECT_EQ(CountStarting(log, "LineTo") + CountStarting(log, "Polyline"), 0) << "pass " << pass;
    }
    struct Case {
        int pass;
        int forced;
        const char* colour;
    };
    // The log shows a COLORREF as blue, green, red from the high byte down, so RGB(255, 0, 0)
    // reads 0x0000FF and RGB(0, 0, 255) reads 0xFF0000.
    const Case cases[] = {
        {kRegMarkPassSingleColour, 0, "0x000000"},   // one colour for the output...
        {kRegMarkPassSingleColour, 2, "0x000000"},   // ...whatever the page would force
        {kRegMarkPassOwnColours, 0, "0x0000FF"},     // the marks' own red
        {kRegMarkPassOwnColours, 2, "0xFF0000"},     // the page's forced blue
    };
    for (const Case& c : cases) {
        const auto log = DrawLog(marks, c.pass, c.forced, blue);
        const std::string what = "pass " + std::to_string(c.pass) + " forced " + std::to_string(c.forced);
        // There are six lines; more calls are accepted, since one line may be logged as more than
        // one call.
        EXPECT_GE(CountStarting(log, "LineTo") + CountStarting(log, "Polyline"), 6) << what;
        ASSERT_GE(CountStarting(log, "SelectPen"), 1) << what;
        // A pen that is not black must have the colour of the case, so in the single-colour pass
        // any coloured pen fails. Black pens pass here in all cases, which is why the next loop
        // demands that the expected colour was selected at least once.
        for (const std::string& l : log)
            if (l.rfind("SelectPen", 0) == 0 && l.find("0x000000") == std::string::npos) {
                EXPECT_NE(l.find(c.colour), std::string::npos) << what << ": " << l;
            }
        bool sawColour = false;
        for (const std::string& l : log)
            sawColour |= l.rfind("SelectPen", 0) == 0 && l.find(c.colour) != std::string::npos;
        EXPECT_TRUE(sawColour) << what;
    }
}

TEST(RegMarks, AnAbortedContextDrawsNothingAndSaysSo)
{
    CRegMarks marks;
    marks.Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(), 1.0);
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    ctx.m_pDC = dc.get();
    // The pass is one that would draw, so the empty log is due to the abort and not to the pass.
    ctx.m_regMarkPass = kRegMarkPassOwnColours;
    ctx.m_abortMode = 1;
    ctx.m_abortFlag = 1;
    EXPECT_NE(marks.Draw(&ctx), 0);
    EXPECT_EQ(CountStarting(log, "LineTo"), 0);
}

TEST(RegMarks, StoredFormKeepsTheSheetAndPresetAndRebuildsTheMarks)
{
    CShPreset p = A3();
    p.m_useRegMarks = 1;
    // The values differ from the defaults, such as a size of 4 instead of 10, so a field that was
    // not stored cannot pass by keeping its default.
    p.m_regApartX = 120.0;
    p.m_regApartY = 80.0;
    p.m_regOffsetX = 5.0;
    p.m_regOffsetY = 7.0;
    p.m_regSize = 4.0;
    p.m_rotated = 1;
    p.m_deviceOption = 1;
    CRegMarks original;
    original.Set(CDRect(0.0, 200.0, 300.0, 0.0), p, 1.0);
    const archiveio::Bytes bytes = archiveio::Store(original);

    CRegMarks loaded;
    archiveio::Load(loaded, bytes);
    EXPECT_DOUBLE_EQ(loaded.m_sheetRect.right, 300.0);
    EXPECT_DOUBLE_EQ(loaded.m_sheetRect.top, 200.0);
    const CShPreset& q = loaded.m_preset;
    EXPECT_EQ(q.m_useRegMarks, 1);
    EXPECT_EQ(q.m_rotated, 1);
    EXPECT_EQ(q.m_deviceOption, 1);
    EXPECT_DOUBLE_EQ(q.m_regApartX, 120.0);
    EXPECT_DOUBLE_EQ(q.m_regOffsetY, 7.0);
    EXPECT_DOUBLE_EQ(q.m_regSize, 4.0);
    const std::vector<Seg> a = Lines(original), b = Lines(loaded);
    // Without this count two empty lists would compare as equal and the test would prove nothing.
    ASSERT_EQ(a.size(), 6u);
    // The loaded object was never given a scale, yet its lines match those built at scale 1, so
    // that is the scale a new object starts with.
    ExpectLines(loaded, a, "loaded");

    // The scale is not stored: a load rebuilds at the scale the marks already have.
    CRegMarks scaled;
    scaled.Set(CDRect(0.0, 200.0, 300.0, 0.0), p, 2.0);
    const archiveio::Bytes scaledBytes = archiveio::Store(scaled);
    // Equal bytes also mean that nothing computed from the scale, such as an extent, gets into the
    // record.
    EXPECT_EQ(scaledBytes, bytes);
}

TEST(RegMarks, LoadRefusesALaterSchemaAndDamagedData)
{
    CRegMarks original;
    original.Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(), 1.0);
    const archiveio::Bytes bytes = archiveio::Store(original);
    // The schema word, the four sheet edges and the preset end the record.
    CShPreset preset = original.m_preset;
    const size_t presetSize = archiveio::Store(preset).size();
    ASSERT_GT(bytes.size(), presetSize + 34);
    // The offset is counted back from the end: the preset, then 4 * 8 = 32 bytes for the edges and
    // 2 for the schema. What comes before belongs to the shape part, whose length is not needed.
    // The check of the schema value below confirms the offset.
    const size_t shapePart = bytes.size() - presetSize - 32 - 2;
    ASSERT_LT(shapePart + 2, bytes.size());
    ASSERT_EQ(bytes[shapePart], kRegMarksSchema);

    archiveio::Bytes later = bytes;
    // The schema word is stored low byte first, so changing this byte alone makes it 2.
    later[shapePart] = 2;
    {
        // The answerer has to exist before the load, as it takes the message that the refusal
        // shows and records its id.
        CScriptedAnswerer answers;
        CRegMarks target;
        EXPECT_THROW(archiveio::Load(target, later), CUserException);
        const auto ids = answers.ShownIds();
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(ids[0], static_cast<UINT>(IDS_TOO_NEW_VERSION));
    }
    // Cut short anywhere after the schema: the archive's own refusal, no crash.
    for (size_t keep : {shapePart + 2, shapePart + 10, bytes.size() - 1}) {
        archiveio::Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
        CScriptedAnswerer answers;
        CRegMarks target;
        EXPECT_THROW(archiveio::Load(target, cut), CArchiveException) << keep;
    }
    // A sheet edge that is not a number is damage.
    archiveio::Bytes nan = bytes;
    // Low byte first these eight bytes are 0x7FF8000000000000, a quiet NaN, written over the first
    // sheet edge, which follows the two bytes of the schema.
    for (int i = 0; i < 8; ++i)
        nan[shapePart + 2 + i] = i < 6 ? 0x00 : (i == 6 ? 0xF8 : 0x7F);
    CScriptedAnswerer answers;
    CRegMarks target;
    EXPECT_THROW(archiveio::Load(target, nan), CArchiveException);
}

TEST(RegMarks, TheDrawingOwnsMarksOfItsOwnThatACopyLeavesAlone)
{
    CDrawing a;
    CDrawing b;
    auto* marksA = dynamic_cast<CRegMarks*>(a.m_regMarks.get());
    auto* marksB = dynamic_cast<CRegMarks*>(b.m_regMarks.get());
    ASSERT_NE(marksA, nullptr);
    ASSERT_NE(marksB, nullptr);
    EXPECT_NE(marksA, marksB);
    // The two sheets differ, so a copy that touched the marks would show: the right edge of a
    // would turn from 420 to 100.
    marksA->Set(CDRect(0.0, 297.0, 420.0, 0.0), A3(), 1.0);
    marksB->Set(CDRect(0.0, 100.0, 100.0, 0.0), A3(), 1.0);
    a.CopyFrom(b, 0, 0);
    // The object must be the same one and not just an equal one, since marksA would dangle if the
    // copy replaced it.
    EXPECT_EQ(a.m_regMarks.get(), marksA);
    EXPECT_DOUBLE_EQ(marksA->m_sheetRect.right, 420.0);
    EXPECT_EQ(marksA->Marks().GetCount(), 6);
}

}  // namespace
