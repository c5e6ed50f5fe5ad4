/*
 * Defines one pad size of a given kind and stores it in a list of pad definitions. OnInitDialog
 * turns m_pad into texts when editing, or leaves the fields empty for a new size. OnOK reads the
 * texts back through ReadValue, checks sizes, hole and name in that order, and then either
 * overwrites a matching definition or adds a copy of the pad. A refused value or a declined
 * question leaves the dialog open. The two free functions at the top format values and show or
 * hide controls for the pad dialogs.
 */
#include "dialogs/properties/newpaddlg.h"

#include <algorithm>
#include <cmath>

#include "dialogs/properties/padpropsids.h"
#include "foundation/parsevalue.h"
#include "foundation/stringids.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shapes/core/shapelist.h"

IMPLEMENT_DYNAMIC(CNewPadDlg, CKVDialog)

namespace {

constexpr int kPromptDefinePads = 33431;          // "Create/edit user-defined pads"
constexpr int kStrPadWord = 18466;                // "pad"
constexpr int kStrNewWord = 18467;                // "New"
constexpr int kStrEditWord = 18468;               // "Edit"
constexpr int kStrPadSizeName = 641;              // "The pad size name"
constexpr int kStrPadSizeExists = 642;            // "already exists for a different size pad"
constexpr int kStrPadSizeFixed = 643;             // "defines a fixed pad size.  It cannot be overwritten."
constexpr int kStrOverwriteQuestion = 20067;      // "Do you wish to overwrite this?"

} // namespace

void FormatPadValue(const CUnits* units, BOOL maxPrecision, double mm, BOOL hole, CString& text)
{
    // Without units the value is plain millimetres with four decimals; ReadValue relies on this
    // exact form to recognise an untouched text.
    if (!units) {
        text.Format("%.4f", mm);
        return;
    }
    // The millimetre rule for holes is tested before the precision, which is passed along, so it
    // holds at both precisions.
    if (hole && units->GetPadHoleAlwaysMm())
        units->FormatMmOrInchFine(mm, maxPrecision, TRUE, text);
    else if (maxPrecision)
        units->FormatLengthWithPrecision(mm, IDP_DECIMALS_7, text);
    else
        units->FormatLength(mm, text);
}

CNewPadDlg::CNewPadDlg(CWnd* parent) : CKVDialog(kTemplateNewPad, parent)
{
    HelpPromptId = kPromptDefinePads;
}

void CNewPadDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlPadName, m_nameText);
    DDX_Text(pDX, kCtlPadSizeX, m_sizeXText);
    DDX_Text(pDX, kCtlPadSizeY, m_sizeYText);
    DDX_Text(pDX, kCtlPadHole, m_holeText);
}

