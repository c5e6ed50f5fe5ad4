#pragma once
// The output device list: the user picks the current device, edits a device's set-up, tiles
// and description, creates user devices, removes devices and installs catalogue models. Every
// sub-dialog that is accepted changes the device list at once (Cancel then reads "Close"); OK
// applies the route of the current device and lays the layout record out for it.
#include <functional>

#include "dialogs/devices/devicelayout.h"
#include "output/odevices.h"
#include "shell/kvdialog.h"

class CODevice;

class CWnd;

// The port lists of the device dialogs offer every port whose device file exists on this
// system, each shown with its device file; PortOfListText gives the port a list line names.
void FillPortList(CWnd* combo);
CString PortOfListText(const CString& text);
// Selects the line of the port named (none when the list does not offer it): a name that
// begins another's ("COM1", "COM10") picks its own line only.
void SelectPort(CWnd* combo, const CString& port);
// The port list's exchange: the port shown by its name; the line chosen read back as its text.
void DDX_PortChoice(CDataExchange* pDX, UINT id, CString& port);

// What the device description dialog gets for Create New and Properties.
struct CODevSpecRun {
    CODevice& device;          // the copy to edit
    const CODevices& devices;  // the list, for the name checks
    const CODevices& catalogue;
    CString originalName;      // empty for a new device
};

class CODevsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CODevsDlg)
public:
    explicit CODevsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Preset files hold the device list.
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void OnTools();
    void OnCreateNew();
    void OnProperties();
    void OnRemove();
    void OnReinstall();
    void OnTiling();
    void OnSelChangeList();
    void OnChangeDriver();

    // The device whose name is selected, else the current device; nullptr with neither.
    CODevice* SelectedDevice();
    void ShowDetails(const CODevice& device);
    // The catalogue of installable models, built on first need; FALSE (after the message) when
    // it cannot be built.
    BOOL BuildCatalogue();
    const CODevices& Catalogue() const { return m_catalogue; }

    // ---- what the caller hands in ----
    CODevices* m_pDevices = nullptr;
    COutputLayout m_layout;             // the drawing's device layout record; taken back after IDOK
    BOOL m_bShowCreateProperties = TRUE;
    BOOL m_bShowTiling = TRUE;
    BOOL m_bBoardEdition = FALSE;
    // The set-up dialog of Tools... on a copy of the device's set-up: IDOK when the copy was
    // written back into the device.
    std::function<int(CODevice& device)> m_runSetup;
    // The device description dialog on a copy of a device: IDOK when the copy is to be taken.
    std::function<int(CODevSpecRun& run)> m_runSpecification;
    // The tile size dialog: IDOK with the new width and height (mm).
    std::function<int(double& width, double& height)> m_runTileSize;
    // The print set-up dialog: TRUE with the chosen printer.
    std::function<BOOL(const CString& printer, CString& chosen)> m_printSetup;

    // ---- bound texts ----
    CString m_selection;
    CString m_printerName;
    CString m_portName;
    CString m_routeLabel;
    int m_panelDefault = 0;
    // The name held by the layout record when the dialog opened.
    CString m_entryName;

private:
    void Show(UINT id, BOOL shown);
    void SetCloseLabel();
    // After a device was created, edited, removed or installed: it becomes the selection and
    // the current device.
    void Committed(const CString& name);
    void RefillList();
    void AddName(const CString& name);
    void DeleteName(const CString& name);

    CODevices m_catalogue;
    BOOL m_bCatalogueBuilt = FALSE;
};
