// Boundary tracing along a Bezier curve: the step runs to the first crossing where the boundary
// turns off to the right, picks the sharper of two turns at one point, and at a dead end turns
// back along the curve itself.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/drawing/drawing.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kTracePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

struct Step {
    BOOL found = FALSE;
    CDPoint at;
    double param = 0.0;
    int dir = 0;
    double turn = 0.0;
    CShape* next = nullptr;
    std::unique_ptr<CShape> piece;
};

Step Trace(CShape& shape, CDrawing& drawing, const CDPoint& from, double param, int dir, BOOL deadEnd = FALSE)
{
    Step step;
    step.at = from;
    step.dir = dir;
    step.param = param;
    double incoming = 0.0;
    int index = 0;
    CShape* piece = nullptr;
    CIntersectParams params;
    POSITION position = nullptr;
    step.found = shape.TraceBoundaryPiece(&step.at, &step.param, &step.dir, &drawing, &piece, &step.next, &index,
                                          deadEnd, &incoming, &step.turn, &params, FALSE, &position);
    step.piece.reset(piece);
    return step;
}

// An arch from (-10, 0) to (10, 0) whose top, at x = 0, is at y = 7.5.
std::unique_ptr<CCurve> Arch()
{
    const CDPoint points[] = {CDPoint(-10, 0), CDPoint(-10, 10), CDPoint(10, 10), CDPoint(10, 0)};
    return std::unique_ptr<CCurve>(CCurve::Make(kCurveCubic, points, kTracePen, CShapeBrush(), 1));
}

class CurveTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterShapeKinds();
        drawing.m_layers.ResetToDefaults();
    }
    CDrawing drawing;
};

} // namespace

TEST_F(CurveTrace, TurnsRightAtTheFirstCrossingEitherWay)
{
    auto* upright = new CLine(CDPoint(0, -20), CDPoint(0, 20), &kTracePen, nullptr, 1);
    drawing.AddShape(upright);
    auto arch = Arch();
    ASSERT_NE(arch, nullptr);

    // Eastwards over the top, down the line is the right turn.
    Step forward = Trace(*arch, drawing, CDPoint(-10, 0), 0.0, 0);
    ASSERT_TRUE(forward.found);
    EXPECT_EQ(forward.next, upright);
    EXPECT_NEAR(forward.at.x, 0.0, 1e-6);
    EXPECT_NEAR(forward.at.y, 7.5, 1e-6);
    EXPECT_EQ(forward.dir, 1);
    EXPECT_NEAR(forward.turn, kPi / 2, 1e-6);
    auto* walked = dynamic_cast<CCurve*>(forward.piece.get());
    ASSERT_NE(walked, nullptr);
    EXPECT_TRUE(walked->First().Equals(CDPoint(-10, 0)));
    EXPECT_TRUE(walked->Last().Equals(forward.at));
    EXPECT_NEAR(walked->PointAt(0.5).x, arch->PointAt(0.25).x, 1e-6);

    // Westwards from the far end (the parameter handed over is not the point's: it is found).
    Step backward = Trace(*arch, drawing, CDPoint(10, 0), 0.3, 1);
    ASSERT_TRUE(backward.found);
    EXPECT_NEAR(backward.at.y, 7.5, 1e-6);
    EXPECT_EQ(backward.dir, 0);
    auto* back = dynamic_cast<CCurve*>(backward.piece.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->First().Equals(CDPoint(10, 0)));
}

TEST_F(CurveTrace, TakesTheSharperRightTurnAndPassesCrossingsBehind)
{
    // Two lines leave the top of the arch: one steeply down to the right, one gently.
    auto* steep = new CLine(CDPoint(-5, 17.5), CDPoint(2, 3.5), &kTracePen, nullptr, 1);
    auto* gentle = new CLine(CDPoint(-10, 12.5), CDPoint(4, 5.5), &kTracePen, nullptr, 1);
    drawing.AddShape(steep);
    drawing.AddShape(gentle);
    auto arch = Arch();
    const CDPoint top = arch->PointAt(0.5);
    Step step = Trace(*arch, drawing, CDPoint(-10, 0), 0.0, 0);
    ASSERT_TRUE(step.found);
    EXPECT_TRUE(step.at.Equals(top));
    EXPECT_EQ(step.next, steep);
    EXPECT_EQ(step.dir, 0);  // down the steep line, towards its end

    // Starting past the top, the crossing behind does not count.
    const CDPoint beyond = arch->PointAt(0.75);
    Step later = Trace(*arch, drawing, beyond, 0.75, 0);
    EXPECT_FALSE(later.found);
    auto* rest = dynamic_cast<CCurve*>(later.piece.get());
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->Last().Equals(CDPoint(10, 0)));
}

TEST_F(CurveTrace, ADeadEndTurnsBackAlongTheCurve)
{
    drawing.AddShape(new CLine(CDPoint(50, -20), CDPoint(50, 20), &kTracePen, nullptr, 1));
    auto arch = Arch();
    Step step = Trace(*arch, drawing, CDPoint(-10, 0), 0.0, 0, TRUE);
    EXPECT_FALSE(step.found);
    EXPECT_EQ(step.next, arch.get());
    EXPECT_EQ(step.dir, 1);
    EXPECT_TRUE(step.at.Equals(CDPoint(10, 0)));
    EXPECT_DOUBLE_EQ(step.param, 1.0);
    EXPECT_DOUBLE_EQ(step.turn, kTwoPi);

    // A straight curve whose handle lies beyond its end answers through a straightened copy,
    // but the dead end still names the curve itself.
    const CDPoint folded[] = {CDPoint(0, -5), CDPoint(0, -5), CDPoint(0, 8), CDPoint(0, 5)};
    std::unique_ptr<CCurve> line(CCurve::Make(kCurveCubic, folded, kTracePen, CShapeBrush(), 1));
    Step straight = Trace(*line, drawing, CDPoint(0, -5), 0.0, 0, TRUE);
    EXPECT_EQ(straight.next, line.get());
    EXPECT_TRUE(straight.at.Equals(CDPoint(0, 5)));
}
