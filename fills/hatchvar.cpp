/*
 * Keeps the values of a hatch fill (pen, line spacing, sample width, angle in degrees, origin and
 * four switches), saves and loads them, and moves, turns and scales them with the shape.
 * Construction and loading both start from SetDefaults, and Clone goes through the copy
 * constructor to CopyFrom. The setters store what they are given unchecked; ranges are tested when
 * a record is loaded and when a matrix is composed.
 */
#include "fills/hatchvar.h"

#include <cmath>
#include <new>

#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/recordschema.h"
#include "foundation/reduceddegrees.h"

IMPLEMENT_SERIAL(CHatchVar, CFillVar, 1)

CHatchVar::CHatchVar() { SetDefaults(TRUE); }

// The base is built afresh, so the copy starts with no holders; CopyFrom then brings over the
// values.
CHatchVar::CHatchVar(const CHatchVar& other) : CFillVar() { CopyFrom(other); }

void CHatchVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The order and widths here are the record format, and the loading branch must match them
        // field for field. Each switch is cut to one byte, so 256 would come back as 0.
        ar << kHatchSchemaCurrent << static_cast<BYTE>(m_transformed ? 1 : 0);
        m_xform.SerializeEx(ar, abortMode, abortFlag);
        m_pen.SerializeEx(ar, abortMode, abortFlag);
        ar << m_spacing << m_sampleWidth << m_angle << static_cast<BYTE>(m_crossHatch)
           << static_cast<BYTE>(m_alternateDirection) << static_cast<BYTE>(m_toolLift)
           << static_cast<BYTE>(m_optimiseOrder);
        m_origin.SerializeEx(ar, abortMode, abortFlag);
    } else {
        // Defaults go in first, so a load given up after the pen leaves the spacing, angle and
        // switches at known values, not those held before.
        ResetDefaults();
        const WORD schema = ReadSchema(ar, kHatchSchemaNoToolLift, kHatchSchemaCurrent, this);
        BYTE transformed = 0;
        ar >> transformed;
        m_transformed = transformed;
        m_xform.SerializeEx(ar, abortMode, abortFlag);
        m_pen.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        BYTE a = 0, b = 0, c = 1, d = 0;
        ar >> m_spacing >> m_sampleWidth >> m_angle >> a >> b;
        // Only the current schema has this byte. For an older record c stays 1, the value
        // SetDefaults gives, and reading it anyway would shift every later field by one byte.
        if (schema == kHatchSchemaCurrent)
            ar >> c;
        ar >> d;
        m_crossHatch = a;
        m_alternateDirection = b;
        m_toolLift = c;
        m_optimiseOrder = d;
        m_origin.SerializeEx(ar, abortMode, abortFlag);
        // The lines are laid from these: beyond the coordinate range they lie beyond any double.
        RequireWithinRange({m_spacing, m_sampleWidth, m_angle, m_origin.x, m_origin.y, m_xform.m11, m_xform.m12,
                            m_xform.m21, m_xform.m22, m_xform.dx, m_xform.dy});
    }
    PollAbort(abortMode, abortFlag);
}

BOOL CHatchVar::ComposeTransform(const CKVXForm& transform)
{
    // Multiplied into a local, so a refusal leaves both the old matrix and the flag untouched.
    CKVXForm composed;
    CKVXForm::Multiply(composed, m_xform, transform);
    // A matrix the drawing's reader would refuse is never kept: repeated sizing with the fill
    // locked would otherwise save a drawing that no longer opens.
    for (const double v : {composed.m11, composed.m12, composed.m21, composed.m22, composed.dx, composed.dy})
        if (!WithinCoordinateRange(v))
            return FALSE;
    m_xform = composed;
    m_transformed = 1;
    return TRUE;
}

BOOL CHatchVar::GetAngle(double* angle) const
{
    // Given in degrees as stored, whereas the graduated fill answers the same call in radians. A
    // null pointer is accepted and the answer is still TRUE.
    if (angle)
        *angle = m_angle;
    return TRUE;
}

BOOL CHatchVar::GetColourIfAny(COLORREF* colour) const
{
    if (colour)
        *colour = m_pen.m_colour;
    return TRUE;
}

BOOL CHatchVar::GetOrigin(CDPoint* origin) const
{
    if (origin)
        *origin = m_origin;
    return TRUE;
}

BOOL CHatchVar::GetPen(CShapePen* pen) const
{
    if (pen)
        pen->CopyFrom(m_pen);
    return TRUE;
}

BOOL CHatchVar::GetSpacing(double* spacing) const
{
    if (spacing)
        *spacing = m_spacing;
    return TRUE;
}

BOOL CHatchVar::SetOptionA(int value)
{
    m_crossHatch = value;
    return TRUE;
}

BOOL CHatchVar::SetOptionB(int value)
{
    m_alternateDirection = value;
    return TRUE;
}

BOOL CHatchVar::SetOptionC(int value)
{
    m_toolLift = value;
    return TRUE;
}

BOOL CHatchVar::SetOptionD(int value)
{
    m_optimiseOrder = value;
    return TRUE;
}

BOOL CHatchVar::HasTileOffset() const
{
    return std::fabs(m_origin.x) >= kFillTolerance || std::fabs(m_origin.y) >= kFillTolerance;
}

