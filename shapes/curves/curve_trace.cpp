// One step of boundary tracing along a Bezier curve: the piece walked from the current point to
// where the boundary leaves the curve, and the shape it goes on along.
#include <cfloat>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapesupport.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// Crossing kinds: touching records, and the end of a stretch where two outlines coincide.
constexpr int kCrossTouchFirst = 1;
constexpr int kCrossTouchLast = 2;
constexpr int kCrossCoincideEnd = 3;
// A parameter's point may stray this far from the point it was recorded with.
constexpr double kParamStray = 0.01;

struct TraceBest {
    CShape* next = nullptr;
    CDPoint at;
    double end = 0.0;   // the parameter on this curve where the walk stops
    double nextParam = 0.0;
    int way = 0;
    double turn = kTraceNoTurnYet;
    double curvature = DBL_MAX;
    double reference = 0.0;
    bool found = false;
};

// U snapped to straight on or to turning back, as a touching or coinciding record only allows.
double SnapTouching(double u)
{
    return (u >= 0.5 * kPi && u < 1.5 * kPi) ? kPi : kTwoPi;
}

// The parameter of the current point: the caller's when it lies there, else the nearest one
// (a step arriving from another kind hands over no parameter on this curve).
double CurrentParameter(const CCurve& curve, const CDPoint& at, const double* given, CIntersectParams* params)
{
    if (given && *given >= 0.0 && *given <= 1.0 && curve.PointAt(*given).Distance(at) <= kParamStray)
        return *given;
    CIntersectParams local;
    if (params)
        local = *params;
    CDRect extent;
    curve.GetStoredExtent(&extent);
    local.ScaleToRect(extent, FALSE);
    double t = 0.0, best = DBL_MAX;
    CDPoint foot;
    curve.NearestOnChordsWithParameter(at, &foot, &best, &t, &local);
    return t;
}

