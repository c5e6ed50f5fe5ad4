/*
 * Holds each value of the dialog twice, as the text its edit control exchanges and as the number
 * the caller reads. OnInitDialog turns numbers into texts, the edit handlers keep the texts and
 * the free flags in step while the user types, and OnOK runs UpdateData and then Validate, which
 * turns the texts back into numbers. The optional m_state says which fields apply and which may be
 * left empty, and takes the resulting free flags. Without it the dialog still works, with the
 * flags simply not kept.
 */
#include "dialogs/tools/polygondlg.h"

#include <array>
#include <charconv>
#include <string>

IMPLEMENT_DYNAMIC(CRegPolyDlg, CToolDlg)

bool ParseCount(const CString& text, int& value)
{
    CString t = text;
    t.Trim();
    const std::string s(t.c_str());
    const char* first = s.c_str();
    const char* last = first + s.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here and
    // "+12" reads as 12.
    if (first != last && *first == '+')
        ++first;
    int parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The first test catches blank text and a lone "+", the error test a number too large for int,
    // and the end test trailing characters as in "12a". The caller's value is untouched in all
    // three cases.
    if (first == last || error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

CString FormatCount(int value) { return CString(std::to_string(value).c_str()); }

CRegPolyDlg::CRegPolyDlg(UINT templateId, CWnd* parent) : CToolDlg(templateId, kPromptRegPolyDialog, parent)
{
    WatchEdit(kCtlPolySides, [this] { EnableFrame(); });
    // The free flags are read from fresh text before the frame is enabled, so the state already
    // matches what the user typed.
    WatchEdit(kCtlPolyStart, [this] {
        UpdateData(TRUE);
        ReadNotApplicable();
        EnableFrame();
    });
    // The id is captured by value because the handler runs long after this loop variable is gone.
    for (UINT id : {kCtlPolySide, kCtlPolyInner, kCtlPolyOuter})
        WatchEdit(id, [this, id] { OnSizeChanged(id); });
    for (UINT id : {kCtlPolyAntiClockwise, kCtlPolyClockwise})
        OnNotify(id, BN_CLICKED, [this] { EnableFrame(); });
    SetUnitFields({kCtlPolySide, kCtlPolyInner, kCtlPolyOuter}, {kCtlPolyStart});
}

BOOL CRegPolyDlg::OnInitDialog()
{
    m_sidesText = FormatCount(m_sides);
    // A field that is free or does not apply keeps its present text, so a stored 0.0 is not shown
    // as though the user had entered it.
    const auto shows = [this](const CFreeField CRegPolyDlgState::*field) {
        return m_state == nullptr || ((m_state->*field).applies && !(m_state->*field).isFree);
    };
    if (shows(&CRegPolyDlgState::m_start))
        FormatDirection(m_start, m_startText);
    if (shows(&CRegPolyDlgState::m_side))
        FormatLength(m_side, m_sideText);
    if (shows(&CRegPolyDlgState::m_inner))
        FormatLength(m_inner, m_innerText);
    if (shows(&CRegPolyDlgState::m_outer))
        FormatLength(m_outer, m_outerText);
    return CToolDlg::OnInitDialog();
}

void CRegPolyDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlPolySides, m_sidesText);
    DDX_Text(pDX, kCtlPolyStart, m_startText);
    DDX_Text(pDX, kCtlPolySide, m_sideText);
    DDX_Text(pDX, kCtlPolyInner, m_innerText);
    DDX_Text(pDX, kCtlPolyOuter, m_outerText);
    // The value is the index within the radio group that starts at this button; -1 means that
    // neither is chosen.
    DDX_Radio(pDX, kCtlPolyAntiClockwise, m_direction);
}

// The tool draws from whichever size is given, so a size typed into one field frees the others.
void CRegPolyDlg::OnSizeChanged(UINT id)
{
    UpdateData(TRUE);
    const std::array<std::pair<UINT, CString*>, 3> sizes{
        {{kCtlPolySide, &m_sideText}, {kCtlPolyInner, &m_innerText}, {kCtlPolyOuter, &m_outerText}}};
    const CFreeField* applies = nullptr;
    if (m_state != nullptr)
        applies = id == kCtlPolySide ? &m_state->m_side : id == kCtlPolyInner ? &m_state->m_inner : &m_state->m_outer;
    bool othersFilled = false;
    for (const auto& [other, text] : sizes)
        if (other != id && !text->IsEmpty())
            othersFilled = true;
    // A size that does not apply must not clear the others. With no state the typed size counts as
    // applying.
    if ((applies == nullptr || applies->applies) && othersFilled) {
        for (const auto& [other, text] : sizes)
            if (other != id)
                text->Empty();
        // The reload runs with the loading count raised. Otherwise emptying the inner size after
        // typing a side would fire the inner field's own handler, which would in turn empty the
        // side.
        ReloadControls();
    }
    ReadNotApplicable();
    EnableFrame();
}

