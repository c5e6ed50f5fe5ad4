/*
 * Lets the user choose an output device and its options, and shows only the controls that the
 * template, the device's route and its abilities allow. OnInitDialog and OnDeviceChanged both run
 * UpdateRouteControls and then UpdateDeviceControls, which ends by writing the members to the
 * screen. Handlers first read the screen with UpdateData(TRUE), change members, and write them
 * back. OnOK checks the entries, closes the dialog, and then clears options that do not apply to
 * the device. Set-up, fill settings, printer choice and panel paths come through callbacks, which
 * may be unset.
 */
#include "dialogs/output/outputdlg.h"
#include "dialogs/devices/odevsdlg.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/units.h"
#include "output/odevices.h"
#include "output/outputjobids.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/io/programstart.h"
#include "platform/io/rawprinter.h"
#include "platform/ui/controls.h"
#include "shell/kvappbase.h"
#include "shell/kvmessagebox.h"

IMPLEMENT_DYNAMIC(COutputDlg, CKVDialog)

namespace {

// Pen plotters, cutters and data links make one side of a board, never both.
BOOL MakesOneBoardSideOnly(const CODevice& device)
{
    return device.m_nKind == kDevicePenPlotter || device.m_nKind == kDeviceCutter || device.m_nKind == kDeviceLink;
}

// Follows the wrong-path note, which sends the user to "this program's ini file": the file
// the paths were read from.
constexpr const char* kIniFileNamed = ": %1";

struct TemplateOptions {
    BOOL rotated, fit, tile, copies, pageFeed, fillSettings;
};

// The values follow the field order of TemplateOptions: rotated, fit, tile, copies, pageFeed,
// fillSettings. The make-board template, for example, allows rotation, copies and page feed but no
// fitting, tiling or fill settings. An id not listed here gets everything.
TemplateOptions OptionsOf(UINT templateId)
{
    switch (templateId) {
    case kTemplateOutputPlain:
        return {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
    case kTemplateOutputFeed:
        return {FALSE, FALSE, FALSE, TRUE, TRUE, FALSE};
    case kTemplateMakeBoard:
        return {TRUE, FALSE, FALSE, TRUE, TRUE, FALSE};
    default:
        return {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    }
}

// The constructor installs this as m_printerExists; a driver counts as present when it can be
// opened by name.
BOOL PrinterOpens(const CString& name)
{
    CRawPrinter printer;
    return printer.OpenPrinter(name);
}

// The note under the wrong-path message: what each maker's panel program needs.
UINT PanelNoteOf(int panelIndex)
{
    switch (panelIndex) {
    case 1: return kStringPanelNoteCutter;
    case 2: return kStringPanelNoteVirtual;
    case 3: return kStringPanelNoteMdx40;
    case 4: return kStringPanelNoteMdx540;
    default: return kStringPanelNoteMdx40A;
    }
}

}  // namespace

COutputDlg::COutputDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    const TemplateOptions o = OptionsOf(templateId);
    m_bAllowRotated = o.rotated;
    m_bAllowFit = o.fit;
    m_bAllowTile = o.tile;
    m_bAllowCopies = o.copies;
    m_bAllowPageFeed = o.pageFeed;
    m_bAllowFillSettings = o.fillSettings;
    // DDX_Radio uses -1 for no button chosen; a template without range buttons leaves the value
    // untouched in the exchange.
    m_options.outputRange = -1;
    HelpPromptId = IDS_OUTPUT_HELP;
    m_printerExists = PrinterOpens;
}

CODevice* COutputDlg::CurrentDevice() const { return m_pDevices ? m_pDevices->GetCurrentDevice() : nullptr; }

void COutputDlg::Show(UINT id, BOOL shown)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Accepted set-up and fill changes are taken over at once, not on OK, so the Cancel button can no
// longer undo them and is relabelled.
void COutputDlg::SetCloseLabel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(LoadStringOrMissing(IDS_CLOSE));
}

