// The dimension's answers to the shape operations. A dimension is its generated group and its
// text: most requests go to both, the group first; only the defining points are its own.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "dimensions/dim.h"
#include "foundation/extentunion.h"
#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/lineconst.h"

// ---- drawing ----------------------------------------------------------------------------------

int CDim::Draw(CDrawParams* ctx)
{
    if (!ctx || !IsDrawnIn(ctx))
        return 0;
    // A file type is first offered the dimension as a whole, and a nonzero answer from
    // OutputDimension ends the drawing here. Otherwise the group and the text are drawn one by one
    // between BeginDimension and EndDimension.
    const bool device = ctx->m_outputMode == kOutputFileType && ctx->m_pFileType;
    if (device) {
        if (!ctx->MeetsUpdateRect(m_displayExtent))
            return 0;
        if (const int written = ctx->m_pFileType->OutputDimension(this, ctx))
            return written;
    }
    ctx->EnsureGraphics();
    const int begun = device ? ctx->m_pFileType->BeginDimension(this, ctx) : 0;
    int result = 0;
    // The group goes first so that the text lies over it.
    if (m_pGeometry)
        result = m_pGeometry->Draw(ctx);
    if (!m_text.IsEmpty())
        result = m_text.Draw(ctx);
    // EndDimension is called only if BeginDimension answered nonzero, which keeps the two paired;
    // its answer then replaces the result of the parts.
    if (begun && ctx->m_pFileType)
        return ctx->m_pFileType->EndDimension(this, ctx);
    return result;
}

void CDim::DrawFill(CDrawParams* ctx, CLineType* lineType)
{
    if (m_pGeometry)
        m_pGeometry->DrawFill(ctx, lineType);
    if (!m_text.IsEmpty())
        m_text.DrawFill(ctx, lineType);
}

// Fills points and codes in step and returns how many were written, which can be fewer than
// m_nPoints. Both arrays need room for kDimMaxPoints entries. A radial dimension on an arc gives
// centre, point, point, position.
int CDim::HandlePoints(CDPoint* points, int* codes) const
{
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        int code = kDimHandlePoint;
        // Tested first because a leader's last point is an ordinary point, not a position handle.
        if (IsLeaderDimKind(m_kind)) {
            code = kDimHandlePoint;
        } else if (i == n - 1) {
            code = kDimHandlePosition;
        } else if (IsRadialDimKind(m_kind) && i == 0) {
            code = kDimHandleCentre;
        } else if (m_kind == kDimAngular && i == 0) {
            continue;   // the vertex follows the lines
        }
        // The write index is count, not i, so the skipped vertex leaves no gap in the arrays.
        points[count] = m_points[i];
        codes[count++] = code;
    }
    return count;
}

void CDim::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx) || m_kind < kDimParallel || m_kind > kDimLeader)
        return;
    CDPoint points[kDimMaxPoints];
    int codes[kDimMaxPoints];
    const int n = HandlePoints(points, codes);
    for (int i = 0; i < n; ++i)
        DrawHandle(ctx, points[i], codes[i], selected);
}

// Draws the handles that are not in points; a null list leaves none out. DrawHandleOnce gets the
// drawn list so that a handle shared with another shape is not drawn twice.
void CDim::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList* drawn)
{
    if (!ctx || IsLockedIn(ctx) || m_kind < kDimParallel || m_kind > kDimLeader)
        return;
    CDPoint handles[kDimMaxPoints];
    int codes[kDimMaxPoints];
    const int n = HandlePoints(handles, codes);
    for (int i = 0; i < n; ++i)
        if (!points || !points->Contains(handles[i]))
            DrawHandleOnce(ctx, handles[i], codes[i], drawn);
}

