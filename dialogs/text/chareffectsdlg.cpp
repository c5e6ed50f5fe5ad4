/*
 * Edits the angle, slant, script, mirroring and shift held in m_style. SetTextKind first decides
 * which of them apply, OnInitDialog turns the style into texts and greys out the rest, and OnOK
 * parses the texts back. The applies flags link the three: a field that is off shows the
 * not-applicable text, is never parsed, and keeps its value in the style. m_changed is raised by
 * the control handlers and is separate from whether OK succeeds.
 */
#include "dialogs/text/chareffectsdlg.h"

#include <cmath>

#include "dialogs/text/textdlgids.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CCharEffectsDlg, CTextSubDlg)

namespace {

constexpr UINT kScriptItems[] = {kStrScriptNormal, kStrScriptSubscript, kStrScriptSuperscript};
constexpr int kTextKindBox = 1;
constexpr int kTextKindPath = 2;

}  // namespace

CCharEffectsDlg::CCharEffectsDlg(CWnd* parent) : CTextSubDlg(kTemplateCharEffects, kPromptCharEffects, parent)
{
    for (UINT id : {kCtlEffectsAngle, kCtlEffectsSlant, kCtlEffectsShiftX, kCtlEffectsShiftY})
        OnNotify(id, EN_CHANGE, [this] {
            // Putting the first texts into the edit controls can raise EN_CHANGE as well, so
            // m_loading keeps the opening of the dialog from counting as an edit.
            if (!m_loading)
                m_changed = TRUE;
        });
    OnNotify(kCtlEffectsScript, CBN_SELCHANGE, [this] { m_changed = TRUE; });
    OnCommandId(kCtlEffectsFlipped, [this] { m_changed = TRUE; });
}

// Call this before the dialog opens, since OnInitDialog reads the flags to fill and enable the
// controls. All flags are set first, so nothing lingers from an earlier kind. Kind 1 then drops
// angle and slant, kind 2 drops those and the Y shift, and other kinds keep everything.
void CCharEffectsDlg::SetTextKind(int kind)
{
    m_angleApplies = m_slantApplies = m_scriptApplies = m_flippedApplies = TRUE;
    m_shiftXApplies = m_shiftYApplies = m_shiftApplies = TRUE;
    if (kind == kTextKindBox || kind == kTextKindPath)
        m_angleApplies = m_slantApplies = FALSE;
    if (kind == kTextKindPath)
        m_shiftYApplies = FALSE;
}

void CCharEffectsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlEffectsAngle, m_angleText);
    DDX_Text(pDX, kCtlEffectsSlant, m_slantText);
    DDX_Text(pDX, kCtlEffectsShiftX, m_shiftXText);
    DDX_Text(pDX, kCtlEffectsShiftY, m_shiftYText);
    DDX_Check(pDX, kCtlEffectsFlipped, m_flipped);
}

BOOL CCharEffectsDlg::OnInitDialog()
{
    m_loading = TRUE;
    const CString notApplicable = LoadStringOrMissing(kStringNotApplicable).c_str();
    // Every text starts as not applicable and is overwritten only where its flag is on, so without
    // Units all four stay that way.
    m_angleText = m_slantText = m_shiftXText = m_shiftYText = notApplicable;
    if (Units) {
        if (m_angleApplies)
            Units->FormatDirection(m_style.Style().m_angle, m_angleText);
        if (m_slantApplies)
            Units->FormatAngle(m_style.Style().m_slant, m_slantText);
        if (m_shiftXApplies)
            Units->FormatLength(m_style.Style().m_shift.cx, m_shiftXText);
        if (m_shiftYApplies)
            Units->FormatLength(m_style.Style().m_shift.cy, m_shiftYText);
    }
    if (m_flippedApplies)
        m_flipped = m_style.Style().m_flipped ? 1 : 0;
    // The texts and m_flipped must be ready before this call, which moves them into the controls
    // through DoDataExchange.
    const BOOL result = CKVDialog::OnInitDialog();
    FillList(kCtlEffectsScript, kScriptItems, static_cast<int>(std::size(kScriptItems)), m_style.Style().m_script);
    const struct {
        UINT control, label;
        BOOL applies;
    } fields[] = {
        {kCtlEffectsAngle, kCtlEffectsAngleLabel, m_angleApplies},
        {kCtlEffectsSlant, kCtlEffectsSlantLabel, m_slantApplies},
        {kCtlEffectsScript, kCtlEffectsScriptLabel, m_scriptApplies},
        {kCtlEffectsShiftX, kCtlEffectsShiftXLabel, m_shiftXApplies},
        {kCtlEffectsShiftY, kCtlEffectsShiftYLabel, m_shiftYApplies},
    };
    for (const auto& f : fields) {
        Enable(f.control, f.applies);
        Enable(f.label, f.applies);
    }
    Enable(kCtlEffectsFlipped, m_flippedApplies);
    m_loading = FALSE;
    return result;
}

// Relies on OnOK having refreshed m_angleText through UpdateData. The value is written only after
// a clean, finite parse, so a refusal leaves the caller's number alone.
BOOL CCharEffectsDlg::ReadDirection(UINT controlId, double& value)
{
    int error = 0;
    const double v = Units->ParseDirection(m_angleText, &error);
    if (error || !std::isfinite(v))
        return RefuseText(controlId);
    value = v;
    return TRUE;
}

void CCharEffectsDlg::OnOK()
{
    if (!UpdateData(TRUE) || !Units)
        return;
    // Every value is read before any is stored, so a refusal leaves the style as it was.
    double angle = m_style.Style().m_angle;
    double slant = m_style.Style().m_slant;
    CDSize shift = m_style.Style().m_shift;
    // A field that does not apply is skipped, because its text is no number; the local copy taken
    // from the style is then stored back unchanged.
    if (m_angleApplies && !ReadDirection(kCtlEffectsAngle, angle))
        return;
    if (m_slantApplies) {
        int error = 0;
        slant = Units->ParseAngleValue(m_slantText, &error);
        if (error || !std::isfinite(slant) || slant < -kSlopeLimit || slant > kSlopeLimit) {
            ReportInvalidNumber(-kSlopeLimit, kSlopeLimit, 0, 0, kInvalidAngle, GetDlgItem(kCtlEffectsSlant), 0);
            return;
        }
    }
    if (m_shiftXApplies && !ReadLength(kCtlEffectsShiftX, shift.cx))
        return;
    if (m_shiftYApplies && !ReadLength(kCtlEffectsShiftY, shift.cy))
        return;
    m_style.EditStyle().m_angle = angle;
    m_style.EditStyle().m_slant = slant;
    m_style.EditStyle().m_shift = shift;
    if (m_scriptApplies)
        m_style.EditStyle().m_script = ListSelection(kCtlEffectsScript, m_style.Style().m_script);
    if (m_flippedApplies)
        m_style.EditStyle().m_flipped = m_flipped;
    CKVDialog::OnOK();
}
