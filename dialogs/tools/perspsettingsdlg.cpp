/*
 * Collects the depths, angles and check boxes for the 3D effects, for extruding and for revolving.
 * In each dialog, opening formats the numbers into text, and OK parses them into locals and stores
 * them only after the last check has passed. The join box governs the arc angle throughout: the
 * angle field is enabled only while the box is ticked, and with the box clear OK neither parses
 * the text nor changes the stored angle. Units may be null for the extrude and revolve arc angles,
 * which are then plain degrees.
 */
#include "dialogs/tools/perspsettingsdlg.h"

#include <cmath>

#include "foundation/parsevalue.h"
#include "foundation/promptids.h"
#include "foundation/stringids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CThreeDDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CExtrudeDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CRevolveDlg, CToolDlg)

namespace {

// Without units, %g shows at most six significant digits: 30.0 appears as 30 and 22.123456 as
// 22.1235.
void FormatAmount(const CUnits* units, double degrees, CString& text)
{
    if (units)
        units->FormatAngle(degrees, text);
    else
        text.Format("%g", degrees);
}

// Writes degrees only on success, so the caller's starting value survives a failure. A result that
// is infinite or not a number is refused even when the parser reports no error.
bool ParseAmount(const CUnits* units, const CString& text, double& degrees)
{
    int error = kParseOk;
    const double v = units ? units->ParseAngleValue(text, &error) : ParseMixedNumber(text, &error);
    if (error != kParseOk || !std::isfinite(v))
        return false;
    degrees = v;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// 3D Effects Settings

CThreeDDlg::CThreeDDlg(CWnd* parent) : CToolDlg(kTemplateThreeDSettings, kPromptThreeDSettings, parent)
{
    WatchEdit(kCtl3DStartDepth, [this] { EnableFrame(); });
    WatchEdit(kCtl3DFinishDepth, [this] { EnableFrame(); });
    WatchEdit(kCtl3DArcAngle, [this] { EnableFrame(); });
    OnCommandId(kCtl3DJoin, [this] { OnJoin(); });
    OnCommandId(kCtl3DRightHand, [this] { EnableFrame(); });
    OnCommandId(kCtl3DRetain, [this] { EnableFrame(); });
    SetUnitFields({kCtl3DStartDepth, kCtl3DFinishDepth}, {kCtl3DArcAngle});
}

void CThreeDDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtl3DStartDepth, m_startText);
    DDX_Text(pDX, kCtl3DFinishDepth, m_finishText);
    DDX_Text(pDX, kCtl3DArcAngle, m_angleText);
    DDX_Check(pDX, kCtl3DRightHand, m_rightHand);
    DDX_Check(pDX, kCtl3DJoin, m_join);
    DDX_Check(pDX, kCtl3DRetain, m_retain);
    DDX_Check(pDX, kCtl3DUseLast, m_useLast);
}

BOOL CThreeDDlg::OnInitDialog()
{
    // The texts and the right-hand choice must be settled before the base call, whose exchange
    // loads them into the controls.
    FormatLength(m_start, m_startText);
    FormatLength(m_finish, m_finishText);
    FormatSignedAngle(m_arcAngle, m_angleText);
    // A single vanishing point has no side to view from.
    if (!m_rightHandAllowed)
        m_rightHand = 0;
    const BOOL result = CToolDlg::OnInitDialog();
    EnableControl(kCtl3DArcAngle, m_join != 0);
    EnableControl(kCtl3DUseLast, m_havePoints != 0);
    EnableControl(kCtl3DRightHand, m_rightHandAllowed != 0);
    return result;
}

void CThreeDDlg::OnJoin()
{
    // Brings the new tick into m_join first; otherwise the angle field would follow the box's
    // previous state.
    UpdateData(TRUE);
    EnableControl(kCtl3DArcAngle, m_join != 0);
    EnableFrame();
}

