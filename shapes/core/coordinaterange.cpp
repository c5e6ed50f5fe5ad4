#include "shapes/core/coordinaterange.h"

#include <algorithm>
#include <cmath>

#include "foundation/drect.h"
#include "foundation/kvxform.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {
bool PensWithinRange(const CShape& shape, double scale)
{
    const CShapePen& pen = shape.GetPen();
    if (!WithinCoordinateRange(pen.m_width * scale) || !WithinCoordinateRange(pen.m_pitch * scale))
        return false;
    // The members keep pens of their own; asking for them does not change the group.
    if (CShapeList* members = const_cast<CShape&>(shape).GroupMembers())
        for (POSITION pos = members->GetHeadPosition(); pos;)
            if (const CShape* member = members->GetNextShape(pos); member && !PensWithinRange(*member, scale))
                return false;
    return true;
}
}  // namespace

bool RectWithinCoordinateRange(const CDRect& rect)
{
    return WithinCoordinateRange(rect.left) && WithinCoordinateRange(rect.top) && WithinCoordinateRange(rect.right) &&
           WithinCoordinateRange(rect.bottom);
}

bool ShapeWithinCoordinateRange(const CShape& shape)
{
    return RectWithinCoordinateRange(shape.StoredExtent()) && PensWithinRange(shape, 1.0);
}

bool ShapePlacedWithinCoordinateRange(const CShape& shape, const CKVXForm& place)
{
    // A uniform scale changes the pens by its factor when they follow it; measured at the larger
    // of the factor and one, the answer holds either way.
    const double scale = std::max(1.0, std::hypot(place.m11, place.m12));
    const CDRect e = shape.StoredExtent();
    CDRect placed;
    placed.SetToPoint(place.TransformPoint(CDPoint(e.left, e.bottom)));
    for (const CDPoint& corner : {CDPoint(e.right, e.bottom), CDPoint(e.right, e.top), CDPoint(e.left, e.top)})
        placed.IncludePoint(place.TransformPoint(corner));
    return RectWithinCoordinateRange(placed) && PensWithinRange(shape, scale);
}

bool PlacementWithinCoordinateRange(const CShapeList& shapes, const CKVXForm& place)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (const CShape* shape = shapes.GetNextShape(pos); shape && !ShapePlacedWithinCoordinateRange(*shape, place))
            return false;
    return true;
}
