#pragma once
// The uneven transforms of the round kinds (distort, mould, shear, stretch, uneven scaling): the
// shape's Bezier form, a poly-curve, is put through the same transform.
#include <memory>

#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"

// A collapsed round shape transforms as the point it stands for.
#define DEGENERATE_AS_POINT(call)                                                                  \
    if (m_degenerate) {                                                                            \
        CSinglePoint temp;                                                                         \
        ToSinglePoint(&temp);                                                                      \
        return temp.call;                                                                          \
    }

template <typename Transform>
CShape* TransformAsPolyCurve(CShape* curve, int layerId, ShapeResult* code, Transform transform)
{
    std::unique_ptr<CShape> owned(curve);
    if (!owned) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (layerId != kLayerAny)
        owned->SetLayer(layerId, nullptr);
    return transform(owned.get());
}
