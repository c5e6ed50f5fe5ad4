#pragma once
// Checks on the paths a region or contour tool leaves in a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/drect.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"

// The paths of the list, in drawing order.
inline std::vector<CPath*> PathsOf(const CShapeList& shapes)
{
    std::vector<CPath*> out;
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (auto* path = dynamic_cast<CPath*>(shapes.GetNextShape(pos)))
            out.push_back(path);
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
