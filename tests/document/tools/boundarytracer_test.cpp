// The boundary tracer on a drawing of its own, without a document: the region around a click
// (or why there is none), a closed shape that is its own boundary, and the place kept for a fill
// that goes beneath its boundary.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/tools/boundaryids.h"
#include "document/tools/boundarytracer.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"

namespace {

class BoundaryTracerTest : public ::testing::Test {
protected:
    BoundaryTracerTest()
    {
        RegisterShapeKinds();
        drawing.m_layers.ResetToDefaults();
        params.m_layers = &drawing.m_layers;
    }

    int Layer() const { return drawing.m_layers.m_currentId; }
    void AddLine(double x1, double y1, double x2, double y2)
    {
        drawing.AddShape(new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, &brush, Layer()));
    }
    // A square of four lines from (x, y) to (x + size, y + size).
    void AddSquare(double size, double x = 0, double y = 0)
    {
        AddLine(x, y, x + size, y);
        AddLine(x + size, y, x + size, y + size);
        AddLine(x + size, y + size, x, y + size);
        AddLine(x, y + size, x, y);
    }
    static void ExpectExtent(const CShape& shape, double left, double bottom, double right, double top)
    {
        const CDRect& e = shape.StoredExtent();
        EXPECT_NEAR(e.left, left, 1e-6);
        EXPECT_NEAR(e.right, right, 1e-6);
        EXPECT_NEAR(std::min(e.top, e.bottom), bottom, 1e-6);
        EXPECT_NEAR(std::max(e.top, e.bottom), top, 1e-6);
    }
    bool Trace(CPath& path, const CDPoint& click, int& message, const CTraceOptions& options = {})
    {
        return tracer.Trace(drawing, params, path, click, options, message);
    }

    CShapePen pen;
    CShapeBrush brush;
    CDrawing drawing;
    CIntersectParams params;
    CBoundaryTracer tracer;
};

} // namespace

TEST_F(BoundaryTracerTest, TracesTheRegionAroundTheClickOrSaysWhyNot)
{
    AddSquare(10);
    AddLine(5, 10, 5, 14);   // a spur outside the square does not bound it
    struct Case {
        CDPoint click;
        int message;
    };
    for (const Case& c : {Case{{3, 1}, 0}, Case{{9, 9}, 0}, Case{{5, 0}, kStrPointOnEdge}}) {
        CPath path(Layer(), 0);
        int message = -1;
        const bool found = Trace(path, c.click, message);
        EXPECT_EQ(message, c.message) << c.click.x << "," << c.click.y;
        EXPECT_EQ(found, c.message == 0);
        if (found) {
            EXPECT_TRUE(path.IsClosed());
            ExpectExtent(path, 0, 0, 10, 10);
        }
    }

    // Clicked outside, the walk finds no closed region round the spur.
    CPath outside(Layer(), 0);
    int message = 0;
    EXPECT_FALSE(Trace(outside, CDPoint(6, 13), message));
    EXPECT_EQ(message, kStrNotClosedBoundary);
}

TEST_F(BoundaryTracerTest, ACircleThatCrossesNothingIsItsOwnBoundary)
{
    drawing.AddShape(new CCircle(CDPoint(0, 0), CDPoint(5, 0), kCircleAnticlockwise, &pen, &brush, Layer()));
    CPath path(Layer(), 0);
    int message = -1;
    ASSERT_TRUE(Trace(path, CDPoint(1, 1), message));
    EXPECT_EQ(message, 0);
    ExpectExtent(path, -5, -5, 5, 5);
}

// The place kept is the first bounding shape in drawing order, and a later region only moves it
// towards the head of the drawing; Forget lets go of it.
TEST_F(BoundaryTracerTest, KeepsThePlaceOfTheFirstShapeThatBoundsTheRegions)
{
    AddLine(50, 50, 60, 60);   // first in the list, but bounds nothing
    AddSquare(10, 100, 0);
    AddSquare(10);
    const POSITION spur = drawing.m_shapes.GetHeadPosition();
    POSITION farSquare = spur;
    drawing.m_shapes.GetNextShape(farSquare);
    POSITION nearSquare = farSquare;
    for (int i = 0; i < 4; ++i)
        drawing.m_shapes.GetNextShape(nearSquare);

    CTraceOptions keep;
    keep.keepPlace = true;
    int message = 0;
    CPath plain(Layer(), 0);
    ASSERT_TRUE(Trace(plain, CDPoint(2, 2), message));
    EXPECT_EQ(tracer.InsertAt(), nullptr);   // only asked for

    CPath first(Layer(), 0);
    ASSERT_TRUE(Trace(first, CDPoint(2, 2), message, keep));
    EXPECT_EQ(tracer.InsertAt(), nearSquare);
    CPath second(Layer(), 0);
    ASSERT_TRUE(Trace(second, CDPoint(102, 2), message, keep));
    EXPECT_EQ(tracer.InsertAt(), farSquare);
    CPath third(Layer(), 0);
    ASSERT_TRUE(Trace(third, CDPoint(2, 2), message, keep));
    EXPECT_EQ(tracer.InsertAt(), farSquare);

    tracer.Forget();
    EXPECT_EQ(tracer.InsertAt(), nullptr);
}

