// The character design frame: the group that shows one character's cell in the Font Grid.
#include <new>
#include <string>

#include "shapes/compound/group.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"

namespace {

constexpr double kLabelHeight = 6.0;
constexpr double kLabelInset = 2.0;
constexpr double kCharLabelDrop = 8.0;
// The code label hangs from its right end: right aligned, anchored at its insertion point.
constexpr int kCodeLabelAlignment = 2;
constexpr int kCodeLabelAnchored = 1;
constexpr int kFrameLayer = -1;

// The outer rectangle of the frame with an inner rectangle cut out of it, both counter-clockwise
// from their lower left corners. Without an inner width the outer ring alone is made.
int SetFrameRing(CPolyCurve& poly, const CFontCharFrame& f, const CDPoint* innerCorner, double innerWidth)
{
    const CDPoint o = f.origin;
    const double w = 2 * f.margin + f.cellWidth;
    const double h = 2 * f.margin + f.cellHeight;
    poly.DeleteAllNodes();
    const CDPoint outer[] = {o, {o.x + w, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}, o};
    int ok = 1;
    for (int i = 0; i < 5 && ok; ++i)
        ok = poly.InsertNodes(outer[i], i == 0 ? kNodeMoveTo : kNodeLineTo);
    if (ok && innerCorner) {
        const CDPoint c = *innerCorner;
        const CDPoint inner[] = {c, {c.x + innerWidth, c.y}, {c.x + innerWidth, c.y + f.cellHeight},
                                 {c.x, c.y + f.cellHeight}, c};
        for (int i = 0; i < 5 && ok; ++i)
            ok = poly.InsertNodes(inner[i], i == 0 ? kNodeMoveTo : kNodeLineTo);
    }
    if (!ok) {
        poly.DeleteAllNodes();
        return 0;
    }
    poly.Recalc();
    return 1;
}

CDPoint AdvanceCorner(const CFontCharFrame& f)
{
    return {f.origin.x + f.margin + f.leftOffset, f.origin.y + f.margin};
}

// The outline that tells the glyph's state: a glyph with shapes shows a filled ring around its
// advance box, an empty one only the frame's edge; a selected frame takes the selection colour.
int SetGlyphFrame(CPolyCurve& poly, const CFontCharFrame& f)
{
    CShapePen pen;
    CShapeBrush brush;
    const COLORREF colour = f.selected ? f.selectedColour : f.guideColour;
    pen.SetPlainColour(colour);
    if (f.hasShapes)
        brush.SetSolidColour(colour);
    else
        brush.SetNone();
    poly.SetPenAndBrush(pen, brush);
    const CDPoint corner = AdvanceCorner(f);
    return SetFrameRing(poly, f, f.hasShapes ? &corner : nullptr, f.advance);
}

CPolyCurve* NewFramePoly(COLORREF fillColour)
{
    CShapePen pen;
    pen.SetInvisible();
    CShapeBrush brush;
    brush.SetSolidColour(fillColour);
    return new (std::nothrow) CPolyCurve(pen, brush, kFrameLayer);
}

} // namespace

int CGroup::BuildFromFontChar(const CFontCharFrame& f)
{
    Clear();
    SetKind(kGroupPlain);
    int answer = 1;
    const CDPoint o = f.origin;
    const CDPoint advanceCorner = AdvanceCorner(f);

    // 1: the margin band around the advance box.
    CPolyCurve* advanceFrame = NewFramePoly(f.advanceColour);
    if (!advanceFrame) {
        Recalc();
        return 0;
    }
    answer = SetFrameRing(*advanceFrame, f, &advanceCorner, f.advance);
    AddMember(advanceFrame);
    if (!answer) {
        Recalc();
        return 0;
    }
    // 2: the margin band around the whole cell.
    if (CPolyCurve* cellFrame = NewFramePoly(f.cellColour)) {
        const CDPoint cellCorner(o.x + f.margin, o.y + f.margin);
        SetFrameRing(*cellFrame, f, &cellCorner, f.cellWidth);
        AddMember(cellFrame);
    }
    // 3 and 4: the base line and the top line over the advance.
    CShapePen guidePen;
    guidePen.SetPlainColour(f.guideColour);
    CShapeBrush noFill;
    noFill.SetNone();
    const double lineX = o.x + f.margin + f.leftOffset;
    for (double y : {o.y + f.margin + f.guideHeight, o.y + f.margin + f.cellHeight - f.guideDrop}) {
        CShape* line = NewStraightLine({lineX, y}, {lineX + f.advance, y}, guidePen, noFill, kFrameLayer);
        if (!line || !AddMember(line)) {
            delete line;
            Recalc();
            return 0;
        }
    }
    // 5 and 6: the character and its code.
    if (f.makeLabel) {
        CShapeBrush labelFill;
        labelFill.SetSolidColour(f.guideColour);
        const CString character(std::string(1, static_cast<char>(f.code)).c_str());
        const CString code(std::to_string(f.code).c_str());
        CShape* labels[] = {
            f.makeLabel(character, {o.x + kLabelInset, o.y + 2 * f.margin + f.cellHeight - kCharLabelDrop},
                        kLabelHeight, 0, 0, labelFill),
            f.makeLabel(code, {o.x + 2 * f.margin + f.cellWidth - kLabelInset, o.y + kLabelInset}, kLabelHeight,
                        kCodeLabelAlignment, kCodeLabelAnchored, labelFill)};
        for (CShape*& label : labels) {
            if (!label || !AddMember(label)) {
                delete label;
                for (CShape*& rest : labels)
                    if (&rest > &label)
                        delete rest;
                Recalc();
                return 0;
            }
        }
    }
    // 7: the glyph outline.
    if (auto* glyphFrame = new (std::nothrow) CPolyCurve(kFrameLayer)) {
        SetGlyphFrame(*glyphFrame, f);
        AddMember(glyphFrame);
    }
    Recalc();
    return answer;
}

int CGroup::RebuildLastCharFrame(const CFontCharFrame& f)
{
    if (m_members.IsEmpty())
        return 0;
    auto* last = dynamic_cast<CPolyCurve*>(m_members.GetTail());
    if (!last)
        return 0;
    const int answer = SetGlyphFrame(*last, f);
    Recalc();
    return answer;
}
