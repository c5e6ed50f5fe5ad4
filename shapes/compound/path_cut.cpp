/*
 * Cuts paths: corners, trims to a boundary, and extracting or deleting the part around a picked
 * point. Work is done on copies or newly split pieces, so the path's own segments stay as they are
 * and a result is handed over only once it is complete. Extracting and deleting both choose a
 * segment and then walk outwards through the neighbours whose end points meet, stopping at a
 * boundary or a gap. Running out of memory is thrown inside helpers and caught at the operation's
 * edge, where smart pointers free the partial pieces.
 */
#include <cfloat>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "foundation/stringids.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

using PathPtr = std::unique_ptr<CPath>;

// Gives null when the duplicate cannot be made; CopyOrThrow is the form for code inside a try
// block.
CShape* Copy(const CShape* shape) { return static_cast<CShape*>(shape->Duplicate()); }

// A copy that must be made: running out of memory ends the whole operation.
CShape* CopyOrThrow(const CShape* shape)
{
    CShape* copy = Copy(shape);
    if (!copy)
        throw std::bad_alloc();
    return copy;
}

// Takes over the segment in either case: the path owns it on success, and it is deleted before the
// throw on failure.
void AppendOrThrow(CPath& path, CShape* segment)
{
    if (!path.AddSegment(segment, TRUE)) {
        delete segment;
        throw std::bad_alloc();
    }
}

// Has the same ownership rule as AppendOrThrow, but adds at the head.
void PrependOrThrow(CPath& path, CShape* segment)
{
    if (!path.AddHeadSegment(segment)) {
        delete segment;
        throw std::bad_alloc();
    }
}

bool StartOf(const CPath& path, CDPoint* point) { return path.GetStartPoint(point) != FALSE; }
bool EndOf(const CPath& path, CDPoint* point) { return path.GetEndPoint(point) != FALSE; }

// Moves every segment of from in front of (atHead) or behind to's segments, keeping their order.
void MoveSegments(CPath& from, CPath& to, bool atHead)
{
    // Taking from the tail and adding at the head keeps the order: moving a, b in front of c gives
    // first b, c and then a, b, c. Each segment leaves the source only after the target has
    // accepted it, so a failed add leaves it in the source list.
    if (atHead) {
        while (CShape* segment = from.Segments().GetLastShape()) {
            if (!to.Segments().AddHeadSafe(segment))
                throw std::bad_alloc();
            from.Segments().RemoveLastShape();
        }
    } else {
        while (CShape* segment = from.Segments().GetFirstShape()) {
            if (!to.Segments().AddTailSafe(segment))
                throw std::bad_alloc();
            from.Segments().RemoveFirstShape();
        }
    }
}

} // namespace

// ---- chamfer and fillet ---------------------------------------------------------------------------

// The segments answer for themselves; the corner shape they add joins the outline when the
// copy re-chains its segments.
template <typename Corner>
int CPath::CornerWith(CShapeList* out, int* error, Corner corner)
{
    // An error already set by the caller refuses the work with -1. Later failures give 0, and 1
    // means a finished copy is in out.
    if (error && *error)
        return -1;
    PathPtr copy(static_cast<CPath*>(Duplicate()));
    if (!copy) {
        if (error)
            *error = IDS_CANNOT_CREATE_OBJECT;
        return 0;
    }
    int abortFlag = 0;
    // The corner runs on the copy's segment list, so a failed or refused corner costs only the
    // copy.
    const int done = corner(copy->m_segments, &abortFlag);
    if (done <= 0 || (error && *error))
        return 0;
    copy->ApplyListOperation(0, TRUE, 0, nullptr);
    copy->Recalc();
    if (!out || !out->AddTailSafe(copy.get()))
        return 0;
    copy.release();
    return 1;
}

// The list does the work on the copy's segments; this call only passes its arguments through. The
// unnamed flag is not used, and the same holds for Fillet.
int CPath::Chamfer(const CShape* first, const CShape* second, int part, CShape* const* working, CShapeList* out,
                   BOOL, int* error, int* absorbed)
{
    return CornerWith(out, error, [&](CShapeList& segments, int* abortFlag) {
        return segments.Chamfer(first, second, part, working, error, absorbed, abortFlag);
    });
}

int CPath::Fillet(const CShape* first, const CShape* second, int part, const CShape* arc, CShapeList* out, BOOL,
                  int* error, int* absorbed)
{
    return CornerWith(out, error, [&](CShapeList& segments, int* abortFlag) {
        return segments.Fillet(first, second, part, arc, error, absorbed, abortFlag);
    });
}

