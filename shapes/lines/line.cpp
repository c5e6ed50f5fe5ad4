// The line's data, storage, rebuild and small queries and setters.
#include "shapes/lines/line.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/finitecheck.h"
#include "foundation/geomconst.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/dashwalk.h"

// Answers everything about a line from its two end points and a degenerate flag. Extents, the
// equation and the supporting free line are derived again at each request, so they follow the ends
// at once. The flag is worked out only in SetPoints and ApplyTransformParams, and queries that
// need a direction test it first. Dash phases are counted from the start, which is why reversing a
// patterned line also changes its pen.
IMPLEMENT_SERIAL(CLine, CShape, 1)

BYTE DashPhaseAt(const CShapePen& pen, double distance)
{
    // The negated comparison also turns away a pitch that is not a number.
    if (pen.IsNone() || pen.IsPlain() || !(pen.m_pitch > kMinPatternLength) || !std::isfinite(pen.m_pitch)
        || !std::isfinite(distance))
        return 0;
    // fmod keeps the fraction of a repeat exact however far along the point lies.
    const double fraction = std::fmod(std::fabs(distance) / pen.m_pitch, 1.0);
    // With a pitch of 10 and a distance of 25 the fraction is 0.5, so half of kDashPhaseSteps is
    // added to the pen's phase; the remainder brings a sum past the last step back to the
    // beginning of the pattern.
    const int steps = static_cast<int>(std::floor(fraction * kDashPhaseSteps));
    return static_cast<BYTE>((pen.m_phase + steps) % kDashPhaseSteps);
}

// ---- construction ------------------------------------------------------------------------------

void CLine::InitDefaults(int layer)
{
    if (layer != kLayerAny)
        m_layer = layer;
}

CLine::CLine() = default;

CLine::CLine(int layer)
{
    // -1 is kept as it is given: callers that mean "any layer" read it back.
    m_layer = layer;
}

CLine::CLine(const CDPoint& start, const CDPoint& end, const CShapePen* pen, const CShapeBrush* brush, int layer)
    : m_start(start), m_end(end)
{
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
    Recalc();
}

// A length of 10 at 90 degrees puts the end 10 above the start, within rounding; a negative length
// puts it on the opposite side.
CLine::CLine(const CDPoint& start, double length, double angleDegrees, const CShapePen* pen, const CShapeBrush* brush,
             int layer)
    : CLine(start,
            CDPoint(start.x + length * std::cos(DegreesToRadians(angleDegrees)),
                    start.y + length * std::sin(DegreesToRadians(angleDegrees))),
            pen, brush, layer)
{
}

// Both ends stay at the origin and nothing is recalculated, so the points must be set before the
// line is used.
CLine::CLine(const CShapePen* pen, const CShapeBrush* brush, int layer)
{
    if (pen)
        m_pen.CopyFrom(*pen);
    if (brush)
        m_brush.CopyFrom(*brush);
    InitDefaults(layer);
}

CLine* CLine::CopyOf(const CLine& other)
{
    auto* copy = new (std::nothrow) CLine;
    if (copy)
        copy->CopyFrom(other);
    return copy;
}

void CLine::CopyFrom(const CLine& other)
{
    CopyShapePartFrom(other);
    m_start = other.m_start;
    m_end = other.m_end;
    Recalc();
}

// Skips Recalc: the extents are computed from the ends on request, so only the flag has to be
// brought up to date.
void CLine::SetPoints(const CDPoint& start, const CDPoint& end)
{
    m_start = start;
    m_end = end;
    m_degenerate = start.Equals(end);
}

CDRect CLine::StoredExtent() const
{
    CDRect extent;
    extent.SetFromPoints(m_start, m_end);
    return extent;
}

// Asked of every line by every paint: worked out here from the ends, without a second call.
CDRect CLine::DisplayExtent() const
{
    CDRect extent;
    extent.left = std::min(m_start.x, m_end.x);
    extent.right = std::max(m_start.x, m_end.x);
    extent.bottom = std::min(m_start.y, m_end.y);
    extent.top = std::max(m_start.y, m_end.y);
    return WithPenWidth(extent);
}

CLineEquation CLine::Equation() const
{
    CLineEquation equation;
    equation.SetTwoPoints(m_start, m_end);
    return equation;
}

void CLine::MakeSupportingLine(CFreeLine& line) const
{
    line.SetTwoPoints(m_start, m_end);
    line.Recalc();
    line.SetLayer(m_layer, nullptr);
    line.SetPenAndBrush(m_pen, m_brush);
}

// The kept shape is cast without a check, so a line may keep nothing but a CFreeLine there. The
// refresh on each call is needed because the setters change the ends without touching the kept
// object; a reference from an earlier call sees the new values too.
const CFreeLine& CLine::SupportingLine() const
{
    auto* line = static_cast<CFreeLine*>(KeptDerivedShape());
    if (!line)
        line = static_cast<CFreeLine*>(KeepDerivedShape(std::make_unique<CFreeLine>()));
    MakeSupportingLine(*line);
    return *line;
}

