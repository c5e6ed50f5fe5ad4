// The 3D effects shape: extents and hit tests, answered by the images.
#include <cfloat>
#include <cmath>

#include "foundation/extentunion.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/persp.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"

namespace {

// Asks every list even after a hit. The callers pass a shared best distance or locate record
// through the lists, and stopping early would miss a better answer in a later list.
template <typename Ask>
BOOL AnyList(CPersp& persp, Ask ask)
{
    BOOL any = FALSE;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        if (ask(persp.Images(list)))
            any = TRUE;
    }
    return any;
}

// The union of the lists' rectangles by one of the list extent forms.
template <typename Extent>
BOOL UnionOfLists(const CPersp& persp, CDRect* out, Extent extent)
{
    BOOL any = FALSE;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        CDRect r;
        // Empty lists and lists without an extent are left out, so they cannot pull the union
        // towards a meaningless rectangle.
        if (!persp.Images(list).HasShapes() || !extent(persp.Images(list), &r))
            continue;
        AddToExtent(*out, any, r);
    }
    return any;
}

} // namespace

// When no list has an extent, the caller's rectangle is left as it was and only the FALSE result
// tells. The stored and pen forms below empty it first.
BOOL CPersp::GetExtent(CDRect* extent) const
{
    return extent && UnionOfLists(*this, extent, [](const CShapeList& l, CDRect* r) { return l.GetExtent(r); });
}

BOOL CPersp::GetStoredExtent(CDRect* extent) const
{
    if (!extent)
        return FALSE;
    extent->SetEmpty();
    return UnionOfLists(*this, extent, [](const CShapeList& l, CDRect* r) { return l.GetStoredExtent(r); });
}

BOOL CPersp::GetExtentWithPen(CDRect* extent) const
{
    if (!extent)
        return FALSE;
    extent->SetEmpty();
    return UnionOfLists(*this, extent, [](const CShapeList& l, CDRect* r) { return l.GetExtentWithPen(r); });
}

// Takes in the reference points as well as the images, so that a vanishing point far outside the
// drawing is still brought into view.
void CPersp::GetZoomExtent(CDRect* extent) const
{
    if (!extent)
        return;
    // The result seeds the union: with no images, the reference points alone make up the extent.
    // Each point is added as a rectangle of no size.
    BOOL any = GetExtent(extent);
    for (int i = 0; i < m_pointCount; ++i) {
        AddToExtent(*extent, any, CDRect(m_points[i].x, m_points[i].y, m_points[i].x, m_points[i].y));
    }
}

// Only images count here. An effect that still has sources but no images is empty by this test, so
// KeepEffect checks the sources separately.
BOOL CPersp::IsEmpty() const
{
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        if (Images(list).HasShapes())
            return FALSE;
    }
    return TRUE;
}

// One filled image is enough. The effect's own brush says nothing, since it is kept clear.
BOOL CPersp::IsFilled() const
{
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        for (POSITION pos = Images(list).GetHeadPosition(); pos;) {
            const CShape* s = Images(list).GetNextShape(pos);
            if (s && s->IsFilled())
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CPersp::NearestPoint(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    // All the lists work on the same nearest and best, so each one continues from what the lists
    // before it found.
    return AnyList(*this, [&](CShapeList& l) { return l.NearestPoint(point, nearest, best, params); });
}

BOOL CPersp::NearestPointForLocate(const CDPoint& point, CDPoint* nearest, double* best, CIntersectParams* params)
{
    if (IsFilteredOut(params))
        return FALSE;
    return AnyList(*this, [&](CShapeList& l) { return l.NearestPointForLocate(point, nearest, best, params); });
}

double CPersp::DistanceTo(const CDPoint& point, CIntersectParams* ctx, int toPenEdge)
{
    // Stays at DBL_MAX when there are no images, so an empty effect loses against any real
    // distance.
    double best = DBL_MAX;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        for (POSITION pos = Images(list).GetHeadPosition(); pos;) {
            if (CShape* s = Images(list).GetNextShape(pos))
                best = std::min(best, s->DistanceTo(point, ctx, toPenEdge));
        }
    }
    return best;
}

int CPersp::TouchesBox(const CDRect& box, CIntersectParams* filter)
{
    if (IsFilteredOut(filter) || !m_displayExtent.Intersects(box))
        return 0;
    // With two opposite corners of the display extent inside the box, the whole effect is inside,
    // and the images need not be asked.
    if (box.Contains(CDPoint(m_displayExtent.left, m_displayExtent.bottom)) &&
        box.Contains(CDPoint(m_displayExtent.right, m_displayExtent.top)))
        return TRUE;
    return AnyList(*this, [&](CShapeList& l) { return l.TouchesBox(box, filter) != 0; });
}

// Works in two passes. An answer of 1 from any list wins over other answers, so all lists are
// tried for it first. Without one, the first non-zero answer stands. If the front outlines answer
// 2 and the front faces 1, the result is 1.
int CPersp::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    if (!m_storedExtent.Contains(point))
        return 0;
    int result = 0;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && result != 1; ++list) {
        const int answer = Images(list).ContainsPoint(point, filter, locate);
        if (answer == 1)
            result = 1;
    }
    if (result != 1) {
        // The order decides which answer is reported when several lists give one: outlines come
        // before faces. The result is overwritten each time, so it ends as 0 if none of these
        // lists answers.
        for (int list : {kPerspBackOutlines, kPerspFrontOutlines, kPerspFrontFaces}) {
            result = Images(list).ContainsPoint(point, filter, locate);
            if (result)
                break;
        }
    }
    // The hit came from an image, but the record names the effect, so that callers can act on the
    // whole.
    if (result && locate)
        locate->m_whole = this;
    return result;
}