// ---- trims to a boundary --------------------------------------------------------------------------

namespace {

// A copy of the path reshaped by trim goes to results while segments remain.
BOOL AddTrimmedCopy(const CPath& path, CShapeList* results, const std::function<void(CPath&)>& trim)
{
    // The result list receives the copy only if trimming left at least one member; otherwise the
    // copy is freed and the answer is FALSE.
    PathPtr copy(static_cast<CPath*>(path.Duplicate()));
    if (!copy)
        return FALSE;
    try {
        trim(*copy);
    } catch (const std::bad_alloc&) {
        return FALSE;   // out of memory part way: no half-trimmed copy
    }
    if (copy->CountMembers() == 0 || !results || !results->AddTailSafe(copy.get()))
        return FALSE;
    copy.release();
    return TRUE;
}

} // namespace

// The copy is trimmed from its start. The contacts are counted on this untrimmed path, and they
// are counted even when no copy was added.
BOOL CPath::ExtendToShape(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                          int* hitsAtEnd)
{
    const BOOL added =
        AddTrimmedCopy(*this, results, [&](CPath& copy) { copy.DeleteStartToBoundary(shapes, params, FALSE); });
    CountBoundaryContacts(shapes, params, hitsAtStart, hitsAtEnd);
    return added;
}

// Works as ExtendToShape does, but trims the copy from its end.
BOOL CPath::ExtendToShapeBoth(CShapeList* shapes, CShapeList* results, CIntersectParams* params, int* hitsAtStart,
                              int* hitsAtEnd)
{
    const BOOL added =
        AddTrimmedCopy(*this, results, [&](CPath& copy) { copy.DeleteEndToBoundary(shapes, params, FALSE); });
    CountBoundaryContacts(shapes, params, hitsAtStart, hitsAtEnd);
    return added;
}

// ---- split pieces ---------------------------------------------------------------------------------

CShape* CPath::SplitFirst(int* stop, int* failed)
{
    int localStop = 0, localFailed = 0;
    stop = stop ? stop : &localStop;
    failed = failed ? failed : &localFailed;
    PathPtr pieces(new (std::nothrow) CPath(&m_pen, &m_brush, m_layer, m_kind));
    if (!pieces) {
        *failed = 1;
        return nullptr;
    }
    // Walks from the last segment to the first until one of them reports a stop. Adding each piece
    // at the head keeps the path's order. The result is null when no segment gave a piece.
    for (POSITION pos = m_segments.GetTailPosition(); pos && !*stop;) {
        CShape* segment = m_segments.GetPrevShape(pos);
        if (CShape* piece = segment ? segment->SplitFirst(stop, failed) : nullptr) {
            if (!pieces->AddHeadSegment(piece)) {
                delete piece;
                *failed = 1;
                return nullptr;
            }
        }
    }
    if (!pieces->m_segments.HasShapes())
        return nullptr;
    pieces->Recalc();
    return pieces.release();
}

// Mirrors SplitFirst: it walks from the first segment onwards and adds at the tail, so the result
// begins at the path's start and runs up to the stop.
CShape* CPath::SplitLast(int* stop, int* failed)
{
    int localStop = 0, localFailed = 0;
    stop = stop ? stop : &localStop;
    failed = failed ? failed : &localFailed;
    PathPtr pieces(new (std::nothrow) CPath(&m_pen, &m_brush, m_layer, m_kind));
    if (!pieces) {
        *failed = 1;
        return nullptr;
    }
    for (POSITION pos = m_segments.GetHeadPosition(); pos && !*stop;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (CShape* piece = segment ? segment->SplitLast(stop, failed) : nullptr) {
            if (!pieces->AddSegment(piece, TRUE)) {
                delete piece;
                *failed = 1;
                return nullptr;
            }
        }
    }
    if (!pieces->m_segments.HasShapes())
        return nullptr;
    pieces->Recalc();
    return pieces.release();
}

// ---- extract part ---------------------------------------------------------------------------------

