// The curve's closest approach to another shape. Measured like everything else on the curve:
// the ends of the flat pieces' chords are the points it offers, each against its nearest point
// on the partner.
#include <cfloat>
#include <vector>

#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

// Partners the curve measures against itself; any other shape answers for the pair.
bool MeasuredHere(CShape* other)
{
    return dynamic_cast<CLine*>(other) || dynamic_cast<CFreeLine*>(other) || dynamic_cast<CCurve*>(other) ||
           IsShapeKind(other, "CCircle") || IsShapeKind(other, "CArc");
}

} // namespace

void CCurve::IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                              CIntersectParams* params)
{
    if (!other || !list || ExtentsDisjointBy(other, tolerance, params) || dynamic_cast<CSinglePoint*>(other))
        return;
    if (!MeasuredHere(other)) {
        // The partner lists itself first; this curve was asked, so it goes first.
        const int before = static_cast<int>(list->GetCount());
        other->IntersectionList(this, tolerance, list, scratch, params);
        SwapRecordSides(list, static_cast<int>(list->GetCount()) - before);
        return;
    }
    if (m_degenerate || !IsBezier() || IsPairFilteredOut(other, params))
        return;
    std::vector<CDPoint> points;
    std::vector<double> ts;
    Flatten(&points, params, &ts);
    auto* curve = dynamic_cast<CCurve*>(other);
    CIntersectParams otherParams;
    if (curve)
        otherParams.ScaleToRect(curve->StoredExtent(), FALSE);
    double best = tolerance;
    CIntersectListD found(kCurveApproachBlock);
    for (std::size_t i = 0; i < points.size() && i < ts.size(); ++i) {
        CDPoint near;
        double d = DBL_MAX, u = 0.0;
        const BOOL reached = curve ? curve->NearestOnChordsWithParameter(points[i], &near, &d, &u, &otherParams)
                                   : other->NearestPointForLocate(points[i], &near, &d, nullptr);
        if (!reached || d > best)
            continue;
        if (d < best)
            found.DeleteAll();
        best = d;
        if (!curve)
            u = other->ProjectPoint(near);
        CDPoint mid;
        mid.SetMidpoint(points[i], near);
        CIntersect* record = NewPairRecord(mid, kCurveCrossApproach, this, ts[i], other, u, FALSE);
        if (record && !found.AddTailSafe(record))
            delete record;
    }
    list->TakeApproaches(found, best < tolerance);
}
