// The curve's data, record, copies, rebuild and small overrides.
#include "shapes/curves/curve.h"

#include <cmath>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/lineconst.h"

// Holds the curve's state as a kind, a degree and up to four control points, and keeps what is
// derived from them in step. The degree has to be in place before points are copied or read, since
// LastIndex() bounds those loops. The point setters only store; ApplyTransformParams then derives
// the stored extent, the degenerate flag and, for a closed curve, the fill geometry. Loading ends
// in that same step, while the copying methods differ in whether they rebuild, carry the extents
// over or leave both to the caller.
IMPLEMENT_SERIAL(CCurve, CShape, 1)

// ---- construction ------------------------------------------------------------------------------

CCurve::CCurve() { m_hasFillGeometry = TRUE; }

CCurve::CCurve(int layer) : CCurve()
{
    if (layer != kLayerAny)
        m_layer = layer;
}

CCurve::CCurve(int kind, int degree, int layer) : CCurve(layer)
{
    m_kind = kind;
    m_degree = degree;
}

// A null pen or brush leaves that member as its own default constructor made it.
CCurve::CCurve(int kind, int degree, const CShapePen* pen, const CShapeBrush* brush, int layer)
    : CCurve(kind, degree, layer)
{
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
}

// Delegating sets kind and degree first, so SetPoints already copies the right number of points.
// The fill flag is copied before Recalc, which works on the finished state.
CCurve::CCurve(const CCurve& other) : CCurve(other.m_kind, other.m_degree, &other.m_pen, &other.m_brush, other.m_layer)
{
    SetPoints(other.m_points);
    m_hasFillGeometry = other.m_hasFillGeometry;
    Recalc();
}

// The array must hold degree + 1 points. The caller owns the result and gets null when the
// allocation fails.
CCurve* CCurve::Make(int degree, const CDPoint* points, const CShapePen& pen, const CShapeBrush& brush, int layer)
{
    auto* curve = new (std::nothrow) CCurve(kCurveBezier, degree, &pen, &brush, layer);
    if (!curve)
        return nullptr;
    curve->SetPoints(points);
    curve->Recalc();
    return curve;
}

// The count comes from this curve's degree, not from the source: a quadratic copies indices 0 to 2
// and leaves m_points[3] as it was, while any other degree copies all four. Set m_degree first.
void CCurve::SetPoints(const CDPoint* points)
{
    for (int i = 0; i <= LastIndex(); ++i)
        m_points[i] = points[i];
}

BezierPiece CCurve::Piece() const
{
    BezierPiece piece;
    piece.degree = LastIndex();
    for (int i = 0; i <= piece.degree; ++i)
        piece.p[i] = ToBezierPoint(m_points[i]);
    return piece;
}

// The lower of the two degrees limits the copy, and m_degree stays as it is. A quadratic piece put
// into a cubic therefore replaces P0 to P2 and keeps the old P3.
void CCurve::SetPiece(const BezierPiece& piece)
{
    for (int i = 0; i <= LastIndex() && i <= piece.degree; ++i)
        m_points[i] = ToCDPoint(piece.p[i]);
}

// ---- copies ------------------------------------------------------------------------------------

void CCurve::CopyFrom(const CCurve& other)
{
    CopyShapePartFrom(other);
    m_kind = other.m_kind;
    m_degree = other.m_degree;
    SetPoints(other.m_points);
    DeleteFillGeometry();
    Recalc();
}

// Leaves the extents and the degenerate flag as they were before the assignment. Use
// AssignFromRecalc, or call Recalc afterwards, when they are needed.
void CCurve::AssignFrom(const CCurve& other, BOOL withoutFill)
{
    m_layer = other.m_layer;
    m_kind = other.m_kind;
    m_degree = other.m_degree;
    m_pen.CopyFrom(other.m_pen);
    SetPoints(other.m_points);
    if (withoutFill)
        m_brush.SetNone();
    else
        m_brush.CopyFrom(other.m_brush);
    m_hasFillGeometry = FALSE;
    DeleteFillGeometry();
}

void CCurve::AssignFromRecalc(const CCurve& other, BOOL withoutFill)
{
    AssignFrom(other, withoutFill);
    Recalc();
}

// Copies the shape part, kind, degree and points but does not rebuild, so a caller who needs the
// extents must rebuild or, as Duplicate does, carry them over.
CShape* CCurve::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CCurve;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_kind = m_kind;
    copy->m_degree = m_degree;
    copy->SetPoints(m_points);
    return copy;
}