BOOL COutputDlg::OnInitDialog()
{
    // Must come before the gap is formatted below, because m_bMetric decides the unit it is shown
    // in.
    if (Units)
        m_bMetric = Units->IsMetricLength();
    if (m_pDevices)
        m_deviceName = m_pDevices->m_strCurrentName;
    m_initialDeviceName = m_layout.name;
    // Remembers the user's choice of board sides apart from m_options, where a one-sided device
    // may overwrite it.
    m_wantedBoardSides = m_options.boardSides;
    if (Units) {
        Units->FormatNumber(m_options.copies, m_copiesText);
        Units->FormatMmOrInch(m_options.gap, m_bMetric, m_gapText);
    } else {
        // Without Units the stored gap is shown unconverted, and OnOK does not read it back.
        m_copiesText.Format("%d", m_options.copies);
        m_gapText.Format("%g", m_options.gap);
    }
    // The port and device lists are filled before the base OnInitDialog, so that the current names
    // can be found in them when the controls are first set.
    FillPortList(GetDlgItem(kCtlPort));
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlDevice)); combo && m_pDevices) {
        for (CODevice* device : m_pDevices->Devices())
            combo->AddString(device->m_strName);
    }
    const BOOL ok = CKVDialog::OnInitDialog();
    if (const CODevice* device = CurrentDevice()) {
        // Route first: it only sets m_routeLabel, and the UpdateData(FALSE) at the end of
        // UpdateDeviceControls brings the label to the screen.
        UpdateRouteControls(device);
        UpdateDeviceControls(device);
    } else {
        UpdateData(FALSE);
    }
    return ok;
}

void COutputDlg::DoDataExchange(CDataExchange* pDX)
{
    // The four templates leave out different controls; each binding needs its control.
    auto has = [this](UINT id) { return GetDlgItem(id) != nullptr; };
    // Bindings without a has() test rely on their control being in each template.
    DDX_CBStringExact(pDX, kCtlDevice, m_deviceName);
    if (has(kCtlRangeAll))
        DDX_Radio(pDX, kCtlRangeAll, m_options.outputRange);
    if (has(kCtlCopies))
        DDX_Text(pDX, kCtlCopies, m_copiesText);
    if (has(kCtlRotated))
        DDX_Check(pDX, kCtlRotated, m_options.rotated);
    if (has(kCtlPageFeed))
        DDX_Check(pDX, kCtlPageFeed, m_options.pageFeed);
    if (has(kCtlGap))
        DDX_Text(pDX, kCtlGap, m_gapText);
    if (has(kCtlTile))
        DDX_Check(pDX, kCtlTile, m_options.tile);
    if (has(kCtlFit))
        DDX_Check(pDX, kCtlFit, m_options.fit);
    if (has(kCtlSolderSide))
        DDX_Radio(pDX, kCtlSolderSide, m_options.boardSides);
    if (has(kCtlFullCopperRemoval))
        DDX_Check(pDX, kCtlFullCopperRemoval, m_options.fullCopperRemoval);
    DDX_Text(pDX, kCtlPrinterName, m_printerName);
    DDX_PortChoice(pDX, kCtlPort, m_portName);
    DDX_Text(pDX, kCtlRouteLabel, m_routeLabel);
    DDX_Check(pDX, kCtlPreFeed, m_options.preFeed);
    DDX_Check(pDX, kCtlUseOperationPanel, m_options.useOperationPanel);
    DDX_Check(pDX, kCtlOutputToFile, m_options.outputToFile);
    DDX_Radio(pDX, kCtlOriginMedia, m_options.origin);
}

