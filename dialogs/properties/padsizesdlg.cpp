/*
 * Lets the user browse the pad definitions of one kind, and add, edit or delete the user's own.
 * m_pad is the current choice: LookUpPad fills it from the type index and the selected size name,
 * and ShowPad turns it into texts and button states. The handlers begin with UpdateData(TRUE),
 * because LookUpPad works from the members and not from the controls, and end with
 * UpdateData(FALSE) to show the result. Deletion changes the list behind m_pDefinitions directly,
 * CNewPadDlg is handed the same pointer, and a null list is treated as empty here.
 */
#include "dialogs/properties/padsizesdlg.h"

#include "dialogs/properties/newpaddlg.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/paddefinitions.h"
#include "shapes/core/shapelist.h"

IMPLEMENT_DYNAMIC(CPadSizesDlg, CKVDialog)

namespace {

constexpr int kPromptDefinePads = 33431;   // "Create/edit user-defined pads"
constexpr int kMsgDeletePad = 1105;        // "Are you sure you wish to delete this user defined pad?"
// String ids of the size names. Some share a number with a control id, as 18416 does with
// kCtlPadType, so the two must not be mixed up.
constexpr UINT kSmall = 18416, kMedium = 18417, kLarge = 18418, kExtraSmall = 18422, kExtraLarge = 18423;

// The built-in size name id of the text, for the kinds that have it; 0 for a user's name.
UINT BuiltInId(int kind, const CString& name)
{
    // The loaded text and the kind must both match: a name that reads like a built-in size still
    // counts as the user's when kDefaultPads has no such size for this kind.
    for (UINT id : {kExtraSmall, kSmall, kMedium, kLarge, kExtraLarge})
        if (name == LoadStringOrMissing(id))
            for (const CPadDefault& d : kDefaultPads)
                if (d.kind == kind && d.nameId == id)
                    return id;
    return IDS_PAD_SIZE_USER;
}

} // namespace

CPadSizesDlg::CPadSizesDlg(CWnd* parent) : CKVDialog(kTemplatePadSizes, parent)
{
    HelpPromptId = kPromptDefinePads;
    m_pad.SetSizeName(kMedium);
    OnNotify(kCtlPadType, CBN_SELCHANGE, [this] { OnTypeChanged(); });
    OnNotify(kCtlPadSizeList, LBN_SELCHANGE, [this] { OnSizeOrPrecision(); });
    OnCommandId(kCtlPadMaxPrecision, [this] { OnSizeOrPrecision(); });
    OnCommandId(kCtlPadAddNew, [this] { OnAddOrEdit(0); });
    OnCommandId(kCtlPadEdit, [this] { OnAddOrEdit(1); });
    OnCommandId(kCtlPadDelete, [this] { OnDelete(); });
}

int CPadSizesDlg::SelectionToPadKind(int selection, int current)
{
    return CEditPadDlg::SelectionToPadKind(selection, current);
}

int CPadSizesDlg::PadKindToSelection(int kind) { return CEditPadDlg::PadKindToSelection(kind); }

void CPadSizesDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kCtlPadType, m_typeIndex);
    DDX_LBString(pDX, kCtlPadSizeList, m_selectedSize);
    DDX_Text(pDX, kCtlPadSizeX, m_sizeXText);
    DDX_Text(pDX, kCtlPadSizeY, m_sizeYText);
    DDX_Text(pDX, kCtlPadHole, m_holeText);
    DDX_Check(pDX, kCtlPadMaxPrecision, m_maxPrecision);
}

void CPadSizesDlg::Enable(UINT id, BOOL enabled)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(enabled);
}

BOOL CPadSizesDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlPadType))) {
        combo->ResetContent();
        // The label goes by the kind and not by the row, so that row i shows the name of the kind
        // SelectionToPadKind gives for it.
        for (int i = 0; i < kPadKindCount; ++i)
            combo->AddString(LoadStringOrMissing(IDS_PAD_KIND_FIRST + static_cast<UINT>(SelectionToPadKind(i, 0))));
    }
    SelectKind();
    UpdateData(FALSE);
    return result;
}

BOOL CPadSizesDlg::HasDefinition(int kind, const CString& name) const
{
    for (POSITION pos = m_pDefinitions ? m_pDefinitions->GetHeadPosition() : nullptr; pos;) {
        const auto* d = dynamic_cast<const CPad*>(m_pDefinitions->GetNextShape(pos));
        if (d && d->m_kind == kind && d->m_sizeName == name)
            return TRUE;
    }
    return FALSE;
}

void CPadSizesDlg::LookUpPad()
{
    // The kind comes first, as BuiltInId needs it to judge the name. Without a list the sizes
    // already in m_pad stay as they are.
    m_pad.m_kind = SelectionToPadKind(m_typeIndex, m_pad.m_kind);
    m_pad.m_sizeName = m_selectedSize;
    m_pad.m_sizeNameId = BuiltInId(m_pad.m_kind, m_selectedSize);
    if (m_pDefinitions) {
        const CPadDefinitions definitions(*m_pDefinitions);
        m_pad.LookUpDefinition(&definitions);
    }
}

