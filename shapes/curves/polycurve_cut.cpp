// Cutting a poly-curve apart: Delete Part, the two end trims, Explode, the split into
// sub-paths, the split queries of paths and the piece that Distance Along Object measures.
// The poly-curve itself never changes; every answer is a new shape.
#include <limits>
#include <memory>
#include <new>

#include "foundation/intersectparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

// The segment nearest the point (0-based), -1 when there is none.
int NearestSegment(const CPolyCurve& curve, const Walk& walk, const CDPoint& point)
{
    // Stays -1 if no segment yields a shape. The strict comparison below lets the earlier of two
    // equally near segments win, as at a shared corner.
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i < walk.segments.size(); ++i) {
        std::unique_ptr<CShape> shape = SegmentShape(walk.segments[i], curve.GetPen(), curve.GetLayer());
        if (!shape)
            continue;
        const double d = shape->DistanceTo(point, nullptr, 0);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The node of the move-to that opens the sub-path holding the node.
int SubPathStart(const NodeVec& nodes, int node)
{
    // Node 0 is not tested: it opens the first sub-path whatever its type.
    for (int i = node; i > 0; --i) {
        if (nodes[static_cast<size_t>(i)].type == kNodeMoveTo)
            return i;
    }
    return 0;
}

// The search includes the starting node itself; -1 means the last sub-path runs to the end of the
// list.
int NextMoveTo(const NodeVec& nodes, int from)
{
    for (int i = from; i < static_cast<int>(nodes.size()); ++i) {
        if (nodes[static_cast<size_t>(i)].type == kNodeMoveTo)
            return i;
    }
    return -1;
}

// An empty list leaves the point as it was. DeletePartAt relies on this: if a trim uses up the
// whole front, its start stays at the segment's start.
bool FirstPoint(const NodeVec& nodes, CDPoint* p)
{
    if (nodes.empty())
        return false;
    *p = nodes.front().GetPoint();
    return true;
}

bool LastPoint(const NodeVec& nodes, CDPoint* p)
{
    if (nodes.empty())
        return false;
    *p = nodes.back().GetPoint();
    return true;
}

// The cutters of a trim: the caller's shapes without the poly-curve whose pieces they cut.
void CuttersWithout(CShapeList* shapes, const CShape* self, CShapeList* out)
{
    if (!shapes)
        return;
    for (POSITION pos = shapes->GetHeadPosition(); pos;) {
        CShape* shape = shapes->GetNextShape(pos);
        if (shape && shape != self)
            out->AddShape(shape);
    }
}

// A trim of a node list as a working poly-curve; the nodes come back tidied.
template <typename Trim>
void TrimNodes(NodeVec* nodes, const CPolyCurve& like, Trim trim)
{
    if (nodes->empty())
        return;
    // If no working curve can be made, the list keeps its untrimmed nodes.
    std::unique_ptr<CPolyCurve> work = MakePolyCurve(like.GetPen(), nullptr, like.GetLayer(), *nodes);
    if (!work)
        return;
    trim(*work);
    *nodes = ReadNodes(*work);
}

}  // namespace

int CPolyCurve::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                           BOOL singleLines)
{
    return DeletePartAt(pick, 0, shapes, results, params, singleLines);
}

