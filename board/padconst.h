#pragma once
// Constants of the pad: its kinds with their names, the size names, the stored schema and the
// default sizes in inches as the board editions think of them.
#include "platform/base/wintypes.h"
#include "shapes/core/shapeids.h"

inline constexpr WORD kPadSchema = 1;

enum PadKind : int {
    kPadCircular = 0,
    kPadEllipse = 1,
    kPadSquare = 2,
    kPadRoundRect = 3,
    kPadRect = 4,
    kPadEdgeConnector = 5,
};
inline constexpr int kPadKindCount = 6;

// Names of the kinds, in kind order.
inline constexpr UINT IDS_PAD_KIND_FIRST = 18384;

// Size names. 0 stands for a name the user typed.
enum PadSizeNameId : UINT {
    IDS_PAD_SIZE_USER = 0,
    IDS_PAD_SIZE_CUSTOM = 18421,
};

inline constexpr double kMmPerInch = 25.4;
// A new pad: 0.15 inch, a 1 mm hole, red on the solder side.
inline constexpr double kPadDefaultSize = 0.15 * kMmPerInch;
inline constexpr double kPadDefaultHole = 1.0;
inline constexpr COLORREF kPadDefaultColour = RGB(255, 0, 0);
// Oblong kinds: 0.15 by 0.075 inch with a 0.8 mm hole.
inline constexpr double kPadOblongLength = 0.15 * kMmPerInch;
inline constexpr double kPadOblongWidth = 0.075 * kMmPerInch;
inline constexpr double kPadOblongHole = 0.8;
// Edge connector fingers: 0.3 by 0.06 inch, not drilled.
inline constexpr double kPadEdgeLength = 0.3 * kMmPerInch;
inline constexpr double kPadEdgeWidth = 0.06 * kMmPerInch;

// Board making: a plotted hole is marked by a circle of this radius; a milled hole this close to
// the slot drill is a plunge; a hole path that the pad's sizes would not hold is kept this far
// inside them.
inline constexpr double kPadPlotHoleMarkRadius = 0.4;
inline constexpr double kPadPlungeTolerance = 1e-6;
inline constexpr double kPadHolePathInset = 0.01;

// Corner radii of the rectangular kinds as fractions of the smaller side.
inline constexpr double kPadRoundRectCorner = 0.25;
inline constexpr double kPadRectCorner = 0.125;

// At the oldest save level a pad is stored as its outline path. Without an outline it writes
// an empty path in that level's path layout: schema, two fixed bytes, an empty segment list.
inline constexpr WORD kSaveAsFirstPadRecord = 1;
inline constexpr WORD kOldPathSchema = 2;
inline constexpr BYTE kOldPathFixedByte = 1;
