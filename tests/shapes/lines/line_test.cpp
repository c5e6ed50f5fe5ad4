// The line's record, derived data, dash phases, intersections, hit tests, trims, joins,
// constructions and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/mutation.h"
#include "foundation/appsettings.h"
#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/locate.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"

namespace {

// A line type list that deletes its types when it goes, as a drawing's does.
struct OwnedLineTypes : CLineTypeList {
    // A type added to this list is freed with it, so the tests pass in a type made with new and
    // never delete it.
    ~OwnedLineTypes() override { DeleteAll(); }
};

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

CShapePen Plain(double width = 0.0) { return CShapePen(kPenStylePlain, width, 10.0, 0, 0); }
CShapePen Dashed(int style, double pitch, BYTE phase) { return CShapePen(style, 0.0, pitch, 0, phase); }

CLine L(double x1, double y1, double x2, double y2, const CShapePen& pen = Plain())
{
    return CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
}

struct Hit {
    double x, y;
    int kind;
};

// Copies the hits into plain values in list order, so they can be compared as a whole and the list
// emptied on its own.
std::vector<Hit> Hits(const CDPointTypeListD& list)
{
    std::vector<Hit> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CDPointType* n = list.GetNextNode(p);
        out.push_back({n->x, n->y, n->type});
    }
    return out;
}

// The order of the hits counts, since they are compared by index. A wrong number of hits leaves
// this helper at once, because the loop would otherwise read past the shorter list.
void ExpectHits(const std::vector<Hit>& got, const std::vector<Hit>& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " #" << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " #" << i;
    }
}

}  // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(LineRecord, RoundTripsAtEverySaveLevelAgainstHandMadeBytes)
{
    // The numbers of this record are exact in binary, so the bytes can be written by hand and the
    // values read back compared without a tolerance.
    CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    CLine line(CDPoint(1, 2), CDPoint(3.5, -4), &pen, nullptr, 7);
    const std::string shapePart = "0100"               // common part schema 1
                                  "0700"               // layer 7
                                  "0300 0100"          // pen schema 3, style 1 (plain)
                                  "000000000000E03F"   // width 0.5
                                  "FF000000";          // colour red (0x000000FF)
    const std::string linePart = "0100"                // line schema 1
                                 "000000000000F03F"    // start.x 1.0
                                 "0000000000000040"    // start.y 2.0
                                 "0000000000000C40"    // end.x 3.5
                                 "00000000000010C0";   // end.y -4.0
    // Save levels 0 and 1 write the inline brush schema 3, later levels schema 5; no fill.
    const std::string brushOld = "0300 0000", brushNew = "0500 0000";
    for (WORD level : {0, 1, 2, 3}) {
        const Bytes bytes = Store(line, level);
        // The save level changes the brush part and nothing else in this record. A change to
        // another part's layout would break the comparison at all four levels.
        EXPECT_EQ(bytes, Hex(shapePart + (level <= 1 ? brushOld : brushNew) + linePart)) << level;
        // Loading the bytes of each level again shows that the reader takes both brush schemas,
        // whatever level wrote them.
        CLine back;
        Load(back, bytes);
        EXPECT_EQ(back.Start().x, 1.0);
        EXPECT_EQ(back.Start().y, 2.0);
        EXPECT_EQ(back.End().x, 3.5);
        EXPECT_EQ(back.End().y, -4.0);
        EXPECT_EQ(back.GetLayer(), 7);
        EXPECT_FALSE(back.GetPen().Differs(pen));
        // The extent is not in the record and has to follow from the loaded ends. Top is the
        // larger y, so it is 2 and bottom is -4, and the pen's width of 0.5 is left out.
        EXPECT_EQ(back.StoredExtent().left, 1.0);
        EXPECT_EQ(back.StoredExtent().top, 2.0);
        EXPECT_EQ(back.StoredExtent().bottom, -4.0);
        EXPECT_FALSE(back.IsDegenerate());
    }
}

TEST(LineRecord, DashedPenAndStoredFillRoundTripWithoutTheFill)
{
    // A patterned pen stores phase, direction and pitch; a fill stored with a line (older
    // files) is read and then dropped, since a line never carries one.
    const Bytes bytes = Hex("0100 0200"
                            "0300 0500 03 01"           // pen: style 5, phase 3, reversed
                            "0000000000002440"          // pitch 10
                            "000000000000D03F"          // width 0.25
                            "33221100"                  // colour
                            "0500 0100"                 // brush schema 5, solid
                            "0100 44332211 0000000000000000 01 00 00"  // solid record
                            "0100 0000000000000000 0000000000000000 0000000000002440 0000000000000000");
    CLine line;
    Load(line, bytes);
    EXPECT_EQ(line.GetPen().m_style, 5);
    EXPECT_EQ(line.GetPen().m_phase, 3);
    EXPECT_EQ(line.GetPen().m_reversed, 1);
    EXPECT_EQ(line.GetPen().m_pitch, 10.0);
    EXPECT_TRUE(line.GetBrush().IsEmpty());
    // The line's coordinates come after the fill in the record. A length of exactly 10 shows that
    // the fill was read to its last byte before being dropped; otherwise the ends would be taken
    // from the wrong place.
    EXPECT_EQ(line.GetLength(), 10.0);
}

TEST(LineRecord, RefusesOtherSchemasNonFiniteCoordinatesAndDamagedBytes)
{
    // A valid record up to the line's own schema number, so the refusals below come from the line
    // part and not from the pen or the brush.
    const std::string head = "0100 0100 0300 0100 0000000000000000 00000000 0500 0000";
    const std::string points = "0000000000000000 0000000000000000 000000000000F03F 0000000000000000";
    for (const char* schema : {"0000", "0200", "FFFF"}) {
        CLine line;
        EXPECT_THROW(Load(line, Hex(head + schema + points)), CException) << schema;
    }
    // Infinity and a NaN as coordinates: a corrupt file.
    for (const char* bad : {"000000000000F07F", "000000000000F8FF"}) {
        CLine line;
        // The schema is right and the bad number stands in the first coordinate, so the refusal
        // must come from the check of the values. It is an archive exception, the kind a corrupt
        // file gives.
        const std::string record = head + "0100" + bad + "0000000000000000 000000000000F03F 0000000000000000";
        EXPECT_THROW(Load(line, Hex(record)), CArchiveException) << bad;
    }
    CLine good(CDPoint(1, 2), CDPoint(3, 4), nullptr, nullptr, 1);
    // A damaged record may load or be refused, but nothing else: loaded ends must be finite, and a
    // refusal must be a CException. An exception of another type is not caught here and fails the
    // test.
    testsupport::ForEachMutation(Store(good, 2), 400, [](const Bytes& b) {
        CLine line;
        try {
            Load(line, b);
            EXPECT_TRUE(std::isfinite(line.Start().x) && std::isfinite(line.End().y));
        } catch (const CException&) {
            // refused with the program's own exception
        }
    });
}

// ---- data and small queries -------------------------------------------------------------------

TEST(LineData, RebuildDropsTheBrushAndMarksDegenerateLines)
{
    CShapeBrush solid(kFillSolid);
    // The line is given a solid brush and layer -1 on purpose: the brush has to be dropped and the
    // layer has to become 1.
    CLine line(CDPoint(0, 0), CDPoint(4, 3), nullptr, &solid, -1);
    EXPECT_TRUE(line.GetBrush().IsEmpty());
    EXPECT_EQ(line.GetLayer(), 1);
    EXPECT_DOUBLE_EQ(line.GetLength(), 5.0);

    // The ends are 5e-7 apart, inside the 1e-6 within which points count as the same, so the line
    // is a point for the queries below and has no direction to report.
    CLine dot(CDPoint(1, 1), CDPoint(1 + 5e-7, 1), nullptr, nullptr, 1);
    EXPECT_TRUE(dot.IsDegenerate());
    EXPECT_EQ(dot.GetStartAngle(), kNoAngle);
    EXPECT_EQ(dot.GetEndAngleBack(), kNoAngle);
    CDPoint p;
    EXPECT_TRUE(dot.GetDegeneratePoint(&p));
    EXPECT_EQ(p.x, 1.0);
    // The distance is measured to the single point: from (1,1) to (4,5) it is 3 across and 4 up,
    // which makes 5.
    EXPECT_DOUBLE_EQ(dot.DistanceTo(CDPoint(4, 5), nullptr, FALSE), 5.0);
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> turned(dot.Rotate(CDPoint(0, 0), 90, 0, kLayerAny, &code, nullptr));
    // A transform of a line without length gives a single point instead of a line, so callers
    // cannot cast the result to CLine unchecked.
    EXPECT_NE(dynamic_cast<CSinglePoint*>(turned.get()), nullptr);
}

