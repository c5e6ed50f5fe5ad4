#pragma once
// What a document keeps for printing, plotting and milling: the stored output options, the
// values the print and device output read beyond them, the output device the drawing was set up
// for, and the working lists an output run fills (the shapes it made and the ones it refers to).
#include "document/core/docprintvalues.h"
#include "document/core/orladoc_file.h"
#include "output/odevice.h"
#include "shapes/core/shapelist.h"

struct CDocOutput {
    CDocOutputOptions options;
    // Shared by the views; see CDocPrintValues and CDeviceOutputValues.
    CDocPrintValues printValues;
    CDeviceOutputValues deviceValues;
    CODevice device;
    int pageOverflow = 0;        // the sheet is larger than the printer's paper
    // The make layers hold tool paths made for the current board settings.
    BOOL toolPathsValid = FALSE;
    // Emptied before every output run (COrlaDoc::ResetWorkLists).
    CShapeListD workShapes;
    CShapeList workRefs;
};
