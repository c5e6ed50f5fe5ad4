// Constructions from a line (normals, lines at angles, bisectors, perpendiculars to points,
// offsets) and its transforms. Every result is a new shape; the line stays as it is.
#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "foundation/kvxform.h"
#include "foundation/stringids.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

void SetMessage(int* message, int id)
{
    // The message pointer is optional throughout; callers that want no text id pass null and the
    // id is dropped.
    if (message)
        *message = id;
}

// Takes ownership of the line: it is either stored at index *count, which then grows by one, or
// deleted when the caller gave no array or counter. The array's capacity is unknown here, so the
// caller must leave room.
template <typename Line>
void Push(Line** lines, int* count, Line* line)
{
    // Lets callers hand over the result of a nothrow new directly; a failed allocation simply adds
    // nothing.
    if (!line)
        return;
    if (lines && count)
        lines[(*count)++] = line;
    else
        delete line;
}

// Drops each result line that misses the shape; the message when none is left.
void KeepMeeting(CShape* shape, CFreeLine** lines, int* count, int first, int* message)
{
    if (!lines || !count)
        return;
    // Compacts in place and leaves entries below first alone, as they belong to earlier calls.
    // With first = 1 and *count = 3, if lines[1] misses and lines[2] hits, lines[1] is deleted,
    // lines[2] moves to slot 1 and *count becomes 2. Slots from the new *count on hold stale
    // pointers and must not be read.
    int kept = first;
    for (int i = first; i < *count; ++i) {
        CDPointTypeListD hits;
        if (shape->IntersectWithShape(lines[i], &hits, nullptr) > 0)
            lines[kept++] = lines[i];
        else
            delete lines[i];
    }
    *count = kept;
    // Also true when nothing was added since first, so a caller that pushed no line gets this
    // message too.
    if (kept == first)
        SetMessage(message, IDS_MISSES_LOCATED);
}

}  // namespace

// ---- normals and tangents -----------------------------------------------------------------------

void CLine::NormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                          int* message)
{
    if (!other)
        return;
    // Remembers where this call's results begin, so that the filtering below never deletes lines
    // already in the array.
    const int first = count ? *count : 0;
    if (auto* point = dynamic_cast<CSinglePoint*>(other)) {
        // Two points define no unique normal, so only the message is set.
        if (m_degenerate) {
            SetMessage(message, IDS_NORMAL_BETWEEN_POINTS);
            return;
        }
        auto* normal = new (std::nothrow) CFreeLine(m_layer);
        if (!normal)
            return;
        // The perpendicular is taken to the endless line through this one, so it may pass beyond
        // either end; the KeepMeeting call below removes it in that case.
        Equation().MakePerpendicularThrough(point->Point(), *normal);
        normal->Recalc();
        // Push may delete the normal when there is no array, so it must not be touched after this.
        Push(lines, count, normal);
        KeepMeeting(this, lines, count, first, message);
        return;
    }
    CLineEquation partner;
    // A free line partner is met at the picked point itself; for a CLine partner this is replaced
    // below by the point on it nearest to pick.
    CDPoint through = otherPick;
    auto* free = dynamic_cast<CFreeLine*>(other);
    auto* line = dynamic_cast<CLine*>(other);
    // A degenerate partner is replaced by a point and the call repeated, which then takes the
    // CSinglePoint branch above. This has to come before the partner's equation is used, since a
    // line shrunk to a point has no direction.
    if (line && line->m_degenerate) {
        CSinglePoint temp;
        line->TempPoint(temp);
        NormalBetween(&temp, pick, otherPick, lines, count, message);
        return;
    }
    if (free) {
        // Here this line is the point, so the roles swap: the free line does the work and the two
        // picks change places with it, each pick staying with its own shape.
        if (m_degenerate) {
            CSinglePoint temp;
            TempPoint(temp);
            free->NormalBetween(&temp, otherPick, pick, lines, count, message);
            return;
        }
        partner = *free;
    } else if (line) {
        // The partner is known not to be degenerate by now, so the swapped call ends in its
        // CSinglePoint branch and cannot bounce back.
        if (m_degenerate) {
            CSinglePoint temp;
            TempPoint(temp);
            line->NormalBetween(&temp, otherPick, pick, lines, count, message);
            return;
        }
        partner = line->Equation();
        double best = DBL_MAX;
        line->NearestPointForLocate(pick, &through, &best, nullptr);
    } else {
        // Any other kind of shape builds its own normal to this line, again with the picks
        // swapped.
        other->NormalBetween(this, otherPick, pick, lines, count, message);
        return;
    }
    // The perpendiculars through the point coincide only when the two lines are parallel.
    CLineEquation r, s;
    // For example, with this line on y = 0, the partner on y = 5 and through = (3, 5), both
    // perpendiculars are x = 3 and one normal is added. If the partner is tilted, r and s differ
    // and nothing is added; KeepMeeting then finds no line and sets the message.
    Equation().MakePerpendicularThrough(through, r);
    partner.MakePerpendicularThrough(through, s);
    if (r.IsSameLine(s))
        Push(lines, count, new (std::nothrow) CFreeLine(r.a, r.b, r.c, m_layer));
    KeepMeeting(this, lines, count, first, message);
    // The first pass may already have dropped the normal and set the message, so the partner is
    // tested only if a line is left. The normal must meet both lines within their extent.
    if (line && count && *count > first)
        KeepMeeting(line, lines, count, first, message);
}

