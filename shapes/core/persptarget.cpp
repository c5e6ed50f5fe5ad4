/*
 * Holds a 3D effect's settings and maps single points into its images. SetType puts type,
 * parameters, points and pen back to defaults, so a caller sets its own values after it.
 * ProjectPoint serves the five projecting types and RevolveToAngle the turning one; both pass the
 * stored points to the shared point mappers and leave the effect unchanged.
 */
#include "shapes/core/persptarget.h"

namespace {
// How many reference points each type uses.
int PointCountOf(int type)
{
    switch (type) {
    case kPerspIsometric:
        return 1;
    case kPerspOblique:
        return 0;
    case kPerspTwoPoint:
        return 3;
    default:
        return 2;
    }
}
} // namespace

CPerspTarget::CPerspTarget()
{
    SetType(kPerspIsometric);
}

CPerspTarget::~CPerspTarget() = default;

// Sources, images and extents stay as they were: clearing the images of the former type is a
// separate step.
void CPerspTarget::SetType(int type)
{
    m_type = type;
    m_pointCount = PointCountOf(type);
    m_startValue = 0.0;
    m_finishDepth = 50.0;
    m_viewFlag = 1;
    m_joinFlag = 1;
    m_arcAngle = 30.0;
    m_points[0] = CDPoint(0, 0);
    m_points[1] = CDPoint(0, 200);
    m_points[2] = CDPoint(400, 200);
    m_pen.SetDefault();
    // The effect shows its images, never a fill of its own: the brush stays empty.
    m_brush.SetNone();
    m_degenerate = false;
}

void CPerspTarget::CopySettings(const CPerspTarget& other, BOOL clearFill)
{
    static_cast<CPerspTargetValues&>(*this) = other;
    // The count has just come over with the values, so they must be copied first: a two-point
    // source gives three points, an oblique one none.
    for (int i = 0; i < m_pointCount && i < kPerspMaxPoints; ++i)
        m_points[i] = other.m_points[i];
    CopyLayerPenBrushFrom(other, clearFill);
    m_degenerate = other.m_degenerate;
    m_storedExtent = other.m_storedExtent;
    m_displayExtent = other.m_displayExtent;
}

void CPerspTarget::DeleteImages()
{
    for (CShapeListD& list : m_images)
        list.DeleteAll();
}

BOOL CPerspTarget::ProjectPoint(const CDPoint& p, BOOL front, CDPoint* out) const
{
    CExtrudeParams params;
    params.direction = m_viewFlag != 0;
    params.centre = m_points[0];
    params.vanishing = m_points[1];
    params.vanishing2 = m_points[2];
    params.frontDepth = m_startValue;
    params.backDepth = m_finishDepth;
    switch (m_type) {
    case kPerspIsometric:
        params.projection = kExtrudeOblique;
        break;
    case kPerspOblique:
        params.projection = kExtrudeCabinet;
        break;
    case kPerspOnePoint:
        params.projection = kExtrudeOneVanishing;
        break;
    case kPerspTwoPoint:
        params.projection = kExtrudeTwoVanishing;
        break;
    case kPerspExtrude:
        params.projection = kExtrudeOffset;
        break;
    default:
        // Revolve and unknown types end here, with out left unwritten.
        return FALSE;
    }
    // The mapper's flag selects the back image, so front is negated.
    return ExtrudePoint(p, params, !front, out);
}

BOOL CPerspTarget::RevolveToAngle(const CDPoint& p, double radians, CDPoint* out) const
{
    return RevolvePoint(p, radians, m_points[0], m_points[1], out);
}
