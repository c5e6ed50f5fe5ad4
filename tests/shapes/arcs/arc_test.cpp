// The arc's record, rebuild, closing shape, copies and derived data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "foundation/appsettings.h"
#include "foundation/geomconst.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;
using namespace arctest;
using recordfixture::kBrushNew;
using recordfixture::kBrushOld;
using recordfixture::kShapePart;

const auto Refused = &recordfixture::Refused<CArc>;

// The arc's own part: centre (1, 2), start (4, 2), end (1, 5), then direction and kind.
std::string ArcPart(const std::string& direction, const std::string& kind)
{
    return "0100"                  // arc schema 1
           "000000000000F03F"      // centre.x 1.0
           "0000000000000040"      // centre.y 2.0
           "0000000000001040"      // start.x 4.0
           "0000000000000040"      // start.y 2.0
           "000000000000F03F"      // end.x 1.0
           "0000000000001440"      // end.y 5.0
           + direction + kind;
}

}  // namespace

// ---- record ----------------------------------------------------------------------------------

TEST(ArcRecord, RoundTripsAtEverySaveLevelAgainstHandMadeBytes)
{
    CShapePen pen(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    for (auto [direction, kind, dirHex, kindHex] :
         {std::tuple{kArcAnticlockwise, kArcOpen, "00", "0000"}, std::tuple{kArcClockwise, kArcPie, "01", "0200"},
          std::tuple{kArcAnticlockwise, kArcChord, "00", "0100"}}) {
        CArc arc(CDPoint(1, 2), CDPoint(4, 2), CDPoint(1, 5), direction, &pen, nullptr, kind, 7);
        for (WORD level : {0, 1, 2, 3}) {
            const Bytes bytes = Store(arc, level);
            EXPECT_EQ(bytes, Hex(kShapePart + (level <= 1 ? kBrushOld : kBrushNew) + ArcPart(dirHex, kindHex)))
                << level << " " << kind;
            CArc back;
            Load(back, bytes);
            EXPECT_EQ(back.Centre().x, 1.0);
            EXPECT_EQ(back.Start().x, 4.0);
            EXPECT_EQ(back.End().y, 5.0);
            EXPECT_EQ(back.Direction(), direction);
            EXPECT_EQ(back.Kind(), kind);
            EXPECT_EQ(back.GetLayer(), 7);
            EXPECT_EQ(back.Circle().GetLayer(), 7);
            EXPECT_EQ(back.Radius(), 3.0);
            EXPECT_EQ(back.Sweep(), arc.Sweep());
            EXPECT_TRUE(back.StoredExtent().Equals(arc.StoredExtent()));
            EXPECT_FALSE(back.GetPen().Differs(pen));
            EXPECT_EQ(Store(back, level), bytes);
        }
    }
}

TEST(ArcRecord, RefusesLaterSchemasAndDamagedFields)
{
    const std::string good = kShapePart + kBrushNew + ArcPart("00", "0000");
    EXPECT_FALSE(Refused(Hex(good)));
    std::string schema0 = good, schema2 = good;
    const std::size_t at = (kShapePart + kBrushNew).size();
    schema0.replace(at, 4, "0000");
    schema2.replace(at, 4, "0200");
    EXPECT_TRUE(Refused(Hex(schema0)));
    EXPECT_TRUE(Refused(Hex(schema2)));
    // A kind or direction the arc does not have, and coordinates that are not numbers.
    for (const std::string& bad :
         {kShapePart + kBrushNew + ArcPart("00", "0300"), kShapePart + kBrushNew + ArcPart("00", "FFFF"),
          kShapePart + kBrushNew + ArcPart("02", "0000"), kShapePart + kBrushNew + ArcPart("FF", "0100")})
        EXPECT_TRUE(Refused(Hex(bad))) << bad;
    for (const char* nan : {"000000000000F87F", "000000000000F07F", "000000000000F0FF"}) {
        std::string bad = good;
        bad.replace(at + 4 + 16, 16, nan);   // centre.y
        EXPECT_TRUE(Refused(Hex(bad))) << nan;
        bad = good;
        bad.replace(at + 4 + 5 * 16, 16, nan);   // end.y
        EXPECT_TRUE(Refused(Hex(bad))) << nan;
    }
    // A record cut short is refused by the archive, never read past its end.
    for (std::size_t cut = 2; cut < good.size(); cut += 14)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}

// Lines, arcs of every closing kind and circles of both directions one after the other: every
// record ends where the next begins, at every drawing save level.
TEST(ArcRecord, ADrawingOfLinesArcsAndCirclesReopensByteForByte)
{
    RegisterShapeKinds();
    recordfixture::SampleDrawing sample;
    auto& [pen, dashed, solid, drawing] = sample;
    drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(20, 10), &pen, nullptr, 1));
    drawing.AddShape(new CArc(CDPoint(5, 5), CDPoint(10, 5), CDPoint(5, 10), kArcAnticlockwise, &pen, nullptr,
                              kArcOpen, 1));
    drawing.AddShape(new CCircle(CDPoint(0, 0), CDPoint(4, 0), kCircleClockwise, &dashed, &solid, 1));
    drawing.AddShape(new CArc(CDPoint(-5, 5), CDPoint(-2, 5), CDPoint(-5, 8), kArcClockwise, &dashed, &solid,
                              kArcChord, 1));
    drawing.AddShape(new CArc(CDPoint(3, -4), CDPoint(3, -1), 250.0, kArcAnticlockwise, &pen, &solid, kArcPie, 1));
    drawing.AddShape(new CLine(CDPoint(20, 10), CDPoint(-2, 5), &dashed, nullptr, 1));
    drawing.AddShape(new CCircle(CDPoint(-6, 2), CDPoint(-6, 5), kCircleAnticlockwise, &pen, nullptr, 1));
    sample.ExpectReopensByteForByte({0, 2, 3}, [](const CDrawing& back, WORD level) {
        ASSERT_EQ(back.m_shapes.GetCount(), 7) << level;
        POSITION pos = back.m_shapes.GetHeadPosition();
        back.m_shapes.GetNextShape(pos);
        const auto* arc = dynamic_cast<const CArc*>(back.m_shapes.GetNextShape(pos));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->Sweep(), kHalfPi, 1e-9);
        const auto* circle = dynamic_cast<const CCircle*>(back.m_shapes.GetNextShape(pos));
        ASSERT_NE(circle, nullptr) << level;
        EXPECT_EQ(circle->Direction(), kCircleClockwise);
    });
}