// Takes out the picked part of one segment, then continues the deletion into the neighbouring
// nodes up to the next cut. The nodes around the segment are sorted into four lists: earlier
// sub-paths, the current one before and after the segment, and later sub-paths. What survives of
// the segment goes back to the front or after list, and at most two outlines are made from the
// result.
int CPolyCurve::DeletePartAt(const CDPoint& pick, int segmentIndex, CShapeList* shapes, CShapeList* results,
                             CIntersectParams* params, BOOL onlyStraightPiece)
{
    if (!results)
        return FALSE;
    if (m_closed && HasFill() && !HasPen()) {
        // A filled outline without a pen has no outline to lose a part of.
        auto* copy = static_cast<CShape*>(Duplicate());
        if (!copy)
            return FALSE;
        results->AddShape(copy);
        return TRUE;
    }
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkOf(*this);
    // A given segment index counts from 1, so 3 means walk.segments[2]; zero or less picks the
    // segment nearest the point.
    const int index = segmentIndex > 0 ? segmentIndex - 1 : NearestSegment(*this, walk, pick);
    if (index < 0 || index >= static_cast<int>(walk.segments.size()))
        return FALSE;
    const Segment& s = walk.segments[static_cast<size_t>(index)];
    std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
    if (!segment)
        return FALSE;

    // The segment is cut by the other shapes and by the poly-curve's other segments.
    CShapeList others(100);
    // Two cutter lists are needed: the segment may be cut by its own siblings, but the later trims
    // of the front and after lists use just the other shapes.
    CuttersWithout(shapes, this, &others);
    // Owns the sibling shapes, which segmentCutters merely points to, so it has to live until the
    // segment has been cut.
    std::vector<std::unique_ptr<CShape>> neighbours;
    CShapeList segmentCutters(100);
    CuttersWithout(&others, nullptr, &segmentCutters);
    for (size_t i = 0; i < walk.segments.size(); ++i) {
        if (static_cast<int>(i) == index)
            continue;
        if (std::unique_ptr<CShape> other = SegmentShape(walk.segments[i], m_pen, m_layer)) {
            segmentCutters.AddShape(other.get());
            neighbours.push_back(std::move(other));
        }
    }
    CShapeList pieces(100);
    DeleteSegmentPart(s, segment.get(), pick, &segmentCutters, &pieces, params);
    // Emptied without deleting, because the shapes belong to the caller and to neighbours.
    segmentCutters.RemoveAll();

    const int n = static_cast<int>(nodes.size());
    const int subPath = SubPathStart(nodes, s.startNode);
    NodeVec front;   // F: the current sub-path before the segment
    NodeVec before;  // B: the earlier sub-paths
    NodeVec after;   // A: the current sub-path after the segment
    NodeVec later;   // Z: the later sub-paths
    if (s.startNode > 0) {
        AppendRange(&front, nodes, subPath, s.startNode);
        // An implied start has no node of its own in the list, so it is written out here; without
        // it the front would stop short of the segment.
        if (s.impliedStart)
            front.emplace_back(s.Start(), kNodeQuadEnd);
    }
    if (subPath > 0)
        AppendRange(&before, nodes, 0, subPath - 1);
    if (s.nextNode < n) {
        const int stop = NextMoveTo(nodes, s.nextNode);
        // The part after the segment loses its predecessor and needs a move-to of its own to start
        // from.
        after.emplace_back(s.End(), kNodeMoveTo);
        // With 10 nodes, nextNode 4 and the next move-to at 7, the after list takes nodes 4 to 6
        // and the later list 7 to 9. Without another move-to, the after list takes 4 to 9.
        AppendRange(&after, nodes, s.nextNode, (stop < 0 ? n : stop) - 1);
        if (stop >= 0)
            AppendRange(&later, nodes, stop, n - 1);
        // Just the added move-to means that nothing follows the segment in its sub-path. The list
        // must then count as empty for the tests below.
        if (after.size() == 1)
            after.clear();
    }

    CDPoint start = s.Start();
    CDPoint end = s.End();
    CDPoint curveStart;
    CDPoint curveEnd;
    GetStartPoint(&curveStart);
    GetEndPoint(&curveEnd);
    // When the caller wants just the straight piece gone, a line segment loses its own part and
    // the deletion does not run on into its neighbours.
    const bool trims = !(onlyStraightPiece && s.kind == kSegmentLine);
    auto trimFrontEnd = [&](NodeVec* v) {
        TrimNodes(v, *this, [&](CPolyCurve& w) { w.TrimEndToCuts(&others, params, FALSE); });
    };
    auto trimAfterStart = [&](NodeVec* v) {
        TrimNodes(v, *this, [&](CPolyCurve& w) { w.TrimStartToCuts(&others, params, FALSE); });
    };
    const int pieceCount = pieces.CountShapes();
    // Two pieces mean that both ends of the segment survive and the gap lies inside it. The first
    // piece extends the front, the last one leads the after list, and no trimming is needed.
    if (pieceCount >= 2) {
        OutlineNodesOf(pieces.GetFirstShape(), &front);
        NodeVec head;
        OutlineNodesOf(pieces.GetLastShape(), &head);
        after.insert(after.begin(), head.begin(), head.end());
    } else if (pieceCount == 1) {
        CShape* piece = pieces.GetFirstShape();
        CDPoint pieceEnd;
        piece->GetEndPoint(&pieceEnd);
        // The surviving piece reaches the segment's end, so the part at its start went. The
        // deletion therefore runs backwards through the front to the nearest cut.
        if (pieceEnd.Equals(s.End())) {
            NodeVec head;
            OutlineNodesOf(piece, &head);
            after.insert(after.begin(), head.begin(), head.end());
            if (trims) {
                if (!front.empty()) {
                    trimFrontEnd(&front);
                    FirstPoint(front, &start);
                } else {
                    start = curveStart;
                    CDPoint afterEnd;
                    // The segment opens the curve, so there is nothing before it. On a closed
                    // outline the deletion passes the closing point and goes on from the far end
                    // of the after list.
                    if (m_closed && LastPoint(after, &afterEnd) && afterEnd.Equals(start))
                        trimFrontEnd(&after);
                }
            }
        } else {
            // The mirror case: the start survives, so the deletion runs forwards, and on a closed
            // outline past the closing point into the front.
            OutlineNodesOf(piece, &front);
            if (trims) {
                if (!after.empty()) {
                    trimAfterStart(&after);
                    LastPoint(after, &end);
                } else {
                    end = curveEnd;
                    CDPoint frontStart;
                    if (m_closed && FirstPoint(front, &frontStart) && frontStart.Equals(end))
                        trimAfterStart(&front);
                }
            }
        }
    } else if (trims) {
        // Noted before trimming, since a trim can empty a list. The closing test below asks
        // whether the segment was first or last, not whether a trim used up the rest.
        const bool frontEmpty = front.empty();
        const bool afterEmpty = after.empty();
        if (!frontEmpty) {
            trimFrontEnd(&front);
            FirstPoint(front, &start);
        } else {
            start = curveStart;
        }
        if (!afterEmpty) {
            trimAfterStart(&after);
            LastPoint(after, &end);
        } else {
            end = curveEnd;
        }
        // On a closed outline with the segment at one end, the remaining list has been trimmed on
        // the side next to the segment; its other end also touches the deleted part and is trimmed
        // here.
        if (m_closed && start.Equals(end)) {
            if (frontEmpty)
                trimFrontEnd(&after);
            else if (afterEmpty)
                trimAfterStart(&front);
        }
    }
    // Their nodes have been copied into the lists, so the shapes can go.
    pieces.DeleteAll();

    // The two remains of a closed outline join around the former closing point.
    CDPoint frontStart;
    CDPoint afterEnd;
    if (m_closed && FirstPoint(front, &frontStart) && LastPoint(after, &afterEnd) && frontStart.Equals(afterEnd)) {
        // For a square 1-2-3-4-1 losing side 2-3, the front is 1-2 and the after list 3-4-1.
        // Putting the after list first gives the single run 3-4-1-2.
        front.insert(front.begin(), after.begin(), after.end());
        after.clear();
    }
    // Done after the join above, which needs the current sub-path's own end points at the outer
    // ends of both lists.
    front.insert(front.begin(), before.begin(), before.end());
    after.insert(after.end(), later.begin(), later.end());

    // Results collect here first, so that a failure further down can delete them and leave the
    // caller's list untouched.
    CShapeList made(10);
    for (const NodeVec* part : {&front, &after}) {
        if (part->empty())
            continue;
        std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, nullptr, m_layer, *part);
        if (!result) {
            made.DeleteAll();
            return FALSE;
        }
        // A remainder without extent is dropped, not treated as a failure.
        if (result->IsDegenerate())
            continue;
        made.AddShape(result.release());
    }
    if (!made.HasShapes())
        return FALSE;
    if (!m_brush.IsEmpty()) {
        // The filled area survives as a shape of its own while its outline is cut.
        auto* area = static_cast<CPolyCurve*>(Duplicate());
        if (!area) {
            made.DeleteAll();
            return FALSE;
        }
        // The copy keeps the whole fill but draws no outline, so the deleted part does not show
        // again along its edge.
        CShapePen invisible(m_pen);
        invisible.SetInvisible();
        area->SetPenRecalc(invisible);
        results->AddShape(area);
    }
    for (POSITION pos = made.GetHeadPosition(); pos;)
        results->AddShape(made.GetNextShape(pos));
    // The caller's list now holds these shapes; the local list must let go of them without
    // deleting.
    made.RemoveAll();
    return TRUE;
}

