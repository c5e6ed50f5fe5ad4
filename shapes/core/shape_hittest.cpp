// The base answers of hit testing, locating, extent tests, intersections, the inside tests and
// the layer filters.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "foundation/dpoint.h"
#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/lineequation.h"
#include "shapes/core/layerrules.h"
#include "shapes/core/locate.h"
#include "shapes/core/scanline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapefilter.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"

namespace {
// Intersection lists of the inside tests grow a hundred nodes at a time.
constexpr int kHitListBlock = 100;

// The kinds that test the extents of a pair exactly answer for it.
bool AnswersExtentTest(const CShape* shape)
{
    // The base ExtentsDisjoint hands the question to any kind listed here. A listed kind therefore
    // needs an ExtentsDisjoint of its own, or two such shapes would pass the call back and forth
    // without end.
    return IsShapeOfClass(shape, kClassFreeLine) || IsShapeOfClass(shape, kClassCircle) ||
           IsShapeOfClass(shape, kClassArc);
}

// The votes of sample points for "inside": -1 answers do not vote.
struct Votes {
    // The number of votes cast, which callers switch on first. Zero votes means nothing is known,
    // which differs from votes that all said outside.
    int count = 0;
    int inside = 0;
    void Add(int answer)
    {
        // Answers of 1, -1 and 0 leave count at 2 and inside at 1, so an undecided sample never
        // weighs as "outside".
        if (answer == -1)
            return;
        ++count;
        if (answer != 0)
            ++inside;
    }
};

// The end point, the start point unless it equals the end, the mid point unless it equals
// either, each asking the other shape whether it lies inside.
Votes VoteWithEndStartAndMid(const CShape& shape, CShape* other, CIntersectParams* filter)
{
    // Equal points are dropped so that one location cannot vote twice. A closed outline whose
    // start equals its end casts at most two votes, from the end and the mid point.
    Votes votes;
    CDPoint end;
    CDPoint start;
    CDPoint mid;
    const BOOL hasEnd = shape.GetEndPoint(&end);
    const BOOL hasStart = shape.GetStartPoint(&start);
    const BOOL hasMid = shape.GetMidPoint(&mid);
    if (hasEnd)
        votes.Add(other->ContainsPoint(end, filter, nullptr));
    // A point is compared only when its getter succeeded, since otherwise it holds no position of
    // the shape.
    if (hasStart && !(hasEnd && start.Equals(end)))
        votes.Add(other->ContainsPoint(start, filter, nullptr));
    if (hasMid && !(hasEnd && mid.Equals(end)) && !(hasStart && mid.Equals(start)))
        votes.Add(other->ContainsPoint(mid, filter, nullptr));
    return votes;
}

bool IntersectsShape(CShape* shape, CShape* other, CIntersectParams* filter)
{
    // The intersection runs on local params copied from the filter, so a result code it writes
    // does not land in the caller's object. Only the count matters here; the hits themselves are
    // dropped.
    CDPointTypeListD hits(kHitListBlock);
    CIntersectParams params;
    if (filter)
        params.Copy(*filter);
    const int count = shape->IntersectWithShape(other, &hits, &params);
    hits.DeleteAll();
    return count > 0;
}
}  // namespace

// ---- locating ------------------------------------------------------------------------------------

BOOL CShape::LocateByDistance(CLocate* locate)
{
    // The box test comes before DistanceTo, so shapes away from the search box are turned down
    // without measuring a distance.
    if (!locate || !AcceptsLocate(locate) || !DisplayExtent().IntersectsTol(locate->m_box, kGeomTolerance) ||
        IsExcludedBy(&locate->m_filter))
        return FALSE;
    const double d = DistanceTo(locate->m_pick, &locate->m_filter, 1);
    // Written as a negated comparison so that a NaN distance is rejected too, while a distance
    // equal to the best passes.
    if (!(d <= locate->m_best))
        return FALSE;
    // Ties go to the later shape, which is drawn on top.
    locate->ClearLocated();
    locate->m_best = d;
    locate->m_shape = this;
    locate->m_whole = this;
    locate->ShrinkSearchBox();
    return TRUE;
}

