#pragma once
// Constants of the text shape, its character style and the font description: stored schemas,
// text kinds, the option values of the layout settings and the limits of the style values.
#include "platform/base/wintypes.h"

// Stored schemas. Text and character style write the newer of two layouts by save level.
inline constexpr WORD kTextSchemaFirst = 1;
inline constexpr WORD kTextSchemaWithStyle = 2;        // the style as a whole character record
inline constexpr WORD kTextSchemaTypeCoded = 3;        // path and envelope by type code
inline constexpr WORD kTextSchemaCombined = 4;         // combined outline flag
inline constexpr WORD kTextSchemaLast = kTextSchemaCombined;

inline constexpr WORD kCharSchemaFirst = 1;
inline constexpr WORD kCharSchemaFlipped = 2;          // flipped byte
inline constexpr WORD kCharSchemaOptions = 3;          // option bytes, vector font, shadow
inline constexpr WORD kCharSchemaFillColour = 4;       // individual fill colour
inline constexpr WORD kCharSchemaLast = kCharSchemaFillColour;

inline constexpr WORD kLogFontSchemaWords = 1;         // 16-bit numbers, byte face name
inline constexpr WORD kLogFontSchemaCurrent = 2;       // 32-bit numbers, word face name

// Text kinds.
enum TextKind : int {
    kTextLinear = 0,
    kTextEnveloped = 1,
    kTextOnPath = 2,
};

// Alignment of the lines.
enum TextAlignment : int {
    kAlignLeft = 0,
    kAlignCentred = 1,
    kAlignRight = 2,
    kAlignJustified = 3,
};

// Along a path.
inline constexpr int kPathTypeOrientate = 0;
inline constexpr int kPathTypeVerticalSlant = 1;
inline constexpr int kPathTypeHorizontalSlant = 2;
inline constexpr int kPathTypeNoOrientation = 3;
inline constexpr int kPathFitActual = 0;
inline constexpr int kPathFitCharSpacing = 1;
inline constexpr int kPathFitAspect = 2;
inline constexpr int kPathFitHeight = 3;
inline constexpr int kPathPositionAbove = 0;
inline constexpr int kPathPositionCentred = 1;
inline constexpr int kPathPositionBelow = 2;

// Character placement of a character that follows no path.
inline constexpr int kPlacementFree = -1;
inline constexpr int kPlacementOrientate = 0;
inline constexpr int kPlacementVerticalSlant = 1;
inline constexpr int kPlacementHorizontalSlant = 2;
inline constexpr int kPlacementUpright = 3;
inline constexpr int kFitNone = -1;

// Style defaults and limits.
inline constexpr double kStyleHeightPlain = 20.0;      // without the application's height
inline constexpr double kDimensionTextHeightPlain = 5.0;
inline constexpr double kStyleMinMagnitude = 0.01;
inline constexpr double kStyleMaxMagnitude = 99999.0;
inline constexpr double kSlantLimit = 85.0;
inline constexpr double kShadowOffsetX = 5.0;           // per cent of the height
inline constexpr double kShadowOffsetY = -5.0;
inline constexpr double kDefaultSpaceWidth = 12.0;
inline constexpr COLORREF kIndividualFillColourDefault = 0xFFFFFF;
// The character a style is measured with.
inline constexpr int kMeasureCharacter = 'M';

// Shadow directions by the signs of the offset.
enum ShadowDirection : int {
    kShadowRightDown = 0,
    kShadowRightUp = 1,
    kShadowLeftUp = 2,
    kShadowLeftDown = 3,
};

// The generated characters of a text are held in blocks of this many.
inline constexpr int kTextCharacterBlock = 100;

// The reduced text settings dialog of some editions.
inline constexpr int kReducedTextDialogId = 20253;
// The shared-folder suffix of vector font names: " (" + this string + ")".
inline constexpr UINT IDS_SHARED_FONT = 752;
