/*
 * Checks the shape transforms from two sides: the methods that return a transformed copy, and the
 * point mappers that carry a single point. The first tests cover the result codes, what a copy
 * takes from its source, and how pending input aborts a job. The later ones work with exact
 * numbers, including points just inside and just outside the coordinate range. The input queue is
 * shared by the whole process, so tests that use it clear it before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

#include "foundation/dsize.h"
#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "platform/base/inputqueue.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/freeline.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"
#include "testshapes.h"

TEST(BaseTransforms, EveryOneAnswersNotSupported)
{
    CShape bare;
    CDRect rect(0, 1, 1, 0);
    CDPoint corners[4];
    CKVXForm matrix;
    CTransformParams params;
    const std::vector<std::function<CShape*(ShapeResult*)>> transforms = {
        [&](ShapeResult* c) { return bare.Distort(&rect, corners, nullptr, -1, c, &params); },
        [&](ShapeResult* c) { return bare.Mirror(&bare, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.MoveCopy(CDSize(1, 1), 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.Mould(&rect, &bare, nullptr, -1, c, &params); },
        [&](ShapeResult* c) { return bare.Rotate(CDPoint(), 90, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.Shear(&bare, 10, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.AlterSize(CDPoint(), 2, 2, nullptr, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.Stretch(&bare, 2, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.MatrixTransform(&matrix, 0, -1, c, &params); },
        [&](ShapeResult* c) { return bare.CopyForNodeEdit(0, nullptr, 0, nullptr, nullptr, nullptr, c); },
        [&](ShapeResult* c) { return bare.DragHandle(nullptr, 0, c); },
        [&](ShapeResult* c) { return bare.AdjustWithDialog(nullptr, nullptr, c); },
        [&](ShapeResult* c) { return bare.EditWithDialog(nullptr, c); },
    };
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        // Seeded with -1 so that a transform that forgets to write its code is noticed.
        ShapeResult code = static_cast<ShapeResult>(-1);
        EXPECT_EQ(transforms[i](&code), nullptr) << i;
        EXPECT_EQ(code, kResultNotSupported) << i;
    }
    // A kind that cannot be copied gives no silhouette and says that none was made.
    ShapeResult code = static_cast<ShapeResult>(-1);
    EXPECT_EQ(bare.MakeSilhouette(0, kFillSolid, 0, -1, &code, &params), nullptr);
    EXPECT_EQ(code, kResultNoMemory);
}

TEST(FinishRoutines, LayerFillAndPenFollowTheSource)
{
    TestLine line(CDPoint(0, 0), CDPoint(2, 0), 4);
    line.SetPenRecalc(CShapePen(kPenStylePlain, 0.5, 10.0, 0, 0));
    line.SetBrush(CShapeBrush(kFillSolid, 0x0000FF));
    CTransformParams params;
    ShapeResult code = static_cast<ShapeResult>(-1);
    // Layer -1 means keep the source's layer, here 4; the 9 passed further down replaces it.
    std::unique_ptr<CShape> moved(line.MoveCopy(CDSize(1, 1), 0, -1, &code, &params));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(code, kResultDone);
    EXPECT_EQ(moved->GetLayer(), 4);
    EXPECT_EQ(moved->GetBrush().GetKind(), kFillSolid);
    // The left end moved from 0 to 1, and half of the 0.5 wide pen reaches 0.25 beyond it.
    EXPECT_DOUBLE_EQ(moved->DisplayExtent().left, 0.75);   // rebuilt with the pen

    std::unique_ptr<CShape> onLayer(line.MoveCopy(CDSize(1, 1), 0, 9, &code, &params));
    EXPECT_EQ(onLayer->GetLayer(), 9);

    // Sizing scales the pen only when the request asks for it.
    CSizeVar request;
    // A fresh request asks for nothing, so the pen stays 0.5 wide while the line doubles. After
    // SetAll the factor 2 applies to the pen as well.
    std::unique_ptr<CShape> kept(line.AlterSize(CDPoint(), 2, 2, &request, 0, -1, &code, &params));
    EXPECT_DOUBLE_EQ(kept->GetPen().m_width, 0.5);
    request.SetAll();
    std::unique_ptr<CShape> scaled(line.AlterSize(CDPoint(), 2, 2, &request, 0, -1, &code, &params));
    EXPECT_DOUBLE_EQ(scaled->GetPen().m_width, 1.0);
    EXPECT_EQ(code, kResultDone);
}

// A device loop's Escape poll finds the Escape behind other keys pressed during the job, and a
// poll with no Escape queued answers no.
TEST(FinishRoutines, EscapeIsHeardBehindOtherKeys)
{
    CInputQueue& queue = CInputQueue::Instance();
    queue.Clear();
    queue.PostKeyDown(VK_CONTROL);
    queue.PostKeyDown('M');
    EXPECT_FALSE(PollEscapeKey());
    queue.PostKeyDown('A');
    queue.PostKeyDown(VK_ESCAPE);
    EXPECT_TRUE(PollEscapeKey());
    // The poll before took the Escape out of the queue, so one key press answers only one poll.
    EXPECT_FALSE(PollEscapeKey());
    queue.Clear();
}

TEST(FinishRoutines, AbortGivesCodeFive)
{
    TestLine line(CDPoint(0, 0), CDPoint(2, 0));
    CInputQueue& queue = CInputQueue::Instance();
    queue.Clear();
    CTransformParams params;
    params.m_abortMode = kAbortOnAnyInput;
    // Posted before the transform starts, so that the poll for input at its end has something to
    // find.
    queue.PostLButtonDown();
    ShapeResult code = static_cast<ShapeResult>(-1);
    std::unique_ptr<CShape> moved(line.MoveCopy(CDSize(1, 1), 0, -1, &code, &params));
    // The abort is noticed only after the copy was built, so the caller still receives a copy,
    // together with the aborted code, and has to free it.
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(code, kResultAborted);
    EXPECT_EQ(params.m_abortFlag, 1);

    // With the abort already pending the transform returns at once, its code untouched.
    code = static_cast<ShapeResult>(-1);
    // params still carries the flag set by the first call, which is what makes the abort pending
    // here.
    EXPECT_EQ(line.MoveCopy(CDSize(1, 1), 0, -1, &code, &params), nullptr);
    EXPECT_EQ(code, -1);
    CShapeListD out;
    EXPECT_EQ(line.AddTransformedCopy(&out, &params), 0);
    queue.Clear();
}

TEST(FinishRoutines, SilhouetteTakesTheLayerAndPollsForAbort)
{
    TestLine line(CDPoint(0, 0), CDPoint(2, 0), 3);
    line.SetBrush(CShapeBrush(kFillSolid, 0x0000FF));
    CTransformParams params;
    ShapeResult code = static_cast<ShapeResult>(-1);
    // The fill colour passed in replaces the line's own, while layer -1 keeps layer 3.
    std::unique_ptr<CShape> silhouette(line.MakeSilhouette(0x00FF00, kFillSolid, 0, -1, &code, &params));
    ASSERT_NE(silhouette, nullptr);
    EXPECT_EQ(code, kResultDone);
    EXPECT_EQ(silhouette->GetLayer(), 3);
    EXPECT_EQ(silhouette->GetBrush().GetKind(), kFillSolid);
    EXPECT_EQ(silhouette->GetBrush().GetFillColour(), 0x00FF00u);

    params.m_abortMode = kAbortOnAnyInput;
    // Setting the flag by hand makes the abort pending without any queued input.
    params.m_abortFlag = 1;
    code = static_cast<ShapeResult>(-1);
    EXPECT_EQ(line.MakeSilhouette(0x00FF00, kFillSolid, 0, -1, &code, &params), nullptr);
    EXPECT_EQ(code, -1);
}

TEST(PointMappers, MapPointsAsTheTransformsDo)
{
    CDPoint out;
    // Positive angles turn counter-clockwise, so the x axis goes onto the y axis.
    ASSERT_TRUE(RotatePoint(CDPoint(1, 0), CDPoint(0, 0), 90.0, &out));
    EXPECT_NEAR(out.x, 0.0, 1e-9);
    EXPECT_NEAR(out.y, 1.0, 1e-9);
    // Each axis scales about the centre (1,1): 1 + 2 * 2 = 5 and 1 + 3 * 0.5 = 2.5.
    ASSERT_TRUE(ScalePoint(CDPoint(3, 4), CDPoint(1, 1), 2.0, 0.5, &out));
    EXPECT_TRUE(out.Equals(CDPoint(5, 2.5)));
    // The matrix is applied as x = 0 * 1 - 1 * 2 + 10 = 8 and y = 1 * 1 + 0 * 2 + 20 = 21.
    ASSERT_TRUE(TransformPoint(CDPoint(1, 2), CKVXForm(0, 1, -1, 0, 10, 20), &out));
    EXPECT_TRUE(out.Equals(CDPoint(8, 21)));

    CFreeLine axis(0.0, 1.0, -1.0, 1);   // y = 1
    // The point lies 3 above the axis at y = 1, so its image lies 3 below, at -2. A point on the
    // axis stays where it is.
    ASSERT_TRUE(MirrorPoint(CDPoint(3, 4), &axis, &out));
    EXPECT_TRUE(out.Equals(CDPoint(3, -2)));
    ASSERT_TRUE(MirrorPoint(CDPoint(3, 1), &axis, &out));
    EXPECT_TRUE(out.Equals(CDPoint(3, 1)));
    // Only the distance from the axis is scaled: 1 + 3 * 2 = 7, with x unchanged.
    ASSERT_TRUE(StretchPoint(CDPoint(3, 4), &axis, 2.0, &out));
    EXPECT_TRUE(out.Equals(CDPoint(3, 7)));
    CShape bare;
    // A bare shape gives no axis to mirror in, so the mapping is refused.
    EXPECT_FALSE(MirrorPoint(CDPoint(3, 4), &bare, &out));


    // Distorting onto the source's own corners leaves points where they are.
    const CDRect source(0, 10, 10, 0);
    const CDPoint same[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ASSERT_TRUE(DistortPoint(CDPoint(2, 7), source, same, &out));
    EXPECT_TRUE(out.Equals(CDPoint(2, 7)));
    const CDPoint wider[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    // The point sits at 2/10 of the source's width, which is 4 on the 20 wide target; the height
    // is the same, so y stays 7.
    ASSERT_TRUE(DistortPoint(CDPoint(2, 7), source, wider, &out));
    EXPECT_TRUE(out.Equals(CDPoint(4, 7)));

    CDPointType node(1, 0, 5);
    // Only the coordinates are replaced; the node's type must survive the mapping.
    EXPECT_TRUE(MapInPlace(node, [](const CDPoint& p, CDPoint* o) { return RotatePoint(p, CDPoint(), 180, o); }));
    EXPECT_NEAR(node.x, -1.0, 1e-9);
    EXPECT_EQ(node.type, 5);
}

// A point the drawing's file could not hold is not mapped, and the output is left alone; a point
// just inside the range still is.
TEST(PointMappers, APointPastTheCoordinateRangeIsNotMapped)
{
    const double half = kCoordinateRange / 2;
    CFreeLine vertical(1.0, 0.0, -half, 1);   // x = half
    struct Case {
        const char* name;
        std::function<BOOL(const CDPoint&, CDPoint*)> map;
        CDPoint inside, outside;   // mapped one unit inside the range, and one unit past it
    };
    // Each inside point lands one unit short of the limit. The rotation about (half, 0) sends x =
    // 1 to 2 * half - 1, and the stretch by 3 sends x = 1/3 to half + 3 * (1/3 - half) = 1 -
    // kCoordinateRange.
    const Case cases[] = {
        {"offset", [&](const CDPoint& p, CDPoint* o) { return OffsetPoint(p, CDSize(half, 0), o); },
         {half - 1, 0}, {half + 1, 0}},
        {"scale", [](const CDPoint& p, CDPoint* o) { return ScalePoint(p, CDPoint(), 2.0, 2.0, o); },
         {0, 0.5 - half}, {0, -0.5 - half}},
        {"rotate", [&](const CDPoint& p, CDPoint* o) { return RotatePoint(p, CDPoint(half, 0), 180.0, o); },
         {1, 0}, {-1, 0}},
        {"matrix", [&](const CDPoint& p, CDPoint* o) {
             return TransformPoint(p, CKVXForm(1, 0, 0, 1, 0, kCoordinateRange), o);
         }, {0, -1}, {0, 1}},
        {"mirror", [&](const CDPoint& p, CDPoint* o) { return MirrorPoint(p, &vertical, o); }, {1, 0}, {-1, 0}},
        {"stretch", [&](const CDPoint& p, CDPoint* o) { return StretchPoint(p, &vertical, 3.0, o); },
         {1.0 / 3.0, 0}, {-1.0 / 3.0, 0}},
    };
    for (const Case& c : cases) {
        CDPoint out(7, 7);
        EXPECT_TRUE(c.map(c.inside, &out)) << c.name;
        // The cases reach the limit on different axes and with either sign, so the larger absolute
        // coordinate is compared.
        EXPECT_NEAR(std::max(std::fabs(out.x), std::fabs(out.y)), kCoordinateRange - 1, 1e-6) << c.name;
        out = CDPoint(7, 7);
        EXPECT_FALSE(c.map(c.outside, &out)) << c.name;
        EXPECT_TRUE(out.Equals(CDPoint(7, 7))) << c.name;
    }
}

// A construction line spans the whole plane, yet the drawing keeps only its equation: it is
// within range, placed or not, where it passes within range of the origin.
TEST(PointMappers, AConstructionLineIsWithinRangeWhereItPassesNearTheOrigin)
{
    const double half = kCoordinateRange / 2;
    const CFreeLine near(1.0, 0.0, -half, 1);                  // x = half
    // The coefficients are not of unit length: the constant 6 * half has to be divided by 2 to
    // give the true distance of 3 * half from the origin, which is 1.5 times the range.
    const CFreeLine far(0.0, 2.0, 2.0 * 3 * half, 1);          // y = -3 half
    EXPECT_TRUE(ShapeWithinCoordinateRange(near));
    EXPECT_FALSE(ShapeWithinCoordinateRange(far));
    // Shifting x = half by half - 1 gives one unit less than the range, and by half + 1 one unit
    // more. The shift of 7 runs along the line and changes nothing.
    EXPECT_TRUE(ShapePlacedWithinCoordinateRange(near, CKVXForm(1, 0, 0, 1, half - 1, 7)));
    EXPECT_FALSE(ShapePlacedWithinCoordinateRange(near, CKVXForm(1, 0, 0, 1, half + 1, 7)));
    // Raised by 2 * half, the line comes to y = -half, so placing can also bring a line back into
    // range.
    EXPECT_TRUE(ShapePlacedWithinCoordinateRange(far, CKVXForm(1, 0, 0, 1, 0, 2 * half)));
}

TEST(PointMappers, MouldFollowsAFrameOrTheOutlineAlongRaysFromTheCentre)
{
    // A frame answers its four corners and moulds as a distortion onto them.
    struct CFrame : public CExtentShape {
        int GetIntersectionPoints(CDPoint* points) const override
        {
            const CDPoint corners[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
            std::copy(std::begin(corners), std::end(corners), points);
            return 1;
        }
    } frame;
    const CDRect source(0, 10, 10, 0);
    CDPoint out;
    ASSERT_TRUE(MouldPoint(CDPoint(2, 7), source, &frame, &out));
    EXPECT_TRUE(out.Equals(CDPoint(4, 7)));

    // The outline is 10 away from its centre (30,30) along the axes, but only (5,5) away along a
    // diagonal, so the source's corner lands on (35,35). A point keeps its share of the way along
    // its ray: (7.5,7.5) is halfway from the centre to the corner and lands halfway to the
    // outline, at (32.5,32.5).
    CTestPolygon diamond({{30, 20}, {40, 30}, {30, 40}, {20, 30}});
    struct Case {
        CDPoint in, expected;
    } cases[] = {
        {{5, 5}, {30, 30}},     // the centre goes to the mould's centre
        {{10, 5}, {40, 30}},    // the middle of an edge onto the tip
        {{10, 10}, {35, 35}},   // a corner onto the outline on its ray
        {{7.5, 7.5}, {32.5, 32.5}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MouldPoint(c.in, source, &diamond, &out)) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.x, c.expected.x, 1e-9);
        EXPECT_NEAR(out.y, c.expected.y, 1e-9);
    }
}
