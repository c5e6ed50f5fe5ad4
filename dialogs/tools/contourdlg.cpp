/*
 * Shows and reads the settings shared by several kinds of contour, holding the spacing and the
 * count both as numbers and as the text in their fields. Opening formats the numbers, and OK
 * parses the texts back and closes the dialog only if both are in range. The two shown flags are
 * read once, as the dialog opens, so they must be set before that.
 */
#include "dialogs/tools/contourdlg.h"

#include "dialogs/tools/polygondlg.h"   // counts
#include "dialogs/tools/toolids.h"

IMPLEMENT_DYNAMIC(CContourDlg, CToolDlg)

CContourDlg::CContourDlg(CWnd* parent) : CContourDlg(kTemplateContour, parent) {}

CContourDlg::CContourDlg(UINT templateId, CWnd* parent) : CToolDlg(templateId, kContourPromptId, parent)
{
    SetUnitFields({kCtlContourSpacing}, {});
}

BOOL CContourDlg::OnInitDialog()
{
    FormatLength(m_spacing, m_spacingText);
    m_maxText = FormatCount(m_max);
    const BOOL result = CToolDlg::OnInitDialog();
    // A hidden button still takes part in the exchange, so m_side keeps its preset choice.
    if (!m_sideShown)
        for (UINT id : {kCtlContourInside, kCtlContourOutside})
            if (CWnd* button = GetDlgItem(id))
                button->ShowWindow(SW_HIDE);
    if (!m_manualShown)
        if (CWnd* check = GetDlgItem(kCtlContourManual))
            check->ShowWindow(SW_HIDE);
    return result;
}

void CContourDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlContourSpacing, m_spacingText);
    DDX_Text(pDX, kCtlContourMax, m_maxText);
    // An index of -1, which both groups start with, leaves no button of the group checked.
    DDX_Radio(pDX, kCtlContourToolPath, m_pathType);
    DDX_Radio(pDX, kCtlContourInside, m_side);
    DDX_Check(pDX, kCtlContourExclude, m_exclude);
    DDX_Check(pDX, kCtlContourCompensate, m_compensate);
    DDX_Check(pDX, kCtlContourManual, m_manual);
}

void CContourDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    double mm = m_spacing;
    // Written as !(mm > 0.0) so that a value that is not a number is refused too.
    if (!ParseLength(m_spacingText, m_spacing, mm) || !(mm > 0.0)) {
        Refuse(kMsgInvalidLength, kCtlContourSpacing);
        return;
    }
    int count = 0;
    if (!ParseCount(m_maxText, count) || count < kContourMaxLowest || count > kContourMaxHighest) {
        ReportInvalidNumber(kContourMaxLowest, kContourMaxHighest, kContourMaxLowest, kContourMaxHighest,
                            kInvalidPlain, GetDlgItem(kCtlContourMax), 0);
        return;
    }
    // Nothing is stored until both fields have passed.
    m_spacing = mm;
    m_max = count;
    CToolDlg::OnOK();
}
