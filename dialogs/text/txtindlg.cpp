/*
 * Lets a text be edited on a working copy, converting between the line feeds of the edit and the
 * CR LF kept in the text. The selection is recorded in the text's form when the edit loses the
 * focus and again as the settings open, because it decides which characters a chosen style goes
 * to. Start-up sets the insertion point to zero and keeps the real one aside; the settings are
 * given the real one, and OK puts it back.
 */
#include "dialogs/text/txtindlg.h"

#include "dialogs/properties/propertyids.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "shell/kvdialog.h"
#include "text/textenvironment.h"

IMPLEMENT_DYNAMIC(CTxtInDlg, CEditShapeDlg)

namespace {

// The edit shows lines ending in a line feed; the text keeps them as CR LF, which is also what
// character positions count in.
CString ToEditForm(const CString& text)
{
    CString out = text;
    out.Replace("\r\n", "\n");
    return out;
}

CString FromEditForm(const CString& text)
{
    CString out = text;
    // Collapsing first keeps breaks that are already CR LF from growing: "a\r\nb" would otherwise
    // come out as "a\r\r\nb".
    out.Replace("\r\n", "\n");
    out.Replace("\n", "\r\n");
    return out;
}

// A position of the edit's form counted in the text's form: each line break before it is one
// byte longer there.
int ToTextPosition(const CString& editText, int position)
{
    const std::string s = editText.c_str();
    int extra = 0;
    // In "ab\ncd" position 4 is the d; one line feed lies before it, so the result is 5, where the
    // d stands in "ab\r\ncd". The second bound stops the count at the end of the string.
    for (int i = 0; i < position && i < static_cast<int>(s.size()); ++i)
        if (s[static_cast<size_t>(i)] == '\n')
            ++extra;
    return position + extra;
}

}  // namespace

CTxtInDlg::CTxtInDlg(CWnd* parent) : CEditShapeDlg(kTemplateTextEntry, kPromptEnterText, parent)
{
    // The line and fill of a text are chosen in its settings.
    m_lineShown = m_lineEnabled = 0;
    m_fillShown = m_fillEnabled = 0;
    // A text may lie on any layer, the board sides included.
    m_layerKind = kAnyLayerKind;
    OnCommandId(kCtlTextSettings, [this] { OnSettings(); });
    OnNotify(kCtlTextEdit, EN_KILLFOCUS, [this] { RememberSelection(); });
    // The working text follows the chosen layer at once, so that Settings... offers what the
    // layer allows.
    OnNotify(kCtlLayerCombo, CBN_SELCHANGE, [this] {
        OnLayerChanged();
        m_text.SetLayer(m_layerId, nullptr);
    });
}

BOOL CTxtInDlg::IsBlank(const CString& text)
{
    // An empty text never enters the loop and so counts as blank, while a tab counts as content.
    for (char c : std::string(text.c_str()))
        if (c != '\r' && c != '\n' && c != ' ')
            return FALSE;
    return TRUE;
}

void CTxtInDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlTextEdit, m_string);
}

BOOL CTxtInDlg::OnInitDialog()
{
    m_layerId = m_text.GetLayer();
    m_pen.CopyFrom(m_text.GetPen());
    m_brush.CopyFrom(m_text.GetBrush());
    m_savedInsertion = m_text.m_insertion;
    // The draw button shows this same m_text, so it is drawn from zero for as long as the dialog
    // runs.
    m_text.m_insertion = CDPoint(0, 0);
    m_string = ToEditForm(m_text.m_string);
    m_drawButton.SetShape(&m_text);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kCtlTextEdit))) {
        const int length = m_string.GetLength();
        edit->SetSel(length, length);
        GotoDlgCtrl(edit);
    }
    // The caret was set in the edit's form, but these positions are in the text's form, so the
    // length is taken from m_text and not from m_string.
    m_selStart = m_selEnd = m_text.m_string.GetLength();
    EnableControl(kCtlTextSettings, m_settingsAllowed);
    return result;
}

void CTxtInDlg::RememberSelection()
{
    const auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kCtlTextEdit));
    if (!edit)
        return;
    int start = 0;
    int end = 0;
    edit->GetSel(start, end);
    const CString shown = edit->GetWindowText();
    m_selStart = ToTextPosition(shown, start);
    m_selEnd = ToTextPosition(shown, end);
}

