/*
 * Paints pens as sample lines, in a drop-down list and on a button, leaving the line itself to
 * CLine::DrawStyleSample. SetLineTypes gives each list item a line type id as its item data, and
 * DrawItem turns that id back into a pen whenever the item is painted. The button draws a pen of
 * its own, which SetPen copies in and shows at once. Both put back the pens and brushes they
 * select into the device context.
 */
#include "dialogs/fills/linestylecontrols.h"

#include <algorithm>

#include "platform/gdi/cdc.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"
#include "platform/base/stringtable.h"
#include "shapes/lines/lineconst.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"

IMPLEMENT_DYNAMIC(CLineStyleComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CLnStyleButton, CKVButton)

namespace {

// The system's selection colours.
constexpr COLORREF kHighlightColour = RGB(0, 120, 215);
constexpr COLORREF kHighlightTextColour = RGB(255, 255, 255);
constexpr COLORREF kButtonWhite = RGB(255, 255, 255);
constexpr double kSamplePitch = 10.0;

}  // namespace

void CLineStyleComboBox::SetLineTypes(CLineTypeList* lineTypes)
{
    // Items are appended, so a second call adds to what the list already holds; a null list is
    // remembered but adds nothing.
    LineTypes = lineTypes;
    if (!lineTypes)
        return;
    for (POSITION pos = lineTypes->GetHeadPosition(); pos;) {
        const auto* type = dynamic_cast<const CLineType*>(lineTypes->GetNext(pos));
        if (!type)
            continue;
        const int index = AddString("");
        SetItemData(index, static_cast<std::uintptr_t>(type->m_id));
    }
}

void CLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    CDC& dc = *item->dc;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    CShapePen pen(static_cast<int>(item->itemData), 0.0, kSamplePitch, RGB(0, 0, 0), 0);
    if (selected)
        pen.m_colour = kHighlightTextColour;
    // An item is inverted once when it is selected or drawn whole while selected, and again when
    // deselected; an unselected item drawn whole is left alone. With R2_NOTXORPEN a white pixel
    // takes the highlight colour on the first pass and turns white again on the second.
    const bool entire = (item->itemAction & ODA_DRAWENTIRE) != 0, select = (item->itemAction & ODA_SELECT) != 0;
    if ((selected && (entire || select)) || (!selected && select)) {
        // Inverting, so that selecting and deselecting toggle the highlight.
        CPen highlightPen(PS_SOLID, 0, kHighlightColour);
        CBrush highlightBrush(kHighlightColour);
        CPen* oldPen = dc.SelectObject(&highlightPen);
        CBrush* oldBrush = dc.SelectObject(&highlightBrush);
        const int oldRop = dc.SetROP2(R2_NOTXORPEN);
        dc.Rectangle(&item->rcItem);
        dc.SetROP2(oldRop);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (pen.IsNone()) {
        // The text stands in the middle of the item, which may be no taller than the text.
        const CString text = LoadStringOrMissing(kMsgInvisibleSample);
        const CSize size = dc.GetTextExtent(text.c_str());
        const RECT& r = item->rcItem;
        // In an item 20 high, text 14 high starts 3 down; in one 12 high the sum gives -1, which
        // is raised to 0.
        const int top = r.top + std::max(0, static_cast<int>((r.bottom - r.top - size.cy) / 2));
        const int oldBk = dc.SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc.SetTextColor(pen.m_colour);
        dc.TextOut(r.left + kSampleTextInsetX, top, text.c_str());
        dc.SetTextColor(oldColour);
        dc.SetBkMode(oldBk);
        return;
    }
    CLine().DrawStyleSample(&dc, item->rcItem, pen, LineTypes);
}

CLnStyleButton::~CLnStyleButton() { DestroyWindow(); }

void CLnStyleButton::SetPen(const CShapePen& pen)
{
    Pen.CopyFrom(pen);
    // Invalidate only marks the button for painting; UpdateWindow has it painted before SetPen
    // returns.
    Invalidate(TRUE);
    UpdateWindow();
}

void CLnStyleButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc || !LineTypes)
        return;
    CDC& dc = *item->dc;
    CBrush white(kButtonWhite);
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    CBrush* oldBrush = dc.SelectObject(&white);
    dc.FillSolidRect(&item->rcItem, kButtonWhite);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    if (ShowSample)
        CLine().DrawStyleSample(&dc, item->rcItem, Pen, LineTypes);
}
