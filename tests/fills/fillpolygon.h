#pragma once
// A closed polygon that paints its fill the way the kinds do (its outline traced from straight
// pieces, its hatch cut from its edges), and a picture surface with a context to draw on.
#include <memory>
#include <vector>

#include <QImage>

#include "fills/shapebrush.h"
#include "foundation/dpoint.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"

class CFillPolygon : public CExtentShape {
public:
    CFillPolygon(std::vector<CDPoint> corners, const CShapeBrush& brush, BOOL withPen = TRUE);
    void DrawOutline(CDrawParams* ctx, CLineType* lineType) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;
    BOOL IsClosed() const override { return TRUE; }
    int IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params) override;
    CShape* CreateCopy(BOOL withoutFill) const override;
    CShape* MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                            CTransformParams* params) override;
    BOOL IsSameAs(const CShape* shape, int allowReversed) const override;

    std::vector<CDPoint> m_corners;
};

// A rectangle from its top-left corner (y up).
std::unique_ptr<CFillPolygon> NewRect(double left, double top, double width, double height, const CShapeBrush& brush,
                                      BOOL withPen = TRUE);
// A regular polygon or star about a centre.
std::unique_ptr<CFillPolygon> NewStar(double cx, double cy, double outer, double inner, int points,
                                      const CShapeBrush& brush);

// A white picture of w x h pixels; world (x, y) maps to pixel (x * scale, -y * scale).
struct FillSurface {
    FillSurface(int w, int h, double scale = 2.0);
    ~FillSurface();
    QImage Finish();
    QImage image;
    std::unique_ptr<CDC> dc;
    CDrawParams ctx;
};
