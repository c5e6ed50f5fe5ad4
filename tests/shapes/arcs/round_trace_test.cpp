// Boundary tracing along arcs and circles: the step goes round to the first crossing where the
// boundary turns off to the right, in the direction asked, and a circle with no crossing is
// walked all the way round.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

struct Step {
    BOOL found = FALSE;
    CDPoint at;
    int dir = 0;
    double turn = 0.0;
    CShape* next = nullptr;
    std::unique_ptr<CShape> piece;
};

Step Trace(CShape& shape, CDrawing& drawing, const CDPoint& from, int dir)
{
    Step step;
    step.at = from;
    step.dir = dir;
    double param = 0.0, incoming = 0.0;
    int index = 0;
    CShape* piece = nullptr;
    CIntersectParams params;
    POSITION position = nullptr;
    step.found = shape.TraceBoundaryPiece(&step.at, &param, &step.dir, &drawing, &piece, &step.next, &index, FALSE,
                                          &incoming, &step.turn, &params, FALSE, &position);
    step.piece.reset(piece);
    return step;
}

} // namespace

TEST(RoundTrace, TurnsRightAtTheFirstCrossingEitherWay)
{
    RegisterShapeKinds();
    CDrawing drawing;
    drawing.m_layers.ResetToDefaults();
    auto* upright = new CLine(CDPoint(0, -20), CDPoint(0, 20), &kPen, nullptr, 1);
    drawing.AddShape(upright);

    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), kCircleAnticlockwise, &kPen, nullptr, 1);
    Step forward = Trace(circle, drawing, CDPoint(10, 0), 0);
    ASSERT_TRUE(forward.found);
    EXPECT_EQ(forward.next, upright);
    EXPECT_TRUE(forward.at.Equals(CDPoint(0, 10)));
    EXPECT_EQ(forward.dir, 0);  // up the line: a right turn for travel westwards over the top
    EXPECT_NEAR(forward.turn, kPi / 2, 1e-6);
    CDPoint s, e;
    ASSERT_NE(forward.piece, nullptr);
    forward.piece->GetStartPoint(&s);
    forward.piece->GetEndPoint(&e);
    EXPECT_TRUE(s.Equals(CDPoint(10, 0)));
    EXPECT_TRUE(e.Equals(CDPoint(0, 10)));

    Step backward = Trace(circle, drawing, CDPoint(10, 0), 1);
    ASSERT_TRUE(backward.found);
    EXPECT_TRUE(backward.at.Equals(CDPoint(0, -10)));
    EXPECT_EQ(backward.dir, 0);  // clockwise over the bottom heading west: up the line is the right turn

    CArc upper(CDPoint(0, 0), CDPoint(10, 0), CDPoint(-10, 0), kArcAnticlockwise, &kPen, nullptr, kArcOpen, 1);
    Step fromEnd = Trace(upper, drawing, CDPoint(-10, 0), 1);
    ASSERT_TRUE(fromEnd.found);
    EXPECT_TRUE(fromEnd.at.Equals(CDPoint(0, 10)));
    EXPECT_EQ(fromEnd.dir, 1);  // travelling east over the top, down the line is the right turn
}

TEST(RoundTrace, ACircleWithNoCrossingIsWalkedRound)
{
    RegisterShapeKinds();
    CDrawing drawing;
    drawing.m_layers.ResetToDefaults();
    drawing.AddShape(new CLine(CDPoint(50, -20), CDPoint(50, 20), &kPen, nullptr, 1));
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), kCircleAnticlockwise, &kPen, nullptr, 1);
    Step step = Trace(circle, drawing, CDPoint(0, 10), 0);
    EXPECT_FALSE(step.found);
    auto* whole = dynamic_cast<CCircle*>(step.piece.get());
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->RadiusPoint().Equals(CDPoint(0, 10)));
}
