// Transformed texts stay texts: the insertion point moves as a point, the base-line and up
// directions as vectors, every character's cell follows the same map, and the text is laid
// out again from the new values, so its outlines are those of a fresh layout.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "shapes/core/freeline.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "text/text.h"

namespace {

// Serves as the limit for a vector too short to have a direction and, in Mirror, as an angle
// tolerance in radians.
constexpr double kShortVector = 1e-6;
// The transform flag (the fourth) that lets unequal size factors squeeze a path text.
constexpr int kSqueezePathTextOption = 3;

// Moves the range of atan2 from half a turn either way to one turn from 0, so (0, -1) gives 270
// degrees instead of -90. Callers rely on this when they subtract two directions.
double Direction(double x, double y)
{
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

// Applies the matrix without its offset, as directions and shifts must not move with the origin.
// Points go through TransformPoint instead.
CDPoint Linear(const CKVXForm& m, const CDPoint& v) { return {v.x * m.m11 + v.y * m.m21, v.x * m.m12 + v.y * m.m22}; }

// The matrix of an affine point map, read off the images of the origin and the two unit points.
template <typename Map>
BOOL MatrixOf(Map map, CKVXForm* matrix)
{
    // Three images fix an affine map. For a move by (3, 4) they are (3, 4), (4, 4) and (3, 5); the
    // differences give the identity, and the origin's image gives the offset. A map that is not
    // affine would be misread. One failed point makes the whole call fail.
    CDPoint o, x, y;
    if (!map(CDPoint(0.0, 0.0), &o) || !map(CDPoint(1.0, 0.0), &x) || !map(CDPoint(0.0, 1.0), &y))
        return FALSE;
    *matrix = CKVXForm(x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y);
    return TRUE;
}

} // namespace

// ---- characters ---------------------------------------------------------------------------------

void CChar::GetAxes(CDPoint* base, CDPoint* up) const
{
    double phi = 0.0;
    if (m_placement == kPlacementFree)
        phi = Style().m_angle * kPi / 180.0;
    else if (m_placement != kPlacementUpright)
        phi = PlacementAngle();
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double h = Style().m_height;
    const double t = std::tan(Style().m_slant * kPi / 180.0);
    *base = CDPoint(h * Style().m_widthFactor * c, h * Style().m_widthFactor * s);
    *up = CDPoint(t * h * c - h * s, t * h * s + h * c);
}

// Recovers height, width factor, slant and angle from the two vectors. The order matters: height
// is clamped before the width factor is divided by it, and the half-turn correction needs both.
// For base (1, 0) and up (1, 1) the angle between them is 45 degrees, the height is 1.414 * sin 45
// = 1, and the slant is 45 before the limit is applied.
void CChar::SetFromAxes(const CDPoint& base, const CDPoint& up)
{
    const double alpha = Direction(base.x, base.y);
    double beta = 0.0;
    if (std::hypot(up.x, up.y) >= kShortVector)
        beta = Direction(up.x, up.y);
    else
        beta = alpha + ((Style().m_widthFactor < 0.0) != (Style().m_height < 0.0) ? 4.71238898025 : 1.57079632675);
    if (beta >= 6.283185307)
        beta -= 6.283185307;
    // The sine takes the part of the up vector perpendicular to the base, so slant does not add to
    // the height. It is negative when the vectors have been mirrored.
    const double heightRaw = std::hypot(up.x, up.y) * std::sin(beta - alpha);
    EditStyle().m_height = heightRaw;
    ClampValues();
    EditStyle().m_widthFactor = std::hypot(base.x, base.y) / Style().m_height;
    ClampValues();
    double degrees = alpha * 180.0 / kPi;
    if (std::fabs(degrees) < 1e-6)
        degrees = 0.0;
    // The added two turns keep fmod's argument positive: 80 - 350 = -270 degrees becomes 450, and
    // then 90.
    double gamma = std::fmod(beta - alpha + 4.0 * kPi, 2.0 * kPi) * 180.0 / kPi;
    double candidate = degrees;
    // More than half a turn means a mirrored cell. With base (1, 0) and up (0, -1) the height is
    // first -1 and the width factor -1, and gamma is 270. The height then becomes 1, gamma 90 and
    // the angle 180. GetAxes gives the same two vectors from these values.
    if (gamma > 180.0) {
        EditStyle().m_height = -Style().m_height;
        gamma -= 180.0;
        candidate = degrees + 180.0;
        if (candidate >= 360.0)
            candidate -= 360.0;
    }
    double slant = 90.0 - gamma;
    if (std::fabs(slant) < 1e-6)
        slant = 0.0;
    EditStyle().m_slant = std::clamp(slant, -kSlantLimit, kSlantLimit);
    // Only a freely placed character keeps its own angle; for the others the direction comes from
    // their placement, so the computed one is dropped.
    if (m_placement == kPlacementFree)
        EditStyle().m_angle = candidate;
}

// Moves the character's cell by the matrix and adjusts the measures that depend on its size. The
// result is FALSE only when the new position is not finite.
BOOL CChar::TransformInPlace(const CKVXForm& matrix, BOOL scaling, BOOL mirroring)
{
    m_position = matrix.TransformPoint(m_position);
    CDPoint base, up;
    GetAxes(&base, &up);
    // The old height and width are saved before SetFromAxes overwrites them, as the ratios below
    // need both old and new values.
    const double h0 = Style().m_height;
    const double p0 = Style().m_widthFactor * Style().m_height;
    SetFromAxes(Linear(matrix, base), Linear(matrix, up));
    if (!mirroring && h0 != 0.0) {
        // The font measures follow the height: a height going from 10 to 20 gives the ratio 2 and
        // doubles all four. A mirroring skips this, so they keep their values.
        const double ratio = Style().m_height / h0;
        EditStyle().m_emHeight *= ratio;
        EditStyle().m_cellHeight *= ratio;
        EditStyle().m_ascent *= ratio;
        EditStyle().m_descent *= ratio;
        if (scaling) {
            EditStyle().m_yScale *= ratio;
            if (p0 != 0.0)
                EditStyle().m_xScale *= Style().m_widthFactor * Style().m_height / p0;
        }
    }
    // Spacing in this unit follows the character's width rather than its height. A zero old width
    // gives no ratio, so the spacing is left as it is.
    if (Style().m_spacingUnit == 1 && p0 != 0.0)
        EditStyle().m_spacing *= Style().m_widthFactor * Style().m_height / p0;
    // The shift is a displacement, so it turns and scales with the matrix but takes no offset from
    // it.
    if (Style().m_shift.cx != 0.0 || Style().m_shift.cy != 0.0) {
        const CDPoint moved = Linear(matrix, CDPoint(Style().m_shift.cx, Style().m_shift.cy));
        EditStyle().m_shift = CDSize(moved.x, moved.y);
    }
    return std::isfinite(m_position.x) && std::isfinite(m_position.y);
}

// ---- texts ----------------------------------------------------------------------------------------

void CText::GetDirectionVectors(CDPoint* base, CDPoint* up) const
{
    const double o = m_orientation * kPi / 180.0;
    const double t = std::tan(m_slope * kPi / 180.0);
    *base = CDPoint(std::cos(o), std::sin(o));
    *up = CDPoint(t * std::cos(o) - std::sin(o), std::cos(o) + t * std::sin(o));
}

// Sets the line spacing, orientation and slope from transformed direction vectors. The vectors
// must come from GetDirectionVectors through a linear map, since their lengths are used as scale
// factors.
void CText::SetPlacementFromVectors(const CDPoint& base, const CDPoint& up)
{
    const double a0 = Direction(base.x, base.y);
    double a1 = std::hypot(up.x, up.y) < kShortVector ? std::fmod(a0 + kPi / 2.0, 2.0 * kPi) : Direction(up.x, up.y);
    // Only the part of the up vector perpendicular to the base scales the spacing: if up becomes
    // (0, 2) over a level base, the spacing doubles. Other spacing modes keep their value.
    if (m_lineSpacingMode == 1)
        m_lineSpacing *= std::hypot(up.x, up.y) * std::sin(a1 - a0);
    // A text on a path keeps its orientation and slope; only the spacing above applies to it.
    if (m_kind != kTextLinear)
        return;
    m_orientation = a0 * 180.0 / kPi;
    double c = std::fmod((a1 - a0) * 180.0 / kPi + 720.0, 360.0);
    // A mirrored pair is expressed as a half turn. Base (1, 0) with up (0, -1) gives 270 degrees
    // and has already negated the spacing; negating it again restores the sign, the orientation
    // becomes 180 and the slope 0.
    if (c > 180.0) {
        if (m_lineSpacingMode == 1)
            m_lineSpacing = -m_lineSpacing;
        m_orientation = std::fmod(m_orientation + 180.0, 360.0);
        c -= 180.0;
    }
    m_slope = std::clamp(90.0 - c, -kSlantLimit, kSlantLimit);
}

void CText::MirrorStyleOnPath(BOOL axisVertical)
{
    // Which of height and width turn over depends on how the path type stands the glyphs.
    auto turnOver = [axisVertical](CChar& c, int pathType) {
        // An axis that is not vertical turns over the height alone for every path type, and so
        // does a vertical one when the glyphs follow the path.
        if (!axisVertical || pathType == kPathTypeOrientate) {
            c.EditStyle().m_height = -c.Style().m_height;
            return;
        }
        if (pathType == kPathTypeHorizontalSlant) {
            c.EditStyle().m_height = -c.Style().m_height;
            c.EditStyle().m_widthFactor = -c.Style().m_widthFactor;
        } else if (pathType == kPathTypeNoOrientation) {
            c.EditStyle().m_widthFactor = -c.Style().m_widthFactor;
        }
    };
    turnOver(m_style, m_pathType);
    // A placement inside the range is passed on as a path type, so the two sets of constants must
    // use matching values. Characters placed otherwise take the text's path type, as the default
    // style does.
    for (CChar* c : CharacterVector())
        turnOver(*c, c->m_placement >= kPlacementOrientate && c->m_placement <= kPlacementUpright ? c->m_placement
                                                                                               : m_pathType);
}

// The common route of all transforms below. The matrix moves the text's own values, while the
// guide callback transforms the path by the matching shape operation. The path rule matters only
// for a text on a path: it selects an enveloped result, a mirrored style or a plain new layout.
// Null is returned on failure or abort.
CShape* CText::TransformedText(const CKVXForm& matrix, const GuideMap& guide, PathRule pathRule, int layerId,
                               ShapeResult* code, CTransformParams* params, BOOL scaling, BOOL mirroring,
                               BOOL axisVertical)
{
    if (params && params->IsAbortPending())
        return nullptr;
    if ((m_enveloped && GetEnvelope()) || (m_kind == kTextOnPath && pathRule == PathRule::Envelope))
        return EnvelopedTransform(guide, layerId, code, params);
    // The flag is cleared before the work begins, because it is read after the layout to tell
    // whether this run was aborted.
    if (params)
        params->m_abortFlag = 0;
    if (code)
        *code = kResultDone;
    std::unique_ptr<CText> copy(CloneSettings());
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    const bool mirrorOnPath = m_kind == kTextOnPath && pathRule == PathRule::MirrorOnPath;
    copy->m_insertion = matrix.TransformPoint(m_insertion);
    CDPoint base, up;
    GetDirectionVectors(&base, &up);
    copy->SetPlacementFromVectors(Linear(matrix, base), Linear(matrix, up));
    // When mirroring on a path, the styles are turned over by MirrorStyleOnPath; transforming them
    // by the matrix as well would apply the mirroring twice.
    if (!mirrorOnPath)
        copy->m_style.TransformInPlace(matrix, scaling, mirroring);
    for (POSITION pos = m_characters.GetHeadPosition(); pos;) {
        const auto* c = static_cast<const CChar*>(m_characters.GetNextShape(pos));
        CChar* moved = c ? c->CloneWithoutOutline(FALSE) : nullptr;
        if (!moved) {
            if (code)
                *code = kResultNoMemory;
            return nullptr;
        }
        if (mirrorOnPath)
            moved->m_position = matrix.TransformPoint(moved->m_position);
        else if (!moved->TransformInPlace(matrix, scaling, mirroring)) {
            // The list has not taken this character yet, so it must be deleted here; those already
            // added go with the copy.
            delete moved;
            if (code)
                *code = kResultCannotApply;
            return nullptr;
        }
        copy->m_characters.AddShape(moved);
    }
    // Runs only after all characters have been added, as it goes through the copy's own list.
    if (mirrorOnPath)
        copy->MirrorStyleOnPath(axisVertical);
    if (GetPath()) {
        ShapeResult pathCode = kResultDone;
        CShape* path = guide(GetPath(), &pathCode);
        if (!path) {
            // The path's own error is preferred; a missing path without an error is reported as
            // kResultCannotApply.
            if (code)
                *code = pathCode != kResultDone ? pathCode : kResultCannotApply;
            return nullptr;
        }
        copy->SetPath(path);
    }
    copy->SetPen(m_pen);
    copy->SetBrush(m_brush);
    copy->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    // The layout needs the path, the styles and the characters in place, so it runs last. An
    // aborted layout discards the whole copy.
    copy->LayOut(params, FALSE, FALSE);
    if (params && params->m_abortFlag) {
        if (code)
            *code = kResultAborted;
        return nullptr;
    }
    return copy.release();
}

CShape* CText::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    const CKVXForm move(1.0, 0.0, 0.0, 1.0, offset.cx, offset.cy);
    return TransformedText(
        move,
        [&](CShape* guide, ShapeResult* c) { return guide->MoveCopy(offset, tolerances, kLayerAny, c, params); },
        PathRule::KeepOnPath, layerId, code, params, FALSE, FALSE);
}

