// Clean-up of contour results: pieces left hanging where a cut fell, and loops that lie on the
// wrong side of their source.
#include <memory>
#include <new>
#include <vector>

#include "shapes/compound/contour_convert.h"
#include "shapes/compound/contour_nesting.h"
#include "shapes/compound/contour_offset.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapelist.h"

namespace {

CDPoint StartOf(const CShape* s)
{
    CDPoint p;
    s->GetStartPoint(&p);
    return p;
}

CDPoint EndOf(const CShape* s)
{
    CDPoint p;
    s->GetEndPoint(&p);
    return p;
}

} // namespace

// Counts segment ends lying on the point across the whole path, not just among list neighbours,
// and stops at two. The segment being asked about counts too, so one end there means nothing else
// meets it. A segment that starts and ends on the point counts twice and is therefore not free.
BOOL CPath::IsFreeEnd(const CDPoint& point) const
{
    int count = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos && count < 2;) {
        const CShape* s = m_segments.GetNextShape(pos);
        if (!s)
            continue;
        if (StartOf(s).Equals(point))
            ++count;
        if (count < 2 && EndOf(s).Equals(point))
            ++count;
    }
    return count < 2;
}

// List order matters here: two segments that meet at the point but are not neighbours in the list
// do not satisfy the first test.
BOOL CPath::IsJoint(const CDPoint& point) const
{
    std::vector<const CShape*> segs;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        if (const CShape* s = m_segments.GetNextShape(pos))
            segs.push_back(s);
    const std::size_t n = segs.size();
    // Written as i + 1 < n because n is unsigned: with an empty path n - 1 would wrap round to a
    // huge bound.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (EndOf(segs[i]).Equals(point) && StartOf(segs[i + 1]).Equals(point))
            return TRUE;
    if (n == 0)
        return FALSE;
    // The run that ends here closes on itself when it started here.
    std::size_t ending = n;
    if (EndOf(segs[n - 1]).Equals(point))
        ending = n - 1;
    for (std::size_t i = 0; i < n && ending == n; ++i)
        if (EndOf(segs[i]).Equals(point))
            ending = i;
    if (ending == n)
        return FALSE;
    const std::size_t from = ending + 1 == n ? 0 : ending + 1;
    const CDPoint r = StartOf(segs[from]);
    CDPoint previousEnd = EndOf(segs[from]);
    for (std::size_t k = 1; k < n; ++k) {
        const CShape* s = segs[(from + k) % n];
        const CDPoint start = StartOf(s);
        if (!start.Equals(previousEnd))
            return start.Equals(point) && previousEnd.Equals(r);
        previousEnd = EndOf(s);
    }
    return FALSE;
}

