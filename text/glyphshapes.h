/*
 * Declares a shape that answers the drawing, hit-test, copy and transform calls of CShape from one
 * private list of member shapes, which is filled through Members().
 */
#pragma once
// The outline of a vector-font character: the glyph's shapes, each put through the
// character's placement, held and drawn together. It stands where a group of shapes would.
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

class CGlyphShapes : public CShape {
    DECLARE_SERIAL(CGlyphShapes)
public:
    CGlyphShapes() = default;
    ~CGlyphShapes() override = default;

    // Adding or removing shapes through this reference does not touch the stored extents.
    // ApplyTransformParams has to run afterwards, or Draw tests the update rectangle against the
    // old extent.
    CShapeListD& Members() { return m_members; }
    const CShapeListD& Members() const { return m_members; }

    CShape* CreateCopy(BOOL withoutFill) const override;
    // FALSE keeps the fill, so a duplicate is the full copy.
    CKVObject* Duplicate() const override { return CreateCopy(FALSE); }
    BOOL IsSaveable() const override { return FALSE; }
    void ApplyTransformParams(CTransformParams* params) override;
    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    double DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge) override;
    int TouchesBox(const CDRect& box, CIntersectParams* filter) override;
    BOOL SetLayer(int layerId, CLayerList* layers) override;
    CShape* Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                   ShapeResult* code, CTransformParams* params) override;
    CShape* MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params) override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;

private:
    CShapeListD m_members{100};
};