// Returns the number of shapes added, or 0 with the results untouched when there are fewer than
// two sub-paths or a piece cannot be made.
int CPolyCurve::SplitSubPaths(CShapeList* results, BOOL replace, CIntersectParams*)
{
    if (!results)
        return 0;
    const NodeVec nodes = ReadNodes(*this);
    std::vector<NodeVec> parts;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The first node opens a part whatever its type, so parts.back() is valid below. Types
        // move, line, line, move, line give parts of 3 and 2 nodes.
        if (i == 0 || nodes[i].type == kNodeMoveTo)
            parts.emplace_back();
        parts.back().push_back(nodes[i]);
    }
    if (parts.size() < 2)
        return 0;
    CShapeList made(10);
    for (const NodeVec& part : parts) {
        std::unique_ptr<CPolyCurve> piece = MakePolyCurve(m_pen, &m_brush, m_layer, part);
        if (!piece) {
            made.DeleteAll();
            return 0;
        }
        if (!piece->HasNodes())
            continue;
        std::unique_ptr<CShape> replacement;
        if (replace)
            replacement.reset(piece->MakeReplacement(kLayerAny, nullptr));
        // When a replacement exists, the piece it was made from is freed at the end of this pass.
        made.AddShape(replacement ? replacement.release() : piece.release());
    }
    const int count = made.CountShapes();
    for (POSITION pos = made.GetHeadPosition(); pos;)
        results->AddShape(made.GetNextShape(pos));
    made.RemoveAll();
    return count;
}

