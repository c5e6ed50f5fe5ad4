/*
 * Holds the one installed records implementation, unowned, which the display deleter calls to end
 * a frame's display record.
 */
#include "shell/framerecords.h"

namespace {
CFrameRecords* g_frameRecords = nullptr;
}

void InstallFrameRecords(CFrameRecords* records) { g_frameRecords = records; }
CFrameRecords* InstalledFrameRecords() { return g_frameRecords; }

void CFrameDisplayDelete::operator()(CDrawDisplay* display) const
{
    if (display != nullptr && g_frameRecords != nullptr)
        g_frameRecords->DeleteDisplay(display);
}
