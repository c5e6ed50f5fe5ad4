#pragma once
// String-table ids of the output devices, their setups and the device catalogue.
#include "platform/base/wintypes.h"

enum OutputStringId : UINT {
    IDS_DENFORD_NOT_INITIALISED = 18034,   // "Denford millers could not be initialized. ... %1 ..."
    IDS_USER_DEVICE_NAME = 20097,          // "USER_DEVICE"
    IDS_NOT_PLOTTER_SETUP = 20189,         // "Not a plotter setup!"
    // The single-tool and the multi-tool miller setups refuse foreign records with two ids
    // that carry the same text; both are kept so that either can be reworded on its own.
    IDS_NOT_MILLER_SINGLE_SETUP = 20190,   // "Not an engraver/miller/router setup!"
    IDS_NOT_MILLER_MULTI_SETUP = 20191,    // "Not an engraver/miller/router setup!"
    IDS_START_FAILED_CODE = 20194,         // "WinExec failed.  Microsoft error code %1."
    IDS_NOT_PCB_ENGRAVE_SETUP = 20232,     // "Not a PCB engrave setup"
    IDS_NOT_PCB_PLOT_SETUP = 20233,        // "Not a PCB plot setup"
    IDS_DEVICE_TYPE_PLOTTER = 20800,       // "Pen/Cutter plotter"
    IDS_DEVICE_TYPE_MILLER = 20802,        // "Eng./Miller/Router"
    IDS_DEVICE_TYPE_LINK = 20803,          // "Drawing Data Link"
    IDS_CUTTER_TYPE_STANDARD = 20897,      // "Standard (09U)"
    IDS_CUTTER_TYPE_WIDE = 20898,          // "Wide (15U)"
    IDS_CUTTER_TYPE_FINE = 20899,          // "Fine (15B)"
    // The route captions of the output and device dialogs.
    IDS_ROUTE_PRINTER = 20893,             // "Through printer driver:"
    IDS_ROUTE_FILE = 20894,                // "To file"
    IDS_ROUTE_SOFTWARE = 20895,            // "To machine software"
    IDS_ROUTE_PORT = 20896,                // "Direct to port:"
};

// Dialog templates a device names for its datum prompt.
enum ZDatumDialogId : int {
    kZDatumDialogNone = 0,
    kZDatumDialogMaterialDatum = 20222,    // "Material Datum Point"
    kZDatumDialogToolSetPoint = 20226,     // "Tool Set Point"
    kZDatumDialogToolSetPointParked = 20228,
};