// Returns -1 when the settings do not permit the explosion, otherwise a count. Sub-paths are tried
// first, then the fill, and last the single segments.
int CPolyCurve::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!out)
        return 0;
    CExplodeSettings none;
    CExplodeSettings& how = settings ? *settings : none;
    const bool canFill = m_brush.CanFillShape(this) != FALSE;
    // A fill that cannot be drawn for this shape blocks the explosion unless the settings let it
    // be removed or separated.
    if (!m_brush.IsEmpty() && !canFill && !how.removeFills && !how.separateFills)
        return -1;
    CShapeList pieces(100);
    const int split = SplitSubPaths(&pieces, TRUE, nullptr);
    // A curve with a brush comes apart into sub-paths only when fills may be separated; otherwise
    // the pieces are thrown away below and the curve is handled whole.
    if (split > 0 && (m_brush.IsEmpty() || how.separateFills)) {
        if (how.kind == kExplodeFully)
            pieces.Explode(out, settings, params, 1);
        else
            for (POSITION pos = pieces.GetHeadPosition(); pos;)
                out->AddShape(pieces.GetNextShape(pos));
        // A full explosion put out new shapes made from the pieces, so the pieces are deleted.
        // Otherwise the pieces themselves were handed over and the list is merely emptied.
        if (how.kind == kExplodeFully)
            pieces.DeleteAll();
        else
            pieces.RemoveAll();
        // Counts the sub-paths, even where exploding them fully put out more shapes.
        return split;
    }
    pieces.DeleteAll();
    if (!m_brush.IsEmpty() && !canFill) {
        if (!how.removeFills)
            return -1;
    } else if (canFill) {
        // The settings can be the caller's own object, so the line style choice is changed just
        // for the fill and put back afterwards.
        const BOOL lineStyles = how.lineStyles;
        if (how.kind != kExplodeFully)
            how.lineStyles = FALSE;
        const int made = ExplodeFill(out, how.kind == kExplodeFully ? 1 : 0, &how, nullptr);
        how.lineStyles = lineStyles;
        return made;
    }
    // Without a pen there are no outline segments to hand out, and the fill is not one that can be
    // exploded.
    if (!HasPen() && !m_brush.IsEmpty())
        return 0;
    int count = 0;
    const Walk walk = WalkOf(*this);
    for (const Segment& s : walk.segments) {
        std::unique_ptr<CShape> segment = SegmentShape(s, m_pen, m_layer);
        if (!segment)
            continue;
        if (how.kind == kExplodeFully) {
            const int made = segment->Explode(out, settings, params);
            // A segment that answers -1 cannot be taken further apart and is handed out whole
            // below.
            if (made != -1) {
                count += made;
                continue;
            }
        }
        out->AddShape(segment.release());
        ++count;
    }
    return count;
}

// Collects the Bezier segments of the curve into one new poly-curve. With keepOrder they stay in
// drawing order: visiting 3, 2, 1 and inserting each in front gives 1, 2, 3. Without it the pieces
// come out as 3, 2, 1, though the nodes inside each piece keep their order.
CShape* CPolyCurve::CollectBezierSegments(int* stop, int* failed, BOOL keepOrder)
{
    if (stop)
        *stop = 0;
    if (failed)
        *failed = 0;
    const NodeVec nodes = ReadNodes(*this);
    const Walk walk = WalkOf(*this);
    NodeVec collected;
    // Both queries put each piece in front; the first one visits from the last piece back.
    auto take = [&](const Segment& s) {
        if (!s.IsBezier())
            return;
        NodeVec piece;
        AppendSegmentNodes(&piece, s, nodes);
        collected.insert(collected.begin(), piece.begin(), piece.end());
    };
    if (keepOrder) {
        for (auto it = walk.segments.rbegin(); it != walk.segments.rend(); ++it)
            take(*it);
    } else {
        for (const Segment& s : walk.segments)
            take(s);
    }
    if (stop)
        *stop = 1;
    // Null with the failure flag still 0 means that the curve has no Bezier segments, as opposed
    // to a result that could not be made.
    if (collected.empty())
        return nullptr;
    std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, &m_brush, m_layer, collected);
    if (!result && failed)
        *failed = 1;
    return result.release();
}

