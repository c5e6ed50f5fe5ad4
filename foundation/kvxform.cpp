/*
 * Stores, compares, combines and inverts 2D affine transforms, and builds them for rotating,
 * scaling, mirroring and slanting. Points act as row vectors: x' = x*m11 + y*m21 + dx and y' =
 * x*m12 + y*m22 + dy. The builders replace the current matrix: they hand Chain a list of simple
 * steps, which Multiply folds together in the order they are applied.
 */
#include "foundation/kvxform.h"

#include <cmath>
#include <new>

#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "foundation/lineequation.h"
#include "platform/base/carchive.h"

IMPLEMENT_SERIAL(CKVXForm, CKVObject, 1)

namespace {

bool Near(double v, double target) { return std::fabs(v - target) <= kGeomTolerance; }

CKVXForm Translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

CKVXForm Rotation(double t) { return {std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0}; }

CKVXForm Chain(std::initializer_list<CKVXForm> steps)
{
    CKVXForm out;
    // Starting from the identity, each step is appended on the right, so the first one listed acts
    // first on a point.
    for (const CKVXForm& s : steps)
        CKVXForm::Multiply(out, out, s);
    return out;
}

} // namespace

CKVObject* CKVXForm::Duplicate() const { return new (std::nothrow) CKVXForm(*this); }

void CKVXForm::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kKVXFormSchema << m11 << m12 << m21 << m22 << dx << dy;
    } else {
        WORD schema = 0;   // every schema reads alike
        ar >> schema >> m11 >> m12 >> m21 >> m22 >> dx >> dy;
    }
}

void CKVXForm::SetIdentity() { *this = CKVXForm(); }

void CKVXForm::SetTranslation(const CDSize& size) { *this = Translation(size.cx, size.cy); }

void CKVXForm::Copy(const CKVXForm& o)
{
    m11 = o.m11;
    m12 = o.m12;
    m21 = o.m21;
    m22 = o.m22;
    dx = o.dx;
    dy = o.dy;
}

void CKVXForm::FromFloats(const float v[6]) { *this = CKVXForm(v[0], v[1], v[2], v[3], v[4], v[5]); }

void CKVXForm::ToFloats(float v[6]) const
{
    const double values[6] = {m11, m12, m21, m22, dx, dy};
    for (int i = 0; i < 6; ++i)
        v[i] = ClampToFloat(values[i]);
}

BOOL CKVXForm::Equals(const CKVXForm& o) const
{
    return Near(m11, o.m11) && Near(m12, o.m12) && Near(m21, o.m21) && Near(m22, o.m22) && Near(dx, o.dx) &&
           Near(dy, o.dy);
}

BOOL CKVXForm::IsIdentity() const { return IsTranslationOnly() && Near(dx, 0) && Near(dy, 0); }

BOOL CKVXForm::IsTranslationOnly() const { return Near(m11, 1) && Near(m22, 1) && Near(m12, 0) && Near(m21, 0); }

// Offsets are ignored and a negative factor passes, but a factor within tolerance of zero does
// not, unlike in IsAxisUniform.
BOOL CKVXForm::IsUniformScale() const { return IsAxisUniform() && std::fabs(m11) > kGeomTolerance; }

BOOL CKVXForm::IsAxisUniform() const { return Near(m12, 0) && Near(m21, 0) && Near(m22, m11); }

void CKVXForm::Multiply(CKVXForm& out, const CKVXForm& a, const CKVXForm& b)
{
    // The result applies a, then b: moving by (10, 0) and then doubling gives dx = 10*2 = 20, the
    // reverse order 10. The local result lets out be a or b, as Chain needs.
    const CKVXForm r(a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
                     a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx,
                     a.dx * b.m12 + a.dy * b.m22 + b.dy);
    out = r;
}

BOOL CKVXForm::Invert(CKVXForm& out) const
{
    const CKVXForm src(*this);   // out may be this
    // Set before the determinant test, so a singular matrix leaves the identity in out.
    out.SetIdentity();
    const double det = src.m11 * src.m22 - src.m21 * src.m12;
    if (det == 0.0)
        return FALSE;
    // Scales 2 and 4 with offset (6, 8) have det 8 and give scales 0.5 and 0.25 with offset (-3,
    // -2), which takes (6, 8) back to the origin.
    out = CKVXForm(src.m22 / det, -src.m12 / det, -src.m21 / det, src.m11 / det,
                   (src.dy * src.m21 - src.dx * src.m22) / det, (src.dx * src.m12 - src.dy * src.m11) / det);
    return TRUE;
}

void CKVXForm::RotateAbout(const CDPoint& p, double angle, BOOL clockwise)
{
    const double t = clockwise ? -angle : angle;
    *this = Chain({Translation(-p.x, -p.y), Rotation(t), Translation(p.x, p.y)});
}

void CKVXForm::ScaleAbout(const CDPoint& p, const CDSize& size)
{
    *this = Chain({Translation(-p.x, -p.y), CKVXForm(size.cx, 0, 0, size.cy, 0, 0), Translation(p.x, p.y)});
}

// The line composites below align the line with an axis and back. The clockwise flag cannot
// change that alignment: turning the other way would scale, mirror or slant about a different
// line, so it is not applied to these rotations.
void CKVXForm::BuildScaleAcrossLine(const CLineEquation& line, double factor, BOOL)
{
    const CDPoint f = line.FootOfPoint(CDPoint(0, 0));
    // Turning by -b about the foot point lays the line on the x axis, so the factor on y changes
    // only the distance from the line.
    const double b = line.GetAngle();
    *this = Chain({Translation(-f.x, -f.y), Rotation(-b), CKVXForm(1, 0, 0, factor, 0, 0), Rotation(b),
                   Translation(f.x, f.y)});
}

void CKVXForm::BuildMirrorInLine(const CLineEquation& line, BOOL)
{
    const double b = line.GetAngle();
    CDPoint centre;
    double r = 0.0;
    CKVXForm flip;
    // A steep line is turned level about its x-axis crossing, where a is not zero; other lines are
    // turned upright about their y-axis crossing. For y = 2 the centre is (0, 2), and (0, 3) lands
    // on (0, 1).
    if (b >= kQuarterPi && b < kThreeQuarterPi) {
        centre = CDPoint(-line.c / line.a, 0);
        r = -b;
        flip = CKVXForm(1, 0, 0, -1, 0, 0);
    } else {
        centre = CDPoint(0, -line.c / line.b);
        r = kHalfPi - b;
        flip = CKVXForm(-1, 0, 0, 1, 0, 0);
    }
    CKVXForm toAxis;
    CKVXForm back;
    toAxis.RotateAbout(centre, r, FALSE);
    back.RotateAbout(centre, -r, FALSE);
    *this = Chain({toAxis, flip, back});
}

void CKVXForm::BuildSlant(const CLineEquation& support, double startDirection, double angleDegrees, BOOL clockwise)
{
    const CDPoint f = support.FootOfPoint(CDPoint(0, 0));
    const double b = startDirection;
    // Shifts points along startDirection, in radians, by s times their distance from the line
    // through f in that direction. At 45 degrees s is 1, so a point 2 away moves by 2; clockwise
    // reverses the shift.
    const double s = std::tan((clockwise ? -angleDegrees : angleDegrees) * kPi / 180.0);
    *this = Chain({Translation(-f.x, -f.y), Rotation(-b), CKVXForm(1, 0, s, 1, 0, 0), Rotation(b),
                   Translation(f.x, f.y)});
}
