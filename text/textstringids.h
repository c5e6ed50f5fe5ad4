#pragma once
// Messages of the character fonts, glyph outlines and the text layout. They are returned as
// ids to the layout, which shows the first one at its end.
#include "foundation/stringids.h"
#include "shapes/core/shapeids.h"

enum TextMessageId : UINT {
    IDS_FONT_NOT_LINE_OR_QSPLINE = 20128,   // "Error!  Unexpected font format.  Not a line or q-spline"
    IDS_FONT_NOT_POLYGON = 20130,           // "Error! Unexpected font format.  Not a polygon."
    IDS_CREATE_FONT_FAILED = 20132,         // "Error!  CreateFontIndirect failed.  Unable to create font required."
    IDS_GLYPH_OUTLINE_FAILED = 20133,       // "Error!  GetGlyphOutline failed.  Unable to get character outline."
    IDS_ABC_WIDTHS_FAILED = 20134,          // "Error!  GetCharABCWidths failed. Possible error in font."
    IDS_GLOBAL_LOCK_FAILED = 20136,         // "Error!  GlobalLock failed.  Is hard disk full?"
    IDS_GLOBAL_ALLOC_FAILED = 20137,        // "Error!  GlobalAlloc failed.  Is hard disk full?"
    IDS_TEXT_METRICS_FAILED = 20138,        // "Error!  GetOutlineTextMetrics failed.  Possible error in font"
    IDS_NOT_A_VECTOR_FONT_FILE = 20258,     // "Not a Korvane Font file!"
    IDS_NO_VECTOR_FONT = 20259,             // "No Korvane Font has been loaded."
};