BOOL CPersp::AcceptsSnap(CLocate* locate) { return locate && locate->Mode(kLocateModePersp); }
BOOL CPersp::AcceptsLocate(CLocate* locate) { return locate && locate->Mode(kLocateModePersp); }

// The mode switch is checked only when snapping. Plain locating needs no more than the search box
// meeting the display extent.
BOOL CPersp::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (!locate || !m_displayExtent.Intersects(locate->m_box) || (snapping && !AcceptsLocate(locate)))
        return FALSE;
    const BOOL found = AnyList(*this, [&](CShapeList& l) { return l.LocateCandidate(locate, snapping, inside); });
    if (found)
        locate->m_whole = this;
    return found;
}

BOOL CPersp::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    if (!locate || !m_displayExtent.Intersects(locate->m_box) || !AcceptsSnap(locate))
        return FALSE;
    const BOOL found = AnyList(*this, [&](CShapeList& l) { return l.LocateAndSnap(locate, params); });
    // Set only after a hit, so a miss leaves an earlier shape's entry in the record untouched.
    if (found)
        locate->m_whole = this;
    return found;
}

BOOL CPersp::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    if (!locate || !m_displayExtent.Intersects(locate->m_box) || !AcceptsSnap(locate))
        return FALSE;
    const BOOL found = AnyList(*this, [&](CShapeList& l) { return l.LocateAndSnapNoAngle(locate, params); });
    if (found)
        locate->m_whole = this;
    return found;
}

BOOL CPersp::LocateByDistance(CLocate* locate)
{
    if (!locate || !AcceptsLocate(locate) || !m_displayExtent.Intersects(locate->m_box))
        return FALSE;
    const BOOL found = AnyList(*this, [&](CShapeList& l) { return l.LocateByDistance(locate); });
    if (found)
        locate->m_whole = this;
    return found;
}

// The list is a member refilled on each call, so a second call changes what an earlier caller
// still holds. It carries the same image pointers as the lists and has to be fetched again after a
// rebuild.
CShapeList* CPersp::AllImages()
{
    m_allImages.RemoveAll();
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        for (POSITION pos = Images(list).GetHeadPosition(); pos;) {
            if (CShape* s = Images(list).GetNextShape(pos))
                m_allImages.AddShape(s);
        }
    }
    return &m_allImages;
}

// The first image that can give a start point decides, with the front outlines asked first. The
// point belongs to an image, not to the sources.
BOOL CPersp::GetStartPoint(CDPoint* point) const
{
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        for (POSITION pos = Images(list).GetHeadPosition(); pos;) {
            const CShape* s = Images(list).GetNextShape(pos);
            if (s && s->GetStartPoint(point))
                return TRUE;
        }
    }
    return FALSE;
}

int CPersp::HitTestHandles(const CDPoint& point, CDrawParams* ctx, CDPoint* handle)
{
    if (m_pointCount == 0 || (ctx && IsLockedIn(ctx)))
        return -1;
    const int aperture = ctx && ctx->Settings() ? ctx->Settings()->pickAperture : 0;
    // Half the pick aperture in world units: an aperture of 10 pixels at 0.2 units a pixel reaches
    // 10 * 0.2 * 0.5 = 1.0. Without a context the reach is 0 and only an exact match hits.
    const double reach = ctx ? aperture * std::fabs(ctx->PixelWorldX()) * 0.5 : 0.0;
    int code = -1;
    // The loop runs on after a hit, so where several points lie within reach the last one is
    // handed back, not the nearest. The code is the same for all of them, and -1 means no hit.
    for (int i = 0; i < m_pointCount; ++i) {
        if (m_points[i].Distance(point) <= reach) {
            code = kPerspHandleCode;
            if (handle)
                *handle = m_points[i];
        }
    }
    return code;
}

// Only the reference points count as nodes, and the tolerances passed in are not used.
// DraggedReferences relies on this to tell whether a node belongs to the effect.
BOOL CPersp::IsAtPoint(const CDPoint& point, CIntersectParams*)
{
    for (int i = 0; i < m_pointCount; ++i) {
        if (m_points[i].Equals(point))
            return TRUE;
    }
    return FALSE;
}
