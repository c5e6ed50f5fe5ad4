/*
 * Cuts a picked line back to a fillet arc, or replaces it with ready-cut chamfer pieces, leaving
 * the picked shape itself unchanged. Both entry points give up if an error is already set, refuse
 * anything but a line, and check by address whether the holder is a pick that part names.
 * Replacements are then appended to the caller's list. The fillet piece is worked out here from
 * directions at the arc's end, while chamfer pieces are copies of the caller's ghosts.
 */
#include "document/tools/cornertrim.h"

#include <cmath>
#include <new>

#include "document/core/docids.h"
#include "foundation/stringids.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circleconst.h"
#include "shapes/lines/line.h"

namespace {

constexpr double kHalfTurn = kAnglePi;
constexpr double kFullTurn = 2.0 * kAnglePi;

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
    // The upper bound handles the wrap at zero: 350 and 10 degrees differ by 340 here, which is
    // above 270, so they count as close.
    return d > kHalfTurn / 2.0 && d < 3.0 * kHalfTurn / 2.0;
}

double DistanceToSupport(const CLine& line, const CDPoint& p)
{
    const double dx = line.End().x - line.Start().x;
    const double dy = line.End().y - line.Start().y;
    const double length = std::hypot(dx, dy);
    // A line of almost no length has no usable direction to divide by, so it is measured as a
    // point.
    if (length <= kPointTolerance)
        return line.Start().Distance(p);
    // The cross product over the length measures to the endless line, so a point beyond either end
    // can still give zero.
    return std::fabs(dx * (p.y - line.Start().y) - dy * (p.x - line.Start().x)) / length;
}

CShape* Copy(const CShape& shape)
{
    try {
        return static_cast<CShape*>(shape.Duplicate());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Stands(int part, bool isFirst, bool isSecond)
{
    return ((part == kCornerFirst || part == kCornerBoth) && isFirst) ||
           ((part == kCornerSecond || part == kCornerBoth) && isSecond);
}

} // namespace

CLine* TrimLineToFilletArc(const CLine& line, const CArc& arc, bool atArcStart)
{
    const CDPoint q = atArcStart ? arc.Start() : arc.End();
    const double d = arc.Centre().AngleTo(q);
    // The arc leaves q in this direction; the line keeps what lies the other way.
    const bool turnsLeft = arc.Direction() == (atArcStart ? kCircleAnticlockwise : kCircleClockwise);
    // The tangent is a quarter turn from the radius: an anticlockwise arc starting at 0 degrees
    // leaves at 90, so the kept piece must point between 180 and 360.
    const double into = Reduced(d + (turnsLeft ? kHalfTurn / 2.0 : 3.0 * kHalfTurn / 2.0));
    const CDPoint& start = line.Start();
    const CDPoint& end = line.End();
    // An end that coincides with q has no direction from it and would give an empty piece.
    const bool startSide = !start.Equals(q) && PointsAway(q.AngleTo(start), into);
    const bool endSide = !end.Equals(q) && PointsAway(q.AngleTo(end), into);
    if (!startSide && !endSide)
        return nullptr;
    // The start piece wins a tie.
    const bool keepEnd = endSide && (!startSide || end.Distance(q) > start.Distance(q));
    CShapePen pen(line.GetPen());
    // This piece begins partway along the old line, so its dash pattern must start as far in as q
    // lies from the old start.
    if (keepEnd)
        pen.m_phase = DashPhaseAt(line.GetPen(), q.Distance(start));
    return keepEnd ? new (std::nothrow) CLine(q, end, &pen, &line.GetBrush(), line.GetLayer())
                   : new (std::nothrow) CLine(start, q, &pen, &line.GetBrush(), line.GetLayer());
}

int TrimToFillet(const CShape& holder, const CShape* first, const CShape* second, int part, const CArc& arc,
                 CShapeList& out, int* error, int* absorbed)
{
    (void)absorbed;   // only shapes that take the arc into themselves set it
    if (*error)
        return -1;
    const auto* line = dynamic_cast<const CLine*>(&holder);
    if (!line) {
        *error = IDS_NOT_POSSIBLE;
        return -1;
    }
    // A holder that is not a named pick is no error: nothing is added and *error stays clear.
    if (!Stands(part, &holder == first, &holder == second))
        return 0;
    // The arc meets the line at the end that lies on it.
    const bool atStart = DistanceToSupport(*line, arc.Start()) <= DistanceToSupport(*line, arc.End());
    CLine* piece = nullptr;
    try {
        piece = TrimLineToFilletArc(*line, arc, atStart);
    } catch (const std::bad_alloc&) {
        *error = IDS_CANNOT_CREATE_OBJECT;
        return -1;
    }
    if (!piece) {
        // The arc would swallow the whole line: there is no corner to round there.
        *error = IDS_NOT_POSSIBLE;
        return -1;
    }
    out.AddShape(piece);
    return 1;
}

int TrimToChamfer(const CShape& holder, const CShape* first, const CShape* second, int part,
                  CShape* const* ghosts, CShapeList& out, int* error, int* absorbed)
{
    (void)absorbed;
    if (*error)
        return -1;
    if (!dynamic_cast<const CLine*>(&holder)) {
        *error = IDS_NOT_POSSIBLE;
        return -1;
    }
    int added = 0;
    const bool isFirst = &holder == first;
    const bool isSecond = &holder == second;
    for (int which = 0; which < 2; ++which) {
        // A holder that is both picks, with kCornerBoth, passes in both rounds and can add two
        // pieces.
        const bool stands = which == 0 ? Stands(part, isFirst, false) : Stands(part, false, isSecond);
        const CShape* copy = ghosts[which];
        if (!stands || !copy)
            continue;
        // The list gets its own copy, so the ghost stays with the caller.
        CShape* piece = Copy(*copy);
        if (!piece) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            return -1;
        }
        out.AddShape(piece);
        ++added;
    }
    return added;
}