// Divide Object on a line with no length marks its start once and reports nothing wrong.
TEST(LineData, DividingALineWithoutLengthMarksItsStart)
{
    CLine dot(CDPoint(3, 4), CDPoint(3, 4), nullptr, nullptr, 1);
    CToolRequest request;
    request.m_shape = &dot;
    request.m_pick = CDPoint(3, 4);
    // Four divisions are asked for, but they would fall on one spot, so a single point is made and
    // the status stays 0.
    request.m_divisions = 4.0;
    CShapeListD out;
    int status = -1;
    EXPECT_EQ(dot.DivideObject(&request, &out, nullptr, &status, 1), 1);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(out.CountShapes(), 1);
    auto* point = dynamic_cast<CSinglePoint*>(out.GetFirstShape());
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->Point().Equals(CDPoint(3, 4)));
}

TEST(LineData, PolarConstructorTakesDegreesWithTheProgramsPi)
{
    CLine line(CDPoint(0, 0), 10.0, 90.0, nullptr, nullptr, 1);
    // With pi cut to 3.1415926535, ninety degrees falls short of a right angle by about 4.5e-11.
    // Ten units out that puts the end 4.5e-10 to the right of the vertical, and this small offset
    // is part of the expected result.
    EXPECT_NEAR(line.End().x, 4.5e-10, 1e-10);
    EXPECT_NE(line.End().x, 0.0);
    EXPECT_DOUBLE_EQ(line.End().y, 10.0);
}

TEST(LineData, AnglesEndAtDistanceRepositionAndSides)
{
    CLine line = L(0, 0, 0, 5);
    EXPECT_NEAR(line.GetStartAngle(), 1.5707963267948966, 1e-9);
    // The angle back is seen from the end towards the start: the line points up at pi/2, so
    // looking back is down at 3*pi/2.
    EXPECT_NEAR(line.GetEndAngleBack(), 4.712388980384690, 1e-9);
    // The start and the target coincide, so there is no direction to follow, and +x stands in for
    // it.
    line.SetEndAtDistance(CDPoint(0, 0), 3.0);  // a target on the start: along +x
    EXPECT_DOUBLE_EQ(line.End().x, 3.0);
    EXPECT_DOUBLE_EQ(line.End().y, 0.0);
    line.Recalc();
    // The start goes to the given point and the end keeps its offset of (3, 0), which puts it at
    // (13, 10).
    line.RepositionTo(CDPoint(10, 10));
    EXPECT_DOUBLE_EQ(line.End().x, 13.0);
    EXPECT_DOUBLE_EQ(line.End().y, 10.0);
    // The side of a point is the supporting line's signed distance.
    EXPECT_DOUBLE_EQ(std::fabs(line.SideOfCDPoint(CDPoint(11, 12), 0)), 2.0);
    // Points on opposite sides differ in sign. Which side is the positive one is left open here.
    EXPECT_DOUBLE_EQ(line.SideOfCDPoint(CDPoint(11, 12), 0), -line.SideOfCDPoint(CDPoint(11, 8), 0));
}