// Where a curve crosses a circle the boundary turns by the curve's direction at the crossing, not
// at the curve's start: an ellipse over a circle leaves a crescent each side, and a cubic across a
// circle cuts it into regions that each click finds alone.
TEST_F(BoundaryTracerTest, TurnsOntoACurveByItsDirectionWhereItCrossesACircle)
{
    // Ellipses by their box corners, each reaching out of the circle on both sides.
    struct Case {
        CDPoint a, b;
    };
    for (const Case& c : {Case{{-20, -5}, {20, 5}}, Case{{-5, -18}, {7, 16}}, Case{{-16, -9}, {22, 3}},
                          Case{{-13, 2}, {14, 7}}}) {
        drawing.m_shapes.DeleteAll();
        drawing.AddShape(new CCircle(CDPoint(0, 0), CDPoint(10, 0), kCircleAnticlockwise, &pen, &brush, Layer()));
        auto* ellipse = new CPolyCurve(pen, brush, Layer());
        ASSERT_TRUE(ellipse->SetEllipse(c.a, c.b));
        drawing.AddShape(ellipse);
        const CDPoint mid((c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2);
        const bool wide = c.b.x - c.a.x > c.b.y - c.a.y;
        // Just inside the ellipse near both ends of its long axis, off the axis where the quarters
        // join: outside the circle.
        const double off = 0.1;
        const CDPoint ends[2] = {wide ? CDPoint(c.a.x + 0.5, mid.y + off) : CDPoint(mid.x + off, c.a.y + 0.5),
                                 wide ? CDPoint(c.b.x - 0.5, mid.y + off) : CDPoint(mid.x + off, c.b.y - 0.5)};
        for (int i = 0; i < 2; ++i) {
            CPath crescent(Layer(), 0);
            int message = -1;
            ASSERT_TRUE(Trace(crescent, ends[i], message)) << c.a.x << "," << c.a.y << " end " << i;
            EXPECT_NE(crescent.ContainsPoint(ends[i], &params), 0) << c.a.x << "," << c.a.y << " end " << i;
            EXPECT_EQ(crescent.ContainsPoint(ends[1 - i], &params), 0) << c.a.x << "," << c.a.y << " end " << i;
            EXPECT_EQ(crescent.ContainsPoint(mid, &params), 0) << c.a.x << "," << c.a.y << " end " << i;
        }
    }
}

TEST_F(BoundaryTracerTest, EachRegionOfACircleCutByACubicIsFoundAlone)
{
    struct Case {
        CDPoint p[4];
    };
    const Case cubics[] = {
        {{{-15, -3}, {-5, 15}, {5, -15}, {15, 3}}},
        {{{-14, 6}, {2, -20}, {6, 20}, {12, -9}}},
        {{{-3, -16}, {18, 4}, {-18, 4}, {3, 16}}},
    };
    for (const Case& c : cubics) {
        drawing.m_shapes.DeleteAll();
        drawing.AddShape(new CCircle(CDPoint(0, 0), CDPoint(10, 0), kCircleAnticlockwise, &pen, &brush, Layer()));
        drawing.AddShape(CCurve::Make(3, c.p, pen, brush, Layer()));
        std::vector<CDPoint> clicks;
        for (double x = -8; x <= 8; x += 4)
            for (double y = -8; y <= 8; y += 4)
                if (CDPoint(x, y).Distance(CDPoint(0, 0)) < 9.5)
                    clicks.emplace_back(x + 0.37, y + 0.21);
        std::vector<std::unique_ptr<CPath>> regions;
        for (const CDPoint& click : clicks) {
            auto path = std::make_unique<CPath>(Layer(), 0);
            int message = -1;
            EXPECT_TRUE(Trace(*path, click, message)) << click.x << "," << click.y << " message " << message;
            EXPECT_NE(path->ContainsPoint(click, &params), 0) << click.x << "," << click.y;
            regions.push_back(std::move(path));
        }
        // Two clicks share a region exactly when each one's region holds the other.
        for (std::size_t i = 0; i < clicks.size(); ++i)
            for (std::size_t j = 0; j < clicks.size(); ++j)
                EXPECT_EQ(regions[i]->ContainsPoint(clicks[j], &params) != 0,
                          regions[j]->ContainsPoint(clicks[i], &params) != 0)
                    << clicks[i].x << "," << clicks[i].y << " and " << clicks[j].x << "," << clicks[j].y;
    }
}
