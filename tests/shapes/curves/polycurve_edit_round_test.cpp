// A poly-curve meets arcs and circles through its segments, made here as the lines make theirs:
// through the poly-curve maker of the registered kinds.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/kinddescriptor.h"

TEST(PolyCurveIntersectRound, CirclesAndArcsMeetTheSegments)
{
    // An L: (0,0) to (4,0), then up to (4,4).
    CDPointTypeListD nodes(10);
    nodes.AddPoint(CDPoint(0, 0), 0);
    nodes.AddPoint(CDPoint(4, 0), 1);
    nodes.AddPoint(CDPoint(4, 4), 1);
    const CShapePen pen(1, 0.0, 10.0, 0, 0);
    std::unique_ptr<CShape> ell(MakePolyCurveOfNodes(nodes, pen, CShapeBrush(), 1));
    nodes.DeleteAll();
    ASSERT_NE(ell, nullptr);
    CCircle circle(CDPoint(4, 2), 1.0, 0.0, 0, &pen, nullptr, 1);
    // The circle crosses the second leg twice.
    for (bool polyFirst : {true, false}) {
        CDPointTypeListD found(10);
        CIntersectParams params;
        const int n = polyFirst ? IntersectShapes(ell.get(), &circle, &found, &params)
                                : IntersectShapes(&circle, ell.get(), &found, &params);
        EXPECT_EQ(n, 2);
        bool low = false, high = false;
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            const CDPoint p = found.GetNextNode(pos)->GetPoint();
            low = low || p.Equals(CDPoint(4, 1));
            high = high || p.Equals(CDPoint(4, 3));
        }
        EXPECT_TRUE(low && high);
        found.DeleteAll();
    }
}
