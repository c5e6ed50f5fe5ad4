#pragma once
// The double line's settings, its record words and the numbers its outline is built with.
#include "platform/base/wintypes.h"

// Where the band lies, seen along the centre path.
enum DblLinePlacement : int {
    kDblPlaceCentred = 0,
    kDblPlaceRight = 1,
    kDblPlaceLeft = 2,
};

// The corner type is handed to the contour as its corner style.
enum DblLineCorner : int {
    kDblCornerRound = 0,
    kDblCornerMitred = 1,
};

enum DblLineCap : int {
    kDblCapNone = 0,
    kDblCapButt = 1,
    kDblCapRound = 2,
    kDblCapSquare = 3,
    kDblCapTriangle = 4,
};
inline constexpr int kDblCapLast = kDblCapTriangle;

inline constexpr UINT kDblLineClassSchema = 1;
inline constexpr WORD kDblLineSchema = 1;

inline constexpr double kDblDefaultWidth = 5.0;

// A quarter turn, as the cap geometry takes it.
inline constexpr double kDblQuarterTurn = 1.57079632675;
// A joined rebuild trims the extra corner pieces only past this turn at the junction.
inline constexpr double kDblSharpTurn = 3.1415936535;
// Pens narrower than this are drawn by the device.
inline constexpr double kDblThinPen = 1e-6;

// The nine settings a double line is built with; the tool variables and the dialog exchange them
// in this form.
struct CDblLineSettings {
    int placement = kDblPlaceCentred;
    double width = kDblDefaultWidth;
    int corner = kDblCornerMitred;
    int startCap = kDblCapButt;
    double startCapWidth = kDblDefaultWidth;
    double startCapHeight = kDblDefaultWidth;
    int endCap = kDblCapButt;
    double endCapWidth = kDblDefaultWidth;
    double endCapHeight = kDblDefaultWidth;
};
