#pragma once
// The point mappings with which every kind transforms its points. Each returns TRUE when the
// point could be mapped and writes the result only then; angles in degrees are converted with
// the program's pi. A point that would leave the coordinate range is not mapped: the drawing's
// file could not hold it. The in-place forms map a point (keeping a node's type) and write it back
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
// Maps the source rectangle into the mould shape: through its corners when it is a four-corner
// frame, else along the rays from its centre scaled to its outline; FALSE without a crossing.
BOOL MouldPoint(const CDPoint& p, const CDRect& source, CShape* mould, CDPoint* out);
// Turns the point about an axis (two points) by an angle in radians, seen in oblique view.
BOOL RevolvePoint(const CDPoint& p, double radians, const CDPoint& axisStart, const CDPoint& axisEnd, CDPoint* out);

// The projection of the 3D effects: how a point of the front face and of the back face is
// placed. The 3D-effect record fills one for its kind.
enum ExtrudeProjection : int {
    kExtrudeOblique = 0,        // the back face at 30 degrees, foreshortened
    kExtrudeCabinet = 1,        // the back face offset at 45 or 135 degrees
    kExtrudeOneVanishing = 2,   // towards one vanishing point
    kExtrudeTwoVanishing = 3,   // towards two vanishing points on a horizon
    kExtrudeOffset = 4,         // the back face moved by the vanishing point's offset
};

struct CExtrudeParams {
    int projection = kExtrudeOblique;
    double frontDepth = 0.0;
    double backDepth = 0.0;
    BOOL direction = FALSE;   // the other way round (left for the oblique kinds)
    CDPoint centre;
    CDPoint vanishing;        // the vanishing point, or the first of two
    CDPoint vanishing2;
};

// A point of the front (back = FALSE) or back face of an extrusion; FALSE when it has no place.
BOOL ExtrudePoint(const CDPoint& p, const CExtrudeParams& params, BOOL back, CDPoint* out);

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
