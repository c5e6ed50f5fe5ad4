#pragma once
// A rectangle drawn as a frame round it (the page border) or as an outline with a drop shadow
// (the printable area). It is built on the stack for one paint and never stored.
#include "foundation/drect.h"
#include "shapes/core/borderstyle.h"
#include "shapes/core/shape.h"

class CBorderRectangle : public CExtentShape {
    DECLARE_SERIAL(CBorderRectangle)
public:
    CBorderRectangle() = default;
    // widthInPixels: the border width is in device pixels rather than drawing units.
    CBorderRectangle(const CDRect& rect, const CShapeBrush& brush, int kind, double borderWidth, BOOL widthInPixels,
                     int layer);

    int Draw(CDrawParams* ctx) override;
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override;

    int m_widthInPixels = 0;
    double m_borderWidth = 0.0;
    int m_kind = kBorderFrame;
};
