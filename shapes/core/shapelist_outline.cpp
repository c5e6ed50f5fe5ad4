// Outline builders of shape lists: the painter's order of the faces of an extrusion with their
// shared edges, and the links that join the hatch lines of one family into a zig-zag.
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"

namespace {
// Hit kinds of an intersection that only touch the other shape.
constexpr int kHitTouchEnd = 3;
constexpr int kHitTouchAlong = 6;
constexpr double kDefaultLinkDistance = 0.3;

// Both ends are kept because the two directions of AddProjectedOutline sort by different sides of
// a face.
struct Extremes {
    CDPoint left;
    CDPoint right;
};

// The leftmost and rightmost nodes of a face, the first one on ties.
bool FaceExtremes(CShapeList::FaceNodes nodesOf, CShape* face, Extremes* out)
{
    bool any = false;
    for (const CDPoint& p : nodesOf(*face)) {
        if (!any || p.x < out->left.x)
            out->left = p;
        if (!any || p.x > out->right.x)
            out->right = p;
        any = true;
    }
    // FALSE means the face has no nodes and the points in out were not set, so callers must test
    // the result before reading them.
    return any;
}

bool IsEdge(const CShape* s) { return IsShapeOfClass(s, kClassLine); }

// The entry of a line equal to the edge between the two positions (to null: the end).
POSITION FindEqualLine(const CShapeList& list, POSITION from, POSITION to, const CShape* edge)
{
    // The end position is exclusive, and a null start finds nothing.
    for (POSITION pos = from; pos && pos != to;) {
        const POSITION here = pos;
        const auto* s = static_cast<const CShape*>(list.GetNext(pos));
        if (s && IsEdge(s) && s->IsSameAs(edge, 0))
            return here;
    }
    return nullptr;
}
}  // namespace

// The two faces go into the list themselves, while the edges are duplicated or matched with lines
// already there, so the caller keeps edge1 and edge2. The place is found from the first face
// alone; the second simply follows it. A first face without nodes, or a missing one, sends
// everything to the end of the list.
void CShapeList::AddProjectedOutline(FaceNodes nodesOf, CShape* face, CShape* secondFace, CShape* edge1,
                                     CShape* edge2, BOOL direction, int* fail)
{
    *fail = 0;
    Extremes added;
    const bool placed = face && nodesOf && FaceExtremes(nodesOf, face, &added);
    POSITION before = nullptr;
    for (POSITION pos = GetHeadPosition(); pos && placed;) {
        const POSITION here = pos;
        CShape* s = static_cast<CShape*>(GetNext(pos));
        Extremes held;
        if (!s || IsEdge(s) || !FaceExtremes(nodesOf, s, &held))
            continue;
        // The new face goes before the first held face that passes this test. With direction set
        // and held right ends at x 10, 20 and 30, a new one at 15 lands before the 20. Without it,
        // left ends run downwards: 25 among 30, 20, 10 also lands before the 20. Equal x values
        // are settled by the y of the right ends in both cases, the smaller going first.
        const bool inFront = direction ? (added.right.x < held.right.x ||
                                          (added.right.x == held.right.x && held.right.y > added.right.y))
                                       : (added.left.x > held.left.x ||
                                          (added.left.x == held.left.x && held.right.y > added.right.y));
        if (inFront) {
            before = here;
            break;
        }
    }
    std::vector<CShape*> edges;
    std::vector<CShape*> made;
    for (CShape* edge : {edge1, edge2}) {
        if (!edge)
            continue;
        // An equal line from the insertion place onwards already comes after the new faces, so a
        // further copy would only double it.
        if (before && FindEqualLine(*this, before, nullptr, edge))
            continue;
        // An equal line ahead of that place would be painted before the new faces. It is taken out
        // and put back behind them instead of being duplicated. With no place found, this searches
        // the whole list.
        if (const POSITION reuse = FindEqualLine(*this, GetHeadPosition(), before, edge)) {
            CShape* line = static_cast<CShape*>(GetAt(reuse));
            RemoveAt(reuse);
            edges.push_back(line);
            made.push_back(line);
            continue;
        }
        auto* copy = static_cast<CShape*>(edge->Duplicate());
        if (!copy) {
            *fail = 1;
            break;
        }
        edges.push_back(copy);
        made.push_back(copy);
    }
    // Failure returns before the faces are inserted, so they still belong to the caller.
    if (*fail) {
        for (CShape* s : made)
            delete s;
        return;
    }
    std::vector<CShape*> order;
    for (CShape* s : {face, secondFace}) {
        if (s)
            order.push_back(s);
    }
    order.insert(order.end(), edges.begin(), edges.end());
    for (CShape* s : order) {
        // Repeated insertion before the same entry keeps the order: F1, F2 with the place at F2
        // becomes F1, face, second face, edges, F2.
        if (before)
            InsertBefore(before, s);
        else
            AddShape(s);
    }
}

