/*
 * Takes the two cut lengths of a chamfer and the radius of a fillet as typed text and keeps them
 * in millimetres. The two dialogs work alike: opening formats the stored numbers into text, and OK
 * parses the text into locals and stores them once they pass. A refused value leaves the stored
 * numbers as they were and the dialog open.
 */
#include "dialogs/tools/cornerdlg.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CChamferDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CFilletDlg, CToolDlg)

// ---------------------------------------------------------------------------
// Chamfer Settings

CChamferDlg::CChamferDlg(CWnd* parent) : CToolDlg(kTemplateChamfer, kSettingsChamfer, parent)
{
    WatchEdit(kCtlChamferFirst, [this] { EnableFrame(); });
    WatchEdit(kCtlChamferSecond, [this] { EnableFrame(); });
    SetUnitFields({kCtlChamferFirst, kCtlChamferSecond}, {});
}

BOOL CChamferDlg::OnInitDialog()
{
    FormatLength(m_first, m_firstText);
    FormatLength(m_second, m_secondText);
    return CToolDlg::OnInitDialog();
}

void CChamferDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlChamferFirst, m_firstText);
    DDX_Text(pDX, kCtlChamferSecond, m_secondText);
}

void CChamferDlg::OnOK()
{
    UpdateData(TRUE);
    double first = 0.0;
    // The finite test is needed beside the sign test, because neither infinity nor a value that is
    // not a number is <= 0.0.
    if (!ParseLength(m_firstText, m_first, first) || !std::isfinite(first) || first <= 0.0)
        return static_cast<void>(Refuse(kMsgInvalidLength, kCtlChamferFirst));
    double second = 0.0;
    if (!ParseLength(m_secondText, m_second, second) || !std::isfinite(second) || second <= 0.0)
        return static_cast<void>(Refuse(kMsgInvalidLength, kCtlChamferSecond));
    // Both are stored together: with 5 and 5 held, typing 8 and 0 is refused at the second field
    // and m_first stays 5.
    m_first = first;
    m_second = second;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Fillet Settings

CFilletDlg::CFilletDlg(CWnd* parent) : CToolDlg(kTemplateFillet, kSettingsFillet, parent)
{
    WatchEdit(kCtlFilletRadius, [this] { EnableFrame(); });
    SetUnitFields({kCtlFilletRadius}, {});
}

BOOL CFilletDlg::OnInitDialog()
{
    FormatLength(m_radius, m_radiusText);
    return CToolDlg::OnInitDialog();
}

void CFilletDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kCtlFilletRadius, m_radiusText); }

void CFilletDlg::OnOK()
{
    UpdateData(TRUE);
    double radius = 0.0;
    if (!ParseLength(m_radiusText, m_radius, radius) || !std::isfinite(radius) || radius <= 0.0)
        return static_cast<void>(Refuse(kMsgInvalidLength, kCtlFilletRadius));
    m_radius = radius;
    CToolDlg::OnOK();
}