// ---- storage, copies, rebuild -------------------------------------------------------------------

void CLine::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    // The base part comes first in both directions, then the schema, then start x, start y, end x
    // and end y; reading must keep the order of writing.
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << kLineSchema << m_start.x << m_start.y << m_end.x << m_end.y;
    } else {
        ReadSchema(ar, kLineSchema, this);
        // Read into temporaries, so that the ends take new values only after the range check.
        double v[4] = {};
        ar >> v[0] >> v[1] >> v[2] >> v[3];
        // A coordinate that is not a number, or one beyond the coordinate range, would poison
        // every extent and crossing it meets.
        RequireWithinRange({v[0], v[1], v[2], v[3]});
        m_start = CDPoint(v[0], v[1]);
        m_end = CDPoint(v[2], v[3]);
        if (!*abortFlag)
            Recalc();
    }
    PollAbort(abortMode, abortFlag);
}

CShape* CLine::CreateCopy(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CLine;
    if (!copy)
        return nullptr;
    copy->CopyShapePartFrom(*this, withoutFill);
    copy->m_start = m_start;
    copy->m_end = m_end;
    return copy;
}

void CLine::ApplyTransformParams(CTransformParams* params)
{
    // A line never carries a fill.
    m_brush.SetNone();
    m_degenerate = m_start.Distance(m_end) < kGeomTolerance;
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

// Does not ask whether the line is degenerate: a line of any length gives the point at its start.
BOOL CLine::ToSinglePoint(CSinglePoint* point) const
{
    if (!point)
        return FALSE;
    point->SetPenAndBrush(m_pen, CShapeBrush());
    point->SetLayer(m_layer, nullptr);
    point->SetPoint(m_start);
    point->Recalc();
    return TRUE;
}

BOOL CLine::TempPoint(CSinglePoint& point) const { return ToSinglePoint(&point); }

// ---- queries ------------------------------------------------------------------------------------

double CLine::GetStartAngle() const { return m_degenerate ? kNoAngle : m_start.AngleTo(m_end); }
double CLine::GetEndAngle() const { return GetStartAngle(); }
double CLine::GetStartAngleBack() const { return m_degenerate ? kNoAngle : m_end.AngleTo(m_start); }
double CLine::GetEndAngleBack() const { return GetStartAngleBack(); }

BOOL CLine::GetSignedSweep(double* sweep) const
{
    if (sweep)
        *sweep = 0.0;
    return TRUE;
}

BOOL CLine::GetSignedCurvature(double* curvature) const
{
    if (curvature)
        *curvature = 0.0;
    return TRUE;
}

BOOL CLine::GetStartPoint(CDPoint* point) const
{
    if (point)
        *point = m_start;
    return TRUE;
}

BOOL CLine::GetEndPoint(CDPoint* point) const
{
    if (point)
        *point = m_end;
    return TRUE;
}

BOOL CLine::GetReferencePoint(CDPoint* point) const { return GetEndPoint(point); }

// The array needs room for two points; either pointer may be null, so the count can be asked for
// alone.
void CLine::GetEndPoints(CDPoint* points, int* count) const
{
    if (points) {
        points[0] = m_start;
        points[1] = m_end;
    }
    if (count)
        *count = 2;
}

BOOL CLine::GetMidPoint(CDPoint* point) const
{
    if (point)
        point->SetMidpoint(m_start, m_end);
    return TRUE;
}

double CLine::GetLength() const { return m_start.Distance(m_end); }

BOOL CLine::GetDegeneratePoint(CDPoint* point) const
{
    if (!m_degenerate)
        return FALSE;
    if (point)
        *point = m_start;
    return TRUE;
}

// The line still owns the shape returned here, and the next call to SupportingLine overwrites its
// values.
CShape* CLine::GetCircle(CShape*) { return const_cast<CFreeLine*>(&SupportingLine()); }

BOOL CLine::PointAtDistance(double distance, CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return FALSE;
    CDPoint out;
    m_start.PointTowards(m_end, distance, out);
    if (point)
        *point = out;
    if (angle)
        *angle = m_start.AngleTo(m_end);
    return TRUE;
}

int CLine::GetStartPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    if (point)
        *point = m_start;
    if (angle)
        *angle = m_start.AngleTo(m_end);
    return 1;
}

// The angle looks from the end back into the line, so it is half a turn away from the one
// GetStartPointAndAngle gives.
int CLine::GetEndPointAndAngle(CDPoint* point, double* angle, CIntersectParams*)
{
    if (m_degenerate)
        return 0;
    if (point)
        *point = m_end;
    if (angle)
        *angle = m_end.AngleTo(m_start);
    return 1;
}