// The two options select the steps: D sorts neighbours behind one another, and links are built
// unless C is set. D alone does both, C with D only sorts, neither only links, and C alone does
// nothing.
void CShapeList::LinkHatchLines(const CShapeBrush& brush, CShape* outline, const CIntersectParams& tolerances)
{
    const BOOL optionC = brush.GetFillOptionC();
    const BOOL optionD = brush.GetFillOptionD();
    if (optionC && !optionD)
        return;
    double spacing = 0.0;
    brush.GetFillSpacing(&spacing);
    // A spacing of 0.5 gives a reach of 1.0, and the comparisons below are strict, so a neighbour
    // exactly that far away does not count.
    const double reach = spacing != 0.0 ? 2.0 * spacing : kDefaultLinkDistance;
    auto ends = [](const CShape* s, CDPoint* a, CDPoint* b) { return s->GetStartPoint(a) && s->GetEndPoint(b); };

    if (optionD) {
        // Each line is followed by its neighbour, running the other way when the hatch zig-zags.
        const BOOL antiparallel = brush.GetOptionB();
        for (POSITION pos = GetHeadPosition(); pos;) {
            const POSITION here = pos;
            CShape* line = static_cast<CShape*>(GetNext(pos));
            CDPoint ls, le;
            if (!line || !ends(line, &ls, &le))
                continue;
            for (POSITION next = pos; next;) {
                const POSITION candidate = next;
                CShape* n = static_cast<CShape*>(GetNext(next));
                CDPoint ns, ne;
                if (!n || !ends(n, &ns, &ne))
                    continue;
                // Both end pairs must be close. With a reach of 2, the line (0,0)-(10,0) accepts
                // (10,1)-(0,1) when antiparallel, as each pair is 1 apart; the parallel case would
                // want (0,1)-(10,1).
                const bool near = antiparallel ? ns.Distance(le) < reach && ne.Distance(ls) < reach
                                               : ns.Distance(ls) < reach && ne.Distance(le) < reach;
                if (!near)
                    continue;
                // A neighbour already next in the list needs no move. Otherwise pos is set to its
                // new entry, so the walk continues from the neighbour and builds a chain.
                if (candidate != pos) {
                    RemoveAt(candidate);
                    pos = InsertAfter(here, n);
                }
                break;
            }
        }
    }
    if (optionC || !outline)
        return;

    // The intersections may leave their result code in the parameters; the caller's stay as they are.
    CIntersectParams params(tolerances);
    CDPoint previousEnd;
    bool first = true;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* line = static_cast<CShape*>(GetNext(pos));
        CDPoint start, end;
        if (!line || !ends(line, &start, &end))
            continue;
        const CDPoint from = previousEnd;
        const bool wasFirst = first;
        previousEnd = end;
        first = false;
        // The first line has nothing to be linked from, and ends that already meet need no link.
        if (wasFirst || from.Equals(start))
            continue;
        CShape* link = NewStraightLine(from, start, line->GetPen(), line->GetBrush(), line->GetLayer());
        if (!link)
            continue;
        CDPointTypeListD hits;
        // A link that does not meet the outline at all is dropped, as is one whose intersection
        // fails.
        if (outline->IntersectWithShape(link, &hits, &params) <= 0 || hits.IsEmpty()) {
            delete link;
            continue;
        }
        bool touch = false;
        bool crossing = false;
        for (POSITION h = hits.GetHeadPosition(); h;) {
            const CDPointType* hit = hits.GetNextNode(h);
            if (hit->type == kHitTouchEnd || hit->type == kHitTouchAlong)
                touch = true;
            const CDPoint p = hit->GetPoint();
            // A hit away from both ends means that the link cuts or meets the outline on its way,
            // which rules it out whatever its kind.
            if (!p.Equals(from) && !p.Equals(start))
                crossing = true;
        }
        bool keep = !crossing;
        // Hits at the ends alone do not tell whether the link runs inside or across a notch, so
        // the middle decides: for (10,0) to (10,1) that is (10,0.5). A touching hit makes this
        // test unnecessary.
        if (keep && !touch) {
            CDPoint middle;
            middle.SetMidpoint(from, start);
            keep = outline->ContainsPoint(middle, &params) != 0;
        }
        if (keep)
            InsertBefore(here, link);
        else
            delete link;
    }
}
