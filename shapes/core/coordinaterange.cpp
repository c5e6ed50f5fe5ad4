#include "shapes/core/coordinaterange.h"

#include <algorithm>
#include <cmath>

#include "foundation/drect.h"
#include "foundation/kvxform.h"
#include "shapes/core/freeline.h"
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
    if (!PensWithinRange(shape, 1.0))
        return false;
    if (RectWithinCoordinateRange(shape.StoredExtent()))
        return true;
    // A construction line reaches across the whole plane by nature: what it keeps is its
    // equation, within range when the line passes within range of the origin. A group of such
    // lines is within range when each member and the mask are.
    if (const auto* line = dynamic_cast<const CFreeLine*>(&shape))
        return line->n > 0.0 && WithinCoordinateRange(line->c / line->n);
    CShape& editable = const_cast<CShape&>(shape);
    CShapeList* members = editable.GroupMembers();
    if (members == nullptr)
        return false;
    for (POSITION pos = members->GetHeadPosition(); pos;)
        if (const CShape* member = members->GetNextShape(pos); member && !ShapeWithinCoordinateRange(*member))
            return false;
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || ShapeWithinCoordinateRange(*mask);
}

bool ShapePlacedWithinCoordinateRange(const CShape& shape, const CKVXForm& place)
{
    // A uniform scale changes the pens by its factor when they follow it; measured at the larger
    // of the factor and one, the answer holds either way.
    const double scale = std::max(1.0, std::hypot(place.m11, place.m12));
    if (!PensWithinRange(shape, scale))
        return false;
    const CDRect e = shape.StoredExtent();
    if (RectWithinCoordinateRange(e)) {
        CDRect placed;
        placed.SetToPoint(place.TransformPoint(CDPoint(e.left, e.bottom)));
        for (const CDPoint& corner : {CDPoint(e.right, e.bottom), CDPoint(e.right, e.top), CDPoint(e.left, e.top)})
            placed.IncludePoint(place.TransformPoint(corner));
        return RectWithinCoordinateRange(placed);
    }
    // A construction line is within range where the placed foot of the origin on it is.
    if (const auto* line = dynamic_cast<const CFreeLine*>(&shape)) {
        if (!(line->n > 0.0))
            return false;
        const double k = -line->c / (line->n * line->n);
        const CDPoint foot = place.TransformPoint(CDPoint(line->a * k, line->b * k));
        return WithinCoordinateRange(foot.x) && WithinCoordinateRange(foot.y);
    }
    CShape& editable = const_cast<CShape&>(shape);
    CShapeList* members = editable.GroupMembers();
    if (members == nullptr)
        return false;
    for (POSITION pos = members->GetHeadPosition(); pos;)
        if (const CShape* member = members->GetNextShape(pos); member && !ShapePlacedWithinCoordinateRange(*member, place))
            return false;
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || ShapePlacedWithinCoordinateRange(*mask, place);
}

bool PlacementWithinCoordinateRange(const CShapeList& shapes, const CKVXForm& place)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (const CShape* shape = shapes.GetNextShape(pos); shape && !ShapePlacedWithinCoordinateRange(*shape, place))
            return false;
    return true;
}
