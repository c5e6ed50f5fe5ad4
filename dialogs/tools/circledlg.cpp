/*
 * Edits a circle's radius, start angle and direction as text and turns them into numbers only on
 * OK. An optional m_state says which fields the tool uses and which are left free for the mouse.
 * Each edit fetches the texts and derives the free flags from them. Validate then works on copies
 * and writes numbers and flags back together.
 */
#include "dialogs/tools/circledlg.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CCircleDlg, CToolDlg)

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
            // A click can only enable the frame once the dialog has its window.
            if (IsWindow())
                EnableFrame();
        });
    SetUnitFields({kCtlCircleRadius}, {kCtlCircleStart});
}

BOOL CCircleDlg::OnInitDialog()
{
    // The number is written out only if the field is in use and not free. Otherwise the text stays
    // as it was, so a free field does not turn into a fixed value.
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
    // The texts must be fetched first, because the free flags are worked out from them.
    UpdateData(TRUE);
    ReadNotApplicable();
    EnableFrame();
}

BOOL CCircleDlg::Validate()
{
    CFreeField radius = m_state ? m_state->m_radius : CFreeField{1, 0, 0};
    CFreeField start = m_state ? m_state->m_start : CFreeField{1, 0, 0};
    // These start from the current values, so a field whose text is not parsed keeps its old
    // number.
    double mm = m_radius;
    double degrees = m_start;

    // A field the tool does not use is never left to the mouse.
    if (!radius.applies)
        radius.isFree = 0;
    else if (!TakeFreeField(radius, m_radiusText, kCtlCircleRadius, kMsgInvalidLength, kMsgInvalidLength, [&] {
                 // A radius must be above zero, while the start angle below may be any finite
                 // direction.
                 return ParseLength(m_radiusText, m_radius, mm) && std::isfinite(mm) && mm > 0.0;
             }))
        return FALSE;
    if (!start.applies)
        start.isFree = 0;
    else if (!TakeFreeField(start, m_startText, kCtlCircleStart, kMsgInvalidAngle, kMsgInvalidAngle, [&] {
                 return ParseDirection(m_startText, degrees) && std::isfinite(degrees);
             }))
        return FALSE;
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

// Only the texts and the direction are kept. The numbers need no copy, since Validate derives them
// from the texts.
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
    // The free flags follow from the texts, so they are worked out again after the texts change
    // back.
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
    WriteFreeField(m_state->m_radius, m_radiusText, kCtlCircleRadius);
    WriteFreeField(m_state->m_start, m_startText, kCtlCircleStart);
    for (UINT id : {kCtlCircleAnticlockwise, kCtlCircleClockwise})
        EnableControl(id, m_state->m_directionApplies ? TRUE : FALSE);
    // Comes last, once both fields and the direction buttons have been settled.
    ReloadControls();
}
