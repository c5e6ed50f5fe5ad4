#pragma once
// The drawing view's side of File/CNC Output and File/Make PCB: both commands reach the main
// frame, the document, the device list and the output dialog in the same way, so one set of
// operations serves the two sites.
#include "document/settings/globalobjects.h"
#include "document/settings/shpreset.h"
#include "view/cncoutput.h"

class COrlaView;
class COrlaDoc;
class CODevice;
class CODevices;
class CShPreset;
class CDialog;
class CWnd;
struct COutputFolders;

// The main frame's part of the two commands, kept apart from the document's headers, whose
// names the frame's headers use for something else. Without a main frame (a view on its own)
// nothing filters the commands and dialogs run by themselves.
namespace outputframe {
BOOL IsCommandAvailable(int commandId);
void EndTool();
int RunModal(CDialog& dialog);
// Off in the fully automatic setting: then tool paths on the make layers are replaced unasked.
BOOL AsksBeforeRegenerating();
void Repaint();
UINT EditionCncOutputTemplate();
// The pause between the two sides of a double-sided board; TRUE to go on.
BOOL RunTurnOverDialog(CWnd* parent);
// Change Driver: the print set-up dialog, through the application so that the printer chosen
// there is the program's printer as well; TRUE with the chosen printer's (queue's) name.
BOOL ChoosePrinter(CWnd* parent, CString& chosen);
// The operation-panel program the ini file names for a device's panel index (1 to 5); empty
// for none.
CString OperationPanelPath(int panelIndex);
// The folders a run's machining files start in, and the folders made once for partner software,
// are the main frame's: a run starts from them and leaves them as it changed them.
void TakeOutputFolders(COutputFolders& folders);
void KeepOutputFolders(const COutputFolders& folders);
}  // namespace outputframe

// The CNC Output template of the edition profile's choice; an edition without one gets the
// full dialog.
UINT CncOutputTemplate(int profileTemplate);

// A layout record made for a device that is no longer in the list becomes a user-defined
// sheet; TRUE when it was reset.
BOOL ResetSheetIfDeviceMissing(CShPreset& sheet, const CODevices& devices);

// The rotation the output dialog starts from: the drawing's layout records are checked against
// the device list first (the device sheet, then the current sheet); when the device sheet had
// to be reset, its orientation decides. The plain templates start from the sheet's rotation.
BOOL InitialOutputRotation(COrlaDoc& doc, const CODevices& devices, UINT templateId, BOOL current);

// The drawing's layout record as the output and device dialogs carry it, and back; the fields
// the dialogs do not carry (units, rotary attachment) stay as the drawing had them.
struct COutputLayout;
COutputLayout ToDialogLayout(const CShPreset& sheet);
void FromDialogLayout(const COutputLayout& layout, CShPreset& sheet);

// Keeps the device the run used in the drawing, so that the file names it.
void CopyDeviceToDocument(COrlaDoc& doc, const CODevice* device);


class CViewOutputCommon {
public:
    CViewOutputCommon(COrlaView& view, UINT templateId) : m_view(view), m_template(templateId) {}

    BOOL IsCommandAvailable(int commandId);
    void EndTool();
    void StartCommand(int commandId);
    void ReadPrinterSetupIfPending();
    void ClearEscapeState();
    BOOL HasSelection();
    BOOL InitialRotation(BOOL current);
    // board: the board values of Make PCB, or null for CNC Output.
    int RunOutputDialog(COutputRunValues& values, CMakePcbValues* board);
    void StoreCustomColours();
    void DeviceListChanged();
    void CopyCurrentDeviceToDocument();
    void KeepDialogLayout(BOOL boardMaking);
    void MakeCurrentDeviceTheViewsDevice();
    BOOL CropMarksRefused();
    int RunOutputJob(int fixedFill, int keepDatumMode);
    void SetOutputRunning(BOOL running);

    COrlaView& View() { return m_view; }
    COrlaDoc* Doc();
    UINT Template() const { return m_template; }

private:
    COrlaView& m_view;
    UINT m_template;
    // The board layout record as the dialog handed it back, until the command keeps it.
    CShPreset m_dialogLayout;
    BOOL m_bDialogLayout = FALSE;
};

// A command site over the view: the operations both commands share go to the common part.
template <class Site>
class CViewOutputSite : public Site {
public:
    CViewOutputSite(COrlaView& view, UINT templateId) : m_common(view, templateId) {}

    BOOL IsCommandAvailable(int commandId) override { return m_common.IsCommandAvailable(commandId); }
    void EndTool() override { m_common.EndTool(); }
    void StartCommand(int commandId) override { m_common.StartCommand(commandId); }
    void ReadPrinterSetupIfPending() override { m_common.ReadPrinterSetupIfPending(); }
    void ClearEscapeState() override { m_common.ClearEscapeState(); }
    BOOL HasSelection() override { return m_common.HasSelection(); }
    BOOL InitialRotation(BOOL current) override { return m_common.InitialRotation(current); }
    int RunOutputDialog(COutputRunValues& values) override { return m_common.RunOutputDialog(values, nullptr); }
    void StoreCustomColours() override { m_common.StoreCustomColours(); }
    void DeviceListChanged() override { m_common.DeviceListChanged(); }
    void CopyCurrentDeviceToDocument() override { m_common.CopyCurrentDeviceToDocument(); }
    void KeepDialogLayout(BOOL boardMaking) override { m_common.KeepDialogLayout(boardMaking); }
    void MakeCurrentDeviceTheViewsDevice() override { m_common.MakeCurrentDeviceTheViewsDevice(); }
    BOOL CropMarksRefused() override { return m_common.CropMarksRefused(); }
    int RunOutputJob(int fixedFill, int keepDatumMode) override
    {
        return m_common.RunOutputJob(fixedFill, keepDatumMode);
    }
    void SetOutputRunning(BOOL running) override { m_common.SetOutputRunning(running); }

protected:
    CViewOutputCommon m_common;
};