CKVObject* CCurve::Duplicate() const
{
    auto* copy = static_cast<CCurve*>(CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    // The points are identical, so the source's extents hold for the copy and no rebuild is
    // needed.
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    return copy;
}

// A curve is a single segment, so the copy is the whole curve and both stop flags are cleared.
// Each output pointer may be null; a failed allocation shows as a null result and, where given,
// *failed = 1.
CShape* CCurve::DuplicateWithFlags(CLocate*, int, int, int, int, int* stopBefore, int* stopAfter, int* failed)
{
    if (failed)
        *failed = 0;
    auto* copy = static_cast<CShape*>(Duplicate());
    if (!copy && failed)
        *failed = 1;
    if (stopBefore)
        *stopBefore = 0;
    if (stopAfter)
        *stopAfter = 0;
    return copy;
}

CShape* CCurve::SplitFirst(int* stop, int* failed)
{
    auto* copy = static_cast<CShape*>(Duplicate());
    if (stop)
        *stop = 0;
    if (failed)
        *failed = copy ? 0 : 1;
    return copy;
}

CShape* CCurve::SplitLast(int* stop, int* failed) { return SplitFirst(stop, failed); }

// ---- storage and rebuild ------------------------------------------------------------------------

void CCurve::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in for a missing abort flag, so the code below can read and write through the pointer
    // unconditionally.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << kCurveSchema << static_cast<WORD>(m_kind) << static_cast<WORD>(m_degree);
        for (int i = 0; i <= LastIndex(); ++i)
            m_points[i].SerializeEx(ar, abortMode, abortFlag);
    } else {
        ReadSchema(ar, kCurveSchema, this);
        WORD kind = 0, degree = 0;
        ar >> kind >> degree;
        // The degree counts the points that follow and indexes the four-point array: only the
        // two degrees the curve has are read.
        const int d = static_cast<SHORT>(degree);
        if (d != kCurveQuadratic && d != kCurveCubic)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Going through SHORT restores the sign lost in the unsigned field: a kind of -1 is stored
        // as 65535 and comes back as -1.
        m_kind = static_cast<SHORT>(kind);
        // Must precede the loop, because LastIndex() reads m_degree to decide how many points the
        // record holds.
        m_degree = d;
        for (int i = 0; i <= LastIndex(); ++i) {
            m_points[i].SerializeEx(ar, abortMode, abortFlag);
            // A coordinate that is not a number would poison every extent and walk it meets.
            RequireWithinRange({m_points[i].x, m_points[i].y});
        }
        if (!*abortFlag) {
            // Extents, degenerate flag and fill are not in the fields read here, so they are
            // derived from the loaded points. An abort during that step is handed back through
            // abortFlag.
            CTransformParams params(FALSE);
            params.m_abortMode = abortMode;
            params.m_abortFlag = 0;
            ApplyTransformParams(&params);
            *abortFlag = params.m_abortFlag;
        }
    }
    if (!*abortFlag)
        PollAbort(abortMode, abortFlag);
}

bool CCurve::ReadsBack() const { return m_degree == kCurveQuadratic || m_degree == kCurveCubic; }

bool CCurve::StoredValuesWithinRange(const CKVXForm& place, double) const
{
    // The control points may lie far outside the curve they shape.
    for (int i = 0; i <= LastIndex(); ++i)
        if (!PlacedPointWithinRange(place, m_points[i]))
            return false;
    return true;
}

void CCurve::ApplyTransformParams(CTransformParams* params)
{
    const CDPoint& p0 = m_points[0];
    // The box starts as the single point P0 and, without the exact setting, grows over every
    // control point, handles included. It then encloses the curve but can be larger: for (0,0),
    // (5,10), (10,0) its top is 10, while the curve peaks at 5.
    m_storedExtent = CDRect(p0.x, p0.y, p0.x, p0.y);
    m_degenerate = TRUE;
    const BOOL exact = AppSettings().m_exactExtent;
    if (exact)
        GetStoredExtent(&m_storedExtent);
    for (int i = 1; i <= LastIndex(); ++i) {
        if (!exact)
            m_storedExtent.IncludePoint(m_points[i]);
        // One point that differs from P0 is enough to clear the flag. A loop whose ends coincide
        // but whose handles lie elsewhere is thus not degenerate.
        if (m_degenerate && m_points[i].NotEquals(p0))
            m_degenerate = FALSE;
    }
    RecalcDisplayExtent();
    CTransformParams identity(FALSE);
    CTransformParams* p = params ? params : &identity;
    PollAbort(p->m_abortMode, &p->m_abortFlag);
    if (IsClosed())
        RebuildFillGeometry(nullptr, p, FALSE);
}

