#pragma once
// The outline of a TrueType character: closed contours of straight and quadratic pieces, in
// drawing coordinates. Nodes follow the poly-curve node kinds (move-to, line-to, quadratic
// control point, quadratic end point); a run of control points has implied on-curve points
// half-way between them, as glyph outlines are drawn. The contours are flattened once per
// recalculation into polygons that drawing, hit tests and machine output share.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"

class CGlyphOutline : public CShape {
    DECLARE_SERIAL(CGlyphOutline)
public:
    enum NodeKind : BYTE {
        kNodeMoveTo = 0,
        kNodeLineTo = 1,
        kNodeQuadControl = 4,
        kNodeQuadEnd = 5,
    };
    struct Node {
        CDPoint point;
        BYTE kind = kNodeMoveTo;
    };

    CGlyphOutline() = default;
    ~CGlyphOutline() override = default;

    void InsertNode(BYTE kind, const CDPoint& point) { m_nodes.push_back({point, kind}); }
    void ReserveNodes(std::size_t count) { m_nodes.reserve(count); }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    // The flattened contours of the last recalculation, one closed polygon each.
    const std::vector<std::vector<CDPoint>>& Contours() const { return m_contours; }
    int ContourCount() const;

    CShape* CreateCopy(BOOL withoutFill) const override;
    CKVObject* Duplicate() const override { return CreateCopy(FALSE); }
    BOOL IsSaveable() const override { return FALSE; }
    BOOL IsClosed() const override { return TRUE; }
    void ApplyTransformParams(CTransformParams* params) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    int ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate = nullptr) override;

    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                   ShapeResult* code, CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;

    // Inside the outline by the even-odd rule of glyph fills.
    BOOL IsInside(const CDPoint& point) const;

private:
    template <typename Map>
    CGlyphOutline* MappedCopy(Map map) const;
    void Flatten();

    std::vector<Node> m_nodes;
    std::vector<std::vector<CDPoint>> m_contours;
};
