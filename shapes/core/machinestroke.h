#pragma once
// A pen wider than an output device's tool, on a line, an arc or a circle: the tool runs round the
// edge of the stroke and hatches the inside at the device's spacing, so that the machined stroke
// covers what the pen would.
#include "platform/base/wintypes.h"

class CDrawParams;
class CLineType;
class CShape;

// The width of the device's tool and its hatch spacing (both scaled), when the context writes to
// an output device that wants wide pens filled and the shape's pen is wider than the tool; FALSE
// otherwise. A device that gives no width has no tool to outline with.
BOOL ToolNarrowerThanPen(const CShape& shape, CDrawParams* ctx, double* toolWidth, double* spacing);

// Machines the shape's stroke as its outline, drawn in the tool (the shape's pen when plain or
// invisible, else the default pen in its colour, at the tool's width) half a tool inside the pen's
// edges, with the inside hatched at the angle and spacing; the device may change the hatch. FALSE
// when the outline could not be built: the caller then writes the centre line.
BOOL MachineStrokeOutline(CShape& shape, CDrawParams* ctx, CLineType* lineType, double toolWidth, double spacing,
                          double hatchAngle);
