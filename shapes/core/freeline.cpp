/*
 * Gives an endless straight line, held as the equation a·x + b·y + c = 0 with n as the divisor
 * that turns its values into distances, the behaviour of a drawing shape. Transforms take two
 * points of the line, map both and build a fresh line through the images in FinishTransform.
 * Nearest points, feet and locating all intersect the line with a perpendicular through the point
 * asked about. Constructions with another shape deal with free lines and single points here and
 * hand other kinds to that shape, with the two pick points swapped. New lines go to the caller as
 * plain pointers, which it then owns. Code that sets a, b and c directly must also bring n into
 * step, by copying it or by a recalculation.
 */
#include "shapes/core/freeline.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "foundation/recordschema.h"
#include "foundation/typecodes.h"
#include "shapes/core/corekinds.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/locate.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"

// The MFC class chain names one base, CShape, so IsKindOf knows nothing of the CLineEquation part.
IMPLEMENT_SERIAL(CFreeLine, CShape, 1)

namespace {
// Written by SerializeEx as a word of its own after the shape part, apart from the schema number
// given to IMPLEMENT_SERIAL.
constexpr WORD kFreeLineSchema = 1;
// Node kind of a single point found on the line.
constexpr int kHitPointOnLine = 13;
// Messages of the two-shape constructions.
constexpr int kMsgNoTangentToLine = 18007;
constexpr int kMsgOutsideRange = 18015;
constexpr char kSinglePointClass[] = "CSinglePoint";

// A point shape's position; single points answer their start point.
BOOL PointOf(const CShape* shape, CDPoint* point) { return shape->GetStartPoint(point); }


// The construction outputs are typed as straight lines, a kind that derives from CShape alone,
// so its object address is that of its shape part.
CLine* AsLine(CShape* shape) { return reinterpret_cast<CLine*>(shape); }
}  // namespace

// ---- construction ------------------------------------------------------------------------------

CFreeLine::CFreeLine() = default;

// kLayerAny means no choice: the layer set by the default construction of the shape part stays.
CFreeLine::CFreeLine(int layerId)
{
    if (layerId != kLayerAny)
        m_layer = layerId;
}

CFreeLine::CFreeLine(const CShapePen& pen, const CShapeBrush& brush, int layerId) : CFreeLine(layerId)
{
    m_pen.CopyFrom(pen);
    m_brush.CopyFrom(brush);
}

CFreeLine::CFreeLine(double la, double lb, double lc, int layerId) : CFreeLine(layerId)
{
    SetCoefficients(la, lb, lc);
}

CFreeLine::CFreeLine(const CDPoint& point, double angle, int layerId) : CFreeLine(layerId)
{
    SetPointAngle(point, angle);
}

// Answers null when memory runs out, as CreateCopy does; the caller owns the copy.
CFreeLine* CFreeLine::CopyOf(const CFreeLine& other)
{
    auto* copy = new (std::nothrow) CFreeLine;
    if (copy)
        copy->CopyFrom(other);
    return copy;
}

// An endless line has no box of its own, so both extents become the whole coordinate range, with
// top the larger y. Extent tests against this box cannot rule the line out, which is why
// MissesWindow and ExtentsDisjoint test sides of the line instead.
void CFreeLine::Recalculate()
{
    CLineEquation::Recalculate();
    m_storedExtent.left = -kMaxCoordinate;
    m_storedExtent.right = kMaxCoordinate;
    m_storedExtent.top = kMaxCoordinate;
    m_storedExtent.bottom = -kMaxCoordinate;
    m_displayExtent = m_storedExtent;
    m_degenerate = FALSE;
}

// The equation and the extents are renewed first, so that the shape part's step works with current
// values.
void CFreeLine::ApplyTransformParams(CTransformParams* params)
{
    Recalculate();
    CShape::ApplyTransformParams(params);
}

// Takes over a, b and c but not n, and therefore ends with Recalc. CreateCopy takes n along and
// needs no recalculation.
void CFreeLine::CopyFrom(const CFreeLine& other)
{
    m_layer = other.m_layer;
    m_pen.CopyFrom(other.m_pen);
    SetBrush(other.m_brush);
    m_hasFillGeometry = other.m_hasFillGeometry;
    a = other.a;
    b = other.b;
    c = other.c;
    Recalc();
}

