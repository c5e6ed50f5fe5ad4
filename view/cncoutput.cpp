#include "view/cncoutput.h"

#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "view/outputjobids.h"

void CCncOutputCommand::OnCNCOutput()
{
    if (!m_site.IsCommandAvailable(ID_FILE_CNC_OUTPUT))
        return;
    m_site.EndTool();
    m_site.StartCommand(ID_FILE_CNC_OUTPUT);
    try {
        RunCNCOutput();
    } catch (const CException&) {
        // The operator cancelled the Z datum question: that is an answer, not a failure.
    }
    m_site.EndTool();
    m_site.SetOutputRunning(FALSE);
}

int CCncOutputCommand::RunCNCOutput()
{
    m_site.ReadPrinterSetupIfPending();
    m_site.ClearEscapeState();
    m_site.SetOutputRunning(TRUE);

    COutputRunValues values;
    values.copies = m_options.copies;
    values.pageFeedAtEnd = m_options.pageFeedAtEnd;
    values.gapAfterPageFeed = m_options.gapAfterPageFeed;
    values.preFeed = m_options.preFeed;
    values.originMode = m_options.originMode;
    values.rotated = m_site.InitialRotation(m_options.rotated);
    values.tile = m_options.tile;
    values.fit = m_options.fit;
    values.outputToFile = m_options.outputToFile;
    values.useOperationPanelZ0 = m_options.useOperationPanelZ0;
    values.selectionOnly = m_site.HasSelection();

    const int answer = m_site.RunOutputDialog(values);
    m_site.StoreCustomColours();
    if (values.deviceListChanged)
        m_site.DeviceListChanged();
    if (answer != IDOK) {
        m_site.CopyCurrentDeviceToDocument();
        return 0;
    }
    m_options.copies = values.copies;
    m_options.pageFeedAtEnd = values.pageFeedAtEnd;
    m_options.gapAfterPageFeed = values.gapAfterPageFeed;
    m_options.preFeed = values.preFeed;
    m_options.originMode = values.originMode;
    m_options.rotated = values.rotated;
    m_options.tile = values.tile;
    m_options.fit = values.fit;
    m_options.outputToFile = values.outputToFile;
    m_options.useOperationPanelZ0 = values.useOperationPanelZ0;
    m_options.selectionOnly = values.selectionOnly;
    m_site.CopyCurrentDeviceToDocument();
    m_site.MakeCurrentDeviceTheViewsDevice();
    if (m_site.CropMarksRefused())
        return 0;
    return m_site.RunOutputJob(0, 0);
}
