#pragma once
// Clipping a shape that is walked by one parameter (a line by distance, an arc or circle by the
// angle travelled, a curve by its Bezier parameter) by another shape's outline. The kinds give
// their parameter, their test point and their pieces; the steps they share live here: the abort
// protocol, the extent test, the crossings taken in order along the shape with near-coincident
// ones merged, the whole-shape answer when nothing crosses, and the path of kept pieces that
// ClipByShape turns into the results.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/dpoint.h"
#include "platform/base/wintypes.h"

class CIntersectParams;
class CShape;
class CShapeList;
class CTransformParams;

// The flags of CShape::ClipPieces.
constexpr int kClipKeepOutside = 1;  // keep the pieces outside the clip shape, not those inside
constexpr int kClipGroupResults = 2; // a path and its area go out as one group

struct ClipCut {
    double at = 0.0; // the shape's own parameter of the crossing
    CDPoint point;
};

struct ClipWalk {
    // The parameter of a crossing point on the shape.
    std::function<double(const CDPoint&)> parameterOf;
    // The point that decides whether the piece between two cuts is kept.
    std::function<CDPoint(const ClipCut& from, const ClipCut& to)> testPoint;
    // A new piece between two cuts with the shape's pen and layer and no fill; null on failure.
    std::function<CShape*(const ClipCut& from, const ClipCut& to)> makePiece;
    ClipCut first; // the start of the walk
    ClipCut last;  // its end
};

// Steps 1-2 of every kind: FALSE (answer 0) when an abort is pending or, unless the pieces
// outside are kept, the two extents do not meet. Clears the abort flag otherwise.
BOOL ClipMayCross(CShape& shape, CShape* clip, int flags, CTransformParams* tparams);

// The crossing points of the shape with the clip shape, in order along the shape; crossings
// closer than the geometry tolerance are one cut at the midpoint of the first and the farthest.
std::vector<ClipCut> OrderedClipCuts(CShape& shape, CShape* clip, CIntersectParams* params,
                                     const std::function<double(const CDPoint&)>& parameterOf);

// Whether the clip shape keeps the point under the flags.
BOOL ClipKeeps(CShape* clip, const CDPoint& point, int flags, CIntersectParams* params);

// The kept pieces between the ordered cuts.
std::vector<std::unique_ptr<CShape>> KeptClipPieces(const std::vector<ClipCut>& cuts, const ClipWalk& walk,
                                                    CShape* clip, int flags, CIntersectParams* params);

// Puts the pieces into a new path with the shape's pen and layer and hands it to ClipByShape;
// returns how many shapes were appended. A path source gives its kind and, mapped through the
// transform's replacements, its link to the new path.
int FinishClip(CShape& shape, std::vector<std::unique_ptr<CShape>> pieces, CShape* clip, int flags,
               CShapeList* out, CTransformParams* tparams);

// For shapes made of segments (poly-curves, paths): the whole shape when nothing crosses or the
// clip outline only touches it (no segment cut, every segment kept, or those kept all lying on
// the outline: nothing at all then), otherwise every segment's own pieces gathered into one path.
int ClipSegments(CShape& shape, CShapeList& segments, CShape* clip, int flags, CShapeList* out,
                 CIntersectParams* params, CTransformParams* tparams);

// The whole walk for a kind with no special cases: cuts, the whole shape when none, kept pieces.
int ClipAlong(CShape& shape, CShape* clip, int flags, CShapeList* out, CIntersectParams* params,
              CTransformParams* tparams, const ClipWalk& walk);
