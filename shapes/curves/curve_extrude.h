#pragma once
// The 3D effects of the curved kinds: each samples its outline into points, and these routines
// project (or revolve) the samples, fit Bezier pieces through the images and place them in the
// effect's image lists.
#include <vector>

#include "foundation/dpoint.h"
#include "shapes/core/shapeconst.h"

class CShape;
class CPerspTarget;
class CIntersectParams;
class CTransformParams;

// Which joining lines border the side face of a filled source: an open outline's two end lines,
// or none for a closed one, whose seam is no edge of the face.
enum class SideFaceEdges { kEnds, kNone };

// Front and back images of the samples into the outline lists; joining lines between the two
// images of the first and last sample and of every point in joins. A filled source gives both
// images its fill and the side face between them; the face goes in painter's order among the
// faces together with the image that lies behind.
void ExtrudeSampledOutline(const CShape& source, const std::vector<CDPoint>& samples,
                           const std::vector<CDPoint>& joins, CPerspTarget* target, CIntersectParams* params,
                           int layerId, ShapeResult* code, CTransformParams* tparams,
                           SideFaceEdges edges = SideFaceEdges::kEnds);
// The samples turned to the revolve angle, into the outline list for that angle.
void RevolveSampledOutline(const CShape& source, const std::vector<CDPoint>& samples, double radians,
                           CPerspTarget* target, CIntersectParams* params, int layerId, ShapeResult* code,
                           CTransformParams* tparams);

// The images that the members of a compound source (a poly-curve's segments, a path's members)
// left in a working effect, handed on: each outline list becomes one drawing path with the
// owner's pen and brush (or the simpler shape it stands for), the joining lines and faces go
// over as they are.
void HandOverPerspImages(CPerspTarget& work, CPerspTarget* target, const CShape& owner, int layerId,
                         ShapeResult* code, CTransformParams* tparams);
