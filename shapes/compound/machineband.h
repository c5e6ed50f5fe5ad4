#pragma once
// What a pen wider than an output device's own becomes: the band it sweeps, built as a double
// line and filled the device's way; and the closed outline a thick pen sweeps along a line, an
// arc, a circle or a single point, built into a path.
#include "platform/base/wintypes.h"

class CDrawParams;
class CShape;

// A plain pen wider than the output device's is drawn as the band it sweeps, in the device's
// narrow pen and the fill the driver makes of a solid area. FALSE leaves the shape to draw itself.
BOOL DrawWiderThanDevicePen(CShape& shape, CDrawParams* ctx);

// The path's segments become the outline of the source's stroke at the half width; FALSE when the
// path is not a path or the source is not one of the four kinds.
BOOL BuildStrokeOutlineInPath(CShape& path, const CShape& source, double halfWidth);
