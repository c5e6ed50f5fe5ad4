#pragma once
// The uneven transforms of the round kinds (distort, mould, shear, stretch, uneven scaling): the
// shape's Bezier form, a poly-curve, is put through the same transform.
#include <memory>

#include "shapes/core/bezierform.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"

// A collapsed round shape transforms as the point it stands for.
#define DEGENERATE_AS_POINT(call)                                                                  \
    if (m_degenerate) {                                                                            \
        CSinglePoint temp;                                                                         \
        ToSinglePoint(&temp);                                                                      \
        return temp.call;                                                                          \
    }

// A round kind's Bezier form: its poly-curve, or the point a collapsed one stands for.
template <typename Round>
bool RoundBezierForm(const Round& shape, CTransformParams* params, std::unique_ptr<CShape>* form)
{
    if (shape.IsDegenerate()) {
        auto point = std::make_unique<CSinglePoint>();
        shape.ToSinglePoint(point.get());
        *form = std::move(point);
    } else {
        form->reset(shape.ToPolyCurve(params));
    }
    return true;
}