CShape* CText::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                      ShapeResult* code, CTransformParams* params)
{
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The offset keeps the centre fixed. For 90 degrees about (1, 0) it is (1, -1), so the point
    // (2, 0) goes to (1, 1).
    const CKVXForm turn(c, s, -s, c, centre.x - centre.x * c + centre.y * s, centre.y - centre.x * s - centre.y * c);
    // Glyphs held upright or slanted one way cannot turn with their path.
    const PathRule rule = m_pathType == kPathTypeOrientate ? PathRule::KeepOnPath : PathRule::Envelope;
    return TransformedText(
        turn,
        [&](CShape* guide, ShapeResult* r) {
            return guide->Rotate(centre, degrees, tolerances, kLayerAny, r, params);
        },
        rule, layerId, code, params, FALSE, FALSE);
}

CShape* CText::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    CDPoint a, b;
    // An unbounded line has no ends: two of its points serve (the solder side of a board is
    // mirrored about one).
    if (const auto* line = dynamic_cast<const CFreeLine*>(axis))
        line->GetTwoPoints(a, b);
    else if (!axis || !axis->GetStartPoint(&a) || !axis->GetEndPoint(&b))
        a = b;
    // A missing axis or one without both ends also arrives here, because a was set equal to b
    // above.
    if (a.Equals(b)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    const double c2 = std::cos(2.0 * angle);
    const double s2 = std::sin(2.0 * angle);
    // Reflection in the axis: x' = c2 x + s2 y, y' = s2 x - c2 y about a point of the axis.
    const CKVXForm mirror(c2, s2, s2, -c2, a.x - (c2 * a.x + s2 * a.y), a.y - (s2 * a.x - c2 * a.y));
    // Folds opposite directions of the axis together, as drawing it downwards or upwards gives the
    // same mirror. A level axis may come out just above 0 or just below half a turn, so both ends
    // are tested.
    double axisAngle = std::fmod(angle + 2.0 * kPi, kPi);
    const bool vertical = std::fabs(axisAngle - kPi / 2.0) < kShortVector;
    const bool level = axisAngle < kShortVector || kPi - axisAngle < kShortVector;
    // Glyphs that do not follow the path can be mirrored through their style only about a level or
    // vertical axis; an oblique one needs the envelope.
    const PathRule rule = m_pathType != kPathTypeOrientate && !vertical && !level ? PathRule::Envelope
                                                                                  : PathRule::MirrorOnPath;
    return TransformedText(
        mirror, [&](CShape* guide, ShapeResult* r) { return guide->Mirror(axis, tolerances, kLayerAny, r, params); },
        rule, layerId, code, params, FALSE, TRUE, vertical);
}

