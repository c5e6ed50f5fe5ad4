// The smooth Bezier rebuild of polylines and the moved end points that re-shape their pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using namespace pcedittest;

namespace {

CIntersectParams WithLimit(double limit)
{
    CIntersectParams params;
    params.m_angleLimit = limit;
    return params;
}

void ExpectNode(const CPolyCurve& curve, int index, double x, double y, const char* what)
{
    const CDPoint p = NodeAt(curve, index);
    EXPECT_NEAR(p.x, x, 1e-4) << what << " node " << index;
    EXPECT_NEAR(p.y, y, 1e-4) << what << " node " << index;
}

}  // namespace

TEST(PolyCurveSmooth, RebuildOfPolylines)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPolyCurve> curve;
        double limit;
        int smoothClosing;
        const char* want;
    };
    Case cases[] = {
        // Right-angle corners lie outside the default window: four straight cubics.
        {"square, default limit",
         Polyline({CDPoint(0, 0), CDPoint(3, 0), CDPoint(3, 3), CDPoint(0, 3), CDPoint(0, 0)}), 3.0415926535, 1,
         "0(0,0) 2(1,0) 2(2,0) 3(3,0) 2(3,1) 2(3,2) 3(3,3) 2(2,3) 2(1,3) 3(0,3) 2(0,2) 2(0,1) 3(0,0)"},
        {"three points in line", Polyline({CDPoint(0, 0), CDPoint(3, 0), CDPoint(6, 0)}), 3.0415926535, 0,
         "0(0,0) 2(1,0) 2(2,0) 3(3,0) 2(4,0) 2(5,0) 3(6,0)"},
        {"a gap starts a new run", Poly({{0, 0, 0}, {3, 0, 1}, {6, 0, 0}, {9, 0, 1}}), 3.0415926535, 0,
         "0(0,0) 2(1,0) 2(2,0) 3(3,0) 0(6,0) 2(7,0) 2(8,0) 3(9,0)"},
    };
    for (Case& c : cases) {
        CIntersectParams params = WithLimit(c.limit);
        c.curve->BuildFromShape(1, c.smoothClosing, &params, 0);
        EXPECT_EQ(Nodes(c.curve.get()), c.want) << c.what;
    }
}

TEST(PolyCurveSmooth, TangentRuleAtAVertex)
{
    // A = (0,0), P = (1,0), X = (1,1): equal chords, the tangent at P runs along the diagonal.
    auto corner = Polyline({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1)});
    CIntersectParams params = WithLimit(kHalfPi);
    corner->BuildFromShape(1, 0, &params, 0);
    ASSERT_EQ(corner->GetNodeCount(), 7);
    const double t = std::sqrt(0.5) / 3.0;
    ExpectNode(*corner, 2, 1 - t, -t, "before P");
    ExpectNode(*corner, 3, 1, 0, "P");
    ExpectNode(*corner, 4, 1 + t, t, "after P");
    // The run starts and ends straight.
    ExpectNode(*corner, 1, 1.0 / 3.0, 0, "first control");
    ExpectNode(*corner, 5, 1, 2.0 / 3.0, "last control");
}

TEST(PolyCurveSmooth, SquareWithARightAngleLimitBecomesOneSmoothLoop)
{
    auto square = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
    CIntersectParams params = WithLimit(kHalfPi);
    square->BuildFromShape(1, 1, &params, 0);
    ASSERT_EQ(square->GetNodeCount(), 13);
    const double d = 4.0 / 3.0 * std::sqrt(0.5);
    // Every corner, the closing one included, has its two controls on one line.
    ExpectNode(*square, 2, 4 - d, -d, "before (4,0)");
    ExpectNode(*square, 4, 4 + d, d, "after (4,0)");
    ExpectNode(*square, 1, d, -d, "after the closing point");
    ExpectNode(*square, 11, -d, d, "before the closing point");
    EXPECT_TRUE(square->IsClosed());
}

TEST(PolyCurveSmooth, CollapsedPieceGivesNoNaN)
{
    // The first poly-curve ends in a cubic that returns to its start: its chord has no length,
    // so the tangent at the join comes from the chord of the second one.
    auto loop = Poly({{0, 0, 0}, {1, 1, 2}, {-1, 1, 2}, {0, 0, 3}});
    auto next = Poly({{0, 0, 0}, {1, 2, 2}, {2, 2, 2}, {3, 0, 3}});
    loop->SmoothJoinWith(next.get(), FALSE, nullptr);
    for (const CPolyCurve* curve : {loop.get(), next.get()}) {
        for (POSITION pos = curve->Nodes().GetHeadPosition(); pos;) {
            const CDPointType* node = curve->Nodes().GetNextNode(pos);
            EXPECT_TRUE(std::isfinite(node->x) && std::isfinite(node->y));
        }
    }
    ExpectNode(*next, 1, 1, 0, "first control after the join");
}

TEST(PolyCurveSmooth, MovedStartDropsThePiecesItPasses)
{
    auto chain = Poly({{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {4, 0, 2}, {5, 0, 2}, {6, 0, 3}, {7, 0, 2},
                       {8, 0, 2}, {9, 0, 3}});
    EXPECT_TRUE(chain->SetStartPointNormalised(CDPoint(4, 1), 0, nullptr));
    const int n = chain->GetNodeCount();
    ASSERT_EQ(n, 7);
    ExpectNode(*chain, 0, 4, 1, "new start");
    ExpectNode(*chain, 3, 6, 0, "kept node");
    // The join with the rest keeps the control it had.
    ExpectNode(*chain, 5, 8, 0, "kept control");
    ExpectNode(*chain, 6, 9, 0, "end");

    auto mirrored = Poly({{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {4, 0, 2}, {5, 0, 2}, {6, 0, 3}, {7, 0, 2},
                          {8, 0, 2}, {9, 0, 3}});
    EXPECT_TRUE(mirrored->SetEndPointNormalised(CDPoint(5, 1), 0, nullptr));
    ASSERT_EQ(mirrored->GetNodeCount(), 7);
    ExpectNode(*mirrored, 0, 0, 0, "start");
    ExpectNode(*mirrored, 1, 1, 0, "kept control");
    ExpectNode(*mirrored, 3, 3, 0, "kept node");
    ExpectNode(*mirrored, 6, 5, 1, "new end");
}

TEST(PolyCurveSmooth, ClosingJoinNeedsAClosedChain)
{
    auto open = Poly({{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {3, 1, 2}, {3, 2, 2}, {3, 3, 3}});
    const std::string before = Nodes(open.get());
    open->SmoothClosingJoin();
    EXPECT_EQ(Nodes(open.get()), before);
    // One closed cubic: its last control goes onto the chord of the last piece.
    auto loop = Poly({{0, 0, 0}, {3, 3, 2}, {-3, 3, 2}, {0, 0, 3}, {3, 0, 2}, {6, 0, 2}, {0, 0, 3}});
    loop->SmoothClosingJoin();
    ExpectNode(*loop, 5, 0, 0, "unchanged second-to-last when the first piece is closed");
}