// The supporting line is derived from the ends whenever it is asked for, so it follows every
// way of moving them, the light setter of the drawing code included.
TEST(LineData, SupportingLineFollowsTheEndsLayerAndPen)
{
    CShapePen red(kPenStylePlain, 0.5, kDefaultPenPitch, RGB(255, 0, 0), 0);
    CLine line(CDPoint(0, 0), CDPoint(4, 0), &red, nullptr, 3);
    // The reference is kept through the changes below. The derived line is refreshed in place, and
    // the last check of the test shows that the address is still the same.
    const CFreeLine& support = line.SupportingLine();
    EXPECT_EQ(line.GetCircle(nullptr), &support);
    EXPECT_EQ(support.GetLayer(), 3);
    EXPECT_EQ(support.GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(std::fabs(support.SideOfCDPoint(CDPoint(1, 2))), 2.0);

    // No Recalc follows the setter, and still the next query sees the line on x = 0, three units
    // from (3, 1).
    line.SetPoints(CDPoint(0, 0), CDPoint(0, 4));
    EXPECT_DOUBLE_EQ(std::fabs(line.SupportingLine().SideOfCDPoint(CDPoint(3, 1))), 3.0);
    EXPECT_DOUBLE_EQ(std::fabs(line.SideOfCDPoint(CDPoint(3, 1), 0)), 3.0);
    EXPECT_NEAR(line.Equation().GetAngle(), 1.5707963267948966, 1e-9);  // the program's own pi

    line.SetEndPoint(CDPoint(5, 5));
    line.SetLayer(4, nullptr);
    EXPECT_DOUBLE_EQ(line.SupportingLine().SideOfCDPoint(CDPoint(1, 0)),
                     line.SideOfCDPoint(CDPoint(1, 0), 0));
    // The line now runs through (0,0) and (5,5), and the point (1,0) lies 1/sqrt(2) from that
    // diagonal.
    EXPECT_NEAR(std::fabs(line.SideOfCDPoint(CDPoint(1, 0), 0)), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(line.SupportingLine().GetLayer(), 4);
    EXPECT_EQ(line.GetCircle(nullptr), &support);
}

// A line keeps no extents: they follow from its ends and pen, the same as the ones that were
// stored when the ends were set (the pen's half width on every side, unless there is no pen).
TEST(LineData, ExtentsFollowTheEndsAndThePenWidth)
{
    struct Case {
        const char* name;
        CDPoint start, end;
        CShapePen pen;
        CDRect stored, display;  // left, top, right, bottom
    };
    // The display extent is the stored one grown by half the pen width: a width of 2 turns (0, 3,
    // 4, 0) into (-1, 4, 5, -1). The stored extent is sorted whichever way the line runs. With no
    // pen the leftover width of 3 adds nothing.
    const Case cases[] = {
        {"hairline", CDPoint(0, 0), CDPoint(4, 3), CShapePen(kPenStylePlain, 0.0, kDefaultPenPitch, 0, 0),
         CDRect(0, 3, 4, 0), CDRect(0, 3, 4, 0)},
        {"wide, ends reversed", CDPoint(4, 3), CDPoint(0, 0), CShapePen(kPenStylePlain, 2.0, kDefaultPenPitch, 0, 0),
         CDRect(0, 3, 4, 0), CDRect(-1, 4, 5, -1)},
        {"patterned", CDPoint(1, 5), CDPoint(6, -2), CShapePen(3, 0.5, 4.0, 0, 7), CDRect(1, 5, 6, -2),
         CDRect(0.75, 5.25, 6.25, -2.25)},
        {"layer pen", CDPoint(-3, 2), CDPoint(-3, 8), CShapePen(kPenStyleFromLayer, 1.0, kDefaultPenPitch, 0, 0),
         CDRect(-3, 8, -3, 2), CDRect(-3.5, 8.5, -2.5, 1.5)},
        {"no pen, width left over", CDPoint(2, 2), CDPoint(5, 1), CShapePen(kPenStyleNone, 3.0, kDefaultPenPitch, 0, 0),
         CDRect(2, 2, 5, 1), CDRect(2, 2, 5, 1)},
    };
    auto expectRect = [](const CDRect& got, const CDRect& want, const std::string& what) {
        EXPECT_DOUBLE_EQ(got.left, want.left) << what;
        EXPECT_DOUBLE_EQ(got.top, want.top) << what;
        EXPECT_DOUBLE_EQ(got.right, want.right) << what;
        EXPECT_DOUBLE_EQ(got.bottom, want.bottom) << what;
    };
    for (const Case& c : cases) {
        CLine line(c.start, c.end, &c.pen, nullptr, 1);
        expectRect(line.StoredExtent(), c.stored, std::string(c.name) + ": stored");
        expectRect(line.DisplayExtent(), c.display, std::string(c.name) + ": display");
        CDRect viaQuery;
        line.GetExtent(&viaQuery);
        expectRect(viaQuery, c.display, std::string(c.name) + ": GetExtent");
        line.GetExtentWithPen(&viaQuery);
        expectRect(viaQuery, c.display, std::string(c.name) + ": GetExtentWithPen");

        // A moved copy and the light setter of the drawing code carry the extents along.
        ShapeResult code = kResultDone;
        // The move is 10 to the right and 1 down, so left and right grow by 10 while top and
        // bottom drop by 1.
        std::unique_ptr<CShape> moved(line.MoveCopy(CDSize(10, -1), nullptr, kLayerAny, &code, nullptr));
        ASSERT_NE(moved, nullptr) << c.name;
        expectRect(moved->DisplayExtent(),
                   CDRect(c.display.left + 10, c.display.top - 1, c.display.right + 10, c.display.bottom - 1),
                   std::string(c.name) + ": moved");
        line.SetPoints(CDPoint(0, 0), CDPoint(0, 0));
        // Checked on the stored extent, because the display extent of a collapsed line still has
        // the pen's width around it.
        expectRect(line.StoredExtent(), CDRect(0, 0, 0, 0), std::string(c.name) + ": collapsed");
    }

    // A new pen widens the display extent at once.
    CLine line(CDPoint(0, 0), CDPoint(2, 2), nullptr, nullptr, 1);
    line.SetPenAndBrush(CShapePen(kPenStylePlain, 4.0, kDefaultPenPitch, 0, 0), CShapeBrush());
    // The bare extent (0, 2, 2, 0) grows by 2 on each side, half the new width of 4, with no other
    // call needed after the pen is set.
    expectRect(line.DisplayExtent(), CDRect(-2, 4, 4, -2), "new pen");
}

// ---- dash phase and reversal ------------------------------------------------------------------

TEST(LineDashPhase, PhaseAtPointsAndPatternLengthsThatCannotBeWalked)
{
    CLine line = L(0, 0, 25, 0, Dashed(5, 10.0, 0));
    // The phase is the fraction of a repeat in 128ths: 25 units at pitch 10 are 2.5 repeats, and
    // the half left over is 64. At 12.5 it is a quarter, 32.
    EXPECT_EQ(line.TestPointOnOutline(CDPoint(25, 0), 0), 64);
    EXPECT_EQ(line.TestEndPoint(0), 64);
    EXPECT_EQ(line.TestPointOnOutline(CDPoint(12.5, 0), 0), 32);
    CLine plain = L(0, 0, 25, 0);
    EXPECT_EQ(plain.TestEndPoint(0), 0);
    // Far along the line the fraction of a repeat is still exact.
    CLine far = L(0, 0, 1e12 + 7.5, 0, Dashed(5, 10.0, 0));
    // The length of 1e12 + 7.5 is exact in a double, and three quarters of a repeat are left over:
    // 96. Counting repeats one by one, or rounding on the way, would lose it.
    EXPECT_EQ(far.TestEndPoint(0), 96);
    // Pitches that give no usable repeat: zero, negative, far too small and not a number. The
    // answer is then 0, and the pen's own phase of 7 is not passed on.
    for (double pitch : {0.0, -10.0, 1e-9, std::nan("")}) {
        CLine odd = L(0, 0, 25, 0, Dashed(5, pitch, 7));
        EXPECT_EQ(odd.TestEndPoint(0), 0) << pitch;
    }
}

TEST(LineDashPhase, ReversingKeepsAnAsymmetricPatternInPlace)
{
    // A short dash and a long gap: dashes at [0, 2.5], [10, 12.5], [20, 22.5] of a line 23 long.
    auto* type = new CLineType;
    type->m_id = 5;
    type->m_firstIsGap = 0;
    type->m_count = 2;
    // Of the 128 units 32 are dash and 96 gap, which at pitch 10 is 2.5 and 7.5 units. The uneven
    // split matters: with equal halves, a pattern walked the wrong way round could still look
    // right.
    type->m_lengths[0] = 32;
    type->m_lengths[1] = 96;
    OwnedLineTypes types;
    types.m_nextId = type->m_id;
    types.Add(type);
    // Breaks the line into dashes and returns their spans along x. A reversed line gives its
    // dashes from the other end and with their ends swapped, so each span is put in rising order
    // and the spans are sorted before they are compared.
    auto dashes = [&](CLine& line) {
        CShapeList out;
        const int n = line.ExplodeDashes(&out, &types);
        std::vector<std::pair<double, double>> spans;
        for (POSITION p = out.GetHeadPosition(); p;) {
            auto* d = static_cast<CLine*>(out.GetNextShape(p));
            spans.emplace_back(std::min(d->Start().x, d->End().x), std::max(d->Start().x, d->End().x));
        }
        // The pieces are freed once their numbers are copied, since the list filled by
        // ExplodeDashes does not outlive this call.
        out.DeleteAll();
        EXPECT_EQ(n, static_cast<int>(spans.size()));
        std::sort(spans.begin(), spans.end());
        return spans;
    };
    CLine line = L(0, 0, 23, 0, Dashed(5, 10.0, 0));
    const auto forward = dashes(line);
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_NEAR(forward[0].first, 0.0, 1e-9);
    EXPECT_NEAR(forward[0].second, 2.5, 1e-9);
    EXPECT_NEAR(forward[2].second, 22.5, 1e-9);
    line.ReverseDirection(0);
    // 23 units are 2.3 repeats, and 0.3 of 128 is 38.4, kept as 38. The line now starts where it
    // used to end, so the pattern begins 38 units before the close of a repeat.
    EXPECT_EQ(line.GetPen().m_phase, 128 - 38);   // the end phase was 2.3 repeats: 38
    EXPECT_EQ(line.GetPen().m_reversed, 1);
    const auto backward = dashes(line);
    ASSERT_EQ(backward.size(), forward.size());
    // The phase byte keeps 1/128 of a repeat: the dashes stay within that of where they were.
    for (std::size_t i = 0; i < forward.size(); ++i) {
        // Dropping 0.4 of a phase unit shifts the dashes by 0.4 / 128 * 10, about 0.03 units,
        // which is inside the allowed 10 / 128.
        EXPECT_NEAR(backward[i].first, forward[i].first, 10.0 / 128) << i;
        EXPECT_NEAR(backward[i].second, forward[i].second, 10.0 / 128) << i;
    }
    // Reversing back restores the forward walk.
    line.ReverseDirection(0);
    // The flag toggles back to 0. The phase is rounded once more on the way, which is why the
    // comparison below allows twice the step.
    EXPECT_EQ(line.GetPen().m_reversed, 0);
    const auto again = dashes(line);
    for (std::size_t i = 0; i < forward.size(); ++i)
        EXPECT_NEAR(again[i].first, forward[i].first, 2 * 10.0 / 128) << i;

    CLine plain = L(0, 0, 25, 0);
    plain.ReverseDirection(0);
    EXPECT_EQ(plain.Start().x, 25.0);
    // A plain pen has no pattern to hold in place, so its ends swap and the direction flag stays
    // 0.
    EXPECT_EQ(plain.GetPen().m_reversed, 0);
}

TEST(LineDashPhase, ReversingTheHalfPatternExample)
{
    CLine line = L(0, 0, 25, 0, Dashed(5, 10.0, 0));
    line.ReverseDirection(0);
    // 25 units end half a repeat in, at 64, and 128 - 64 is 64 again. The number alone would not
    // show the reversal, so the flag is checked with it.
    EXPECT_EQ(line.GetPen().m_phase, 64);
    EXPECT_EQ(line.GetPen().m_reversed, 1);
}

// ---- intersections ------------------------------------------------------------------------------

TEST(LineIntersect, SegmentPairsClassifyCrossingsTouchesOverlapsAndIdentity)
{
    struct Case {
        const char* what;
        double a[4], b[4];
        std::vector<Hit> want;
    };
    // The kind tells how the segments meet: 12 for a crossing inside both, 0 for a touch at an
    // end, 3 for the ends of a shared collinear stretch, 6 for the ends of two equal segments.
    // Hits run from A's start to its end, so the reversed pair still gives (0, 0) first.
    const std::vector<Case> cases = {
        {"proper crossing", {0, 0, 2, 0}, {1, -1, 1, 1}, {{1, 0, 12}}},
        {"T: B's start inside A", {0, 0, 2, 0}, {1, 0, 1, 1}, {{1, 0, 0}}},
        {"end to end collinear", {0, 0, 1, 0}, {1, 0, 2, 0}, {{1, 0, 3}}},
        {"B inside A", {0, 0, 3, 0}, {1, 0, 2, 0}, {{1, 0, 3}, {2, 0, 3}}},
        {"disjoint collinear", {0, 0, 1, 0}, {2, 0, 3, 0}, {}},
        {"same reversed", {0, 0, 1, 0}, {1, 0, 0, 0}, {{0, 0, 6}, {1, 0, 6}}},
        {"end on the extension only", {0, 0, 2, 0}, {3, 0, 3, 1}, {}},
        {"end exactly at the other's end", {0, 0, 2, 0}, {2, 0, 3, 1}, {{2, 0, 0}}},
        {"within 1e-6: the same", {0, 0, 10, 0}, {0, 1e-7, 10, 1e-7}, {{0, 0, 6}, {10, 0, 6}}},
        {"within 1e-6: collinear", {0, 0, 10, 0}, {5, 1e-7, 20, 1e-7}, {{5, 1e-7, 3}, {10, 0, 3}}},
        {"apart", {0, 0, 1, 0}, {0, 1, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        CLine a = L(c.a[0], c.a[1], c.a[2], c.a[3]);
        CLine b = L(c.b[0], c.b[1], c.b[2], c.b[3]);
        CDPointTypeListD out;
        // The count returned and the entries in the list have to agree. The list is filled with
        // new nodes, which are deleted before the next row.
        const int n = a.IntersectWithShape(&b, &out, nullptr);
        EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.what;
        ExpectHits(Hits(out), c.want, c.what);
        out.DeleteAll();
    }
}

TEST(LineIntersect, FreeLinesAndPoints)
{
    CFreeLine axis(0.0, 1.0, 0.0, 1);   // y = 0
    // For an end resting on the free line, the kind tells the side of the rest of the segment: 10
    // above the axis, 11 below, whichever of its ends it is. A segment lying in the line gives
    // both its ends as kind 3.
    struct Case {
        double l[4];
        std::vector<Hit> want;
    } cases[] = {
        {{0, 0, 5, 3}, {{0, 0, 10}}},
        {{0, 0, 5, -3}, {{0, 0, 11}}},
        {{5, 3, 0, 0}, {{0, 0, 10}}},
        {{1, 0, 4, 0}, {{1, 0, 3}, {4, 0, 3}}},
        {{2, -1, 2, 1}, {{2, 0, 12}}},
        {{2, 1, 3, 2}, {}},
    };
    for (const auto& c : cases) {
        CLine line = L(c.l[0], c.l[1], c.l[2], c.l[3]);
        CDPointTypeListD out;
        line.IntersectWithShape(&axis, &out, nullptr);
        ExpectHits(Hits(out), c.want, "free line");
        out.DeleteAll();
    }
    CLine line = L(0, 0, 10, 0);
    // The first point is 5e-7 off the line, inside the tolerance, and its hit is placed halfway
    // between point and line at 2.5e-7. The comparison to 1e-9 tells that apart from the point and
    // from its foot.
    CSinglePoint on(CDPoint(4, 5e-7), 1, 0), end(CDPoint(10, 0), 1, 0), off(CDPoint(4, 1), 1, 0);
    CDPointTypeListD out;
    EXPECT_EQ(line.IntersectWithShape(&on, &out, nullptr), 1);
    EXPECT_EQ(line.IntersectWithShape(&end, &out, nullptr), 1);
    EXPECT_EQ(line.IntersectWithShape(&off, &out, nullptr), 0);
    // The three queries add to one list, so the two hits stand in the order of the calls and the
    // miss has added nothing.
    ExpectHits(Hits(out), {{4, 2.5e-7, 13}, {10, 0, 13}}, "points");
    out.DeleteAll();
}

// ---- distances, nearest points, box and identity ------------------------------------------------

TEST(LineHitTest, DistancesNearestPointsAndParameters)
{
    CLine line = L(0, 0, 10, 0, Plain(2.0));
    EXPECT_DOUBLE_EQ(line.DistanceTo(CDPoint(5, 3), nullptr, FALSE), 3.0);
    // With the last argument TRUE the distance is to the edge of the stroke: half the width of 2
    // is taken off, so 3 becomes 2. Inside the stroke it stops at 0 and does not go negative.
    EXPECT_DOUBLE_EQ(line.DistanceTo(CDPoint(5, 3), nullptr, TRUE), 2.0);
    // Past the end the distance is to the end point: from (13, 4) to (10, 0) it is 3 across and 4
    // up, so 5.
    EXPECT_DOUBLE_EQ(line.DistanceTo(CDPoint(13, 4), nullptr, FALSE), 5.0);
    EXPECT_DOUBLE_EQ(line.DistanceTo(CDPoint(13, 4), nullptr, TRUE), 4.0);
    EXPECT_DOUBLE_EQ(line.DistanceTo(CDPoint(5, 0.5), nullptr, TRUE), 0.0);

    CIntersectParams params;
    CDPoint p;
    double best = 100.0;
    // The foot of (-3, 1) falls before the start, so NearestPoint has no answer. The variant for
    // locating falls back to the nearer end and says so in the result code.
    EXPECT_FALSE(line.NearestPoint(CDPoint(-3, 1), &p, &best, &params));
    EXPECT_TRUE(line.NearestPointForLocate(CDPoint(-3, 1), &p, &best, &params));
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(params.m_result, kNearestEnd);
    // The best distance goes in as the limit and comes out as the new best, so it has to be reset
    // before a query that is to stand on its own.
    best = 100.0;
    EXPECT_TRUE(line.NearestPoint(CDPoint(4, -2), &p, &best, &params));
    EXPECT_DOUBLE_EQ(p.x, 4.0);
    EXPECT_DOUBLE_EQ(best, 2.0);
    EXPECT_EQ(params.m_result, kNearestFoot);
    best = 1.0;  // a foot farther than the best so far is not offered
    EXPECT_FALSE(line.NearestPoint(CDPoint(4, -2), &p, &best, &params));

    // The parameter is the distance from the start over the length: for (5, 5) that is 7.07 / 10,
    // where a projection would give 0.5. It is capped at 1, so (20, 0) does not give 2.
    EXPECT_NEAR(line.ProjectPoint(CDPoint(5, 5)), std::sqrt(50.0) / 10.0, 1e-12);  // distance, not projection
    EXPECT_EQ(line.ProjectPoint(CDPoint(20, 0)), 1.0);
    EXPECT_EQ(line.ProjectPoint(CDPoint(10, 5e-7)), 1.0);
    // The flag picks the end looked at: FALSE asks whether the point lies beyond the end, TRUE
    // whether it lies before the start. (8, 1) is beside the segment and so not beyond its end.
    EXPECT_TRUE(line.ContainsAngle(CDPoint(12, 1), FALSE));
    EXPECT_FALSE(line.ContainsAngle(CDPoint(8, 1), FALSE));
    EXPECT_TRUE(line.ContainsAngle(CDPoint(-1, 1), TRUE));
}

// Perpendicular attach and the circle constructions take the answer as a foot, so an end
// point must never stand in for a foot that falls off the segment.
// The closest approach of two lines: the nearer end measured against the other line, as a record
// halfway across the gap with this line's end parameter; nothing beyond the tolerance.
TEST(LineHitTest, ClosestApproachOfTheEnds)
{
    CLine line(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, 1);
    CLine above(CDPoint(2, 1), CDPoint(12, 1), nullptr, nullptr, 1);
    CIntersectParams params;
    CIntersectListD list;
    // The end (10, 0) is one unit below its foot (10, 1), and the record stands halfway at (10,
    // 0.5). The other line's start at (2, 1) is just as near, yet the record is made for this
    // line's own end.
    line.IntersectionList(&above, 3.0, &list, nullptr, &params);
    ASSERT_EQ(list.GetCount(), 1);
    const auto* record = static_cast<const CIntersect*>(list.GetHead());
    EXPECT_EQ(record->kind, kLineHitApproach);
    EXPECT_NEAR(record->x, 10.0, 1e-12);
    EXPECT_NEAR(record->y, 0.5, 1e-12);
    EXPECT_EQ(record->first.shape, &line);
    // The parameter 1 marks this line's end, as 0 would mark its start.
    EXPECT_EQ(record->first.parameter, 1.0);
    EXPECT_EQ(record->second.shape, &above);
    list.DeleteAll();
    // The gap is 1, so a tolerance of 0.5 finds nothing. The list was emptied first, or the
    // earlier record would still be counted.
    line.IntersectionList(&above, 0.5, &list, nullptr, &params);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(LineHitTest, PointsOnCircleGiveOnlyAFootOnTheSegment)
{
    CLine line = L(0, 0, 10, 0, Plain(1.0));
    struct Case {
        CDPoint from;
        int count;
        double footX;
    };
    const Case cases[] = {
        {CDPoint(4, -2), 1, 4.0},
        {CDPoint(0, 3), 1, 0.0},    // the foot exactly at an end is still on the segment
        {CDPoint(-3, 1), 0, 0.0},   // beyond the start
        {CDPoint(13, 4), 0, 0.0},   // beyond the end
    };
    for (const Case& c : cases) {
        CIntersectParams params;
        // The result code is filled with a plausible old answer first, so a query that finds no
        // foot and leaves the code alone is caught.
        params.m_result = kNearestEnd;
        CDPoint foot(-99, -99);
        int count = -1;
        line.GetPointsOnCircle(c.from, &foot, &count, &params);
        EXPECT_EQ(count, c.count) << c.from.x << "," << c.from.y;
        // The foot is compared when one was found. For the other rows footX is a filler.
        if (c.count == 1) {
            EXPECT_NEAR(foot.x, c.footX, 1e-12);
            EXPECT_NEAR(foot.y, 0.0, 1e-12);
            EXPECT_EQ(params.m_result, kNearestFoot);
        } else {
            EXPECT_EQ(params.m_result, 0);  // a stale code from an earlier query is cleared
        }
    }
}

TEST(LineHitTest, BoxesIdentityAndEnds)
{
    CLine hair = L(0, 0, 10, 10);
    // The box is given as left, top, right, bottom with y upwards, so this one straddles the
    // diagonal at (5, 5).
    EXPECT_EQ(hair.TouchesBox(CDRect(4, 6, 6, 4), nullptr), 1);    // the line runs through
    EXPECT_EQ(hair.TouchesBox(CDRect(6, 4, 8, 2), nullptr), 0);    // inside the extent, beside the line
    EXPECT_EQ(hair.TouchesBox(CDRect(20, 30, 30, 20), nullptr), 0);
    CLine wide = L(0, 0, 10, 10, Plain(3.0));
    // The corner (6, 4) lies 2 / sqrt(2) = 1.41 from the line, inside the half width of 1.5. The
    // hairline above misses this same box. The corner (8, 1) of the next box is 4.95 away.
    EXPECT_EQ(wide.TouchesBox(CDRect(6, 4, 8, 2), nullptr), 1);    // the stroke reaches it
    EXPECT_EQ(wide.TouchesBox(CDRect(8, 1, 9, 0), nullptr), 0);

    CLine same = L(0, 0, 10, 10), back = L(10, 10, 0, 0), other = L(0, 0, 10, 9);
    EXPECT_EQ(hair.IsSameAs(&hair, FALSE), 1);
    EXPECT_EQ(hair.IsSameAs(&same, FALSE), 1);
    // A line lying the other way round counts as different unless the flag allows it. It then
    // answers 2, so the caller can tell it from the 1 of a line in the same direction.
    EXPECT_EQ(hair.IsSameAs(&back, FALSE), 0);
    EXPECT_EQ(hair.IsSameAs(&back, TRUE), 2);
    EXPECT_EQ(hair.IsSameAs(&other, TRUE), 0);
    EXPECT_TRUE(hair.IsAtPoint(CDPoint(10, 10 + 5e-7), nullptr));
    // (5, 5) is on the line but at neither end, and only the ends count here.
    EXPECT_FALSE(hair.IsAtPoint(CDPoint(5, 5), nullptr));
    // The answer is TRUE at (10, 10), where this line ends, and FALSE at (0, 0), where it starts.
    // Callers have to go by this and not by the name.
    EXPECT_TRUE(hair.IsStartAtPoint(CDPoint(10, 10), nullptr));
    EXPECT_FALSE(hair.IsStartAtPoint(CDPoint(0, 0), nullptr));
}

// ---- trims, cuts, chamfer, joins ----------------------------------------------------------------

TEST(LineEdit, DeletePartRemovesTheStretchAroundThePick)
{
    CLine line = L(0, 0, 10, 0, Dashed(5, 10.0, 0));
    CShapeList crossers;
    CShapeList pieces;
    EXPECT_FALSE(line.DeletePart(CDPoint(3, 1), &crossers, &pieces, nullptr));  // nothing crosses
    crossers.AddShape(new CLine(L(4, -1, 4, 1)));
    crossers.AddShape(new CLine(L(7.5, -1, 7.5, 1)));
    // The pick at x = 6 lies between the crossings at 4 and 7.5, so that stretch goes and the
    // pieces from 0 to 4 and from 7.5 to 10 remain. The pick may lie beside the line.
    EXPECT_TRUE(line.DeletePart(CDPoint(6, 1), &crossers, &pieces, nullptr));
    ASSERT_EQ(pieces.GetCount(), 2);
    auto* first = static_cast<CLine*>(pieces.GetHead());
    auto* second = static_cast<CLine*>(pieces.GetTail());
    EXPECT_DOUBLE_EQ(first->End().x, 4.0);
    EXPECT_DOUBLE_EQ(second->Start().x, 7.5);
    // The second piece starts inside the line: its pattern goes on where it was cut.
    EXPECT_EQ(second->GetPen().m_phase, 96);
    EXPECT_EQ(first->GetPen().m_phase, 0);
    pieces.DeleteAll();
    crossers.DeleteAll();
}

TEST(LineEdit, TrimsToTheNearestCrossingAndCountHitsAtTheEnds)
{
    CLine line = L(0, 0, 10, 0, Dashed(5, 10.0, 0));
    CShapeList shapes;
    shapes.AddShape(new CLine(L(3, -1, 3, 1)));
    shapes.AddShape(new CLine(L(6, -1, 6, 1)));
    shapes.AddShape(new CLine(L(0, -1, 0, 1)));   // through the start: counted, not cut
    CShapeList out;
    int atStart = 0, atEnd = 0;
    // This call cuts at the start: of the crossings inside the line the one at 3 is nearest to it.
    // The crossing at 0 would leave nothing to cut and is reported through the counter.
    EXPECT_TRUE(line.ExtendToShape(&shapes, &out, nullptr, &atStart, &atEnd));
    EXPECT_EQ(atStart, 1);
    // New pieces go to the tail of the list, so the tail is the result of the latest call.
    auto* piece = static_cast<CLine*>(out.GetTail());
    EXPECT_DOUBLE_EQ(piece->Start().x, 3.0);
    EXPECT_EQ(piece->GetPen().m_phase, 38);  // 0.3 of a repeat in
    // The counterpart cuts at the end, back to the crossing at 6. The counters may be left out.
    EXPECT_TRUE(line.ExtendToShapeBoth(&shapes, &out, nullptr, nullptr, nullptr));
    piece = static_cast<CLine*>(out.GetTail());
    EXPECT_DOUBLE_EQ(piece->End().x, 6.0);
    out.DeleteAll();
    shapes.DeleteAll();
}

TEST(LineEdit, ChamferParallelsFailAndShortLinesReachTheirCorner)
{
    CShapePen pen = Plain();
    CShapeBrush none;
    int message = 0;
    CLine a = L(0, 0, 10, 0), parallel = L(0, 5, 10, 5);
    EXPECT_EQ(a.ChamferCorner(&parallel, CDPoint(5, 0), CDPoint(5, 5), 1, 1, pen, none, FALSE, &message), nullptr);
    EXPECT_EQ(message, kMsgCannotChamferLines);
    // A line without length has no direction to chamfer and gets a message of its own, distinct
    // from the one for parallels.
    CLine dot = L(1, 1, 1, 1);
    EXPECT_EQ(a.ChamferCorner(&dot, CDPoint(5, 0), CDPoint(1, 1), 1, 1, pen, none, FALSE, &message), nullptr);
    EXPECT_EQ(message, kMsgCannotChamferPoint);
    // Two lines stopping short of their corner at (10, 10): both reach out to the chamfer points.
    CLine h = L(0, 10, 8, 10), v = L(10, 0, 10, 7);
    std::unique_ptr<CLine> chamfer(h.ChamferCorner(&v, CDPoint(2, 10), CDPoint(10, 2), 2, 3, pen, none, FALSE, &message));
    ASSERT_NE(chamfer, nullptr);
    EXPECT_EQ(message, 0);
    // The chamfer points lie 2 and 3 units from the corner, at (8, 10) and (10, 7), exactly where
    // these two lines already stop. Their ends therefore stay put and the chamfer joins them.
    EXPECT_DOUBLE_EQ(h.End().x, 8.0);
    EXPECT_DOUBLE_EQ(v.End().y, 7.0);
    EXPECT_DOUBLE_EQ(chamfer->Start().x, 8.0);
    EXPECT_DOUBLE_EQ(chamfer->End().y, 7.0);
    // These lines stop 5 and 6 units short of the corner, farther than the chamfer distances, so
    // the call lengthens them in place to (8, 10) and (10, 7).
    CLine h2 = L(0, 10, 5, 10), v2 = L(10, 0, 10, 4);
    chamfer.reset(h2.ChamferCorner(&v2, CDPoint(2, 10), CDPoint(10, 2), 2, 3, pen, none, TRUE, &message));
    ASSERT_NE(chamfer, nullptr);
    EXPECT_DOUBLE_EQ(h2.End().x, 8.0);
    EXPECT_DOUBLE_EQ(v2.End().y, 7.0);
    EXPECT_DOUBLE_EQ(chamfer->Start().y, 7.0);   // the order flag swaps the chamfer line
}

TEST(LineEdit, JoinsAndPieces)
{
    CLine a = L(0, 0, 1, 0);
    // One line that is collinear within the tolerance, one that leaves at an angle, and one that
    // starts half a unit away: just the first may be joined.
    CLine nearly = L(1, 0, 2, 0.000001), bent = L(1, 0, 2, 1), apart = L(1.5, 0, 2, 0);
    std::unique_ptr<CLine> joined(a.JoinCollinear(&nearly, FALSE, FALSE));
    ASSERT_NE(joined, nullptr);
    // The joined line takes the other's end as it is, without straightening the 0.000001 away,
    // hence the exact comparison.
    EXPECT_EQ(joined->End().y, 0.000001);
    EXPECT_EQ(a.JoinCollinear(&bent, FALSE, FALSE), nullptr);
    EXPECT_EQ(a.JoinCollinear(&apart, FALSE, FALSE), nullptr);
    CShape* out = nullptr;
    // Unlike the collinear join, this accepts a bend and runs straight from this line's start to
    // the other's end, here (0, 0) to (2, 1).
    EXPECT_TRUE(a.ExtendTo(&bent, CDPoint(), 0, &out));
    std::unique_ptr<CShape> extended(out);
    CDPoint e;
    extended->GetEndPoint(&e);
    EXPECT_EQ(e.y, 1.0);
    CLine back = L(1, 0, 0, 0);
    // The new line would run from (0, 0) to (0, 0). The call still returns TRUE, so callers must
    // test the shape as well as the answer.
    EXPECT_TRUE(a.ExtendTo(&back, CDPoint(), 0, &out));   // made, then dropped as a point
    EXPECT_EQ(out, nullptr);
    // The two points are 5e-7 apart, which counts as the same point, so no piece is made.
    EXPECT_EQ(a.MakePieceBetween(CDPoint(0.5, 0), 1, 0, CDPoint(0.5, 5e-7), 1, 0), nullptr);
}

// ---- constructions ------------------------------------------------------------------------------

TEST(LineConstruct, NormalsBetweenLinesAndThroughPoints)
{
    CLine a = L(0, 0, 10, 0), parallel = L(0, 5, 10, 5), crossing = L(5, -5, 6, 5);
    CFreeLine* lines[4] = {};
    int count = 0, message = 0;
    // Parallel lines have endless common normals, and the first pick settles which one is made: x
    // = 3. A point far up at (3, 17) lies on it, because the result is a free line without ends.
    a.NormalBetween(&parallel, CDPoint(3, 0), CDPoint(3, 5), lines, &count, &message);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(lines[0]->SideOfCDPoint(CDPoint(3, 17), 0), 0.0, 1e-9);
    // The lines handed back belong to the caller. The count is set to 0 again by hand before each
    // further query.
    delete lines[0];
    count = 0;
    // These two lines are not parallel, so no single line can be normal to both.
    a.NormalBetween(&crossing, CDPoint(3, 0), CDPoint(5.5, 0), lines, &count, &message);
    EXPECT_EQ(count, 0);
    CSinglePoint p(CDPoint(20, 3), 1, 0);
    count = 0;
    a.NormalBetween(&p, CDPoint(3, 0), CDPoint(20, 3), lines, &count, &message);
    EXPECT_EQ(count, 0);   // the perpendicular through (20, 3) misses the line
    EXPECT_EQ(message, IDS_MISSES_LOCATED);
    message = 0;
    // A line has no tangent in common with another, so this call reports a message instead of
    // making lines.
    a.TangentBetween(&parallel, CDPoint(), CDPoint(), lines, &count, &message);
    EXPECT_EQ(message, IDS_TANGENT_TO_LINE);
}

TEST(LineConstruct, NormalThroughPointAngledLinesOffsetsAndBisector)
{
    CLine a = L(0, 0, 10, 0);
    const CShapePen pen = Plain();
    const CShapeBrush none;
    CLine* made[2] = {};
    int count = 0;
    int message = 0;
    // Half a millionth of a degree off the right angle still passes as normal. The line starts at
    // the foot (3, 0), runs 4 units towards the side of the point, and so ends at y = 4.
    a.NormalThroughPoint(4, 90.0000005, CDPoint(3, 2), pen, none, made, &count, &message);
    ASSERT_EQ(count, 1);
    std::unique_ptr<CLine> normal(made[0]);
    EXPECT_DOUBLE_EQ(normal->Start().x, 3.0);
    EXPECT_NEAR(normal->End().y, 4.0, 1e-9);
    // Two millionths of a degree off the normal: nothing, and no message.
    count = 0;
    a.NormalThroughPoint(4, 90.000002, CDPoint(3, 2), pen, none, made, &count, &message);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message, 0);

    CLine* four[4] = {};
    ASSERT_EQ(a.MakeAngledLines(5, 0, CDPoint(9, 1), pen, none, four), 4);
    // The pick at (9, 1) is nearer the end, so the lines start at (10, 0). An angle of 0 folds the
    // four directions into two: 5 units onwards to 15 and 5 units back to 5.
    const double ends[4][2] = {{15, 0}, {5, 0}, {5, 0}, {15, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(four[i]->Start().x, 10.0) << i;   // from the nearer end
        EXPECT_NEAR(four[i]->End().x, ends[i][0], 1e-9) << i;
        delete four[i];
    }

    // The second argument is the side seen along the line's direction: 1 is right, below a line
    // running along +x, and 0 is left.
    std::unique_ptr<CShape> right(a.MakeOffsetOnSide(2, 1, FALSE, kLayerAny));
    std::unique_ptr<CShape> left(a.MakeOffsetOnSide(2, 0, FALSE, kLayerAny));
    CDPoint r, l;
    right->GetStartPoint(&r);
    left->GetStartPoint(&l);
    EXPECT_NEAR(r.y, -2.0, 1e-9);
    EXPECT_NEAR(l.y, 2.0, 1e-9);

    CLine b = L(0, 0, 0, 10);
    double a1 = 0, a2 = 0;
    CDPoint x;
    // The picks say which arms of the cross are meant. The crossing point comes from the
    // supporting lines, here the origin, and parallels have none, so the call fails for them.
    ASSERT_TRUE(a.BisectorWith(&b, CDPoint(5, 0), CDPoint(0, 5), &a1, &a2, &x));
    EXPECT_NEAR(x.x, 0.0, 1e-12);
    CLine parallel = L(0, 5, 10, 5);
    EXPECT_FALSE(a.BisectorWith(&parallel, CDPoint(), CDPoint(), &a1, &a2, &x));
}

// ---- transforms ---------------------------------------------------------------------------------

TEST(LineTransform, EachTransformMapsBothEndsIntoANewLine)
{
    const CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(1, 2, 3), 0);
    CLine line(CDPoint(1, 0), CDPoint(3, 0), &pen, nullptr, 4);
    CFreeLine yAxis(1.0, 0.0, 0.0, 1);   // x = 0
    // Maps x to 2x + 1 and y to 3y + 1, so (1, 0) goes to (3, 1) and (3, 0) to (7, 1). The uneven
    // factors would show swapped axes.
    const CKVXForm matrix(2, 0, 0, 3, 1, 1);
    struct Case {
        const char* what;
        // Wrapping each transform in a call of one form lets a single loop make the same checks of
        // code, ends, layer and pen for all of them.
        std::function<CShape*(ShapeResult*)> apply;
        double x1, y1, x2, y2;
    };
    // The expected ends can be checked by hand: altering the size by 2 about (1, 0) keeps the
    // start and sends 3 to 1 + 2 * 2 = 5, while stretching by 2 from x = 0 doubles both x values.
    const std::vector<Case> cases = {
        {"move", [&](ShapeResult* c) { return line.MoveCopy(CDSize(1, 2), 0, kLayerAny, c, nullptr); }, 2, 2, 4, 2},
        {"rotate", [&](ShapeResult* c) { return line.Rotate(CDPoint(0, 0), 90, 0, kLayerAny, c, nullptr); }, 0, 1, 0,
                       3},
        {"mirror", [&](ShapeResult* c) { return line.Mirror(&yAxis, 0, kLayerAny, c, nullptr); }, -1, 0, -3, 0},
        {"alter size", [&](ShapeResult* c) { return line.AlterSize(CDPoint(1, 0), 2, 2, nullptr, 0, kLayerAny, c,
                           nullptr); }, 1, 0, 5, 0},
        {"stretch", [&](ShapeResult* c) { return line.Stretch(&yAxis, 2, 0, kLayerAny, c, nullptr); }, 2, 0, 6, 0},
        {"matrix", [&](ShapeResult* c) { return line.MatrixTransform(&matrix, 0, kLayerAny, c, nullptr); }, 3, 1, 7, 1},
    };
    for (const Case& c : cases) {
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> result(c.apply(&code));
        auto* moved = dynamic_cast<CLine*>(result.get());
        ASSERT_NE(moved, nullptr) << c.what;
        EXPECT_EQ(code, kResultDone) << c.what;
        EXPECT_NEAR(moved->Start().x, c.x1, 1e-6) << c.what;
        EXPECT_NEAR(moved->Start().y, c.y1, 1e-6) << c.what;
        EXPECT_NEAR(moved->End().x, c.x2, 1e-6) << c.what;
        EXPECT_NEAR(moved->End().y, c.y2, 1e-6) << c.what;
        EXPECT_EQ(moved->GetLayer(), 4) << c.what;
        EXPECT_FALSE(moved->GetPen().Differs(pen)) << c.what;
    }
    EXPECT_EQ(line.Start().x, 1.0);   // the source stays as it was
    ShapeResult code = static_cast<ShapeResult>(-1);
    // A move by nothing still makes a new line, and a layer number in place of kLayerAny puts it
    // on that layer.
    std::unique_ptr<CShape> onLayer(line.MoveCopy(CDSize(0, 0), 0, 9, &code, nullptr));
    EXPECT_EQ(onLayer->GetLayer(), 9);
    EXPECT_EQ(line.MatrixTransform(nullptr, 0, kLayerAny, &code, nullptr), nullptr);
    EXPECT_EQ(code, kResultCannotApply);
}

// A point takes every transform a line does and lands where the line's start lands; a point
// function that has no answer gives code 2.
TEST(LineTransform, APointGoesWhereALinesStartGoesUnderEveryTransform)
{
    const CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(1, 2, 3), 0);
    CLine line(CDPoint(1, 2), CDPoint(7, 5), &pen, nullptr, 4);
    CSinglePoint point(CDPoint(1, 2), pen, CShapeBrush(), 4, 1);
    CFreeLine yAxis(1.0, 0.0, 0.0, 1);   // x = 0
    CLine shearAxis(CDPoint(0, 0), CDPoint(1, 0), &pen, nullptr, 4);
    CLine mould(CDPoint(0, 0), CDPoint(8, 8), &pen, nullptr, 4);
    const CDRect source(0, 10, 10, 0);
    // The corners go round from the lower left. They make the frame of 10 by 10 twice as wide and
    // leave its height, so the distortion doubles x and keeps y.
    const CDPoint corners[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    using Apply = std::function<CShape*(CShape&, ShapeResult*)>;
    // The transforms are called through CShape, so line and point go through the very same call
    // with the same arguments.
    const std::vector<std::pair<const char*, Apply>> cases = {
        {"stretch", [&](CShape& s, ShapeResult* c) { return s.Stretch(&yAxis, 2, 0, kLayerAny, c, nullptr); }},
        {"shear", [&](CShape& s, ShapeResult* c) { return s.Shear(&shearAxis, 30, 0, kLayerAny, c, nullptr); }},
        {"distort", [&](CShape& s, ShapeResult* c) { return s.Distort(&source, corners, 0, kLayerAny, c, nullptr); }},
        {"mould", [&](CShape& s, ShapeResult* c) { return s.Mould(&source, &mould, 0, kLayerAny, c, nullptr); }},
        {"rotate", [&](CShape& s, ShapeResult* c) { return s.Rotate(CDPoint(0, 0), 90, 0, kLayerAny, c, nullptr); }},
    };
    for (const auto& [what, apply] : cases) {
        ShapeResult lineCode = static_cast<ShapeResult>(-1), pointCode = lineCode;
        std::unique_ptr<CShape> lineResult(apply(line, &lineCode));
        std::unique_ptr<CShape> pointResult(apply(point, &pointCode));
        auto* moved = dynamic_cast<CLine*>(lineResult.get());
        auto* placed = dynamic_cast<CSinglePoint*>(pointResult.get());
        ASSERT_NE(moved, nullptr) << what;
        ASSERT_NE(placed, nullptr) << what;
        EXPECT_EQ(pointCode, kResultDone) << what;
        // The line's own result is the expected value here, so this test checks that the two kinds
        // agree and not that the mapping itself is right.
        EXPECT_TRUE(placed->Point().Equals(moved->Start())) << what;
        EXPECT_EQ(placed->Style(), 1) << what;
        EXPECT_EQ(placed->GetLayer(), 4) << what;
    }
    // A bare CShape has no foot to offer, so there is nothing to stretch from: the result is null
    // and the code says why.
    CShape noFoot;
    ShapeResult code = static_cast<ShapeResult>(-1);
    EXPECT_EQ(point.Stretch(&noFoot, 2, 0, kLayerAny, &code, nullptr), nullptr);
    EXPECT_EQ(code, kResultCannotApply);
}

TEST(LineHitTest, HandlesAtTheEndsWithTheStartWinningTies)
{
    CDrawParams ctx;   // handles 7 device units, one drawing unit each
    CLine line = L(0, 0, 3, 0);
    CDPoint h;
    EXPECT_EQ(line.HitTestHandles(CDPoint(1.5, 0), &ctx, &h), kLineHandleHit);
    EXPECT_EQ(h.x, 0.0);   // equally near both ends: the start
    EXPECT_EQ(line.HitTestHandles(CDPoint(2, 0), &ctx, &h), kLineHandleHit);
    EXPECT_EQ(h.x, 3.0);
    // A handle 7 units wide reaches 3.5 units from its centre, and this point is 4 above the line,
    // so neither handle is hit.
    EXPECT_EQ(line.HitTestHandles(CDPoint(1.5, 4), &ctx, &h), -1);
}

TEST(LineAttach, AnEditedLineOffersTheEndsItsOptionsAllow)
{
    CLine line = L(0, 0, 10, 0);
    struct Case {
        int nodes, endPoints;
        BOOL taken;
        double bestX;
    };
    // The cursor is nearer the end; the start answers only when the end is not offered.
    const Case cases[] = {{1, 1, TRUE, 10}, {1, 0, TRUE, 0}, {0, 1, TRUE, 10}, {0, 0, FALSE, 0}};
    for (const Case& c : cases) {
        // A fresh record for each row, because a hit narrows the search box and would keep the
        // next row from finding a farther end.
        CAttach attach;
        attach.m_nodes = c.nodes;
        attach.m_endPoints = c.endPoints;
        attach.m_cursor = CDPoint(9.5, 0.2);
        attach.m_box = CDRect(-100, 100, 100, -100);
        EXPECT_EQ(line.AttachEndPoints(&attach, nullptr), c.taken) << c.nodes << c.endPoints;
        if (c.taken) {
            EXPECT_EQ(attach.m_best.x, c.bestX);
            EXPECT_EQ(attach.m_kind, kAttachEndPoint);
            EXPECT_EQ(attach.m_foundShape, &line);
            // The narrowed box is what makes a shape tried later beat this end instead of merely
            // being in reach.
            EXPECT_LT(attach.m_box.right, 100);   // the search box closed in
        } else {
            EXPECT_EQ(attach.m_found, 0);
            EXPECT_EQ(attach.m_foundShape, nullptr);
        }
    }
}

TEST(LineTransform, MouldMapsBothEndsFromTheGivenFrameOrTheLinesExtent)
{
    CLine line = L(1, 1, 3, 2);
    CLine mould = L(0, 0, 8, 8);
    const CDRect frame(0, 4, 4, 0);
    // The null pointer is cast so that both entries of the list have one type. It stands for the
    // case without a frame, where the line's stored extent is used.
    for (const CDRect* source : {&frame, static_cast<const CDRect*>(nullptr)}) {
        const CDRect used = source ? *source : line.StoredExtent();
        CDPoint a, b;
        // The expected ends come from the point mapper itself. This checks that the line passes
        // the right frame and maps both ends, not the mapper's own arithmetic.
        ASSERT_TRUE(MouldPoint(line.Start(), used, &mould, &a));
        ASSERT_TRUE(MouldPoint(line.End(), used, &mould, &b));
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> result(line.Mould(source, &mould, nullptr, kLayerAny, &code, nullptr));
        auto* moulded = dynamic_cast<CLine*>(result.get());
        ASSERT_NE(moulded, nullptr);
        EXPECT_EQ(code, kResultDone);
        EXPECT_TRUE(moulded->Start().Equals(a));
        EXPECT_TRUE(moulded->End().Equals(b));
    }
    ShapeResult code = static_cast<ShapeResult>(-1);
    EXPECT_EQ(line.Mould(&frame, nullptr, nullptr, kLayerAny, &code, nullptr), nullptr);
    EXPECT_EQ(code, kResultCannotApply);
}

// ---- node editing ------------------------------------------------------------------------------

TEST(LineNodeEdit, CommandsThatApplyToASelectedLineOrItsNodes)
{
    CLine line = L(0, 0, 4, 0);
    CShapeList selected;
    CDPointListD nodes;
    CControlsParams rec;
    rec.m_shapes = &selected;
    rec.m_nodes = &nodes;
    // Asks for each command in the order of the codes, so a digit's place in the text is the
    // command's code less that of Smooth Node.
    auto answers = [&]() {
        std::string s;
        for (int code = kNodeEditSmoothNode; code <= kNodeEditAdjust; ++code)
            s += line.TestNodeSelection(code, &rec) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(answers(), "000000000");
    nodes.AddUnique(CDPoint(4, 0));   // only Delete Node needs no selected line
    EXPECT_EQ(answers(), "001000000");
    selected.AddShape(&line);
    // The digits at places 0, 3 and 6 stay 0. A straight line has nothing to smooth, to straighten
    // or to flip.
    EXPECT_EQ(answers(), "011011011");   // never Smooth, To Line or Flip
}

TEST(LineNodeEdit, DraggingMovesThePickedEndOrTheSelectedNodes)
{
    CLine line = L(0, 0, 4, 0);
    CShapeList selected, edits;
    selected.AddShape(&line);
    CDPointListD nodes, movedNodes;
    CControlsParams rec;
    rec.m_shapes = &selected;
    rec.m_nodes = &nodes;
    rec.m_affectedShapes = &edits;
    rec.m_selectedPoints = &movedNodes;
    rec.m_pickPoint = CDPoint(4, 0);
    // Dragging from (4, 0) to (5, 2) is an offset of (1, 2). The picked end goes to the new point
    // itself, while selected nodes move by the offset, so the start lands on (1, 2).
    rec.m_currentPoint = CDPoint(5, 2);
    struct Case {
        int mode;
        std::vector<CDPoint> selectedNodes;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {kDragPickedPoint, {}, 0, 0, 5, 2},                              // the picked end
        {kDragSelectedNodes, {CDPoint(0, 0)}, 1, 2, 4, 0},                // the start by the offset
        {kDragSelectedNodes, {CDPoint(0, 0), CDPoint(4, 0)}, 1, 2, 5, 2},  // the whole line
    };
    for (const Case& c : cases) {
        // The selected nodes are replaced for each row, but the edit list and the moved nodes are
        // left to build up and are counted after the loop.
        nodes.DeleteAll();
        for (const CDPoint& p : c.selectedNodes)
            nodes.AddUnique(p);
        rec.m_dragMode = c.mode;
        ShapeResult code = static_cast<ShapeResult>(-1);
        std::unique_ptr<CShape> moved(line.DragHandle(&rec, kLayerAny, &code));
        auto* l = dynamic_cast<CLine*>(moved.get());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(code, kResultDone);
        EXPECT_TRUE(l->Start().Equals(CDPoint(c.x1, c.y1))) << c.mode << " " << c.selectedNodes.size();
        EXPECT_TRUE(l->End().Equals(CDPoint(c.x2, c.y2))) << c.mode << " " << c.selectedNodes.size();
    }
    EXPECT_EQ(edits.CountShapes(), 3);   // a selected line leaves its moved copies for the edit
    // The point (1, 2) comes up in two rows and is kept once.
    EXPECT_EQ(movedNodes.GetCount(), 2);  // (1, 2) and (5, 2): the selected nodes where they went
    edits.DeleteAll();

    // Dragging one end onto the other collapses the line, and the record hears of it.
    rec.m_dragMode = kDragPickedPoint;
    rec.m_currentPoint = CDPoint(0, 0);
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> collapsed(line.DragHandle(&rec, 7, &code));
    // The collapsed line is still handed back as a shape, so the caller has to look at the flag in
    // the record or at the shape itself.
    EXPECT_TRUE(collapsed->IsDegenerate());
    EXPECT_EQ(collapsed->GetLayer(), 7);
    EXPECT_EQ(rec.m_degenerateChanged, 1);
    edits.DeleteAll();
}

TEST(LineNodeEdit, ADraggedEndIsGuidedAlongTheLine)
{
    CLine line = L(0, 0, 4, 2);
    CControlsParams rec;
    rec.m_pickPoint = CDPoint(4, 2);
    EXPECT_FALSE(line.TestEndsAgainst(&rec));   // not asked for
    // The same record is asked repeatedly with one condition changed at a time: first the request,
    // then the picked point.
    rec.m_constraintRequest = 1;
    rec.m_pickPoint = CDPoint(2, 1);
    EXPECT_FALSE(line.TestEndsAgainst(&rec));   // not at an end
    rec.m_pickPoint = CDPoint(4, 2);
    EXPECT_TRUE(line.TestEndsAgainst(&rec));
    auto* guide = dynamic_cast<CFreeLine*>(rec.m_constraint.get());
    ASSERT_NE(guide, nullptr);
    // The guide is the line's own direction carried on past its ends: (8, 4) is twice as far out
    // as (4, 2) and lies on it.
    EXPECT_NEAR(guide->SideOfCDPoint(CDPoint(8, 4), 0), 0.0, 1e-9);
    EXPECT_NE(rec.m_editCopy, nullptr);
    // The constraint set by the call before is still in the record, and a second one is refused
    // even though the picked end still fits.
    EXPECT_FALSE(line.TestEndsAgainst(&rec));   // one constraint per drag
}
