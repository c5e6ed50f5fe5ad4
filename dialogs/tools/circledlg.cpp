#include "dialogs/tools/circledlg.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CCircleDlg, CToolDlg)

namespace {

bool IsEmptyText(const CString& text)
{
    CString t = text;
    t.Trim();
    return t.IsEmpty();
}

// As the arc dialog: a field that must be typed is never taken as left to the mouse.
int FreeFlagOf(const CFreeField& field, const CString& text)
{
    return CToolDlg::IsFreeText(text) && (field.mayBeFree || !field.applies) ? 1 : 0;
}

} // namespace

CCircleDlg::CCircleDlg(UINT templateId, CWnd* parent)
    : CToolDlg(templateId != 0 ? templateId : static_cast<UINT>(kTemplateCircle), kSettingsCircle, parent)
{
    WatchEdit(kCtlCircleRadius, [this] {
        OnFieldChanged();
        WriteNotApplicable();
    });
    WatchEdit(kCtlCircleStart, [this] { OnFieldChanged(); });
    for (UINT id : {kCtlCircleAnticlockwise, kCtlCircleClockwise})
        OnNotify(id, BN_CLICKED, [this] {
            if (IsWindow())
                EnableFrame();
        });
    SetUnitFields({kCtlCircleRadius}, {kCtlCircleStart});
}

BOOL CCircleDlg::OnInitDialog()
{
    if (m_state == nullptr || (m_state->m_radius.applies && !m_state->m_radius.isFree))
        FormatLength(m_radius, m_radiusText);
    if (m_state == nullptr || (m_state->m_start.applies && !m_state->m_start.isFree))
        FormatDirection(m_start, m_startText);
    return CToolDlg::OnInitDialog();
}

void CCircleDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlCircleRadius, m_radiusText);
    DDX_Text(pDX, kCtlCircleStart, m_startText);
    DDX_Radio(pDX, kCtlCircleAnticlockwise, m_direction);
}

void CCircleDlg::OnFieldChanged()
{
    UpdateData(TRUE);
    ReadNotApplicable();
    EnableFrame();
}

BOOL CCircleDlg::Validate()
{
    CFreeField radius = m_state ? m_state->m_radius : CFreeField{1, 0, 0};
    CFreeField start = m_state ? m_state->m_start : CFreeField{1, 0, 0};
    double mm = m_radius;
    double degrees = m_start;

    if (radius.applies) {
        if (IsFreeText(m_radiusText)) {
            if (!radius.mayBeFree)
                return Refuse(kMsgInvalidLength, kCtlCircleRadius);
            radius.isFree = 1;
        } else {
            if (!ParseLength(m_radiusText, m_radius, mm) || !std::isfinite(mm) || mm <= 0.0)
                return Refuse(kMsgInvalidLength, kCtlCircleRadius);
            radius.isFree = 0;
        }
    } else {
        radius.isFree = 0;
    }
    if (start.applies) {
        if (IsFreeText(m_startText)) {
            if (!start.mayBeFree)
                return Refuse(kMsgInvalidAngle, kCtlCircleStart);
            start.isFree = 1;
        } else {
            if (!ParseDirection(m_startText, degrees) || !std::isfinite(degrees))
                return Refuse(kMsgInvalidAngle, kCtlCircleStart);
            start.isFree = 0;
        }
    } else {
        start.isFree = 0;
    }
    // Nothing is stored until every field has passed.
    m_radius = mm;
    m_start = degrees;
    if (m_state != nullptr) {
        m_state->m_radius = radius;
        m_state->m_start = start;
    }
    return TRUE;
}

void CCircleDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}

void CCircleDlg::SaveValues()
{
    m_savedRadiusText = m_radiusText;
    m_savedStartText = m_startText;
    m_savedDirection = m_direction;
}

void CCircleDlg::RestoreValues()
{
    m_radiusText = m_savedRadiusText;
    m_startText = m_savedStartText;
    m_direction = m_savedDirection;
    ReadNotApplicable();
}

void CCircleDlg::ReadNotApplicable()
{
    if (m_state == nullptr)
        return;
    m_state->m_radius.isFree = FreeFlagOf(m_state->m_radius, m_radiusText);
    m_state->m_start.isFree = FreeFlagOf(m_state->m_start, m_startText);
}

void CCircleDlg::WriteNotApplicable()
{
    if (m_state == nullptr)
        return;
    auto write = [this](const CFreeField& field, CString& text, UINT id) {
        if (field.isFree)
            text.Empty();
        EnableControl(id, field.applies ? TRUE : FALSE);
        if (!field.applies && IsEmptyText(text))
            text = NotApplicableText();
    };
    write(m_state->m_radius, m_radiusText, kCtlCircleRadius);
    write(m_state->m_start, m_startText, kCtlCircleStart);
    for (UINT id : {kCtlCircleAnticlockwise, kCtlCircleClockwise})
        EnableControl(id, m_state->m_directionApplies ? TRUE : FALSE);
    ReloadControls();
}