// TRUE needs exactly one common point. Parallel and coincident lines have none or endlessly many,
// so they answer FALSE and leave crossing untouched; DivideBetween uses that answer to tell the
// two cases apart.
BOOL CFreeLine::CrossingWith(const CFreeLine& other, CDPoint* crossing) const
{
    CDPointTypeListD nodes;
    if (CLineEquation::IntersectFreeLine(other, &nodes, nullptr) != 1)
        return FALSE;
    *crossing = nodes.GetTail()->GetPoint();
    return TRUE;
}

// The foot is where the perpendicular through the point meets this line. For the line y = 0 and
// the point (3, 4), the perpendicular is x = 3 and the foot (3, 0).
BOOL CFreeLine::FootOf(const CDPoint& point, CDPoint* foot) const
{
    CLineEquation perpendicular;
    MakePerpendicularThrough(point, perpendicular);
    CDPointTypeListD nodes;
    if (CLineEquation::IntersectFreeLine(perpendicular, &nodes, nullptr) != 1)
        return FALSE;
    *foot = nodes.GetTail()->GetPoint();
    return TRUE;
}

// ---- storage and copies ------------------------------------------------------------------------

void CFreeLine::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // The shape part comes first and the schema word second, in both directions; loading depends
    // on this order. The coefficients are not part of what is written.
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (ar.IsStoring()) {
        ar << kFreeLineSchema;
    } else {
        ReadSchema(ar, kFreeLineSchema, this);
    }
    PollAbort(abortMode, abortFlag);
}

// A straight member copy: n comes along with a, b and c, so the equation is complete without a
// recalculation. MakeOffset relies on the result being a CFreeLine when it casts it.
CShape* CFreeLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CFreeLine;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->a = a;
    copy->b = b;
    copy->c = c;
    copy->n = n;
    return copy;
}

// ---- the transform family ----------------------------------------------------------------------

CShape* CFreeLine::FinishTransform(BOOL mapped, const CDPoint& p1, const CDPoint& p2, int layerId,
                                   ShapeResult* code) const
{
    // Callers may pass no code pointer; the local variable then takes the results, so the steps
    // below can write without asking.
    ShapeResult local = kResultDone;
    ShapeResult* result = code ? code : &local;
    *result = kResultCannotApply;
    // The refusal code is already in place here, so a failed point mapping needs no more than the
    // return.
    if (!mapped)
        return nullptr;
    *result = kResultDone;
    // The source line is left as it is; its pen and brush go to the new line, which the smart
    // pointer deletes if a later step fails.
    std::unique_ptr<CFreeLine> line(new (std::nothrow) CFreeLine(m_pen, m_brush, m_layer));
    if (!line) {
        *result = kResultNoMemory;
        return nullptr;
    }
    // Two images that determine no line, such as a pair that fell together, end as
    // kResultCannotApply rather than as a broken equation.
    if (!line->SetTwoPoints(p1, p2)) {
        *result = kResultCannotApply;
        return nullptr;
    }
    // kLayerAny keeps the source's layer; another id moves the result to that layer.
    line->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    return line.release();
}

