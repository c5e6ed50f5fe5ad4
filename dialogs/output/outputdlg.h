#pragma once
// The dialog of one output run (CNC Output and Make PCB): the device, how it is reached, the
// range, origin, rotation, fit or tiles, copies and page feed, and for board making the
// production method. It works on a copy of the run's options; the command copies them back
// into the document only on Output.
#include <functional>
#include <map>

#include "dialogs/devices/devicelayout.h"
#include "dialogs/output/outputdlgids.h"
#include "shell/kvdialog.h"

class CODevice;
class CODevices;

// The run options the command fills from the document and takes back on Output.
struct COutputRunOptions {
    int outputRange = 0;   // 0 all, 1 selection
    int copies = 1;
    BOOL rotated = FALSE;
    BOOL pageFeed = FALSE;
    double gap = 0.0;      // mm
    BOOL preFeed = FALSE;
    int origin = 0;        // 0 bottom left of the media, 1 the coordinate origin
    BOOL outputToFile = FALSE;
    BOOL useOperationPanel = FALSE;
    BOOL tile = FALSE;
    BOOL fit = FALSE;
    int boardSides = 0;    // solder, component, double sided, laminated
    BOOL fullCopperRemoval = FALSE;
};

// The fill modes of the output fill settings.
inline constexpr int kOutputFillSolid = 1;
inline constexpr int kOutputFillOutline = 2;

// The document's output fill settings as the Fill settings... dialog edits them.
struct COutputFillValues {
    int fillMode = 1;      // 1 solid, 2 outline only
    int global = 1;
    double angle = 0.0;
    int toolLift = 0;
    BOOL alternate = FALSE;
    BOOL optimise = FALSE;
};

class COutputDlg : public CKVDialog {
    DECLARE_DYNAMIC(COutputDlg)
public:
    explicit COutputDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnDeviceChanged();
    void OnTools();
    void OnFillSettings();
    void OnTile();
    void OnFit();
    void OnUseOperationPanel();
    void OnChangeDriver();
    void OnOperationPanel();
    void UpdateRouteControls(const CODevice* device);
    void UpdateDeviceControls(const CODevice* device);
    BOOL CheckPrinterDriver(BOOL report);
    BOOL CheckOperationPanelPath(BOOL report);

    // ---- what the command hands in and takes back ----
    COutputRunOptions m_options;
    COutputLayout m_layout;
    CODevices* m_pDevices = nullptr;
    COutputFillValues* m_pOutputFill = nullptr;
    BOOL m_bBoardMode = FALSE;
    BOOL m_bBoardSetupUnchanged = TRUE;
    BOOL m_bSetupChanged = FALSE;
    // The device the layout record was laid out for when the dialog opened; choosing another
    // lays the record out again on Output.
    CString m_initialDeviceName;
    BOOL DeviceNameChanged() const { return m_deviceName != m_initialDeviceName; }

    // The set-up dialogs of Tools... and Fill settings... belong to the device and fill
    // dialogs; the command wires them. Tools answers IDOK when the device's set-up was
    // replaced and sets the flag when a board set-up differs from the one it replaced.
    std::function<int(CODevice& device, BOOL boardMode, BOOL& boardSetupChanged)> m_runSetup;
    std::function<int(COutputFillValues& fill)> m_runFillSettings;
    // Whether a printer of that name exists; the print spooler by default.
    std::function<BOOL(const CString& printerName)> m_printerExists;
    // The operation-panel program configured for a panel index; empty for none.
    std::function<CString(int panelIndex)> m_operationPanelPath;
    std::function<BOOL(const CString& printerName, CString& chosen)> m_printSetup;

    // Option flags of the template.
    BOOL m_bAllowRotated = TRUE, m_bAllowFit = TRUE, m_bAllowTile = TRUE;
    BOOL m_bAllowCopies = TRUE, m_bAllowPageFeed = TRUE, m_bAllowFillSettings = TRUE;

    // Bound texts.
    CString m_deviceName;
    CString m_copiesText;
    CString m_gapText;
    CString m_printerName;
    CString m_portName;
    CString m_routeLabel;
    BOOL m_bMetric = TRUE;

private:
    CODevice* CurrentDevice() const;
    // Switching devices while the dialog is up does not lose what the user chose for the
    // devices tried: each keeps its "Output to file", and a board choice a plotter cannot
    // make comes back with a device that can.
    std::map<CString, BOOL> m_outputToFileByDevice;
    CString m_shownDevice;
    int m_wantedBoardSides = 0;
    // The wrong-path dialog: the panel program was not found where the ini file says.
    void ShowWrongPath(const CString& path, int panelIndex);
    void Show(UINT id, BOOL shown);
    void SetCloseLabel();
};