// ---- rebuild ---------------------------------------------------------------------------------

TEST(ArcRebuild, SweepDirectionAndExtent)
{
    const CShapePen pen = Plain();
    CArc quarter(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, 1), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_NEAR(quarter.Sweep(), kHalfPi, 1e-12);
    EXPECT_TRUE(quarter.StoredExtent().Equals(CDRect(0, 1, 1, 0)));
    CArc rest(CDPoint(0, 0), CDPoint(1, 0), CDPoint(0, 1), kArcClockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_NEAR(rest.Sweep(), kTwoPi - kHalfPi, 1e-12);
    EXPECT_TRUE(rest.StoredExtent().Equals(CDRect(-1, 1, 1, -1)));

    // Across the +x axis the extent reaches the circle's right side, not only the end points.
    CArc across = Arc(5, 5, 2, -0.1 * 180 / kPi, 0.2 * 180 / kPi);
    EXPECT_DOUBLE_EQ(across.StoredExtent().right, 7.0);
    EXPECT_LT(across.StoredExtent().left, 7.0);
    EXPECT_GT(across.StoredExtent().left, 6.9);

    // The four end-tangent directions; each is brought into [0, 2pi).
    EXPECT_NEAR(quarter.GetStartAngle(), kHalfPi, 1e-12);
    EXPECT_NEAR(quarter.GetStartAngleBack(), kThreeHalfPi, 1e-12);
    EXPECT_NEAR(quarter.GetEndAngle(), kPi, 1e-9);
    EXPECT_NEAR(quarter.GetEndAngleBack(), 0.0, 1e-9);
    EXPECT_NEAR(rest.GetStartAngle(), kThreeHalfPi, 1e-12);
    EXPECT_NEAR(rest.GetEndAngle(), 0.0, 1e-9);
}

TEST(ArcRebuild, EqualEndsMakeADegenerateArcNotACircle)
{
    const CShapePen pen = Plain();
    CArc arc(CDPoint(0, 0), CDPoint(3, 4), CDPoint(3 + 5e-7, 4 - 5e-7), kArcAnticlockwise, &pen, nullptr, kArcPie, 1);
    EXPECT_TRUE(arc.IsDegenerate());
    EXPECT_EQ(arc.End().x, 3.0);   // set onto the start exactly
    EXPECT_TRUE(arc.StoredExtent().Equals(CDRect(3, 4, 3, 4)));
    EXPECT_EQ(arc.GetStartAngle(), kNoAngle);
    EXPECT_EQ(arc.GetEndAngleBack(), kNoAngle);
    EXPECT_EQ(arc.ClosingShape(), nullptr);
    EXPECT_EQ(arc.GetLength(), 0.0);
    // A radius below the tolerance is degenerate too.
    CArc tiny(CDPoint(0, 0), CDPoint(1e-7, 0), CDPoint(0, 1e-7), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_TRUE(tiny.IsDegenerate());
}

TEST(ArcRebuild, OpenArcsDropTheirBrushClosedOnesGiveItToTheClosingPath)
{
    WithClosingPaths paths;
    const CShapePen pen = Plain();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 255, 0));
    CArc open = Arc(0, 0, 2, 0, 90, kArcOpen, pen, &solid);
    EXPECT_TRUE(open.GetBrush().IsEmpty());
    EXPECT_EQ(open.ClosingShape(), nullptr);
    EXPECT_FALSE(open.IsFilled());

    CArc pie = Arc(10, 10, 2, 0, 90, kArcPie, pen, &solid);
    ASSERT_NE(pie.ClosingShape(), nullptr);
    auto* path = static_cast<ClosingPath*>(pie.ClosingShape());
    EXPECT_TRUE(path->IsClosed());
    EXPECT_TRUE(pie.IsFilled());
    EXPECT_EQ(path->m_segments.GetCount(), 3);   // the open arc, end to centre, centre to start
    // The pie's extent is its path's, and holds the centre.
    EXPECT_TRUE(pie.StoredExtent().Equals(path->StoredExtent()));
    EXPECT_TRUE(pie.StoredExtent().Equals(CDRect(10, 12, 12, 10)));

    CArc chord = Arc(10, 10, 2, 0, 90, kArcChord, pen, &solid);
    ASSERT_NE(chord.ClosingShape(), nullptr);
    EXPECT_EQ(static_cast<ClosingPath*>(chord.ClosingShape())->m_segments.GetCount(), 2);

    // A copy keeps the fill; the copy's closing path is its own.
    std::unique_ptr<CArc> copy(static_cast<CArc*>(pie.Duplicate()));
    ASSERT_NE(copy->ClosingShape(), nullptr);
    EXPECT_NE(copy->ClosingShape(), pie.ClosingShape());
    EXPECT_TRUE(copy->IsFilled());
    std::unique_ptr<CShape> blank(pie.CreateCopy(TRUE));
    EXPECT_TRUE(blank->GetBrush().IsEmpty());
    EXPECT_EQ(static_cast<CArc*>(blank.get())->ClosingShape(), nullptr);
}