CShape* CText::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                         int layerId, ShapeResult* code, CTransformParams* params)
{
    // The offset holds the centre in place: with the centre at x = 10 and a factor of 2 it is -10,
    // so x = 15 goes to 20.
    const CKVXForm scale(fx, 0.0, 0.0, fy, centre.x - fx * centre.x, centre.y - fy * centre.y);
    // Unequal factors squeeze a path text's glyphs only when the command asks for it.
    const bool squeeze = fx != fy && (!params || params->m_options[kSqueezePathTextOption]);
    return TransformedText(
        scale,
        [&](CShape* guide, ShapeResult* r) {
            return guide->AlterSize(centre, fx, fy, request, tolerances, kLayerAny, r, params);
        },
        squeeze ? PathRule::Envelope : PathRule::KeepOnPath, layerId, code, params, TRUE, FALSE);
}

// A general matrix may skew the glyphs in ways that the path styles do not hold, so a text on a
// path takes the envelope route.
CShape* CText::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return TransformedText(
        *matrix,
        [&](CShape* guide, ShapeResult* r) { return guide->MatrixTransform(matrix, tolerances, kLayerAny, r, params); },
        PathRule::Envelope, layerId, code, params, TRUE, FALSE);
}

CShape* CText::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    CKVXForm shear;
    // The matrix is sampled from ShearPoint, so the text's values and its guide use the same axis
    // and angle. A point that cannot be mapped ends the operation before anything is copied.
    if (!axis || !MatrixOf([&](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, &shear)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return TransformedText(
        shear,
        [&](CShape* guide, ShapeResult* r) { return guide->Shear(axis, degrees, tolerances, kLayerAny, r, params); },
        PathRule::Envelope, layerId, code, params, TRUE, FALSE);
}

// Works as Shear does, with StretchPoint as the sampled map. A text that is neither on a path nor
// enveloped stays plain and takes the stretch in its character sizes, slants and positions.
CShape* CText::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    CKVXForm stretch;
    if (!axis
        || !MatrixOf([&](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, &stretch)) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return TransformedText(
        stretch,
        [&](CShape* guide, ShapeResult* r) { return guide->Stretch(axis, factor, tolerances, kLayerAny, r, params); },
        PathRule::Envelope, layerId, code, params, TRUE, FALSE);
}