CShape* CPath::DuplicateWithFlags(CLocate* pick, int stopFlag, int passThrough, int unusedFourth, int unusedFifth,
                                  int* stopBefore, int* stopAfter, int* failed)
{
    int localBefore = 0, localAfter = 0, localFailed = 0;
    stopBefore = stopBefore ? stopBefore : &localBefore;
    stopAfter = stopAfter ? stopAfter : &localAfter;
    failed = failed ? failed : &localFailed;
    *stopBefore = *stopAfter = *failed = 0;
    // Without a stop flag the whole path is the answer, and no segment is picked.
    if (!stopFlag) {
        CShape* whole = Copy(this);
        if (!whole)
            *failed = 1;
        return whole;
    }
    std::vector<CShape*> segments;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        if (CShape* segment = m_segments.GetNextShape(pos))
            segments.push_back(segment);
    // The member the locate named, else the one nearest the pick.
    std::size_t picked = segments.size();
    // Member numbers start at 1: with five segments, 3 picks index 2, while 0 or 6 falls through
    // to the distance search. The picked index equal to the size stands for "none".
    if (pick && pick->m_memberIndex >= 1 && static_cast<std::size_t>(pick->m_memberIndex) <= segments.size()) {
        picked = static_cast<std::size_t>(pick->m_memberIndex) - 1;
    } else if (pick) {
        double best = DBL_MAX;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const double d = segments[i]->DistanceTo(pick->m_point, nullptr, 0);
            // On equal distances the later segment wins: distances 3, 1, 1 pick index 2.
            if (d <= best) {
                best = d;
                picked = i;
            }
        }
    }
    if (picked == segments.size()) {
        *failed = kResultLocateFailed;
        return nullptr;
    }
    std::unique_ptr<CShape> piece(segments[picked]->DuplicateWithFlags(pick, stopFlag, passThrough, unusedFourth,
                                                                       unusedFifth, stopBefore, stopAfter, failed));
    if (*failed || !piece) {
        if (!*failed)
            *failed = 1;
        return nullptr;
    }
    // Both ends stopped inside the picked segment, so its piece is the whole answer and no
    // neighbours are needed.
    if (*stopBefore && *stopAfter)
        return piece.release();
    CDPoint runStart, runEnd;
    piece->GetStartPoint(&runStart);
    piece->GetEndPoint(&runEnd);
    PathPtr run(new (std::nothrow) CPath(&m_pen, nullptr, m_layer, m_kind));
    // The smart pointer keeps the piece until the path has accepted it, so a failure here frees
    // it.
    if (!run || !run->AddSegment(piece.get(), TRUE)) {
        *failed = 1;
        return nullptr;
    }
    piece.release();
    // Grows the run backwards while the previous segment ends where the run starts. A gap ends the
    // walk, as does a stop found inside a segment.
    for (std::size_t i = picked; i > 0 && !*stopBefore && !*failed; --i) {
        CDPoint end;
        if (!segments[i - 1]->GetEndPoint(&end) || end.NotEquals(runStart))
            break;
        CShape* earlier = segments[i - 1]->SplitFirst(stopBefore, failed);
        if (!earlier)
            continue;
        if (!run->AddHeadSegment(earlier)) {
            delete earlier;
            *failed = 1;
            break;
        }
        earlier->GetStartPoint(&runStart);
    }
    // The same growth forwards, from the run's end, with SplitLast giving the leading part of each
    // segment.
    for (std::size_t i = picked + 1; i < segments.size() && !*stopAfter && !*failed; ++i) {
        CDPoint start;
        if (!segments[i]->GetStartPoint(&start) || start.NotEquals(runEnd))
            break;
        CShape* later = segments[i]->SplitLast(stopAfter, failed);
        if (!later)
            continue;
        if (!run->AddSegment(later, TRUE)) {
            delete later;
            *failed = 1;
            break;
        }
        later->GetEndPoint(&runEnd);
    }
    if (*failed)
        return nullptr;
    run->Recalc();
    // A run that can be expressed as a simpler shape is returned as that, and the path built here
    // is freed.
    CTransformParams fresh;
    if (CShape* replacement = run->MakeReplacement(passThrough, &fresh))
        return replacement;
    return run.release();
}

// ---- delete part ----------------------------------------------------------------------------------

