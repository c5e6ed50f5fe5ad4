// The steps of the path drawing commands and the closing of open runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kinds/registerkinds.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kEditPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

CLine* EditLine(double x1, double y1, double x2, double y2)
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kEditPen, nullptr, 1);
}

std::vector<std::string> DescribeEdit(const CPath& path)
{
    std::vector<std::string> out;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        const CShape* s = path.Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        std::snprintf(text, sizeof text, "%s %g,%g-%g,%g", s->GetRuntimeClass()->m_lpszClassName, a.x + 0.0, a.y + 0.0,
                      b.x + 0.0, b.y + 0.0);
        out.emplace_back(text);
    }
    return out;
}

} // namespace

TEST(PathEdit, CurveStepsJoinSmoothly)
{
    RegisterShapeKinds();
    auto controls = [](const CPath& path, int index) {
        CShape* s = nullptr;
        POSITION pos = path.Segments().GetHeadPosition();
        for (int i = 0; i <= index && pos; ++i)
            s = path.Segments().GetNextShape(pos);
        auto* curve = dynamic_cast<CCurve*>(s);
        EXPECT_TRUE(curve);
        return curve ? std::make_pair(curve->Point(1), curve->Point(2)) : std::make_pair(CDPoint(), CDPoint());
    };
    auto near = [](const CDPoint& a, const CDPoint& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; };

    // A curve step after a line goes on in the line's direction, one third of the new chord out.
    CPath working(&kEditPen, nullptr, 1, kPathDrawing);
    working.AddSegment(EditLine(0, 0, 3, 0));
    working.Recalc();
    ASSERT_EQ(working.PrepareSmoothJoinTo(CDPoint(3, 6), 3), 1);
    ASSERT_EQ(working.CountMembers(), 2);
    auto arms = controls(working, 1);
    EXPECT_TRUE(near(arms.first, CDPoint(5, 0)));
    EXPECT_TRUE(near(arms.second, CDPoint(3, 4)));

    // With the curve first: a line step makes it end tangent to the line, and a step back onto its
    // end turns its end arm along its chord; the committed copy gets that arm as well.
    CPath next(&kEditPen, nullptr, 1, kPathDrawing);
    next.AddSegment(static_cast<CShape*>(working.Segments().GetLastShape()->Duplicate()));
    next.Recalc();
    ASSERT_EQ(next.PrepareSmoothJoinTo(CDPoint(9, 6), 0), 1);
    EXPECT_TRUE(near(controls(next, 0).second, CDPoint(1, 6)));   // one third of the curve's chord back
    ASSERT_EQ(next.PrepareSmoothJoinTo(CDPoint(3, 6), 0), 1);
    EXPECT_EQ(next.CountMembers(), 1);
    EXPECT_TRUE(near(controls(next, 0).second, CDPoint(3, 4)));
    ASSERT_EQ(next.PrepareSmoothJoinTo(CDPoint(9, 6), 0), 1);
    CPath built(&kEditPen, nullptr, 1, kPathDrawing);
    built.DuplicateMember(&next);
    EXPECT_TRUE(near(controls(built, 0).second, CDPoint(3, 4)));
    EXPECT_TRUE(near(controls(next, 0).second, CDPoint(3, 4)));

    // A curve step after a curve bends both about one tangent at the joint.
    ASSERT_EQ(next.PrepareSmoothJoinTo(CDPoint(9, 6), 2), 1);
    arms = controls(next, 1);
    const CDPoint before = controls(next, 0).second;
    const double cross = (before.x - 3) * (arms.first.y - 6) - (before.y - 6) * (arms.first.x - 3);
    EXPECT_NEAR(cross, 0.0, 1e-9);
    EXPECT_LT((before.x - 3) * (arms.first.x - 3) + (before.y - 6) * (arms.first.y - 6), 0.0);
}

