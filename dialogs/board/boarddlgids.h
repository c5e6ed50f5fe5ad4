#pragma once
// Templates, controls, defaults and prompts of the board colour, turn-over and print option
// dialogs.
#include "foundation/promptids.h"
#include "platform/base/wintypes.h"

// ---- templates ----
inline constexpr UINT kTemplatePrintOptions = 2104;   // "PCB Print Options"
inline constexpr UINT kTemplateBoardColours = 2112;   // "PCB Colour Setup"
inline constexpr UINT kTemplateTurnOver = 2113;       // "Turn PCB Board Over"

// ---- board colours ----
// The four colours in the order the display settings keep them.
enum BoardColourIndex : int {
    kBoardColourSolder = 0,
    kBoardColourComponent = 1,
    kBoardColourBoth = 2,
    kBoardColourPadHole = 3,
    kBoardColourCount = 4,
};
inline constexpr UINT kCtlColourButtonFirst = 2106;   // "Solder side..." .. "Pad hole..."
inline constexpr UINT kCtlColourSwatchFirst = 2110;   // the swatch beside each button
inline constexpr UINT kCtlSetDefaults = 378;          // "Set Defaults"
inline constexpr COLORREF kDefaultBoardColours[kBoardColourCount] = {
    RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};

// ---- turn-over ----
inline constexpr UINT kCtlTurnOverPicture = 850;      // "IMPORTANT"

// ---- print options ----
inline constexpr UINT kCtlPrintCentre = 2215;         // "Centre"
inline constexpr UINT kCtlPrintGraphically = 2216;    // the first of the three print modes
inline constexpr UINT kCtlPrintSolderMask = 2217;
inline constexpr UINT kCtlPrintComponentMask = 2218;
inline constexpr UINT kCtlPrintScale = 226;           // the scale's combo, typed as text

// ---- prompts and messages ----
inline constexpr int kPromptTurnOver = 654;           // "Turn the PCB board over"
inline constexpr int kPromptBoardColours = 33444;     // "Set the colours of the board's sides and pad holes"
