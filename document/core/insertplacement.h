#pragma once
// What placing inserted shapes needs to know of the document and the view the command came
// from: where the view looks, where the right button was released, the locks and spacings the
// offset is rounded to, the area a fitted insertion fills, and the coordinate origins.
#include "foundation/dpoint.h"
#include "foundation/drect.h"

class CDrawSet;

struct CInsertPlacement {
    bool hasVisible = false;
    CDRect visible;            // the view's visible area, drawing units
    CDPoint auxPoint;          // where the right mouse button was last released
    CDPoint origin;            // the drawing's coordinate origin
    CDPoint insertOrigin;      // the coordinate origin of the drawing file last merged
    bool gridLock = false;
    bool stepLock = false;
    double gridX = 0.0, gridY = 0.0;
    double stepX = 0.0, stepY = 0.0;
    const CDrawSet* skewedAxes = nullptr;   // the grid's axes when they are not at right angles
    CDRect fitTarget;          // the design guide, or the whole sheet without one
    double sheetHeight = 0.0;
    int pasteGrouping = 0;     // 0 group on pasting if not this program's format, 1 always, 2 never
    int foreignLayer = 0;      // the layer shapes of other programs arrive on
};
