// Font design: centring characters in their cells and setting cell widths from the characters.
#include "foundation/extentunion.h"
#include "foundation/stringids.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "text/fontgrid.h"
#include "text/kvfont.h"

namespace {

// The cell's shapes leave the drawing and their copies moved by dx come in; FALSE when a copy
// could not be made.
BOOL ReplaceMoved(const CShapeList& shapes, double dx, CShapeList* removed, CShapeList* added)
{
    // The original pointers go to removed and the moved copies to added, so the caller can take
    // one set out of the drawing and put the other in.
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (CShape* s = shapes.GetNextShape(pos))
            removed->AddShape(s);
    int code = 0;
    CTransformParams params;
    // A character centred or set to its cell's edge moves whole: its fills go with it.
    params.m_lockFill = 1;
    added->MoveCopy(&shapes, CDSize(dx, 0.0), nullptr, kLayerAny, &params, 1, &code);
    return code != kResultNoMemory;
}

// Puts both lists in the drawing's own shape order, as they were gathered cell by cell. Without a
// drawing they keep the order of gathering.
void ReorderBoth(CDrawing* drawing, CShapeList* removed, CShapeList* added)
{
    if (!drawing)
        return;
    removed->ReorderByList(&drawing->m_shapes);
    added->ReorderByList(&drawing->m_shapes);
}

} // namespace

// Moves each character sideways so that its ink is centred on its advance width; the advances stay
// as they are. Cells without ink are skipped. When a copy fails the loop stops, and the cells
// already done stay in the lists.
void CKVFont::CentreCharactersInCells(CDrawing* drawing, BOOL selectedOnly, CShapeList* removed, CShapeList* added,
                                      CKVFont* undo, int* error, CDRect* out)
{
    PrepareUndoFont(undo);
    *error = 0;
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        if (selectedOnly && !c.glyph->m_selected)
            continue;
        CShapeList shapes;
        bool has = false;
        const CDRect ink = fontgrid::CollectCellInk(drawing, c.cell, shapes, &has);
        if (!has)
            continue;
        // Middle of the advance minus middle of the ink. With the origin at 105, advance 40 and
        // ink from 108 to 128, that is 125 - 118, so dx is 7.
        const double dx = c.cell.left + m_margin + m_cellXOffset + c.glyph->m_advance * 0.5 - (ink.left + ink.right) * 0.5;
        if (!ReplaceMoved(shapes, dx, removed, added)) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            break;
        }
        // Both the old and the new place of the ink need redrawing.
        AddToExtent(changed, any, ink);
        CDRect after = ink;
        after.left += dx;
        after.right += dx;
        AddToExtent(changed, any, after);
    }
    ReorderBoth(drawing, removed, added);
    if (any && out)
        *out = changed;
}

// Sets the space left of the ink, right of it, or both. A left value moves the shapes, a right
// value alone changes just the advance. With percent set, the values are shares of the ink width:
// 10 on ink 30 wide gives 3.
void CKVFont::SetCellWidthsFromCharacters(CDrawing* drawing, BOOL selectedOnly, CShapeList* removed,
                                          CShapeList* added, CKVFont* undo, int* error, BOOL setLeft, double left,
                                          BOOL setRight, double right, CDRect* out, BOOL percent)
{
    PrepareUndoFont(undo);
    *error = 0;
    CDRect changed;
    bool any = false;
    for (const CFontCell& c : GetCells()) {
        if (selectedOnly && !c.glyph->m_selected)
            continue;
        CShapeList shapes;
        bool has = false;
        const CDRect ink = fontgrid::CollectCellInk(drawing, c.cell, shapes, &has);
        // Taken before the advance can change, so undo holds the old one.
        fontgrid::AppendShapelessCopy(undo, *c.glyph);
        const double inkWidth = ink.right - ink.left;
        const double l = percent ? left * inkWidth / 100.0 : left;
        const double r = percent ? right * inkWidth / 100.0 : right;
        const double characterOrigin = c.cell.left + m_margin + m_cellXOffset;
        const double oldAdvance = c.glyph->m_advance;
        double dx = 0.0;
        double advance = oldAdvance;
        if (setLeft) {
            // With origin 105, l 3 and ink from 110 to 140, dx is -2. The advance becomes 3 + 30 +
            // r when the right side is set too, and otherwise follows the shift.
            dx = l + characterOrigin - ink.left;
            const double innerRight = c.cell.left + m_margin + m_frameWidth;
            // Limits the move so that the ink's right edge stops at the frame's inner edge: with
            // that edge at 155 and ink.right at 140, a dx of 20 becomes 15.
            if (ink.right + dx > innerRight)
                dx = innerRight - ink.right;
            advance = setRight ? l + inkWidth + r : oldAdvance + dx;
        } else if (setRight) {
            // The shapes stay put: with r 3, ink.right 140 and origin 105 the advance is 38.
            advance = r + ink.right - characterOrigin;
        }
        if (setLeft && has && !ReplaceMoved(shapes, dx, removed, added)) {
            *error = IDS_CANNOT_CREATE_OBJECT;
            break;
        }
        // An advance never exceeds the frame width, whatever values were asked for.
        if (advance > m_frameWidth)
            advance = m_frameWidth;
        if (advance != oldAdvance) {
            c.glyph->m_advance = advance;
            RebuildFrameGroup(c.glyph);
            AddToExtent(changed, any, c.cell);
        }
    }
    ReorderBoth(drawing, removed, added);
    if (any && out)
        *out = changed;
}
