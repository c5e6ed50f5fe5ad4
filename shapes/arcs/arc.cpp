// The arc's data, storage, rebuild, closing shape and small overrides.
#include "shapes/arcs/arc.h"

#include <cmath>
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/dpointtypelist.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

// Holds a circular arc as an embedded circle plus an end point, and derives the radius, start
// angle, sweep, extent and closing path from them. Constructors, reading and copying first set the
// raw points, direction and kind; ApplyTransformParams then rebuilds the circle, reads its results
// back and, for a chord or pie, has BuildClosingShape make the path that carries the fill. The
// drawing, attaching, selecting and angle methods rely on those derived values, so a raw change
// must be followed by a rebuild before they are called. A degenerate arc, whose ends meet or whose
// circle is degenerate, is flagged there and has no usable sweep.
IMPLEMENT_SERIAL(CArc, CShape, 1)

namespace {

CDPoint OnCircle(const CDPoint& centre, double radius, double angle)
{
    return CDPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// Brings an angle into [0, 2pi) with one step each way, as the angle queries do.
double WrapOnce(double angle)
{
    // One step is enough only for angles from -2pi up to 4pi: 5pi/2 becomes pi/2 and -pi/2 becomes
    // 3pi/2, but 5pi would still come out as 3pi.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

void CArc::InitDefaults(int layer)
{
    // With kLayerAny both the arc and its circle stay on the layer they were constructed with.
    if (layer != kLayerAny) {
        m_layer = layer;
        m_circle.SetLayer(layer, nullptr);
    }
}

// Stores the three points and rebuilds nothing: radius, sweep, extent and closing shape stay stale
// until the caller does so.
void CArc::SetGeometry(const CDPoint& centre, const CDPoint& start, const CDPoint& end)
{
    m_circle.SetCentre(centre);
    m_circle.SetStartPoint(start);
    m_end = end;
}

CArc::CArc() = default;

CArc::CArc(int layer) { InitDefaults(layer); }

// The end is kept as given, not moved onto the circle; the start sets the radius and the end only
// the direction where the sweep stops. With centre (0,0), start (10,0) and end (0,25),
// anticlockwise, the radius is 10 and the sweep pi/2.
CArc::CArc(const CDPoint& centre, const CDPoint& start, const CDPoint& end, int direction, const CShapePen* pen,
           const CShapeBrush* brush, int kind, int layer)
    : m_kind(kind)
{
    m_circle.SetDirection(direction);
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
    SetGeometry(centre, start, end);
    Recalc();
}

CArc::CArc(const CDPoint& centre, const CDPoint& start, double sweepDegrees, int direction, const CShapePen* pen,
           const CShapeBrush* brush, int kind, int layer)
    : m_kind(kind)
{
    m_circle.SetDirection(direction);
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
    const double r = centre.Distance(start);
    // A nonzero direction is clockwise and subtracts the sweep. With centre (0,0), start (10,0)
    // and sweep 90, the end is (0,10) anticlockwise and (0,-10) clockwise.
    const double endDegrees = centre.AngleToDegrees(start) + (direction ? -sweepDegrees : sweepDegrees);
    SetGeometry(centre, start, OnCircle(centre, r, DegreesToRadians(endDegrees)));
    Recalc();
}

CArc::CArc(const CDPoint& point, BOOL pointIsCentre, double radius, double startDegrees, double sweepDegrees,
           int direction, const CShapePen* pen, const CShapeBrush* brush, int kind, int layer)
    : m_kind(kind)
{
    m_circle.SetDirection(direction);
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
    const double a0 = DegreesToRadians(startDegrees);
    CDPoint centre = point;
    CDPoint start = OnCircle(point, radius, a0);
    // A given start point fixes the centre by stepping back one radius along the start angle:
    // point (10,0), radius 10 and angle 0 put the centre at (0,0).
    if (!pointIsCentre) {
        start = point;
        centre = CDPoint(point.x - radius * std::cos(a0), point.y - radius * std::sin(a0));
    }
    const double a1 = DegreesToRadians(direction ? startDegrees - sweepDegrees : startDegrees + sweepDegrees);
    SetGeometry(centre, start, OnCircle(centre, radius, a1));
    Recalc();
}

CArc::CArc(int direction, const CShapePen* pen, const CShapeBrush* brush, int kind, int layer)
    : m_kind(kind)
{
    m_circle.SetDirection(direction);
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
}

// The base is default-constructed, so what this body does not copy by hand keeps its default. The
// closing shape's pointer is deliberately not copied, since both destructors would delete it; the
// rebuild makes this arc a path of its own.
CArc::CArc(const CArc& other) : CExtentShape(), m_kind(other.m_kind), m_closingFlag(other.m_closingFlag)
{
    m_circle.SetDirection(other.Direction());
    m_pen.CopyFrom(other.m_pen);
    m_brush.CopyFrom(other.m_brush);
    m_hasFillGeometry = other.m_hasFillGeometry;
    InitDefaults(other.m_layer);
    SetGeometry(other.Centre(), other.Start(), other.m_end);
    Recalc();
}

CArc::~CArc() { DeleteClosingShape(); }

// The arc owns its closing shape. Clearing the pointer makes a second call harmless, which matters
// because both the rebuild and the destructor come through here.
void CArc::DeleteClosingShape()
{
    delete m_closing;
    m_closing = nullptr;
}

double CArc::EndAngleRaw() const { return m_startAngle + SignFromFlag(Direction()) * m_sweep; }

// ---- storage, copies, rebuild -------------------------------------------------------------------

void CArc::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in when the caller passes no flag, so that the tests below can dereference it.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // The record is the schema, centre, start, end, direction as a byte and kind as a word.
    // Derived values are not stored, so reading must end in a rebuild, and both branches must keep
    // the same order.
    if (ar.IsStoring()) {
        ar << kArcSchema;
        CDPoint centre = Centre();
        CDPoint start = Start();
        centre.SerializeEx(ar, abortMode, abortFlag);
        start.SerializeEx(ar, abortMode, abortFlag);
        m_end.SerializeEx(ar, abortMode, abortFlag);
        if (!*abortFlag)
            ar << static_cast<BYTE>(Direction()) << static_cast<WORD>(m_kind);
    } else {
        ReadSchema(ar, kArcSchema, this);
        // The points are read into locals, so an aborted or refused record leaves the arc's own
        // geometry as it was.
        CDPoint centre;
        CDPoint start;
        CDPoint end;
        centre.SerializeEx(ar, abortMode, abortFlag);
        start.SerializeEx(ar, abortMode, abortFlag);
        end.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
        BYTE direction = 0;
        WORD kind = 0;
        ar >> direction >> kind;
        // A coordinate that is not a number, or a kind or direction the arc does not have, is a
        // damaged file: the arc would poison every extent and crossing it meets.
        for (CDPoint* p : {&centre, &start, &end})
            RequireWithinRange({p->x, p->y});
        // The word is taken back as a signed value, so a stored 65535 is tested as -1 and not as a
        // large positive kind.
        const int signedKind = static_cast<SHORT>(kind);
        if (direction > kArcClockwise || signedKind < kArcOpen || signedKind > kArcKindLast) {
            // The record is read whole: the drawing may leave the arc out and read on.
            RefuseReadRecord();
            return;
        }
        SetGeometry(centre, start, end);
        m_circle.SetDirection(direction);
        m_kind = signedKind;
        // The rebuild runs under the caller's abort mode, and its flag is handed back afterwards
        // so that an abort during it is not lost.
        CTransformParams params;
        params.m_abortMode = abortMode;
        params.m_abortFlag = *abortFlag;
        ApplyTransformParams(&params);
        *abortFlag = params.m_abortFlag;
    }
    PollAbort(abortMode, abortFlag);
}

bool CArc::ReadsBack() const
{
    // Stored as a byte and a word, as the reader meets them.
    const auto direction = static_cast<BYTE>(Direction());
    // The double cast repeats what SerializeEx does on storing and reading. The range test below
    // must change together with the one there, or an arc could be written that the reader refuses.
    const auto kind = static_cast<SHORT>(static_cast<WORD>(m_kind));
    return direction <= kArcClockwise && kind >= kArcOpen && kind <= kArcKindLast;
}

bool CArc::StoredValuesWithinRange(const CKVXForm& place, double) const
{
    // The record keeps the centre, which for a flat arc lies far beyond the ends, and the end as
    // given, which only points the way to where the arc ends and may lie far off it.
    for (const CDPoint& kept : {Centre(), Start(), m_end}) {
        const CDPoint placed = place.TransformPoint(kept);
        if (!WithinCoordinateRange(placed.x) || !WithinCoordinateRange(placed.y))
            return false;
    }
    return true;
}

CShape* CArc::StorableStandIn(const CKVXForm& place) const
{
    // Only a flat arc's centre stands aside for its chord: ends given far off are damage.
    auto placedWithin = [&](const CDPoint& p) {
        const CDPoint placed = place.TransformPoint(p);
        return WithinCoordinateRange(placed.x) && WithinCoordinateRange(placed.y);
    };
    if (placedWithin(Centre()) || !placedWithin(Start()) || !placedWithin(m_end) || m_kind == kArcPie ||
        m_sweep > kPi)
        return nullptr;
    // The greatest distance from the chord, 2r sin^2(sweep/4), keeps its digits where
    // r(1 - cos(sweep/2)) would lose them to the huge radius.
    const double quarter = std::sin(m_sweep / 4.0);
    // The length the placement gives a unit x vector serves as the scale, so the bulge is measured
    // at its placed size. Radius 1000000 with sweep 0.0002 bulges 2 * 1000000 * 0.00005^2 = 0.005
    // at scale 1.
    const double scale = std::hypot(place.m11, place.m12);
    if (!(2.0 * m_radius * quarter * quarter * scale <= kFlatArcChordTolerance))
        return nullptr;
    const CShapeBrush none;
    return new (std::nothrow) CLine(Start(), m_end, &m_pen, &none, m_layer);
}

// Makes a raw copy: no derived values and no closing shape until the caller rebuilds, as Duplicate
// does. Null when memory runs out.
CShape* CArc::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CArc;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_closingFlag = m_closingFlag;
    copy->m_circle.SetDirection(Direction());
    copy->m_circle.SetLayer(m_circle.GetLayer(), nullptr);
    copy->m_kind = m_kind;
    copy->SetGeometry(Centre(), Start(), m_end);
    return copy;
}

CKVObject* CArc::Duplicate() const
{
    // Copied without fill and rebuilt first; the brush is set afterwards, and only when there is
    // one.
    std::unique_ptr<CArc> copy(static_cast<CArc*>(CreateCopy(TRUE)));
    if (!copy)
        return nullptr;
    copy->Recalc();
    if (m_brush.IsEmpty())
        return copy.release();
    copy->SetBrush(m_brush);
    if (m_closing) {
        // A filled chord or pie keeps the fill geometry its closing shape carries.
        auto* closing = static_cast<CShape*>(m_closing->Duplicate());
        // The path the copy may have built itself must go before the pointer is overwritten, or it
        // would leak. If the duplication gave null, the copy is left without a closing shape.
        copy->DeleteClosingShape();
        copy->m_closing = closing;
    }
    return copy.release();
}

// The central rebuild, in a fixed order: the old path goes, the circle is rebuilt, then
// degeneracy, sweep, extent and closing path follow, each using the step before. The params may be
// null, in which case no abort is polled here.
void CArc::ApplyTransformParams(CTransformParams* params)
{
    CShapeBrush empty;
    empty.SetNone();
    // An open arc has no closing path to carry a fill, so its brush is dropped for good, not just
    // ignored.
    if (m_kind == kArcOpen)
        m_brush.SetNone();
    DeleteClosingShape();

    m_circle.SetLayer(m_layer, nullptr);
    // The circle gets the pen but an empty brush, because the fill belongs to the closing path.
    m_circle.SetPenAndBrush(m_pen, empty);
    m_circle.ApplyTransformParams(params);
    const CDPoint centre = Centre();
    const CDPoint start = Start();
    m_radius = m_circle.Radius();
    m_startAngle = m_circle.StartAngle();

    m_degenerate = FALSE;
    // Ends that meet mean a degenerate arc, not a full turn. The end is set to the start itself so
    // that both agree exactly.
    if (start.Equals(m_end)) {
        m_end = start;
        m_degenerate = TRUE;
    }
    if (m_degenerate || m_circle.IsDegenerate()) {
        m_degenerate = TRUE;
        // The sweep is not set on this branch, so m_sweep has meaning only while m_degenerate is
        // clear.
        m_storedExtent.SetToPoint(start);
    } else {
        // The same two directions give different sweeps by direction flag: from 0 to pi/2 is pi/2
        // anticlockwise and 3pi/2 clockwise. It must be set before the extent is widened, which
        // asks what the span covers.
        m_sweep = AngleDifference(m_startAngle, centre.AngleTo(m_end), Direction());
        m_storedExtent.SetFromPoints(start, m_end);
        WidenExtentForAxes();
        if (m_kind == kArcPie)
            m_storedExtent.IncludePoint(centre);
        // The closing path's extent is the same box; when no path can be made the arc's own
        // box stands, so that a chord or pie is still drawn and picked where it lies.
        if (m_kind != kArcOpen)
            BuildClosingShape(params);
    }
    RecalcDisplayExtent();
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

// The box of the two ends misses the bulge where the arc crosses an axis direction. For radius 10
// about (0,0) from 45 to 135 degrees the ends reach y = 7.07, but the span covers 90 degrees, so
// the top becomes 10.
void CArc::WidenExtentForAxes()
{
    const CDPoint c = Centre();
    if (SpansAngle(0.0))
        m_storedExtent.right = c.x + m_radius;
    if (SpansAngle(kHalfPi))
        m_storedExtent.top = c.y + m_radius;
    if (SpansAngle(kPi))
        m_storedExtent.left = c.x - m_radius;
    if (SpansAngle(kThreeHalfPi))
        m_storedExtent.bottom = c.y - m_radius;
}

// Expects the former closing shape to be deleted already, as ApplyTransformParams does, because
// m_closing is simply overwritten. On FALSE neither m_closing nor the extent has been touched.
BOOL CArc::BuildClosingShape(CTransformParams* params)
{
    // The closing path is a compound kind; without paths a chord or pie has no fill geometry and
    // keeps its last extent, as when the path cannot be allocated.
    CShapeBrush empty;
    empty.SetNone();
    const CDPoint centre = Centre();
    const CDPoint start = Start();
    // The piece must be of the open kind: its own rebuild then builds no closing path, where a
    // chord or pie would recurse without end.
    std::unique_ptr<CArc> open(
        new (std::nothrow) CArc(centre, start, m_end, Direction(), &m_pen, &empty, kArcOpen, m_layer));
    if (!open)
        return FALSE;
    CShapeListD segments;
    segments.AddShape(open.get());
    // Ownership is let go only after AddShape has returned, so an exception inside it still
    // deletes the piece.
    open.release();
    auto addLine = [&](const CDPoint& a, const CDPoint& b) {
        if (std::unique_ptr<CLine> line{new (std::nothrow) CLine(a, b, &m_pen, &empty, m_layer)}) {
            segments.AddShape(line.get());
            line.release();
        }
    };
    // The sides carry on from where the arc stops, so the pieces run head to tail: start to end,
    // then end to start for a chord, or end to centre to start for a pie.
    if (m_kind == kArcChord) {
        addLine(m_end, start);
    } else {
        addLine(m_end, centre);
        addLine(centre, start);
    }
    // The arc takes the path only once it is built: a constructor that runs out of memory on
    // the way ends without the destructor that would delete it.
    std::unique_ptr<CShape> path(MakePathOfPieces(kClosingPathKind, &m_pen, &m_brush, m_layer, segments));
    if (!path)
        return FALSE;
    path->SetFillGeometryFlag(m_closingFlag);
    path->SetClosedFlag(TRUE);
    path->SetLayer(m_layer, nullptr);
    path->ApplyTransformParams(params);
    m_storedExtent = path->StoredExtent();
    m_closing = path.release();
    return TRUE;
}

BOOL CArc::ToSinglePoint(CSinglePoint* point) const
{
    if (!point)
        return FALSE;
    point->SetPenAndBrush(m_pen, CShapeBrush());
    point->SetLayer(m_layer, nullptr);
    point->SetPoint(Start());
    point->Recalc();
    return TRUE;
}

// Turning the direction with the same ends changes a sweep s into 2pi - s, so 3pi/2 becomes pi/2.
// An exact half turn with minor set is reversed too, though its sweep stays pi. The sweep must be
// valid from an earlier rebuild.
void CArc::SelectMinorArc(BOOL minor)
{
    if ((minor && m_sweep >= kPi) || (!minor && m_sweep < kPi)) {
        m_circle.SetDirection(Direction() ? kArcAnticlockwise : kArcClockwise);
        Recalc();
    }
}

// A centre equally far from both ends lies where circles of that radius about the two ends cross.
// With ends (0,0) and (10,0) and radius 13 the candidates are (5,12) and (5,-12), and the one
// nearer the present centre wins, which keeps the arc on its side.
void CArc::Normalise(BOOL recalc, CShape*)
{
    const CDPoint start = Start();
    double r = m_radius;
    const double d = start.Distance(m_end);
    // Ends more than a diameter apart fit no circle of this radius, so it grows to half their
    // distance: ends 10 apart with radius 4 get radius 5 and the midpoint as centre.
    if (d > 2.0 * r)
        r = d / 2.0;
    CShapeBrush empty;
    empty.SetNone();
    CCircle atStart(start, r, 0.0, kArcAnticlockwise, &m_pen, &empty, m_layer);
    CCircle atEnd(m_end, r, 0.0, kArcAnticlockwise, &m_pen, &empty, m_layer);
    CDPointTypeListD points;
    CIntersectParams params;
    atStart.IntersectCircle(&atEnd, &points, &params);
    const CDPoint centre = Centre();
    double best = DBL_MAX;
    // The present centre stays when the circles yield no crossing.
    CDPoint chosen = centre;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CDPointType* node = points.GetNextNode(pos);
        const CDPoint p(node->x, node->y);
        const double e = p.Distance(centre);
        if (e < best) {
            best = e;
            chosen = p;
        }
    }
    m_circle.SetCentre(chosen);
    if (recalc)
        Recalc();
}

void CArc::StepAlongOutline(BOOL firstCall, CDPoint* lastPoint, CDPoint*, POINT* points, int* pointCount,
                            int* polyCounts, int* polyCount, CDrawParams* ctx, BOOL countOnly, CDPoint* worldPoints)
{
    if (m_degenerate || !lastPoint || !pointCount || !polyCounts || !polyCount)
        return;
    int newPolygon = firstCall ? 1 : 0;
    const CDPoint start = Start();
    if (!AppendPointIfNew(start, lastPoint, &newPolygon, pointCount, polyCounts, polyCount, countOnly))
        return;
    CIntersectParams tolerances;
    if (ctx)
        tolerances = ctx->m_tolerances;
    tolerances.ScaleToRect(m_storedExtent, FALSE);
    // The step is the angle whose chord stays within half the tolerance, which is first scaled to
    // the arc's extent.
    const double step = ChordStepAngle(m_radius, tolerances.m_tolerance / 2.0);
    const CDeviceMapping* mapping = ctx ? &ctx->m_map : nullptr;
    // A step that is zero or not a number would never get the loop to its end, so the loop is
    // skipped.
    if (m_sweep + step > 0.0 && step > 0.0) {
        // Runs one step past the sweep so that the last point is the stored end and not a computed
        // one: sweep 1.0 with step 0.3 visits 0, 0.3, 0.6 and 0.9, and 1.2 yields m_end.
        for (double g = 0.0; g < m_sweep + step; g += step) {
            const CDPoint p = g == 0.0 ? start : (g >= m_sweep ? m_end : PointAt(g));
            if (!AppendPolylinePoint(p, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly,
                                     worldPoints))
                break;
        }
    }
    // Offers the end once more, so the outline is still led there when the loop was skipped or
    // broke off.
    AppendPolylinePoint(m_end, lastPoint, points, pointCount, polyCounts, *polyCount, mapping, countOnly,
                        worldPoints);
}

// ---- small overrides ----------------------------------------------------------------------------

BOOL CArc::AttachCentre(CAttach* attach)
{
    if (m_degenerate)
        return FALSE;
    return m_circle.AttachCentre(attach);
}

BOOL CArc::AttachCentreIfNotExcluded(CAttach* attach, CIntersectParams*)
{
    if (m_degenerate || !attach)
        return FALSE;
    if (attach->m_ownShapes && attach->m_ownShapes->ContainsShape(this))
        return FALSE;
    return AttachCentre(attach);
}

BOOL CArc::AttachEndPoints(CAttach* attach, CIntersectParams* ctx)
{
    if (!attach)
        return FALSE;
    BOOL taken = FALSE;
    if (attach->m_nodes && OfferAttachPoint(attach, Start(), kAttachEndPoint, ctx))
        taken = TRUE;
    if (attach->m_endPoints && OfferAttachPoint(attach, m_end, kAttachEndPoint, ctx))
        taken = TRUE;
    if (!taken)
        return FALSE;
    attach->ClearResult();
    attach->m_foundShape = this;
    attach->m_displayShape = this;
    return attach->NarrowSearchBox();
}

BOOL CArc::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                       CDPointList* nodes, CDPointList* selectedNodes)
{
    if (request && IsLockedIn(request->m_drawParams))
        return FALSE;
    // Shared by the three tests below, which run whatever the earlier ones answered; one that acts
    // is enough for TRUE.
    int notAll = 0;
    BOOL acted = SelectIfInBox(box, request, &notAll, selection, deselection);
    if (SelectEndPointInBox(Start(), box, request, &notAll, nodes, selectedNodes))
        acted = TRUE;
    if (SelectEndPointInBox(m_end, box, request, &notAll, nodes, selectedNodes))
        acted = TRUE;
    return acted;
}

