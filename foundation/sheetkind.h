#pragma once
// The kinds of sheet a drawing is laid out on. The document's sheet and the page the device
// code lays out are two views of one record, so they share one set of kinds.

// Layout choices (the sheet kind).
enum SheetKind : int {
    kSheetStandard = 0,     // "Standard size"
    kSheetDevice = 1,       // "Set for CNC device"
    kSheetPrinter = 2,      // "Match current printer"
    kSheetUser = 3,         // "User defined"
    kSheetFontDesign = 4,   // "Set for Font Design"
};