// ---- setters ------------------------------------------------------------------------------------

BOOL CLine::SetStartPoint(const CDPoint& point)
{
    // The degenerate flag keeps its old value here, as it does in SetEndPoint and
    // SetEndAtDistance, so it has to be worked out again once the ends are in place.
    m_start = point;
    return TRUE;
}

BOOL CLine::SetEndPoint(const CDPoint& point)
{
    m_end = point;
    return TRUE;
}

BOOL CLine::SetEndAtDistance(const CDPoint& point, double distance)
{
    // PointTowards steps along +x when the target is the start itself.
    CDPoint end;
    m_start.PointTowards(point, distance, end);
    m_end = end;
    return TRUE;
}

void CLine::RepositionTo(const CDPoint& point)
{
    // The end moves first because the shift needs the old start. Taking the line (1,1) to (4,5) to
    // the point (3,0) puts its end at (6,4); with the start set first, the shift would be zero.
    m_end = CDPoint(m_end.x + point.x - m_start.x, m_end.y + point.y - m_start.y);
    m_start = point;
    Recalc();
}

BOOL CLine::SetLayer(int layerId, CLayerRules* layers)
{
    if (layerId == kLayerAny)
        return TRUE;
    return CShape::SetLayer(layerId, layers);
}

void CLine::SetBrushRecalc(const CShapeBrush& brush) { m_brush.CopyFrom(brush); }

double CLine::SideOfPoint(double x, double y, int unusedOption) const
{
    // Coinciding ends define no direction and so no sides; the temporary point at the start
    // answers instead.
    if (m_degenerate) {
        CSinglePoint point;
        TempPoint(point);
        return point.SideOfPoint(x, y, unusedOption);
    }
    return Equation().SideOfPoint(x, y);
}

double CLine::SideOfCDPoint(const CDPoint& point, int unusedOption) const { return SideOfPoint(point.x, point.y,
                            unusedOption); }

BOOL CLine::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    return locate->Mode(m_degenerate ? kLocateModePoints : kLocateModeLines);
}

BOOL CLine::CanConvertToTrack() const { return !IsOnCopperLayer(); }

BOOL CLine::CanConvertToDoubleLine() const
{
    return !(IsClosed() && HasFill()) && !IsOnCopperLayer() && !m_degenerate;
}

BOOL CLine::IsStartAtPoint(const CDPoint& point, CIntersectParams*)
{
    if (IsLockedIn(nullptr))
        return FALSE;
    // The line's "start" for a joining neighbour is its far end.
    return point.Equals(m_end);
}

BOOL CLine::TestPointOnOutline(const CDPoint& point, int)
{
    // The answer is a phase, not a yes or no, and 0 is also the phase at the beginning of the
    // pattern. The distance is measured straight from the start, so the point is expected to lie
    // on the line.
    return DashPhaseAt(m_pen, point.Distance(m_start));
}

void CLine::ReverseDirection(int)
{
    // With a pitch of 10, phase 0 and a length of 22, the far end lies 0.2 of a repeat in, so the
    // walk from there begins about 0.8 of the way into the reversed pattern.
    if (m_pen.IsPatterned())
        ReversePenPattern(m_pen, GetLength());
    std::swap(m_start, m_end);
    Recalc();
}

BOOL CLine::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                        CDPointList* nodes, CDPointList* selectedNodes)
{
    if (request) {
        // The shared rules: nothing on a locked layer, and Shift or Ctrl toggles what the box
        // holds that is already selected.
        if (IsLockedIn(request->m_drawParams))
            return FALSE;
        int notAll = 0;
        BOOL acted = SelectIfInBox(box, request, &notAll, selection, deselection);
        // Each end is tried whatever the calls before it answered, since each call may add its own
        // node.
        if (SelectEndPointInBox(m_start, box, request, &notAll, nodes, selectedNodes))
            acted = TRUE;
        if (SelectEndPointInBox(m_end, box, request, &notAll, nodes, selectedNodes))
            acted = TRUE;
        return acted;
    }
    // Without a request, the line counts as inside when both ends are, which is enough for a
    // straight segment and a rectangle; the pen's width is not looked at.
    BOOL acted = FALSE;
    // A copy: the line may be a poly-curve's passing segment, gone once the walk moves on.
    if (box.Contains(m_start) && box.Contains(m_end) && selection && selection->AddBlankCopy(this, TRUE))
        acted = TRUE;
    // One end inside the box is enough to put out that node, even when the line itself is not
    // selected. The result is TRUE even if the list already held the point.
    for (const CDPoint& p : {m_start.Point(), m_end.Point()}) {
        if (nodes && box.Contains(p)) {
            nodes->AddUnique(p);
            acted = TRUE;
        }
    }
    return acted;
}
