#pragma once
// The offset itself: the pieces of every segment on its right-hand side, joined at the corners,
// and (with the clean-up) cut at every crossing and sorted into what lies at the distance on the
// right side of the source and what does not.
#include <vector>

#include "shapes/compound/contour_geom.h"

namespace contour {

// One source segment: its elements (indices into the source list) and its offset piece (empty
// when the segment gave none).
struct SegOffset {
    int first = 0;
    int last = 0;
    std::vector<Elem> off;
};

struct Run {
    std::vector<SegOffset> segs;
    bool closed = false;
};

struct OffsetJob {
    double distance = 0.0;
    int cornerStyle = 0;      // 0 round, 1 square, other: none
    bool cleanup = false;     // cut at crossings, keep what lies at the distance on the right side
    bool sideTest = true;     // with the clean-up: drop pieces on the wrong side of the source
    double tolerance = 0.0;   // how much nearer than the distance a kept piece may come
    int abortMode = 0;
    int* abortFlag = nullptr;
};

// The result's chains: closed loops, then open chains.
struct OffsetResult {
    std::vector<std::vector<Elem>> loops;
    std::vector<std::vector<Elem>> open;
};

// False when the abort poll stopped it (the result is then incomplete).
bool OffsetRuns(const std::vector<Elem>& source, std::vector<Run>& runs, const OffsetJob& job, OffsetResult* result);

// The offset piece of an element on its right, made by the engine for whole circles and chords.
bool OffsetElem(const Elem& e, double d, std::vector<Elem>* out);

// Twice the signed area of a closed chain (positive anticlockwise).
double ChainArea(const std::vector<Elem>& chain);

} // namespace contour
