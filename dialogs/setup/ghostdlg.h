#pragma once
// Silhouette Settings: whether Make Silhouette replaces the selected objects by their
// silhouettes or repeats them beside a silhouette, and the two colours of the silhouette. The
// caller copies the values in and back after OK.
#include "dialogs/setup/colouroptionsdlg.h"
#include "dialogs/setup/ghostvalues.h"

enum GhostDialogId : UINT {
    kGhostTemplate = 4128,          // "Silhouette Settings"
    kGhostPrompt = 781,             // "Choose colours for silhouette"
    kCtlGhostReplace = 595,
    kCtlGhostRepeat = 596,
    kCtlGhostForeground = 4527,     // "Foreground Colour..."
    kCtlGhostForegroundSwatch = 4529,
    kCtlGhostBackground = 18238,    // "Background Colour..."
    kCtlGhostBackgroundSwatch = 18243,
    kCtlGhostDefaults = 852,
};

class CGhostDlg : public CColourOptionsDlg {
    DECLARE_DYNAMIC(CGhostDlg)
public:
    explicit CGhostDlg(CWnd* parent = nullptr);

    void OnOK() override;

    CGhostValues Values;

protected:
    void ShowValues(bool defaults) override;
};
