#pragma once
// What the set-up dialogs of plotters, cutters and millers share: the device they set up, the
// units switch and the set-up files. Each edits its own copy of a set-up; the copy's unit
// (0 imperial, 1 metric) decides how lengths and feeds are shown.
#include "shell/kvdialog.h"

class CODevice;

class CDeviceSetupDlg : public CKVDialog {
    DECLARE_DYNAMIC(CDeviceSetupDlg)
public:
    CDeviceSetupDlg(UINT templateId, const CODevice& device, CWnd* parent);

    virtual void LoadControls() = 0;
    // Reads the controls into the set-up copy; with report the first bad value is reported
    // and the answer is FALSE at once, without it a bad value becomes 0 and the reading goes on.
    virtual BOOL StoreControls(BOOL report) = 0;

    // The values are read in the unit they are shown in, then shown again in the checked one.
    void OnUnits();

    const CODevice& Device() const { return m_device; }

protected:
    // The unit field of the set-up copy.
    virtual int& SetupUnits() = 0;
    // A set-up file through the file dialog; after a load the controls show it, with the feed
    // unit that suits the device in the loaded units. TRUE when a file was loaded.
    BOOL LoadSetupFile(int titleId, int extensionId, int filterId);
    // Only a set-up whose every value passes is saved.
    void SaveSetupFile(int titleId, int extensionId, int filterId);

    const CODevice& m_device;
    BOOL m_bMetric = TRUE;
};
