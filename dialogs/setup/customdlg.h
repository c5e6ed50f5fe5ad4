#pragma once
// Customisation (advanced settings): the information text height, where help messages show,
// the tool bar and the size of the tool-box icons, the cursor colours, the computer speed, the
// clipping method, and for each output (screen, printer driver, metafile export, CNC) how it
// renders and how tightly it follows curves. The caller copies the values in and back after OK.
#include <array>

#include "dialogs/setup/colouroptionsdlg.h"

enum CustomDialogId : UINT {
    kCustomBoardTemplate = 20284,    // "Customisation", the board edition's
    kCustomMillTemplate = 20315,     // the mill edition's, with the same controls
    kCustomPrompt = 33373,
    kCtlCustomInfoHeight = 1128,
    kCtlCustomHelpOff = 108,
    kCtlCustomHelpTitle = 109,
    kCtlCustomHelpBottom = 110,
    kCtlCustomToolBar = 117,
    kCtlCustomIconsSmall = 1122,
    kCtlCustomIconsLarge = 1123,
    kCtlCustomSlow = 1092,
    kCtlCustomFast = 1093,
    kCtlCustomTrim = 4638,
    kCtlCustomMask = 4639,
    kCtlCustomMatchColour = 305,
    kCtlCustomFixedColour = 304,
    kCtlCustomColour = 301,
    kCtlCustomColourSwatch = 302,
    kCtlCustomFillColour = 306,
    kCtlCustomFillSwatch = 309,
    kCtlCustomPrinterArcs = 1129,
    kCtlCustomPrinterWidePaths = 1135,
    kCtlCustomExplodeText = 4641,
    kCtlCustomMetaArcs = 1130,
    kCtlCustomMetaWidePaths = 1136,
    kCtlCustomMetaEndPoints = 1131,
    kCtlCustomMetaTightness = 1134,
    kCtlCustomPrinterTightness = 1142,
    kCtlCustomCncTightness = 1139,
    kCtlCustomDefaults = 852,
};

// The mode lists: screen, printer, metafile; each vector, bitmap, graduated, pattern.
inline constexpr std::array<std::array<UINT, 4>, 3> kCustomModeLists{{
    {4519, 4520, 4525, 4526},
    {4521, 4522, 4527, 4528},
    {4523, 4524, 4529, 4530},
}};

struct CCustomValues {
    int infoHeight = 14;        // pixels
    int helpPlace = 2;          // 0 off, 1 on the title bar, 2 at the bottom
    int toolBar = 1;
    int largeIcons = 0;
    int fast = 1;               // the computer: 0 slow, 1 fast
    int clipMask = 0;           // 0 trim, 1 mask
    int cursorColourMode = 0;   // 0 match the drawing colour, 1 fixed
    // The cursor colour and fill colour.
    std::array<COLORREF, 2> colours{RGB(0, 0, 0), RGB(192, 192, 192)};
    // The list indices of kCustomModeLists.
    std::array<std::array<int, 4>, 3> modes{};
    int printerArcs = 0;
    int printerWidePaths = 0;
    int explodeText = 0;
    int metaArcs = 1;
    int metaWidePaths = 1;
    int metaEndPoints = 0;
    double metaTightness = 0.01;      // mm
    double printerTightness = 0.01;
    double cncTightness = 0.01;
};

class CCustomDlg : public CColourOptionsDlg {
    DECLARE_DYNAMIC(CCustomDlg)
public:
    explicit CCustomDlg(UINT templateId = kCustomBoardTemplate, CWnd* parent = nullptr);

    void OnOK() override;

    CCustomValues Values;
    // What Set Defaults shows; the clipping method and "Add end points" stay as they are.
    CCustomValues Defaults;

protected:
    void FillLists() override;
    void ShowValues(bool defaults) override;

private:
    void ShowTightness(UINT id, double mm);
    BOOL ReadTightness(UINT id, double& mm);
    // The values last shown: the tightness texts left alone keep them exactly.
    CCustomValues m_shown;
};
