// Cutting and building arcs: Delete Part, trims, the merge across a deleted node, pieces
// between two points, explode, and the arcs from two points with an angle or a tangent, three
// points, offsets and construction lines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/geomconst.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/freeline.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

namespace {

struct Owned : CShapeList {
    ~Owned() override { DeleteAll(); }
};

CLine* NewEditLine(double x1, double y1, double x2, double y2)
{
    const CShapePen pen = Plain();
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
}

const CArc* ArcAt(const CShapeList& list, int index)
{
    POSITION pos = list.GetHeadPosition();
    const CShape* shape = nullptr;
    for (int i = 0; i <= index && pos; ++i)
        shape = list.GetNextShape(pos);
    return dynamic_cast<const CArc*>(shape);
}

}  // namespace

TEST(ArcCut, DeletePartBetweenTheCrossingsRoundThePick)
{
    RegisterShapeKinds();
    // A half circle of radius 10 crossed by the y axis at its top.
    CArc arc = Arc(0, 0, 10, 0, 180);
    Owned cutters, pieces;
    cutters.AddShape(NewEditLine(0, 0, 0, 20));
    // Picked between the crossing and the end: the start half stays.
    ASSERT_TRUE(arc.DeletePart(CDPoint(-8, 6), &cutters, &pieces, nullptr));
    ASSERT_EQ(pieces.GetCount(), 1);
    EXPECT_EQ(ArcAt(pieces, 0)->Start().x, 10.0);
    EXPECT_NEAR(ArcAt(pieces, 0)->End().y, 10.0, 1e-9);
    EXPECT_NEAR(ArcAt(pieces, 0)->Sweep(), kHalfPi, 1e-9);
    // Nothing crossing: nothing is added.
    Owned none, nothingLeft;
    EXPECT_FALSE(arc.DeletePart(CDPoint(-8, 6), &none, &nothingLeft, nullptr));
    EXPECT_EQ(nothingLeft.GetCount(), 0);
    // A crossing at an end does not cut.
    Owned atEnd, kept;
    atEnd.AddShape(NewEditLine(10, -5, 10, 5));
    EXPECT_FALSE(arc.DeletePart(CDPoint(0, 10), &atEnd, &kept, nullptr));
}

TEST(ArcCut, APieceAfterACutContinuesTheDashes)
{
    RegisterShapeKinds();
    const CShapePen dashed(5, 0.0, 4.0, 0, 10);
    CArc arc = Arc(0, 0, 10, 0, 180, kArcOpen, dashed);
    Owned cutters, pieces;
    cutters.AddShape(NewEditLine(0, 0, 0, 20));
    ASSERT_TRUE(arc.DeletePart(CDPoint(8, 6), &cutters, &pieces, nullptr));
    const CArc* rest = ArcAt(pieces, 0);
    ASSERT_NE(rest, nullptr);
    EXPECT_NEAR(rest->Start().y, 10.0, 1e-9);
    EXPECT_EQ(rest->GetPenFlag(), arc.TestPointOnOutline(rest->Start(), 0));
    EXPECT_EQ(rest->GetPenFlag(), DashPhaseAt(dashed, 10 * kHalfPi));
}

TEST(ArcCut, TrimsCountEndHitsAndCutAtTheNearestCrossing)
{
    RegisterShapeKinds();
    CArc arc = Arc(0, 0, 10, 0, 180);
    Owned cutters;
    cutters.AddShape(NewEditLine(0, 0, 0, 20));
    cutters.AddShape(NewEditLine(-10, 0, -10, 5));   // at the end
    cutters.AddShape(NewEditLine(0, 0, 20, 20));     // at 45 degrees
    int atStart = 0, atEnd = 0;
    Owned first;
    ASSERT_TRUE(arc.ExtendToShape(&cutters, &first, nullptr, &atStart, &atEnd));
    EXPECT_NEAR(ArcAt(first, 0)->StartAngle(), kPi / 4, 1e-9);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(atStart, 0);
    Owned last;
    ASSERT_TRUE(arc.ExtendToShapeBoth(&cutters, &last, nullptr, nullptr, nullptr));
    EXPECT_NEAR(ArcAt(last, 0)->Sweep(), kHalfPi, 1e-9);
}

