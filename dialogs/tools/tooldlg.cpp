/*
 * Shared base of the tool dialogs: number formatting and parsing, fields that may be left empty,
 * and edit notifications that ignore the dialog's own writes. Formatting and parsing go through
 * Units when it is set and fall back to plain numbers otherwise. CLoadingScope raises m_loading
 * while the code fills controls, and the handlers added by WatchEdit stay quiet until it is back
 * at zero.
 */
#include "dialogs/tools/tooldlg.h"

#include <cstdio>
#include <cstdlib>

#include "dialogs/tools/tooldlgstate.h"
#include "foundation/parsevalue.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CToolDlg, CKVDialog)

// Marks the dialog as writing its own controls for its lifetime.
class CLoadingScope {
public:
    // A count rather than a flag, so scopes can nest: a ReloadControls inside OnInitDialog takes
    // it from 1 to 2 and back to 1, and the outer scope still holds.
    explicit CLoadingScope(CToolDlg& dlg) : m_dlg(dlg) { ++m_dlg.m_loading; }
    ~CLoadingScope() { --m_dlg.m_loading; }
    CLoadingScope(const CLoadingScope&) = delete;
    CLoadingScope& operator=(const CLoadingScope&) = delete;

private:
    CToolDlg& m_dlg;
};

namespace {

// Without a unit set (a dialog built on its own) numbers are plain millimetres and degrees.
void FormatPlain(double value, CString& text) { text.Format("%g", value); }

bool ParsePlain(const CString& text, double& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The number must use up the whole trimmed text, so "12" passes and "12mm" does not. The value
    // is left alone on failure.
    if (end == t.c_str() || *end != '\0')
        return false;
    value = v;
    return true;
}

} // namespace

CToolDlg::CToolDlg(UINT templateId, int promptId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = promptId;
}

BOOL CToolDlg::OnInitDialog()
{
    CLoadingScope loading(*this);
    const BOOL result = CKVDialog::OnInitDialog();
    ShowUnitHints();
    return result;
}

// Records which edits hold lengths and which hold angles. It has to be called before OnInitDialog,
// which reads the lists for the unit hints; the derived dialogs do so in their constructors.
void CToolDlg::SetUnitFields(std::vector<UINT> lengths, std::vector<UINT> angles)
{
    m_lengthFields = std::move(lengths);
    m_angleFields = std::move(angles);
}

void CToolDlg::ShowUnitHints()
{
    if (Units == nullptr)
        return;
    const CString lengthUnit = Units->GetLengthUnitName();
    const CString angleUnit = Units->GetAngleUnitName();
    for (UINT id : m_lengthFields)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->SetCueBanner(lengthUnit.c_str());
    for (UINT id : m_angleFields)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->SetCueBanner(angleUnit.c_str());
}

void CToolDlg::OnCancel()
{
    // Edit changes caused while the base cancels are not taken for typing.
    CLoadingScope loading(*this);
    CKVDialog::OnCancel();
}

void CToolDlg::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CLoadingScope loading(*this);
    CKVDialog::OnActivate(state, other, minimized);
}

bool CToolDlg::IsFreeText(const CString& text)
{
    CString t = text;
    t.Trim();
    // The not applicable text counts as empty, so a field showing it is not parsed as a number.
    return t.IsEmpty() || t == NotApplicableText();
}

CString CToolDlg::NotApplicableText() { return LoadStringOrMissing(kStringNotApplicable); }

void CToolDlg::WatchEdit(UINT id, std::function<void()> handler)
{
    OnNotify(id, EN_CHANGE, [this, handler = std::move(handler)] {
        // The test is made when the notification arrives, not when the handler is registered.
        // Changes that come before the window exists are dropped too.
        if (m_loading == 0 && IsWindow())
            handler();
    });
}

// Copies the text members to the controls. Anything typed but not yet fetched with
// UpdateData(TRUE) is overwritten, so handlers fetch first when they need it.
void CToolDlg::ReloadControls()
{
    if (!IsWindow())
        return;
    CLoadingScope loading(*this);
    UpdateData(FALSE);
}