BOOL TraceCurve(CCurve& self, const CShape* source, CDPoint* point, double* param, int* dir, CDrawing* drawing,
                CShape** piece, CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                CIntersectParams* params, BOOL fromEnd, POSITION* position)
{
    const bool backwards = *dir == 1;
    const CDPoint current = *point;
    const double t = CurrentParameter(self, current, param, params);
    const CDPoint farEnd = backwards ? self.First() : self.Last();
    const double farParam = backwards ? 0.0 : 1.0;
    TraceBest best;
    best.at = farEnd;
    best.end = farParam;
    if (pieceIndex)
        *pieceIndex = 0;

    const POSITION given = position ? *position : nullptr;
    bool beforeGiven = given != nullptr;
    POSITION kept = given;
    CShapeList* shapes = drawing ? &drawing->m_shapes : nullptr;
    for (POSITION pos = shapes ? shapes->GetHeadPosition() : nullptr; pos;) {
        if (pos == given)
            beforeGiven = false;
        const POSITION here = pos;
        CShape* shape = shapes->GetNextShape(pos);
        if (!shape || shape == &self || shape == source || !shape->IsOnEditableLayer(&drawing->m_layers))
            continue;
        if (source && shape->IsSameAs(source, TRUE))
            continue;
        std::vector<CCurveCrossing> crossings;
        CIntersectParams local;
        if (params)
            local = *params;
        self.Crossings(shape, &crossings, &local);
        const bool otherIsCurve = dynamic_cast<CCurve*>(shape) != nullptr;
        const bool otherIsStraight = otherIsCurve || dynamic_cast<CLine*>(shape) != nullptr;
        for (const CCurveCrossing& x : crossings) {
            if (x.kind == kCurveCrossIdentical)
                continue;
            if (x.point.Distance(current) < kGeomTolerance)
                continue;
            bool atBest = x.point.Distance(best.at) < kGeomTolerance;
            const bool ahead = backwards ? (best.end < x.t && x.t < t) : (t < x.t && x.t < best.end);
            if (!atBest && !ahead)
                continue;
            const double reference = self.TangentAngleAt(x.t, backwards ? FALSE : TRUE);
            const double ownCurvature = self.SignedCurvatureAt(x.point, x.t, backwards ? TRUE : FALSE);
            const bool atFarEnd = x.point.Distance(farEnd) < kGeomTolerance;
            for (int way = 0; way < 2; ++way) {
                double u = 0.0, k = 0.0;
                if (!shape->CurvatureAt(x.point, otherIsCurve ? x.u : 0.0, reference, way, &u, &k, TRUE))
                    continue;
                if (x.kind == kCrossTouchFirst || x.kind == kCrossTouchLast) {
                    u = SnapTouching(u);
                } else if (x.kind == kCrossCoincideEnd) {
                    // Along a shared stretch the other shape bends as this curve does.
                    u = SnapTouching(u);
                    if (u == kPi && otherIsStraight)
                        k = ownCurvature;
                    else if (u == kTwoPi && otherIsCurve)
                        k = -ownCurvature;
                }
                if (u < kTraceTurnTolerance || u > kTraceFullTurnNear)
                    u = k + ownCurvature >= kGeomTolerance ? 0.0 : kTwoPi;
                bool accept = false;
                bool decided = false;
                if (!atFarEnd) {
                    if (u >= kTraceTurnMax)
                        continue;
                    if (u > kTraceStraightFrom)
                        u = kPi;
                    if (!atBest) {
                        // Straight on along a shape that bends no more than this curve: not a corner.
                        accept = !(u == kPi && ownCurvature - kGeomTolerance < k);
                        decided = true;
                    }
                }
                if (!decided)
                    accept = u <= best.turn - kTraceTurnTolerance
                             || (u < best.turn + kTraceTurnTolerance && k < best.curvature);
                if (!accept)
                    continue;
                best.found = true;
                best.next = shape;
                best.at = x.point;
                best.end = x.t;
                best.nextParam = otherIsCurve ? x.u : 0.0;
                best.way = way;
                best.turn = u;
                best.curvature = k;
                best.reference = reference;
                atBest = true;
                if (beforeGiven)
                    kept = here;
            }
        }
    }
    if (position)
        *position = kept;

    CShapePen pen(self.GetPen());
    if (pen.IsPatterned()) {
        if (t != 0.0) {
            CCurve before(self.Kind(), self.Degree(), &self.GetPen(), nullptr, self.GetLayer());
            self.GetSubCurve(0.0, t, &before);
            before.SetPoint(before.LastIndex(), current);
            before.Recalc();
            pen.m_phase = before.EndPhase();
        }
        if (backwards)
            pen.m_phase = static_cast<BYTE>((kDashPhaseSteps - pen.m_phase) % kDashPhaseSteps);
    }
    const CShapeBrush none;
    auto made = std::unique_ptr<CCurve>(new (std::nothrow)
                                            CCurve(self.Kind(), self.Degree(), &pen, &none, self.GetLayer()));
    if (made) {
        const CDPoint& nearEnd = backwards ? self.Last() : self.First();
        const double from = fromEnd ? (backwards ? 1.0 : 0.0) : t;
        self.GetSubCurve(from, best.end, made.get());
        made->SetPoint(0, fromEnd ? nearEnd : current);
        made->SetPoint(made->LastIndex(), best.at);
        made->Recalc();
    }
    const bool madeOne = made != nullptr;
    if (piece)
        *piece = made.release();

    if (best.found) {
        *dir = best.way;
        *point = best.at;
        if (param)
            *param = best.nextParam;
        if (incoming)
            *incoming = best.reference;
        if (turn)
            *turn = best.turn;
        if (next)
            *next = best.next;
        return madeOne;
    }
    if (deadEnd) {
        if (incoming)
            *incoming = self.TangentAngleAt(best.end, FALSE);
        *dir = backwards ? 0 : 1;
        *point = farEnd;
        if (next)
            *next = source ? const_cast<CShape*>(source) : &self;
        if (param)
            *param = *dir ? 1.0 : 0.0;
        if (turn)
            *turn = kTwoPi;
    }
    return FALSE;
}

} // namespace

BOOL CCurve::TraceBoundaryPiece(CDPoint* point, double* param, int* dir, CDrawing* drawing, CShape** piece,
                                CShape** next, int* pieceIndex, BOOL deadEnd, double* incoming, double* turn,
                                CIntersectParams* params, BOOL fromEnd, POSITION* position)
{
    if (piece)
        *piece = nullptr;
    if (next)
        *next = nullptr;
    if (!point || !dir || m_degenerate || !IsBezier())
        return FALSE;
    // Handles lying beyond an end on the chord fold the curve back on itself; the straightened
    // copy has the same course without the fold, and answers for this curve.
    CCurve straight(*this);
    if (straight.ReduceToLine())
        return TraceCurve(straight, this, point, param, dir, drawing, piece, next, pieceIndex, deadEnd, incoming,
                          turn, params, fromEnd, position);
    return TraceCurve(*this, nullptr, point, param, dir, drawing, piece, next, pieceIndex, deadEnd, incoming, turn,
                      params, fromEnd, position);
}
