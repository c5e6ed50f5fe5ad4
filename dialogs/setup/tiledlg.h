#pragma once
// Tile Size: the size of the pieces a device's output is cut into when the drawing is larger
// than the device's working area. The caller sets the size and reads it back after OK.
#include "shell/kvdialog.h"

enum TileDialogId : UINT {
    kTileTemplate = 325,          // "Tile Size"
    kTilePrompt = 457,            // "Set tile size required"
    kCtlTileWidth = 907,          // "Tile Width:" (Device X)
    kCtlTileHeight = 908,         // "Tile Height:" (Device Y)
};

class CTileDlg : public CKVDialog {
    DECLARE_DYNAMIC(CTileDlg)
public:
    explicit CTileDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double Width = 0.0;    // mm
    double Height = 0.0;

private:
    BOOL m_metric = TRUE;
};
