#pragma once
// Fills realised as ordinary shapes: the hatch lines of a vector hatch, cut to the outline by
// one scan line each. Machining and plotter output, vector-fill drawing, locating inside a
// fill and Explode all work on these generated shapes rather than on the fill itself.
#include "platform/base/wintypes.h"

class CShape;
class CShapeList;
class CIntersectParams;

// Shapes thinner than this on either axis have no inside to hatch.
inline constexpr double kFillGeometryMinExtent = 1e-6;
// The last hatch offset still counts when the walk overshoots it by no more than this.
inline constexpr double kHatchEndAllowance = 1e-6;
// Bound on the lines of one hatch pass: a spacing tiny against the shape (or a broken one that
// slipped past the range test) must not walk for ever or exhaust memory.
inline constexpr long long kMaxHatchLinesPerPass = 1000000;
// Bound on the work of laying a shape's hatch, reckoned before any line is laid: each line is
// cut against the pieces of the shape's outline it meets (every piece, for a shape that is not
// a path). A hatch past it is finer, for the size and
// the pieces of its shape, than anything it could show; only a damaged drawing asks for one,
// and laying it would hold the program for minutes. Such a shape keeps its hatch fill and shows
// without its lines.
inline constexpr double kMaxHatchSteps = 2'000'000.0;
// A curved piece, against one hatch line, costs as many straight ones.
inline constexpr double kCurveHatchLineCost = 25.0;

// One family of parallel hatch lines: the line a·x + b·y + c = 0 for c from first to last by
// step (downwards when first is larger).
struct HatchFamily {
    double a = 0.0;
    double b = 1.0;
    double first = 0.0;
    double last = 0.0;
    double step = 0.0;
    // How many lines the walk visits (0 when there are none).
    long long Count() const;
    double OffsetAt(long long index) const;
};

// The line family of a hatch-filled shape for pass 0 (the hatch) or 1 (the crossing lines of a
// cross-hatch) over the shape's stored extent. FALSE when the shape has no hatch fill or the
// hatch yields no lines (zero or non-finite spacing, broken angle or origin).
BOOL GetHatchFamily(const CShape& shape, int pass, HatchFamily* out);

// Appends the hatch lines of a hatch-filled shape to out: straight lines in the hatch pen on the
// shape's layer, both families of a cross-hatch. A hatch that carries its own transform is
// built in the untransformed frame and the lines are put through the transform. Returns the
// number of lines added; nothing is added when the abort flag is (or becomes) set.
// maxSteps bounds the work (kMaxHatchSteps); machine output, which the user asked for and can
// stop with Escape, lays every hatch whatever it costs.
int BuildHatchLines(CShape* shape, CShapeList* out, CIntersectParams* filter, int abortMode, int* abortFlag,
                    double maxSteps = kMaxHatchSteps);
