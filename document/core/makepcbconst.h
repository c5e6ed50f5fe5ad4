#pragma once
// Constants of the board-making calculation: its messages, the output kinds of the board
// setups and the colours in which each side's tool paths, holes and profile are made.
#include "platform/base/wintypes.h"

// Messages and prompts.
enum MakePcbStringId : int {
    kStrMakingSolderSide = 469,
    kStrMakingComponentSide = 470,
    kStrAbortedByEsc = 1049,
    kStrOutlineWarning = 1112,
    kStrIsolationUnavailable = 65001,
};

// Production methods.
enum MakePcbMethod : int {
    kPcbSolderSideOnly = 0,
    kPcbComponentSideOnly = 1,
    kPcbDoubleSided = 2,
    kPcbLaminated = 3,
};
inline constexpr int kPcbSideSolder = 0;
inline constexpr int kPcbSideComponent = 1;

// What the board setup of the current device makes: a pen plot of filled copper, a cut outline,
// or a milled (engraved) board; none for a device without a board setup.
enum MakePcbOutputKind : int {
    kPcbOutputNone = -1,
    kPcbOutputPenPlot = 0,
    kPcbOutputCut = 1,
    kPcbOutputMill = 2,
};

inline constexpr int kMakePcbListBlock = 100;
// The isolation contour cleans up its own loops.
inline constexpr BOOL kMakePcbRemoveLoops = TRUE;
// The layout source whose centre line is the design area rather than the sheet.
inline constexpr int kMakePcbAreaLayoutSource = 1;

// Colours, indexed by side (solder, component).
inline constexpr COLORREF kPcbPathColourPlot = RGB(0, 0, 0);
inline constexpr COLORREF kPcbPathColourMill[2] = {RGB(255, 0, 0), RGB(0, 255, 0)};
inline constexpr COLORREF kPcbHoleColour[2] = {RGB(0, 0, 255), RGB(128, 0, 128)};
inline constexpr COLORREF kPcbDrillColour[2][4] = {
    {RGB(255, 0, 255), RGB(192, 220, 192), RGB(164, 200, 240), RGB(192, 192, 192)},
    {RGB(0, 255, 255), RGB(0, 128, 128), RGB(128, 128, 128), RGB(128, 128, 0)},
};
inline constexpr COLORREF kPcbHoleMillColour[2] = {RGB(255, 255, 0), RGB(0, 0, 128)};
inline constexpr COLORREF kPcbProfileColour[2] = {RGB(0, 0, 0), RGB(128, 0, 0)};