TEST(ArcRebuild, WithoutPathsAChordKeepsItsOwnExtent)
{
    // A build without paths.
    CArc pie = [] {
        ScopedShapeMakers none(nullptr, nullptr);
        return Arc(10, 10, 2, 0, 90, kArcPie);
    }();
    EXPECT_EQ(pie.ClosingShape(), nullptr);
    EXPECT_TRUE(pie.StoredExtent().Equals(CDRect(10, 12, 12, 10)));
}

TEST(ArcRebuild, SelectMinorArcAndNormalise)
{
    const CShapePen pen = Plain();
    // Exactly half a turn: only the minor choice turns it round.
    CArc half(CDPoint(0, 0), CDPoint(1, 0), CDPoint(-1, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_NEAR(half.Sweep(), kPi, 1e-9);
    half.SelectMinorArc(FALSE);
    EXPECT_EQ(half.Direction(), kArcAnticlockwise);
    half.SelectMinorArc(TRUE);
    EXPECT_EQ(half.Direction(), kArcClockwise);
    EXPECT_NEAR(half.Sweep(), kPi, 1e-9);

    CArc major = Arc(0, 0, 1, 0, 270);
    major.SelectMinorArc(TRUE);
    EXPECT_EQ(major.Direction(), kArcClockwise);
    EXPECT_NEAR(major.Sweep(), kHalfPi, 1e-9);

    // A chord longer than the diameter: the radius becomes half the chord, centred on it.
    CArc stretched(CDPoint(0, 1), CDPoint(0, 0), CDPoint(10, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    stretched.Normalise(TRUE, nullptr);
    EXPECT_NEAR(stretched.Centre().x, 5.0, 1e-9);
    EXPECT_NEAR(stretched.Centre().y, 0.0, 1e-9);
    EXPECT_NEAR(stretched.Radius(), 5.0, 1e-9);
    EXPECT_EQ(stretched.Start().x, 0.0);
    // An end off the circle: the centre moves to the nearer of the two fitting centres.
    CArc off(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 6), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    off.Normalise(TRUE, nullptr);
    EXPECT_NEAR(off.Centre().Distance(CDPoint(5, 0)), 5.0, 1e-9);
    EXPECT_NEAR(off.Centre().Distance(CDPoint(0, 6)), 5.0, 1e-9);
    EXPECT_LT(off.Centre().Distance(CDPoint(0, 0)), 1.5);   // the other centre lies beyond (5, 6)
}

TEST(ArcConstruct, AngleFormsPlaceTheEnds)
{
    const CShapePen pen = Plain();
    // Centre, start and a sweep in degrees, clockwise.
    CArc bySweep(CDPoint(1, 1), CDPoint(3, 1), 90.0, kArcClockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_NEAR(bySweep.End().x, 1.0, 1e-9);
    EXPECT_NEAR(bySweep.End().y, -1.0, 1e-9);
    // From the start point: the centre lies the radius back along the start angle.
    CArc fromStart(CDPoint(2, 0), FALSE, 2.0, 0.0, 180.0, kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    EXPECT_NEAR(fromStart.Centre().x, 0.0, 1e-12);
    EXPECT_NEAR(fromStart.End().x, -2.0, 1e-9);
    // The copy constructor rebuilds.
    CArc copy(bySweep);
    EXPECT_EQ(copy.Sweep(), bySweep.Sweep());
    EXPECT_TRUE(copy.StoredExtent().Equals(bySweep.StoredExtent()));
}