void CLine::TangentBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines, int* count,
                           int* message)
{
    // A line has no tangent in common with another line, so this only reports it, unless this line
    // is degenerate and can act as a point.
    if (dynamic_cast<CLine*>(other) || dynamic_cast<CFreeLine*>(other)) {
        if (m_degenerate) {
            CSinglePoint temp;
            TempPoint(temp);
            temp.TangentBetween(other, pick, otherPick, lines, count, message);
        } else {
            SetMessage(message, IDS_TANGENT_TO_LINE);
        }
        return;
    }
    // From a point, the normal stands in for the tangent, with the same filtering and messages as
    // NormalBetween.
    if (dynamic_cast<CSinglePoint*>(other)) {
        NormalBetween(other, pick, otherPick, lines, count, message);
        return;
    }
    // A null shape fails every cast above and ends here without result or message.
    if (other)
        other->TangentBetweenAlt(this, otherPick, pick, lines, count, message);
}

// The swapped half of TangentBetween: by now this line is the second shape. Unless it is
// degenerate and acts as a point, it adds no lines and sets only the message.
void CLine::TangentBetweenAlt(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                              int* count, int* message)
{
    if (m_degenerate) {
        CSinglePoint temp;
        TempPoint(temp);
        temp.TangentBetweenAlt(other, pick, otherPick, lines, count, message);
        return;
    }
    SetMessage(message, IDS_TANGENT_TO_LINE);
}

// Inner and outer tangents are not told apart for a line, so both variants share one path.
void CLine::TangentBetweenInner(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                int* count, int* message)
{
    TangentBetweenAlt(other, pick, otherPick, lines, count, message);
}

void CLine::TangentBetweenOuter(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** lines,
                                int* count, int* message)
{
    TangentBetweenAlt(other, pick, otherPick, lines, count, message);
}

// Works in two steps: NormalBetween finds the endless normals, then TrimLinesBetween turns them
// into finite lines with the given pen and brush. Shapes other than lines, free lines and points
// do the whole job themselves with the picks swapped.
void CLine::MakeNormalBetween(CShape* other, const CDPoint& pick, const CDPoint& otherPick, const CShapePen& pen,
                              const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (!other)
        return;
    if (!dynamic_cast<CLine*>(other) && !dynamic_cast<CFreeLine*>(other) && !dynamic_cast<CSinglePoint*>(other)) {
        other->MakeNormalBetween(this, otherPick, pick, pen, brush, lines, count, message);
        return;
    }
    // A local array and a counter starting at 0 keep the untrimmed normals apart from the caller's
    // results.
    CFreeLine* normals[2] = {};
    int made = 0;
    NormalBetween(other, pick, otherPick, normals, &made, message);
    // The normal is cut between the two shapes: from its foot on this line to the other.
    TrimLinesBetween(other, pick, otherPick, pen, brush, normals, made, lines, count, message, FALSE);
}

