/*
 * Edits the settings of an arc as texts and radio indexes, with the tool's state saying which
 * fields apply and which are left to the mouse. Start-up formats the numbers into texts; each edit
 * reads the texts back and updates the free flags in the state. OK parses into local copies and
 * stores numbers and flags together once every field has passed. Without a state the dialog still
 * works, but no flags are kept.
 */
#include "dialogs/tools/arcdlg.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CArcDlg, CToolDlg)

CArcDlg::CArcDlg(UINT templateId, CWnd* parent)
    : CToolDlg(templateId != 0 ? templateId : static_cast<UINT>(kTemplateArc), kSettingsArc, parent)
{
    // A change of the radius also rewrites the fields and their enabling, while a change of an
    // angle just refreshes the flags and the frame.
    WatchEdit(kCtlArcRadius, [this] { OnRadiusChanged(); });
    WatchEdit(kCtlArcStart, [this] { OnAngleChanged(); });
    WatchEdit(kCtlArcIncluded, [this] { OnAngleChanged(); });
    for (UINT id : {kCtlArcAnticlockwise, kCtlArcClockwise, kCtlArcMinor, kCtlArcMajor, kCtlArcOutlineOpen,
                    kCtlArcOutlineSegment, kCtlArcOutlineSector, kCtlArcFilledSegment, kCtlArcFilledSector})
        OnNotify(id, BN_CLICKED, [this] {
            if (IsWindow())
                EnableFrame();
        });
    // The first list holds the fields in length units, the second those in angle units.
    SetUnitFields({kCtlArcRadius}, {kCtlArcStart, kCtlArcIncluded});
}

BOOL CArcDlg::OnInitDialog()
{
    // A value is shown whether or not the tool uses it, unless it is left to the mouse.
    if (m_state == nullptr || !m_state->m_radius.isFree)
        FormatLength(m_radius, m_radiusText);
    if (m_state == nullptr || !m_state->m_start.isFree)
        FormatDirection(m_start, m_startText);
    if (m_state == nullptr || !m_state->m_included.isFree)
        FormatAngleAmount(m_included, m_includedText);
    return CToolDlg::OnInitDialog();
}

void CArcDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlArcRadius, m_radiusText);
    DDX_Text(pDX, kCtlArcStart, m_startText);
    DDX_Text(pDX, kCtlArcIncluded, m_includedText);
    DDX_Radio(pDX, kCtlArcAnticlockwise, m_direction);
    DDX_Radio(pDX, kCtlArcMinor, m_arcType);
    DDX_Radio(pDX, kCtlArcOutlineOpen, m_outlineKind);
    DDX_Radio(pDX, kCtlArcFilledSegment, m_filledKind);
}

void CArcDlg::OnRadiusChanged()
{
    // The order matters: the flags are worked out from the text members, so these must first be
    // loaded from the controls, and the rewrite then relies on the new flags.
    UpdateData(TRUE);
    ReadNotApplicable();
    WriteNotApplicable();
    EnableFrame();
}

void CArcDlg::OnAngleChanged()
{
    UpdateData(TRUE);
    ReadNotApplicable();
    EnableFrame();
}

BOOL CArcDlg::Validate()
{
    CFreeField radius = m_state ? m_state->m_radius : CFreeField{1, 0, 0};
    CFreeField start = m_state ? m_state->m_start : CFreeField{1, 0, 0};
    CFreeField included = m_state ? m_state->m_included : CFreeField{1, 0, 0};
    // The locals start from the present values, so a field that does not apply, and is therefore
    // not parsed, keeps its number.
    double mm = m_radius;
    double startDegrees = m_start;
    double includedDegrees = m_included;

    if (radius.applies && !TakeFreeField(radius, m_radiusText, kCtlArcRadius, kMsgInvalidLength, kMsgInvalidLength, [&] {
            return ParseLength(m_radiusText, m_radius, mm) && std::isfinite(mm) && mm > 0.0;
        }))
        return FALSE;
    // Any finite direction passes, zero included, whereas the radius and the included angle must
    // be above zero.
    if (start.applies && !TakeFreeField(start, m_startText, kCtlArcStart, kMsgInvalidAngle, kMsgInvalidAngle, [&] {
            return ParseDirection(m_startText, startDegrees) && std::isfinite(startDegrees);
        }))
        return FALSE;
    if (included.applies &&
        !TakeFreeField(included, m_includedText, kCtlArcIncluded, kMsgInvalidAngle, kMsgInvalidPositiveAngle, [&] {
            // An included angle of 90 passes; 0 or -90 is refused.
            return ParseAngleAmount(m_includedText, includedDegrees) && std::isfinite(includedDegrees) &&
                   includedDegrees > 0.0;
        }))
        return FALSE;
    // Nothing is stored until every field has passed.
    m_radius = mm;
    m_start = startDegrees;
    m_included = includedDegrees;
    if (m_state != nullptr) {
        m_state->m_radius = radius;
        m_state->m_start = start;
        m_state->m_included = included;
    }
    return TRUE;
}

void CArcDlg::OnOK()
{
    // On a refusal the base class is not called, so the dialog stays open with the texts as typed.
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}

void CArcDlg::SaveValues()
{
    // The snapshot takes the texts and radio indexes, not the parsed numbers, which change only in
    // Validate.
    m_savedRadiusText = m_radiusText;
    m_savedStartText = m_startText;
    m_savedIncludedText = m_includedText;
    m_savedDirection = m_direction;
    m_savedArcType = m_arcType;
    m_savedOutlineKind = m_outlineKind;
    m_savedFilledKind = m_filledKind;
}

void CArcDlg::RestoreValues()
{
    m_radiusText = m_savedRadiusText;
    m_startText = m_savedStartText;
    m_includedText = m_savedIncludedText;
    m_direction = m_savedDirection;
    m_arcType = m_savedArcType;
    m_outlineKind = m_savedOutlineKind;
    m_filledKind = m_savedFilledKind;
    // The free flags depend on the texts, so they are worked out again from the restored ones. The
    // controls are not reloaded here.
    ReadNotApplicable();
}

void CArcDlg::ReadNotApplicable()
{
    if (m_state == nullptr)
        return;
    // Needs the text members to be current; it does not read the controls itself.
    m_state->m_radius.isFree = FreeFlagOf(m_state->m_radius, m_radiusText);
    m_state->m_start.isFree = FreeFlagOf(m_state->m_start, m_startText);
    m_state->m_included.isFree = FreeFlagOf(m_state->m_included, m_includedText);
}

void CArcDlg::WriteNotApplicable()
{
    if (m_state == nullptr)
        return;
    WriteFreeField(m_state->m_radius, m_radiusText, kCtlArcRadius);
    WriteFreeField(m_state->m_start, m_startText, kCtlArcStart);
    WriteFreeField(m_state->m_included, m_includedText, kCtlArcIncluded);
    // The outline and fill kinds keep what their template gives them.
    for (UINT id : {kCtlArcAnticlockwise, kCtlArcClockwise})
        EnableControl(id, m_state->m_directionApplies ? TRUE : FALSE);
    for (UINT id : {kCtlArcMinor, kCtlArcMajor})
        EnableControl(id, m_state->m_arcTypeApplies ? TRUE : FALSE);
    // Comes last so that the controls show the texts as they stand after the fields have been
    // written.
    ReloadControls();
}