// The null tests stand first in the && chain because the later terms dereference source. The
// result is the straight line through the two images, even where the distortion would bend the
// points between them.
CShape* CFreeLine::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams*, int layerId,
                           ShapeResult* code, CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const BOOL ok = source && corners && DistortPoint(p1, *source, corners, &q1) &&
                    DistortPoint(p2, *source, corners, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

CShape* CFreeLine::Mirror(CShape* axis, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const BOOL ok = MirrorPoint(p1, axis, &q1) && MirrorPoint(p2, axis, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

// Both points move by the same offset, so the direction is kept and the mapping itself cannot
// fail.
CShape* CFreeLine::MoveCopy(const CDSize& offset, CIntersectParams*, int layerId, ShapeResult* code, CTransformParams*)
{
    CDPoint p1, p2;
    GetTwoPoints(p1, p2);
    return FinishTransform(TRUE, p1.Offset(offset), p2.Offset(offset), layerId, code);
}

// Without a source rectangle the points are placed relative to the stored extent, which for this
// kind is the whole coordinate range.
CShape* CFreeLine::Mould(const CDRect* source, CShape* mould, CIntersectParams*, int layerId, ShapeResult* code,
                         CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const CDRect& from = source ? *source : m_storedExtent;
    const BOOL ok = mould && MouldPoint(p1, from, mould, &q1) && MouldPoint(p2, from, mould, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

CShape* CFreeLine::Rotate(const CDPoint& centre, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                          CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const BOOL ok = RotatePoint(p1, centre, degrees, &q1) && RotatePoint(p2, centre, degrees, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

CShape* CFreeLine::Shear(CShape* axis, double degrees, CIntersectParams*, int layerId, ShapeResult* code,
                         CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const BOOL ok = ShearPoint(p1, axis, degrees, &q1) && ShearPoint(p2, axis, degrees, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

// Each point keeps its place relative to the centre, scaled per axis: with centre x 10 and fx 2, a
// point at x 13 goes to 10 + 3 * 2 = 16. Unequal factors therefore turn a slanted line. The pen
// follows the size only once a line was made.
CShape* CFreeLine::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams*,
                             int layerId, ShapeResult* code, CTransformParams*)
{
    CDPoint p1, p2;
    GetTwoPoints(p1, p2);
    auto scale = [&](const CDPoint& p) {
        return CDPoint(centre.x + (p.x - centre.x) * fx, centre.y + (p.y - centre.y) * fy);
    };
    CShape* result = FinishTransform(TRUE, scale(p1), scale(p2), layerId, code);
    if (result)
        result->ApplyPenChange(CDSize(fx, fy), request);
    return result;
}

CShape* CFreeLine::Stretch(CShape* axis, double factor, CIntersectParams*, int layerId, ShapeResult* code,
                           CTransformParams*)
{
    CDPoint p1, p2, q1, q2;
    GetTwoPoints(p1, p2);
    const BOOL ok = StretchPoint(p1, axis, factor, &q1) && StretchPoint(p2, axis, factor, &q2);
    return FinishTransform(ok, q1, q2, layerId, code);
}

// A missing matrix still goes through FinishTransform, with mapped FALSE, so that the caller gets
// kResultCannotApply and not a stale code.
CShape* CFreeLine::MatrixTransform(const CKVXForm* matrix, CIntersectParams*, int layerId, ShapeResult* code,
                                   CTransformParams*)
{
    CDPoint p1, p2;
    GetTwoPoints(p1, p2);
    if (!matrix)
        return FinishTransform(FALSE, p1, p2, layerId, code);
    return FinishTransform(TRUE, matrix->TransformPoint(p1), matrix->TransformPoint(p2), layerId, code);
}

// ---- constructions with another shape ---------------------------------------------------------

void CFreeLine::NormalBetween(CShape* other, const CDPoint& pa, const CDPoint& pb, CFreeLine** lines, int* count,
                              int* message)
{
    // Perpendiculars to the two lines through the same point pa coincide exactly when the lines
    // are parallel, so comparing them is the parallel test. Lines that cross have no common
    // normal, and nothing is added.
    if (auto* line = dynamic_cast<CFreeLine*>(other)) {
        CLineEquation r, s;
        MakePerpendicularThrough(pa, r);
        line->MakePerpendicularThrough(pa, s);
        if (!r.IsSameLine(s))
            return;
        CFreeLine* normal = new (std::nothrow) CFreeLine(r.a, r.b, r.c, m_layer);
        if (normal && lines && count)
            lines[(*count)++] = normal;
        return;
    }
    CDPoint point;
    // Through a point there is one normal to this line, and it needs no parallel test. It is
    // appended at lines[*count], so count must hold the number already stored and the array must
    // have room.
    if (IsShapeKind(other, kSinglePointClass) && PointOf(other, &point)) {
        CFreeLine* normal = new (std::nothrow) CFreeLine(m_layer);
        if (!normal)
            return;
        MakePerpendicularThrough(point, *normal);
        normal->Recalc();
        if (lines && count)
            lines[(*count)++] = normal;
        else
            delete normal;
        return;
    }
    // The other kind knows its own geometry, so the question is turned round. The pick points swap
    // with the shapes: pb belongs to other, which is now the one asked.
    if (other)
        other->NormalBetween(this, pb, pa, lines, count, message);
}

// Two straight lines cannot touch without crossing or coinciding, so a free line as partner yields
// only the message. A single point has no curve to touch and is answered by the normal through it.
void CFreeLine::TangentBetween(CShape* other, const CDPoint& pa, const CDPoint& pb, CFreeLine** lines, int* count,
                               int* message)
{
    if (dynamic_cast<CFreeLine*>(other)) {
        if (message)
            *message = kMsgNoTangentToLine;
        return;
    }
    if (IsShapeKind(other, kSinglePointClass)) {
        NormalBetween(other, pa, pb, lines, count, message);
        return;
    }
    if (other)
        other->NormalBetween(this, pb, pa, lines, count, message);
}

// This form and the Inner and Outer ones, here and in the Make family, give the message for
// whatever partner they get. The line array and its count stay untouched, so callers see no new
// entries.
void CFreeLine::TangentBetweenAlt(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

void CFreeLine::TangentBetweenInner(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

void CFreeLine::TangentBetweenOuter(CShape*, const CDPoint&, const CDPoint&, CFreeLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

// Unlike NormalBetween, which makes endless lines, this makes straight pieces with the given pen
// and brush on this line's layer.
void CFreeLine::MakeNormalBetween(CShape* other, const CDPoint& pa, const CDPoint& pb, const CShapePen& pen,
                                  const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (auto* line = dynamic_cast<CFreeLine*>(other)) {
        // The common normal exists only between parallels; it runs from foot to foot.
        CLineEquation r, s;
        MakePerpendicularThrough(pa, r);
        line->MakePerpendicularThrough(pa, s);
        CDPoint f1, f2;
        // Both feet are dropped from pa, so they lie on one common perpendicular. For the lines y
        // = 0 and y = 4 with pa (3, 1), the piece runs from (3, 0) to (3, 4); pb plays no part.
        if (!r.IsSameLine(s) || !FootOf(pa, &f1) || !line->FootOf(pa, &f2))
            return;
        CShape* made = NewStraightLine(f1, f2, pen, brush, m_layer);
        // The piece goes to the caller only when there is an array and a count to take it;
        // otherwise it is deleted here. Deleting a null pointer does nothing, so a failed creation
        // needs no branch of its own.
        if (made && lines && count)
            lines[(*count)++] = AsLine(made);
        else
            delete made;
        return;
    }
    CDPoint point;
    if (IsShapeKind(other, kSinglePointClass) && PointOf(other, &point)) {
        CDPoint foot;
        // Without a foot there is no end for the piece; the message tells the user why nothing
        // appears.
        if (!FootOf(point, &foot)) {
            if (message)
                *message = kMsgOutsideRange;
            return;
        }
        CShape* made = NewStraightLine(foot, point, pen, brush, m_layer);
        if (made && lines && count)
            lines[(*count)++] = AsLine(made);
        else
            delete made;
        return;
    }
    if (other)
        other->MakeNormalBetween(this, pb, pa, pen, brush, lines, count, message);
}

// Treats a free line and a single point as TangentBetween does, but with pieces instead of endless
// lines.
void CFreeLine::MakeTangentBetween(CShape* other, const CDPoint& pa, const CDPoint& pb, const CShapePen& pen,
                                   const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (dynamic_cast<CFreeLine*>(other)) {
        if (message)
            *message = kMsgNoTangentToLine;
        return;
    }
    if (IsShapeKind(other, kSinglePointClass)) {
        MakeNormalBetween(other, pa, pb, pen, brush, lines, count, message);
        return;
    }
    if (other)
        other->MakeNormalBetween(this, pb, pa, pen, brush, lines, count, message);
}

void CFreeLine::MakeTangentBetweenAlt(CShape*, const CDPoint&, const CDPoint&, const CShapePen&, const CShapeBrush&,
                                      CLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

void CFreeLine::MakeTangentBetweenInner(CShape*, const CDPoint&, const CDPoint&, const CShapePen&,
                                        const CShapeBrush&, CLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

void CFreeLine::MakeTangentBetweenOuter(CShape*, const CDPoint&, const CDPoint&, const CShapePen&,
                                        const CShapeBrush&, CLine**, int*, int* message)
{
    if (message)
        *message = kMsgNoTangentToLine;
}

CShape* CFreeLine::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams*, ShapeResult* code)
{
    // The half pen is worked out on the magnitude and the sign put back afterwards. The sign
    // chooses the side of the line, so widening a negative distance directly would treat the two
    // sides differently.
    if (addHalfPen)
        distance = distance < 0.0 ? -AddHalfPenWidth(-distance) : AddHalfPenWidth(distance);
    auto* line = static_cast<CFreeLine*>(CreateCopy(FALSE));
    if (!line) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    line->SetC(c - n * distance);
    if (code)
        *code = kResultDone;
    return line;
}

// ---- distances and queries ---------------------------------------------------------------------

double CFreeLine::DistanceTo(const CDPoint& point, CIntersectParams*, int flag)
{
    // With the flag set the distance counts from the edge of the drawn pen, not from its middle.
    // For a pen of width 4, a point 5 away answers 3, and one 1.5 away lies under the pen and
    // answers 0.
    double d = std::fabs(Evaluate(point)) / n;
    if (flag && HasPen()) {
        d -= m_pen.m_width * 0.5;
        if (d < 0.0)
            d = 0.0;
    }
    return d;
}

// The perpendicular is written to line before the crossing is sought, so line has changed even
// when the answer is FALSE. The foot is optional.
BOOL CFreeLine::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (!line)
        return FALSE;
    MakePerpendicularThrough(point, *line);
    line->Recalc();
    CDPointTypeListD nodes;
    if (CLineEquation::IntersectFreeLine(*line, &nodes, ctx) != 1)
        return FALSE;
    if (foot)
        *foot = nodes.GetTail()->GetPoint();
    return TRUE;
}

// A line has one nearest point, so count becomes 1 or 0. The bound starts at DBL_MAX to let a foot
// at ordinary distance through.
void CFreeLine::GetPointsOnCircle(const CDPoint& point, CDPoint* points, int* count, CIntersectParams* ctx)
{
    double best = DBL_MAX;
    *count = NearestPoint(point, points, &best, ctx) ? 1 : 0;
}

BOOL CFreeLine::NearestPoint(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    if (MissesWindow(params))
        return FALSE;
    CLineEquation perpendicular;
    MakePerpendicularThrough(point, perpendicular);
    // The intersection works on a copy of the parameters, so what it notes there does not reach
    // the caller; params gets its result code only once the foot is accepted.
    CIntersectParams local;
    if (params)
        local.Copy(*params);
    CDPointTypeListD nodes;
    if (CLineEquation::IntersectFreeLine(perpendicular, &nodes, &local) != 1)
        return FALSE;
    const CDPoint foot = nodes.GetTail()->GetPoint();
    // The incoming best is a bound that the foot must beat; an equal distance is refused. It is
    // read but not updated here, so a caller comparing several shapes has to lower it itself.
    if (best && !(foot.Distance(point) < *best))
        return FALSE;
    *out = foot;
    if (params)
        params->m_result = kIntersectNearestOnLine;
    return TRUE;
}

// Free lines can be picked only while the locate has their mode switched on; without a locate the
// answer is FALSE.
BOOL CFreeLine::AcceptsLocate(CLocate* locate) { return locate && locate->Mode(kLocateModeFreeLines); }

BOOL CFreeLine::NearestPointForLocate(const CDPoint& point, CDPoint* out, double* best, CIntersectParams* params)
{
    if (MissesWindow(params))
        return FALSE;
    return NearestPoint(point, out, best, params);
}

// The line misses the window when all four corners lie strictly on one side. For y = 0, a window
// from y 1 to 5 is missed and one from -1 to 5 is not. A corner on the line has sign 0 and counts
// as a hit, and without a window nothing is missed.
BOOL CFreeLine::MissesWindow(const CIntersectParams* params) const
{
    if (!params || !params->m_window)
        return FALSE;
    const CDRect& w = *params->m_window;
    const int s = SideOfPointSign(w.left, w.top);
    return s != 0 && SideOfPointSign(w.right, w.top) == s && SideOfPointSign(w.left, w.bottom) == s &&
           SideOfPointSign(w.right, w.bottom) == s;
}

// One line outside the window is enough, since a crossing would have to lie on both. A partner
// that is not a CFreeLine is not tested itself.
BOOL CFreeLine::WindowExcludesPair(const CLineEquation& other, const CIntersectParams* params) const
{
    if (MissesWindow(params))
        return TRUE;
    if (const auto* line = dynamic_cast<const CFreeLine*>(&other))
        return line->MissesWindow(params);
    return FALSE;
}

// Two free lines are not ruled out here, parallel or not; the intersection decides. A window, when
// given, takes the place of the other shape's extent, and with neither to test the answer is
// FALSE.
BOOL CFreeLine::ExtentsDisjoint(CShape* other, CIntersectParams* params)
{
    if (dynamic_cast<CFreeLine*>(other))
        return FALSE;
    auto sameSide = [&](const CDRect& r) {
        const int s = SideOfPointSign(r.left, r.top);
        return s != 0 && SideOfPointSign(r.right, r.top) == s && SideOfPointSign(r.left, r.bottom) == s &&
               SideOfPointSign(r.right, r.bottom) == s;
    };
    if (params && params->m_window)
        return sameSide(*params->m_window);
    return other ? sameSide(other->StoredExtent()) : FALSE;
}

int CFreeLine::IntersectWithRect(const CDRect& rect, CDPointTypeListD* points, CIntersectParams* params)
{
    // Bottom left to right, right bottom to top, top right to left, left top to bottom.
    const CDPoint edges[4][2] = {{{rect.left, rect.bottom}, {rect.right, rect.bottom}},
                                 {{rect.right, rect.bottom}, {rect.right, rect.top}},
                                 {{rect.right, rect.top}, {rect.left, rect.top}},
                                 {{rect.left, rect.top}, {rect.left, rect.bottom}}};
    int total = 0;
    // Each side becomes a temporary straight shape, so the ordinary shape intersection does the
    // work. An edge that cannot be created is left out, and the hits of the others still count.
    for (const auto& e : edges) {
        std::unique_ptr<CShape> edge(NewStraightLine(e[0], e[1], m_pen, m_brush, m_layer));
        if (edge)
            total += IntersectWithShape(edge.get(), points, params);
    }
    // The result code is cleared at the end, so that none set for a temporary edge remains for the
    // caller.
    if (params)
        params->m_result = 0;
    return total;
}

int CFreeLine::IntersectWithPoint(CShape* other, CDPointTypeListD* points, CIntersectParams*)
{
    CDPoint point;
    CDPoint foot;
    // The point counts as on the line when it is closer than the tolerance, and the foot must
    // exist as well.
    if (!PointOf(other, &point) || std::fabs(SideOfCDPoint(point)) >= kGeomTolerance || !FootOf(point, &foot))
        return 0;
    CDPoint mid;
    // The hit splits the small gap between the two: for the line y = 0 and a point (5, t) with t
    // inside the tolerance, it is (5, t / 2).
    mid.SetMidpoint(point, foot);
    return points && points->AddPoint(mid, kHitPointOnLine) ? 1 : 0;
}

namespace {

// The static casts rest on the class pairs in FreeLineDescriptor. The reference to CLineEquation
// makes the call resolve among the equation's own members.
int FreeLineWithFreeLine(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    const CLineEquation& line = static_cast<CFreeLine&>(first);
    return line.IntersectFreeLine(static_cast<CFreeLine&>(second), points, params);
}

int FreeLineWithPoint(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CFreeLine&>(first).IntersectWithPoint(&second, points, params);
}

} // namespace

// Lists the pairs this kind handles, with the classes in the order in which the handlers cast
// their arguments; a changed pair needs a matching handler.
CKindDescriptor FreeLineDescriptor()
{
    // Construction lines are never stored.
    return {RUNTIME_CLASS(CFreeLine), kTypeCodeNotStored,
            {{RUNTIME_CLASS(CFreeLine), RUNTIME_CLASS(CFreeLine), &FreeLineWithFreeLine},
             {RUNTIME_CLASS(CFreeLine), RUNTIME_CLASS(CSinglePoint), &FreeLineWithPoint}}};
}

BOOL CFreeLine::IsSameAs(const CShape* shape, int) const
{
    if (shape == this)
        return TRUE;
    const auto* o = dynamic_cast<const CFreeLine*>(shape);
    // The first term is zero for parallel normals. Dividing c by n makes the scale of the equation
    // drop out: 3x + 4y + 10 = 0 and 6x + 8y + 20 = 0 compare as 10 / 5 and 20 / 10, both 2.
    return o && std::fabs(o->b * a - o->a * b) < kGeomTolerance && std::fabs(c / n - o->c / o->n) < kGeomTolerance;
}

BOOL CFreeLine::IsOpenArcOrCircle() const { return TRUE; }

// These four ignore the last argument and answer from the equation. The qualified names matter: a
// plain call would find these same methods again and recurse without end.
double CFreeLine::SideOfPoint(double x, double y, int) const { return CLineEquation::SideOfPoint(x, y); }
double CFreeLine::SideOfCDPoint(const CDPoint& p, int) const { return CLineEquation::SideOfCDPoint(p); }
int CFreeLine::SideOfCDPointSign(const CDPoint& p, int) const { return CLineEquation::SideOfCDPointSign(p); }
int CFreeLine::SideOfPointSign(double x, double y, int) const { return CLineEquation::SideOfPointSign(x, y); }

// ---- angle division ----------------------------------------------------------------------------

BOOL CFreeLine::AngleDivisionWith(const CFreeLine& other, const CDPoint& q1, const CDPoint& q2, double* angle1,
                                  double* angle2, CDPoint* crossing, BOOL swap) const
{
    CDPoint x;
    if (!CrossingWith(other, &x))
        return FALSE;
    // A line's angle fits two opposite directions; this picks the one that points from the
    // crossing towards q. With the line at 10 degrees, a q at 350 differs by 340, which is over
    // 270, so 10 stays; a q at 200 differs by 190 and gives 10 + 180 = 190.
    auto towards = [&](const CFreeLine& line, const CDPoint& q) {
        const double t = line.GetAngle();
        // A pick on the crossing itself shows no direction, so the line's own angle is used.
        if (q.Equals(x))
            return t;
        const double u = x.AngleTo(q);
        const double diff = std::fabs(u - t);
        if (diff < kHalfPi || diff > kThreeHalfPi)
            return t;
        double r = t + kPi;
        if (r >= kTwoPi)
            r -= kTwoPi;
        return r;
    };
    double first = towards(*this, q1);
    double second = towards(other, q2);
    if (swap)
        std::swap(first, second);
    *angle1 = first;
    *angle2 = second;
    if (crossing)
        *crossing = x;
    return TRUE;
}

int CFreeLine::DivideBetween(const CFreeLine& other, int k, const CDPoint& q1, const CDPoint& q2, int layerId,
                             std::vector<CFreeLine*>& out) const
{
    // Dividing into k parts takes k - 1 lines, so fewer than two parts need none.
    if (k < 2)
        return 0;
    int made = 0;
    double angle1 = 0.0, angle2 = 0.0;
    CDPoint x;
    if (AngleDivisionWith(other, q1, q2, &angle1, &angle2, &x, FALSE)) {
        // The new lines fan out from the crossing at equal angles: between 0 and 90 degrees with k
        // = 3 they stand at 30 and 60.
        const double step = (angle2 - angle1) / k;
        for (int i = 1; i < k; ++i) {
            // A line's direction is only defined up to a half turn.
            double t = std::fmod(angle1 + i * step, kPi);
            // The remainder of fmod keeps the sign of its first operand, so -30 degrees stays
            // negative and is raised to 150, the same line.
            if (t < 0.0)
                t += kPi;
            auto* line = new (std::nothrow) CFreeLine(x, t, layerId);
            // A line that could not be allocated is skipped, so the count returned is the number
            // appended to out. The caller owns those lines.
            if (!line)
                continue;
            out.push_back(line);
            ++made;
        }
        return made;
    }
    // With no single crossing the lines are spaced by distance instead: y = 0 and y = 6, as c / n
    // of 0 and -6, give -2 and -4 for k = 3, that is y = 2 and y = 4. This takes both normals to
    // point the same way. Dividing a and b by n keeps them on the scale of c / n.
    const double step = (other.c / other.n - c / n) / k;
    for (int i = 1; i < k; ++i) {
        auto* line = new (std::nothrow) CFreeLine(a / n, b / n, c / n + i * step, layerId);
        if (!line)
            continue;
        out.push_back(line);
        ++made;
    }
    return made;
}

// ---- attaching and angle division -----------------------------------------------------------------

namespace {
enum AttachMode : int { kAttachModeNearest = 0, kAttachModeFoot = 1, kAttachModeReference = 2, kAttachModeCursor = 3 };
}

// Offers a point of this line to the attach, which keeps the best offer so far over several
// shapes. Tests that can refuse run before anything is written, so a FALSE leaves the earlier
// offer in place.
BOOL CFreeLine::AttachNearest(CAttach* attach)
{
    if (!attach || MissesWindow(&attach->m_params))
        return FALSE;
    if (!attach->m_allowNearest && !attach->m_allowPerpendicular)
        return FALSE;
    const CDPoint cursor = attach->m_cursor;
    // Measured from the edge of the pen, so a cursor on a thick line is at distance 0. An offer
    // must be strictly closer than the present best.
    const double d = DistanceTo(cursor, &attach->m_params, TRUE);
    if (!(d < attach->m_bestDistance))
        return FALSE;
    auto nearest = [&](CDPoint* found) {
        // A bound of its own, because d has already been compared with the attach's best; the
        // search only has to find the foot.
        double best = DBL_MAX;
        return NearestPointForLocate(cursor, found, &best, &attach->m_params);
    };
    auto take = [&](const CDPoint& point, int kind, double distance) {
        attach->m_best = point;
        attach->m_kind = kind;
        attach->m_bestDistance = distance;
    };
    CDPoint found;
    switch (attach->m_mode) {
    case kAttachModeNearest:
        if (!attach->m_allowNearest || !nearest(&found))
            return FALSE;
        take(found, kAttachNearest, d);
        break;
    // The point is the same whichever kind is allowed; the permission for perpendiculars decides
    // only how it is labelled.
    case kAttachModeFoot:
        if (!nearest(&found))
            return FALSE;
        take(found, attach->m_allowPerpendicular ? kAttachPerpendicular : kAttachNearest, d);
        break;
    // The perpendicular dropped from the reference point competes by its own distance to the
    // cursor. On y = 0 with reference (7, 5) and cursor (4, 1), the foot is (7, 0) at about 3.16
    // and the nearest point (4, 0) at 1.
    case kAttachModeReference: {
        BOOL taken = FALSE;
        CDPoint foot;
        if (attach->m_allowPerpendicular && FootOf(attach->m_reference, &foot)) {
            const double e = foot.Distance(cursor);
            if (e < attach->m_bestDistance) {
                take(foot, kAttachPerpendicular, e);
                taken = TRUE;
            }
        }
        // Replaces a foot taken just above without comparing again: no point of the line is closer
        // to the cursor than the nearest one, so d cannot exceed the foot's distance.
        if (attach->m_allowNearest && nearest(&found)) {
            take(found, kAttachNearest, d);
            taken = TRUE;
        }
        if (!taken)
            return FALSE;
        break;
    }
    case kAttachModeCursor:
        // The cursor position itself is taken here, not a point on the line, while the distance
        // recorded is still that to the line.
        if (attach->m_allowPerpendicular) {
            take(cursor, kAttachPerpendicular, d);
        } else if (!attach->m_allowNearest || !nearest(&found)) {
            return FALSE;
        } else {
            take(found, kAttachNearest, d);
        }
        break;
    default:
        return FALSE;
    }
    // Reached only after an offer was taken, so the shape recorded belongs to the point stored.
    attach->RecordOffer(this);
    return TRUE;
}

// The box is touched when its corners do not all lie on the same side. The first corner is
// compared with itself on the first round, which lets the test for sign 0, a corner on the line,
// sit in the same loop.
int CFreeLine::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (MissesWindow(filter))
        return 0;
    const CDPoint corners[4] = {CDPoint(box.left, box.bottom), CDPoint(box.right, box.bottom),
                                CDPoint(box.right, box.top), CDPoint(box.left, box.top)};
    const int first = SideOfCDPointSign(corners[0]);
    for (const CDPoint& c : corners)
        if (first == 0 || SideOfCDPointSign(c) != first)
            return 1;
    return 0;
}

int CFreeLine::DivideAngleWith(CShape* other, const CDPoint& a, const CDPoint& b, CFreeLine** line)
{
    auto* partner = dynamic_cast<CFreeLine*>(other);
    // Another kind is asked in turn with the two pick points swapped, so each point stays with its
    // own shape.
    if (!partner)
        return other ? other->DivideAngleWith(this, b, a, line) : 0;
    double angle1 = 0.0;
    double angle2 = 0.0;
    CDPoint crossing;
    if (!AngleDivisionWith(*partner, a, b, &angle1, &angle2, &crossing, FALSE))
        return 0;
    // Without a place for the line the call only asks whether a bisector exists. Otherwise it
    // takes the mean of the two angles: 30 and 90 degrees give 60. Across the zero direction, 10
    // and 350 give 180, which as an endless line is the same as 0, so no wrap is needed.
    if (!line)
        return 1;
    *line = new (std::nothrow) CFreeLine(crossing, (angle1 + angle2) / 2.0, m_layer);
    if (*line)
        (*line)->Recalc();
    return *line ? 1 : 0;
}
