#include "dialogs/devices/devicesetupdialogs.h"

#include "output/odevice.h"
#include "platform/ui/dialog.h"

int RunDrawingSetupDialog(CODevice& device, CUnits* units, CWnd* parent)
{
    switch (device.m_nKind) {
    default:
        return IDCANCEL;
    }
}