// The heading of travel at the start: the radius direction turned a quarter the arc's way. A start
// angle of 0 gives pi/2 anticlockwise, and clockwise -pi/2, wrapped to 3pi/2. A degenerate arc has
// no heading and answers kNoAngle.
double CArc::GetStartAngle() const
{
    return m_degenerate ? kNoAngle : WrapOnce(m_startAngle + SignFromFlag(Direction()) * kHalfPi);
}

// The opposite heading, pointing out of the arc backwards from its start.
double CArc::GetStartAngleBack() const
{
    return m_degenerate ? kNoAngle : WrapOnce(m_startAngle - SignFromFlag(Direction()) * kHalfPi);
}

// The heading on leaving the end: an anticlockwise quarter from angle 0 ends at pi/2 and heads
// towards pi.
double CArc::GetEndAngle() const
{
    return m_degenerate ? kNoAngle : WrapOnce(EndAngleRaw() + SignFromFlag(Direction()) * kHalfPi);
}

double CArc::GetEndAngleBack() const
{
    return m_degenerate ? kNoAngle : WrapOnce(EndAngleRaw() - SignFromFlag(Direction()) * kHalfPi);
}

// Asks the closing shape and not the brush, so an open or degenerate arc, or one whose path could
// not be made, counts as unfilled.
BOOL CArc::IsFilled() const { return m_closing ? m_closing->IsFilled() : FALSE; }
