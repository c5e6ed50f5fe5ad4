#pragma once
#include "shapes/core/shapeconst.h"
// Record versions and fixed values of the settings records. Each writer picks its version by
// the save level (index 0, 1, 2); each reader accepts every version up to the newest.
#include <array>

#include "platform/base/wintypes.h"

// ---- sheet presets
inline constexpr std::array<WORD, 3> kShPresetVersionByLevel = {2, 4, 6};
inline constexpr WORD kShPresetVersionFirst = 1;
inline constexpr WORD kShPresetVersionFlags = 2;           // orientation and preset flag
inline constexpr WORD kShPresetVersionMetric = 3;          // the metric word
inline constexpr WORD kShPresetVersionLastOldNames = 3;    // old device names are replaced
inline constexpr WORD kShPresetVersionMarks = 5;           // registration marks and rotary
inline constexpr WORD kShPresetVersionDeviceOption = 6;
inline constexpr WORD kShPresetVersionNewest = 6;

inline constexpr const char* kSheetIsoA3Short = "ISO A3";
inline constexpr double kSheetIsoA3Width = 420.0;
inline constexpr double kSheetIsoA3Height = 297.0;
inline constexpr double kBoardSheetWidth = 101.6;
inline constexpr double kBoardSheetHeight = 76.2;
inline constexpr const char* kDeviceSheetName = "General HPGL plotter";
inline constexpr const char* kDefaultSheetA4 = "ISO A4 (297mm x 210mm)";
inline constexpr const char* kDefaultSheetA3 = "ISO A3 (420mm x 297mm)";
inline constexpr double kRegMarkSize = 10.0;
inline constexpr double kRegMarkLineWidth = 0.5;
inline constexpr double kRotaryDiameter = 50.0;
inline constexpr double kRotaryStart = 120.0;
inline constexpr double kRotaryWidth = 50.0;
inline constexpr double kRotaryCirc = 157.079632675;   // 50 x 3.1415926535
inline constexpr double kRotaryAngle = 360.0;

// ---- drawing scales
inline constexpr WORD kScaleVersion = 1;
inline constexpr WORD kScaleListVersion = 1;

// ---- list block size of the owning preset and scale lists
inline constexpr int kSettingsListBlockSize = 10;

// ---- the program's constant of pi and its degree conversion, as the stored values use them
inline constexpr double kSettingsPi = 3.1415926535;
inline constexpr double DegToRad(double degrees) { return degrees * kSettingsPi / 180.0; }

// ---- display settings
inline constexpr WORD kDisplayVersionNewest = 21;
inline constexpr WORD kDisplayVersionNoClipMethod = 20;   // written by the drawing edition
inline constexpr WORD kDisplayVersionFirst = 1;
inline constexpr WORD kDisplayVersionSecond = 2;          // most marquee and redraw fields
inline constexpr WORD kDisplayVersionSpare1 = 3;          // the first spare option is real
inline constexpr WORD kDisplayVersionSinglePointColour = 4;
inline constexpr WORD kDisplayVersionPasteGrouping = 5;
inline constexpr WORD kDisplayVersionOriginHandle = 6;    // also boundary fill and force lock
inline constexpr WORD kDisplayVersionThinGrey = 7;
inline constexpr WORD kDisplayVersionTightness = 8;       // also the old construction flag
inline constexpr WORD kDisplayVersionBoardColours = 9;
inline constexpr WORD kDisplayVersionMetaWidePaths = 10;
inline constexpr WORD kDisplayVersionBitmapModes = 11;
inline constexpr WORD kDisplayVersionLoadOption = 12;     // and the bitmap limits
inline constexpr WORD kDisplayVersionBasicModes = 13;
inline constexpr WORD kDisplayVersionMarkers = 14;        // clip paths and construction points
inline constexpr WORD kDisplayVersionBothModes = 15;
inline constexpr WORD kDisplayVersionBackdropBrush = 16;  // and the character frame colours
inline constexpr WORD kDisplayVersionOutputModes = 17;
inline constexpr WORD kDisplayVersionClipFormats = 18;    // and the cursor fill colour
inline constexpr WORD kDisplayVersionBitmapLimits = 19;
inline constexpr WORD kDisplayVersionSpareWords = 20;
inline constexpr DWORD kOldBackdropDefault = 0xFFFF80;     // a stored colour that meant the preset
inline constexpr double kOldTightness = 0.01;
inline constexpr BYTE kPrintKeepTextOff = 0x10;            // in the printer's packed byte
inline constexpr BYTE kPrintWidePathsMask = 0x0F;
inline constexpr int kCursorSmallExtent = 5;
inline constexpr int kCursorLargeExtent = 15;

// ---- drawing settings
inline constexpr std::array<WORD, 3> kDrawSetVersionByLevel = {4, 6, 7};
inline constexpr WORD kDrawSetVersionFirst = 1;
inline constexpr WORD kDrawSetVersionColours = 2;       // custom colours, radial lines only
inline constexpr WORD kDrawSetVersionOrigin = 3;
inline constexpr WORD kDrawSetVersionViewFlags = 4;     // view flags, locks, radial lock
inline constexpr WORD kDrawSetVersionShowStep = 5;      // show step and the two reserved values
inline constexpr WORD kDrawSetVersionDeviceSheet = 6;   // layout source and device sheet
inline constexpr WORD kDrawSetVersionNewest = 7;
inline constexpr int kCustomColourCount = 16;
inline constexpr COLORREF kFreeCustomColour = 0xFFFFFF;
inline constexpr int kGridMinDensityDefault = 4;
inline constexpr int kGridMinDensityOldDefault = 8;     // early releases' default, read as 4
inline constexpr double kXAxisIsometricDeg = 30.0;
inline constexpr double kXAxisIsometricRad = 0.5235987755833333;
inline constexpr double kYAxisDeg = 90.0;
inline constexpr double kYAxisRad = 1.57079632675;
inline constexpr COLORREF kIsometricGridColour = 0xC0C0C0;

// Grid dialog templates that decide what the grid settings may hold.
enum GridDialogTemplate : int {
    kGridDlgTwoKinds = 18289,         // orthogonal or isometric only
    kGridDlgTwoKindsFixed = 18394,    // the same, with the edition's spacings
    kGridDlgPlain = 18290,            // orthogonal, appearance fixed
    kGridDlgGridAndStep = 18410,      // "Grid and Step Settings": orthogonal
};

// ---- tool variables
inline constexpr std::array<WORD, 3> kDrawVarVersionByLevel = {14, 18, 31};
inline constexpr WORD kDrawVarVersionNewest = 31;
inline constexpr int kDimAngleUnitOld = 30054;       // an angle unit of early releases
inline constexpr int kDimAngleUnitDegrees = 30051;
inline constexpr int kDimLengthUnitMm = 30032;
inline constexpr int kDimPrecisionHundredths = 30002;
inline constexpr int kDimPrecisionUnits = 30000;
inline constexpr int kObsoleteLayerWritten = 32516;
inline constexpr double kShearLimit = 85.0;
// Layer ids the tool variables keep or correct: the shape model's predefined ids, so that the
// settings and the shapes can be used side by side.
inline constexpr int kLayerFirstOrdinary = 1;