BOOL COutputDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control id and the high word the notification code: 0x10005 is code 1
    // from control 5.
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    switch (id) {
    case kCtlDevice:
        // Other combo notifications, such as opening the list, fall through to the base; only a
        // new selection changes the device.
        if (code == CBN_SELCHANGE) {
            OnDeviceChanged();
            return TRUE;
        }
        break;
    case kCtlTools:
        OnTools();
        return TRUE;
    case kCtlFillSettings:
        OnFillSettings();
        return TRUE;
    case kCtlTile:
        OnTile();
        return TRUE;
    case kCtlFit:
        OnFit();
        return TRUE;
    case kCtlUseOperationPanel:
        OnUseOperationPanel();
        return TRUE;
    case kCtlChangeDriver:
        OnChangeDriver();
        return TRUE;
    case kCtlOperationPanel:
        OnOperationPanel();
        return TRUE;
    default:
        break;
    }
    return CKVDialog::OnCommand(wParam, lParam);
}

void COutputDlg::UpdateRouteControls(const CODevice* device)
{
    if (!device)
        return;
    struct RouteShows {
        UINT label;
        BOOL toFile, printer, port, driver;
    };
    // Indexed by m_nRoute, so the row order must match the route numbers. Route 1 shows the
    // output-to-file box and the port list, and hides the printer name and the driver button.
    static constexpr RouteShows kRoutes[] = {
        {IDS_ROUTE_PRINTER, TRUE, TRUE, FALSE, TRUE},     // printer driver
        {IDS_ROUTE_PORT, TRUE, FALSE, TRUE, FALSE},       // port
        {IDS_ROUTE_PRINTER, TRUE, TRUE, FALSE, TRUE},     // spooler
        {IDS_ROUTE_FILE, FALSE, FALSE, FALSE, FALSE},     // file
        {IDS_ROUTE_SOFTWARE, TRUE, FALSE, FALSE, FALSE},  // machine software
        {IDS_ROUTE_SOFTWARE, FALSE, FALSE, FALSE, FALSE}, // partner program
    };
    const int route = device->m_nRoute;
    // A route outside the table leaves the label and the controls as they were.
    if (route < 0 || route >= static_cast<int>(std::size(kRoutes)))
        return;
    const RouteShows& r = kRoutes[route];
    m_routeLabel = LoadStringOrMissing(r.label);
    Show(kCtlOutputToFile, r.toFile);
    Show(kCtlPrinterName, r.printer);
    Show(kCtlPort, r.port);
    Show(kCtlChangeDriver, r.driver);
}

