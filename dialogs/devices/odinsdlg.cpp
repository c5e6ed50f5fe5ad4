/*
 * Fills a list with the names of a catalogue's models and, on OK, turns the selected name back
 * into a pointer to its model. That pointer leads into the caller's catalogue, so it holds only as
 * long as the catalogue keeps its devices.
 */
#include "dialogs/devices/odinsdlg.h"

#include "dialogs/devices/devicedlgids.h"
#include "output/odevices.h"

IMPLEMENT_DYNAMIC(CODInsDlg, CKVDialog)

CODInsDlg::CODInsDlg(CWnd* parent) : CKVDialog(kTemplateInstallDevice, parent) { HelpPromptId = kPromptInstallDevice; }

void CODInsDlg::DoDataExchange(CDataExchange* pDX) { DDX_LBString(pDX, kCtlDeviceNames, m_selectedName); }

BOOL CODInsDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    if (m_pCatalogue) {
        m_selectedName = m_pCatalogue->m_strCurrentName;
        if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlDeviceNames)))
            for (const CODevice* model : m_pCatalogue->Devices())
                list->AddString(model->m_strName.c_str());
    }
    // Runs after the list is filled, since the exchange can select only a name that already has a
    // line.
    UpdateData(FALSE);
    return TRUE;
}

void CODInsDlg::OnOK()
{
    UpdateData(TRUE);
    // Cleared first, so that a name without a match leaves no model from an earlier OK.
    m_pChosen = nullptr;
    if (m_pCatalogue) {
        for (CODevice* model : m_pCatalogue->Devices()) {
            if (model->m_strName == m_selectedName) {
                m_pChosen = model;
                break;
            }
        }
    }
    CKVDialog::OnOK();
}