BOOL CCurve::ToSinglePoint(CSinglePoint* point) const
{
    if (!point)
        return FALSE;
    point->SetPenAndBrush(m_pen, CShapeBrush());
    point->SetLayer(m_layer, nullptr);
    point->SetPoint(m_points[0]);
    point->Recalc();
    return TRUE;
}

// ---- small overrides ----------------------------------------------------------------------------

BOOL CCurve::IsFilled() const { return IsClosed() && m_brush.IsComplexFill(); }

BOOL CCurve::GetEndPoint(CDPoint* point) const
{
    if (point)
        *point = Last();
    return TRUE;
}

BOOL CCurve::GetStartPoint(CDPoint* point) const
{
    if (point)
        *point = m_points[0];
    return TRUE;
}

BOOL CCurve::GetReferencePoint(CDPoint* point) const { return GetEndPoint(point); }

// Adds the inner handles to the extent, since they may lie well outside the curve. When GetExtent
// answers FALSE nothing is added.
void CCurve::GetZoomExtent(CDRect* extent) const
{
    if (!extent || !GetExtent(extent))
        return;
    for (int i = 1; i < LastIndex(); ++i)
        extent->IncludePoint(m_points[i]);
}

BOOL CCurve::GetDegeneratePoint(CDPoint* point) const
{
    if (!m_degenerate)
        return FALSE;
    return GetStartPoint(point);
}

int CCurve::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    if (point)
        *point = m_points[0];
    if (angle)
        *angle = m_points[1].Equals(m_points[0]) ? 0.0 : m_points[0].AngleTo(m_points[1]);
    return 2;
}

// The angle looks back from the end to the handle before it, against the direction of travel: with
// P2 at (5,0) and P3 at (10,0) it points along negative x.
int CCurve::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    const CDPoint& end = Last();
    const CDPoint& before = m_points[LastIndex() - 1];
    if (point)
        *point = end;
    if (angle)
        *angle = before.Equals(end) ? 0.0 : end.AngleTo(before);
    return 2;
}

int CCurve::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return -1;
    const int size = ctx->Settings() ? ctx->Settings()->handleSize : CDrawSettings{}.handleSize;
    // Half the handle size in world units: 8 pixels at 0.5 units each give 2. The absolute value
    // keeps the tolerance positive when the x scale is mirrored.
    const double tolerance = size * std::fabs(ctx->PixelWorldX()) * 0.5;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i <= LastIndex(); ++i) {
        const double d = m_points[i].Distance(point);
        // The strict comparison keeps the lower index on a tie, so where P0 and the last point
        // coincide, P0 is the one found.
        if (d <= tolerance && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0)
        return -1;
    if (handle)
        *handle = m_points[best];
    return kCurveHandleHit;
}

BOOL CCurve::CanConvertToDoubleLine() const { return !(IsClosed() && HasFill()) && !IsOnCopperLayer() && !m_degenerate; }

// A degenerate curve is locatable only as a point. A kind without Bezier geometry is accepted in
// every mode, and the others follow the mode for their degree.
BOOL CCurve::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    if (m_degenerate)
        return locate->Mode(kLocateModePoints);
    if (m_kind != kCurveBezier)
        return TRUE;
    return locate->Mode(m_degree == kCurveQuadratic ? kLocateModeQuadratic : kLocateModeCubic);
}

BOOL CCurve::SetEndPoint(const CDPoint& point)
{
    m_points[LastIndex()] = point;
    return TRUE;
}

BOOL CCurve::SetStartPoint(const CDPoint& point)
{
    m_points[0] = point;
    return TRUE;
}

void CCurve::ReleaseAttached()
{
    // The base slot takes no argument: this is the form that drops generated fill geometry.
    if (m_hasFillGeometry) {
        m_hasFillGeometry = FALSE;
        DeleteFillGeometry();
    }
}

BOOL CCurve::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                         CDPointList* nodes, CDPointList* selectedNodes)
{
    if (request && IsLockedIn(request->m_drawParams))
        return FALSE;
    // One flag is passed through all three tests, so each sees what the earlier ones recorded.
    // Only the two end points are tested as nodes here, not the handles.
    int notAll = 0;
    BOOL acted = SelectIfInBox(box, request, &notAll, selection, deselection);
    if (SelectEndPointInBox(m_points[0], box, request, &notAll, nodes, selectedNodes))
        acted = TRUE;
    if (SelectEndPointInBox(Last(), box, request, &notAll, nodes, selectedNodes))
        acted = TRUE;
    return acted;
}