// Finds the nearest defining point within reach of the cursor. The output handle is written only
// on a hit.
int CDim::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (!ctx || IsLockedIn(ctx))
        return kDimHandleMiss;
    const int aperture = ctx->Settings() ? ctx->Settings()->pickAperture : CDrawSettings{}.pickAperture;
    // Half the aperture, turned from pixels into world units: an aperture of 10 at 0.5 units a
    // pixel reaches 2.5 units. The absolute value covers an axis whose pixel step is negative.
    const double reach = aperture * std::fabs(ctx->PixelWorldX()) * 0.5;
    double best = DBL_MAX;
    int found = -1;
    for (int i = 0; i < std::clamp(m_nPoints, 0, kDimMaxPoints); ++i) {
        // The vertex has no handle in HandlePoints, so it must not be hit here either.
        if (m_kind == kDimAngular && i == 0)
            continue;
        const double d = m_points[i].Distance(point);
        // The strict comparison keeps the earlier point when two are equally near.
        if (d <= reach && d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        return kDimHandleMiss;
    if (handle)
        *handle = m_points[found];
    return kDimHandleHit;
}

BOOL CDim::IsAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    // Starts past the vertex of an angular dimension, which is computed and not a node of its own.
    for (int i = m_kind == kDimAngular ? 1 : 0; i < n; ++i)
        if (m_points[i].Equals(point))
            return TRUE;
    return FALSE;
}

BOOL CDim::IsEndAtPoint(const CDPoint& point, CIntersectParams* ctx)
{
    if (!IsRadialDimKind(m_kind))
        return IsAtPoint(point, ctx);
    // Leaves out the centre at the front and the position point at the back. An arc's four points
    // leave 1 and 2, a circle's three leave only 1.
    for (int i = 1; i < std::clamp(m_nPoints, 0, kDimMaxPoints) - 1; ++i)
        if (m_points[i].Equals(point))
            return TRUE;
    return FALSE;
}

// True for a dimension of the same kind whose points match one by one in the same order; the same
// points listed in reverse do not match. The text is not compared.
BOOL CDim::Contains(CShape* shape)
{
    const auto* other = dynamic_cast<const CDim*>(shape);
    if (!other || other->m_kind != m_kind || other->m_nPoints != m_nPoints)
        return FALSE;
    for (int i = 0; i < std::clamp(m_nPoints, 0, kDimMaxPoints); ++i)
        if (m_points[i].NotEquals(other->m_points[i]))
            return FALSE;
    return TRUE;
}

BOOL CDim::SelectByBox(const CDRect& box, CControlsParams* request, CShapeList* selection, CShapeList* deselection,
                       CDPointList* nodes, CDPointList* selectedNodes)
{
    int notAll = 0;
    // The return value speaks for the dimension as a whole; the loop below offers its nodes
    // separately through the node lists.
    const BOOL whole = SelectIfInBox(box, request, &notAll, selection, deselection);
    const int n = std::clamp(m_nPoints, 0, kDimMaxPoints);
    const bool radial = IsRadialDimKind(m_kind);
    // For a radial dimension the centre and the position point are not offered as nodes, the same
    // choice as in IsEndAtPoint. With no points the upper bound is -1 and the loop does not run.
    for (int i = radial ? 1 : 0; i < (radial ? n - 1 : n); ++i)
        SelectEndPointInBox(m_points[i], box, request, &notAll, nodes, selectedNodes);
    return whole;
}

// ---- extents ---------------------------------------------------------------------------------

namespace {

// Joins one kind of extent of the group and the text; the member pointer picks which, and the call
// through it still reaches each class's override. A missing group or empty text is left out
// instead of adding an empty rectangle. On FALSE, extent is untouched, and it may be null.
BOOL JoinExtents(const CShape* group, const CText& text, CDRect* extent,
                 BOOL (CShape::*get)(CDRect*) const)
{
    CDRect a, b;
    const BOOL hasGroup = group && (group->*get)(&a);
    const BOOL hasText = !text.IsEmpty() && (text.*get)(&b);
    if (!hasGroup && !hasText)
        return FALSE;
    if (hasGroup && hasText)
        a.UnionWith(b);
    if (extent)
        *extent = hasGroup ? a : b;
    return TRUE;
}

} // namespace

