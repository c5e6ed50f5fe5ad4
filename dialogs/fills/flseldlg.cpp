/*
 * Runs the boundary fill dialog on its own Pen and Fill members, which the caller sets before
 * DoModal and reads afterwards. Each button handler opens a further dialog and, when that is
 * accepted, stores the result and refreshes the matching sample and swatch. The fill handlers also
 * end in UpdateFillColourButton, or call it when the kind of fill changes, so that the colour
 * button and swatch follow that kind.
 */
#include "dialogs/fills/flseldlg.h"

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "dialogs/fills/penchoice.h"
#include "platform/base/stringtable.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CFlSelDlg, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
}

CFlSelDlg::CFlSelDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kPromptBoundaryFill;
    Pen.SetDefault();
    OnCommandId(kCtlBfLine, [this] { OnLine(); });
    OnCommandId(kCtlBfLineColour, [this] { OnLineColour(); });
    OnCommandId(kCtlBfFill, [this] { OnFill(); });
    OnCommandId(kCtlBfFillColour, [this] { OnFillColour(); });
    OnCommandId(kCtlBfLocateOrigin, [this] { EnableFrame(); });
}

// LineTypes is handed to each sample before its pen or brush, since setting those can paint at
// once and the fill sample stays blank without line types.
BOOL CFlSelDlg::OnInitDialog()
{
    LineSwatch.SubclassDlgItem(kCtlBfLineSwatch, this);
    LineSwatch.SetColour(Pen.m_colour);
    FillSwatch.SubclassDlgItem(kCtlBfFillSwatch, this);
    FillSwatch.SetColour(Fill.GetFillColour());
    LineSample.SubclassDlgItem(kCtlBfLineSample, this);
    LineSample.LineTypes = LineTypes;
    LineSample.SetPen(Pen);
    FillSample.SubclassDlgItem(kCtlBfFillSample, this);
    FillSample.LineTypes = LineTypes;
    FillSample.SetBrush(Fill, 1);
    CKVDialog::OnInitDialog();
    // Templates without this box give a null pointer here, and the setting is left alone.
    if (auto* box = dynamic_cast<CButton*>(GetDlgItem(kCtlBfLocateOrigin)))
        box->SetCheck(LocateHatchOrigin ? BST_CHECKED : BST_UNCHECKED);
    UpdateFillColourButton();
    return TRUE;
}

void CFlSelDlg::OnOK()
{
    if (auto* box = dynamic_cast<CButton*>(GetDlgItem(kCtlBfLocateOrigin)))
        LocateHatchOrigin = box->GetCheck() == BST_CHECKED ? 1 : 0;
    CKVDialog::OnOK();
}

void CFlSelDlg::UpdateFillColourButton()
{
    // An empty fill takes a colour too, because OnFillColour turns it into a solid one. Graduated,
    // texture and pattern fills have no single colour to choose.
    const bool takesColour = Fill.IsEmpty() || Fill.IsSolid() || Fill.IsHatch();
    if (CWnd* button = GetDlgItem(kCtlBfFillColour))
        button->EnableWindow(takesColour);
    if (Fill.IsSolid() || Fill.IsHatch())
        FillSwatch.SetColour(Fill.GetFillColour());
    else
        FillSwatch.SetEmpty();
}

void CFlSelDlg::OnLine()
{
    EnableFrame();
    if (ChoosePenStyle(this, Pen, DefaultLineWidth, LineTypes, Units, kLineStyleBoundaryPen))
        LineSample.SetPen(Pen);
}

void CFlSelDlg::OnLineColour()
{
    if (!ChoosePenColour(this, Pen, kStrLineColourCaption))
        return;
    LineSample.SetPen(Pen);
    LineSwatch.SetColour(Pen.m_colour);
}

void CFlSelDlg::OnFill()
{
    CFillDlg dlg(FillTemplate, this);
    if (FillStyleSetting == kBoundaryFillStyleFilledOnly1 || FillStyleSetting == kBoundaryFillStyleFilledOnly2)
        dlg.NoFillShown = 0;
    EnableFrame();
    // The fill dialog edits copies, so leaving it without OK changes nothing here.
    dlg.WorkingBrush.CopyFrom(Fill);
    // A remembered fill that is not of its kind yet (never set) leaves the dialog's default.
    for (size_t i = 0; i < KindFills.size(); ++i)
        if (KindFills[i].GetKind() == static_cast<int>(i) + 1)
            dlg.KindBrushes[i].CopyFrom(KindFills[i]);
    dlg.Units = Units;
    dlg.DefaultPenWidth = DefaultPenWidth;
    dlg.LineTypes = LineTypes;
    if (dlg.DoModal() != IDOK)
        return;
    Fill.CopyFrom(dlg.WorkingBrush);
    // The remembered fills come back whichever kind was chosen, so settings made on the other
    // pages are there the next time. Index 0 holds kind 1, index 4 kind 5.
    for (size_t i = 0; i < KindFills.size(); ++i)
        KindFills[i].CopyFrom(dlg.KindBrushes[i]);
    DefaultPenWidth = dlg.DefaultPenWidth;
    FillSample.SetBrush(Fill, 1);
    FillSwatch.SetColour(Fill.GetFillColour());
    // Has to follow SetColour, because it empties the swatch again for fills without a single
    // colour.
    UpdateFillColourButton();
}

void CFlSelDlg::OnFillColour()
{
    CKVColorDialog dlg(Fill.GetFillColour(), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    const COLORREF colour = dlg.GetColor();
    // An empty fill becomes solid, which changes its kind and so the button state. Any other fill
    // keeps its kind and gets just the new colour.
    if (Fill.IsEmpty()) {
        Fill.SetSolidColour(colour);
        FillSample.SetBrush(Fill, 1);
        UpdateFillColourButton();
    } else {
        Fill.SetFillColour(colour);
        FillSample.SetBrush(Fill, 0);
    }
    FillSwatch.SetColour(colour);
}