// A shape is taken either because its outline is near enough or because the pick lies in its fill.
// Only the first way changes m_best and the search box.
BOOL CShape::LocateCandidate(CLocate* locate, BOOL snapping, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate)
        return FALSE;
    if ((snapping && !AcceptsSnap(locate)) || !DisplayExtent().IntersectsTol(locate->m_box, kGeomTolerance) ||
        IsFilteredOut(&locate->m_filter))
        return FALSE;
    const double d = DistanceTo(locate->m_pick, &locate->m_filter, 1);
    bool hit = false;
    // Within the tolerance of the best so far the shape replaces it, but the best distance does
    // not grow: overlapping shapes are picked top-most first.
    if (d < locate->m_tolerance + locate->m_best) {
        // With a best of 5 and a tolerance of 2, a shape at 6 is taken but the best stays 5; a
        // shape at 7 is not. Storing 6 would let the limit creep outwards from shape to shape.
        locate->m_best = std::min(d, locate->m_best);
        locate->ShrinkSearchBox();
        hit = true;
    }
    // The fill test stands first on purpose: it sets *inside, and with the operands swapped an
    // outline hit would skip it and leave *inside at 0.
    if (LocateInsideFill(locate, inside) || hit) {
        // Generated fill shapes are asked through their own LocateCandidate, which may have
        // recorded them in locate. This shape then replaces them as the located one.
        locate->ClearLocated();
        locate->m_shape = this;
        locate->m_whole = this;
        return TRUE;
    }
    return FALSE;
}

BOOL CShape::LocateAndSnap(CLocate* locate, CIntersectParams* params)
{
    if (!locate)
        return FALSE;
    // The previous located object stays alive until this shape has really been taken.
    const CLocate::State kept = locate->Save();
    // LocateByDistance calls ClearLocated. With the ownership flags down, that call does not see
    // the previous shapes as owned, and they can still be restored or deleted below.
    locate->m_shapeOwned = 0;
    locate->m_wholeOwned = 0;
    if (!LocateByDistance(locate)) {
        // Both failure exits must restore. Otherwise the cleared flags would stay, and nobody
        // would own the previous shapes any more.
        locate->Restore(kept);
        return FALSE;
    }
    CIntersectParams fresh;
    CIntersectParams* use = params ? params : &fresh;
    double best = DBL_MAX;
    CDPoint on;
    if (!NearestPointForLocate(locate->m_pick, &on, &best, use)) {
        locate->Restore(kept);
        return FALSE;
    }
    locate->m_point = on;
    // The code is read from the params that NearestPointForLocate was given, so it is also
    // available when the caller passed none.
    locate->m_hitCode = use->m_result;
    // Whole and shape may be the same object; the comparison keeps it from being deleted twice.
    if (kept.wholeOwned && kept.whole != kept.shape)
        delete kept.whole;
    if (kept.shapeOwned)
        delete kept.shape;
    return TRUE;
}

BOOL CShape::LocateAndSnapNoAngle(CLocate* locate, CIntersectParams* params)
{
    const BOOL located = LocateAndSnap(locate, params);
    if (located)
        locate->m_angle = kNoAngle;
    return located;
}

BOOL CShape::LocateInsideFill(CLocate* locate, int* inside)
{
    if (inside)
        *inside = 0;
    if (!locate || !IsClosed() || !HasFill())
        return FALSE;
    // The generated fill shapes are the filled area.
    if (GetFillGeometry())
        return GetFillGeometry()->LocateCandidate(locate, FALSE, inside);
    // Any nonzero answer is a hit here, including -1, whereas the votes leave -1 out.
    if (ContainsPoint(locate->m_pick, &locate->m_filter, nullptr) != 0) {
        if (inside)
            *inside = 1;
        return TRUE;
    }
    return FALSE;
}

// ---- extent tests and intersections ----------------------------------------------------------------

BOOL CShape::ExtentsDisjoint(CShape* other, CIntersectParams* params)
{
    if (!other)
        return TRUE;
    if (AnswersExtentTest(other))
        return other->ExtentsDisjoint(this, params);
    // With a window set, a pair counts as disjoint as soon as either shape misses the window, even
    // if the two extents meet each other.
    if (params && params->m_window &&
        (!StoredExtent().IntersectsTol(*params->m_window, kGeomTolerance) ||
         !other->StoredExtent().IntersectsTol(*params->m_window, kGeomTolerance)))
        return TRUE;
    return !StoredExtent().IntersectsTol(other->StoredExtent(), kGeomTolerance);
}

BOOL CShape::ExtentsDisjointBy(CShape* other, double margin, CIntersectParams* params)
{
    // A margin of DBL_MAX stands for no limit, so nothing is ruled out. A missing shape also gives
    // FALSE here, the opposite of ExtentsDisjoint.
    if (margin == DBL_MAX || !other)
        return FALSE;
    // The margin is not passed on to a free line; its own extent test decides alone.
    if (IsShapeOfClass(other, kClassFreeLine))
        return other->ExtentsDisjoint(this, params);
    return !StoredExtent().IntersectsTol(other->StoredExtent(), margin + kGeomTolerance);
}

