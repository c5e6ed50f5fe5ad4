#pragma once
// Where a scan line (an infinite construction line) enters and leaves the inside of an outline.
// The shape's intersection with the line delivers raw hits, typed by the pieces' intersection
// routines; these routines sort them along the line, merge hits at one place, decide at each
// place whether the outline is crossed, and label the places alternately entry and exit.
// Hatch fills, the inside test of closed shapes and the centre-line construction build on them.
#include "foundation/dpointtypelist.h"
#include "foundation/lineequation.h"

class CShapeBrush;
class CShapeList;

// Labels written by the classification.
inline constexpr int kScanEntry = 14;   // the inside begins
inline constexpr int kScanExit = 15;    // the inside ends
// A single point hit: it does not cut an outline and is ignored.
inline constexpr int kScanSinglePoint = 13;

// Sorts the nodes ascending along the line: by x for lines within 45 degrees of the x axis,
// by y otherwise. Equal values keep their order.
void SortAlongLine(CDPointTypeListD& list, const CLineEquation& line);
// Replaces the raw hits by the labelled places; TRUE when any place remains.
BOOL ClassifyCrossings(CDPointTypeListD& list, const CLineEquation& line);
// For a hatch brush: one straight line per inside span, in the brush's hatch pen, on the layer,
// appended to out. Backward walks from the far end, so each segment runs the other way.
void MakeHatchSegments(CDPointTypeListD& list, CShapeList* out, const CLineEquation& line, int layerId,
                       const CShapeBrush& brush, BOOL backward);
// 1 inside, 0 outside, -1 on a place or when no place remains (0 for an empty list).
int LocatePoint(CDPointTypeListD& list, const CLineEquation& line, const CDPoint& point);
// 1 and the inside span that holds the point; 0 outside; -1 when no place remains.
int FindSpanAt(CDPointTypeListD& list, const CLineEquation& line, const CDPoint& point, CDPoint* spanStart,
               CDPoint* spanEnd);
// The coordinate along which the line's places are sorted.
double CoordinateAlong(const CLineEquation& line, const CDPoint& point);
