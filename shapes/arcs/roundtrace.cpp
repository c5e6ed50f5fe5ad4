/*
 * Finds where a walk along a round shape should leave it, and along which other shape. Each shape
 * on an editable layer is intersected with the round one, and each crossing is tried both ways
 * along the other shape. The nearest crossing with an acceptable turn wins; at one place the
 * smaller turn wins, then the lower curvature. The best exit so far is carried through the loops
 * and narrows what later crossings may offer.
 */
#include "shapes/arcs/roundtrace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/lineconst.h"

namespace {
// Crossing kinds: touching records, and identical stretches that cut nothing.
constexpr int kHitTouchFirst = 1;
constexpr int kHitTouchLast = 2;
constexpr int kHitIdentical = 6;

double BackDirection(const RoundTraceStep& step, const CDPoint& at)
{
    // This is the tangent against the travel: at angle 0, anticlockwise travel heads for 90
    // degrees, so back is 270.
    const double quarter = step.travelDirection == kArcAnticlockwise ? 1.5 * kPi : 0.5 * kPi;
    return std::fmod(step.centre.AngleTo(at) + quarter, kTwoPi);
}
}  // namespace

RoundTraceExit FindRoundTraceExit(CShape& self, const RoundTraceStep& step, CDrawing* drawing,
                                  CIntersectParams* params, POSITION* position)
{
    RoundTraceExit best;
    // Until a crossing is accepted, the end of the travel stands as the best place, with found
    // left unset.
    best.at = step.travelEnd;
    best.travelled = step.span;
    double bestTurn = kTraceNoTurnYet;
    double bestCurvature = DBL_MAX;
    const double currentAngle = step.centre.AngleTo(step.current);
    CShapeList* shapes = drawing ? &drawing->m_shapes : nullptr;
    const POSITION given = position ? *position : nullptr;
    bool beforeGiven = given != nullptr;
    for (POSITION pos = shapes ? shapes->GetHeadPosition() : nullptr; pos;) {
        if (pos == given)
            beforeGiven = false;
        const POSITION here = pos;
        CShape* shape = shapes->GetNextShape(pos);
        if (!shape || !shape->IsOnEditableLayer(&drawing->m_layers))
            continue;
        CDPointTypeListD hits;
        self.IntersectWithShapeExt(shape, &hits, params, 0);
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* hit = hits.GetNextNode(h);
            if (!hit || hit->type == kHitIdentical)
                continue;
            const CDPoint x = hit->GetPoint();
            // A crossing at the current point counts as a full turn away; as zero it would end the
            // walk before it had moved.
            const double g = x.Distance(step.current) < kGeomTolerance
                                 ? kTwoPi
                                 : AngleDifference(currentAngle, step.centre.AngleTo(x), step.travelDirection);
            const bool atBest = x.Distance(best.at) < kGeomTolerance;
            if (!atBest && !(g < best.travelled))
                continue;
            const double reference = BackDirection(step, x);
            const bool touching = hit->type == kHitTouchFirst || hit->type == kHitTouchLast;
            // The other shape turns and bends by where along it the crossing lies.
            const double along = std::max(shape->ProjectPoint(x), 0.0);
            for (int way = 0; way < 2; ++way) {
                double u = 0.0, k = 0.0;
                if (!shape->CurvatureAt(x, along, reference, way, &u, &k, TRUE))
                    continue;
                bool backTurn = false;
                if (touching) {
                    // A touching shape can only lead straight on or straight back, so its turn is
                    // snapped to one of the two.
                    if (u >= 0.5 * kPi && u < 1.5 * kPi)
                        u = kPi;
                    else
                        backTurn = true;
                } else if (u < kTraceTurnTolerance || u > kTraceFullTurnNear) {
                    backTurn = true;
                } else if (u >= kTraceTurnMax) {
                    continue;
                } else if (u > kTraceStraightFrom) {
                    // Snapping to exactly kPi lets the acceptance test below compare with
                    // equality.
                    u = kPi;
                }
                if (backTurn) {
                    // Turning back along a shape that bends away from the round one ends the way.
                    if (k < kGeomTolerance - step.travelCurvature)
                        continue;
                    u = 0.0;
                }
                const bool accept = atBest ? (u <= bestTurn - kTraceTurnTolerance
                                              || (u < bestTurn + kTraceTurnTolerance && k < bestCurvature))
                                           : (u != kPi || k <= step.travelCurvature - kGeomTolerance);
                if (!accept)
                    continue;
                best.found = true;
                best.next = shape;
                best.at = x;
                best.travelled = g;
                best.way = way;
                best.param = along;
                best.turn = u;
                best.reference = reference;
                bestTurn = u;
                bestCurvature = k;
                // An exit onto a shape listed before the given position moves that position back
                // to it.
                if (beforeGiven && position)
                    *position = here;
            }
        }
        hits.DeleteAll();
    }
    return best;
}
