#pragma once
// The sample of the fill being edited: the brush painted over the whole button the way the
// shape swatches paint it, patterned pens laid out with the drawing's line types.
#include "fills/shapebrush.h"
#include "platform/ui/controls.h"

class CDC;
class CLineTypeList;

// Paints the brush over the rectangle as the sample shows it: gradients, textures and patterns
// through GDI+, tiled as they would be on a shape of the fill's sample width.
void PaintFillSample(CDC& dc, const RECT& rect, const CShapeBrush& brush, CLineTypeList* lineTypes);

class CFillSampleButton : public CButton {
    DECLARE_DYNAMIC(CFillSampleButton)
public:
    CFillSampleButton() = default;
    ~CFillSampleButton() override;

    // Shows a copy of the brush; erase repaints the background first.
    void SetBrush(const CShapeBrush& brush, int erase);
    // Forgets the shown copy, so that the next SetBrush paints even an equal brush.
    void Forget() { Brush.SetNone(); }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    CShapeBrush Brush;
    CLineTypeList* LineTypes = nullptr;
};
