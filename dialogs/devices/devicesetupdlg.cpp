/*
 * Switches units and loads or saves set-up files, moving values between the controls and the
 * set-up copy through the derived dialog's StoreControls and LoadControls.
 */
#include "dialogs/devices/devicesetupdlg.h"

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/devicefields.h"
#include "foundation/units.h"
#include "output/odevice.h"

IMPLEMENT_DYNAMIC(CDeviceSetupDlg, CKVDialog)

CDeviceSetupDlg::CDeviceSetupDlg(UINT templateId, const CODevice& device, CWnd* parent)
    : CKVDialog(templateId, parent), m_device(device)
{
}

void CDeviceSetupDlg::OnUnits()
{
    CDeviceFields f(*this);
    const BOOL metric = f.IsChecked(kCtlMetric);
    // A bad value becomes 0 without a word.
    StoreControls(FALSE);
    // The change of unit must come after StoreControls, which still has to read the shown numbers
    // in the old unit; LoadControls then shows them in the new one.
    m_bMetric = metric;
    SetupUnits() = metric ? 1 : 0;
    f.Units().SelectDefaultFeedUnit(m_device.GetLanguage(), metric);
    LoadControls();
}

BOOL CDeviceSetupDlg::LoadSetupFile(int titleId, int extensionId, int filterId)
{
    const BOOL loaded = OnLoadPreset(titleId, extensionId, filterId);
    SetFocus();
    if (loaded) {
        CDeviceFields f(*this);
        // The feed unit has to be chosen before LoadControls shows the feeds.
        f.Units().SelectDefaultFeedUnit(m_device.GetLanguage(), SetupUnits() ? TRUE : FALSE);
        LoadControls();
    }
    return loaded;
}

void CDeviceSetupDlg::SaveSetupFile(int titleId, int extensionId, int filterId)
{
    if (!StoreControls(TRUE))
        return;
    OnSavePreset(titleId, extensionId, filterId);
    SetFocus();
}
