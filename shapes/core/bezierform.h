#pragma once
// The transforms a kind leaves to its Bezier form: the form is made, put on the asked layer and
// transformed in the shape's place.
#include <memory>

#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"

template <typename Transform>
CShape* CShape::ThroughBezierForm(CTransformParams* params, int layerId, ShapeResult* code, Transform transform) const
{
    std::unique_ptr<CShape> form;
    if (!MakeBezierForm(params, &form)) {
        if (code)
            *code = kResultNotSupported;
        return nullptr;
    }
    if (!form) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    if (layerId != kLayerAny)
        form->SetLayer(layerId, nullptr);
    return transform(*form);
}
