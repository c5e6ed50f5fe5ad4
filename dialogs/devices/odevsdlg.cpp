/*
 * Runs the device list dialog: picking a device, adding, editing, removing or reinstalling one,
 * and setting its port, printer and tile size. The handlers that act on the chosen device get it
 * from SelectedDevice, which first reads the controls into the members, and change the list behind
 * m_pDevices directly. Handlers that add, replace, rename or remove a device bring the list box up
 * to date and then call Committed, which makes the named device current and shows it through
 * ShowDetails. Port, printer and panel choices wait in the dialog's members until OnOK writes them
 * to the current device. The sub-dialogs reached through the m_run callbacks are skipped when no
 * callback is set.
 */
#include "dialogs/devices/odevsdlg.h"

#include <memory>
#include <new>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odinsdlg.h"
#include "dialogs/devices/removepresetdlg.h"
#include "output/odevice.h"
#include "platform/base/carchive.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/io/portnames.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CODevsDlg, CKVDialog)

namespace {

// The user-device states of a device record.
constexpr int kCatalogueModel = 0;
constexpr int kUserDevice = 1;

}  // namespace

// Does nothing if the control is missing or is not a combo box. Old lines are cleared first, so a
// second call does not double them.
void FillPortList(CWnd* combo)
{
    auto* ports = dynamic_cast<CComboBox*>(combo);
    if (!ports)
        return;
    ports->ResetContent();
    for (const CPortNameTable::Choice& port : CPortNameTable::Current().AvailablePorts())
        ports->AddString(CPortNameTable::ListLine(port).c_str());
}

CString PortOfListText(const CString& text) { return CPortNameTable::NameOfListLine(text); }

// Both sides are reduced to the bare port name and compared without regard to case, so the port
// may be given as a name or as a whole list line.
void SelectPort(CWnd* combo, const CString& port)
{
    auto* ports = dynamic_cast<CComboBox*>(combo);
    if (!ports)
        return;
    const CString name = PortOfListText(port);
    // Stays -1 when nothing matches, and SetCurSel(-1) then clears the selection. An empty port
    // name matches no line, and the loop ends at the first match.
    int line = -1;
    for (int i = 0; i < ports->GetCount() && line < 0; ++i) {
        CString text;
        ports->GetLBText(i, text);
        if (!name.IsEmpty() && PortOfListText(text).CompareNoCase(name) == 0)
            line = i;
    }
    ports->SetCurSel(line);
    // A port the list does not offer (not plugged in) still shows where it can be typed.
    if (line < 0 && ports->IsEditable())
        ports->SetWindowText(port.c_str());
}

// Saving takes the text of the box as it stands, which can be a whole list line; OnOK reduces it
// to the port name before storing it in the device.
void DDX_PortChoice(CDataExchange* pDX, UINT id, CString& port)
{
    if (pDX->m_bSaveAndValidate)
        DDX_CBString(pDX, id, port);
    else
        SelectPort(pDX->PrepareCtrl(id), port);
}

CODevsDlg::CODevsDlg(CWnd* parent) : CKVDialog(kTemplateDeviceList, parent)
{
    HelpPromptId = kPromptDeviceList;
    OnNotify(kCtlDevTools, BN_CLICKED, [this] { OnTools(); });
    OnNotify(kCtlDevCreateNew, BN_CLICKED, [this] { OnCreateNew(); });
    OnNotify(kCtlDevProperties, BN_CLICKED, [this] { OnProperties(); });
    OnNotify(kCtlDevRemove, BN_CLICKED, [this] { OnRemove(); });
    OnNotify(kCtlDevReinstall, BN_CLICKED, [this] { OnReinstall(); });
    OnNotify(kCtlDevTiling, BN_CLICKED, [this] { OnTiling(); });
    OnNotify(kCtlDeviceNames, LBN_SELCHANGE, [this] { OnSelChangeList(); });
    OnNotify(kCtlDevChangeDriver, BN_CLICKED, [this] { OnChangeDriver(); });
}

void CODevsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_LBString(pDX, kCtlDeviceNames, m_selection);
    DDX_PortChoice(pDX, kCtlDevPort, m_portName);
    DDX_Check(pDX, kCtlDevPanelDefault, m_panelDefault);
    DDX_Text(pDX, kCtlDevRouteLabel, m_routeLabel);
    DDX_Text(pDX, kCtlDevPrinterName, m_printerName);
}

// The settings are the whole device list, so without a list nothing is read or written.
void CODevsDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    if (m_pDevices)
        m_pDevices->SerializeEx(ar, abortMode, aborted);
}

