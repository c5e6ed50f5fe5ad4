/*
 * Builds shapes from their class names and reaches construction lines through their equation. A
 * kind has to pass through RegisterShapeKind before NewShapeOfClass can find it by name;
 * NewFreeLine needs no lookup, since it constructs CFreeLine directly. The construction line
 * setters change the equation first and recalculate the shape afterwards.
 */
#include "shapes/core/shapekinds.h"

#include <new>

#include "foundation/lineequation.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shape.h"

void RegisterShapeKind(const CRuntimeClass* kind)
{
    CRuntimeClass::Register(kind);
    RegisterIntersectingKind(kind);
}

CShape* NewShapeOfClass(const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    // The derivation test is what makes the static_cast below valid; a class without a create
    // function cannot be made by name.
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CShape)) || !cls->m_pfnCreateObject)
        return nullptr;
    try {
        return static_cast<CShape*>(cls->CreateObject());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL IsShapeOfClass(const CShape* shape, const char* className)
{
    if (!shape)
        return FALSE;
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return cls && shape->IsKindOf(cls);
}

CShape* NewStraightLine(const CDPoint& a, const CDPoint& b, const CShapePen& pen, const CShapeBrush& brush,
                        int layerId)
{
    CShape* line = NewShapeOfClass(kClassLine);
    if (!line)
        return nullptr;
    line->SetPen(pen);
    line->SetBrush(brush);
    line->SetLayer(layerId, nullptr);
    // The end points go last, so that the recalculation runs with pen, brush and layer in place.
    line->SetEndPointsRecalc(a, b);
    return line;
}

CShape* NewFreeLine(int layerId)
{
    return new (std::nothrow) CFreeLine(layerId);
}

CLineEquation* AsLineEquation(CShape* shape) { return dynamic_cast<CLineEquation*>(shape); }
const CLineEquation* AsLineEquation(const CShape* shape) { return dynamic_cast<const CLineEquation*>(shape); }

BOOL SetFreeLineThrough(CShape* freeLine, const CDPoint& a, const CDPoint& b)
{
    CLineEquation* eq = AsLineEquation(freeLine);
    // A null shape or one without an equation ends here too, and a refused pair of points skips
    // the recalculation.
    if (!eq || !eq->SetTwoPoints(a, b))
        return FALSE;
    freeLine->Recalc();
    return TRUE;
}

void SetFreeLineCoefficients(CShape* freeLine, double a, double b, double c)
{
    if (CLineEquation* eq = AsLineEquation(freeLine)) {
        eq->SetCoefficients(a, b, c);
        freeLine->Recalc();
    }
}
