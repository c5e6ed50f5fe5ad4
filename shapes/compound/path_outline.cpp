// Outlines of a path: the outer outline of a filled path whose area is made of adjoining pieces
// (traced or imported fills often are), whose shared edges are dropped so that the fill is one
// area and its pen no longer draws the seams; and the outline segments of the area the path
// covers as drawn, a wide pen's band or the loops of a hairline.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contour_nesting.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"

CShape* CPath::ExtractOutline(int solidOnly, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (abortMode != kAbortNever && *abortFlag)
        return nullptr;
    if (!m_closed || (solidOnly ? !m_brush.IsSolid() : m_brush.IsEmpty()))
        return nullptr;
    std::unique_ptr<CPath> fill(AsPath(CreateCopy(TRUE)));
    if (!fill)
        return nullptr;
    // Shared edges come twice, once from each piece: both go.
    if (!fill->RemoveRepeatedSegments(abortMode, abortFlag))
        return nullptr;
    CShapePen none;
    none.m_style = kPenStyleNone;
    fill->SetPenAndBrush(none, m_brush);
    fill->ChainSegments(0, TRUE, abortMode, abortFlag);
    if (abortMode != kAbortNever && *abortFlag)
        return nullptr;
    fill->Recalc();
    if (m_pen.IsNone())
        return fill.release();
    std::unique_ptr<CPath> outline(AsPath(CreateCopy(TRUE)));
    if (!outline)
        return fill.release();
    outline->Recalc();
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup());
    if (!group || !group->AddMember(fill.get()))
        return fill.release();
    fill.release();
    if (group->AddMember(outline.get()))
        outline.release();
    group->SetLayer(m_layer, nullptr);
    group->Recalc();
    return group.release();
}

namespace {

// A point of the loop off the other loop's outline: its start, or the middle of its first
// segment when the start lies on the other.
bool PointOffOutline(CPath& loop, CPath& other, CDPoint* point)
{
    CIntersectParams params;
    loop.GetStartPoint(point);
    if (!other.IsAtPoint(*point, &params))
        return true;
    CShape* first = loop.Segments().GetFirstShape();
    return first && first->PointAtDistance(first->GetLength() / 2.0, point, nullptr, &params) &&
           !other.IsAtPoint(*point, &params);
}

// Every piece of the list appended to the working path: false when one could not be copied.
bool AppendAllPieces(CShapeList& pieces, CPath& working, CIntersectParams* crossing, int abortMode, int* abortFlag)
{
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        if (CShape* piece = pieces.GetNextShape(pos)) {
            const int wanted = piece->CountMembers();
            if (piece->AppendPathSegments(&working.Segments(), crossing, 1, 0, 0, abortMode, abortFlag) < wanted &&
                !*abortFlag)
                return false;
        }
    return true;
}

int SegmentCount(CShapeList& paths)
{
    int count = 0;
    for (POSITION pos = paths.GetHeadPosition(); pos;)
        if (CShape* path = paths.GetNextShape(pos))
            count += path->CountMembers();
    return count;
}

// The hairline outline: every closed loop of the path runs the side's way round, and a loop that
// lies inside another runs the other way, so that the outline fills as the path shows. False when
// memory ran out on the way: a loop left out or turned the wrong way would change the area, so
// nothing counts then. The inside test works on the loops' elements, whose building throws when
// memory runs out, rather than on a hit list that would come back short.
bool AppendHairlineLoops(const CPath& source, CPath& working, int sideFlag, int abortMode, int* abortFlag)
{
    std::unique_ptr<CPath> copy(AsPath(source.CreateCopy(TRUE)));
    if (!copy)
        return false;
    const int pieces = copy->CountMembers();
    CIntersectParams crossing;
    if (copy->CutAtSelfCrossings(&crossing, abortMode, abortFlag) == kCutFailed)
        return false;
    CShapeListD loops;
    CShapeListD open;
    int loopCount = 0;
    int openCount = 0;
    copy->SplitIntoLoops(&loops, &open, &loopCount, &openCount, abortMode, abortFlag, TRUE);
    // Cutting at crossings only adds pieces: fewer means one was lost.
    if (!*abortFlag && SegmentCount(loops) + SegmentCount(open) < pieces)
        return false;
    std::vector<CPath*> rings;
    for (POSITION pos = loops.GetHeadPosition(); pos;)
        if (CPath* loop = AsPath(loops.GetNextShape(pos))) {
            loop->Recalc();
            if ((loop->GetSweepSense(&crossing) == 1) != (sideFlag != 0))
                loop->ReverseDirection(1);
            rings.push_back(loop);
        }
    std::vector<std::vector<contour::Elem>> outlines(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        bool curved = false;
        contour::AppendElems(rings[i], &outlines[i], &crossing, &curved);
    }
    std::vector<bool> inner(rings.size(), false);
    const contour::Nesting nesting(outlines);
    for (size_t i = 0; i < rings.size() && !*abortFlag; ++i) {
        const CDRect extent = rings[i]->DisplayExtent();
        const contour::Box box{std::min(extent.left, extent.right), std::min(extent.top, extent.bottom),
                               std::max(extent.left, extent.right), std::max(extent.top, extent.bottom)};
        std::vector<size_t> meeting;
        nesting.ForEachMeeting(box, i, [&](size_t k) { meeting.push_back(k); });
        // In the rings' order, as the first ring found decides.
        std::sort(meeting.begin(), meeting.end());
        for (size_t k : meeting) {
            if (inner[i] || *abortFlag)
                break;
            if (!extent.Intersects(rings[k]->DisplayExtent()))
                continue;
            CDPoint probe;
            if (PointOffOutline(*rings[i], *rings[k], &probe) && nesting.Winding(k, contour::Pt{probe.x, probe.y}) != 0)
                inner[i] = true;
            PollAbort(abortMode, abortFlag);
        }
    }
    for (size_t i = 0; i < rings.size(); ++i)
        if (inner[i])
            rings[i]->ReverseDirection(1);
    if (!AppendAllPieces(loops, working, &crossing, abortMode, abortFlag))
        return false;
    for (POSITION pos = open.GetHeadPosition(); pos;)
        if (CPath* chain = AsPath(open.GetNextShape(pos))) {
            const int there = chain->CountMembers();
            chain->CloseByRetracing(&crossing);
            if (chain->CountMembers() < 2 * there)
                return false;
        }
    return AppendAllPieces(open, working, &crossing, abortMode, abortFlag);
}

// The outline pieces of the path into the working path; false when memory ran out part way.
bool CollectOutline(CPath& path, CPath& working, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    const CShapePen& pen = path.GetPen();
    if (pen.m_width > 0.0 && !pen.IsNone()) {
        // A wide pen's outline is the band it sweeps.
        CDblLine band(path.GetLayer());
        if (!band.CreateFromShape(&path, TRUE, ctx, nullptr, nullptr))
            return true;
        if (CPath* centre = band.GetCentrePath()) {
            centre->MergeSegments(0, FALSE, ctx, abortMode, abortFlag);
            centre->RemoveDuplicateSegments(abortMode, abortFlag);
            centre->Recalc();
        }
        band.Recalc();
        CPath* outline = band.GetOutline();
        return !outline ||
               outline->AppendPathSegments(&working.Segments(), ctx, 1, 0, 0, abortMode, abortFlag) >=
                   outline->CountMembers();
    }
    if (pen.m_width == 0.0 && path.GetKind() != kPathTrack && !pen.IsNone())
        return AppendHairlineLoops(path, working, sideFlag, abortMode, abortFlag);
    return path.Segments().AppendPathSegments(&working.Segments(), ctx, 1, 0, 0, abortMode, abortFlag) >=
           path.CountMembers();
}

} // namespace