void COutputDlg::UpdateDeviceControls(const CODevice* device)
{
    if (!device)
        return;
    m_deviceName = device->m_strName;
    // OnDeviceChanged needs the name of the device that was on show, since by then m_deviceName
    // already holds the new choice.
    m_shownDevice = device->m_strName;
    m_printerName = device->m_strPrinterName;
    m_portName = device->m_strPort;
    Show(kCtlTile, m_bAllowTile && device->m_bTiling);
    Show(kCtlFit, m_bAllowFit && device->m_bFit);

    // The feed mode decides three things. Eject shows only the page feed box; feeding to the end
    // adds the copies; feeding to the end with a gap adds the gap as well. With no feed none of
    // them appear. The template can still veto each.
    const int feed = device->m_nPageFeedMode;
    Show(kCtlPageFeed, feed != kPageFeedNone && m_bAllowPageFeed);
    Show(kCtlGapLabel, feed == kPageFeedToEndGap && m_bAllowPageFeed);
    Show(kCtlGap, feed == kPageFeedToEndGap && m_bAllowPageFeed);
    const BOOL copies = (feed == kPageFeedToEnd || feed == kPageFeedToEndGap) && m_bAllowCopies;
    Show(kCtlCopiesLabel, copies);
    Show(kCtlCopies, copies);
    Show(kCtlPreFeed, device->m_nPreFeedMode != 0);

    const BOOL origin = device->HasOutputOriginChoice();
    Show(kCtlOriginGroup, origin);
    Show(kCtlOriginMedia, origin);
    Show(kCtlOriginCoordinate, origin);

    const BOOL link = device->m_nKind == kDeviceLink;
    Show(kCtlTools, !link);
    Show(kCtlFillSettings, !link && m_bAllowFillSettings);
    if (!link && m_bAllowFillSettings) {
        // Fill settings stay available except on a cutter that only cuts and does not cut filled
        // areas. A cutter without a CPlotterSetup is treated as cutting only.
        BOOL enabled = TRUE;
        if (device->m_nKind == kDeviceCutter) {
            const auto* plotter = dynamic_cast<const CPlotterSetup*>(device->GetDrawingSetup());
            const int mode = plotter ? plotter->m_nOutputMode : kOutputCutterOnly;
            enabled = mode != kOutputCutterOnly || device->m_bCutFilledAreas;
        }
        if (CWnd* fill = GetDlgItem(kCtlFillSettings))
            fill->EnableWindow(enabled);
    }
    Show(kCtlRotated, !link && m_bAllowRotated);

    if (m_bBoardMode) {
        // Buttons for a second side make no sense on these devices, so a choice above 1 falls back
        // to 0, the first button: 2 becomes 0, while 1 stays.
        const BOOL singleSided = MakesOneBoardSideOnly(*device);
        Show(kCtlDoubleSided, !singleSided);
        Show(kCtlLaminated, !singleSided);
        Show(kCtlFullCopperRemoval, !singleSided);
        if (singleSided && m_options.boardSides > 1)
            m_options.boardSides = 0;
    }

    // Zero means the device has no panel. Index 1 is labelled as a controller, 2 as a virtual
    // panel, and others keep the general wording.
    const int panel = device->m_nOperationPanel;
    Show(kCtlUseOperationPanel, panel != 0);
    Show(kCtlOperationPanel, panel != 0);
    if (panel != 0) {
        UINT useText = IDS_USE_OPERATION_PANEL, buttonText = IDS_OPERATION_PANEL;
        if (panel == 1) {
            useText = IDS_USE_CONTROLLER;
            buttonText = IDS_CONTROLLER;
        } else if (panel == 2) {
            useText = IDS_USE_VIRTUAL_PANEL;
            buttonText = IDS_VIRTUAL_PANEL;
        }
        if (CWnd* use = GetDlgItem(kCtlUseOperationPanel))
            use->SetWindowText(LoadStringOrMissing(useText));
        if (CWnd* button = GetDlgItem(kCtlOperationPanel)) {
            button->SetWindowText(LoadStringOrMissing(buttonText));
            // The panel can be opened only while its use is ticked; OnUseOperationPanel keeps this
            // in step afterwards.
            button->EnableWindow(m_options.useOperationPanel ? TRUE : FALSE);
        }
    }
    // Overwrites whatever is on screen with the members, so a caller must have read the user's
    // edits with UpdateData(TRUE) beforehand.
    UpdateData(FALSE);
}

// Moves the dialog to another device: what belongs to the old one is saved under m_shownDevice
// before UpdateDeviceControls replaces that name.
void COutputDlg::OnDeviceChanged()
{
    UpdateData(TRUE);
    CODevice* chosen = m_pDevices ? m_pDevices->FindByName(m_deviceName) : nullptr;
    if (!chosen)
        return;
    // Output to file is remembered per device while the dialog is open, so going back to a device
    // restores its tick.
    m_outputToFileByDevice[m_shownDevice] = m_options.outputToFile;
    // A plotter shows "Solder side only" for want of the others; that is no choice of the user's.
    const CODevice* shown = m_pDevices->FindByName(m_shownDevice);
    // For example, a choice of 2 on a two-sided device becomes 0 on a pen plotter. On leaving the
    // plotter that 0 is ignored, m_wantedBoardSides is still 2, and the next two-sided device gets
    // 2 back.
    if (m_bBoardMode && (m_options.boardSides != 0 || !shown || !MakesOneBoardSideOnly(*shown)))
        m_wantedBoardSides = m_options.boardSides;
    if (m_bBoardMode)
        m_options.boardSides = m_wantedBoardSides;
    const auto known = m_outputToFileByDevice.find(chosen->m_strName);
    // A device not shown before starts with output to file off.
    m_options.outputToFile = known != m_outputToFileByDevice.end() ? known->second : FALSE;
    m_options.pageFeed = chosen->m_nPageFeedMode == kPageFeedEject ? TRUE : FALSE;
    UpdateRouteControls(chosen);
    // Has to be set before UpdateDeviceControls, which enables the panel button from it.
    m_options.useOperationPanel = chosen->m_bPanelByDefault;
    UpdateDeviceControls(chosen);
}