void ShowPadDialogItem(CWnd& dialog, UINT id, BOOL shown)
{
    if (CWnd* w = dialog.GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL CNewPadDlg::OnInitDialog()
{
    if (m_editMode) {
        // The opening name is kept apart from the editable text, so that OnOK still finds the
        // entry after the user has renamed it.
        m_startName = m_pad.m_sizeName;
        m_nameText = m_pad.m_sizeName;
        FormatPadValue(Units, m_maxPrecision, m_pad.m_sizeX, FALSE, m_sizeXText);
        FormatPadValue(Units, m_maxPrecision, m_pad.m_sizeY, FALSE, m_sizeYText);
        FormatPadValue(Units, m_maxPrecision, m_pad.m_holeDiameter, TRUE, m_holeText);
    } else {
        m_nameText.Empty();
        m_sizeXText.Empty();
        m_sizeYText.Empty();
        m_holeText.Empty();
    }
    const BOOL result = CKVDialog::OnInitDialog();
    // "New Circular pad", "Edit Ellipse pad": the caption names what is being defined.
    const int kind = std::clamp(m_pad.m_kind, 0, kPadKindCount - 1);
    CString caption = LoadStringOrMissing(static_cast<UINT>(m_editMode ? kStrEditWord : kStrNewWord));
    caption += " ";
    caption += LoadStringOrMissing(IDS_PAD_KIND_FIRST + static_cast<UINT>(kind));
    caption += " ";
    caption += LoadStringOrMissing(kStrPadWord);
    SetWindowText(caption);
    // A kind with a single size value has no use for the second field and its separator, and a
    // kind without a hole none for the hole field.
    const BOOL two = m_pad.GetSizeValueCount() == 2;
    ShowPadDialogItem(*this, kCtlPadSizeBy, two);
    ShowPadDialogItem(*this, kCtlPadSizeY, two);
    ShowPadDialogItem(*this, kCtlPadHoleLabel, m_pad.HasHoleOption());
    ShowPadDialogItem(*this, kCtlPadHole, m_pad.HasHoleOption());
    return result;
}

// Writes mm only on success, so on failure the caller's variable keeps what it held.
bool CNewPadDlg::ReadValue(const CString& text, double old, BOOL hole, double& mm) const
{
    // An unchanged text keeps the old value exactly, whatever the rounding of its display.
    int error = kParseOk;
    double value = 0.0;
    // Example: 1.23456 is shown as 1.2346. If that text comes back unchanged, the result is
    // 1.23456 again and not the rounded figure.
    if (!Units) {
        CString shown;
        FormatPadValue(Units, m_maxPrecision, old, hole, shown);
        value = text == shown ? old : ParseMixedNumber(text, &error);
    } else if (hole && Units->GetPadHoleAlwaysMm()) {
        value = Units->ParseMmOrInchIfChangedFine(text, old, m_maxPrecision, TRUE, &error);
    } else {
        value = Units->ParseLengthIfChangedFine(text, old, m_maxPrecision, &error);
    }
    if (error != kParseOk || !std::isfinite(value))
        return false;
    mm = value;
    return true;
}

// Shows the message and moves the focus to the field at fault. The caller must still return by
// itself to keep the dialog open.
BOOL CNewPadDlg::Refuse(int messageId, UINT control)
{
    KVMessageBoxId(messageId, 0, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* w = GetDlgItem(control))
        GotoDlgCtrl(w);
    return FALSE;
}

void CNewPadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CPad& pad = m_pad;
    // The larger size belongs to the first field and the smaller to the second, matching how they
    // are stored below.
    const double larger = std::max(pad.m_sizeX, pad.m_sizeY);
    const double smaller = std::min(pad.m_sizeX, pad.m_sizeY);
    double first = larger;
    // A pad has a size: nothing at or below zero is taken.
    if (!ReadValue(m_sizeXText, larger, FALSE, first) || !(first > 0.0)) {
        Refuse(IDS_INVALID_VALUE, kCtlPadSizeX);
        return;
    }
    // One value describes both directions here, so both sizes are kept equal and the second text
    // is not read.
    if (pad.GetSizeValueCount() == 1) {
        pad.m_sizeX = pad.m_sizeY = first;
    } else {
        double second = smaller;
        if (!ReadValue(m_sizeYText, smaller, FALSE, second) || !(second > 0.0)) {
            Refuse(IDS_INVALID_VALUE, kCtlPadSizeY);
            return;
        }
        // The larger value always ends up in m_sizeX: 2 and 5 typed in that order are stored as 5
        // by 2.
        pad.m_sizeX = std::max(first, second);
        pad.m_sizeY = std::min(first, second);
    }
    // This comes after the sizes, because the hole is checked against the new ones.
    if (pad.HasHoleOption()) {
        pad.m_drilled = 1;
        double hole = pad.m_holeDiameter;
        if (!ReadValue(m_holeText, pad.m_holeDiameter, TRUE, hole) || hole < 0.0) {
            Refuse(IDS_INVALID_VALUE, kCtlPadHole);
            return;
        }
        // The hole must be strictly smaller than both sizes. In a pad of 5 by 2 a hole of 2 is
        // refused and one of 1.9 is taken. Zero also passes.
        if (pad.m_sizeX <= hole || hole >= pad.m_sizeY) {
            Refuse(kMsgPadHoleTooBig, kCtlPadHole);
            return;
        }
        pad.m_holeDiameter = hole;
    } else {
        pad.m_drilled = 0;
        pad.m_holeDiameter = 0.0;
    }
    // A size is chosen by its name, so a nameless one could never be used.
    CString name = m_nameText;
    // Trimming serves the test for a blank name only; the text is stored as typed.
    name.Trim();
    if (name.IsEmpty()) {
        Refuse(IDS_INVALID_VALUE, kCtlPadName);
        return;
    }
    pad.m_sizeName = m_nameText;
    // Whatever it was copied from, what this dialog writes is a user size.
    pad.m_sizeNameId = IDS_PAD_SIZE_USER;

    // Looks for the first definition of the same kind that either carries the opening name or
    // counts as the same pad type. Entries that are not pads are passed over, and without a list
    // there is no match.
    CPad* match = nullptr;
    for (POSITION pos = m_pDefinitions ? m_pDefinitions->GetHeadPosition() : nullptr; pos && !match;) {
        auto* d = dynamic_cast<CPad*>(m_pDefinitions->GetNextShape(pos));
        if (d && d->m_kind == pad.m_kind && (d->m_sizeName == m_startName || d->IsSamePadType(pad)))
            match = d;
    }
    if (match) {
        // This test precedes the overwrite question, so a built-in size is refused without asking.
        if (match->HasNamedSize()) {
            CString text = LoadStringOrMissing(kStrPadSizeName) + " " + match->m_sizeName + " " +
                           LoadStringOrMissing(kStrPadSizeFixed);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Editing implies consent to change the entry, and equal sizes lose nothing, so the
        // question comes up only for a new pad whose sizes differ from the match.
        if (!match->HasSameSizes(pad) && !m_editMode) {
            CString text = LoadStringOrMissing(kStrPadSizeName) + " " + pad.m_sizeName + " " +
                           LoadStringOrMissing(kStrPadSizeExists) + ".\n\n" +
                           LoadStringOrMissing(kStrOverwriteQuestion);
            if (AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
        }
        // The entry is overwritten in place, so it keeps its position in the list.
        match->CopyFrom(pad);
        CKVDialog::OnOK();
        return;
    }
    // The list receives a separate object, and m_pad stays the dialog's own. Once added, the pad
    // is no longer deleted here; without a list it is discarded.
    auto* added = new (std::nothrow) CPad;
    if (added && m_pDefinitions) {
        added->CopyFrom(pad);
        m_pDefinitions->AddShape(added);
    } else {
        delete added;
    }
    CKVDialog::OnOK();
}