BOOL CRegPolyDlg::Validate()
{
    int sides = 0;
    if (!ParseCount(m_sidesText, sides) || sides < kMinPolygonSides || sides > kMaxPolygonSides) {
        ReportInvalidNumber(kMinPolygonSides, kMaxPolygonSides, kMinPolygonSides, kMaxPolygonSides, kInvalidPlain,
                            GetDlgItem(kCtlPolySides), 0);
        return FALSE;
    }
    CRegPolyDlgState fallback;
    fallback.m_start.Set(1, 0, 0);
    fallback.m_side.Set(1, 0, 0);
    fallback.m_inner.Set(1, 0, 0);
    fallback.m_outer.Set(1, 0, 0);
    CRegPolyDlgState& source = m_state ? *m_state : fallback;
    // The flags are changed on a copy, so a refusal further down leaves the caller's state as it
    // was.
    CFreeField start = source.m_start;
    double degrees = m_start;
    if (start.applies) {
        if (IsFreeText(m_startText)) {
            if (!start.mayBeFree)
                return Refuse(kMsgInvalidAngle, kCtlPolyStart);
            start.isFree = 1;
        } else {
            if (!ParseDirection(m_startText, degrees))
                return Refuse(kMsgInvalidAngle, kCtlPolyStart);
            start.isFree = 0;
        }
    }
    struct Size {
        CFreeField field;
        const CString& text;
        double value;
        UINT id;
    };
    // The order side, inner, outer is relied on below, where the results are read back as
    // sizes[0], sizes[1] and sizes[2].
    std::array<Size, 3> sizes{{{source.m_side, m_sideText, m_side, kCtlPolySide},
                               {source.m_inner, m_innerText, m_inner, kCtlPolyInner},
                               {source.m_outer, m_outerText, m_outer, kCtlPolyOuter}}};
    for (Size& s : sizes) {
        if (!s.field.applies)
            continue;
        if (IsFreeText(s.text)) {
            if (!s.field.mayBeFree)
                return Refuse(kMsgInvalidLength, s.id);
            s.field.isFree = 1;
            continue;
        }
        double mm = s.value;
        // Zero and negative lengths are refused as well as unreadable ones. The present value goes
        // along as the old one for the unit set to compare with.
        if (!ParseLength(s.text, s.value, mm) || mm <= 0.0)
            return Refuse(kMsgInvalidLength, s.id);
        s.value = mm;
        s.field.isFree = 0;
    }
    // Nothing is stored until every field has passed.
    m_sides = sides;
    m_start = degrees;
    m_side = sizes[0].value;
    m_inner = sizes[1].value;
    m_outer = sizes[2].value;
    if (m_state != nullptr) {
        m_state->m_start = start;
        m_state->m_side = sizes[0].field;
        m_state->m_inner = sizes[1].field;
        m_state->m_outer = sizes[2].field;
    }
    return TRUE;
}

void CRegPolyDlg::OnOK()
{
    // Validate reads the text members, so the controls have to be transferred first.
    if (!UpdateData(TRUE) || !Validate())
        return;
    CToolDlg::OnOK();
}

void CRegPolyDlg::SaveValues()
{
    // The slot order must match RestoreValues, which reads the same five indexes back.
    m_saved[0] = m_sidesText;
    m_saved[1] = m_startText;
    m_saved[2] = m_sideText;
    m_saved[3] = m_innerText;
    m_saved[4] = m_outerText;
    m_savedDirection = m_direction;
}

void CRegPolyDlg::RestoreValues()
{
    m_sidesText = m_saved[0];
    m_startText = m_saved[1];
    m_sideText = m_saved[2];
    m_innerText = m_saved[3];
    m_outerText = m_saved[4];
    m_direction = m_savedDirection;
    // The free flags are not saved themselves, so they are worked out again from the restored
    // texts.
    ReadNotApplicable();
}

void CRegPolyDlg::ReadNotApplicable()
{
    if (m_state == nullptr)
        return;
    m_state->m_start.isFree = IsFreeText(m_startText) ? 1 : 0;
    m_state->m_side.isFree = IsFreeText(m_sideText) ? 1 : 0;
    m_state->m_inner.isFree = IsFreeText(m_innerText) ? 1 : 0;
    m_state->m_outer.isFree = IsFreeText(m_outerText) ? 1 : 0;
}

void CRegPolyDlg::WriteNotApplicable()
{
    if (m_state == nullptr)
        return;
    // Emptying comes before the last test, so a field that is both free and not applicable ends up
    // showing the not applicable text. One that does not apply but holds a number keeps it,
    // disabled.
    auto write = [this](const CFreeField& field, CString& text, UINT id) {
        if (field.isFree)
            text.Empty();
        EnableControl(id, field.applies ? TRUE : FALSE);
        if (!field.applies && text.IsEmpty())
            text = NotApplicableText();
    };
    write(m_state->m_start, m_startText, kCtlPolyStart);
    write(m_state->m_side, m_sideText, kCtlPolySide);
    write(m_state->m_inner, m_innerText, kCtlPolyInner);
    write(m_state->m_outer, m_outerText, kCtlPolyOuter);
    EnableControl(kCtlPolyAntiClockwise, m_state->m_directionApplies ? TRUE : FALSE);
    EnableControl(kCtlPolyClockwise, m_state->m_directionApplies ? TRUE : FALSE);
    ReloadControls();
}
