/*
 * Asks for the measurements of straight lines in three dialogs, each of which can leave its length
 * open. Opening turns stored numbers into text, and OK runs the exchange and then Validate,
 * closing only if both succeed. Which fields are open is recorded in a state object that the
 * caller owns and hands over through SetState; this must happen before the dialog opens, because
 * OnInitDialog reads it to decide which texts to fill. The state may be null, and then the open
 * fields are simply not recorded.
 */
#include "dialogs/tools/linedlg.h"

IMPLEMENT_DYNAMIC(CLineDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CLineAngleLineDlg, CToolDlg)
IMPLEMENT_DYNAMIC(CLineDividerDlg, CToolDlg)

namespace {
bool IsEmptyText(const CString& text)
{
    // Trim changes the string in place, so it works on a copy; a field holding only spaces counts
    // as empty.
    CString t = text;
    t.Trim();
    return t.IsEmpty();
}
} // namespace

// ---------------------------------------------------------------------------
// Line Settings

CLineDlg::CLineDlg(CWnd* parent) : CToolDlg(kTemplateLine, kSettingsLine, parent)
{
    WatchEdit(kCtlLength, [this] { OnFieldChanged(); });
    WatchEdit(kCtlLineAngle, [this] { OnFieldChanged(); });
    SetUnitFields({kCtlLength}, {kCtlLineAngle});
}

BOOL CLineDlg::OnInitDialog()
{
    // A field that is free or does not apply keeps the text it already has instead of showing the
    // stored number.
    if (m_state == nullptr || (m_state->m_length.applies && !m_state->m_length.isFree))
        FormatLength(m_length, m_lengthText);
    if (m_state == nullptr || (m_state->m_angle.applies && !m_state->m_angle.isFree))
        FormatDirection(m_angle, m_angleText);
    return CToolDlg::OnInitDialog();
}

void CLineDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlLength, m_lengthText);
    DDX_Text(pDX, kCtlLineAngle, m_angleText);
}

// The exchange has to come first, since ReadNotApplicable judges the text members and not the
// controls.
void CLineDlg::OnFieldChanged()
{
    UpdateData(TRUE);
    ReadNotApplicable();
    EnableFrame();
}

// Works on copies of the numbers and flags, and skips a field that does not apply. The locals
// start from the stored numbers, so a free field keeps its last one: with 100 held and the length
// left free, m_length stays 100 and only isFree becomes 1.
BOOL CLineDlg::Validate()
{
    CFreeField length = m_state ? m_state->m_length : CFreeField{1, 0, 0};
    CFreeField angle = m_state ? m_state->m_angle : CFreeField{1, 0, 0};
    double mm = m_length;
    double degrees = m_angle;

    if (length.applies) {
        if (IsFreeText(m_lengthText)) {
            if (!length.mayBeFree)
                return Refuse(kMsgInvalidLength, kCtlLength);
            length.isFree = 1;
        } else {
            if (!ParseLength(m_lengthText, m_length, mm) || mm <= 0.0)
                return Refuse(kMsgInvalidLength, kCtlLength);
            length.isFree = 0;
        }
    }
    if (angle.applies) {
        if (IsFreeText(m_angleText)) {
            if (!angle.mayBeFree)
                return Refuse(kMsgInvalidAngle, kCtlLineAngle);
            angle.isFree = 1;
        } else {
            if (!ParseDirection(m_angleText, degrees))
                return Refuse(kMsgInvalidAngle, kCtlLineAngle);
            angle.isFree = 0;
        }
    }
    // Nothing is stored until every field has passed.
    m_length = mm;
    m_angle = degrees;
    if (m_state != nullptr) {
        m_state->m_length = length;
        m_state->m_angle = angle;
    }
    return TRUE;
}

void CLineDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}

// Only the texts are saved, because the free flags can be worked out from them again.
void CLineDlg::SaveValues()
{
    m_savedLengthText = m_lengthText;
    m_savedAngleText = m_angleText;
}

// Puts back the texts and rebuilds the flags to match, but does not touch the controls. Without an
// earlier SaveValues both texts come back empty.
void CLineDlg::RestoreValues()
{
    m_lengthText = m_savedLengthText;
    m_angleText = m_savedAngleText;
    ReadNotApplicable();
}

