#pragma once
// Between the path's segment shapes and the contour engine's elements.
#include <vector>

#include "shapes/compound/contour_geom.h"

class CShape;
class CPath;
class CShapePen;
class CIntersectParams;

namespace contour {

// Appends the elements of a shape: lines, arcs and circles as they are, curves and poly-curves
// as the spans of their flattening (then *curved is set), paths segment by segment. Shapes with
// no length (single points) give nothing.
void AppendElems(CShape* shape, std::vector<Elem>* out, CIntersectParams* params, bool* curved);
// Appends one segment per element to the path (an arc sweeping all round becomes a circle);
// false when a segment could not be made.
bool AppendSegments(const std::vector<Elem>& elems, CPath* path, const CShapePen& pen, int layer);

} // namespace contour
