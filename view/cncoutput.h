#pragma once
// File/CNC Output: the output dialog is filled from the document's output options, its
// answer is stored back, and the output job runs. The command reaches the frame, the
// document and the dialogs through the site below.
#include <functional>

#include "output/outputjob.h"

// The values the output dialog shows and hands back.
struct COutputRunValues {
    int copies = 1;
    BOOL pageFeedAtEnd = FALSE;
    double gapAfterPageFeed = 0;
    BOOL preFeed = FALSE;
    int originMode = 0;
    BOOL rotated = FALSE;
    BOOL tile = FALSE;
    BOOL fit = FALSE;
    BOOL outputToFile = FALSE;
    BOOL useOperationPanelZ0 = FALSE;
    BOOL selectionOnly = FALSE;
    // Out: the dialog changed the device list.
    BOOL deviceListChanged = FALSE;
};

class CCncOutputSite {
public:
    virtual ~CCncOutputSite() = default;
    virtual BOOL IsCommandAvailable(int commandId) = 0;
    virtual void EndTool() = 0;
    virtual void StartCommand(int commandId) = 0;    // current tool, help message and prompt
    virtual void ReadPrinterSetupIfPending() = 0;
    virtual void ClearEscapeState() = 0;
    virtual BOOL HasSelection() = 0;
    // The rotation the dialog starts from after the layout records were checked against
    // the device list.
    virtual BOOL InitialRotation(BOOL current) = 0;
    // IDOK or IDCANCEL.
    virtual int RunOutputDialog(COutputRunValues& values) = 0;
    virtual void StoreCustomColours() = 0;
    virtual void DeviceListChanged() = 0;            // document modified, tool paths invalid
    virtual void CopyCurrentDeviceToDocument() = 0;
    // The drawing takes the dialog's board layout record back; board making also lets a
    // user-defined board layout follow a record that was laid out for another device.
    virtual void KeepDialogLayout(BOOL boardMaking) = 0;
    virtual void MakeCurrentDeviceTheViewsDevice() = 0;
    // TRUE when crop marks are to be cut and the crop-mark dialog was not answered "Output".
    virtual BOOL CropMarksRefused() = 0;
    virtual int RunOutputJob(int fixedFill, int keepDatumMode) = 0;
    virtual void SetOutputRunning(BOOL running) = 0;
};

class CCncOutputCommand {
public:
    CCncOutputCommand(CCncOutputSite& site, COutputOptions& options) : m_site(site), m_options(options) {}

    // The command handler: nothing when the command is not available; an exception that
    // leaves the run (the Z datum question's cancel) ends the command without a message.
    void OnCNCOutput();
    // The job's result, or 0 when the dialog or the crop-mark question was cancelled.
    int RunCNCOutput();

private:
    CCncOutputSite& m_site;
    COutputOptions& m_options;
};

// What File/Make PCB asks of the frame, the document and the dialogs beyond CNC Output.
class CMakePcbSite : public CCncOutputSite {
public:
    virtual void ClearSelection() = 0;
    virtual void ResetWorkLists() = 0;
    // The identity of the current device, to see whether the dialog changed it.
    virtual const void* CurrentDeviceId() = 0;
    virtual void AdoptDeviceSetup() = 0;
    virtual BOOL ToolPathsValid() = 0;
    virtual void SetToolPathsValid(BOOL valid) = 0;
    virtual BOOL AskBeforeRegenerating() = 0;
    virtual BOOL HasToolPathShapes() = 0;
    virtual void DeleteToolPaths() = 0;
    // 0 when the tool paths of the side could not be made or the operator stopped them.
    virtual int MakeToolPath(int productionMethod, int side) = 0;
    // Collects the side's make layer into the selection; how many shapes it holds.
    virtual int CollectSide(int side) = 0;
    virtual void SetBoardMaking(BOOL on) = 0;
    // How many pads and tracks of the side lie, wholly or in part, off the sheet where the side
    // is made; the output leaves that part out.
    virtual int CountCopperOutsideSheet(int /*productionMethod*/, int /*side*/) { return 0; }
    // The turn-over question between the two sides of a double-sided board; TRUE for OK.
    virtual BOOL RunTurnOverDialog() = 0;
    // The frame's prompt and help lines, which say what a question up meanwhile asks.
    virtual void ShowPromptLines(int promptId, int helpId) = 0;
    virtual void Repaint() = 0;
};

// The board values the Make PCB dialog shows besides those of CNC Output.
struct CMakePcbValues {
    int productionMethod = 0;    // 0 solder side, 1 component side, 2 double sided, 3 laminated
    BOOL fullCopperRemoval = FALSE;
    BOOL boardSetupChanged = FALSE;
};

class CMakePcbCommand {
public:
    CMakePcbCommand(CMakePcbSite& site, COutputOptions& options, CMakePcbValues& board)
        : m_site(site), m_options(options), m_board(board) {}
    // board: the dialog's board values go in and come back through it.
    void OnMakePCB(const std::function<int(COutputRunValues&, CMakePcbValues&)>& runDialog);

private:
    CMakePcbSite& m_site;
    COutputOptions& m_options;
    CMakePcbValues& m_board;
};
