#pragma once
// A drawing being merged into the document: the shapes read from the file, the coordinate origin
// they were drawn against, and the choices of the Insert command (group them, fit them to the
// sheet, where to place them). selectedOnly makes a save write the selection alone.
#include "foundation/dpoint.h"
#include "shapes/drawing/drawing.h"

struct CInsertState {
    CDrawing drawing;
    CDPoint origin;
    int group = 0;
    int fit = 0;
    int place = 0;
    int selectedOnly = 0;
};