// Returns FALSE in every case, so a check can show the message, move the focus and fail in one
// return statement.
BOOL CToolDlg::Refuse(int messageId, UINT controlId)
{
    KVMessageBoxId(messageId, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(controlId))
        GotoDlgCtrl(control);
    return FALSE;
}

void CToolDlg::EnableControl(UINT id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

void CToolDlg::FormatLength(double mm, CString& text) const
{
    if (Units != nullptr)
        Units->FormatLength(mm, text);
    else
        FormatPlain(mm, text);
}

void CToolDlg::FormatDirection(double degrees, CString& text) const
{
    if (Units != nullptr)
        Units->FormatDirection(degrees, text);
    else
        FormatPlain(degrees, text);
}

void CToolDlg::FormatSignedAngle(double degrees, CString& text) const
{
    if (Units != nullptr)
        Units->FormatSignedAngle(degrees, text);
    else
        FormatPlain(degrees, text);
}

void CToolDlg::FormatAngleAmount(double degrees, CString& text) const
{
    if (Units != nullptr)
        Units->FormatAngle(degrees, text);
    else
        FormatPlain(degrees, text);
}

// The old value matters just with a unit set, which compares the text with it; plain parsing
// ignores it. On failure mm keeps what the caller put there, as in the other parse methods below.
bool CToolDlg::ParseLength(const CString& text, double old, double& mm) const
{
    if (Units == nullptr)
        return ParsePlain(text, mm);
    int error = kParseOk;
    const double v = Units->ParseLengthIfChanged(text, old, &error);
    if (error != kParseOk)
        return false;
    mm = v;
    return true;
}

bool CToolDlg::ParseDirection(const CString& text, double& degrees) const
{
    if (Units == nullptr)
        return ParsePlain(text, degrees);
    int error = kParseOk;
    const double v = Units->ParseDirection(text, &error);
    if (error != kParseOk)
        return false;
    degrees = v;
    return true;
}

bool CToolDlg::ParseSignedAngle(const CString& text, double& degrees) const
{
    if (Units == nullptr)
        return ParsePlain(text, degrees);
    int error = kParseOk;
    const double v = Units->ParseSignedAngle(text, &error);
    if (error != kParseOk)
        return false;
    degrees = v;
    return true;
}

bool CToolDlg::ParseAngleAmount(const CString& text, double& degrees) const
{
    if (Units == nullptr)
        return ParsePlain(text, degrees);
    int error = kParseOk;
    const double v = Units->ParseAngleValue(text, &error);
    if (error != kParseOk)
        return false;
    degrees = v;
    return true;
}

int CToolDlg::FreeFlagOf(const CFreeField& field, const CString& text)
{
    // A field that does not apply counts as free when empty, even if it may not be free otherwise.
    // Empty text in a field that applies and must be filled gives 0.
    return IsFreeText(text) && (field.mayBeFree || !field.applies) ? 1 : 0;
}

// Empty text and a bad value have separate messages. On refusal the field's flag is unchanged, and
// parse is not called for empty text, so its target keeps the former value.
BOOL CToolDlg::TakeFreeField(CFreeField& field, const CString& text, UINT controlId, int freeMessage,
                             int valueMessage, const std::function<bool()>& parse)
{
    if (IsFreeText(text)) {
        if (!field.mayBeFree)
            return Refuse(freeMessage, controlId);
        field.isFree = 1;
        return TRUE;
    }
    if (!parse())
        return Refuse(valueMessage, controlId);
    field.isFree = 0;
    return TRUE;
}

void CToolDlg::WriteFreeField(const CFreeField& field, CString& text, UINT controlId)
{
    // Clearing first lets a free field that does not apply fall through to the not applicable text
    // below.
    if (field.isFree)
        text.Empty();
    EnableControl(controlId, field.applies ? TRUE : FALSE);
    // The test uses a trimmed copy, so blanks count as empty while a real entry keeps its text
    // exactly.
    CString trimmed = text;
    trimmed.Trim();
    if (!field.applies && trimmed.IsEmpty())
        text = NotApplicableText();
}
