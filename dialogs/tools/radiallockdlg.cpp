/*
 * Edits the start and step angles of the lock as text, and its two switches as check boxes. OnOK
 * parses both angles into locals and stores them together, so a refused step leaves the old start
 * in place.
 */
#include "dialogs/tools/radiallockdlg.h"

#include <cmath>

#include "foundation/stringids.h"

IMPLEMENT_DYNAMIC(CRadialLockDlg, CToolDlg)

CRadialLockDlg::CRadialLockDlg(CWnd* parent) : CToolDlg(kTemplateRadialLock, kPromptRadialLock, parent)
{
    SetUnitFields({}, {kCtlRadialStart, kCtlRadialStep});
}

BOOL CRadialLockDlg::OnInitDialog()
{
    FormatDirection(m_start, m_startText);
    FormatSignedAngle(m_step, m_stepText);
    return CToolDlg::OnInitDialog();
}

void CRadialLockDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlRadialStart, m_startText);
    DDX_Text(pDX, kCtlRadialStep, m_stepText);
    DDX_Check(pDX, kCtlRadialOn, m_on);
    DDX_Check(pDX, kCtlRadialLinesOnly, m_linesOnly);
}

void CRadialLockDlg::OnOK()
{
    UpdateData(TRUE);
    double start = 0.0;
    if (!ParseDirection(m_startText, start) || !std::isfinite(start))
        return static_cast<void>(Refuse(IDS_INVALID_ANGLE, kCtlRadialStart));
    double step = 0.0;
    // The sign is free but the size must exceed the minimum: 10 and -10 are refused, 10.5 and -45
    // pass. The finite test matters because plain parsing through strtod accepts "inf".
    if (!ParseSignedAngle(m_stepText, step) || !std::isfinite(step) || std::fabs(step) <= kRadialStepMinimum)
        return static_cast<void>(Refuse(kMsgInvalidStepAngle, kCtlRadialStep));
    m_start = start;
    m_step = step;
    CToolDlg::OnOK();
}
