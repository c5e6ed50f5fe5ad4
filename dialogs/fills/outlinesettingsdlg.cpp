/*
 * Edits one pen in place: the line and colour handlers pass Pen to the shared choosers and update
 * the previews only when these report OK. Pen and LineTypes must be set before the dialog opens,
 * since OnInitDialog hands them to the preview controls.
 */
#include "dialogs/fills/outlinesettingsdlg.h"

#include "dialogs/fills/fillsdlgids.h"
#include "dialogs/fills/penchoice.h"

IMPLEMENT_DYNAMIC(COutlineSettingsDlg, CKVDialog)

COutlineSettingsDlg::COutlineSettingsDlg(CWnd* parent) : CKVDialog(kTemplateOutlineSettings, parent)
{
    HelpPromptId = kPromptOutlineSettings;
    Pen.SetPlainColour(kOutlineDlgStartColour);
    OnCommandId(kCtlOutlineLine, [this] { OnLine(); });
    OnCommandId(kCtlOutlineColour, [this] { OnColour(); });
}

BOOL COutlineSettingsDlg::OnInitDialog()
{
    m_swatch.SubclassDlgItem(kCtlOutlineSwatch, this);
    m_swatch.SetColour(Pen.m_colour);
    m_sample.SubclassDlgItem(kCtlOutlineSample, this);
    m_sample.LineTypes = LineTypes;
    m_sample.SetPen(Pen);
    return CKVDialog::OnInitDialog();
}

void COutlineSettingsDlg::OnLine()
{
    // DefaultLineWidth goes by reference, so a thick width accepted here is offered again next
    // time.
    if (ChoosePenStyle(this, Pen, DefaultLineWidth, LineTypes, Units, kLineStyleGeneral))
        m_sample.SetPen(Pen);
}

void COutlineSettingsDlg::OnColour()
{
    if (!ChoosePenColour(this, Pen, kStrOutlineColourTitle))
        return;
    // A colour choice can also turn an invisible pen plain, so the sample is refreshed as well as
    // the swatch.
    m_swatch.SetColour(Pen.m_colour);
    m_sample.SetPen(Pen);
}