void COutputDlg::OnTools()
{
    UpdateData(TRUE);
    if (!m_pDevices)
        return;
    // CurrentDevice goes by this name, so the device picked in the combo must be made current
    // before it is fetched.
    m_pDevices->m_strCurrentName = m_deviceName;
    CODevice* device = CurrentDevice();
    if (!device)
        return;
    // Single millers and links have no set-up dialog to run; the controls are still refreshed
    // below.
    const BOOL hasSetupDialog = device->m_nKind != kDeviceSingleMiller && device->m_nKind != kDeviceLink;
    if (hasSetupDialog && m_runSetup) {
        BOOL boardChanged = FALSE;
        if (m_runSetup(*device, m_bBoardMode, boardChanged) == IDOK) {
            // The flag is only ever cleared here, so a later set-up that leaves the board alone
            // does not hide an earlier change.
            if (boardChanged)
                m_bBoardSetupUnchanged = FALSE;
            SetCloseLabel();
            m_bSetupChanged = TRUE;
        }
    }
    // The set-up shows what it changed; the driver or port chosen in this dialog stays chosen
    // until the user changes it, and is only given to the device by Output.
    const CString printer = m_printerName;
    const CString port = m_portName;
    UpdateDeviceControls(device);
    m_printerName = printer;
    m_portName = port;
    UpdateData(FALSE);
}

void COutputDlg::OnFillSettings()
{
    if (!m_pOutputFill || !m_runFillSettings)
        return;
    // The callback edits a copy, so cancelling it leaves the output fill values as they were.
    COutputFillValues copy = *m_pOutputFill;
    if (m_runFillSettings(copy) == IDOK) {
        *m_pOutputFill = copy;
        SetCloseLabel();
        m_bSetupChanged = TRUE;
    }
}

void COutputDlg::OnTile()
{
    UpdateData(TRUE);
    // Tiling and fitting exclude each other: turning one on clears the other, while turning it off
    // leaves the other alone. OnFit is the mirror of this.
    if (m_options.tile)
        m_options.fit = FALSE;
    UpdateData(FALSE);
}

void COutputDlg::OnFit()
{
    UpdateData(TRUE);
    if (m_options.fit)
        m_options.tile = FALSE;
    UpdateData(FALSE);
}

void COutputDlg::OnUseOperationPanel()
{
    UpdateData(TRUE);
    if (CWnd* button = GetDlgItem(kCtlOperationPanel))
        button->EnableWindow(m_options.useOperationPanel ? TRUE : FALSE);
}

void COutputDlg::OnChangeDriver()
{
    UpdateData(TRUE);
    CString chosen;
    // When the print set-up is cancelled or not provided, the present name stays.
    if (m_printSetup && m_printSetup(m_printerName, chosen))
        m_printerName = chosen;
    UpdateData(FALSE);
}

