#pragma once
// The point mappings with which every kind transforms its points. Each returns TRUE when the
// point could be mapped and writes the result only then; angles in degrees are converted with
// the program's pi. The in-place forms map a point (keeping a node's type) and write it back
// only on success.
#include "foundation/dpoint.h"
#include "foundation/dpointtype.h"

class CDRect;
class CDSize;
class CKVXForm;
class CShape;

BOOL ScalePoint(const CDPoint& p, const CDPoint& centre, double fx, double fy, CDPoint* out);
BOOL TransformPoint(const CDPoint& p, const CKVXForm& matrix, CDPoint* out);
BOOL OffsetPoint(const CDPoint& p, const CDSize& offset, CDPoint* out);
BOOL RotatePoint(const CDPoint& p, const CDPoint& centre, double degrees, CDPoint* out);
BOOL RotatePointRad(const CDPoint& p, const CDPoint& centre, double radians, CDPoint* out);
// Reflection in an axis shape through the foot of the point on it; FALSE without a foot.
BOOL MirrorPoint(const CDPoint& p, CShape* axis, CDPoint* out);
// Scales the distance from the axis by the factor; FALSE without a foot.
BOOL StretchPoint(const CDPoint& p, CShape* axis, double factor, CDPoint* out);
// Moves the point parallel to the axis by its side distance times tan(angle).
BOOL ShearPoint(const CDPoint& p, CShape* axis, double degrees, CDPoint* out);
// Maps the source rectangle onto the four corners (in order); FALSE when the grid lines do not meet.
BOOL DistortPoint(const CDPoint& p, const CDRect& source, const CDPoint* corners, CDPoint* out);
// Turns the point about an axis (two points) by an angle in radians, seen in oblique view.
BOOL RevolvePoint(const CDPoint& p, double radians, const CDPoint& axisStart, const CDPoint& axisEnd, CDPoint* out);

template <typename Map>
BOOL MapInPlace(CDPoint& point, Map map)
{
    CDPoint out;
    if (!map(point, &out))
        return FALSE;
    point = out;
    return TRUE;
}

template <typename Map>
BOOL MapInPlace(CDPointType& node, Map map)
{
    CDPoint out;
    if (!map(node.GetPoint(), &out))
        return FALSE;
    node.x = out.x;
    node.y = out.y;
    return TRUE;
}
