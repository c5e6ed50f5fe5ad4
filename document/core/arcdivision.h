#pragma once
// Divide Angle's dividing lines at a point, for the tool and for the views' rubber band: the arc
// shows the angle about the corner, and the lines end at equal fractions of its sweep.
#include <cmath>
#include <cstddef>
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"

// Below this the lines have no length to show.
inline constexpr double kShortestDivider = 1e-6;

// Corner and end of each of the count - 1 lines that split the arc's angle into count parts, at
// most maxPoints points: of the fixed length when fixed, else reaching as far as the cursor. Nothing for a shape that is no arc, a length too short or fewer than two parts.
inline void DividerEnds(const CShape* arc, bool fixed, double fixedLength, const CDPoint& cursor, int count,
                        std::vector<CDPoint>& points, size_t maxPoints)
{
    points.clear();
    CDPoint corner, start;
    double sweep = 0.0;
    if (!arc || !arc->GetCentre(&corner) || !arc->GetStartPoint(&start) || !arc->GetSignedSweep(&sweep))
        return;
    const double length = fixed ? fixedLength : corner.Distance(cursor);
    if (length < kShortestDivider || count < 2)
        return;
    const double from = corner.AngleTo(start);
    for (int i = 1; i < count && points.size() + 2 <= maxPoints; ++i) {
        const double a = from + sweep * static_cast<double>(i) / static_cast<double>(count);
        points.push_back(corner);
        points.emplace_back(corner.x + length * std::cos(a), corner.y + length * std::sin(a));
    }
}
