/*
 * Edits a pen through members that mirror the controls, and writes the pen back only once OK has
 * accepted the lengths. OnInitDialog fills the members from Pen, DoDataExchange moves them to and
 * from the controls, and the list and width handlers read the controls before switching the edits
 * on or off. Lengths go through FormatLength and ParsePositiveLength, which use Units when it is
 * set and plain numbers otherwise.
 */
#include "dialogs/fills/linestyledlg.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/units.h"
#include "platform/base/messageservice.h"

IMPLEMENT_DYNAMIC(CLineStyleDlg, CKVDialog)

namespace {

// Line types above this index have a dash pattern, whose pitch can be set.
constexpr int kLastUnpatternedIndex = 1;
constexpr int kInvisibleIndex = 0;
constexpr int kPlainIndex = 1;

void Enable(CWnd& dialog, UINT id, BOOL on)
{
    if (CWnd* control = dialog.GetDlgItem(id))
        control->EnableWindow(on);
}

}  // namespace

CLineStyleDlg::CLineStyleDlg(CWnd* parent) : CKVDialog(kTemplateLineStyle, parent)
{
    HelpPromptId = kPromptLineStyle;
    OnNotify(kCtlLineStyleList, CBN_SELCHANGE, [this] { OnLineTypeChanged(); });
    OnCommandId(kCtlLineStyleDefaults, [this] { OnSetDefaults(); });
    OnCommandId(kCtlLineStyleFine, [this] { OnWidthKind(); });
    OnCommandId(kCtlLineStyleThick, [this] { OnWidthKind(); });
}

void CLineStyleDlg::FormatLength(double mm, CString& text) const
{
    if (Units) {
        Units->FormatLength(mm, text);
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", mm);
    text = buffer;
}

// Leaves mm untouched on failure. Without Units the leading number counts, so "2.5 x" gives 2.5,
// while "x" leaves end at the start of the text and is refused.
bool CLineStyleDlg::ParsePositiveLength(const CString& text, double& mm) const
{
    double v = 0.0;
    if (Units) {
        int error = 0;
        v = Units->ParseLength(text, &error);
        if (error != 0)
            return false;
    } else {
        char* end = nullptr;
        v = std::strtod(text.c_str(), &end);
        if (end == text.c_str())
            return false;
    }
    // The negated test refuses NaN as well as zero and negative lengths.
    if (!(v > 0.0))
        return false;
    mm = v;
    return true;
}

BOOL CLineStyleDlg::Refuse(UINT controlId)
{
    KVMessageBoxId(kMsgLineStyleInvalidLength, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(controlId))
        GotoDlgCtrl(control);
    return FALSE;
}

BOOL CLineStyleDlg::OnInitDialog()
{
    KeptColour = Pen.m_colour;
    List.SubclassDlgItem(kCtlLineStyleList, this);
    List.SetLineTypes(LineTypes);
    // The pen's line type id doubles as the list position, so the types have to stand in the list
    // in id order from 0.
    LineTypeIndex = Pen.m_style;
    if (Pen.m_width != 0.0) {
        Thick = 1;
        FormatLength(Pen.m_width, WidthText);
    } else {
        // Width 0 stands for a fine pen; the disabled edit still gets a width, ready for a switch
        // to thick.
        Thick = 0;
        FormatLength(DefaultWidth, WidthText);
    }
    FormatLength(Pen.m_pitch, PitchText);
    // The list needs its items and the texts their values before the base class shows the members
    // in the controls.
    CKVDialog::OnInitDialog();
    EnableEdits();
    if (Mode == kLineStyleGeneral)
        if (CWnd* button = GetDlgItem(kCtlLineStyleDefaults))
            button->ShowWindow(SW_HIDE);
    return TRUE;
}

void CLineStyleDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kCtlLineStyleList, LineTypeIndex);
    DDX_Text(pDX, kCtlLineStylePitch, PitchText);
    // The radio group counts from the fine button: 0 is fine, 1 is thick.
    DDX_Radio(pDX, kCtlLineStyleFine, Thick);
    DDX_Text(pDX, kCtlLineStyleWidth, WidthText);
}

void CLineStyleDlg::EnableEdits()
{
    Enable(*this, kCtlLineStylePitch, LineTypeIndex > kLastUnpatternedIndex);
    Enable(*this, kCtlLineStyleWidth, Thick == 1);
}

void CLineStyleDlg::OnLineTypeChanged()
{
    // Reading everything first keeps what has been typed, since UpdateData(FALSE) below writes all
    // the members back.
    UpdateData(TRUE);
    Enable(*this, kCtlLineStylePitch, LineTypeIndex > kLastUnpatternedIndex);
    // The invisible line has no width to speak of.
    if (LineTypeIndex == kInvisibleIndex && Thick == 1) {
        Thick = 0;
        Enable(*this, kCtlLineStyleWidth, FALSE);
        UpdateData(FALSE);
    }
}

void CLineStyleDlg::OnWidthKind()
{
    UpdateData(TRUE);
    Enable(*this, kCtlLineStyleWidth, Thick == 1);
}

void CLineStyleDlg::OnSetDefaults()
{
    if (Mode != kLineStyleGeneral) {
        // Either default, 1 or 0, is an unpatterned type and Thick becomes 0, so both edits are
        // disabled below. Pen itself stays unchanged until OK.
        LineTypeIndex = Mode == kLineStyleHatchPen ? kPlainIndex : kInvisibleIndex;
        Thick = 0;
        FormatLength(kLineStyleDefaultPitch, PitchText);
        FormatLength(kLineStyleDefaultWidth, WidthText);
        Enable(*this, kCtlLineStylePitch, FALSE);
        Enable(*this, kCtlLineStyleWidth, FALSE);
    }
    UpdateData(FALSE);
}

void CLineStyleDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    double width = 0.0;
    if (Thick == 1) {
        if (!ParsePositiveLength(WidthText, width)) {
            Refuse(kCtlLineStyleWidth);
            return;
        }
    }
    double pitch = 0.0;
    // The pitch is checked even while its edit is disabled (it then holds the pen's own).
    if (!ParsePositiveLength(PitchText, pitch)) {
        Refuse(kCtlLineStylePitch);
        return;
    }
    // Both lengths have passed by now, so a refusal leaves Pen as it was. A fine pen does not
    // touch DefaultWidth.
    if (Thick == 1) {
        Pen.m_width = width;
        DefaultWidth = width;
    } else {
        Pen.m_width = 0.0;
    }
    Pen.m_pitch = pitch;
    Pen.m_colour = KeptColour;
    // Compared before m_style is overwritten: the phase survives only if the line type stays the
    // same.
    if (LineTypeIndex != Pen.m_style)
        Pen.m_phase = 0;
    Pen.m_style = LineTypeIndex;
    CKVDialog::OnOK();
}
