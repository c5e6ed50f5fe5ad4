#pragma once
// What drawing once per pen needs to know of the output device. The device and its plotter
// setup live above the drawing record, so the output side fills this in.
#include "platform/base/wintypes.h"

inline constexpr int kPerPenPenPlotter = 0;
inline constexpr int kPerPenCutter = 1;

struct CPerPenDevice {
    int kind = -1;            // device kind: pen plotter, cutter, or another
    int penToolFlag = 0;      // of the plotter setup
    int optionWord = -1;      // of the plotter setup
    BOOL penChange = FALSE;   // the plotter setup changes pens between passes
    int firstPen = 1;
    int lastPen = 1;

    // Pen plotters, and cutters that hold pens, draw a pass per pen when they change pens.
    BOOL DrawsPerPen() const
    {
        const bool holdsPens =
            kind == kPerPenPenPlotter || (kind == kPerPenCutter && (penToolFlag == 1 || optionWord == 0));
        return holdsPens && penChange;
    }
};