void CODevsDlg::Show(UINT id, BOOL shown)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Called after a change has gone into m_pDevices, when the button no longer stands for dropping
// everything done in the dialog.
void CODevsDlg::SetCloseLabel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(LoadStringOrMissing(IDS_CLOSE).c_str());
}

void CODevsDlg::AddName(const CString& name)
{
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlDeviceNames)))
        list->AddString(name.c_str());
}

void CODevsDlg::DeleteName(const CString& name)
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlDeviceNames));
    if (!list)
        return;
    const int line = list->FindStringExact(-1, name.c_str());
    if (line >= 0)
        list->DeleteString(line);
}

// Rebuilds every line from the device list; needed after a rename, where AddName or DeleteName
// alone would leave a stale line.
void CODevsDlg::RefillList()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCtlDeviceNames));
    if (!list || !m_pDevices)
        return;
    list->ResetContent();
    for (const CODevice* device : m_pDevices->Devices())
        list->AddString(device->m_strName.c_str());
}

BOOL CODevsDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    FillPortList(GetDlgItem(kCtlDevPort));
    if (!m_pDevices)
        return TRUE;
    m_selection = m_pDevices->m_strCurrentName;
    // The layout's device name at opening; OnOK lays out again only if the final selection differs
    // from it.
    m_entryName = m_layout.name;
    RefillList();
    Show(kCtlDevCreateNew, m_bShowCreateProperties);
    Show(kCtlDevProperties, m_bShowCreateProperties);
    Show(kCtlDevTiling, m_bShowTiling);
    // The last device must stay, so the button is off with one device left. OnRemove checks the
    // count again.
    if (CWnd* remove = GetDlgItem(kCtlDevRemove))
        remove->EnableWindow(m_pDevices->GetCount() > 1);
    // ShowDetails ends by writing the members to the controls, so only the case without a current
    // device needs its own UpdateData.
    if (const CODevice* current = m_pDevices->GetCurrentDevice())
        ShowDetails(*current);
    else
        UpdateData(FALSE);
    return TRUE;
}

// Reading the controls first also refreshes m_selection, m_portName and the other members, which
// callers then rely on. A selection that names no device falls back to the list's current device;
// null comes back if there is no list or no current device either.
CODevice* CODevsDlg::SelectedDevice()
{
    if (!m_pDevices)
        return nullptr;
    UpdateData(TRUE);
    if (CODevice* named = m_pDevices->FindByName(m_selection))
        return named;
    return m_pDevices->GetCurrentDevice();
}

// Loads the members from the device, shows only the controls its route and kind call for, and
// writes the members out last. Port or printer text not yet stored by OnOK is replaced here.
void CODevsDlg::ShowDetails(const CODevice& device)
{
    m_selection = device.m_strName;
    m_printerName = device.m_strPrinterName;
    m_portName = device.m_strPort;
    struct RouteView {
        UINT label;
        BOOL printer, port, driver;
    };
    const RouteView* view = nullptr;
    static constexpr RouteView kPrinter{IDS_ROUTE_PRINTER, TRUE, FALSE, TRUE};
    static constexpr RouteView kPort{IDS_ROUTE_PORT, FALSE, TRUE, FALSE};
    static constexpr RouteView kFile{IDS_ROUTE_FILE, FALSE, FALSE, FALSE};
    static constexpr RouteView kSoftware{IDS_ROUTE_SOFTWARE, FALSE, FALSE, FALSE};
    // Both printer routes share one view with the printer name and the driver button, a port route
    // shows the port box, and the remaining known routes show just their label.
    switch (device.m_nRoute) {
    case kRoutePrinterDriver:
    case kRouteSpooler: view = &kPrinter; break;
    case kRoutePort: view = &kPort; break;
    case kRouteFile: view = &kFile; break;
    case kRouteMachineControl:
    case kRoutePartner: view = &kSoftware; break;
    default: break;   // an unknown route leaves the route controls as they were
    }
    if (view) {
        m_routeLabel = LoadStringOrMissing(view->label);
        Show(kCtlDevPrinterName, view->printer);
        Show(kCtlDevPort, view->port);
        Show(kCtlDevChangeDriver, view->driver);
    }
    m_panelDefault = device.m_bPanelByDefault ? 1 : 0;
    Show(kCtlDevPanelDefault, device.m_nOperationPanel != 0);
    // Narrows what OnInitDialog showed: the dialog must allow tiling, the device must support it,
    // and the board edition must be off.
    Show(kCtlDevTiling, m_bShowTiling && device.m_bTiling && !m_bBoardEdition);
    Show(kCtlDevTools, device.m_nKind != kDeviceLink);
    // State 1 gives the Edit and Delete labels, state 0 gives Properties and Remove. Any other
    // value would give Properties with Delete, as the two tests look at different states.
    const int state = static_cast<int>(device.m_bUserDevice);
    if (CWnd* properties = GetDlgItem(kCtlDevProperties))
        properties->SetWindowText(LoadStringOrMissing(state == kUserDevice ? IDS_DEV_EDIT : IDS_DEV_PROPERTIES).c_str());
    if (CWnd* remove = GetDlgItem(kCtlDevRemove))
        remove->SetWindowText(LoadStringOrMissing(state == kCatalogueModel ? IDS_DEV_REMOVE : IDS_DEV_DELETE).c_str());
    UpdateData(FALSE);
}