// Compares start points only. In a closed chain each vertex is the start of some segment, so a
// shared vertex is found, but a touch in the middle of a segment is not. The point is written only
// on success and may be null.
BOOL CPath::FindCommonStartPoint(const CPath& other, CDPoint* point) const
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const CShape* s = m_segments.GetNextShape(pos);
        if (!s)
            continue;
        const CDPoint start = StartOf(s);
        for (POSITION at = other.m_segments.GetHeadPosition(); at;) {
            const CShape* t = other.m_segments.GetNextShape(at);
            if (t && StartOf(t).Equals(start)) {
                if (point)
                    *point = start;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// A segment goes when its near end neither joins the last kept neighbour nor meets another segment
// end. The forward pass catches loose starts, the backward pass loose ends. In a closed square
// A-B-C-D with a tail A-E listed last, the forward pass keeps everything, since A has several
// ends; the backward pass removes A-E because only one end lies on E. An open chain is eaten up
// completely.
void CPath::RemoveDanglingSegments(int abortMode, int* abortFlag)
{
    if (abortMode != 0 && abortFlag && *abortFlag)
        return;
    if (abortFlag)
        *abortFlag = 0;
    // Each pass removes at least one segment or ends the repetition.
    for (std::size_t guard = 0, n = static_cast<std::size_t>(m_segments.CountShapes()); guard <= n; ++guard) {
        bool removed = false;
        for (int pass = 0; pass < 2; ++pass) {
            const bool forward = pass == 0;
            if (!m_segments.HasShapes())
                break;
            // Starting from the opposite end of the list lets the first segment of a closed path
            // count as joined to the last.
            CDPoint reference = forward ? EndOf(m_segments.GetLastShape()) : StartOf(m_segments.GetFirstShape());
            for (POSITION pos = forward ? m_segments.GetHeadPosition() : m_segments.GetTailPosition(); pos;) {
                const POSITION here = pos;
                CShape* s = static_cast<CShape*>(forward ? m_segments.GetNext(pos) : m_segments.GetPrev(pos));
                if (!s)
                    continue;
                const CDPoint near = forward ? StartOf(s) : EndOf(s);
                if (!near.Equals(reference) && IsFreeEnd(near)) {
                    // The position has already moved on, so removing this entry leaves the walk
                    // intact. The reference stays at the last kept segment, which lets the next
                    // one be found loose in the same pass.
                    m_segments.RemoveAt(here);
                    delete s;
                    removed = true;
                } else {
                    reference = forward ? EndOf(s) : StartOf(s);
                }
                PollAbort(abortMode, abortFlag);
                if (abortFlag && *abortFlag)
                    return;
            }
        }
        if (!removed)
            break;
    }
}

// Takes the path apart into closed loops, decides for each whether it stays, and puts the kept
// ones back. Open pieces are deleted and do not return.
void CPath::RemoveWrongSideLoops(CPath* source, int sourceSense, CIntersectParams*, CIntersectParams* sense,
                                 int abortMode, int* abortFlag)
{
    if (abortMode != 0 && abortFlag && *abortFlag)
        return;
    if (abortFlag)
        *abortFlag = 0;
    CShapeListD loops, others;
    int loopCount = 0, openCount = 0;
    SplitIntoLoops(&loops, &others, &loopCount, &openCount, abortMode, abortFlag, FALSE);
    // The split gives every segment away or, when memory ran out, none.
    if (m_segments.HasShapes() && !(abortFlag && *abortFlag))
        throw std::bad_alloc();
    others.DeleteAll();
    std::vector<CPath*> list;
    std::vector<std::vector<contour::Elem>> elems;
    for (POSITION pos = loops.GetHeadPosition(); pos;)
        if (CPath* loop = AsPath(loops.GetNextShape(pos))) {
            // The index in this list, in the elements and in the drop marks must stay the same
            // loop throughout.
            list.push_back(loop);
            elems.emplace_back();
            bool curved = false;
            contour::AppendElems(loop, &elems.back(), sense, &curved);
        }
    std::vector<contour::Elem> sourceElems;
    if (source) {
        bool curved = false;
        contour::AppendElems(source, &sourceElems, sense, &curved);
    }
    const contour::Field sourceField(sourceElems);
    const contour::Nesting nesting(elems);
    std::vector<char> drop(list.size(), 0);
    for (std::size_t x = 0; x < list.size(); ++x) {
        if (elems[x].empty())
            continue;
        // Taken inside an element rather than at its end, because loops may touch at vertices,
        // where inside and outside cannot be told apart.
        const contour::Pt probe = contour::PointAt(elems[x].front(), 0.5);
        const int c = nesting.CountAround(probe, x);
        // A loop inside another that touches it at a vertex is pinched off the other where the
        // distance was larger than a feature of the source: never a hole of the contour.
        bool pinched = false;
        if (c > 0)
            nesting.ForEachMeeting(nesting.Extent(x), x, [&](std::size_t y) {
                CDPoint common;
                if (!pinched && nesting.Winding(y, probe) != 0)
                    pinched = list[y]->FindCommonStartPoint(*list[x], &common) != FALSE;
            });
        if (pinched) {
            drop[x] = 1;
            continue;
        }
        const double area = contour::ChainArea(elems[x]);
        // Coded like the source's sense: 0 for positive area, 1 for negative, -1 for practically
        // none. A loop with no usable area is kept, unless it was pinched off.
        const int s = area > 1e-12 ? 0 : area < -1e-12 ? 1 : -1;
        if (s == -1 || sourceSense == -1)
            continue;
        // Here the source itself decides instead of the nesting depth: a positive loop goes
        // exactly when the source winds round its probe point.
        if (source && sourceSense == 1 && s == 0) {
            drop[x] = sourceField.Winding(probe) != 0;
            continue;
        }
        // At even depth a loop must run the source's way, at odd depth the opposite way. With
        // source sense 0, a positive loop inside no other stays; inside one other it is dropped,
        // while a negative loop there stays as a hole.
        drop[x] = (c % 2 == 0) ? s != sourceSense : s == sourceSense;
        PollAbort(abortMode, abortFlag);
    }
    // The loops leave their list one at a time, so that the list still owns what a failure leaves.
    for (std::size_t x = 0; x < list.size(); ++x) {
        // Taken from the head in the order the marks were made, so the loop removed at step x is
        // the one drop[x] was decided for.
        CShape* loop = loops.RemoveFirstShape();
        if (drop[x]) {
            delete loop;
        } else if (!AddFlattened(loop)) {
            delete loop;
            throw std::bad_alloc();
        }
    }
    Recalc();
}
