/*
 * Fills an owner-drawn list with a plotter's pens and paints each line in columns. A line stores
 * just the pen's number; painting and selection look the pen up again in m_pPens, so a repaint
 * shows edited values without a refill. The pen list handed to Fill must therefore outlive the
 * lines, and the display flags must be set before the lines are painted.
 */
#include "dialogs/devices/penslistbox.h"

#include "dialogs/devices/devicelistcolours.h"
#include "foundation/units.h"
#include "output/devicelists.h"
#include "output/plotterpen.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"

IMPLEMENT_DYNAMIC(CPensListBox, CListBox)

namespace {

// Columns, in column units from the line's left edge.
constexpr int kColNumber = 1;
constexpr int kColSwatchLeft = 5;
constexpr int kColSwatchRight = 10;
constexpr int kColDiameter = 12;
constexpr int kColSpeed = 20;
constexpr int kColForce = 28;
constexpr int kUnitsWithForce = 32;
constexpr int kUnitsWithoutForce = 26;

}  // namespace

int CPensListBox::ColumnUnit(int lineWidth, int pressureMode)
{
    return lineWidth / (pressureMode == kPensListForcePressureMode ? kUnitsWithForce : kUnitsWithoutForce);
}

void CPensListBox::Fill(const CPlotterPenListD* pens, int excludedA, int excludedB, int direction)
{
    ResetContent();
    m_pPens = pens;
    if (!pens)
        return;
    const BOOL backwards = direction == kPensLastToFirst;
    POSITION pos = backwards ? pens->GetTailPosition() : pens->GetHeadPosition();
    while (pos) {
        // Both calls move pos on before the pen is tested, so a skipped pen cannot stall the loop.
        auto* pen = static_cast<const CPlotterPen*>(backwards ? pens->GetPrev(pos) : pens->GetNext(pos));
        if (!pen || pen->m_nNumber == excludedA || pen->m_nNumber == excludedB)
            continue;
        CString text;
        text.Format("%d", pen->m_nNumber);
        const int line = AddString(text.c_str());
        // AddString answers the index the line really got, which in a sorted list need not be the
        // last; a negative answer means that no line was added.
        if (line >= 0)
            SetItemData(line, static_cast<std::uintptr_t>(pen->m_nNumber));
    }
}

CPlotterPen* CPensListBox::PenNumbered(std::uintptr_t number) const
{
    return m_pPens ? m_pPens->FindById(static_cast<int>(number)) : nullptr;
}

CPlotterPen* CPensListBox::GetSelectedEntry() const
{
    const int line = GetCurSel();
    return line < 0 ? nullptr : PenNumbered(GetItemData(line));
}

void CPensListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    const CPlotterPen* pen = PenNumbered(item->itemData);
    // A line whose pen has left the list is not painted at all.
    if (!pen)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        dc.FillSolidRect(&r, selected ? kListHighlightColour : kListWindowColour);
        if (selected) {
            CBrush focus(kListFocusColour);
            dc.FrameRect(&r, &focus);
        }
    }
    const int u = ColumnUnit(r.right - r.left, m_nPressureMode);
    const COLORREF textColour = selected ? kListHighlightTextColour : kListWindowTextColour;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);

    CString text;
    text.Format("%d", pen->m_nNumber);
    dc.TextOut(r.left + kColNumber * u, r.top, text.c_str());
    CUnits plain;
    const CUnits& units = m_pUnits ? *m_pUnits : plain;
    units.FormatMmOrInch(pen->m_dDiameter, m_bMetric, text);
    dc.TextOut(r.left + kColDiameter * u, r.top, text.c_str());
    if (m_bShowSpeed) {
        units.FormatFeedNoUnit(pen->m_dSpeed, text);
        // Grey marks a pen speed shown while the global speed is on; the pen's own value is still
        // the one printed.
        dc.SetTextColor(m_bGlobalSpeed ? kListGrayTextColour : textColour);
        dc.TextOut(r.left + kColSpeed * u, r.top, text.c_str());
    }
    if (m_nPressureMode == kPensListForcePressureMode) {
        units.FormatNumber(pen->m_dForce, text);
        dc.SetTextColor(m_bGlobalForce ? kListGrayTextColour : textColour);
        dc.TextOut(r.left + kColForce * u, r.top, text.c_str());
    }

    // The swatch spans columns 5 to 10 and keeps one pixel free above and below: with a unit of 10
    // it runs from 50 to 100 within the line.
    const RECT swatch{r.left + kColSwatchLeft * u, r.top + 1, r.left + kColSwatchRight * u, r.bottom - 1};
    dc.FillSolidRect(&swatch, pen->m_colour);
    CBrush outline(kListSwatchOutline);
    dc.FrameRect(&swatch, &outline);
    if (pen->m_bPenZero) {
        CPen cross(PS_SOLID, 1, kListSwatchOutline);
        CPen* old = dc.SelectObject(&cross);
        dc.MoveTo(swatch.left, swatch.top);
        dc.LineTo(swatch.right, swatch.bottom);
        dc.MoveTo(swatch.right, swatch.top);
        dc.LineTo(swatch.left, swatch.bottom);
        // The former pen goes back before cross is destroyed at the end of the block, because a
        // GDI pen must not be deleted while it is selected.
        dc.SelectObject(old);
    }
}
