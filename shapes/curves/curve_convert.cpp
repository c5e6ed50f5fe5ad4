// The curve turned into other shapes: its flattened copy as a poly-curve of straight pieces.
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/compoundkinds.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/lineconst.h"

CShape* CCurve::ToPolyCurve(CIntersectParams* params, int layerId)
{
    CCompoundKinds* kinds = InstalledCompoundKinds();
    if (!kinds)
        return nullptr;
    std::vector<CDPoint> flat;
    Flatten(&flat, params);
    CDPointTypeListD nodes;
    for (std::size_t i = 0; i < flat.size(); ++i)
        if (!nodes.AddPoint(flat[i], i == 0 ? kPolyNodeMoveTo : kPolyNodeLineTo))
            return nullptr;
    return kinds->NewPolyCurveFromNodes(nodes, m_pen, m_brush, layerId == kLayerAny ? m_layer : layerId);
}