int CPath::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (abortMode && *abortFlag)
        return 0;
    *abortFlag = 0;
    if (!out)
        return 0;
    CShapePen plain;
    CShapeBrush empty;
    empty.SetNone();
    CPath working(&plain, &empty, m_layer, kPathDrawing);
    try {
        if (!CollectOutline(*this, working, ctx, sideFlag, abortMode, abortFlag))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (*abortFlag || !working.Segments().HasShapes())
        return 0;
    working.Recalc();
    CShape* copy = working.CreateCopy(FALSE);
    if (!copy || !out->AddTailSafe(copy)) {
        delete copy;
        return 0;
    }
    copy->Recalc();
    return 1;
}

void CPath::OutlineTrackArea()
{
    if (m_kind != kPathTrackArea)
        return;
    if (!m_closed)
        m_brush.SetNone();
    if (!m_pen.IsNone() && !m_pen.IsPlain())
        m_pen.m_style = kPenStylePlain;
    if (!m_pen.IsNone() && m_brush.IsEmpty()) {
        if (m_pen.m_width < kPathNoPenWidth)
            m_pen.m_width = kPathHairlineCopperWidth;
        CDblLine band(m_layer);
        CShapeListD outline;
        int aborted = 0;
        if (band.CreateFromShape(this, TRUE, nullptr, nullptr, nullptr)) {
            band.Recalc();
            if (CPath* sides = band.GetOutline())
                sides->AppendPathSegments(&outline, nullptr, 1, 0, 0, 0, &aborted);
        }
        // The band is complete before the segments are swapped, so a failure leaves the path.
        if (outline.HasShapes()) {
            m_segments.DeleteAll();
            while (CShape* s = outline.RemoveFirstShape())
                if (!AddSegment(s, TRUE))
                    delete s;
            m_brush.SetSolid();
        }
    }
    m_pen.m_width = 0.0;
    Recalc();
}
