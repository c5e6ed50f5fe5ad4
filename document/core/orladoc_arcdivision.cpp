// Divide Angle's dividing lines at a point, for the tool and for the views' rubber band: ghost 0
// is the arc of the angle about the corner, and the lines end at equal fractions of its sweep.
#include <cmath>

#include "document/core/orladoc.h"
#include "shapes/core/shape.h"

namespace {
// Below this the lines have no length to show.
constexpr double kShortestDivider = 1e-6;
} // namespace

void COrlaDoc::ArcDivisionPoints(const CDPoint& cursor, std::vector<CDPoint>& points, size_t maxPoints) const
{
    points.clear();
    const CEditState& e = m_editState;
    if (e.rubberKind != kRubberKindDividersFixed && e.rubberKind != kRubberKindDividersToCursor)
        return;
    const CShape* arc = e.ghostCount > 0 ? e.ghosts[0] : nullptr;
    CDPoint corner, start;
    double sweep = 0.0;
    if (!arc || !arc->GetCentre(&corner) || !arc->GetStartPoint(&start) || !arc->GetSignedSweep(&sweep))
        return;
    const double length = e.rubberKind == kRubberKindDividersFixed ? e.d1 : corner.Distance(cursor);
    const int count = m_drawVar.m_dividerCount;
    if (length < kShortestDivider || count < 2)
        return;
    const double from = corner.AngleTo(start);
    for (int i = 1; i < count && points.size() + 2 <= maxPoints; ++i) {
        const double a = from + sweep * static_cast<double>(i) / static_cast<double>(count);
        points.push_back(corner);
        points.emplace_back(corner.x + length * std::cos(a), corner.y + length * std::sin(a));
    }
}
