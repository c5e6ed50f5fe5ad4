/*
 * Draws the step and tool lists of the miller set-up and maps their lines to records. Fill adds
 * one line per record and stores only the record's number as item data; drawing and selection look
 * the record up again through the list pointer that Fill kept. That list must therefore stay alive
 * while the box shows it, and the box must be filled again when a number changes. ColumnTexts
 * makes the texts in column order and DrawItem places them by the column tables.
 */
#include "dialogs/devices/millerlistboxes.h"

#include "dialogs/devices/devicelistcolours.h"
#include "dialogs/devices/millercoolant.h"
#include "foundation/units.h"
#include "output/devicelists.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "shell/kvdialog.h"

IMPLEMENT_DYNAMIC(CMillerStepListBox, CListBox)
IMPLEMENT_DYNAMIC(CMillerToolListBox, CListBox)

namespace {

// Columns in column units from the line's left edge.
constexpr int kStepUnits = 38;
constexpr int kStepColumns[] = {1, 11, 14, 21, 27, 34};   // order, tool, depth, clearance, start, coolant
constexpr int kStepSwatchLeft = 5;
constexpr int kStepSwatchRight = 9;
constexpr int kToolUnits = 49;
// Seven places for the seven texts that ColumnTexts gives when the spindle speed is shown; both
// feeds have their own.
constexpr int kToolColumns[] = {1, 4, 12, 20, 28, 35, 43};   // number, depth, diameter, offset, feeds, spindle
constexpr int kToolOffsetModeNone = 2;

// Paints the line's background and answers the text colour.
COLORREF PaintLine(CDC& dc, const DRAWITEMSTRUCT& item)
{
    const BOOL selected = (item.itemState & ODS_SELECTED) != 0;
    // A mere change of focus does not repaint the background; a full draw or a change of selection
    // does.
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        dc.FillSolidRect(&item.rcItem, selected ? kListHighlightColour : kListWindowColour);
        if (selected) {
            CBrush focus(kListFocusColour);
            dc.FrameRect(&item.rcItem, &focus);
        }
    }
    dc.SetBkMode(TRANSPARENT);
    const COLORREF text = selected ? kListHighlightTextColour : kListWindowTextColour;
    dc.SetTextColor(text);
    return text;
}

template <class Box>
int LineOfData(const Box& box, std::uintptr_t data)
{
    for (int line = 0; line < box.GetCount(); ++line)
        if (box.GetItemData(line) == data)
            return line;
    // Passed on to SetCurSel, -1 clears the selection.
    return -1;
}

}  // namespace

// ---- steps ----

void CMillerStepListBox::Fill(const CMillerStepListD* steps)
{
    ResetContent();
    m_pSteps = steps;
    if (!steps)
        return;
    for (POSITION pos = steps->GetHeadPosition(); pos;) {
        const CMillerStep* step = steps->GetStep(pos);
        // GetStep has already moved pos on, so skipping an empty entry cannot stall the loop.
        if (!step)
            continue;
        CString text;
        text.Format("%d", step->m_nOrder);
        const int line = AddString(text.c_str());
        // The data goes to the line AddString answers, which need not be the last one in a sorted
        // box; a negative answer means that nothing was added.
        if (line >= 0)
            SetItemData(line, static_cast<std::uintptr_t>(step->m_nOrder));
    }
}

CMillerStep* CMillerStepListBox::StepOfLine(std::uintptr_t order) const
{
    return m_pSteps ? m_pSteps->FindByOrder(static_cast<int>(order)) : nullptr;
}

void CMillerStepListBox::SelectEntry(const CMillerStep* step)
{
    // A null step leaves the selection as it is, while a step whose order is on no line clears it.
    if (step)
        SetCurSel(LineOfData(*this, static_cast<std::uintptr_t>(step->m_nOrder)));
}

CMillerStep* CMillerStepListBox::GetSelectedEntry() const
{
    const int line = GetCurSel();
    return line < 0 ? nullptr : StepOfLine(GetItemData(line));
}

std::vector<CString> CMillerStepListBox::ColumnTexts(const CMillerStep& step) const
{
    // Stands in when no units were given; it is declared here so that the reference below stays
    // valid to the end of the method.
    CUnits plain;
    const CUnits& units = m_pUnits ? *m_pUnits : plain;
    std::vector<CString> texts(2);
    texts[0].Format("%d", step.m_nOrder);
    texts[1].Format("%d", step.GetToolNumber());
    // The final depth is stored negative below the surface and shown positive: -2.5 is listed as
    // 2.5.
    for (double mm : {-step.m_dFinalDepth, step.m_dClearance, step.m_dStartOffset}) {
        CString text;
        units.FormatMmOrInch(mm, m_bMetric, text);
        texts.push_back(text);
    }
    // Coolant comes last, so leaving it out moves no other column.
    if (m_bShowCoolant)
        texts.push_back(CoolantText(step.m_nCoolant, m_bMinimumCoolant));
    return texts;
}

void CMillerStepListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    const CMillerStep* step = StepOfLine(item->itemData);
    if (!step)
        return;
    CDC& dc = *item->dc;
    PaintLine(dc, *item);
    const RECT& r = item->rcItem;
    // Whole pixels only: a width of 400 also gives 10 per unit, and the 20 pixels left over stay
    // free at the right.
    const int u = (r.right - r.left) / kStepUnits;
    const std::vector<CString> texts = ColumnTexts(*step);
    for (size_t i = 0; i < texts.size(); ++i)
        dc.TextOut(r.left + kStepColumns[i] * u, r.top, texts[i].c_str());
    const RECT swatch{r.left + kStepSwatchLeft * u, r.top + 1, r.left + kStepSwatchRight * u, r.bottom - 1};
    // Drawn after the background, so the step's colour also shows unchanged on a selected line.
    dc.FillSolidRect(&swatch, step->m_colour);
    CBrush outline(kListSwatchOutline);
    dc.FrameRect(&swatch, &outline);
}

// ---- tools ----

void CMillerToolListBox::Fill(const CMillerToolListD* tools)
{
    ResetContent();
    m_pTools = tools;
    if (!tools)
        return;
    for (POSITION pos = tools->GetHeadPosition(); pos;) {
        const CMillerTool* tool = tools->GetTool(pos);
        if (!tool)
            continue;
        CString text;
        text.Format("%d", tool->GetNumber());
        const int line = AddString(text.c_str());
        if (line >= 0)
            SetItemData(line, static_cast<std::uintptr_t>(tool->GetNumber()));
    }
}

CMillerTool* CMillerToolListBox::ToolOfLine(std::uintptr_t number) const
{
    // Null before the first Fill, or when the tool has left the list since; DrawItem then paints
    // nothing.
    return m_pTools ? m_pTools->FindById(static_cast<int>(number)) : nullptr;
}

void CMillerToolListBox::SelectEntry(const CMillerTool* tool)
{
    if (tool)
        SetCurSel(LineOfData(*this, static_cast<std::uintptr_t>(tool->GetNumber())));
}

CMillerTool* CMillerToolListBox::GetSelectedEntry() const
{
    const int line = GetCurSel();
    return line < 0 ? nullptr : ToolOfLine(GetItemData(line));
}

std::vector<CString> CMillerToolListBox::ColumnTexts(const CMillerTool& tool) const
{
    CUnits plain;
    const CUnits& units = m_pUnits ? *m_pUnits : plain;
    std::vector<CString> texts(1);
    texts[0].Format("%d", tool.GetNumber());
    CString text;
    units.FormatMmOrInch(tool.m_dMaxDepthPerPass, m_bMetric, text);
    texts.push_back(text);
    units.FormatMmOrInch(tool.m_dDiameter, m_bMetric, text);
    texts.push_back(text);
    // The column still gets a text when the device uses no offset; without it the feeds would
    // slide one column to the left.
    if (m_nToolOffsetMode == kToolOffsetModeNone)
        text = LoadStringOrMissing(kStringNotApplicable);
    else
        units.FormatMmOrInch(tool.m_dToolOffset, m_bMetric, text);
    texts.push_back(text);
    units.FormatFeedNoUnit(tool.m_dHorizontalFeed, text);
    texts.push_back(text);
    units.FormatFeedNoUnit(tool.m_dVerticalFeed, text);
    texts.push_back(text);
    // As the last column, the spindle speed can be missing without moving the others.
    if (m_bShowSpindleSpeed) {
        units.FormatNumber(tool.m_dSpindleSpeed, text);
        texts.push_back(text);
    }
    return texts;
}

void CMillerToolListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->dc)
        return;
    const CMillerTool* tool = ToolOfLine(item->itemData);
    if (!tool)
        return;
    CDC& dc = *item->dc;
    PaintLine(dc, *item);
    const RECT& r = item->rcItem;
    const int u = (r.right - r.left) / kToolUnits;
    const std::vector<CString> texts = ColumnTexts(*tool);
    for (size_t i = 0; i < texts.size(); ++i)
        dc.TextOut(r.left + kToolColumns[i] * u, r.top, texts[i].c_str());
}
