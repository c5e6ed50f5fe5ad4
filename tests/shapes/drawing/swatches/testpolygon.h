#pragma once
// A closed polygon for the hatch tests: its crossings with a construction line are typed as the
// pieces of real outlines type them, and its recalculation rebuilds its fill geometry.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shape.h"

class CHatchPolygon : public CExtentShape {
public:
    explicit CHatchPolygon(std::vector<CDPoint> corners, int layer = 1);
    CShape* CreateCopy(BOOL withoutFill) const override;
    void ApplyTransformParams(CTransformParams* params) override;
    BOOL IsClosed() const override { return TRUE; }
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    // Strictly inside (even-odd rule).
    bool Inside(const CDPoint& p) const;
    // On an edge within the tolerance.
    bool OnOutline(const CDPoint& p, double tolerance) const;

    std::vector<CDPoint> m_corners;
};