void CLine::NormalThroughPoint(double length, double angle, const CDPoint& point, const CShapePen& pen,
                               const CShapeBrush& brush, CLine** lines, int* count, int* message)
{
    if (m_degenerate)
        return;
    // GetAngle works in radians while the requested angle is in degrees, so it is converted before
    // the two are compared.
    const double alpha = RadiansToDegrees(Equation().GetAngle());
    const double off = std::fabs(angle - alpha);
    // The angle must lie strictly between the two limits from this line's direction. Written as a
    // negated test, it also rejects a NaN angle. No message is set here.
    if (!(off > kNormalAngleLow && off < kNormalAngleHigh))
        return;
    CDPoint foot;
    double best = DBL_MAX;
    if (!NearestPointForLocate(point, &foot, &best, nullptr)) {
        SetMessage(message, IDS_POINT_OUT_OF_RANGE);
        return;
    }
    // The new line starts at the foot on this line, not at the given point, and runs for length in
    // the requested direction.
    Push(lines, count, new (std::nothrow) CLine(foot, length, angle, &pen, &brush, m_layer));
}

// Gives two endless lines through the end nearer to pick, one turned by +angle and one by -angle
// from this line. For a line from (0,0) to (10,0) and 30 degrees they run at 30 and -30. The array
// needs two slots; a failed allocation leaves a null entry that still counts in the returned 2, so
// check each one.
int CLine::MakeAngledFreeLines(double angleDegrees, const CDPoint& pick, CDPoint* endPoint, CFreeLine** lines)
{
    if (m_degenerate || !lines)
        return 0;
    // The strict comparison makes m_start win when both ends are equally far from pick.
    const CDPoint& e = pick.Distance(m_end) < pick.Distance(m_start) ? m_end : m_start;
    if (endPoint)
        *endPoint = e;
    const double beta = m_start.AngleTo(m_end);
    const double theta = DegreesToRadians(angleDegrees);
    lines[0] = new (std::nothrow) CFreeLine(e, beta + theta, m_layer);
    lines[1] = new (std::nothrow) CFreeLine(e, beta - theta, m_layer);
    for (int i = 0; i < 2; ++i)
        if (lines[i])
            lines[i]->Recalc();
    return 2;
}

// Like MakeAngledFreeLines, but with finite lines, so each direction from the end counts
// separately and the array needs four slots. Entries may be null after a failed allocation.
int CLine::MakeAngledLines(double length, double angleDegrees, const CDPoint& pick, const CShapePen& pen,
                           const CShapeBrush& brush, CLine** lines)
{
    if (m_degenerate || !lines)
        return 0;
    const CDPoint& e = pick.Distance(m_end) < pick.Distance(m_start) ? m_end : m_start;
    const double beta = m_start.AngleToDegrees(m_end);
    // With beta = 0 and 30 degrees this gives 30, 150, 210 and -30. At 90 degrees the first two
    // coincide and the last two point the same way, yet four lines are still made.
    const double angles[4] = {beta + angleDegrees, beta + 180.0 - angleDegrees, beta + 180.0 + angleDegrees,
                              beta - angleDegrees};
    for (int i = 0; i < 4; ++i)
        lines[i] = new (std::nothrow) CLine(e, length, angles[i], &pen, &brush, m_layer);
    return 4;
}

// Reduces both shapes to endless lines and leaves the angles and the crossing to
// AngleDivisionWith. It fails for a degenerate line on either side and for shapes that are neither
// lines nor free lines.
BOOL CLine::BisectorWith(CShape* other, const CDPoint& a, const CDPoint& b, double* angle1, double* angle2,
                         CDPoint* crossing)
{
    if (m_degenerate || !other)
        return FALSE;
    const CFreeLine* partner = dynamic_cast<CFreeLine*>(other);
    // Declared outside the branch because partner may point to it until the final call.
    CFreeLine partnerLine;
    if (auto* line = dynamic_cast<CLine*>(other)) {
        if (line->m_degenerate)
            return FALSE;
        line->MakeSupportingLine(partnerLine);
        partner = &partnerLine;
    }
    if (!partner)
        return FALSE;
    CFreeLine own;
    MakeSupportingLine(own);
    return own.AngleDivisionWith(*partner, a, b, angle1, angle2, crossing, FALSE);
}