BOOL CDim::GetExtent(CDRect* extent) const { return JoinExtents(m_pGeometry.get(), m_text, extent, &CShape::GetExtent); }

BOOL CDim::GetStoredExtent(CDRect* extent) const
{
    return JoinExtents(m_pGeometry.get(), m_text, extent, &CShape::GetStoredExtent);
}

BOOL CDim::GetExtentWithPen(CDRect* extent) const
{
    return JoinExtents(m_pGeometry.get(), m_text, extent, &CShape::GetExtentWithPen);
}

void CDim::GetZoomExtent(CDRect* extent) const
{
    if (!extent)
        return;
    CDRect r;
    // Goes beyond GetExtent by taking in the defining points and the measured arc or circle, so a
    // zoom also shows what the dimension measures.
    BOOL has = GetExtent(&r);
    for (int i = 0; i < std::clamp(m_nPoints, 0, kDimMaxPoints); ++i) {
        if (has) {
            r.IncludePoint(m_points[i]);
        } else {
            // With no group or text extent there is no rectangle to grow yet, so the first point
            // starts one.
            r.SetToPoint(m_points[i]);
            has = TRUE;
        }
    }
    CDRect measured;
    CCircle circle;
    if (const std::unique_ptr<CArc> arc = MeasuredArc(); arc && arc->GetExtent(&measured)) {
        AddToExtent(r, has, measured);
    } else if (GetMeasuredCircle(&circle) && circle.GetExtent(&measured)) {
        AddToExtent(r, has, measured);
    }
    // With nothing to show, the caller's rectangle keeps its old value.
    if (has)
        *extent = r;
}

// Must run after the group and text have refreshed their own display extents, since it only joins
// those. Draw to a file type, TouchesBox and LocateByDistance reject by the result, so a stale
// extent would make them miss the dimension.
BOOL CDim::RecalcDisplayExtent()
{
    m_displayExtent.SetEmpty();
    if (m_pGeometry)
        m_displayExtent = m_pGeometry->DisplayExtent();
    if (m_text.Characters().GetCount() > 0) {
        const CDRect text = m_text.DisplayExtent();
        // An empty rectangle is replaced, not joined, so that it cannot pull the extent towards
        // its own coordinates.
        if (m_displayExtent.IsNull())
            m_displayExtent = text;
        else
            m_displayExtent.UnionWith(text);
    }
    return TRUE;
}

BOOL CDim::GetStartPoint(CDPoint* point) const
{
    // The group's start is preferred; the first defining point stands in when there is no group or
    // it has no start. A null point still gets a valid yes or no on that second path.
    if (m_pGeometry && m_pGeometry->GetStartPoint(point))
        return TRUE;
    if (point && m_nPoints > 0)
        *point = m_points[0];
    return m_nPoints > 0;
}

BOOL CDim::IsFilled() const
{
    if (m_pGeometry && m_pGeometry->IsFilled())
        return TRUE;
    return m_text.IsFilled();
}

int CDim::CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const
{
    // Both parts share count and limit, so a list already full ends the search before either is
    // asked.
    if (count && *count >= limit)
        return 0;
    int added = m_text.CollectColours(colours, count, limit);
    if (m_pGeometry)
        added += m_pGeometry->CollectColours(colours, count, limit);
    return added;
}

// Fonts belong to the text alone, so the group is not asked in any of these four.
BOOL CDim::CollectTrueTypeFontNames(CStringList* names) { return m_text.CollectTrueTypeFontNames(names); }
BOOL CDim::CollectVectorFontNames(CStringList* names) { return m_text.CollectVectorFontNames(names); }
BOOL CDim::IsFontMissing() const { return m_text.IsFontMissing(); }
BOOL CDim::UsesVectorFont() const { return m_text.UsesVectorFont(); }

