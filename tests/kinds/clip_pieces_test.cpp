// Clipping the elementary kinds by a closed outline, with the program's own paths building the
// results: which pieces are kept on each side, how coincident crossings and the circle's radius
// point are handled, and what a shape that does not cross the outline gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/clipalong.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

std::unique_ptr<CPath> Square(double left, double bottom, double right, double top)
{
    auto square = std::make_unique<CPath>(&kPen, nullptr, 1, kPathDrawing);
    square->SetToRectangle(CDRect(left, top, right, bottom));
    return square;
}

std::string Ends(const CShape* s)
{
    CDPoint a, b;
    s->GetStartPoint(&a);
    s->GetEndPoint(&b);
    char text[128];
    std::snprintf(text, sizeof text, "%s %.3g,%.3g-%.3g,%.3g", s->GetRuntimeClass()->m_lpszClassName, a.x + 0.0,
                  a.y + 0.0, b.x + 0.0, b.y + 0.0);
    return text;
}

// The results, a path by its segments.
std::vector<std::string> Clip(CShape& shape, CShape& clip, int flags)
{
    CShapeListD out;
    CIntersectParams params;
    CTransformParams tparams;
    shape.ClipPieces(&clip, flags, &out, &params, &tparams);
    std::vector<std::string> described;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CShape* s = out.GetNextShape(pos);
        if (const CPath* path = AsPath(s)) {
            for (POSITION p = path->Segments().GetHeadPosition(); p;)
                described.push_back("path: " + Ends(path->Segments().GetNextShape(p)));
        } else {
            described.push_back(Ends(s));
        }
    }
    out.DeleteAll();
    return described;
}

using Pieces = std::vector<std::string>;

} // namespace

TEST(ClipPieces, LinesKeepTheSideAsked)
{
    RegisterShapeKinds();
    auto square = Square(0, 0, 10, 10);
    CLine across(CDPoint(-5, 5), CDPoint(15, 5), &kPen, nullptr, 1);
    EXPECT_EQ(Clip(across, *square, 0), (Pieces{"CLine 0,5-10,5"}));
    EXPECT_EQ(Clip(across, *square, kClipKeepOutside), (Pieces{"CLine -5,5-0,5", "CLine 10,5-15,5"}));

    CLine inside(CDPoint(2, 2), CDPoint(8, 3), &kPen, nullptr, 1);
    EXPECT_EQ(Clip(inside, *square, 0), (Pieces{"CLine 2,2-8,3"}));
    EXPECT_EQ(Clip(inside, *square, kClipKeepOutside), Pieces{});
    CLine away(CDPoint(20, 20), CDPoint(30, 20), &kPen, nullptr, 1);
    EXPECT_EQ(Clip(away, *square, 0), Pieces{});
    EXPECT_EQ(Clip(away, *square, kClipKeepOutside), (Pieces{"CLine 20,20-30,20"}));

    // Through a corner the two sides meet in one crossing: one cut, not a piece of no length.
    CLine diagonal(CDPoint(-5, -5), CDPoint(5, 5), &kPen, nullptr, 1);
    EXPECT_EQ(Clip(diagonal, *square, 0), (Pieces{"CLine 0,0-5,5"}));
}

TEST(ClipPieces, ArcsAndCircles)
{
    RegisterShapeKinds();
    auto square = Square(0, 0, 10, 10);
    // A half circle from (15,5) anticlockwise over the top to (-5,5), centre (5,5), radius 10:
    // it leaves the square through the top edge twice, never entering it.
    CArc over(CDPoint(5, 5), CDPoint(15, 5), CDPoint(-5, 5), kArcAnticlockwise, &kPen, nullptr, kArcOpen, 1);
    EXPECT_EQ(Clip(over, *square, 0), Pieces{});
    // (Pieces without a fill come out as plain arcs, not as a path.)
    // Radius 6 about (5,5) over the top from (11,5) to (-1,5): in through the right side, out through
    // the top, in again through the top and out through the left side.
    CArc crossing(CDPoint(5, 5), CDPoint(11, 5), CDPoint(-1, 5), kArcAnticlockwise, &kPen, nullptr, kArcOpen, 1);
    EXPECT_EQ(Clip(crossing, *square, 0), (Pieces{"CArc 10,8.32-8.32,10", "CArc 1.68,10-0,8.32"}));
    EXPECT_EQ(Clip(crossing, *square, kClipKeepOutside).size(), 3u);

    // A circle crossing the right side twice with its radius point outside: inside, the one arc
    // within; outside, the two stretches either side of the radius point as one arc.
    CCircle circle(CDPoint(12, 5), CDPoint(16, 5), kCircleAnticlockwise, &kPen, nullptr, 1);
    EXPECT_EQ(Clip(circle, *square, 0), (Pieces{"CArc 10,8.46-10,1.54"}));
    EXPECT_EQ(Clip(circle, *square, kClipKeepOutside), (Pieces{"CArc 10,1.54-10,8.46"}));

    // Touching the outline in one point: the whole circle when its centre is on the kept side.
    CCircle touching(CDPoint(5, 10), CDPoint(10, 10), kCircleAnticlockwise, &kPen, nullptr, 1);
    auto big = Square(0, 0, 20, 20);
    EXPECT_EQ(Clip(touching, *big, 0).size(), 1u);
    EXPECT_EQ(Clip(touching, *big, kClipKeepOutside), Pieces{});
    // Far away: nothing, whichever side is asked.
    CCircle far(CDPoint(50, 50), CDPoint(51, 50), kCircleAnticlockwise, &kPen, nullptr, 1);
    EXPECT_EQ(Clip(far, *square, kClipKeepOutside), Pieces{});
}

