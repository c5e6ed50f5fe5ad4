// A line's part in the corner tools: it is cut back to the fillet arc, or replaced by the copy
// the chamfer construction cut, when it is one of the two picked pieces.
#include <cmath>
#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "foundation/stringids.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/dashwalk.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace linecorner {

constexpr double kHalfTurn = kPi;
constexpr double kFullTurn = kTwoPi;

double Reduced(double angle)
{
    while (angle >= kFullTurn)
        angle -= kFullTurn;
    while (angle < 0.0)
        angle += kFullTurn;
    return angle;
}

// More than a quarter turn apart, either way round.
bool PointsAway(double a, double b)
{
    const double d = std::fabs(Reduced(a) - Reduced(b));
    return d > kHalfTurn / 2.0 && d < 3.0 * kHalfTurn / 2.0;
}

bool Stands(int part, bool isFirst, bool isSecond)
{
    return ((part == kCornerFirst || part == kCornerBoth) && isFirst) ||
           ((part == kCornerSecond || part == kCornerBoth) && isSecond);
}

// A pick is this line when it is the very shape or, inside a copied holder, the same line.
bool IsPick(const CLine& line, const CShape* pick) { return pick && line.IsSameAs(pick, 1); }

CShape* CopyOf(const CShape& shape)
{
    try {
        return static_cast<CShape*>(shape.Duplicate());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The corner shape after the first pick's piece, for holders that keep it.
bool AddCorner(const CShape* corner, CShapeList* out, int* error, int* absorbed)
{
    std::unique_ptr<CShape> copy(corner ? CopyOf(*corner) : nullptr);
    if (!copy || !out->AddTailSafe(copy.get())) {
        *error = IDS_CANNOT_CREATE_OBJECT;
        return false;
    }
    copy.release();
    if (absorbed)
        *absorbed = 1;
    return true;
}

double DistanceToSupport(const CLine& line, const CDPoint& p)
{
    const double dx = line.End().x - line.Start().x;
    const double dy = line.End().y - line.Start().y;
    const double length = std::hypot(dx, dy);
    if (length <= kGeomTolerance)
        return line.Start().Distance(p);
    return std::fabs(dx * (p.y - line.Start().y) - dy * (p.x - line.Start().x)) / length;
}

} // namespace linecorner


CLine* CLine::TrimToFilletArc(const CShape& arc, BOOL atArcStart, int* error) const
{
    CDPoint q;
    if (!(atArcStart ? arc.GetStartPoint(&q) : arc.GetEndPoint(&q)))
        return nullptr;
    // The arc leaves q in this direction; the line keeps what lies the other way.
    const double into = linecorner::Reduced(atArcStart ? arc.GetStartAngle() : arc.GetEndAngleBack());
    const bool startSide = !m_start.Equals(q) && linecorner::PointsAway(q.AngleTo(m_start), into);
    const bool endSide = !m_end.Equals(q) && linecorner::PointsAway(q.AngleTo(m_end), into);
    if (!startSide && !endSide)
        return nullptr;
    // The start piece wins a tie.
    const bool keepEnd = endSide && (!startSide || m_end.Distance(q) > m_start.Distance(q));
    CShapePen pen(m_pen);
    if (keepEnd)
        pen.m_phase = DashPhaseAt(m_pen, q.Distance(m_start));
    CLine* piece = keepEnd ? new (std::nothrow) CLine(q, m_end, &pen, &m_brush, m_layer)
                           : new (std::nothrow) CLine(m_start, q, &pen, &m_brush, m_layer);
    if (!piece && error)
        *error = IDS_CANNOT_CREATE_OBJECT;
    return piece;
}

int CLine::Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out,
                  BOOL addCorner, int* error, int* absorbed)
{
    int none = 0;
    error = error ? error : &none;
    if (*error)
        return -1;
    if (!arc || !out)
        return 0;
    int added = 0;
    for (const bool asFirst : {true, false}) {
        const bool isFirst = asFirst && linecorner::IsPick(*this, first);
        const bool isSecond = !asFirst && linecorner::IsPick(*this, second);
        if (!linecorner::Stands(part, isFirst, isSecond))
            continue;
        // The arc meets the line at the end of the arc that lies on it.
        CDPoint arcStart, arcEnd;
        arc->GetStartPoint(&arcStart);
        arc->GetEndPoint(&arcEnd);
        const BOOL atStart =
            linecorner::DistanceToSupport(*this, arcStart) <= linecorner::DistanceToSupport(*this, arcEnd);
        CLine* piece = TrimToFilletArc(*arc, atStart, error);
        if (*error)
            return -1;
        if (!piece) {
            // The arc would swallow the whole line: there is no corner to round there.
            *error = IDS_NOT_POSSIBLE;
            return -1;
        }
        if (!out->AddTailSafe(piece)) {
            delete piece;
            *error = IDS_CANNOT_CREATE_OBJECT;
            return -1;
        }
        ++added;
        if (asFirst && addCorner) {
            if (!linecorner::AddCorner(arc, out, error, absorbed))
                return -1;
            ++added;
        }
    }
    return added;
}

int CLine::Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                   BOOL addCorner, int* error, int* absorbed)
{
    int none = 0;
    error = error ? error : &none;
    if (*error)
        return -1;
    if (!working || !out)
        return 0;
    int added = 0;
    for (const int which : {0, 1}) {
        const bool asFirst = which == 0;
        const bool isFirst = asFirst && linecorner::IsPick(*this, first);
        const bool isSecond = !asFirst && linecorner::IsPick(*this, second);
        if (!linecorner::Stands(part, isFirst, isSecond))
            continue;
        // A working copy cut down to nothing leaves nothing of the line.
        if (const CShape* copy = working[which]) {
            std::unique_ptr<CShape> piece(linecorner::CopyOf(*copy));
            if (!piece || !out->AddTailSafe(piece.get())) {
                *error = IDS_CANNOT_CREATE_OBJECT;
                return -1;
            }
            piece.release();
            ++added;
        }
        if (asFirst && addCorner) {
            if (!linecorner::AddCorner(working[2], out, error, absorbed))
                return -1;
            ++added;
        }
    }
    return added;
}