int CPath::DeletePart(const CDPoint& pick, CShapeList* shapes, CShapeList* results, CIntersectParams* params,
                      BOOL singleLines)
{
    // Track areas, clip paths and a missing result list are refused with 0, before anything is
    // copied.
    if (m_kind == kPathTrackArea || m_kind == kPathClip || !results)
        return 0;
    if (m_closed && !HasPen() && HasFill()) {
        // A fill area is never cut.
        CShape* whole = Copy(this);
        if (!whole || !results->AddTailSafe(whole)) {
            delete whole;
            return 0;
        }
        return 1;
    }
    try {
        std::vector<CShape*> segments;
        for (POSITION pos = m_segments.GetHeadPosition(); pos;)
            if (CShape* segment = m_segments.GetNextShape(pos))
                segments.push_back(segment);
        // The picked segment is the one nearest the pick.
        std::size_t picked = segments.size();
        double best = DBL_MAX;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const double d = segments[i]->DistanceTo(pick, params, 0);
            if (d <= best) {
                best = d;
                picked = i;
            }
        }
        if (picked == segments.size())
            return 0;
        PathPtr before(MakeEmptyLike(TRUE)), earlier(MakeEmptyLike(TRUE));
        PathPtr after(MakeEmptyLike(TRUE)), later(MakeEmptyLike(TRUE));
        if (!before || !earlier || !after || !later)
            return 0;
        // The pieces come from a cut outline, so they start open and without the clip target.
        for (CPath* piece : {before.get(), earlier.get(), after.get(), later.get()}) {
            piece->m_clipTarget = nullptr;
            piece->m_closed = FALSE;
        }
        CShape* target = segments[picked];
        CDPoint pickedStart, pickedEnd;
        target->GetStartPoint(&pickedStart);
        target->GetEndPoint(&pickedEnd);

        // The run before the picked segment, and everything earlier than that run.
        CDPoint runStart = pickedStart;
        std::size_t i = picked;
        // Walks back while each segment's end meets the start of the run, prepending copies. The
        // index stops at the first segment of the run, and everything below it goes to the earlier
        // part, where the cut does not reach.
        while (i > 0) {
            CDPoint end;
            segments[i - 1]->GetEndPoint(&end);
            if (end.NotEquals(runStart))
                break;
            PrependOrThrow(*before, CopyOrThrow(segments[i - 1]));
            segments[i - 1]->GetStartPoint(&runStart);
            --i;
        }
        for (std::size_t j = 0; j < i; ++j)
            AppendOrThrow(*earlier, CopyOrThrow(segments[j]));
        // The run after it, and everything later.
        CDPoint runEnd = pickedEnd;
        std::size_t k = picked + 1;
        for (; k < segments.size(); ++k) {
            CDPoint start;
            segments[k]->GetStartPoint(&start);
            if (start.NotEquals(runEnd))
                break;
            AppendOrThrow(*after, CopyOrThrow(segments[k]));
            segments[k]->GetEndPoint(&runEnd);
        }
        for (std::size_t j = k; j < segments.size(); ++j)
            AppendOrThrow(*later, CopyOrThrow(segments[j]));

        // The boundaries are the other shapes: this path meets itself only at its joins.
        CShapeList boundary;
        if (shapes)
            for (POSITION pos = shapes->GetHeadPosition(); pos;)
                if (CShape* shape = shapes->GetNextShape(pos); shape && shape != this)
                    boundary.AddShape(shape);
        CShapeListD pieces;
        // The picked segment is cut first. How many pieces it leaves, and which end they keep,
        // decides how far the cut goes on into the neighbours.
        target->DeletePart(pick, &boundary, &pieces, params);
        // "Take single lines in paths": a picked line loses only its own stretch between the
        // crossings, not the run of its neighbours up to the next crossing.
        const bool trims = !(singleLines && dynamic_cast<const CLine*>(target));
        before->Recalc();
        after->Recalc();
        // For an empty neighbour run the picked segment's own ends stand in, so the wrap test also
        // works when the first or last segment was picked.
        CDPoint beforeStart = pickedStart, afterEnd = pickedEnd;
        StartOf(*before, &beforeStart);
        EndOf(*after, &afterEnd);
        // Taken before any trimming, because trimming moves the very end points compared here.
        const bool wraps = m_closed && beforeStart.Equals(afterEnd);
        auto trimEnd = [&](CPath& piece) {
            if (trims)
                piece.DeleteEndToBoundary(&boundary, params, FALSE);
        };
        auto trimStart = [&](CPath& piece) {
            if (trims)
                piece.DeleteStartToBoundary(&boundary, params, FALSE);
        };
        const int count = pieces.CountShapes();
        // The cut lies wholly inside the segment, so its first piece ends the run before, its
        // second starts the run after, and the neighbours are not trimmed.
        if (count >= 2) {
            AppendOrThrow(*before, pieces.RemoveFirstShape());
            PrependOrThrow(*after, pieces.RemoveFirstShape());
        } else if (count == 1) {
            CShape* piece = pieces.RemoveFirstShape();
            CDPoint pieceEnd;
            piece->GetEndPoint(&pieceEnd);
            // The surviving piece keeps the segment's end, so the cut ran out through its start
            // and goes on backwards. On a segment from 0 to 10 with 6 to 10 left, that piece heads
            // the run after, and the run before is trimmed from its end.
            if (pieceEnd.Equals(pickedEnd)) {
                PrependOrThrow(*after, piece);
                trimEnd(*before);
                // With nothing left before the cut on a closed path, the cut carries on across the
                // closing join into the end of the run after.
                CDPoint end;
                if (m_closed && before->IsEmpty() && EndOf(*after, &end) && end.Equals(pickedStart))
                    trimEnd(*after);
            } else {
                AppendOrThrow(*before, piece);
                trimStart(*after);
                if (m_closed && after->IsEmpty() && wraps)
                    trimStart(*before);
            }
        } else {
            // No piece is left, so the cut runs out through both ends and both neighbours are
            // trimmed. On a closed path whose runs wrap, an emptied side lets it continue into the
            // far end of the other.
            trimEnd(*before);
            trimStart(*after);
            if (wraps) {
                if (before->IsEmpty())
                    trimEnd(*after);
                if (after->IsEmpty())
                    trimStart(*before);
            }
        }
        pieces.DeleteAll();
        boundary.RemoveAll();

        // A closed path wraps round its start: the piece after the cut runs on into the piece before.
        CDPoint aStart, cEnd;
        // On a closed square with sides 1 to 4 and side 3 cut into p and q, the runs are 1, 2, p
        // and q, 4. Side 4 ends where side 1 starts, so they become the single run q, 4, 1, 2, p.
        if (!before->IsEmpty() && !after->IsEmpty() && StartOf(*before, &aStart) && EndOf(*after, &cEnd)
            && aStart.Equals(cEnd))
            MoveSegments(*after, *before, true);
        // The untouched segments rejoin their own side only after the wrap has been settled:
        // earlier ones in front, later ones behind.
        MoveSegments(*earlier, *before, true);
        MoveSegments(*later, *after, false);

        // The pieces go to the results together or not at all.
        std::vector<PathPtr*> kept;
        for (PathPtr* piece : {&before, &after}) {
            (*piece)->Recalc();
            if ((*piece)->IsEmpty())
                continue;
            (*piece)->SetLayer(m_layer, nullptr);
            kept.push_back(piece);
        }
        // When the cut consumed the whole outline nothing is listed and the answer is 0, also for
        // a filled path.
        if (kept.empty())
            return 0;
        PathPtr fill;
        if (HasFill() && m_closed) {
            // The fill survives whole while its outline is cut.
            fill.reset(static_cast<CPath*>(CopyOrThrow(this)));
            CShapePen none;
            none.SetInvisible();
            fill->SetPenRecalc(none);
        } else if (HasFill()) {
            // An open path's fill goes only to pieces that are closed in themselves.
            for (PathPtr* piece : kept)
                if ((*piece)->IsClosed())
                    (*piece)->SetBrushRecalc(m_brush);
        }
        POSITION placed[2] = {nullptr, nullptr};
        std::size_t placedCount = 0;
        // Takes the entries back out of the results before a throw. The smart pointers still own
        // those pieces and free them on unwinding, so entries left in the list would point at
        // deleted shapes.
        auto undo = [&]() {
            for (std::size_t n = 0; n < placedCount; ++n)
                results->RemoveAt(placed[n]);
        };
        for (PathPtr* piece : kept) {
            const POSITION pos = results->AddTailSafe(piece->get());
            if (!pos) {
                undo();
                throw std::bad_alloc();
            }
            placed[placedCount++] = pos;
        }
        if (fill) {
            // The fill goes to the head of the results, and is placed last so that its failure can
            // still undo the pieces.
            const POSITION pos = results->AddHeadSafe(fill.get());
            if (!pos) {
                undo();
                throw std::bad_alloc();
            }
            fill.release();
        }
        // Ownership passes to the results only now, when no further step can fail.
        for (PathPtr* piece : kept)
            piece->release();
    } catch (const std::bad_alloc&) {
        // Out of memory part way: nothing is handed back rather than a part of the path.
        return 0;
    }
    return 1;
}
