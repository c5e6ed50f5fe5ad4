// The poly-curve's answers to the lower kinds.
#include <new>

#include "foundation/dpointtypelist.h"
#include "kinds/programcompoundkinds.h"
#include "shapes/curves/polycurve.h"

namespace {
CPolyCurve* AsPolyCurve(CShape* shape)
{
    // The null test comes first because IsKindOf is called through the pointer. A class derived
    // from CPolyCurve passes too.
    return shape && shape->IsKindOf(RUNTIME_CLASS(CPolyCurve)) ? static_cast<CPolyCurve*>(shape) : nullptr;
}
} // namespace

CShape* CProgramCompoundKinds::NewPolyCurve() { return new (std::nothrow) CPolyCurve; }

BOOL CProgramCompoundKinds::AddPolyCurveNode(CShape* polyCurve, const CDPoint& point)
{
    CPolyCurve* poly = AsPolyCurve(polyCurve);
    if (!poly)
        return FALSE;
    // The first node has nothing to draw from, so it is a move. Adding (0,0) and then (5,0) to an
    // empty curve stores a move and a line.
    return poly->InsertNodes(point, poly->HasNodes() ? kNodeLineTo : kNodeMoveTo) ? TRUE : FALSE;
}

CShape* CProgramCompoundKinds::NewPolyCurveFromNodes(const CDPointTypeListD& nodes, const CShapePen& pen,
                                                     const CShapeBrush& brush, int layer)
{
    return CPolyCurve::NewFromNodes(nodes, pen, brush, layer);
}

int CProgramCompoundKinds::PolyCurveNodeCount(CShape* polyCurve)
{
    const CPolyCurve* poly = AsPolyCurve(polyCurve);
    return poly ? poly->GetNodeCount() : 0;
}

BOOL CProgramCompoundKinds::PolyCurveNode(CShape* polyCurve, int index, CDPoint* point)
{
    const CPolyCurve* poly = AsPolyCurve(polyCurve);
    // The index is checked before FindIndex, so the position used below belongs to a real node:
    // with 3 nodes, 0 to 2 pass. On FALSE the caller's point is left unchanged.
    if (!poly || index < 0 || index >= poly->GetNodeCount() || !point)
        return FALSE;
    POSITION pos = poly->Nodes().FindIndex(index);
    const auto* node = static_cast<const CDPointType*>(poly->Nodes().GetAt(pos));
    if (!node)
        return FALSE;
    *point = node->GetPoint();
    return TRUE;
}
