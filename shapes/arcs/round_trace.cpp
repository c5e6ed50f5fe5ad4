// One step of boundary tracing along an arc or a circle: the piece walked from the current
// point to where the boundary leaves the round shape, and the shape it goes on along.
#include <new>

#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/arcs/roundtrace.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/dashwalk.h"

namespace {

// The pen of a traced piece keeps the dashes where they were on the shape.
CShapePen PiecePen(const CShapePen& pen, double distanceFromPhaseStart, bool reversed)
{
    CShapePen piece(pen);
    if (pen.IsNone() || pen.IsPlain())
        return piece;
    // The phase is set before any reversal, because the distance is measured in the shape's own
    // direction, not in the direction of the walk.
    piece.m_phase = DashPhaseAt(pen, distanceFromPhaseStart);
    if (reversed)
        ReversePenPattern(piece, 0.0);
    return piece;
}

// What every round trace step hands back once the exit is known.
BOOL FinishTraceStep(CShape* self, const RoundTraceStep& step, const RoundTraceExit& exit, CShape* made,
                     CDPoint* point, double* param, int* dir, CShape** piece, CShape** next, int* pieceIndex,
                     BOOL deadEnd, double* incoming, double* turn)
{
    // The piece passes to the caller when there is a place for it, even if the step then returns
    // FALSE; otherwise it is deleted here.
    if (piece)
        *piece = made;
    else
        delete made;
    if (exit.found) {
        *dir = exit.way;
        *point = exit.at;
        if (param)
            *param = exit.param;
        if (pieceIndex)
            *pieceIndex = 0;
        if (incoming)
            *incoming = exit.reference;
        if (turn)
            *turn = exit.turn;
        if (next)
            *next = exit.next;
        // The outputs already describe the exit at this point, so a FALSE here means only that the
        // piece could not be created.
        return made != nullptr;
    }
    // With no exit and deadEnd set, the walk turns round: the direction flips, the point moves to
    // the end of the travel and the same shape comes next, with a full turn reported. The result
    // is still FALSE, so the caller has to look at the outputs to tell this from a plain stop.
    if (deadEnd) {
        *dir = *dir ? 0 : 1;
        *point = step.travelEnd;
        if (next)
            *next = self;
        if (turn)
            *turn = kTwoPi;
    }
    return FALSE;
}

} // namespace

// Walks from *point towards the end that *dir selects: 0 goes to the arc's end, 1 back to its
// start. FindRoundTraceExit chooses where to leave, a new open arc covers the stretch up to there,
// and FinishTraceStep fills the outputs. Without an exit the piece runs to the end of the arc.
BOOL CArc::TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                              CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                              CIntersectParams* params, BOOL fromEnd, POSITION* position)
{
    if (piece)
        *piece = nullptr;
    if (next)
        *next = nullptr;
    if (!point || !dir || m_degenerate || !(m_radius > 0.0))
        return FALSE;
    if (m_closing) {
        // The boundary runs along the arc itself, not along its closing chord or spokes.
        CArc open(Centre(), Start(), m_end, Direction(), &m_pen, nullptr, kArcOpen, m_layer);
        const BOOL found = open.TraceBoundaryPiece(point, param, dir, drawing, piece, next, pieceIndex, deadEnd,
                                                   incoming, turn, params, fromEnd, position);
        // On a dead end the step names the shape it ran on as the next one. Here that is the local
        // copy, which dies on return, so the pointer is replaced by this arc.
        if (next && *next == &open)
            *next = this;
        return found;
    }
    const bool reversed = *dir == 1;
    RoundTraceStep step;
    step.centre = Centre();
    step.travelDirection = (reversed ? 1 : 0) == Direction() ? kArcAnticlockwise : kArcClockwise;
    // The curvature is signed by the way of travel, positive for anticlockwise: a radius of 4
    // gives 0.25 or -0.25. The exit search compares other shapes' curvature with it.
    step.travelCurvature = (step.travelDirection == kArcAnticlockwise ? 1.0 : -1.0) / m_radius;
    step.current = *point;
    step.travelEnd = reversed ? Start() : m_end;
    // The angle left before the arc ends bounds the search, so crossings behind the current point
    // or beyond the end are not taken.
    step.span = AngleDifference(step.centre.AngleTo(step.current), step.centre.AngleTo(step.travelEnd),
                                step.travelDirection);
    const RoundTraceExit exit = FindRoundTraceExit(*this, step, drawing, params, position);

    // With fromEnd the piece starts at the end of the arc the travel comes from, although the exit
    // is still searched from the current point.
    const CDPoint from = fromEnd ? (reversed ? m_end : Start()) : step.current;
    const CShapePen pen = PiecePen(m_pen, ParameterOf(from) * m_radius, reversed);
    const CShapeBrush none;
    CShape* made = new (std::nothrow) CArc(step.centre, from, exit.at, step.travelDirection, &pen, &none, kArcOpen,
                                           m_layer);
    return FinishTraceStep(this, step, exit, made, point, param, dir, piece, next, pieceIndex, deadEnd, incoming,
                           turn);
}

