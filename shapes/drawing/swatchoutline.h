#pragma once
// The outline that swatches and the band round the page are painted through: one or more
// closed rectangles (a band is an outer and an inner one, filled alternately). Its hatch fill is
// realised as generated hatch lines, so a hatch swatch shows the same lines a drawing would.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"

class CLineEquation;

class CSwatchOutline : public CExtentShape {
    DECLARE_DYNCREATE(CSwatchOutline)
public:
    CSwatchOutline();

    // One closed rectangle through two opposite corners, recalculated.
    void SetRectFromCorners(const CDPoint& a, const CDPoint& b);
    // Closed rectangles filled alternately, recalculated.
    void SetRects(const std::vector<CDRect>& rects);
    const std::vector<std::vector<CDPoint>>& Rings() const { return m_rings; }

    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    // A copy with every corner put through the matrix (a turned gradient paints a turned copy).
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    BOOL IsClosed() const override { return TRUE; }
    // The crossings of the rectangles' edges with a construction line (the hatch and scan lines).
    int IntersectWithLineEquation(const CLineEquation& line, CDPointTypeListD* points) const;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;

private:
    std::vector<std::vector<CDPoint>> m_rings;
};
