/*
 * Gives derived dialogs a row of colour swatches, combo boxes of sizes and a defaults button. The
 * constructor sizes the colour store, OnInitDialog attaches the swatches and then calls the
 * derived FillLists and ShowValues, and OnCommand serves the buttons. m_colours holds the working
 * colours that the swatches mirror; a derived dialog takes them from there when it accepts, so a
 * cancelled dialog has changed nothing of its values.
 */
#include "dialogs/setup/colouroptionsdlg.h"

#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/ui/controls.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CColourOptionsDlg, CKVDialog)

namespace {
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

const CUnits& UnitsOr(const CUnits* units)
{
    // Without units from the caller, one default-constructed CUnits formats and parses, so showing
    // and reading use the same rules.
    static const CUnits plain;
    return units ? *units : plain;
}
}  // namespace

CColourOptionsDlg::CColourOptionsDlg(UINT templateId, CWnd* parent, std::span<const UINT> colourButtons,
                                     std::span<const UINT> swatches, UINT defaultsButton)
    : CKVDialog(templateId, parent), m_buttons(colourButtons.begin(), colourButtons.end()),
      m_swatchIds(swatches.begin(), swatches.end()), m_defaultsButton(defaultsButton)
{
    // The buttons are held by pointer, so each swatch keeps its address once it is attached to a
    // window.
    for (size_t i = 0; i < m_swatchIds.size(); ++i)
        m_swatches.push_back(std::make_unique<CClrButton>());
    m_colours.resize(m_swatchIds.size(), RGB(0, 0, 0));
}

BOOL CColourOptionsDlg::OnInitDialog()
{
    for (size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->SubclassDlgItem(m_swatchIds[i], this);
    const BOOL result = CKVDialog::OnInitDialog();
    // The lists are filled before the values are shown, since selecting an entry needs the entries
    // to be there.
    FillLists();
    ShowValues(false);
    return result;
}

void CColourOptionsDlg::ShowColour(size_t index, COLORREF colour)
{
    if (index >= m_colours.size())
        return;
    m_colours[index] = colour;
    m_swatches[index]->SetColour(colour);
    if (m_swatches[index]->IsWindow())
        m_swatches[index]->Invalidate();
}

BOOL CColourOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (id != m_buttons[i])
            continue;
        // The button's position also indexes the colours, so a dialog must pass at least as many
        // swatches as buttons.
        CKVColorDialog dlg(m_colours[i], kColourDialogFlags, this);
        if (dlg.DoModal() == IDOK) {
            ShowColour(i, dlg.GetColor());
            // The hook runs after the new colour is stored, so an override already finds it in
            // Colours().
            ColourChanged(i);
        }
        return TRUE;
    }
    if (id == m_defaultsButton) {
        ShowValues(true);
        return TRUE;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void CColourOptionsDlg::FillSizeList(UINT id, std::span<const int> sizes)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!list)
        return;
    list->ResetContent();
    for (int size : sizes) {
        CString text;
        UnitsOr(Units).FormatInt(size, text);
        list->AddString(text.c_str());
    }
}

void CColourOptionsDlg::ShowSize(UINT id, int size)
{
    CString text;
    UnitsOr(Units).FormatInt(size, text);
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id)); list && list->SelectString(-1, text.c_str()) < 0)
        list->SetWindowText(text.c_str());
}

BOOL CColourOptionsDlg::ReadSize(UINT id, int& size)
{
    CWnd* list = GetDlgItem(id);
    if (!list)
        return TRUE;
    int error = 0;
    const int value = UnitsOr(Units).ParseInt(GetDlgItemText(id), &error);
    // The caller's size is written only after a successful parse; on FALSE it still holds its old
    // number.
    if (error != 0) {
        KVMessageBoxId(IDS_INVALID_VALUE, 0, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(list);
        return FALSE;
    }
    size = value;
    return TRUE;
}