// Starts the panel program configured for the current device. The path is split into program and
// arguments, the file is checked, and each kind of failure gets its own message.
void COutputDlg::OnOperationPanel()
{
    UpdateData(TRUE);
    if (!m_pDevices)
        return;
    m_pDevices->m_strCurrentName = m_deviceName;
    const CODevice* device = CurrentDevice();
    if (!device || device->m_nOperationPanel == 0 || !m_operationPanelPath)
        return;
    const CString path = m_operationPanelPath(device->m_nOperationPanel);
    if (path.IsEmpty())
        return;
    // The configured text may hold arguments after the program, so the file checks must use the
    // program part alone.
    const CCommandLine command = SplitCommandLine(path.str());
    const CString program(command.program.c_str());
    struct stat found {};
    if (program.IsEmpty() || ::stat(command.program.c_str(), &found) != 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        // When the split yields no program, the whole configured text is shown so that the user
        // can see what is wrong with it.
        ShowWrongPath(program.IsEmpty() ? path : program, device->m_nOperationPanel);
        return;
    }
    // A folder, or a file nobody may run, names no program the panel can be started from.
    if (!S_ISREG(found.st_mode) || ::access(command.program.c_str(), X_OK) != 0) {
        AfxMessageBox(IDS_MACHINE_SOFTWARE_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A path that carries its own arguments is started as configured; the device's argument
    // is added only to a bare program file. Never through a shell.
    std::vector<std::string> arguments = command.arguments;
    if (arguments.empty() && !device->m_strPanelArgument.IsEmpty())
        arguments = SplitArguments(device->m_strPanelArgument.str());
    if (LaunchAndReap(command.program, arguments) < 0) {
        // Copied at once, because the message calls that follow may change errno.
        const int error = errno;
        if (error == ENOMEM) {
            AfxMessageBox(IDS_START_FAILED_MEMORY, MB_OK | MB_ICONEXCLAMATION);
        } else if (error == ENOENT || error == ENOTDIR) {
            // This can happen although stat found the file, for example when a script names an
            // interpreter that is not there.
            ShowWrongPath(path, device->m_nOperationPanel);
        } else {
            CString text = LoadStringOrMissing(IDS_START_FAILED_CODE);
            CString code;
            code.Format("%d", error);
            // Error 13, for instance, puts 13 in place of %1 in the message.
            text.Replace("%1", code);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    UpdateData(FALSE);
}

void COutputDlg::ShowWrongPath(const CString& path, int panelIndex)
{
    CWrongPathDlg dialog(this);
    dialog.Line1 = LoadStringOrMissing(kStringPanelMissing);
    dialog.Line2 = path;
    // The note sends the user to the ini file: it says which one the program reads.
    dialog.Line3 = LoadStringOrMissing(PanelNoteOf(panelIndex));
    // The file name is added only when there is one; otherwise the note stands alone.
    if (const std::string ini = EditionProfile().IniFile(); !ini.empty()) {
        CString named(kIniFileNamed);
        named.Replace("%1", ini.c_str());
        dialog.Line3 += named;
    }
    dialog.DoModal();
}

// Tells whether the printer named in the dialog can be used; with report FALSE it answers without
// a message. An unset m_printerExists counts as a missing driver.
BOOL COutputDlg::CheckPrinterDriver(BOOL report)
{
    if (m_printerExists && m_printerExists(m_printerName))
        return TRUE;
    if (report) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageRequest request;
        request.stringId = IDS_PRINTER_DRIVER_MISSING;
        request.text = LoadStringOrMissing(IDS_PRINTER_DRIVER_MISSING);
        request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
        request.type = MB_OK | MB_ICONEXCLAMATION;
        ShowMessage(request);
    }
    return FALSE;
}

// Returns TRUE when output may go on, which includes having no panel path at all. Only the
// existence of the program is tested here; OnOperationPanel also requires an executable regular
// file.
BOOL COutputDlg::CheckOperationPanelPath(BOOL report)
{
    const CODevice* device = CurrentDevice();
    const CString path = device && m_operationPanelPath ? m_operationPanelPath(device->m_nOperationPanel) : CString();
    if (path.IsEmpty()) {
        // With nothing configured the option is switched off, not reported, so OnOK continues
        // without the panel.
        m_options.useOperationPanel = FALSE;
        return TRUE;
    }
    const std::string program = SplitCommandLine(path.str()).program;
    if (!program.empty() && ::access(program.c_str(), F_OK) == 0)
        return TRUE;
    // The path is non-empty only if there was a device, so the pointer is not null here.
    if (report)
        ShowWrongPath(path, device->m_nOperationPanel);
    return FALSE;
}

// A return before the base call keeps the dialog open for correction; the option clean-up after it
// runs only once all entries have been accepted.
void COutputDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pDevices)
        m_pDevices->m_strCurrentName = m_deviceName;
    CODevice* device = CurrentDevice();
    if (device) {
        if (m_options.useOperationPanel && !CheckOperationPanelPath(TRUE))
            return;
        if (device->m_nRoute == kRoutePrinterDriver || device->m_nRoute == kRouteSpooler) {
            // Output to a file does not need the driver to be present, so the check is skipped,
            // but the chosen name is still stored in the device.
            if (!m_options.outputToFile && !CheckPrinterDriver(TRUE))
                return;
            device->m_strPrinterName = m_printerName;
        } else if (device->m_nRoute == kRoutePort && !PortOfListText(m_portName).IsEmpty()) {
            device->m_strPort = PortOfListText(m_portName);   // an unplugged port, not offered, stays
        }
        const int feed = device->m_nPageFeedMode;
        // These feed modes show no copies field, so hidden text is not parsed and one copy is
        // made.
        if (feed == kPageFeedNone || feed == kPageFeedEject) {
            m_options.copies = 1;
        } else if (m_bAllowCopies) {
            int error = 0;
            const int copies = Units ? Units->ParseInt(m_copiesText, &error) : std::atoi(m_copiesText);
            if (error || copies < kMinCopies || copies > kMaxCopies) {
                ReportInvalidNumber(kMinCopies, kMaxCopies, kMinCopies, kMaxCopies, kInvalidPlain,
                                    GetDlgItem(kCtlCopies), 0);
                return;
            }
            m_options.copies = copies;
        } else {
            m_options.copies = 1;
        }
        if (m_bAllowPageFeed && Units) {
            int error = 0;
            // Read with the same m_bMetric that OnInitDialog formatted with, so the text is taken
            // in the unit it was shown in. A value out of range leaves m_options.gap as it was.
            const double gap = Units->ParseMmOrInchIfChanged(m_gapText, m_options.gap, m_bMetric, &error);
            if (error || gap < kMinGap || gap > kMaxGap) {
                ReportInvalidNumber(kMinGap, kMaxGap, 0, 0, kInvalidLength, GetDlgItem(kCtlGap), 0);
                return;
            }
            m_options.gap = gap;
        }
    }
    // The corrections to m_options come after this call, so a transfer from the controls while
    // closing cannot undo them.
    CKVDialog::OnOK();
    if (!device)
        return;
    // A hidden box keeps its tick, so tiling and fitting are cleared unless both template and
    // device allow them.
    if (!(m_bAllowTile && device->m_bTiling))
        m_options.tile = FALSE;
    if (!(m_bAllowFit && device->m_bFit))
        m_options.fit = FALSE;
    // Where the template offers no page feed box, the device decides: on for eject, off for the
    // other modes.
    if (!m_bAllowPageFeed)
        m_options.pageFeed = device->m_nPageFeedMode == kPageFeedEject ? TRUE : FALSE;
    else if (device->m_nPageFeedMode == kPageFeedNone)
        m_options.pageFeed = FALSE;
    if (!device->HasOutputOriginChoice())
        m_options.origin = 0;
    if (!m_bAllowFillSettings && m_pOutputFill) {
        // Without fill settings in the template the fill values return to their defaults, but
        // optimise is carried across the reset.
        const BOOL optimise = m_pOutputFill->optimise;
        *m_pOutputFill = COutputFillValues{};
        m_pOutputFill->optimise = optimise;
    }
    // Comes last of the option corrections, so that for a link it overrides whatever was left on
    // above.
    if (device->m_nKind == kDeviceLink) {
        m_options.tile = FALSE;
        m_options.fit = FALSE;
        m_options.pageFeed = FALSE;
        m_options.rotated = FALSE;
        m_options.useOperationPanel = FALSE;
        m_options.copies = 1;
    }
    if (DeviceNameChanged()) {
        // Rotation has to be in the layout before LayOutForDevice is given it. With an unchanged
        // device name the layout is left alone.
        m_layout.rotated = m_options.rotated;
        LayOutForDevice(*device, m_layout);
    }
}