TEST(ClipPieces, PointsAndAborts)
{
    RegisterShapeKinds();
    auto square = Square(0, 0, 10, 10);
    CSinglePoint in(CDPoint(3, 3), 1, 0), out(CDPoint(30, 3), 1, 0);
    EXPECT_EQ(Clip(in, *square, 0).size(), 1u);
    EXPECT_EQ(Clip(out, *square, 0), Pieces{});
    EXPECT_EQ(Clip(out, *square, kClipKeepOutside).size(), 1u);

    CLine across(CDPoint(-5, 5), CDPoint(15, 5), &kPen, nullptr, 1);
    CShapeListD results;
    CIntersectParams params;
    CTransformParams aborted;
    aborted.m_abortMode = 1;
    aborted.m_abortFlag = 1;
    EXPECT_EQ(across.ClipPieces(square.get(), 0, &results, &params, &aborted), 0);
    EXPECT_FALSE(results.HasShapes());
}

TEST(ClipPieces, FilledShapesGiveTheirArea)
{
    RegisterShapeKinds();
    auto square = Square(0, 0, 10, 10);
    CShapeBrush grey;
    grey.SetSolidColour(RGB(128, 128, 128));
    // A disc on the square's right edge: the half inside, or the half outside, each closed by
    // the stretch of the edge that lies in the disc; beside it, the disc's own outline, which the
    // area does not draw.
    CCircle disc(CDPoint(10, 5), CDPoint(14, 5), kCircleAnticlockwise, &kPen, &grey, 1);
    for (const auto& [flags, expected] : {std::pair{0, Pieces{"CArc 10,9-10,1", "CLine 10,1-10,9"}},
                                          std::pair{kClipKeepOutside, Pieces{"CArc 10,1-10,9", "CLine 10,9-10,1"}}}) {
        CShapeListD out;
        CIntersectParams params;
        CTransformParams tparams;
        ASSERT_EQ(disc.ClipPieces(square.get(), flags, &out, &params, &tparams), 2) << flags;
        const CPath* area = nullptr;
        const CArc* outline = nullptr;
        for (POSITION pos = out.GetHeadPosition(); pos;) {
            CShape* s = out.GetNextShape(pos);
            area = AsPath(s) ? AsPath(s) : area;
            outline = dynamic_cast<const CArc*>(s) ? dynamic_cast<const CArc*>(s) : outline;
        }
        ASSERT_NE(outline, nullptr) << flags;
        EXPECT_EQ(Ends(outline), expected.front()) << flags;
        ASSERT_NE(area, nullptr) << flags;
        EXPECT_TRUE(area->IsClosed());
        EXPECT_TRUE(area->HasFill());
        Pieces edges;
        for (POSITION p = area->Segments().GetHeadPosition(); p;)
            edges.push_back(Ends(area->Segments().GetNextShape(p)));
        EXPECT_EQ(edges, expected) << flags;
        out.DeleteAll();
    }
}

TEST(ClipPieces, CurvesPolyCurvesAndPaths)
{
    RegisterShapeKinds();
    auto square = Square(0, 0, 10, 10);
    CCurve straight(kCurveBezier, kCurveCubic, &kPen, nullptr, 1);
    straight.SetPoint(0, CDPoint(-5, 5));
    straight.SetPoint(1, CDPoint(0, 5));
    straight.SetPoint(2, CDPoint(10, 5));
    straight.SetPoint(3, CDPoint(15, 5));
    straight.Recalc();
    EXPECT_EQ(Clip(straight, *square, 0), (Pieces{"CCurve 0,5-10,5"}));
    EXPECT_EQ(Clip(straight, *square, kClipKeepOutside), (Pieces{"CCurve -5,5-0,5", "CCurve 10,5-15,5"}));

    CPath bend(&kPen, nullptr, 1, kPathDrawing);
    bend.AddSegment(new CLine(CDPoint(-5, 5), CDPoint(5, 5), &kPen, nullptr, 1));
    bend.AddSegment(new CLine(CDPoint(5, 5), CDPoint(5, 15), &kPen, nullptr, 1));
    bend.Recalc();
    EXPECT_EQ(Clip(bend, *square, 0), (Pieces{"CLine 0,5-5,5", "CLine 5,5-5,10"}));
    EXPECT_EQ(Clip(bend, *square, kClipKeepOutside), (Pieces{"CLine -5,5-0,5", "CLine 5,10-5,15"}));

    auto polyCurve = std::make_unique<CPolyCurve>();
    polyCurve->SetPen(kPen);
    for (const CDPoint& p : {CDPoint(-5, 5), CDPoint(5, 5), CDPoint(5, 15)})
        polyCurve->InsertNodes(p, polyCurve->HasNodes() ? kNodeLineTo : kNodeMoveTo);
    polyCurve->Recalc();
    EXPECT_EQ(Clip(*polyCurve, *square, 0), (Pieces{"CLine 0,5-5,5", "CLine 5,5-5,10"}));
    // Wholly inside, a poly-curve stays one poly-curve.
    auto big = Square(-20, -20, 20, 20);
    const Pieces whole = Clip(*polyCurve, *big, 0);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].rfind("CPolyCurve", 0), 0u) << whole[0];
}
