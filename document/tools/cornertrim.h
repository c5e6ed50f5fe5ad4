#pragma once
// How a picked shape is cut back to the corner that Fillet and Chamfer make. The shape is left
// as it is; what takes its place goes to the caller's list. Lines are the shapes the corner
// tools pick; any other kind answers that the corner is not possible.
#include "shapes/core/shapelist.h"

class CArc;
class CShape;

// Which of the two picks a shape stands for: the first, the second, or both at once.
enum CornerPart : int { kCornerFirst = 0, kCornerSecond = 1, kCornerBoth = 2 };

// The line cut back to where the fillet arc meets it (its start when atArcStart, else its
// end): the part on the far side of that point from the arc, the longer one when the line
// runs on both sides. Null when no part of the line lies there.
class CLine;
CLine* TrimLineToFilletArc(const CLine& line, const CArc& arc, bool atArcStart);

// Adds the replacement of the holder for the fillet arc: the holder's pick or picks decide
// which end of the arc it meets. Answers the number of shapes added, -1 with *error set.
int TrimToFillet(const CShape& holder, const CShape* first, const CShape* second, int part, const CArc& arc,
                 CShapeList& out, int* error, int* absorbed);

// Adds the replacement of the holder for the chamfer: the working copy the chamfer corner cut
// for its pick (ghosts[0] for the first, ghosts[1] for the second; null when it was cut to
// nothing). Answers the number of shapes added, -1 with *error set.
int TrimToChamfer(const CShape& holder, const CShape* first, const CShape* second, int part,
                  CShape* const* ghosts, CShapeList& out, int* error, int* absorbed);