TEST(PathEdit, ClosingOpenRuns)
{
    RegisterShapeKinds();
    CPath two(&kEditPen, nullptr, 1, kPathDrawing);
    two.AddSegment(new CCircle(CDPoint(0, 0), CDPoint(1, 0), 0, &kEditPen, nullptr, 1));
    for (auto* l : {EditLine(0, 0, 2, 0), EditLine(2, 0, 2, 2), EditLine(5, 5, 6, 5)})
        two.AddSegment(l);
    two.Recalc();
    ASSERT_EQ(two.CloseOpenRuns(), 1);
    EXPECT_EQ(DescribeEdit(two),
              (std::vector<std::string>{"CCircle 1,0-1,0", "CLine 0,0-2,0", "CLine 2,0-2,2", "CLine 2,2-0,0",
                                        "CLine 5,5-6,5", "CLine 6,5-5,5"}));
    EXPECT_TRUE(two.IsClosed());

    // The opening a drag made is bridged instead of closed back.
    CPath opened(&kEditPen, nullptr, 1, kPathTrackArea);
    for (auto* l : {EditLine(0, 0, 4, 0), EditLine(4, 0, 4, 4), EditLine(3, 4, 0, 4), EditLine(0, 4, 0, 0)})
        opened.AddSegment(l);
    opened.Recalc();
    const CDPoint a(4, 4), b(3, 4);
    ASSERT_EQ(opened.CloseRunsAcrossGap(&a, &b), 1);
    EXPECT_EQ(opened.CountMembers(), 5);
    EXPECT_TRUE(opened.IsClosed());
}

TEST(PathEdit, DrawingSteps)
{
    RegisterShapeKinds();
    CPath working(&kEditPen, nullptr, 1, kPathDrawing);
    working.AddSegment(EditLine(0, 0, 2, 0));
    working.Recalc();
    EXPECT_EQ(working.PrepareSmoothJoinTo(CDPoint(2, 3), 0), 1);
    EXPECT_EQ(working.PrepareSmoothJoinTo(CDPoint(4, 3), 1), 1);
    EXPECT_EQ(DescribeEdit(working), (std::vector<std::string>{"CLine 0,0-2,0", "CLine 2,0-4,3"}));
    EXPECT_EQ(working.PrepareSmoothJoinTo(CDPoint(3, 1), 6), 1);
    EXPECT_EQ(DescribeEdit(working).back(), "CSinglePoint 3,1-3,1");
    EXPECT_EQ(working.PrepareSmoothJoinTo(CDPoint(2, 0), 0), 1);   // back on the end: the candidate goes
    EXPECT_EQ(working.CountMembers(), 1);
    EXPECT_EQ(working.PrepareSmoothJoinTo(CDPoint(2, 3), 4), 1);
    EXPECT_EQ(DescribeEdit(working).back().substr(0, 4), "CArc");

    // The click commits the working path's first segment, and only with a candidate behind it.
    CPath built(&kEditPen, nullptr, 1, kPathDrawing);
    built.AppendShape(&working);
    EXPECT_EQ(DescribeEdit(built), (std::vector<std::string>{"CLine 0,0-2,0"}));
    EXPECT_EQ(working.CountMembers(), 1);
    built.AppendShape(&working);
    EXPECT_EQ(built.CountMembers(), 1);

    // The polyline step: a point, then lines on from it.
    CPath poly(&kEditPen, nullptr, 1, kPathDrawing);
    EXPECT_EQ(poly.InsertNodes(CDPoint(1, 1), 0), 1);
    EXPECT_EQ(poly.InsertNodes(CDPoint(3, 1), 1), 1);
    EXPECT_EQ(poly.InsertNodes(CDPoint(3, 4), 1), 1);
    EXPECT_EQ(DescribeEdit(poly), (std::vector<std::string>{"CLine 1,1-3,1", "CLine 3,1-3,4"}));

    auto* other = new CPath(&kEditPen, nullptr, 1, kPathDrawing);
    other->AddSegment(EditLine(3, 4, 0, 4));
    EXPECT_EQ(poly.Absorb(other), 1);
    EXPECT_EQ(poly.CountMembers(), 3);
    CLine line(CDPoint(0, 0), CDPoint(1, 1), &kEditPen, nullptr, 1);
    EXPECT_EQ(poly.Absorb(&line), 0);
}
