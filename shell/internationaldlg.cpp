/*
 * Offers a country preset, or separate language, paper and units choices under the custom entry.
 * The lists are filled first, the base class then starts the dialog, and only after that are rows
 * shown or hidden and choices enabled. DoDataExchange carries the list indexes between combo boxes
 * and members, and a change of country makes a round trip through it.
 */
#include "shell/internationaldlg.h"

#include <array>

#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CInternationalDlg, CKVDialog)

namespace {
// The position in this list is the stored value, so the order must match KVCountryChoice.
constexpr std::array kCountries{"U.K.", "U.S.A", "Custom..."};
constexpr std::array kLanguages{"English (U.K.)", "English (U.S.A.)"};
constexpr std::array kPaperFamilies{"ISO (metric)", "ANSI (imperial)"};
constexpr std::array kUnitSystems{"U.K. Metric", " U.S.A. Imperial"};

template <std::size_t N>
void Fill(CWnd& dialog, UINT id, const std::array<const char*, N>& entries)
{
    if (auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(id))) {
        combo->ResetContent();
        for (const char* entry : entries) combo->AddString(entry);
    }
}

void Show(CWnd& dialog, UINT id, BOOL show)
{
    if (CWnd* control = dialog.GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
}

CInternationalDlg::CInternationalDlg(CWnd* parent) : CKVDialog(kInternationalTemplate, parent)
{
    // No help id: its text only repeats the dialog's name, so the Help button stays grey.
    HelpPromptId = kInternationalCommand;
    OnNotify(kInternationalCountry, CBN_SELCHANGE, [this] { OnCountryChanged(); });
}

BOOL CInternationalDlg::OnInitDialog()
{
    Fill(*this, kInternationalCountry, kCountries);
    Fill(*this, kInternationalLanguage, kLanguages);
    Fill(*this, kInternationalPaper, kPaperFamilies);
    Fill(*this, kInternationalUnits, kUnitSystems);
    // The lists must be full by now: a dialog's base call first puts the members into the
    // controls, and an index cannot be selected in an empty list.
    const BOOL result = CKVDialog::OnInitDialog();
    Show(*this, kInternationalUnitsLabel, ShowUnitsRow);
    Show(*this, kInternationalUnits, ShowUnitsRow);
    Show(*this, kInternationalPaperLabel, ShowPaperRow);
    Show(*this, kInternationalPaper, ShowPaperRow);
    EnableChoices();
    return result;
}

void CInternationalDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kInternationalLanguage, Language);
    DDX_CBIndex(pDX, kInternationalPaper, PaperSizes);
    DDX_CBIndex(pDX, kInternationalUnits, NewDrawingUnits);
    DDX_CBIndex(pDX, kInternationalCountry, Country);
}

// A country brings its own language, paper and units; a custom choice starts from the U.K.
// ones and lets the user change each.
void CInternationalDlg::OnCountryChanged()
{
    UpdateData(TRUE);
    // The custom choice, 2, gives 0 as the U.K. does; the U.S.A. gives 1, the second entry of each
    // dependent list.
    const int local = Country == kCountryUsa ? 1 : 0;
    Language = PaperSizes = NewDrawingUnits = local;
    UpdateData(FALSE);
    EnableChoices();
}

void CInternationalDlg::EnableChoices()
{
    const BOOL custom = Country == kCountryCustom;
    for (UINT id : {kInternationalLanguage, kInternationalPaper, kInternationalUnits})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(custom);
}
