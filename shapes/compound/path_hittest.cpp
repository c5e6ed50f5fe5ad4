/*
 * Answers where a path lies and whether a given point or box meets it, and changes or reports its
 * layer and style. Most questions are first screened on the path as a whole and then put to the
 * segments in m_segments, whose answers are combined into one. The locate and snap calls share a
 * CLocate: the segments record their hits in it, and the path then names itself as the whole that
 * was found. Some walks over a filled path change the caller's own filter through IncludeUnpenned,
 * which restores it when its scope ends.
 */
#include <cfloat>

#include "foundation/intersectparams.h"
#include "shapes/compound/path.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapefilter.h"

namespace {

// The locate switches a path answers to.
constexpr int kLocateModePaths = 9;
constexpr int kLocateModeBitmaps = 17;
constexpr int kLocateModeClipPaths = 18;
constexpr int kLocateModeClipGroups = 19;
// The layer kind of the board's copper sides, the only one tracks may go to.
constexpr int kCopperLayerKind = 3;

// Sets the filter's include-unpenned switch for one walk and puts it back afterwards, so a
// filled path whose outline has no pen is found by its fill.
class IncludeUnpenned {
public:
    // m_kept is read in the initializer list, before the body can change the switch, so the
    // destructor puts back the caller's value whether or not the switch was set.
    IncludeUnpenned(CIntersectParams& filter, bool on) : m_filter(filter), m_kept(filter.m_switch15)
    {
        if (on)
            m_filter.m_switch15 = 1;
    }
    ~IncludeUnpenned() { m_filter.m_switch15 = m_kept; }
    // A copy would write the kept value back a second time, perhaps over a later change.
    IncludeUnpenned(const IncludeUnpenned&) = delete;
    IncludeUnpenned& operator=(const IncludeUnpenned&) = delete;

private:
    // Held by reference, so the filter must outlive this object.
    CIntersectParams& m_filter;
    int m_kept;
};

} // namespace

// ---- extents --------------------------------------------------------------------------------------

BOOL CPath::GetExtent(CDRect* extent) const { return m_segments.GetExtent(extent); }

void CPath::GetZoomExtent(CDRect* extent) const { m_segments.GetZoomExtent(extent); }

BOOL CPath::GetStoredExtent(CDRect* extent) const { return m_segments.GetStoredExtent(extent); }

BOOL CPath::GetExtentWithPen(CDRect* extent) const { return m_segments.GetExtentWithPen(extent); }

// Gives 0 for a filtered path or one whose display extent misses the box, and 1 without asking a
// segment when the box covers that extent. Just a partial overlap goes on to the segment list.
int CPath::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter))
        return 0;
    CDRect common;
    if (!common.Intersect(box, m_displayExtent))
        return 0;
    // The overlap equals the extent when the box holds the whole path: a box from (0,0) to (10,10)
    // and an extent from (2,2) to (4,4) have that same extent in common.
    if (common.Equals(m_displayExtent))
        return 1;
    // The guard needs a filter to write to, so a default one stands in for null. It is declared
    // before the guard and is therefore destroyed after it.
    CIntersectParams local;
    CIntersectParams& use = filter ? *filter : local;
    IncludeUnpenned unpenned(use, HasFill());
    return m_segments.TouchesBox(box, &use);
}

// ---- distance, nearest point, locating ------------------------------------------------------------

double CPath::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // A path without segments returns this start value, so a caller must read DBL_MAX as no
    // distance at all. The path's own filter test is not made here, unlike in NearestPoint.
    double best = DBL_MAX;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        if (CShape* segment = m_segments.GetNextShape(pos)) {
            const double d = segment->DistanceTo(point, ctx, toPenEdge);
            if (d < best)
                best = d;
        }
    }
    return best;
}

BOOL CPath::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    return m_segments.NearestPoint(point, nearest, best, params);
}

BOOL CPath::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    return m_segments.NearestPointForLocate(point, nearest, best, params);
}

