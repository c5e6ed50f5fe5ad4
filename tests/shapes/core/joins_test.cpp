#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/intersect.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

namespace {
// A segment that meets others on its supporting line, as the straight kinds do: its parameter
// runs from 0 at the start to 1 at the end, and it reaches the points in between.
class CJoinSegment : public TestLine {
public:
    CJoinSegment(CDPoint a, CDPoint b) : TestLine(a, b) {}
    CShape* CreateCopy(BOOL) const override { return new CJoinSegment(m_a, m_b); }
    // Projects p onto the segment and divides by the squared length, so (12, 0) on (0, 0)-(10, 0)
    // gives 120 / 100 = 1.2. The two ends must differ, or the divisor is zero.
    double ParameterOf(const CDPoint& p) const
    {
        const double dx = m_b.x - m_a.x, dy = m_b.y - m_a.y;
        return ((p.x - m_a.x) * dx + (p.y - m_a.y) * dy) / (dx * dx + dy * dy);
    }
    // Looks at the projection alone, so a point beside the line passes as well; the 1e-9 slack
    // keeps the ends themselves in.
    BOOL ContainsAngle(const CDPoint& p, int) override
    {
        const double t = ParameterOf(p);
        return t >= -1e-9 && t <= 1 + 1e-9;
    }
    void IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList*,
                          CIntersectParams*) override
    {
        auto* o = dynamic_cast<CJoinSegment*>(other);
        const double d1x = m_b.x - m_a.x, d1y = m_b.y - m_a.y;
        const double d2x = o->m_b.x - o->m_a.x, d2y = o->m_b.y - o->m_a.y;
        const double den = d1x * d2y - d1y * d2x;
        // Parallel lines have no corner, so the list stays empty; returning here also keeps the
        // next division away from a zero divisor.
        if (std::fabs(den) < 1e-12)
            return;
        const double t = ((o->m_a.x - m_a.x) * d2y - (o->m_a.y - m_a.y) * d2x) / den;
        const CDPoint x(m_a.x + t * d1x, m_a.y + t * d1y);
        // A corner counts once it lies within the tolerance of either end of this segment; its
        // distance from the other segment is not tested.
        if (x.Distance(m_b) > tolerance && x.Distance(m_a) > tolerance)
            return;
        auto* record = new CIntersect(x, kHitCrossing);
        record->first = {this, 1, nullptr, 0, nullptr, 0, t};
        record->second = {other, 1, nullptr, 0, nullptr, 0, o->ParameterOf(x)};
        list->AddTail(record);
    }
    CShape* MakePieceBetween(const CDPoint& a, int, double, const CDPoint& b, int, double) override
    {
        return new CJoinSegment(a, b);
    }
    void Normalise(BOOL, CShape*) override { ++m_normalised; }
    int m_normalised = 0;
};
}  // namespace

TEST(JoinEnds, EndsThatMeetAreOnlyNormalised)
{
    CJoinSegment first(CDPoint(0, 0), CDPoint(10, 0));
    CJoinSegment second(CDPoint(10, 0), CDPoint(10, 10));
    CShape* out1 = nullptr;
    CShape* out2 = nullptr;
    first.JoinEnds(&second, nullptr, nullptr, FALSE, &out1, &out2);
    EXPECT_EQ(out1, &first);
    EXPECT_EQ(out2, &second);
    EXPECT_EQ(first.m_normalised, 1);
    EXPECT_EQ(second.m_normalised, 1);
}

// The lines cross at (12, 0), which is 1.2 along the first and -0.25 along the second, so neither
// reaches it and both are rebuilt up to it.
TEST(JoinEnds, CornerBeyondBothEndsMakesTwoPieces)
{
    CJoinSegment first(CDPoint(0, 0), CDPoint(10, 0));
    CJoinSegment second(CDPoint(12, 2), CDPoint(12, 10));
    CShape* out1 = nullptr;
    CShape* out2 = nullptr;
    // With the order flag the other shape comes first.
    second.JoinEnds(&first, nullptr, nullptr, TRUE, &out1, &out2);
    // MakePieceBetween creates the pieces with new, so the test has to delete them.
    std::unique_ptr<CShape> piece1(out1), piece2(out2);
    auto* a = dynamic_cast<CJoinSegment*>(out1);
    auto* b = dynamic_cast<CJoinSegment*>(out2);
    ASSERT_TRUE(a && b && a != &first && b != &second);
    EXPECT_TRUE(a->m_a.Equals(CDPoint(0, 0)));
    EXPECT_TRUE(a->m_b.Equals(CDPoint(12, 0)));
    EXPECT_TRUE(b->m_a.Equals(CDPoint(12, 0)));
    EXPECT_TRUE(b->m_b.Equals(CDPoint(12, 10)));
    EXPECT_EQ(a->m_normalised, 1);
    // The shapes themselves are left as they were.
    EXPECT_TRUE(first.m_b.Equals(CDPoint(10, 0)));
}

TEST(JoinEnds, ShapeReachingTheCrossingTakesTheOtherOver)
{
    // The second one reaches the crossing: the first runs on to the second's end, alone.
    CJoinSegment first(CDPoint(0, 0), CDPoint(10, 0));
    // The crossing (12, 0) is at 0.5 of this segment but at 1.2 of the first.
    CJoinSegment second(CDPoint(12, -3), CDPoint(12, 3));
    CShape* out1 = nullptr;
    // Preset so that the null expected below shows that JoinEnds cleared it.
    CShape* out2 = &second;
    first.JoinEnds(&second, nullptr, nullptr, FALSE, &out1, &out2);
    EXPECT_EQ(out1, &first);
    EXPECT_EQ(out2, nullptr);
    EXPECT_TRUE(first.m_b.Equals(CDPoint(12, 3)));

    // Shapes that never meet stay as they are.
    CJoinSegment far1(CDPoint(0, 0), CDPoint(1, 0));
    // Parallel to far1, so IntersectionList records nothing.
    CJoinSegment far2(CDPoint(50, 5), CDPoint(60, 5));
    far1.JoinEnds(&far2, nullptr, nullptr, FALSE, &out1, &out2);
    EXPECT_EQ(out1, &far1);
    EXPECT_EQ(out2, &far2);
    EXPECT_TRUE(far1.m_b.Equals(CDPoint(1, 0)));
}
