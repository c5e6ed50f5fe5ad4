/*
 * Keeps an include flag and a brush in step with a check box, a choose button and a sample. The
 * two commands handled here both end in Refresh, which reads the flag back from the check box and
 * rebuilds the sample from the brush. Both members change while the dialog is still open, so they
 * hold a final choice only after OK.
 */
#include "dialogs/setup/canvasdlg.h"

#include "shapes/core/shapeconst.h"
#include "shapes/drawing/swatch.h"

IMPLEMENT_DYNAMIC(CCanvasDlg, CKVDialog)

CCanvasDlg::CCanvasDlg(CWnd* parent) : CKVDialog(kCanvasTemplate, parent)
{
    HelpPromptId = kCanvasPrompt;
}

BOOL CCanvasDlg::OnInitDialog()
{
    m_sample.SubclassDlgItem(kCtlCanvasSample, this);
    const BOOL result = CKVDialog::OnInitDialog();
    // The box is set before Refresh runs, because Refresh overwrites Include with the state of the
    // box.
    CheckDlgButton(kCtlCanvasInclude, Include ? 1 : 0);
    Refresh();
    return result;
}

void CCanvasDlg::Refresh()
{
    Include = IsDlgButtonChecked(kCtlCanvasInclude) ? 1 : 0;
    if (CWnd* choose = GetDlgItem(kCtlCanvasChoose))
        choose->EnableWindow(Include != 0);
    // The sample shows the fill only while the canvas is included; the fill itself is kept.
    COLORREF colour = RGB(255, 255, 255);
    const bool shown = Include && !Fill.IsEmpty();
    if (shown)
        Fill.GetFillColourIfAny(&colour);
    // An included canvas with an empty brush counts as kFillNone, the same as one switched off,
    // and keeps the white set above.
    const int kind = !shown ? CShowFillButton::kFillNone
                     : Fill.IsSolid() ? CShowFillButton::kFillSolid
                                      : CShowFillButton::kFillPatterned;
    // A gradient, hatch or picture shows as the view paints the canvas.
    m_sample.PaintFill = nullptr;
    // The painter holds its own copy of the brush, so it does not depend on later changes to Fill;
    // the next Refresh replaces it.
    if (kind == CShowFillButton::kFillPatterned)
        m_sample.PaintFill = [brush = Fill](CDC* dc, const RECT& face) {
            CHorizRect().FillBand(dc, face, RECT{}, nullptr, nullptr, brush, kLayerDrawing);
        };
    m_sample.SetFill(kind, colour);
    if (m_sample.IsWindow())
        m_sample.Invalidate();
}

BOOL CCanvasDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<UINT>(wParam & 0xFFFF)) {
    case kCtlCanvasInclude:
        Refresh();
        return TRUE;
    case kCtlCanvasChoose:
        if (Include && ChooseFill) {
            // The callback works on a copy, so a false return leaves Fill as it was.
            CShapeBrush chosen(Fill);
            if (ChooseFill(chosen))
                Fill = chosen;
        }
        Refresh();
        return TRUE;
    default:
        return CKVDialog::OnCommand(wParam, lParam);
    }
}

void CCanvasDlg::OnOK()
{
    Include = IsDlgButtonChecked(kCtlCanvasInclude) ? 1 : 0;
    CKVDialog::OnOK();
}