// Works as the arc's step does, except that a circle has no end: the travel returns to the current
// point after a full turn, and the piece may have to be split at the radius point.
BOOL CCircle::TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                                 CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                                 CIntersectParams* params, BOOL, POSITION* position)
{
    if (piece)
        *piece = nullptr;
    if (next)
        *next = nullptr;
    if (!point || !dir || m_degenerate || !(m_radius > 0.0))
        return FALSE;
    const bool reversed = *dir == 1;
    RoundTraceStep step;
    step.centre = m_centre;
    // Two reversals cancel out: a clockwise circle (1) walked with *dir 1 is travelled
    // anticlockwise.
    step.travelDirection = (reversed ? 1 : 0) == m_direction ? kCircleAnticlockwise : kCircleClockwise;
    step.travelCurvature = (step.travelDirection == kCircleAnticlockwise ? 1.0 : -1.0) / m_radius;
    step.current = *point;
    step.travelEnd = *point;
    step.span = kTwoPi;
    const RoundTraceExit exit = FindRoundTraceExit(*this, step, drawing, params, position);

    const double currentAngle = m_centre.AngleTo(step.current);
    const double startAngle = m_centre.AngleTo(m_radiusPoint);
    // The distance for the dashes runs from the radius point in the circle's own direction,
    // whichever way the travel goes.
    const CShapePen pen = PiecePen(m_pen, AngleDifference(startAngle, currentAngle, m_direction) * m_radius, reversed);
    const CShapeBrush none;
    CShape* made = nullptr;
    // An exit at the current point means the whole circle was walked, which is also the case when
    // no exit was found, since the travel end is the current point. An arc with equal ends would
    // not say which was meant, so a circle is made, with its radius point at the current point.
    if (exit.at.Distance(step.current) < kGeomTolerance) {
        made = new (std::nothrow) CCircle(m_centre, step.current, step.travelDirection, &pen, &none, m_layer);
    } else {
        const double toRadiusPoint = AngleDifference(currentAngle, startAngle, step.travelDirection);
        // Only a radius point strictly inside the piece counts. Going anticlockwise from 270
        // degrees with the radius point at 0, it lies 90 degrees ahead: an exit after 120 degrees
        // passes it, one after 60 does not.
        const bool passesRadiusPoint = !m_pen.IsNone() && toRadiusPoint > kGeomTolerance
                                       && toRadiusPoint <= exit.travelled - kGeomTolerance;
        // The dashes restart at the radius point as they do on the circle.
        CShapeListD segments;
        auto add = [&](const CDPoint& a, const CDPoint& b, const CShapePen& arcPen) {
            if (CArc* arc = new (std::nothrow) CArc(m_centre, a, b, step.travelDirection, &arcPen, &none, kArcOpen,
                                                    m_layer))
                segments.AddShape(arc);
        };
        if (passesRadiusPoint) {
            if (m_pen.IsPlain()) {
                add(step.current, exit.at, pen);
            } else {
                add(step.current, m_radiusPoint, pen);
                add(m_radiusPoint, exit.at, m_pen);
            }
        }
        CShape* path = passesRadiusPoint ? MakePathOfPieces(0, &pen, &none, m_layer, segments) : nullptr;
        if (path) {
            path->Recalc();
            made = path;
        } else {
            // One arc serves when the radius point is not passed, and also when no path could be
            // made of the pieces.
            made = new (std::nothrow) CArc(m_centre, step.current, exit.at, step.travelDirection, &pen, &none,
                                           kArcOpen, m_layer);
        }
    }
    return FinishTraceStep(this, step, exit, made, point, param, dir, piece, next, pieceIndex, deadEnd, incoming,
                           turn);
}
