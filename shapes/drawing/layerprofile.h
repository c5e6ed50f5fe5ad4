#pragma once
// What the layer rules need from the edition profile and the application: the shell fills one
// record at start-up and installs it, so that the shape model never reads shell headers.
#include "platform/base/wintypes.h"

struct CLayerProfile {
    int layerScheme = 1;             // 0 always shown and editable, 1 ordinary, 2 board, 3 print-and-cut
    BOOL protectCurrentLayer = FALSE;
    BOOL boardLayers = FALSE;        // the edition keeps the board layer set (new and loaded drawings)
    BOOL printAndCutLayers = FALSE;  // the edition keeps the print-and-cut layers
    BOOL makeLayersAsDrawing = FALSE;  // the application's make-layer setting
    // The colours of the three copper layers of a new board set: these, unless the application
    // has colours of its own (those the main frame's display record keeps), which it gives
    // through readDefaultColours at the moment the layers are made.
    COLORREF defaultColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    BOOL (*readDefaultColours)(COLORREF colours[3]) = nullptr;
};

// The colours of Solder Side, Component Side and Both Sides for layers made now.
void DefaultLayerColours(COLORREF colours[3]);

// The installed record (a default record when none is installed).
CLayerProfile& LayerProfile();
// Installs the application's record; nullptr goes back to the default record.
void InstallLayerProfile(CLayerProfile* profile);