void CThreeDDlg::OnOK()
{
    UpdateData(TRUE);
    // The locals start from the stored values, so an angle that is not read goes back unchanged:
    // with 30 held and the join box clear, m_arcAngle stays 30 whatever its field contains. No
    // sign test is made on the depths here.
    double start = m_start;
    double finish = m_finish;
    double angle = m_arcAngle;
    if (!ParseLength(m_startText, m_start, start)) {
        Refuse(IDS_INVALID_VALUE, kCtl3DStartDepth);
        return;
    }
    if (!ParseLength(m_finishText, m_finish, finish)) {
        Refuse(IDS_INVALID_VALUE, kCtl3DFinishDepth);
        return;
    }
    if (m_join && !ParseSignedAngle(m_angleText, angle)) {
        Refuse(kMsgInvalidAngle, kCtl3DArcAngle);
        return;
    }
    m_start = start;
    m_finish = finish;
    m_arcAngle = angle;
    // The exchange above has just rewritten m_rightHand from its box, so the rule from
    // OnInitDialog is applied again.
    if (!m_rightHandAllowed)
        m_rightHand = 0;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Extrude Settings

CExtrudeDlg::CExtrudeDlg(CWnd* parent) : CToolDlg(kTemplateExtrudeSettings, kPromptExtrudeSettings, parent)
{
    WatchEdit(kCtl3DArcAngle, [this] { EnableFrame(); });
    OnCommandId(kCtl3DJoin, [this] {
        UpdateData(TRUE);
        EnableControl(kCtl3DArcAngle, m_join != 0);
        EnableFrame();
    });
    SetUnitFields({}, {kCtl3DArcAngle});
}

void CExtrudeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtl3DArcAngle, m_angleText);
    DDX_Check(pDX, kCtl3DJoin, m_join);
    DDX_Check(pDX, kCtl3DRetain, m_retain);
}

BOOL CExtrudeDlg::OnInitDialog()
{
    FormatAmount(Units, m_arcAngle, m_angleText);
    const BOOL result = CToolDlg::OnInitDialog();
    EnableControl(kCtl3DArcAngle, m_join != 0);
    return result;
}

void CExtrudeDlg::OnOK()
{
    UpdateData(TRUE);
    double angle = m_arcAngle;
    // The join test comes first, so unreadable text in the disabled field cannot block OK. With
    // the box ticked, zero is refused as well as a negative angle.
    if (m_join && (!ParseAmount(Units, m_angleText, angle) || angle <= 0.0)) {
        Refuse(IDS_INVALID_POSITIVE_ANGLE, kCtl3DArcAngle);
        return;
    }
    m_arcAngle = angle;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Revolve Settings

CRevolveDlg::CRevolveDlg(CWnd* parent) : CToolDlg(kTemplateRevolveSettings, kPromptRevolveSettings, parent)
{
    WatchEdit(kCtl3DStepAngle, [this] { EnableFrame(); });
    WatchEdit(kCtl3DArcAngle, [this] { EnableFrame(); });
    // Ticking the box only enables the angle field; its text is not checked before OK.
    OnCommandId(kCtl3DJoin, [this] {
        UpdateData(TRUE);
        EnableControl(kCtl3DArcAngle, m_join != 0);
        EnableFrame();
    });
    OnCommandId(kCtl3DEllipses, [this] { EnableFrame(); });
    OnCommandId(kCtl3DRetain, [this] { EnableFrame(); });
    SetUnitFields({}, {kCtl3DStepAngle, kCtl3DArcAngle});
}

void CRevolveDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtl3DStepAngle, m_stepText);
    DDX_Text(pDX, kCtl3DArcAngle, m_angleText);
    DDX_Check(pDX, kCtl3DEllipses, m_ellipses);
    DDX_Check(pDX, kCtl3DJoin, m_join);
    DDX_Check(pDX, kCtl3DRetain, m_retain);
}

BOOL CRevolveDlg::OnInitDialog()
{
    FormatSignedAngle(m_step, m_stepText);
    FormatAmount(Units, m_arcAngle, m_angleText);
    const BOOL result = CToolDlg::OnInitDialog();
    EnableControl(kCtl3DArcAngle, m_join != 0);
    return result;
}

void CRevolveDlg::OnOK()
{
    UpdateData(TRUE);
    // The step is read whether or not the join box is ticked, and it is checked before the arc
    // angle, so it is the one reported when both are wrong.
    double step = m_step;
    double angle = m_arcAngle;
    // Any step that reads is kept; the revolve command itself refuses one that would never
    // come round, so that the user may set the step before choosing the command.
    if (!ParseSignedAngle(m_stepText, step) || !std::isfinite(step)) {
        Refuse(kMsgInvalidAngle, kCtl3DStepAngle);
        return;
    }
    // Drops whole turns and keeps the sign: 400 becomes 40 and -400 becomes -40, which is stored
    // as 40. Exactly 360 is left alone, while 720 becomes 0. The step is known to be finite by
    // now, which fmod needs to give a usable result.
    if (std::fabs(step) > 360.0)
        step = std::fmod(step, 360.0);
    if (m_join && (!ParseAmount(Units, m_angleText, angle) || angle <= 0.0)) {
        Refuse(kMsgInvalidAngle, kCtl3DArcAngle);
        return;
    }
    // The effect turns one way only; a step typed the other way round takes its size.
    m_step = std::fabs(step);
    m_arcAngle = angle;
    CToolDlg::OnOK();
}
