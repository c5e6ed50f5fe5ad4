#pragma once
// Constants of the fill family: fill kinds as stored in every drawing and fill file, record
// schemas of pens, brushes and fill objects, and the default values they reset to.
#include "platform/base/wintypes.h"

// The kind word of a brush.
enum FillKind : int {
    kFillNone = 0,
    kFillSolid = 1,
    kFillHatch = 2,
    kFillGraduated = 3,
    kFillTexture = 4,
    kFillPattern = 5,
    kFillScreenHatch = 6,
    kFillKindLast = kFillScreenHatch,
};

// Pen line-type ids with a fixed meaning; every other positive id names a line type of the
// drawing's list.
enum PenStyle : int {
    kPenStyleNone = 0,
    kPenStylePlain = 1,
    kPenStyleFromLayer = -1,   // the layer pen's line type stands in
    kPenStyleSpecial = -2,     // the special pen's line type stands in
};

// First option byte values that take the colour from elsewhere.
enum PenColourMarker : BYTE {
    kPenColourFromLayer = 1,
    kPenColourSpecial = 2,
};

// Record schemas.
inline constexpr WORD kPenSchemaFirst = 1;
inline constexpr WORD kPenSchemaWidthBeforePitch = 2;
inline constexpr WORD kPenSchemaCurrent = 3;

inline constexpr WORD kBrushSchemaFirst = 1;
inline constexpr WORD kBrushSchemaInlineNoOptionD = 2;
inline constexpr WORD kBrushSchemaInline = 3;         // written at save levels 0 and 1
inline constexpr WORD kBrushSchemaObjectsNoPattern = 4;
inline constexpr WORD kBrushSchemaCurrent = 5;        // written at save levels 2 and 3

inline constexpr WORD kFillVarSchema = 1;
inline constexpr WORD kSolidFillSchema = 1;
inline constexpr WORD kScreenHatchSchema = 1;
inline constexpr WORD kHatchSchemaNoToolLift = 1;
inline constexpr WORD kHatchSchemaCurrent = 2;

// Defaults.
inline constexpr double kDefaultPenPitch = 10.0;
inline constexpr COLORREF kDefaultScreenHatchColour = 0xC0C0C0;
inline constexpr double kDefaultHatchSpacing = 5.0;
inline constexpr double kDefaultHatchSampleWidth = 40.0;
inline constexpr double kDefaultHatchAngle = 45.0;
// Older readers know only solid and hatch: the fills they cannot show are written as this.
inline constexpr COLORREF kSubstituteSolidColour = 0x808080;

// Pure white drawn in rubber-band (XOR) mode would vanish; it is drawn black instead.
inline constexpr COLORREF kWhite = 0xFFFFFF;

// Widths and factors closer to zero than this count as zero.
inline constexpr double kFillTolerance = 1e-6;