int CLine::DivideAngleWith(CShape* other, const CDPoint& pick, const CDPoint& otherPick, CFreeLine** line)
{
    if (!other)
        return 0;
    if (!dynamic_cast<CLine*>(other) && !dynamic_cast<CFreeLine*>(other))
        return other->DivideAngleWith(this, otherPick, pick, line);
    double a1 = 0.0, a2 = 0.0;
    CDPoint crossing;
    if (!BisectorWith(other, pick, otherPick, &a1, &a2, &crossing))
        return 0;
    // Without an output pointer the call only tells whether a bisector exists. Otherwise the line
    // runs through the crossing at the mean of the two angles: 0.2 and 0.6 radians give 0.4.
    if (line) {
        *line = new (std::nothrow) CFreeLine(crossing, (a1 + a2) / 2.0, m_layer);
        if (*line)
            (*line)->Recalc();
        return *line ? 1 : 0;
    }
    return 1;
}

// The perpendicular is drawn through the nearest point on this line, not through the given point.
// If that nearest point is the end (10,0) of a line along y = 0, the result for (15,5) is x = 10,
// which does not pass through (15,5). On FALSE neither output is written.
BOOL CLine::MakeLineToNearest(const CDPoint& point, CFreeLine* line, CDPoint* foot, CIntersectParams* ctx)
{
    if (m_degenerate)
        return FALSE;
    CDPoint near;
    double best = DBL_MAX;
    if (!NearestPointForLocate(point, &near, &best, ctx))
        return FALSE;
    if (foot)
        *foot = near;
    if (line) {
        Equation().MakePerpendicularThrough(near, *line);
        line->Recalc();
    }
    return TRUE;
}

// ---- offsets -------------------------------------------------------------------------------------

CShape* CLine::MakeOffsetOnSide(double distance, int side, BOOL addHalfPen, int layerId)
{
    // Without a direction there is no side to offset to; MakeOffset handles this case as a point
    // before coming here.
    if (m_degenerate)
        return nullptr;
    if (addHalfPen)
        distance = AddHalfPenWidth(distance);
    // Side 1 turns a quarter clockwise from the direction of travel, any other value a quarter the
    // other way. A line from (0,0) to (10,0) with distance 2 and side 1 gets the shift (0,-2), so
    // it runs from (0,-2) to (10,-2).
    const double theta = m_start.AngleTo(m_end) + (side == 1 ? -kHalfPi : kHalfPi);
    const CDPoint shift(distance * std::cos(theta), distance * std::sin(theta));
    return new (std::nothrow) CLine(CDPoint(m_start.x + shift.x, m_start.y + shift.y),
                                    CDPoint(m_end.x + shift.x, m_end.y + shift.y), &m_pen, nullptr,
                                    layerId == kLayerAny ? m_layer : layerId);
}

CShape* CLine::MakeOffset(double distance, BOOL addHalfPen, CIntersectParams* params, ShapeResult* code)
{
    if (m_degenerate) {
        // A line shrunk to a point is offset as that point: the circle round it.
        CSinglePoint point;
        if (!ToSinglePoint(&point)) {
            if (code)
                *code = kResultCannotApply;
            return nullptr;
        }
        return point.MakeOffset(distance, addHalfPen, params, code);
    }
    // Offsets are made to the right of the direction of travel; a negative distance goes left.
    CShape* result = distance < 0.0 ? MakeOffsetOnSide(-distance, 0, addHalfPen, kLayerAny)
                                    : MakeOffsetOnSide(distance, 1, addHalfPen, kLayerAny);
    // Degenerate lines have returned above, so a null result at this point means the allocation
    // failed and gives kResultNoMemory.
    if (code)
        *code = result || m_degenerate ? (result ? kResultDone : kResultCannotApply) : kResultNoMemory;
    return result;
}

// ---- transforms ----------------------------------------------------------------------------------

template <typename Map>
CShape* CLine::TransformBy(Map map, int layerId, ShapeResult* code)
{
    // Set in advance so that the early return for an end that cannot be mapped already reports the
    // right code.
    if (code)
        *code = kResultCannotApply;
    CDPoint a, b;
    // Only the two ends are mapped, so the result is straight even under a map that would bend the
    // points between them.
    if (!map(m_start, &a) || !map(m_end, &b))
        return nullptr;
    auto* line = new (std::nothrow) CLine(a, b, &m_pen, &m_brush, m_layer);
    if (!line) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    line->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    if (code)
        *code = kResultDone;
    return line;
}