BOOL CHatchVar::IsEqual(const CFillVar& other) const
{
    const auto* o = dynamic_cast<const CHatchVar*>(&other);
    // A fill of another kind fails the cast and compares unequal. Spacing and origin must match
    // exactly; the sample width and the other three switches are left to IsSameFull.
    return o && BaseEquals(*o) && !m_pen.Differs(o->m_pen) && m_spacing == o->m_spacing &&
           m_crossHatch == o->m_crossHatch && m_origin.x == o->m_origin.x && m_origin.y == o->m_origin.y;
}

BOOL CHatchVar::IsSameFull(const CFillVar& other) const
{
    if (!IsEqual(other))
        return FALSE;
    // The unchecked cast relies on IsEqual having already proved the type.
    const auto& o = static_cast<const CHatchVar&>(other);
    return m_alternateDirection == o.m_alternateDirection && m_toolLift == o.m_toolLift &&
           m_optimiseOrder == o.m_optimiseOrder && std::fabs(m_sampleWidth - o.m_sampleWidth) < kFillTolerance;
}

void CHatchVar::RotateSimple(const CFillVar*, CShape*, const CDPoint& centre, double degrees)
{
    m_angle += degrees;
    if (m_angle >= 360.0)
        m_angle -= 360.0;
    // 350 turned by 20 gives 370, then 10; 10 turned by -30 gives -20, then 340. A tiny negative
    // angle can round to exactly 360 here, which the next test catches too.
    if (m_angle < 0.0)
        m_angle += 360.0;
    // One turn off covers a turn by less than a turn; any more is reduced whole.
    if (m_angle < 0.0 || m_angle >= 360.0)
        m_angle = ReducedDegrees(m_angle);
    // The origin turns about the centre by the full angle: (10, 0) about (0, 0) by 90 degrees
    // lands on (0, 10), within rounding.
    const double t = DegreesToRadians(degrees);
    const double dx = m_origin.x - centre.x;
    const double dy = m_origin.y - centre.y;
    m_origin = CDPoint(centre.x + dx * std::cos(t) - dy * std::sin(t), centre.y + dx * std::sin(t) + dy * std::cos(t));
}

BOOL CHatchVar::ResetDefaults()
{
    SetDefaults(TRUE);
    return TRUE;
}

void CHatchVar::SetDefaults(int withPen)
{
    m_transformed = 0;
    m_xform.SetIdentity();
    // With zero passed the pen is kept, while every other value is still reset.
    if (withPen)
        m_pen.SetDefault();
    m_crossHatch = 0;
    m_spacing = kDefaultHatchSpacing;
    m_alternateDirection = 0;
    m_optimiseOrder = 0;
    m_sampleWidth = kDefaultHatchSampleWidth;
    m_toolLift = 1;
    m_angle = kDefaultHatchAngle;
    m_origin = CDPoint(0.0, 0.0);
}

BOOL CHatchVar::SetAngle(double angle)
{
    m_angle = angle;
    return TRUE;
}

BOOL CHatchVar::SetSpacing(double spacing)
{
    m_spacing = spacing;
    return TRUE;
}

BOOL CHatchVar::SetOrigin(const CDPoint& origin)
{
    m_origin = origin;
    return TRUE;
}

BOOL CHatchVar::SetPen(const CShapePen& pen)
{
    m_pen.CopyFrom(pen);
    return TRUE;
}

BOOL CHatchVar::SetColour(COLORREF colour)
{
    m_pen.m_colour = colour;
    return TRUE;
}

void CHatchVar::SetSilhouetteColour(CShape*, COLORREF colour, int, int)
{
    // The brush has already made this fill a copy of the source's; only the colour changes.
    m_pen.m_colour = colour;
}

void CHatchVar::CopyFrom(const CFillVar& other)
{
    CopyBaseFrom(other);
    // From another kind of fill only the base fields are taken, and the hatch values stay as they
    // were.
    if (const auto* o = dynamic_cast<const CHatchVar*>(&other))
        static_cast<CHatchValues&>(*this) = *o;
}

void CHatchVar::ScaleAbout(const CDPoint& centre, double fx, double fy)
{
    // Spacing, sample width and pen follow fx alone; fy only moves the origin. With fx 2 and fy 3
    // about (0, 0), spacing 5 becomes 10 and origin (1, 1) becomes (2, 3).
    m_spacing *= fx;
    m_sampleWidth *= fx;
    m_pen.ApplyScale(fx);
    m_origin = CDPoint(centre.x + (m_origin.x - centre.x) * fx, centre.y + (m_origin.y - centre.y) * fy);
}

BOOL CHatchVar::Scale(double factor)
{
    // Unlike ScaleAbout, this leaves the origin where it is.
    m_pen.Scale(factor);
    m_spacing *= factor;
    m_sampleWidth *= factor;
    return TRUE;
}

BOOL CHatchVar::EnforceMinimum()
{
    // The sample must span at least three spacings. Spacing 5 with width 12 raises the width to 15
    // and answers TRUE; a second call finds nothing to change and answers FALSE.
    if (3.0 * m_spacing > m_sampleWidth) {
        m_sampleWidth = 3.0 * m_spacing;
        return TRUE;
    }
    return FALSE;
}

CFillVar* CHatchVar::Clone() const { return new (std::nothrow) CHatchVar(*this); }