// Finds the path as one object: whichever segment is met, the result names the path. The snapping
// flag matters to the path's own acceptance test alone; the segments are asked with FALSE.
BOOL CPath::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate)
        return FALSE;
    if ((snapping && !AcceptsSnap(locate)) || !m_displayExtent.Intersects(locate->m_box)
        || IsFilteredOut(&locate->m_filter))
        return FALSE;
    BOOL found = FALSE;
    {
        // The inner block ends the guard before the fill is tested, so LocateInsideFill sees the
        // filter as the caller set it.
        IncludeUnpenned unpenned(locate->m_filter, m_closed && HasFill());
        found = m_segments.LocateCandidate(locate, FALSE, inside);
    }
    // Asked even when a segment was found, because it also settles *inside.
    if (LocateInsideFill(locate, inside))
        found = TRUE;
    if (found) {
        // What the segments wrote is cleared first, so that no segment remains as the located
        // shape.
        locate->ClearLocated();
        locate->m_shape = this;
        locate->m_whole = this;
    }
    return found;
}

// With a clip target, the picked point must lie in both the outline and the target, and *inside
// tells the same as the return value. Without one, the base class decides.
BOOL CPath::LocateInsideFill(CLocate* locate, int* inside)
{
    if (!m_clipTarget)
        return CShape::LocateInsideFill(locate, inside);
    if (inside)
        *inside = 0;
    if (!locate || !ContainsPoint(locate->m_pick, &locate->m_filter, nullptr)
        || !m_clipTarget->ContainsPoint(locate->m_pick, &locate->m_filter, nullptr))
        return FALSE;
    if (inside)
        *inside = 1;
    return TRUE;
}

// Unlike LocateCandidate, this leaves the segment that answered as the located shape and adds its
// number and the path as the whole. A clip path with a target takes a shortcut in bitmap mode and
// never walks its segments there.
BOOL CPath::LocateByDistance(CLocate* locate)
{
    if (!locate || !AcceptsLocate(locate) || !m_displayExtent.Intersects(locate->m_box)
        || IsExcludedBy(&locate->m_filter))
        return FALSE;
    if (m_clipTarget && locate->Mode(kLocateModeBitmaps)) {
        // A clipped picture is picked where it shows: inside the outline and inside the target.
        if (!ContainsPoint(locate->m_pick, &locate->m_filter, nullptr)
            || !m_clipTarget->ContainsPoint(locate->m_pick, &locate->m_filter, nullptr))
            return FALSE;
        locate->ClearLocated();
        // The target is the shape found, but the clip path stays the whole; member index 0 tells
        // that no segment was hit, since segments count from 1.
        locate->m_shape = m_clipTarget;
        locate->m_whole = this;
        locate->m_best = kPathPointTolerance;
        locate->m_memberIndex = 0;
        locate->ShrinkSearchBox();
        return TRUE;
    }
    IncludeUnpenned unpenned(locate->m_filter, m_closed && HasFill());
    BOOL found = FALSE;
    int index = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        // Null entries are not counted. If segments 2 and 4 both answer, m_memberIndex ends as 4.
        ++index;
        if (segment->LocateByDistance(locate)) {
            locate->m_memberIndex = index;
            found = TRUE;
        }
    }
    if (found)
        locate->m_whole = this;
    return found;
}

namespace {

// The walk shared by both snap calls; ask is the one step in which they differ. It numbers
// segments as LocateByDistance does, from 1 without null entries, and the last one to answer
// leaves its index.
template <typename Ask>
BOOL CountedSnapWalk(CPath& path, CShapeListD& segments, CLocate* locate, Ask ask)
{
    if (!locate || !path.AcceptsSnap(locate) || !path.DisplayExtent().Intersects(locate->m_box)
        || path.IsExcludedBy(&locate->m_filter))
        return FALSE;
    BOOL found = FALSE;
    int index = 0;
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        CShape* segment = segments.GetNextShape(pos);
        if (!segment)
            continue;
        ++index;
        if (ask(segment)) {
            locate->m_memberIndex = index;
            found = TRUE;
        }
    }
    if (found)
        locate->m_whole = &path;
    return found;
}

} // namespace

BOOL CPath::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    return CountedSnapWalk(*this, m_segments, locate,
                           [&](CShape* segment) { return segment->LocateAndSnap(locate, params); });
}

BOOL CPath::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    return CountedSnapWalk(*this, m_segments, locate,
                           [&](CShape* segment) { return segment->LocateAndSnapNoAngle(locate, params); });
}

