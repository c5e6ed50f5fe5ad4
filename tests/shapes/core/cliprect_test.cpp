/*
 * Checks how a shape is judged against a clipping rectangle and what is then copied. EnclosesRect
 * answers 0 for a miss, 1 when the rectangle lies within the shape and -1 when the outline has to
 * be cut; CopyTransformedIfInside builds on the same three answers. The local polygon supplies the
 * rectangle intersection by testing the four edges as lines.
 */
#include <gtest/gtest.h>

#include "foundation/dpointtypelist.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "testshapes.h"

namespace {
// A polygon that meets a rectangle where the rectangle's edges cross its outline.
class CRectPolygon : public CTestPolygon {
public:
    explicit CRectPolygon(std::vector<CDPoint> corners) : CTestPolygon(std::move(corners)) {}
    CShape* CreateCopy(BOOL) const override { return new CRectPolygon(m_corners); }
    int IntersectWithRect(const CDRect& r, CDPointTypeListD* points, CIntersectParams* params) override
    {
        // The corners run round the rectangle in order, and the modulo joins the last one back to
        // the first.
        const CDPoint c[4] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            TestLine edge(c[i], c[(i + 1) % 4]);
            count += IntersectWithShape(&edge, points, params);
        }
        return count;
    }
};

CRectPolygon Square(double x, double y, double side)
{
    return CRectPolygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}
}  // namespace

TEST(ClipByRect, EnclosesRectDecidesCopyMissOrCut)
{
    CRectPolygon square = Square(0, 0, 10);
    struct Case {
        const char* name;
        CDRect rect;   // left, top, right, bottom
        // In the last case the square's corner (0, 0) lies just 0.005 below the rectangle's top
        // edge, yet that counts as a cut.
        int expected;
    } cases[] = {
        {"rectangle elsewhere", CDRect(20, 30, 30, 20), 0},
        {"rectangle inside the shape", CDRect(2, 4, 4, 2), 1},
        {"rectangle across the outline", CDRect(8, 4, 12, 2), -1},
        {"shape's end on the rectangle", CDRect(-3, 0.005, 3, -3), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(square.EnclosesRect(c.rect, nullptr), c.expected);
    }
    // Inside the extent but off the shape's area.
    CRectPolygon triangle({{0, 0}, {10, 0}, {0, 10}});
    // The slanted side is x + y = 10, and the rectangle's nearest corner (7, 7) already sums to
    // 14.
    EXPECT_EQ(triangle.EnclosesRect(CDRect(7, 9, 9, 7), nullptr), 0);
}

TEST(ClipByRect, CopyTransformedIfInsideFollowsTheAnswerFlagAndAbort)
{
    CRectPolygon square = Square(0, 0, 10);
    const CDRect inside(2, 4, 4, 2);
    CShapeListD out;
    CTransformParams params;
    EXPECT_EQ(square.CopyTransformedIfInside(&out, 0, inside, nullptr, &params), 1);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_NE(out.GetHead(), &square);
    // With 1 as the second argument the same inside rectangle gives -1 and no copy is added.
    EXPECT_EQ(square.CopyTransformedIfInside(&out, 1, inside, nullptr, &params), -1);
    EXPECT_EQ(square.CopyTransformedIfInside(&out, 0, CDRect(20, 30, 30, 20), nullptr, &params), 0);
    params.m_abortMode = 1;
    params.m_abortFlag = 1;
    EXPECT_EQ(square.CopyTransformedIfInside(&out, 0, inside, nullptr, &params), -1);
    // Still the single copy from the first call: neither the flag, the miss nor the abort added
    // one.
    EXPECT_EQ(out.GetCount(), 1);
}