void CTxtInDlg::OnSettings()
{
    RememberSelection();
    // The caller's template wins, then the one of the environment, then the built-in one; 0 means
    // not set in the first two.
    const int templateId = m_settingsTemplate ? m_settingsTemplate
                           : TextEnvironment().textDialogId ? TextEnvironment().textDialogId
                                                            : static_cast<int>(kTemplateTextSettings);
    CTextDlg dlg(templateId, this);
    UpdateData(TRUE);
    m_text.m_string = FromEditForm(m_string);
    // The string has just been replaced, so the characters are matched to it before one is looked
    // up by position.
    m_text.SyncCharacters();

    const int length = m_text.m_string.GetLength();
    // The character at the start of the selection supplies the style. With the caret behind the
    // last character, such as position 5 in a text of length 5, there is none and the text's own
    // style is used.
    const CChar* character = m_selStart >= 0 && m_selStart < length ? m_text.GetCharacterAt(m_selStart) : nullptr;
    const CChar& style = character ? *character : m_text.m_style;

    dlg.m_placementKind = m_placementKind;
    dlg.m_dimOffset = m_dimOffset;
    dlg.m_text.CopyLayout(m_text);
    dlg.m_text.TakeStyle(style);
    dlg.m_text.SetLayer(m_text.GetLayer(), nullptr);
    dlg.m_text.m_insertion = m_savedInsertion;
    dlg.m_lineWidth = m_lineWidth;
    dlg.m_brushes = m_brushes;
    dlg.m_fillValue = m_fillValue;
    dlg.m_lineTypes = m_lineTypes;
    dlg.Units = Units;
    dlg.m_origin = m_origin;
    dlg.m_lineStyleAllowed = m_lineStyleAllowed;
    dlg.m_lineColourAllowed = m_lineColourAllowed;
    dlg.m_fillStyleAllowed = m_fillStyleAllowed;
    dlg.m_fillColourAllowed = m_fillColourAllowed;
    // These are copies, since style refers into m_text, which is rewritten after the dialog
    // closes.
    const CKVLogFont remembered = style.Style().m_logFont;
    const BOOL startedOwnFont = style.Style().m_ownFont;

    // Cancel drops the settings, but m_text already holds the string as typed.
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.GetLogFont().lfFaceName.IsEmpty())
        dlg.m_text.m_style.EditStyle().m_logFont = remembered;
    m_text.CopyLayout(dlg.m_text);
    const BOOL caretAtEnd = m_selStart >= length;
    // With an own font the log font is not compared; a switch to or from it is caught by the
    // startedOwnFont test below.
    const BOOL fontUnchanged
        = dlg.m_text.m_style.Style().m_ownFont ? TRUE : dlg.m_text.m_style.Style().m_logFont.IsEqual(remembered);
    // The style is left alone only if the caret is at the end, nothing was changed and the font is
    // the same. A range such as 0 to 5 gets the style even when nothing was changed.
    if (!(caretAtEnd && !dlg.m_changed && fontUnchanged && startedOwnFont == dlg.m_text.m_style.Style().m_ownFont))
        m_text.ApplyStyleToRange(dlg.m_text.m_style, m_selStart, m_selEnd, dlg.m_effectsChanged);
    m_dimOffset = dlg.m_dimOffset;
    m_savedInsertion = dlg.m_text.m_insertion;
    m_text.m_insertion = CDPoint(0, 0);
    m_lineWidth = dlg.m_lineWidth;
    m_brushes = dlg.m_brushes;
    m_fillValue = dlg.m_fillValue;
    // The text's line and fill follow its style.
    m_pen.CopyFrom(m_text.GetPen());
    m_brush.CopyFrom(m_text.GetBrush());
}

void CTxtInDlg::OnOK()
{
    UpdateData(TRUE);
    const CString text = FromEditForm(m_string);
    if (!m_blankAllowed && IsBlank(text)) {
        KVMessageBoxId(kMsgNoTextEntered, 0, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(kCtlTextEdit))
            GotoDlgCtrl(edit);
        return;
    }
    m_text.m_string = text;
    m_text.m_insertion = m_savedInsertion;
    CEditShapeDlg::OnOK();
    // The attributes and the layer go into the text only once the base class has really ended the
    // dialog.
    if (IsEnded()) {
        ApplyAttributes(m_text);
        m_text.SetLayer(m_layerId, nullptr);
    }
}