BOOL CPath::AcceptsLocate(CLocate* locate)
{
    if (!locate)
        return FALSE;
    // A path that is no clip answers to mode 9 alone. A clip path answers to 18 without a target,
    // and to 19 or 17 with one.
    if (m_kind != kPathClip)
        return locate->Mode(kLocateModePaths);
    if (m_clipTarget)
        return locate->Mode(kLocateModeClipGroups) || locate->Mode(kLocateModeBitmaps);
    return locate->Mode(kLocateModeClipPaths);
}

// Returns the code of the nearest handle, or -1 when none is hit or the path is locked. The code
// is the segment's own and does not tell which segment gave it; *handle is written just on a hit.
int CPath::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (ctx && IsLockedIn(ctx))
        return -1;
    int code = -1;
    double best = DBL_MAX;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        CDPoint at;
        const int hit = segment->HitTestHandles(point, ctx, &at);
        if (hit < 0)
            continue;
        // Ties go to the later segment, which is drawn over the earlier one.
        const double d = at.Distance(point);
        if (d <= best) {
            best = d;
            code = hit;
            if (handle)
                *handle = at;
        }
    }
    return code;
}

BOOL CPath::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    return m_segments.IsAtPoint(point, ctx);
}

BOOL CPath::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    return m_segments.IsEndAtPoint(point, ctx);
}

BOOL CPath::IsStartAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    return m_segments.IsStartAtPoint(point, ctx);
}

BOOL CPath::IsSameAs(const CShape* shape, int allowReversed) const
{
    if (shape == this)
        return TRUE;
    // The result can be more than TRUE: IntersectRecords reads 2 as the same course run backwards.
    // Comparing extents first spares the segment comparison for paths that lie elsewhere.
    const auto* other = dynamic_cast<const CPath*>(shape);
    if (!other || !m_storedExtent.Equals(other->StoredExtent()))
        return FALSE;
    return m_segments.IsSameAs(&other->m_segments, allowReversed);
}

COSBitmap* CPath::GetBitmapShape(int* found)
{
    if (found)
        *found = m_clipTarget ? 1 : 0;
    return m_clipTarget ? m_clipTarget->GetBitmapShape(found) : nullptr;
}

// ---- layers and attributes ------------------------------------------------------------------------

BOOL CPath::SetLayer(int layerId, CLayerRules* layers)
{
    if (layers && (m_kind == kPathTrack || m_kind == kPathTrackArea)) {
        const int kind = layers->GetLayerKind(layerId);
        if (kind != kCopperLayerKind)
            return kind;
    }
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    m_layer = layerId;
    BOOL last = FALSE;
    // Segments get no rules, since the style is applied once for the whole path below. Without
    // rules the answer is that of the last segment, or FALSE if there is none.
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        if (CShape* segment = m_segments.GetNextShape(pos))
            last = segment->SetLayer(layerId, nullptr);
    }
    return layers ? ApplyLayerStyle(layers) : last;
}

// Works in both directions: a drawing on a copper side goes to the drawing layer, while a track or
// track area on any layer but the two single sides, kLayerBothSides included, goes to the solder
// side. TRUE means that a move was asked for.
BOOL CPath::MoveOffCopperLayers()
{
    if (m_kind == kPathDrawing) {
        if (m_layer == kLayerSolderSide || m_layer == kLayerComponentSide || m_layer == kLayerBothSides) {
            SetLayer(kLayerDrawing, nullptr);
            return TRUE;
        }
        return FALSE;
    }
    if ((m_kind == kPathTrack || m_kind == kPathTrackArea) && m_layer != kLayerSolderSide
        && m_layer != kLayerComponentSide) {
        SetLayer(kLayerSolderSide, nullptr);
        return TRUE;
    }
    return FALSE;
}

BOOL CPath::GetAttributes(CAttributeRequest* request) const
{
    if (!request)
        return FALSE;
    request->m_layer = m_layer;
    // A track reports its width alone and a track area nothing beyond its layer; their pen and
    // brush fields in the request stay untouched.
    if (m_kind == kPathTrack) {
        request->m_trackWidth = m_pen.m_width;
    } else if (m_kind != kPathTrackArea) {
        request->m_pen.CopyFrom(m_pen);
        request->m_brush.CopyFrom(m_brush);
    }
    return TRUE;
}
