/*
 * Shows the language parameters held in m_setup and, for a user device, reads them back with
 * checks on OK. Opening the dialog can itself change m_setup, because a switch the language does
 * not offer is cleared there, with an exception for the arc switch. With m_nEditable other than 1
 * the fields are disabled and OnOK returns without reading or closing.
 */
#include "dialogs/devices/plsetdlg.h"

#include <utility>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "foundation/promptids.h"
#include "foundation/units.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CPLSetDlg, CKVDialog)

namespace {

// Which switches a language offers; a switch it does not offer is off.
struct LanguageSwitches {
    BOOL arc;
    BOOL fastZ;
};

// Picks the switches by language number: 14 gets neither, 5 gets the arc switch alone, and a
// number not listed gets both.
LanguageSwitches SwitchesOf(int language)
{
    switch (language) {
    case 1: case 14: case 21: case 23:
        return {FALSE, FALSE};
    case 5: case 15: case 20:
        return {TRUE, FALSE};
    case 6: case 7:
        // The arc switch is hidden but keeps its value: the writer decides arcs itself.
        return {FALSE, FALSE};
    default:
        return {TRUE, TRUE};
    }
}

BOOL ArcKeptWhenHidden(int language) { return language == 6 || language == 7; }

}  // namespace

CPLSetDlg::CPLSetDlg(CWnd* parent) : CKVDialog(kTemplateLanguageSetup, parent) { HelpPromptId = kPromptLanguageSetup; }

BOOL CPLSetDlg::OnInitDialog()
{
    CDeviceFields f(*this);
    f.PutNumber(kCtlUnitsPerMm, m_setup.m_dUnitsPerMm);
    f.SetText(kCtlFirstCommand, m_setup.m_strFirstCommand);
    f.SetText(kCtlLastCommand, m_setup.m_strLastCommand);
    f.PutNumber(kCtlMinCoord, m_setup.m_dMinCoord);
    f.PutNumber(kCtlMaxCoord, m_setup.m_dMaxCoord);
    f.Check(kCtlUseArcCommand, m_setup.m_bUseArcCommand);
    f.Check(kCtlFastInitialZFeed, m_setup.m_bFastInitialZFeed);
    CKVDialog::OnInitDialog();

    const LanguageSwitches offered = SwitchesOf(m_setup.m_nLanguage);
    f.Show(kCtlUseArcCommand, offered.arc);
    f.Show(kCtlFastInitialZFeed, offered.fastZ);
    // Hiding alone would leave a ticked box that OnOK reads back as on, so the field and the box
    // are both cleared. For language 6 this is skipped: a stored arc setting stays ticked out of
    // sight and comes back unchanged.
    if (!offered.arc && !ArcKeptWhenHidden(m_setup.m_nLanguage)) {
        m_setup.m_bUseArcCommand = FALSE;
        f.Check(kCtlUseArcCommand, FALSE);
    }
    if (!offered.fastZ) {
        m_setup.m_bFastInitialZFeed = FALSE;
        f.Check(kCtlFastInitialZFeed, FALSE);
    }
    if (m_nEditable != 1)
        SetReadOnly();
    return TRUE;
}

void CPLSetDlg::SetReadOnly()
{
    CDeviceFields f(*this);
    f.Show(IDOK, FALSE);
    f.SetText(IDCANCEL, LoadStringOrMissing(IDS_CLOSE));
    for (UINT id : {kCtlUnitsPerMm, kCtlFirstCommand, kCtlLastCommand, kCtlMinCoord, kCtlMaxCoord, kCtlUseArcCommand,
                    kCtlFastInitialZFeed})
        f.Enable(id, FALSE);
}

void CPLSetDlg::OnOK()
{
    // A second guard besides the hidden button: whatever route leads here, a set-up that is only
    // shown is not written.
    if (m_nEditable != 1)
        return;
    CDeviceFields f(*this);
    // Fields go into m_setup one by one, so a rejected coordinate leaves the earlier ones already
    // stored. The caller must therefore take m_setup only after IDOK.
    if (!f.ReadNumber(kCtlUnitsPerMm, m_setup.m_dUnitsPerMm, kMinUnitsPerMm, kMaxUnitsPerMm, TRUE))
        return;
    // The range is taken as typed: a minimum above the maximum is the user's business.
    for (auto [id, value] : {std::pair{kCtlMinCoord, &m_setup.m_dMinCoord}, std::pair{kCtlMaxCoord, &m_setup.m_dMaxCoord}}) {
        int error = 0;
        const double read = f.Units().ParseNumber(f.Text(id), &error);
        if (error) {
            AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(id));
            return;
        }
        *value = read;
    }
    m_setup.m_strFirstCommand = f.Text(kCtlFirstCommand);
    m_setup.m_strLastCommand = f.Text(kCtlLastCommand);
    m_setup.m_bUseArcCommand = f.IsChecked(kCtlUseArcCommand);
    m_setup.m_bFastInitialZFeed = f.IsChecked(kCtlFastInitialZFeed);
    CKVDialog::OnOK();
}