// ---- distances, hit tests, locating ------------------------------------------------------------

double CDim::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // Stays at DBL_MAX when there is neither group nor text, which callers can compare like any
    // other distance.
    double best = DBL_MAX;
    if (m_pGeometry)
        best = m_pGeometry->DistanceTo(point, ctx, toPenEdge);
    if (!m_text.IsEmpty())
        best = std::min(best, m_text.DistanceTo(point, ctx, toPenEdge));
    return best;
}

BOOL CDim::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    // The text gets the same nearest and best as the group, so it competes with what the group
    // left there. The filter is applied once, to the dimension as a whole.
    BOOL found = m_pGeometry ? m_pGeometry->NearestPoint(point, nearest, best, params) : FALSE;
    if (!m_text.IsEmpty() && m_text.NearestPoint(point, nearest, best, params))
        found = TRUE;
    return found;
}

BOOL CDim::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    BOOL found = m_pGeometry ? m_pGeometry->NearestPointForLocate(point, nearest, best, params) : FALSE;
    if (!m_text.IsEmpty() && m_text.NearestPointForLocate(point, nearest, best, params))
        found = TRUE;
    return found;
}

// The stored extent rejects most far points cheaply. The text is asked first and an answer of 1
// settles it; otherwise a nonzero answer from the group replaces the text's. Text 2 and group 1
// give 1, text 2 and group 0 give 2.
int CDim::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    if (!m_storedExtent.Contains(point))
        return 0;
    int answer = m_text.IsEmpty() ? 0 : m_text.ContainsPoint(point, filter, nullptr);
    if (answer != 1 && m_pGeometry)
        if (const int group = m_pGeometry->ContainsPoint(point, filter, nullptr))
            answer = group;
    // The parts were given no locate, so the one recorded is the dimension and not its group or
    // text.
    if (answer && locate) {
        locate->m_shape = this;
        locate->m_whole = this;
    }
    return answer;
}

int CDim::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter) || !m_displayExtent.Intersects(box))
        return 0;
    // Two opposite corners inside the box put the whole extent inside, so the parts need not be
    // asked.
    if (box.Contains(CDPoint(m_displayExtent.left, m_displayExtent.top)) &&
        box.Contains(CDPoint(m_displayExtent.right, m_displayExtent.bottom)))
        return 1;
    if (m_pGeometry && m_pGeometry->TouchesBox(box, filter))
        return 1;
    return !m_text.IsEmpty() && m_text.TouchesBox(box, filter) ? 1 : 0;
}

BOOL CDim::AcceptsSnap(CLocate* locate) { return locate && locate->m_locateOption != 0; }

BOOL CDim::AcceptsLocate(CLocate* locate)
{
    if (!locate || !locate->m_locateOption)
        return FALSE;
    // Lines and arcs are found in the group; in other modes only a text makes the dimension worth
    // trying.
    if (m_pGeometry && (locate->Mode(kLocateModeLines) || locate->Mode(kLocateModeArcs)))
        return TRUE;
    return !m_text.IsEmpty();
}

BOOL CDim::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate || IsFilteredOut(&locate->m_filter) || (snapping && !AcceptsSnap(locate)))
        return FALSE;
    // The snapping test has been made above for the whole dimension, so the parts are asked with
    // FALSE.
    BOOL found = m_pGeometry && m_pGeometry->LocateCandidate(locate, FALSE, inside);
    if (!m_text.IsEmpty() && m_text.LocateCandidate(locate, FALSE, inside))
        found = TRUE;
    if (!found)
        return FALSE;
    // Whatever part was found, the result is pointed back at the dimension. It is not a temporary
    // made for the search, so both owned flags are cleared.
    locate->m_shape = this;
    locate->m_whole = this;
    locate->m_shapeOwned = locate->m_wholeOwned = 0;
    return TRUE;
}