// Adds the free ends of an open shape as end point records and returns how many were added: none
// for a closed shape or one without a start, one if the end is missing or equals the start,
// otherwise two.
int CShape::IntersectOpenEnds(CIntersectListD* list, int, CIntersectParams* params)
{
    if (params)
        params->m_result = 0;
    if (!list || IsClosed())
        return 0;
    CDPoint start;
    CDPoint end;
    if (!GetStartPoint(&start))
        return 0;
    auto addEnd = [&](const CDPoint& p, double parameter) {
        auto* record = new CIntersect(p, kIntersectEndPoint);
        // No second shape takes part, so both sides of the record name this shape with the same
        // parameter, 0 for the start and 1 for the end.
        for (CIntersect::Side* side : {&record->first, &record->second}) {
            side->shape = this;
            side->parameter = parameter;
        }
        list->AddTail(record);
    };
    addEnd(start, 0.0);
    if (!GetEndPoint(&end) || end.Equals(start))
        return 1;
    addEnd(end, 1.0);
    return 2;
}

BOOL CShape::TouchesShape(CShape* other, CIntersectParams* params)
{
    if (!other)
        return FALSE;
    if (IsSameAs(other, 1))
        return TRUE;
    CDPointTypeListD hits(kHitListBlock);
    CIntersectParams fresh;
    // Unlike the inside tests, this passes the caller's params directly, so what the intersection
    // writes there is visible to the caller.
    IntersectWithShape(other, &hits, params ? params : &fresh);
    BOOL touches = FALSE;
    for (POSITION pos = hits.GetHeadPosition(); pos && !touches;) {
        const int kind = hits.GetNextNode(pos)->type;
        // An ordinary crossing does not count as touching; a shared stretch or an end point hit
        // does, and the first one ends the loop.
        touches = kind == kIntersectAlong || kind == kIntersectEndPoint;
    }
    hits.DeleteAll();
    return touches;
}

// ---- inside tests ----------------------------------------------------------------------------------

int CShape::ContainsPoint(const CDPoint& point, CIntersectParams* filter, CLocate* locate)
{
    // Open shapes contain nothing, and a point outside the stored extent is answered without
    // building a scan line.
    if (!IsClosed() || !StoredExtent().Contains(point))
        return 0;
    std::unique_ptr<CShape> scan(NewFreeLine(m_layer));
    if (!scan)
        return 0;
    // The coefficients describe the horizontal line through the point: for (2, 3) they are 0, 1,
    // -3, which is y = 3. The point is then classified by where the outline cuts that line.
    SetFreeLineCoefficients(scan.get(), 0.0, 1.0, -point.y);
    CDPointTypeListD hits(kHitListBlock);
    CIntersectParams params;
    if (filter)
        params.Copy(*filter);
    IntersectWithShape(scan.get(), &hits, &params);
    int answer = 0;
    if (!hits.IsEmpty()) {
        // LocatePoint may remove hits while it classifies, so the list has to be looked at again
        // afterwards. A -1 with hits remaining is passed on as undecided.
        answer = LocatePoint(hits, *AsLineEquation(scan.get()), point);
        // Nothing left after classifying: the line only touched the outline.
        if (answer == -1 && hits.IsEmpty())
            answer = 0;
    }
    hits.DeleteAll();
    if (answer != 0 && locate) {
        locate->ClearLocated();
        locate->m_shape = this;
        locate->m_whole = this;
    }
    return answer;
}

// Returns 1 for inside, 0 for outside and -1 when the samples cannot decide. The skip point is
// never asked.
int CShape::InsideVote(CShape* other, const CDPoint& skip, BOOL useStart, CIntersectParams* ctx)
{
    if (!other)
        return -1;
    Votes votes;
    auto vote = [&](const CDPoint& sample) {
        if (!sample.Equals(skip))
            votes.Add(other->ContainsPoint(sample, ctx, nullptr));
    };
    CDPoint end;
    if (GetEndPoint(&end))
        vote(end);
    // A degenerate shape is judged by its end point alone.
    if (!m_degenerate) {
        CDPoint p;
        if (useStart) {
            if (GetStartPoint(&p))
                vote(p);
            if (GetMidPoint(&p))
                vote(p);
        } else if (votes.count == 0 && GetMidPoint(&p)) {
            // Without useStart the mid point is only a fallback, asked when the end was missing,
            // skipped or undecided.
            vote(p);
        }
    }
    switch (votes.count) {
    case 0:
        return -1;
    case 1:
        return votes.inside;
    case 2:
        // One vote each way is a tie and gives -1. Agreeing votes give 2 / 2 = 1 or 0 / 2 = 0.
        return votes.inside == 1 ? -1 : votes.inside / 2;
    default:
        return votes.inside >= 2 ? 1 : 0;
    }
}

