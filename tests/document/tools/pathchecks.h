#pragma once
// Checks on the outlines a region or contour tool leaves in a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/drect.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"

// The outlines of the list, in drawing order: the paths, and the poly-curves that stand for
// paths of lines drawn with one pen.
inline std::vector<CShape*> OutlinesOf(const CShapeList& shapes)
{
    std::vector<CShape*> out;
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        CShape* shape = shapes.GetNextShape(pos);
        if (dynamic_cast<CPath*>(shape) || dynamic_cast<CPolyCurve*>(shape))
            out.push_back(shape);
    }
    return out;
}

// The shape's stored extent, whichever way up its rectangle is kept.
inline void ExpectExtent(const CShape& shape, double left, double bottom, double right, double top)
{
    const CDRect& e = shape.StoredExtent();
    EXPECT_NEAR(e.left, left, 1e-6);
    EXPECT_NEAR(e.right, right, 1e-6);
    EXPECT_NEAR(std::min(e.top, e.bottom), bottom, 1e-6);
    EXPECT_NEAR(std::max(e.top, e.bottom), top, 1e-6);
}
