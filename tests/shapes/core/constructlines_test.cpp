#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapeids.h"
#include "testshapes.h"

namespace {
// A circle that answers the queries the construction lines are built from.
class CRound : public CExtentShape {
public:
    CRound(CDPoint c, double r) : m_c(c), m_r(r) { Recalc(); }
    void ApplyTransformParams(CTransformParams*) override
    {
        m_storedExtent = CDRect(m_c.x - m_r, m_c.y + m_r, m_c.x + m_r, m_c.y - m_r);
        RecalcDisplayExtent();
    }
    CDPoint At(double a) const { return CDPoint(m_c.x + m_r * std::cos(a), m_c.y + m_r * std::sin(a)); }
    BOOL NearestPoint(const CDPoint& p, CDPoint* nearest, double* best, CIntersectParams*) override
    {
        const double d = p.Distance(m_c);
        if (d < 1e-12)
            return FALSE;
        *nearest = At(std::atan2(p.y - m_c.y, p.x - m_c.x));
        *best = std::fabs(d - m_r);
        return TRUE;
    }
    BOOL NearestPointForLocate(const CDPoint& p, CDPoint* nearest, double* best, CIntersectParams* ctx) override
    {
        return NearestPoint(p, nearest, best, ctx);
    }
    // The radius through the nearest point, also for a point on the circle.
    BOOL MakeLineToNearest(const CDPoint& p, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx) override
    {
        double best = 0.0;
        CDPoint nearest;
        if (!NearestPoint(p, &nearest, &best, ctx) || !line->SetTwoPoints(m_c, nearest))
            return FALSE;
        if (foot)
            *foot = nearest;
        return TRUE;
    }
    // The tangent point from p on the side of the second point.
    BOOL GetTangentPointFrom(const CDPoint& p, const CDPoint& second, CDPoint* tangentPoint, CIntersectParams*) override
    {
        const double d = p.Distance(m_c);
        if (d < m_r - 1e-9)
            return FALSE;
        const double base = std::atan2(p.y - m_c.y, p.x - m_c.x);
        const double spread = std::acos(std::min(1.0, m_r / d));
        const CDPoint t1 = At(base + spread);
        const CDPoint t2 = At(base - spread);
        *tangentPoint = t1.Distance(second) <= t2.Distance(second) ? t1 : t2;
        return TRUE;
    }
    // The radius at the angle.
    BOOL MakeLineAtAngle(double degrees, CFreeLine* line) override
    {
        return line->SetTwoPoints(m_c, At(degrees * 3.1415926535 / 180.0));
    }
    // The tangent at the point of the circle at the angle.
    BOOL MakeTangentAtAngle(double degrees, CFreeLine* line, CDPoint* touching, CIntersectParams*) override
    {
        const double a = degrees * 3.1415926535 / 180.0;
        *touching = At(a);
        CFreeLine radius(m_c, a, 0);
        radius.MakePerpendicularThrough(*touching, *line);
        return TRUE;
    }
    CDPoint m_c;
    double m_r;
};

// The line output of a construction as a test line.
struct Segment {
    CDPoint a, b;
};
Segment Ends(const TestLine& line) { return {line.m_a, line.m_b}; }
}  // namespace