BOOL CDim::LocateByDistance(CLocate* locate)
{
    if (!AcceptsLocate(locate) || IsFilteredOut(&locate->m_filter) ||
        !m_displayExtent.IntersectsTol(locate->m_box, kDimPointTolerance))
        return FALSE;
    const double d = DistanceTo(locate->m_pick, &locate->m_filter, 1);
    // An equal distance is accepted, so of two shapes equally near the one tried later wins.
    // Written as a negation, the test also turns away a distance that is not a number.
    if (!(d <= locate->m_best))
        return FALSE;
    locate->ClearLocated();
    locate->m_best = d;
    locate->m_shape = this;
    locate->m_whole = this;
    locate->ShrinkSearchBox();
    return TRUE;
}

// ---- layers, explode, normalise ---------------------------------------------------------------

BOOL CDim::SetLayer(int layerId, CLayerRules* layers)
{
    // Checked before anything changes, so a refused layer leaves the dimension and both parts
    // where they were.
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    m_layer = layerId;
    if (m_pGeometry)
        m_pGeometry->SetLayer(layerId, layers);
    return m_text.SetLayer(layerId, layers);
}

int CDim::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out)
        return 0;
    const bool apart = settings && settings->kind == kExplodeFully;
    int added = 0;
    // Puts a duplicate in the list, so the dimension keeps its own group and text.
    const auto takeCopy = [&](const CShape& part) {
        if (auto* copy = dynamic_cast<CShape*>(part.Duplicate())) {
            out->AddShape(copy);
            ++added;
        }
    };
    if (m_pGeometry) {
        const int before = added;
        if (apart)
            added += m_pGeometry->Explode(out, settings, params);
        // A part that yields nothing when taken apart is added whole, so it is not lost. A group
        // giving 5 shapes and a text giving none make 5 + 1 = 6; without full exploding the two
        // copies make 2.
        if (added == before)
            takeCopy(*m_pGeometry);
    }
    if (!m_text.IsEmpty()) {
        const int before = added;
        if (apart)
            added += m_text.Explode(out, settings, params);
        if (added == before)
            takeCopy(m_text);
    }
    return added;
}

// Brings the derived first point into line with the others: the centre for an arc, the vertex for
// an angular dimension. Other kinds change only through Recalc.
void CDim::Normalise(BOOL recalc, CShape* partner)
{
    if (const std::unique_ptr<CArc> arc = MeasuredArc()) {
        arc->Normalise(FALSE, nullptr);
        m_points[0] = arc->Centre();
    } else if (m_kind == kDimAngular && m_nPoints == kDimAngularPoints) {
        // Assumed degenerate until the lines are shown to cross. If they are parallel or one has
        // no length, the old vertex stays and the flag remains set.
        m_degenerate = true;
        const CDPoint* p = m_points;
        // Each line is written as a*x + b*y = c. The determinant is zero for parallel lines, and
        // it grows with the lengths of the lines as well as the angle between them.
        const double a1 = p[2].y - p[1].y, b1 = p[1].x - p[2].x;
        const double a2 = p[4].y - p[3].y, b2 = p[3].x - p[4].x;
        const double det = a1 * b2 - a2 * b1;
        if (p[1].NotEquals(p[2]) && p[3].NotEquals(p[4]) && std::fabs(det) >= kDimPointTolerance) {
            const double c1 = a1 * p[1].x + b1 * p[1].y;
            const double c2 = a2 * p[3].x + b2 * p[3].y;
            // Cramer's rule. For (0,0)-(2,0) and (3,1)-(3,4): a1 = 0, b1 = -2, a2 = 3, b2 = 0, det
            // = 6, c1 = 0 and c2 = 9, so x = 18 / 6 = 3 and y = 0.
            m_points[0] = CDPoint((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
            m_degenerate = false;
        }
    }
    // Comes after the first point is settled, because the group and text are generated from the
    // points.
    if (recalc)
        Recalc();
}