TEST(ArcCut, MergeAcrossADeletedNode)
{
    CArc arc = Arc(0, 0, 10, 0, 90);
    std::unique_ptr<CLine> line(NewEditLine(0, 10, -10, 0));
    CShape* merged = nullptr;
    ASSERT_EQ(arc.ExtendTo(line.get(), CDPoint(0, 10), 0, &merged), 1);
    std::unique_ptr<CShape> owner(merged);
    const auto* joined = dynamic_cast<const CArc*>(merged);
    ASSERT_NE(joined, nullptr);
    EXPECT_NEAR(joined->Radius(), 10.0, 1e-9);
    EXPECT_NEAR(joined->Sweep(), kPi, 1e-9);
    // A line going on into the arc: the arc through the line's ends and the arc's end.
    std::unique_ptr<CLine> into(NewEditLine(0, -10, 10, 0));
    ASSERT_TRUE(into->ExtendTo(&arc, CDPoint(10, 0), 0, &merged));
    std::unique_ptr<CShape> bentOwner(merged);
    const auto* bentJoin = dynamic_cast<const CArc*>(merged);
    ASSERT_NE(bentJoin, nullptr);
    EXPECT_NEAR(bentJoin->Centre().Distance(CDPoint(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(bentJoin->Sweep(), kPi, 1e-9);
    // Collinear: a line.
    const CShapePen pen = Plain();
    CArc flat(CDPoint(0, -100), CDPoint(0, 0), CDPoint(1e-9, 0), kArcAnticlockwise, &pen, nullptr, kArcOpen, 1);
    std::unique_ptr<CLine> straight(NewEditLine(0, 0, 5, 0));
    CArc bent = Arc(0, 0, 10, 0, 90);
    std::unique_ptr<CLine> away(NewEditLine(3, 3, 4, 4));
    EXPECT_EQ(bent.ExtendTo(away.get(), CDPoint(0, 10), 0, &merged), 0);   // not meeting
    EXPECT_EQ(merged, nullptr);
}

TEST(ArcCut, PiecesBetweenPointsAndDashes)
{
    CArc half = Arc(0, 0, 10, 0, 180);
    CDPoint a, b;
    half.PointAtDistance(10 * kPi * 0.25, &a, nullptr, nullptr);
    half.PointAtDistance(10 * kPi * 0.5, &b, nullptr, nullptr);
    std::unique_ptr<CShape> piece(half.MakePieceBetween(a, 0, 0.25, b, 0, 0.5));
    ASSERT_NE(dynamic_cast<CArc*>(piece.get()), nullptr);
    EXPECT_NEAR(static_cast<CArc*>(piece.get())->Sweep(), kPi / 4, 1e-9);
    EXPECT_EQ(half.MakePieceBetween(b, 0, 0.5, a, 0, 0.25), nullptr);
    EXPECT_EQ(half.MakePieceBetween(a, 0, 0.25, a, 0, 0.25), nullptr);

    // Even dashes of a 10 mm pattern on an arc 25 mm long: dashes of 5, the last one cut short.
    CLineTypeList types;
    types.m_nextId = 5;   // the id the pen names
    auto* type = new CLineType;
    type->m_id = 5;
    type->m_count = 2;
    type->m_lengths[0] = 64;
    type->m_lengths[1] = 64;
    types.Add(type);
    const double r = 25.0 / kPi;
    CArc dashed = Arc(0, 0, r, 0, 180, kArcOpen, CShapePen(5, 0.0, 10.0, 0, 0));
    CExplodeSettings settings;
    settings.lineStyles = TRUE;
    settings.lineTypes = &types;
    Owned dashes;
    EXPECT_EQ(dashed.Explode(&dashes, &settings, nullptr), 3);
    EXPECT_NEAR(ArcAt(dashes, 0)->GetLength(), 5.0, 1e-9);
    EXPECT_NEAR(ArcAt(dashes, 2)->End().x, dashed.End().x, 1e-9);
    EXPECT_TRUE(ArcAt(dashes, 0)->GetPen().IsPlain());
    // A pattern length that cannot be walked, and the plain pen: not exploded.
    CArc tiny = Arc(0, 0, r, 0, 180, kArcOpen, CShapePen(5, 0.0, 1e-7, 0, 0));
    EXPECT_EQ(tiny.Explode(&dashes, &settings, nullptr), -1);
    EXPECT_EQ(Arc(0, 0, r, 0, 180).Explode(&dashes, &settings, nullptr), -1);
    types.DeleteAll();
}

TEST(ArcBuild, TwoPointsAndAnAngle)
{
    CArc arc(kArcAnticlockwise, nullptr, nullptr, kArcOpen, 1);
    ASSERT_TRUE(arc.SetFromTwoPointsAndAngle(CDPoint(0, 0), CDPoint(10, 0), kPi, kArcAnticlockwise));
    EXPECT_NEAR(arc.Radius(), 5.0, 1e-6);
    EXPECT_NEAR(arc.Centre().x, 5.0, 1e-6);
    // Four radians: the centre whose sweep comes nearer wins.
    ASSERT_TRUE(arc.SetFromTwoPointsAndAngle(CDPoint(0, 0), CDPoint(10, 0), 4.0, kArcAnticlockwise));
    EXPECT_NEAR(arc.Sweep(), 4.0, 1e-6);
    // A zero angle keeps the ends and direction it was given.
    EXPECT_FALSE(arc.SetFromTwoPointsAndAngle(CDPoint(1, 1), CDPoint(2, 2), 0.0, kArcClockwise));
    EXPECT_EQ(arc.End().x, 2.0);
    EXPECT_EQ(arc.Direction(), kArcClockwise);

    // Two points and no tangent: the anticlockwise half circle on the chord.
    CArc half(kArcAnticlockwise, nullptr, nullptr, kArcOpen, 1);
    ASSERT_TRUE(half.FromPointsAndTangent(CDPoint(0, 0), CDPoint(4, 0), kNoAngle, kArcSegmentFirst));
    EXPECT_NEAR(half.Centre().x, 2.0, 1e-12);
    EXPECT_NEAR(half.Sweep(), kPi, 1e-9);
    EXPECT_FALSE(half.FromPointsAndTangent(CDPoint(0, 0), CDPoint(4, 0), kNoAngle, 1));
    // With a tangent the centre lies on the normal at the first point; the direction follows
    // the side of the tangent the centre's view of the first point lies on.
    ASSERT_TRUE(half.FromPointsAndTangent(CDPoint(0, 0), CDPoint(4, 0), kHalfPi, kArcSegmentSecond));
    EXPECT_NEAR(half.Centre().x, 2.0, 1e-12);
    EXPECT_EQ(half.Direction(), kArcAnticlockwise);
    ASSERT_TRUE(half.FromPointsAndTangent(CDPoint(0, 0), CDPoint(4, 0), kThreeHalfPi, kArcSegmentSecond));
    EXPECT_EQ(half.Direction(), kArcClockwise);
    // A tangent along the chord has no centre.
    EXPECT_FALSE(half.FromPointsAndTangent(CDPoint(0, 0), CDPoint(4, 0), 0.0, kArcSegmentFirst));

    CArc three(kArcAnticlockwise, nullptr, nullptr, kArcOpen, 1);
    ASSERT_TRUE(three.FromTwoPoints(CDPoint(1, 0), CDPoint(0, 1), CDPoint(-1, 0)));
    EXPECT_NEAR(three.Sweep(), kPi, 1e-9);
    EXPECT_EQ(three.Direction(), kArcAnticlockwise);
    EXPECT_FALSE(three.FromTwoPoints(CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2)));
}

TEST(ArcBuild, OffsetsAndConstructionLines)
{
    CArc arc = Arc(0, 0, 10, 0, 90);
    std::unique_ptr<CShape> inner(arc.MakeOffsetOnSide(3, 0, FALSE, kLayerAny));
    ASSERT_NE(dynamic_cast<CArc*>(inner.get()), nullptr);
    EXPECT_NEAR(static_cast<CArc*>(inner.get())->Radius(), 7.0, 1e-9);
    EXPECT_NEAR(static_cast<CArc*>(inner.get())->Sweep(), kHalfPi, 1e-9);
    std::unique_ptr<CShape> outer(arc.MakeOffsetOnSide(3, 1, FALSE, 4));
    EXPECT_NEAR(static_cast<CArc*>(outer.get())->Radius(), 13.0, 1e-9);
    EXPECT_EQ(outer->GetLayer(), 4);
    std::unique_ptr<CShape> centre(arc.MakeOffsetOnSide(10, 0, FALSE, kLayerAny));
    EXPECT_NE(dynamic_cast<CSinglePoint*>(centre.get()), nullptr);
    EXPECT_EQ(arc.MakeOffsetOnSide(12, 0, FALSE, kLayerAny), nullptr);

    // The radial line at 225 degrees points into the gap: the opposite one lies on the arc.
    CFreeLine line;
    ASSERT_TRUE(arc.MakeLineAtAngle(225, &line));
    EXPECT_NEAR(line.DistanceTo(CDPoint(0, 0), nullptr, FALSE), 0.0, 1e-9);
    EXPECT_FALSE(Arc(0, 0, 10, 0, 45).MakeLineAtAngle(100, &line));
    CDPoint touch(0, 0);
    ASSERT_TRUE(arc.MakeTangentAtAngle(135, &line, &touch, nullptr));
    EXPECT_NEAR(touch.x, 10 * std::cos(kPi / 4), 1e-9);
    CDPoint tangentPoint;
    ASSERT_TRUE(arc.GetTangentPointFrom(CDPoint(20, 0), CDPoint(0, 0), &tangentPoint, nullptr));
    EXPECT_NEAR(tangentPoint.Distance(CDPoint(5, 10 * std::sin(kPi / 3))), 0.0, 1e-9);
}

TEST(ArcBuild, NormalsAreKeptOnlyWhereTheyMeetTheArc)
{
    RegisterShapeKinds();
    CArc arc = Arc(0, 0, 2, 0, 90);
    auto normals = [&](CShape* other) {
        CFreeLine* lines[4] = {};
        int count = 0, message = 0;
        arc.NormalBetween(other, CDPoint(1, 1), CDPoint(0, 0), lines, &count, &message);
        for (int i = 0; i < count; ++i)
            delete lines[i];
        return std::pair{count, message};
    };
    // A line running at 45 degrees below the arc: its normal through the centre runs at 135
    // degrees and meets the circle only in the arc's gap.
    std::unique_ptr<CLine> slant(NewEditLine(5, -5, 15, 5));
    EXPECT_EQ(normals(slant.get()), (std::pair{0, static_cast<int>(IDS_MISSES_LOCATED)}));
    // A line across the other diagonal: the normal at 45 degrees meets the arc.
    std::unique_ptr<CLine> across(NewEditLine(5, 0, 0, 5));
    EXPECT_EQ(normals(across.get()).first, 1);
    // Against another arc both must be met: concentric circles' normal through the picks.
    CArc other = Arc(5, 5, 1, 180, 90);
    EXPECT_EQ(normals(&other).first, 1);
    CArc away = Arc(5, 5, 1, 90, 90);
    EXPECT_EQ(normals(&away), (std::pair{0, static_cast<int>(IDS_MISSES_LOCATED)}));
}

// Lines of a length and angle start where the circle's normal (tangent) has that direction; the
// arc keeps those that meet it, the Through forms the one that starts nearer the point.
TEST(ArcBuild, LinesOfLengthAndAngleStartOnTheArc)
{
    CArc arc = Arc(0, 0, 10, 0, 90);
    const CShapePen pen = Plain();
    const CShapeBrush none;
    struct Case {
        const char* what;
        bool tangent, through;
        double angle;
        CDPoint pick;
        int count, message;
        CDPoint start;
    };
    const double r = 10 / std::sqrt(2.0);
    const Case cases[] = {
        // Normal at 45: from (r, r) on the arc; the one from (-r, -r) stops short of it.
        {"normal", false, false, 45, CDPoint(), 1, 0, CDPoint(r, r)},
        // Tangent at 0: from (0, 10), the arc's end; the one from (0, -10) misses.
        {"tangent", true, false, 0, CDPoint(), 1, 0, CDPoint(0, 10)},
        // Normal at 135: both lines start off the arc and stop short of it.
        {"missing", false, false, 135, CDPoint(), 0, static_cast<int>(IDS_MISSES_LOCATED), CDPoint()},
        // Normal at 0 with length 30: both meet the arc; the one from (10, 0) starts nearer.
        {"through", false, true, 0, CDPoint(9, 1), 1, 0, CDPoint(10, 0)},
    };
    for (const Case& c : cases) {
        CLine* lines[2] = {};
        int count = 0, message = 0;
        const double length = c.through ? 30 : 3;
        if (c.through)
            arc.NormalThroughPoint(length, c.angle, c.pick, pen, none, lines, &count, &message);
        else if (c.tangent)
            arc.TangentFromPoint(length, c.angle, pen, none, lines, &count, &message);
        else
            arc.NormalFromPoint(length, c.angle, pen, none, lines, &count, &message);
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        if (count == 1) {
            EXPECT_NEAR(lines[0]->Start().Distance(c.start), 0.0, 1e-9) << c.what;
        }
        for (int i = 0; i < count; ++i)
            delete lines[i];
    }
    // A degenerate arc makes nothing and says nothing.
    CArc point = Arc(0, 0, 0, 0, 90);
    CLine* lines[2] = {};
    int count = 0, message = 0;
    point.NormalFromPoint(3, 0, pen, none, lines, &count, &message);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message, 0);
}

TEST(ArcBuild, MarksAtAngleStepsFromTheNearerEnd)
{
    CArc arc = Arc(0, 0, 2, 10, 90);
    Owned points;
    int failed = 0;
    ASSERT_EQ(arc.MarkAngles(30, 3, CDPoint(2, 0), &points, kLayerAny, &failed), 3);
    POSITION pos = points.GetTailPosition();
    const auto* last = dynamic_cast<const CSinglePoint*>(static_cast<CShape*>(points.GetPrev(pos)));
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(CDPoint(0, 0).AngleTo(last->Point()), DegreesToRadians(100), 1e-9);
    Owned fromEnd;
    arc.MarkAngles(30, 1, CDPoint(0, 3), &fromEnd, kLayerAny, &failed);
    const auto* first = dynamic_cast<const CSinglePoint*>(fromEnd.GetNextShape(pos = fromEnd.GetHeadPosition()));
    EXPECT_NEAR(CDPoint(0, 0).AngleTo(first->Point()), DegreesToRadians(130), 1e-9);
}
