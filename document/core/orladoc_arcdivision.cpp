// Divide Angle's dividing lines as the views draw them for its rubber band: ghost 0 is the arc
// of the angle about the corner.
#include "document/core/arcdivision.h"
#include "document/core/orladoc.h"

void COrlaDoc::ArcDivisionPoints(const CDPoint& cursor, std::vector<CDPoint>& points, size_t maxPoints) const
{
    points.clear();
    const CEditState& e = m_editState;
    if (e.rubberKind != kRubberKindDividersFixed && e.rubberKind != kRubberKindDividersToCursor)
        return;
    DividerEnds(e.ghostCount > 0 ? e.ghosts[0] : nullptr, e.rubberKind == kRubberKindDividersFixed, e.d1, cursor,
                m_drawVar.m_dividerCount, points, maxPoints);
}
