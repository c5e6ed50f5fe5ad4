#pragma once
// The border styles of the sheet area and the design guide, as the view paints them round a
// device rectangle and the Drawing Area dialog shows them.
#include "platform/base/wintypes.h"

class CDC;

// What the border looks like; 0 is none.
enum BorderKind : int {
    kBorderFrame = 1,    // a frame on all four sides
    kBorderShadow = 2,   // a one-pixel outline with a drop shadow below and to the right
};

// A band of the width in pixels on every side (frame), or an outline with a band of the width to
// the right and below (shadow), in the colour; nothing for any other kind.
void DrawBorderStyle(CDC* dc, const RECT& r, int kind, int width, COLORREF colour);
