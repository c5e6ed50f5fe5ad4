/*
 * Finishes a copy taken from a board object. Given layer rules, the copy gets the source's pen and
 * brush in the colour of the source's layer and moves to the drawing layer; either way it then
 * joins the output list.
 */
#include "shapes/core/boardcopy.h"

#include "shapes/core/layerrules.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"

int HandOverBoardCopy(const CShape& source, CShape* copy, CShapeList* out, CLayerRules* layers)
{
    if (!copy)
        return 0;
    if (layers) {
        CShapePen pen(source.GetPen());
        CShapeBrush brush;
        brush.CopyFrom(source.GetBrush());
        if (COLORREF colour = 0; layers->GetLayerColour(source.GetLayer(), &colour)) {
            // The colours the board showed are kept once the copy leaves the board's layers.
            if (!pen.IsNone())
                pen.m_colour = colour;
            brush.SetFillColour(colour);
        }
        layers->EnsureDrawingLayer();
        copy->SetLayer(kLayerDrawing, nullptr);
        copy->SetPenAndBrushRecalc(pen, brush);
    } else {
        copy->Recalc();
    }
    // Without a list, or when the list refuses it, the copy is deleted, so the caller must not
    // touch it after a 0.
    if (!out || !out->AddTailSafe(copy)) {
        delete copy;
        return 0;
    }
    return 1;
}