BOOL CShape::LiesInside(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (!other || IsFilteredOut(filter) || !DisplayExtent().IntersectsTol(other->DisplayExtent(), kGeomTolerance))
        return FALSE;
    // Any intersection rules out lying inside, so the votes only have to tell wholly inside from
    // wholly outside.
    if (IntersectsShape(this, other, filter))
        return FALSE;
    const Votes votes = VoteWithEndStartAndMid(*this, other, filter);
    switch (votes.count) {
    case 0:
        return TRUE;
    case 1:
        return votes.inside;
    case 2:
        // One of two votes is enough here, while InsideVote calls the same split undecided.
        return votes.inside > 0;
    default:
        return votes.inside >= 2;
    }
}

BOOL CShape::Overlaps(CShape* other, CIntersectParams* filter, int selfAnswer)
{
    if (other == this)
        return selfAnswer;
    if (!other || IsFilteredOut(filter) || !DisplayExtent().IntersectsTol(other->DisplayExtent(), kGeomTolerance))
        return FALSE;
    // The same steps as LiesInside, but an intersection settles the answer as TRUE instead of
    // FALSE.
    if (IntersectsShape(this, other, filter))
        return TRUE;
    const Votes votes = VoteWithEndStartAndMid(*this, other, filter);
    bool overlaps = false;
    switch (votes.count) {
    case 0:
        overlaps = true;
        break;
    case 1:
        overlaps = votes.inside == 1;
        break;
    case 2:
        overlaps = votes.inside > 0;
        break;
    default:
        overlaps = votes.inside >= 2;
        break;
    }
    // The votes sample only this shape's points, so a small shape within a large filled one is
    // still missed here. The reverse test also applies the filter to the other shape.
    if (overlaps)
        return TRUE;
    // The other shape may lie wholly inside this filled one.
    return IsClosed() && HasFill() && other->LiesInside(this, filter, selfAnswer);
}

// ---- layer filters ---------------------------------------------------------------------------------

BOOL CShape::IsFilteredOut(const CIntersectParams* filter) const
{
    // A shape without a pen still passes if it is closed and filled, because its fill can be hit.
    if (!FilterIncludesNoPen(filter) && m_pen.IsNone() && (!IsClosed() || !HasFill()))
        return TRUE;
    const CLayerRules* layers = FilterLayers(filter);
    if (!layers)
        return FALSE;
    return (FilterTestsEditability(filter) && !IsOnEditableLayer(layers)) ||
           (FilterTestsVisibility(filter) && !IsOnVisibleLayer(layers));
}

BOOL CShape::IsExcludedBy(const CIntersectParams* filter) const
{
    // Stricter than IsFilteredOut: a fill does not save a shape without a pen. LocateByDistance
    // uses this test because it goes by distance alone.
    if (!FilterIncludesNoPen(filter) && m_pen.IsNone())
        return TRUE;
    const CLayerRules* layers = FilterLayers(filter);
    if (!layers)
        return FALSE;
    return (FilterTestsEditability(filter) && !IsOnEditableLayer(layers)) ||
           (FilterTestsVisibility(filter) && !IsOnVisibleLayer(layers));
}

BOOL CShape::IsPairFilteredOut(const CShape* other, const CIntersectParams* filter) const
{
    if (!other)
        return TRUE;
    if (!FilterIncludesNoPen(filter) && (IsExcludedBy(filter) || other->IsExcludedBy(filter)))
        return TRUE;
    if (const CLayerRules* layers = FilterLayers(filter)) {
        // When editability is tested, it decides the pair by itself; LayersConflict below is not
        // reached.
        if (FilterTestsEditability(filter))
            return !(IsOnEditableLayer(layers) && other->IsOnEditableLayer(layers));
        if (FilterTestsVisibility(filter))
            return !(IsOnVisibleLayer(layers) && other->IsOnEditableLayer(layers));
    }
    return LayersConflict(other->m_layer, filter);
}

BOOL CShape::LayersConflict(int otherLayer, const CIntersectParams* filter) const
{
    if (FilterSkipsPairTest(filter))
        return FALSE;
    // Solder side against component side conflicts in either order, whatever the layer rules
    // allow. Other pairs are left to IsLayerAllowed.
    const bool oppositeSides = (m_layer == kLayerSolderSide && otherLayer == kLayerComponentSide) ||
                               (m_layer == kLayerComponentSide && otherLayer == kLayerSolderSide);
    if (!oppositeSides && IsLayerAllowed(otherLayer, TRUE, FilterLayers(filter)))
        return FALSE;
    return TRUE;
}