CShape* CPolyCurve::SplitFirst(int* stop, int* failed) { return CollectBezierSegments(stop, failed, TRUE); }

CShape* CPolyCurve::SplitLast(int* stop, int* failed) { return CollectBezierSegments(stop, failed, FALSE); }

// Without a stop flag this is a plain duplicate. With one, the located segment supplies a piece,
// which is returned alone if it stops at both ends and otherwise grows along the adjoining Bezier
// segments. The two stop results tell the caller at which ends the run was halted.
CShape* CPolyCurve::DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth,
                                       int unusedFifth, int* stopBefore, int* stopAfter, int* failed)
{
    if (stopBefore)
        *stopBefore = 0;
    if (stopAfter)
        *stopAfter = 0;
    if (failed)
        *failed = 0;
    if (!stopFlag) {
        auto* copy = static_cast<CShape*>(Duplicate());
        if (!copy && failed)
            *failed = 1;
        return copy;
    }
    const Walk walk = WalkOf(*this);
    // Member indexes count from 1, so an unset 0 becomes -1 and the nearest segment to the picked
    // point is used. With no pick at all the locate failure is reported.
    int index = pick ? pick->m_memberIndex - 1 : -1;
    if (pick && (index < 0 || index >= static_cast<int>(walk.segments.size())))
        index = NearestSegment(*this, walk, pick->m_point);
    if (index < 0 || index >= static_cast<int>(walk.segments.size())) {
        if (failed)
            *failed = kResultLocateFailed;
        return nullptr;
    }
    std::unique_ptr<CShape> segment = SegmentShape(walk.segments[static_cast<size_t>(index)], m_pen, m_layer);
    if (!segment) {
        if (failed)
            *failed = 1;
        return nullptr;
    }
    int before = 0;
    int afterStop = 0;
    int error = 0;
    std::unique_ptr<CShape> piece(segment->DuplicateWithFlags(pick, stopFlag, passThrough, unusedFourth, unusedFifth,
                                                              &before, &afterStop, &error));
    // A missing piece without an error code is still reported, as 1, so a null result here comes
    // with a failure.
    if (error || !piece) {
        if (failed)
            *failed = error ? error : 1;
        return nullptr;
    }
    // The segment's own piece is bounded on both sides, so its neighbours do not belong to it.
    if (before && afterStop) {
        if (stopBefore)
            *stopBefore = 1;
        if (stopAfter)
            *stopAfter = 1;
        return piece.release();
    }
    // A Bezier piece brings the whole smooth run of Bezier pieces around it, up to straight pieces.
    const NodeVec nodes = ReadNodes(*this);
    NodeVec run;
    OutlineNodesOf(piece.get(), &run);
    CDPoint runStart = walk.segments[static_cast<size_t>(index)].Start();
    CDPoint runEnd = walk.segments[static_cast<size_t>(index)].End();
    for (int i = index - 1; i >= 0; --i) {
        const Segment& s = walk.segments[static_cast<size_t>(i)];
        // A gap, such as the start of another sub-path, ends the run without setting the stop
        // result; a straight neighbour that does connect sets it.
        if (s.End().NotEquals(runStart))
            break;
        if (!s.IsBezier()) {
            if (stopBefore)
                *stopBefore = 1;
            break;
        }
        NodeVec head;
        AppendSegmentNodes(&head, s, nodes);
        // The segment's nodes go in front as one block; inserting them singly would reverse
        // control and end points.
        run.insert(run.begin(), head.begin(), head.end());
        runStart = s.Start();
    }
    // The same search forwards, where appending already gives the right order. For line, Bezier,
    // Bezier, line with the second segment picked, the run covers the two Beziers and both stop
    // results become 1.
    for (size_t i = static_cast<size_t>(index) + 1; i < walk.segments.size(); ++i) {
        const Segment& s = walk.segments[i];
        if (s.Start().NotEquals(runEnd))
            break;
        if (!s.IsBezier()) {
            if (stopAfter)
                *stopAfter = 1;
            break;
        }
        AppendSegmentNodes(&run, s, nodes);
        runEnd = s.End();
    }
    std::unique_ptr<CPolyCurve> result = MakePolyCurve(m_pen, nullptr, m_layer, run);
    if (!result && failed)
        *failed = 1;
    return result.release();
}
