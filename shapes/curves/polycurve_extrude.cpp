// The poly-curve's share of the 3D effects: each segment projects itself into a working effect,
// and the images of the outline are handed on as one shape per outline list.
#include "shapes/core/persptarget.h"
#include "shapes/curves/curve_extrude.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

namespace {

// Runs step on each segment in outline order until the walk ends or step returns false. The shapes
// are lent from scratch, which dies on return, so step must not keep a reference.
template <typename Step>
void EachSegment(const CPolyCurve& poly, Step step)
{
    CPolyCurveSegments scratch(poly.GetLayer(), &poly.GetPen());
    int kind = 0;
    POSITION current = nullptr;
    POSITION next = nullptr;
    CDPoint last;
    poly.BeginSegments(&kind, &current, &next);
    // NextSegment updates kind, and a negative value ends the walk; a null segment is merely
    // skipped.
    while (kind >= 0) {
        CShape* segment = poly.NextSegment(&scratch.point, &scratch.line, &scratch.cubicCurve, &scratch.quadraticCurve,
                                           &kind, &current, &next, &last);
        if (segment && !step(*segment))
            break;
    }
}

} // namespace

// Needs non-null target and code, since both are dereferenced at once.
void CPolyCurve::Extrude(CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                         ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    *code = kResultDone;
    // Segments project into work, so target gets their images only through the hand-over, after
    // every segment has succeeded.
    CPerspTarget work;
    work.CopySettings(*target, FALSE);
    EachSegment(*this, [&](CShape& segment) {
        segment.Extrude(&work, pointParams, params, layer, code, tparams);
        // The first result other than kResultDone stops the walk and stays in code for the caller.
        return *code == kResultDone;
    });
    if (*code == kResultDone)
        HandOverPerspImages(work, target, *this, layer, code, tparams);
}

// Works as Extrude does, passing a and b unchanged to every segment.
void CPolyCurve::Revolve(double a, double b, CPerspTarget* target, CIntersectParams* pointParams,
                         CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    *code = kResultDone;
    CPerspTarget work;
    work.CopySettings(*target, FALSE);
    EachSegment(*this, [&](CShape& segment) {
        segment.Revolve(a, b, &work, pointParams, params, layer, code, tparams);
        return *code == kResultDone;
    });
    if (*code == kResultDone)
        HandOverPerspImages(work, target, *this, layer, code, tparams);
}
