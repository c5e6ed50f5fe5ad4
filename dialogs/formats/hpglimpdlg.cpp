/*
 * Edits the plotter pens and placement options for an HPGL import. The list box shows the pens in
 * the order of m_pens, and the selected row is what links the controls to a pen: SelectedPen looks
 * it up afresh for each action. Pen edits go straight into m_pens and then update the list, while
 * the scale and the placement check boxes go through data exchange.
 */
#include "dialogs/formats/hpglimpdlg.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/formats/formatdlgids.h"
#include "dialogs/formats/scalefield.h"
#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CHPGLImpDlg, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
}  // namespace

CHPGLImpDlg::CHPGLImpDlg(CWnd* parent) : CKVDialog(kTemplateHpglImport, parent)
{
    HelpPromptId = kPromptHpglImport;
    m_pens.ResetToGeneric();
    OnNotify(kCtlHpglPens, LBN_SELCHANGE, [this] { OnSelectPen(); });
    OnNotify(kCtlHpglDiameter, EN_CHANGE, [this] { OnDiameterChanged(); });
    OnCommandId(kCtlHpglInvisible, [this] { OnInvisible(); });
    OnCommandId(kCtlHpglColour, [this] { OnColour(); });
    OnCommandId(kCtlHpglLoadPens, [this] { OnLoadPens(); });
    OnCommandId(kCtlHpglSavePens, [this] { OnSavePens(); });
}

void CHPGLImpDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kCtlHpglIgnoreWidths, m_ignoreWidths);
    DDX_Check(pDX, kCtlImportCentre, m_centre);
    DDX_Check(pDX, kCtlImportGroup, m_group);
    DDX_Text(pDX, kCtlImportScale, m_scaleText);
}

BOOL CHPGLImpDlg::OnInitDialog()
{
    // A default CUnits stands in when the caller supplied no Units, here and in the methods below.
    CUnits plain;
    m_scaleText = scalefield::Format(*this, m_scale);
    // Settled once at opening, so that the rows, the diameter edit and its parser agree on mm or
    // inches.
    m_metric = (Units ? *Units : plain).IsMetricLength();
    const BOOL result = CKVDialog::OnInitDialog();
    if (GetDlgItem(kCtlHpglSwatch))
        m_swatchAttached = m_swatch.SubclassDlgItem(kCtlHpglSwatch, this);
    FillPenList(0);
    return result;
}

// Builds a tab-separated row of number, colour and diameter. The colour is six hex digits in red,
// green, blue order, so pure red reads FF0000; an invisible pen shows "-" instead.
CString CHPGLImpDlg::PenRow(const CPlotterPen& pen) const
{
    CUnits plain;
    CString diameter;
    (Units ? *Units : plain).FormatMmOrInch(pen.m_dDiameter, m_metric, diameter);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", GetRValue(pen.m_colour), GetGValue(pen.m_colour),
                  GetBValue(pen.m_colour));
    CString row;
    row.Format("%d\t%s\t%s", pen.m_nNumber, pen.m_bPenZero ? "-" : colour, diameter.c_str());
    return row;
}

void CHPGLImpDlg::FillPenList(int select)
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlHpglPens));
    if (!list)
        return;
    list->ResetContent();
    for (POSITION pos = m_pens.m_pens.GetHeadPosition(); pos;)
        if (const CPlotterPen* pen = m_pens.m_pens.GetPen(pos))
            list->AddString(PenRow(*pen).c_str());
    // The clamp turns -1, meaning no selection, into the first row and an index past the end into
    // the last.
    if (list->GetCount() > 0)
        list->SetCurSel(std::clamp(select, 0, list->GetCount() - 1));
    // SetCurSel sends no LBN_SELCHANGE, so the pen controls are updated by hand.
    ShowPen();
}

// Walks the pens to the selected row's index, which relies on rows and pens having the same order.
// Gives null when the list is missing or has no selection, so callers must check.
CPlotterPen* CHPGLImpDlg::SelectedPen() const
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlHpglPens));
    const int index = list ? list->GetCurSel() : -1;
    if (index < 0)
        return nullptr;
    int i = 0;
    for (POSITION pos = m_pens.m_pens.GetHeadPosition(); pos; ++i) {
        CPlotterPen* pen = m_pens.m_pens.GetPen(pos);
        if (i == index)
            return pen;
    }
    return nullptr;
}