void CPadSizesDlg::ShowPad()
{
    LookUpPad();
    // A built-in size, or a name with no definition under this kind, leaves nothing to edit or
    // delete.
    const BOOL user = m_pad.m_sizeNameId == IDS_PAD_SIZE_USER && HasDefinition(m_pad.m_kind, m_pad.m_sizeName);
    Enable(kCtlPadEdit, user);
    Enable(kCtlPadDelete, user);
    ShowPadDialogItem(*this, kCtlPadHoleLabel, m_pad.HasHoleOption());
    ShowPadDialogItem(*this, kCtlPadHole, m_pad.HasHoleOption());
    FormatPadValue(Units, m_maxPrecision, m_pad.m_sizeX, FALSE, m_sizeXText);
    FormatPadValue(Units, m_maxPrecision, m_pad.m_sizeY, FALSE, m_sizeYText);
    FormatPadValue(Units, m_maxPrecision, m_pad.m_holeDiameter, TRUE, m_holeText);
    for (UINT id : {kCtlPadSizeX, kCtlPadSizeY, kCtlPadHole})
        Enable(id, FALSE);
}

void CPadSizesDlg::FillSizeList(BOOL lookUp)
{
    m_pad.m_kind = SelectionToPadKind(m_typeIndex, m_pad.m_kind);
    // TRUE when the type index and selected name are newer than m_pad; SelectKind passes FALSE
    // because there m_pad is the newer side.
    if (lookUp)
        LookUpPad();
    const BOOL two = m_pad.GetSizeValueCount() == 2;
    ShowPadDialogItem(*this, kCtlPadSizeBy, two);
    ShowPadDialogItem(*this, kCtlPadSizeY, two);
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlPadSizeList))) {
        list->ResetContent();
        for (POSITION pos = m_pDefinitions ? m_pDefinitions->GetHeadPosition() : nullptr; pos;) {
            const auto* d = dynamic_cast<const CPad*>(m_pDefinitions->GetNextShape(pos));
            if (d && d->m_kind == m_pad.m_kind)
                list->AddString(d->m_sizeName);
        }
    }
    // Must come before ShowPad, whose LookUpPad copies m_selectedSize back into the pad; an old
    // name left here would overwrite the one m_pad holds.
    m_selectedSize = m_pad.m_sizeName;
    ShowPad();
}

void CPadSizesDlg::SelectKind()
{
    // Set before the list is filled, since FillSizeList derives the kind from this index again.
    m_typeIndex = PadKindToSelection(m_pad.m_kind);
    FillSizeList(FALSE);
}

void CPadSizesDlg::OnTypeChanged()
{
    UpdateData(TRUE);
    const int kind = SelectionToPadKind(m_typeIndex, m_pad.m_kind);
    // A size the new kind lacks falls back towards Medium, which ends the search.
    CString name = m_selectedSize;
    while (!HasDefinition(kind, name)) {
        if (name == LoadStringOrMissing(kExtraSmall))
            name = LoadStringOrMissing(kSmall);
        else if (name == LoadStringOrMissing(kExtraLarge))
            name = LoadStringOrMissing(kLarge);
        else {
            // Medium is taken without a check, so the loop ends even with no definitions. Extra
            // Large tries Large first and then lands here; a user's name the kind lacks comes here
            // at once.
            name = LoadStringOrMissing(kMedium);
            break;
        }
    }
    m_selectedSize = name;
    FillSizeList(TRUE);
    UpdateData(FALSE);
}

void CPadSizesDlg::OnSizeOrPrecision()
{
    UpdateData(TRUE);
    ShowPad();
    UpdateData(FALSE);
}

void CPadSizesDlg::OnAddOrEdit(int editMode)
{
    UpdateData(TRUE);
    LookUpPad();
    CNewPadDlg dlg(this);
    dlg.m_pDefinitions = m_pDefinitions;
    dlg.m_pad.CopyFrom(m_pad);
    dlg.Units = Units;
    dlg.m_maxPrecision = m_maxPrecision;
    dlg.m_editMode = editMode;
    if (dlg.DoModal() != IDOK)
        return;
    // The pad may return with another kind or name, so SelectKind moves both lists to it. After
    // Cancel the choice is left alone.
    m_pad.CopyFrom(dlg.m_pad);
    SelectKind();
    UpdateData(FALSE);
}

void CPadSizesDlg::OnDelete()
{
    UpdateData(TRUE);
    LookUpPad();
    if (KVMessageBoxId(kMsgDeletePad, 0, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    for (POSITION pos = m_pDefinitions ? m_pDefinitions->GetHeadPosition() : nullptr; pos;) {
        auto* d = dynamic_cast<CPad*>(m_pDefinitions->GetNextShape(pos));
        if (d && d->m_kind == m_pad.m_kind && d->m_sizeName == m_pad.m_sizeName) {
            // GetNextShape has already moved pos on, and d is not used after this call. The loop
            // stops at the first match.
            m_pDefinitions->RemoveAndDeleteShape(d);
            break;
        }
    }
    // The deleted name can no longer be shown, so the choice moves to Medium of the same kind.
    m_pad.SetSizeName(kMedium);
    SelectKind();
    UpdateData(FALSE);
}
