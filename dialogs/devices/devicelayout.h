#pragma once
// The drawing's device layout record as the output and device dialogs carry it.
#include "platform/base/cstring.h"

class CODevice;

// A dialog's copy of the drawing's board layout record: the sheet a device lays out. When
// another device is chosen the dialog lays the sheet out again for it, and the command takes
// the record back into the drawing.
struct COutputLayout {
    int kind = 3;             // 1 set for a CNC device, 3 user defined
    CString name;             // the device the sheet was laid out for
    double width = 0.0, height = 0.0;
    double guideWidth = 0.0, guideHeight = 0.0;
    double guideX = 0.0, guideY = 0.0;
    BOOL rotated = FALSE;
    BOOL turnedOrigin = FALSE;
    BOOL useMarks = FALSE;
    int markKind = 0;
    double markApartX = 0.0, markApartY = 0.0;
    double markOffsetX = 0.0, markOffsetY = 0.0;
    double markSize = 0.0, markLineWidth = 0.0;
};

// Lays the record out for the device.
void LayOutForDevice(CODevice& device, COutputLayout& layout);
