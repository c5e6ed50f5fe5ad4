#pragma once
// What the path's contour entries share: the runs of a path handed to the engine with their
// segments' own offset pieces, and the engine's chains made into a new path.
#include <vector>

#include "platform/base/wintypes.h"
#include "shapes/compound/contour_offset.h"

class CPath;
class CIntersectParams;

namespace contour {

struct Source {
    std::vector<Elem> elems;
    std::vector<Run> runs;
    bool curved = false;
};

// Adds the path's segments as runs (a new run wherever a segment does not start at the end of
// the one before, and for every whole circle); each segment's offset piece at the distance comes
// from the segment itself, or from its chord when it has none. closed marks the runs whose ends
// meet as closed.
void AddRuns(CPath& path, double distance, BOOL addHalfPen, CIntersectParams* sense, bool closed, Source* out);

// Twice the signed area of the path's elements (positive anticlockwise); 0 for an open path.
double SignedArea(CPath& path, CIntersectParams* params);

// Runs the engine and makes its chains into a new path with the owner's pen and brush on the
// layer (the owner's for -1); null when nothing came out or the abort poll stopped it.
// *failed is set when memory ran out.
CPath* OffsetToPath(const CPath& owner, Source& source, double distance, int cornerStyle, bool cleanup, int layer,
                    int abortMode, int* abortFlag, bool* failed);

} // namespace contour