TEST(ConstructionLines, LinesFromTheNearestPoint)
{
    CRound round(CDPoint(0, 0), 5);
    TestLine out(CDPoint(0, 0), CDPoint(0, 0));

    // Normal from a point: from the circle out to the point, or back with the flag.
    CIntersectParams ctx;
    ASSERT_TRUE(round.MakeNormalLineFromPoint(CDPoint(8, 0), &out, FALSE, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(CDPoint(5, 0)));
    EXPECT_TRUE(Ends(out).b.Equals(CDPoint(8, 0)));
    ASSERT_TRUE(round.MakeNormalLineFromPoint(CDPoint(8, 0), &out, TRUE, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(CDPoint(8, 0)));
    // A point on the shape gives no line.
    EXPECT_FALSE(round.MakeNormalLineFromPoint(CDPoint(0, 5), &out, FALSE, &ctx));

    // A line of a length along the normal, towards the located point; on a tie the positive way.
    ASSERT_TRUE(round.MakeLineAtAngleThrough(2.0, CDPoint(0, 9), &out, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(CDPoint(0, 5)));
    EXPECT_TRUE(Ends(out).b.Equals(CDPoint(0, 7)));
    ASSERT_TRUE(round.MakeLineAtAngleThrough(2.0, CDPoint(0, 1), &out, &ctx));
    EXPECT_TRUE(Ends(out).b.Equals(CDPoint(0, 3)));

    // At an angle: from the circle to the radius line's point nearest the located point.
    ASSERT_TRUE(round.MakeLineAtAngleToShape(0.0, CDPoint(9, 3), &out, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(CDPoint(5, 0)));
    EXPECT_TRUE(Ends(out).b.Equals(CDPoint(9, 0)));
}

TEST(ConstructionLines, LinesFromTangentPoints)
{
    CRound round(CDPoint(0, 0), 5);
    TestLine out(CDPoint(0, 0), CDPoint(0, 0));
    CIntersectParams ctx;
    const CDPoint p(10, 0);
    const CDPoint upper(3, 5);

    ASSERT_TRUE(round.MakeLineToTangentPoint(p, upper, &out, TRUE, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(p));
    EXPECT_NEAR(Ends(out).b.Distance(CDPoint(0, 0)), 5.0, 1e-9);
    EXPECT_GT(Ends(out).b.y, 0.0);
    // Radius and tangent meet at a right angle.
    const CDPoint t = Ends(out).b;
    EXPECT_NEAR(t.x * (p.x - t.x) + t.y * (p.y - t.y), 0.0, 1e-9);

    // The tangent line at an angle runs from the touching point to the point of the tangent
    // nearest the located point.
    ASSERT_TRUE(round.MakeTangentLineAtAngle(90.0, CDPoint(4, 9), 0, &out, &ctx));
    EXPECT_TRUE(Ends(out).a.Equals(CDPoint(0, 5)));
    EXPECT_NEAR(Ends(out).b.x, 4.0, 1e-6);
    EXPECT_NEAR(Ends(out).b.y, 5.0, 1e-6);

    // A line of a length along the tangent at the tangent point, towards the located point.
    ASSERT_TRUE(round.MakeLineAtDistance(3.0, CDPoint(0, 10), CDPoint(4, 3), &out, &ctx));
    EXPECT_NEAR(Ends(out).a.Distance(Ends(out).b), 3.0, 1e-9);

    // The infinite tangent through a point on the circle is the tangent there.
    CFreeLine tangent(0);
    ASSERT_TRUE(round.MakeTangentFreeLine(CDPoint(5, 0), CDPoint(5, 1), &tangent, &ctx));
    EXPECT_NEAR(tangent.SideOfCDPoint(CDPoint(5, 40)), 0.0, 1e-9);
    // From a point inside there is none.
    EXPECT_FALSE(round.MakeTangentFreeLine(CDPoint(1, 0), CDPoint(5, 1), &tangent, &ctx));
}

TEST(ConstructionLines, LinesOfALengthAtTheNearestPoint)
{
    TestLine base(CDPoint(0, 0), CDPoint(10, 0), 4);
    TestLine* lines[2] = {nullptr, nullptr};
    int count = -1;
    int message = -1;
    base.MakeNormalLineAt(3.0, CDPoint(4, 2), CShapePen(), CShapeBrush(), AsCoreLines(lines), &count, &message, nullptr);
    ASSERT_EQ(count, 2);
    std::unique_ptr<TestLine> first(lines[0]), second(lines[1]);
    EXPECT_EQ(message, 0);
    EXPECT_TRUE(first->m_a.Equals(CDPoint(4, 0)));
    EXPECT_NEAR(std::fabs(first->m_b.y), 3.0, 1e-9);
    EXPECT_NEAR(first->m_b.y, -second->m_b.y, 1e-9);
    EXPECT_EQ(first->GetLayer(), 4);

    base.MakeTangentLineAt(3.0, CDPoint(4, 2), CShapePen(), CShapeBrush(), AsCoreLines(lines), &count, &message, nullptr);
    ASSERT_EQ(count, 2);
    std::unique_ptr<TestLine> third(lines[0]), fourth(lines[1]);
    EXPECT_NEAR(third->m_b.y, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(third->m_b.x - 4.0), 3.0, 1e-9);

    // A shape without a nearest point reports it and makes nothing.
    CShape bare;
    bare.MakeTangentLineAt(3.0, CDPoint(4, 2), CShapePen(), CShapeBrush(), AsCoreLines(lines), &count, &message, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message, IDS_TANGENT_UNDEFINED);
}

TEST(ConstructionLines, LineWithShapeDispatchesOnTheOutputKind)
{
    CRound round(CDPoint(0, 0), 5);
    TestLine line(CDPoint(0, 0), CDPoint(0, 0));
    EXPECT_TRUE(round.MakeLineWithShape(CDPoint(9, 0), &line, FALSE));
    EXPECT_TRUE(line.m_a.Equals(CDPoint(5, 0)));
    CFreeLine free(0);
    EXPECT_TRUE(round.MakeLineWithShape(CDPoint(0, 9), &free, FALSE));
    EXPECT_NEAR(free.SideOfCDPoint(CDPoint(0, -30)), 0.0, 1e-9);
    CRound other(CDPoint(1, 1), 1);
    EXPECT_FALSE(round.MakeLineWithShape(CDPoint(9, 0), &other, FALSE));
    EXPECT_TRUE(round.MakeLineWithShapeTangent(CDPoint(10, 0), CDPoint(3, 5), &line, FALSE));
    EXPECT_TRUE(line.m_b.Equals(CDPoint(10, 0)));
}

TEST(ConstructionLines, TrimLinesBetweenKeepsTheStretchBetweenTheShapes)
{
    TestLine left(CDPoint(0, -10), CDPoint(0, 10));
    TestLine right(CDPoint(10, -10), CDPoint(10, 10));
    auto candidates = [] {
        return std::vector<TestLine*>{new TestLine(CDPoint(-5, 1), CDPoint(15, 1)),    // crosses both
                                   new TestLine(CDPoint(-5, 50), CDPoint(15, 50)),  // misses both
                                   new TestLine(CDPoint(-5, 2), CDPoint(5, 2))};    // misses the right
    };
    auto lines = candidates();
    int count = 3;
    int message = 0;
    left.TrimLinesBetween(&right, CDPoint(0, 0), CDPoint(10, 0), CShapePen(), CShapeBrush(), AsCoreLines(lines.data()), &count,
                          &message, FALSE);
    ASSERT_EQ(count, 1);
    std::unique_ptr<TestLine> kept(lines[0]);
    EXPECT_TRUE(kept->m_a.Equals(CDPoint(0, 1)));
    EXPECT_TRUE(kept->m_b.Equals(CDPoint(10, 1)));
    EXPECT_EQ(message, 0);

    // Every candidate missing: "Misses located objects".
    auto missing = std::vector<TestLine*>{new TestLine(CDPoint(-5, 50), CDPoint(15, 50))};
    count = 1;
    left.TrimLinesBetween(&right, CDPoint(0, 0), CDPoint(10, 0), CShapePen(), CShapeBrush(), AsCoreLines(missing.data()), &count,
                          &message, FALSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message, IDS_MISSES_LOCATED);

    // Two shapes meeting where the candidate crosses them: a single point is no line.
    TestLine rising(CDPoint(-10, -10), CDPoint(10, 10));
    TestLine falling(CDPoint(-10, 10), CDPoint(10, -10));
    auto atJoin = std::vector<TestLine*>{new TestLine(CDPoint(-5, 0), CDPoint(5, 0))};
    count = 1;
    rising.TrimLinesBetween(&falling, CDPoint(0, 0), CDPoint(0, 0), CShapePen(), CShapeBrush(), AsCoreLines(atJoin.data()), &count,
                              &message, TRUE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(message, IDS_SINGLE_POINT_NOT_ALLOWED);
}

TEST(ConstructionLines, KeepLinesMeetingAndSeparatedPoints)
{
    TestLine wall(CDPoint(0, -10), CDPoint(0, 10));
    std::vector<TestLine*> lines{new TestLine(CDPoint(-5, 50), CDPoint(5, 50)), new TestLine(CDPoint(-5, 1), CDPoint(5, 1))};
    int count = 2;
    int message = 0;
    wall.KeepLinesMeeting(AsCoreLines(lines.data()), &count, &message);
    ASSERT_EQ(count, 1);
    std::unique_ptr<TestLine> kept(lines[0]);
    EXPECT_TRUE(kept->m_a.Equals(CDPoint(-5, 1)));
    EXPECT_EQ(message, 0);

    CFreeLine axis(0.0, 1.0, 0.0, 0);   // y = 0
    EXPECT_TRUE(axis.SeparatesPoints(CDPoint(0, 1), CDPoint(3, -2), nullptr));
    EXPECT_FALSE(axis.SeparatesPoints(CDPoint(0, 1), CDPoint(3, 2), nullptr));
    EXPECT_FALSE(axis.SeparatesPoints(CDPoint(0, 0), CDPoint(3, -2), nullptr));
}