// Returns from the enclosing method, so it must stand first, before the ends are mapped or
// arguments checked. The point's version of the same transform then decides both the result and
// the code.
#define LINE_DEGENERATE_AS_POINT(call)          \
    if (m_degenerate) {                         \
        CSinglePoint temp;                      \
        TempPoint(temp);                        \
        return temp.call;                       \
    }

CShape* CLine::Distort(const CDRect* source, const CDPoint* corners, CIntersectParams* params, int layerId,
                       ShapeResult* code, CTransformParams* tparams)
{
    LINE_DEGENERATE_AS_POINT(Distort(source, corners, params, layerId, code, tparams))
    if (!source || !corners) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    // Capturing by reference is fine, as TransformBy calls the map before it returns and does not
    // keep it.
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return DistortPoint(p, *source, corners, out); }, layerId,
                       code);
}

CShape* CLine::Mould(const CDRect* source, CShape* mould, CIntersectParams* params, int layerId, ShapeResult* code,
                     CTransformParams* tparams)
{
    LINE_DEGENERATE_AS_POINT(Mould(source, mould, params, layerId, code, tparams))
    if (!mould) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    // Without a frame of its own the line is moulded from its own extent.
    const CDRect frame = source ? *source : StoredExtent();
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return MouldPoint(p, frame, mould, out); }, layerId,
                       code);
}

// In this and the following transforms the tolerances and params reach only the point version; a
// line with length needs just the map, the layer and the code.
CShape* CLine::Mirror(CShape* axis, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                      CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(Mirror(axis, tolerances, layerId, code, params))
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return MirrorPoint(p, axis, out); }, layerId, code);
}

CShape* CLine::MoveCopy(const CDSize& offset, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                        CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(MoveCopy(offset, tolerances, layerId, code, params))
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return OffsetPoint(p, offset, out); }, layerId, code);
}

CShape* CLine::Rotate(const CDPoint& centre, double degrees, CIntersectParams* tolerances, int layerId,
                      ShapeResult* code, CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(Rotate(centre, degrees, tolerances, layerId, code, params))
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return RotatePoint(p, centre, degrees, out); }, layerId,
                       code);
}

CShape* CLine::Shear(CShape* axis, double degrees, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                     CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(Shear(axis, degrees, tolerances, layerId, code, params))
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return ShearPoint(p, axis, degrees, out); }, layerId,
                       code);
}

// Scales the ends first and the pen afterwards, on the new line only. The code comes from
// TransformBy and is not changed by the pen step, which is skipped when no line was made.
CShape* CLine::AlterSize(const CDPoint& centre, double fx, double fy, CSizeVar* request, CIntersectParams* tolerances,
                         int layerId, ShapeResult* code, CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(AlterSize(centre, fx, fy, request, tolerances, layerId, code, params))
    CShape* line = TransformBy([&](const CDPoint& p, CDPoint* out) { return ScalePoint(p, centre, fx, fy, out); },
                               layerId, code);
    // The pen grows with the line when the sizing asks for it; the extent holds the pen width.
    if (line && line->ApplyPenChange(CDSize(fx, fy), request))
        line->Recalc();
    return line;
}

CShape* CLine::Stretch(CShape* axis, double factor, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                       CTransformParams* params)
{
    LINE_DEGENERATE_AS_POINT(Stretch(axis, factor, tolerances, layerId, code, params))
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return StretchPoint(p, axis, factor, out); }, layerId,
                       code);
}

CShape* CLine::MatrixTransform(const CKVXForm* matrix, CIntersectParams* tolerances, int layerId, ShapeResult* code,
                               CTransformParams* params)
{
    // A degenerate line passes even a null matrix on to the point version; the check below guards
    // only the dereference in the map.
    LINE_DEGENERATE_AS_POINT(MatrixTransform(matrix, tolerances, layerId, code, params))
    if (!matrix) {
        if (code)
            *code = kResultCannotApply;
        return nullptr;
    }
    return TransformBy([&](const CDPoint& p, CDPoint* out) { return TransformPoint(p, *matrix, out); }, layerId,
                       code);
}