// Colour and diameter apply only to a visible pen; for an invisible one, or none, they are
// disabled and the swatch is emptied.
void CHPGLImpDlg::EnablePenControls(const CPlotterPen* pen)
{
    const BOOL visible = pen && !pen->m_bPenZero;
    for (UINT id : {kCtlHpglColour, kCtlHpglDiameter})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(visible);
    if (m_swatchAttached) {
        if (visible)
            m_swatch.SetColour(pen->m_colour);
        else
            m_swatch.SetEmpty();
    }
}

void CHPGLImpDlg::ShowPen()
{
    const CPlotterPen* pen = SelectedPen();
    // Setting the edit's text raises EN_CHANGE. Without this flag OnDiameterChanged would parse
    // the formatted text back into the pen, and merely selecting a pen could alter its diameter.
    m_showingPen = TRUE;
    if (pen) {
        CUnits plain;
        (Units ? *Units : plain).FormatMmOrInch(pen->m_dDiameter, m_metric, m_diameterText);
        m_invisible = pen->m_bPenZero;
        SetDlgItemText(kCtlHpglDiameter, m_diameterText.c_str());
        CheckDlgButton(kCtlHpglInvisible, m_invisible ? BST_CHECKED : BST_UNCHECKED);
    }
    m_showingPen = FALSE;
    EnablePenControls(pen);
}

void CHPGLImpDlg::OnSelectPen() { ShowPen(); }

void CHPGLImpDlg::OnDiameterChanged()
{
    CPlotterPen* pen = SelectedPen();
    if (m_showingPen || !pen)
        return;
    m_diameterText = GetDlgItemText(kCtlHpglDiameter);
    CUnits plain;
    int error = 0;
    double mm = (Units ? *Units : plain).ParseMmOrInch(m_diameterText, m_metric, &error);
    // This runs while the user types, so unreadable or negative text counts as 0 instead of
    // raising a message.
    if (error != 0 || mm < 0.0)
        mm = 0.0;
    mm = std::min(mm, kMaxDiameter);
    pen->m_dDiameter = mm;
    // The working width derives from the diameter and has to change with it.
    pen->m_dWorkingWidth = kWorkingWidthShare * mm;
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlHpglPens))) {
        const int index = list->GetCurSel();
        // Only this row is replaced, since FillPenList would end in ShowPen and rewrite the edit
        // being typed in. Deleting the row drops the selection, so it is set again for the next
        // keystroke.
        list->DeleteString(index);
        list->InsertString(index, PenRow(*pen).c_str());
        list->SetCurSel(index);
    }
}

void CHPGLImpDlg::OnInvisible()
{
    CPlotterPen* pen = SelectedPen();
    if (!pen)
        return;
    m_invisible = IsDlgButtonChecked(kCtlHpglInvisible) == BST_CHECKED;
    pen->m_bPenZero = m_invisible;
    // Hiding a pen also overwrites its colour; showing it again changes only the flag.
    if (m_invisible)
        pen->m_colour = kInvisibleColour;
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlHpglPens));
    // Refilling with the same row selected also refreshes the swatch and the enabled controls
    // through ShowPen.
    FillPenList(list ? list->GetCurSel() : 0);
}

void CHPGLImpDlg::OnColour()
{
    CPlotterPen* pen = SelectedPen();
    if (!pen || pen->m_bPenZero)
        return;
    CKVColorDialog dlg(pen->m_colour, kColourDialogFlags, this);
    if (dlg.DoModal() != IDOK)
        return;
    pen->m_colour = dlg.GetColor();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlHpglPens));
    FillPenList(list ? list->GetCurSel() : 0);
}

void CHPGLImpDlg::OnLoadPens()
{
    // Loading can replace the whole pen set, so the list is rebuilt from the first row; otherwise
    // it stays as it is.
    if (OnLoadPreset(IDS_PLOTTER_LOAD_TITLE, IDS_PLOTTER_EXTENSION, IDS_PLOTTER_FILTER))
        FillPenList(0);
}

void CHPGLImpDlg::OnSavePens() { OnSavePreset(IDS_PLOTTER_SAVE_TITLE, IDS_PLOTTER_EXTENSION, IDS_PLOTTER_FILTER); }

// Only the pens are serialized here; the scale and the check boxes are not.
void CHPGLImpDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    m_pens.SerializeEx(ar, abortMode, aborted);
}

void CHPGLImpDlg::OnOK()
{
    UpdateData(TRUE);
    // Take works on m_scaleText, so UpdateData must come first; a refused scale keeps the dialog
    // open.
    if (!scalefield::Take(*this, kCtlImportScale, m_scaleText, &m_scale))
        return;
    CKVDialog::OnOK();
}
