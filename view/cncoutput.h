#pragma once
// File/CNC Output: the output dialog is filled from the document's output options, its
// answer is stored back, and the output job runs. The command reaches the frame, the
// document and the dialogs through the site below.
#include "view/outputjob.h"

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
