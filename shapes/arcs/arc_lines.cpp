// Normals and tangents between an arc and another shape: the embedded circle builds them and
// the arc keeps those that meet it (against another arc, those that meet both).
#include <memory>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"


// Picks the shape that this arc's circle is built against. A non-degenerate arc is replaced by its
// embedded circle and also returned in otherArc, which tells the caller to filter by that arc's
// span too. Anything else, null included, comes back unchanged with otherArc null.
CShape* CArc::ConstructionPartner(CShape* other, CArc** otherArc)
{
    *otherArc = dynamic_cast<CArc*>(other);
    if (*otherArc && !(*otherArc)->IsDegenerate())
        return &(*otherArc)->m_circle;
    *otherArc = nullptr;
    return other;
}

// Shared frame of the two-shape constructions below. The build callback gets the shape to
// construct from and its partner, and fills lines, count and message through its own captures; the
// same three are passed here so that the filters can trim what was built. Line is deduced from the
// array, so one body serves both CFreeLine and CLine results.
template <typename Line, typename Build>
void CArc::BuildOnCircle(CShape* other, Line** lines, int* count, int* message, Build&& build)
{
    // A degenerate arc builds as a point against the unchanged partner. There is no span to keep
    // to, so the lines are returned without filtering.
    if (m_degenerate) {
        CSinglePoint temp;
        ToSinglePoint(&temp);
        build(static_cast<CShape&>(temp), other);
        return;
    }
    CArc* otherArc = nullptr;
    CShape* partner = ConstructionPartner(other, &otherArc);
    CSinglePoint otherPoint;
    // A degenerate partner arc stands in as a point. ConstructionPartner has left otherArc null
    // for it, so its span is not tested below. The point is declared outside this block because
    // build still uses it.
    if (auto* arc = dynamic_cast<CArc*>(other); arc && arc->IsDegenerate()) {
        arc->ToSinglePoint(&otherPoint);
        partner = &otherPoint;
    }
    build(static_cast<CShape&>(m_circle), partner);
    // The circle's lines may touch it outside the arc, so they are trimmed in place. With two arcs
    // the second filter works on what the first left, and a line has to pass both.
    KeepLinesMeeting(lines, count, message);
    if (otherArc)
        otherArc->KeepLinesMeeting(lines, count, message);
}

void CArc::NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                         int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.NormalBetween(partner, pick, otherPick, lines, count, message);
    });
}

void CArc::TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                          int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.TangentBetween(partner, pick, otherPick, lines, count, message);
    });
}

void CArc::TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                             int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.TangentBetweenAlt(partner, pick, otherPick, lines, count, message);
    });
}

void CArc::MakeTangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                              const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.MakeTangentBetween(partner, pick, otherPick, pen, brush, lines, count, message);
    });
}

void CArc::MakeTangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                 const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.MakeTangentBetweenAlt(partner, pick, otherPick, pen, brush, lines, count, message);
    });
}

void CArc::TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                               int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.TangentBetweenInner(partner, pick, otherPick, lines, count, message);
    });
}

void CArc::TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                               int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.TangentBetweenOuter(partner, pick, otherPick, lines, count, message);
    });
}

void CArc::MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                             const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.MakeNormalBetween(partner, pick, otherPick, pen, brush, lines, count, message);
    });
}

void CArc::MakeTangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                   const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.MakeTangentBetweenInner(partner, pick, otherPick, pen, brush, lines, count, message);
    });
}

void CArc::MakeTangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                                   const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    BuildOnCircle(other, lines, count, message, [&](CShape& self, CShape* partner) {
        self.MakeTangentBetweenOuter(partner, pick, otherPick, pen, brush, lines, count, message);
    });
}

void CArc::NormalFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush, CLine** lines,
                           int* count, int* message)
{
    // A degenerate arc leaves lines, count and message as the caller set them.
    if (m_degenerate)
        return;
    m_circle.NormalFromPoint(length, angle, pen, brush, lines, count, message);
    KeepLinesMeeting(lines, count, message);
}

void CArc::TangentFromPoint(double length, double angle, const CShapePen& pen, const CShapeBrush& brush,
                            CLine** lines, int* count, int* message)
{
    if (m_degenerate)
        return;
    m_circle.TangentFromPoint(length, angle, pen, brush, lines, count, message);
    KeepLinesMeeting(lines, count, message);
}

// The span filter inside NormalFromPoint has to run before the choice by point. In the other order
// the line chosen could be one that misses the arc, and the filter would then drop it although
// another line would have served.
void CArc::NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                              const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    NormalFromPoint(length, angle, pen, brush, lines, count, message);
    CCircle::KeepStartNearest(lines, count, point);
}

// Takes the same two steps as NormalThroughPoint. For a degenerate arc the first step writes
// nothing, yet the second still reads lines and count, so the caller must have initialised them.
void CArc::TangentThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                               const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    TangentFromPoint(length, angle, pen, brush, lines, count, message);
    CCircle::KeepStartNearest(lines, count, point);
}
