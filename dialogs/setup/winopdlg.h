#pragma once
// Operation Setup: what the right button does, how tool dialogs appear, the boundary fill
// routine, clipboard formats, grouping on paste, the drawing windows, the grid lock, help
// messages, how each output renders vectors, bitmaps and fills, and the curve tightness of
// CNC, printer and metafile output. The caller copies the values in and back after OK.
#include <array>

#include "shell/kvdialog.h"

enum WinOpDialogControl : UINT {
    kWinOpTemplate = 20260,   // "Operation Setup"
    kCtlWinOpMaximize = 177,
    kCtlWinOpTile = 178,
    kCtlWinOpOneDrawing = 179,
    kCtlWinOpCursorSensitive = 228,
    kCtlWinOpAutoPopUp = 317,
    kCtlWinOpPermanent = 394,
    kCtlWinOpRightButton = 695,   // the first of three
    kCtlWinOpGroupOnPaste = 877,  // the first of three
    kCtlWinOpSetDefaults = 852,
    kCtlWinOpForceLock = 1057,
    kCtlWinOpBoundaryFill = 1077, // the first of three
    kCtlWinOpPrinterArcs = 1129,
    kCtlWinOpMetafileArcs = 1130,
    kCtlWinOpMetafileEndPoints = 1131,
    kCtlWinOpMetafileTightness = 1134,
    kCtlWinOpPrinterWidePaths = 1135,
    kCtlWinOpMetafileWidePaths = 1136,
    kCtlWinOpCncTightness = 1139,
    kCtlWinOpPrinterTightness = 1142,
    kCtlWinOpClipOnScreen = 4100,
    kCtlWinOpClipOnPrint = 4101,
    kCtlWinOpClipOnMetafile = 4102,
    kCtlWinOpRenderModes = 4519,  // six combos: screen, printer, metafile; vector then bitmap
    kCtlWinOpPrinterVector = 4521,
    kCtlWinOpMetafileVector = 4523,
    kCtlWinOpFillModes = 4525,    // eight combos
    kCtlWinOpExplodeText = 4641,
};

inline constexpr int kWinOpHelpContext = 33074;
inline constexpr int kWinOpRadioCount = 3;
// The clipboard format checks in member order: the two own formats, wmf, emf.
inline constexpr std::array<UINT, 4> kWinOpClipboardChecks{4533, 4534, 4536, 4535};

// The values the dialog edits, named as its members.
struct CWinOpValues {
    int m_maximizeNew = 0;
    int m_oneDrawingOnly = 0;
    int m_tileNew = 0;
    int m_cursorSensitive = 0;
    int m_rightButton = -1;
    int m_autoPopUp = 0;
    int m_permanentlyOnScreen = 1;
    int m_forceLock = 0;
    int m_boundaryFill = -1;
    int m_groupOnPaste = -1;
    int m_printerArcs = 0;
    int m_metafileArcs = 0;
    int m_metafileEndPoints = 0;
    CString m_metafileTightnessText;
    int m_printerWidePaths = 0;
    int m_metafileWidePaths = 0;
    double m_metafileTightness = 0.0;
    double m_printerTightness = 0.0;
    double m_cncTightness = 0.0;
    int m_metricUnits = 1;
    CString m_printerTightnessText;
    CString m_cncTightnessText;
    int m_clipOnScreen = 0;
    int m_clipOnPrint = 0;
    std::array<int, 6> m_renderModes{};
    int m_clipOnMetafile = 0;
    std::array<int, 8> m_fillModes{};
    std::array<int, 4> m_clipboardFormats{};
    int m_explodeText = 0;
};

class CWinOpDlg : public CKVDialog, public CWinOpValues {
    DECLARE_DYNAMIC(CWinOpDlg)
public:
    explicit CWinOpDlg(UINT templateId = kWinOpTemplate, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // What Set Defaults shows (the caller fills it from default display settings).
    CWinOpValues Defaults;

private:
    void FormatTightness();
    void WriteControls();
    void ReadControls();
    void ApplyEnableRules();
};
