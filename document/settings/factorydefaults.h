#pragma once
// The program-wide values that setup files carry and that Restore Factory Defaults puts
// back: the print and output offsets with the fine-line choice, and the lists of standard
// sheets and drawing scales that every document offers.
#include "platform/base/wintypes.h"

class CKVProgInfo;
class CScaleListD;
class CShPresetListD;

// How lines of no width are printed.
enum FineLineMode : int {
    kFineLineAsIs = 0,        // output as a fine line
    kFineLineThick = 1,       // replaced with a line of the replacement width
};

struct CSetupOptions {
    double printOffsetX = 0.0;   // mm
    double printOffsetY = 0.0;
    int fineLineMode = kFineLineAsIs;
    double fineLineWidth = 0.0;  // mm
    double outputOffsetX = 0.0;  // mm
    double outputOffsetY = 0.0;

    void SetFactory();
};

// The fine-line replacement width, mm; the edition profile keeps no width of its own, so
// every edition starts from this one.
inline constexpr double kFactoryFineLineWidth = 0.5;

// The application's records, shared by every document for the run.
CSetupOptions& SetupOptions();
CShPresetListD& StandardSheets();
CScaleListD& StandardScales();

// Rebuilds the standard sheet and scale lists and puts the setup options back to their
// factory values.
void ResetProgramSettings();