void CODevsDlg::OnSelChangeList()
{
    if (const CODevice* device = SelectedDevice())
        ShowDetails(*device);
}

// The list box must already hold the name, because ShowDetails selects it there through the data
// exchange; callers therefore run AddName, DeleteName or RefillList first. The device count may
// have changed, so the remove button is set again.
void CODevsDlg::Committed(const CString& name)
{
    m_selection = name;
    if (CWnd* remove = GetDlgItem(kCtlDevRemove))
        remove->EnableWindow(m_pDevices->GetCount() > 1);
    m_pDevices->m_strCurrentName = name;
    SetCloseLabel();
    if (const CODevice* device = m_pDevices->FindByName(name))
        ShowDetails(*device);
}

// Builds the catalogue on first need and keeps it for the life of the dialog. A failed or empty
// build is cleared and reported, and the flag stays unset, so the next request tries again.
BOOL CODevsDlg::BuildCatalogue()
{
    if (m_bCatalogueBuilt)
        return TRUE;
    m_catalogue.DeleteAll();
    // The profile has to be in place before the build, which reads its catalogue choice from it.
    if (m_pDevices)
        m_catalogue.SetProfile(m_pDevices->GetProfile());
    if (!m_catalogue.BuildCatalogue(m_catalogue.GetProfile().m_nCatalogueChoice) || m_catalogue.GetCount() == 0) {
        m_catalogue.DeleteAll();
        AfxMessageBox(IDS_DEV_CATALOGUE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bCatalogueBuilt = TRUE;
    return TRUE;
}

void CODevsDlg::OnTools()
{
    CODevice* device = SelectedDevice();
    if (!device || device->m_nKind == kDeviceLink || !m_runSetup)
        return;
    if (m_runSetup(*device) != IDOK)
        return;
    m_pDevices->m_strCurrentName = m_selection;
    SetCloseLabel();
}

void CODevsDlg::OnCreateNew()
{
    CODevice* selected = SelectedDevice();
    if (!selected || !BuildCatalogue() || !m_runSpecification)
        return;
    // The description dialog works on a local copy, so leaving it without IDOK changes nothing in
    // the list. The empty last field of the run marks a new device, where OnProperties passes the
    // old name.
    CODevice copy;
    copy.CopyFrom(*selected);
    copy.UserDeviceName();
    CODevSpecRun run{copy, *m_pDevices, m_catalogue, CString()};
    if (m_runSpecification(run) != IDOK || copy.m_strName.IsEmpty())
        return;
    // A device of that name is overwritten: the device description dialog has asked.
    if (CODevice* existing = m_pDevices->FindByName(copy.m_strName)) {
        existing->CopyFrom(copy);
    } else {
        auto* added = new (std::nothrow) CODevice;
        if (!added)
            return;
        added->CopyFrom(copy);
        if (!m_pDevices->Append(added))
            return;
        AddName(copy.m_strName);
    }
    Committed(copy.m_strName);
}

void CODevsDlg::OnProperties()
{
    CODevice* selected = SelectedDevice();
    if (!selected || !BuildCatalogue() || !m_runSpecification)
        return;
    // Kept apart from the device, since CopyFrom below overwrites its name and the rename test
    // needs the old one.
    const CString oldName = selected->m_strName;
    CODevice copy;
    copy.CopyFrom(*selected);
    CODevSpecRun run{copy, *m_pDevices, m_catalogue, oldName};
    if (m_runSpecification(run) != IDOK || copy.m_strName.IsEmpty())
        return;
    const BOOL renamed = !(copy.m_strName == oldName);
    // Renaming A to B while another B exists removes that B, then turns A's record into B: one
    // device fewer, and two old lines to replace by one, hence the full refill. The selected
    // device itself is spared by the pointer test.
    if (renamed) {
        // The overwrite of the other device was confirmed in the device description dialog.
        for (CODevice* other : m_pDevices->Devices())
            if (other != selected && other->m_strName == copy.m_strName)
                m_pDevices->Remove(other);
    }
    selected->CopyFrom(copy);
    if (renamed)
        RefillList();
    Committed(copy.m_strName);
}

void CODevsDlg::OnRemove()
{
    CODevice* selected = SelectedDevice();
    if (!selected)
        return;
    if (m_pDevices->GetCount() <= 1) {
        AfxMessageBox(IDS_DEV_CANNOT_REMOVE_LAST, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Copied before the loop below takes the device out of the list, since the name is still
    // needed for the list box.
    const CString name = selected->m_strName;
    const BOOL user = static_cast<int>(selected->m_bUserDevice) != kCatalogueModel;
    CRemovePresetDlg confirm(this);
    confirm.m_name = name;
    confirm.m_caption = LoadStringOrMissing(user ? IDS_DEV_DELETE_CAPTION : IDS_DEV_REMOVE_CAPTION);
    confirm.m_question = LoadStringOrMissing(user ? IDS_DEV_DELETE_QUESTION : IDS_DEV_REMOVE_QUESTION);
    if (confirm.DoModal() != IDOK)
        return;
    for (CODevice* device : m_pDevices->Devices())
        if (device->m_strName == name)
            m_pDevices->Remove(device);
    DeleteName(name);
    // Fetched again after the removal, so that the first device still present becomes the current
    // one.
    const auto remaining = m_pDevices->Devices();
    if (remaining.empty())
        return;
    Committed(remaining.front()->m_strName);
}

void CODevsDlg::OnReinstall()
{
    if (!m_pDevices || !BuildCatalogue())
        return;
    UpdateData(TRUE);
    CODInsDlg install(this);
    install.Units = Units;
    install.m_pCatalogue = &m_catalogue;
    if (install.DoModal() != IDOK || !install.m_pChosen)
        return;
    const CODevice& model = *install.m_pChosen;
    // Here the question about overwriting is asked by this handler itself, unlike in OnCreateNew
    // and OnProperties. Answering no leaves the list untouched.
    CODevice* existing = m_pDevices->FindByName(model.m_strName);
    if (existing) {
        if (AfxMessageBox(IDS_DEV_NAME_EXISTS_OVERWRITE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        existing->CopyFrom(model);
    } else {
        auto* added = new (std::nothrow) CODevice;
        if (!added)
            return;
        added->CopyFrom(model);
        if (!m_pDevices->Append(added))
            return;
        AddName(model.m_strName);
    }
    Committed(model.m_strName);
}

void CODevsDlg::OnTiling()
{
    CODevice* device = SelectedDevice();
    if (!device || !m_runTileSize)
        return;
    // The current plot size is the starting proposal; the confirmed values are stored as the tile
    // size of the device's current medium.
    double width = device->GetPlotWidth();
    double height = device->GetPlotHeight();
    if (m_runTileSize(width, height) != IDOK)
        return;
    device->CurrentMedium().m_dTileWidth = width;
    device->CurrentMedium().m_dTileHeight = height;
    m_pDevices->m_strCurrentName = m_selection;
    SetCloseLabel();
}

// The chosen printer goes only into m_printerName; the device receives it in OnOK, and only on a
// printer route.
void CODevsDlg::OnChangeDriver()
{
    UpdateData(TRUE);
    CString chosen;
    if (m_printSetup && m_printSetup(m_printerName, chosen))
        m_printerName = chosen;
    UpdateData(FALSE);
}

void CODevsDlg::OnOK()
{
    if (!m_pDevices) {
        CKVDialog::OnOK();
        return;
    }
    UpdateData(TRUE);
    m_pDevices->m_strCurrentName = m_selection;
    CODevice* current = m_pDevices->GetCurrentDevice();
    // With no current device there is nothing to store, so the dialog closes at once.
    if (!current) {
        EndDialog(IDOK);
        return;
    }
    if (!(m_selection == m_entryName))
        LayOutForDevice(*current, m_layout);
    // Only the field that belongs to the device's route is written, so a port device keeps its
    // stored printer name and a printer device its stored port.
    if (current->m_nRoute == kRoutePrinterDriver || current->m_nRoute == kRouteSpooler)
        current->m_strPrinterName = m_printerName;
    else if (current->m_nRoute == kRoutePort && !PortOfListText(m_portName).IsEmpty())
        current->m_strPort = PortOfListText(m_portName);   // an unplugged port, not offered, stays
    current->m_bPanelByDefault = m_panelDefault ? TRUE : FALSE;
    CKVDialog::OnOK();
}
