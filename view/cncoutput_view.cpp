// File/CNC Output on a drawing view: the output dialog, the drawing's stored output options
// and the output job of the view.
#include "dialogs/output/outputdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/base/messageservice.h"
#include "shapes/core/kvfiletype.h"
#include "shell/globalobjects.h"
#include "view/cncoutput.h"
#include "view/orlaview.h"

namespace {

// Until a setup file brings its own list (a fresh profile has none), the user still chooses
// from the edition's catalogue rather than from an empty device box.
CODevices& OfferedDevices()
{
    CODevices& list = GetDeviceList();
    if (list.GetCount() == 0) {
        if (const CKVGlobalObjects* objects = GlobalObjects())
            list.SetProfile(objects->Devices.GetProfile());
        list.SetDefaultList();
    }
    return list;
}

class CViewCncOutputSite : public CCncOutputSite {
public:
    explicit CViewCncOutputSite(COrlaView& view) : m_view(view) {}

    BOOL IsCommandAvailable(int) override { return m_view.GetDocument() != nullptr; }
    void EndTool() override {}
    void StartCommand(int) override {}
    void ReadPrinterSetupIfPending() override {}
    // A key pressed before the command must not abort its job.
    void ClearEscapeState() override { PollEscapeKey(); }
    BOOL HasSelection() override { return Doc() && Doc()->m_selection.GetCount() > 0; }
    BOOL InitialRotation(BOOL current) override { return current; }
    int RunOutputDialog(COutputRunValues& values) override
    {
        COutputDlg dialog(kTemplateOutputPlain, &m_view);
        COutputRunOptions& o = dialog.m_options;
        o.outputRange = values.selectionOnly ? 1 : 0;
        o.copies = values.copies;
        o.rotated = values.rotated;
        o.pageFeed = values.pageFeedAtEnd;
        o.gap = values.gapAfterPageFeed;
        o.preFeed = values.preFeed;
        o.origin = values.originMode;
        o.outputToFile = values.outputToFile;
        o.useOperationPanel = values.useOperationPanelZ0;
        o.tile = values.tile;
        o.fit = values.fit;
        dialog.m_pDevices = &OfferedDevices();
        const int result = static_cast<int>(dialog.DoModal());
        values.selectionOnly = o.outputRange == 1;
        values.copies = o.copies;
        values.rotated = o.rotated;
        values.pageFeedAtEnd = o.pageFeed;
        values.gapAfterPageFeed = o.gap;
        values.preFeed = o.preFeed;
        values.originMode = o.origin;
        values.outputToFile = o.outputToFile;
        values.useOperationPanelZ0 = o.useOperationPanel;
        values.tile = o.tile;
        values.fit = o.fit;
        values.deviceListChanged = dialog.m_bSetupChanged;
        return result;
    }
    void StoreCustomColours() override {}
    void DeviceListChanged() override
    {
        if (Doc())
            Doc()->SetModifiedFlag(TRUE);
    }
    void CopyCurrentDeviceToDocument() override {}
    void MakeCurrentDeviceTheViewsDevice() override { m_view.SetOutputDevice(GetDeviceList().GetCurrentDevice()); }
    BOOL CropMarksRefused() override { return FALSE; }
    int RunOutputJob(int fixedFill, int keepDatumMode) override
    {
        // The drawing file keeps these; the job reads them back from there.
        if (COrlaDoc* doc = Doc()) {
            const COutputOptions& o = m_view.OutputOptions();
            CDocOutputOptions& stored = doc->m_outputOptions;
            stored.m_outputRange = o.selectionOnly ? 1 : 0;
            stored.m_outputCopies = o.copies;
            stored.m_pageFeed = o.pageFeedAtEnd ? 1 : 0;
            stored.m_pageFeedGap = o.gapAfterPageFeed;
            stored.m_preFeed = o.preFeed ? 1 : 0;
        }
        return m_view.RunOutputJob(fixedFill, keepDatumMode);
    }
    void SetOutputRunning(BOOL running) override { m_view.SetOutputRunning(running); }

private:
    COrlaDoc* Doc() { return m_view.GetDocument(); }
    COrlaView& m_view;
};

}  // namespace

void COrlaView::OnCNCOutput()
{
    CViewCncOutputSite site(*this);
    CCncOutputCommand(site, m_outputOptions).OnCNCOutput();
}

int COrlaView::RunCNCOutput()
{
    CViewCncOutputSite site(*this);
    return CCncOutputCommand(site, m_outputOptions).RunCNCOutput();
}
