#pragma once
// Workpiece Dimensions: the size of the material a mill cuts, which becomes the drawing's sheet.
// The caller sets the size and reads it back after OK.
#include "shell/kvdialog.h"

enum WorkpieceDialogId : UINT {
    kWorkpieceTemplate = 18328,     // "Workpiece Dimensions"
    kWorkpiecePrompt = 450,
    kCtlWorkpieceWidth = 18334,     // "Size:" X
    kCtlWorkpieceHeight = 18335,    // Y
};

// The smallest and largest workpiece, mm.
inline constexpr double kMinWorkpieceSize = 10;
inline constexpr double kMaxWorkpieceSize = 100000;

class CMillLayoutDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMillLayoutDlg)
public:
    explicit CMillLayoutDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    double Width = 0.0;    // mm
    double Height = 0.0;

private:
    BOOL m_metric = TRUE;
};
