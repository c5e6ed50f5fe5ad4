// The path's share of the 3D effects: its segments project themselves into a working effect, and
// the images of its outline come back as one path per outline list.
#include "shapes/compound/path.h"
#include "shapes/core/persptarget.h"
#include "shapes/curves/curve_extrude.h"

void CPath::Extrude(CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                    ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    CPerspTarget work;
    work.CopySettings(*target, FALSE);
    m_segments.Extrude(&work, pointParams, params, layer, code, tparams);
    if (*code == kResultDone)
        HandOverPerspImages(work, target, *this, layer, code, tparams);
}

void CPath::Revolve(double a, double b, CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params,
                    int layerId, ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    CPerspTarget work;
    work.CopySettings(*target, FALSE);
    m_segments.Revolve(a, b, &work, pointParams, params, layer, code, tparams);
    if (*code == kResultDone)
        HandOverPerspImages(work, target, *this, layer, code, tparams);
}