// Sets the flags from the texts alone; whether a field is allowed to be free is left for Validate
// to decide.
void CLineDlg::ReadNotApplicable()
{
    if (m_state == nullptr)
        return;
    m_state->m_length.isFree = IsFreeText(m_lengthText) ? 1 : 0;
    m_state->m_angle.isFree = IsFreeText(m_angleText) ? 1 : 0;
}

// The other direction from ReadNotApplicable: the flags drive the texts, and the controls are
// reloaded afterwards to show them.
void CLineDlg::WriteNotApplicable()
{
    if (m_state == nullptr)
        return;
    WriteFreeField(m_state->m_length, m_lengthText, kCtlLength);
    WriteFreeField(m_state->m_angle, m_angleText, kCtlLineAngle);
    ReloadControls();
}

// ---------------------------------------------------------------------------
// Line at Angle to Another Settings

CLineAngleLineDlg::CLineAngleLineDlg(CWnd* parent) : CToolDlg(kTemplateLineAtAngle, kSettingsLineAtAngle, parent)
{
    WatchEdit(kCtlLength, [this] { EnableFrame(); });
    WatchEdit(kCtlAngleToLine, [this] { EnableFrame(); });
    SetUnitFields({kCtlLength}, {kCtlAngleToLine});
}

BOOL CLineAngleLineDlg::OnInitDialog()
{
    if (m_state == nullptr || !m_state->m_lengthFree)
        FormatLength(m_length, m_lengthText);
    // The angle has no free flag in this dialog, so it is shown whatever the state says.
    FormatSignedAngle(m_angle, m_angleText);
    return CToolDlg::OnInitDialog();
}

void CLineAngleLineDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlLength, m_lengthText);
    DDX_Text(pDX, kCtlAngleToLine, m_angleText);
}

BOOL CLineAngleLineDlg::Validate()
{
    int lengthFree = 0;
    double mm = m_length;
    // An empty length is not parsed, so mm still holds the stored length and m_length survives for
    // the next time.
    if (IsEmptyText(m_lengthText))
        lengthFree = 1;
    else if (!ParseLength(m_lengthText, m_length, mm) || mm <= 0.0)
        return Refuse(kMsgInvalidLength, kCtlLength);
    double degrees = 0.0;
    if (!ParseSignedAngle(m_angleText, degrees))
        return Refuse(kMsgInvalidAngle, kCtlAngleToLine);
    // Nothing is stored until every field has passed.
    m_length = mm;
    m_angle = degrees;
    if (m_state != nullptr)
        m_state->m_lengthFree = lengthFree;
    return TRUE;
}

void CLineAngleLineDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}

// ---------------------------------------------------------------------------
// Line Divider Settings

CLineDividerDlg::CLineDividerDlg(CWnd* parent) : CToolDlg(kTemplateLineDivider, kSettingsLineDivider, parent)
{
    WatchEdit(kCtlDividerLength, [this] { EnableFrame(); });
    WatchEdit(kCtlDivisions, [this] { EnableFrame(); });
    SetUnitFields({kCtlDividerLength}, {});
}

BOOL CLineDividerDlg::OnInitDialog()
{
    if (m_state == nullptr || !m_state->m_lengthFree)
        FormatLength(m_length, m_lengthText);
    return CToolDlg::OnInitDialog();
}

void CLineDividerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlDividerLength, m_lengthText);
    DDX_Text(pDX, kCtlDivisions, m_count);
    // The range check must directly follow the exchange of its own control, since a failure puts
    // the focus back on the control exchanged last. It also makes UpdateData return FALSE, so OnOK
    // stops before Validate.
    DDV_MinMaxInt(pDX, m_count, kMinDivisions, kMaxDivisions);
}

BOOL CLineDividerDlg::Validate()
{
    // The length is the only field left to check here, so each outcome can be stored at once. An
    // empty one returns early and leaves m_length unchanged.
    if (IsEmptyText(m_lengthText)) {
        if (m_state != nullptr)
            m_state->m_lengthFree = 1;
        return TRUE;
    }
    double mm = 0.0;
    if (!ParseLength(m_lengthText, m_length, mm) || mm <= 0.0)
        return Refuse(kMsgInvalidLength, kCtlDividerLength);
    m_length = mm;
    if (m_state != nullptr)
        m_state->m_lengthFree = 0;
    return TRUE;
}

void CLineDividerDlg::OnOK()
{
    // The count is read, and refused with the framework's own messages, by the exchange.
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}
