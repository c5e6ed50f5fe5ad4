/*
 * Finds where a path meets another shape, itself or a boundary, either as plain points or as
 * records that name the shape, segment and parameter on each side. Both forms ask segment by
 * segment, skipping segments whose extent misses the other shape. A path compared with its own
 * likeness would overlap everywhere, so it reports its self-crossings and open ends instead,
 * through IntersectOpenEnds. That call builds on IntersectSelfRecords, which in turn puts each
 * segment to IntersectRecords as if it were a foreign shape. Records belong to the list that holds
 * them, while pieces made for an answer belong to a separate owned list.
 */
#include <memory>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/compound/path.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/singlepoint.h"

namespace {

// The box a segment must meet to be asked: the other shape's extent, a hair larger.
CDRect GrownExtent(const CShape* other)
{
    CDRect box = other->StoredExtent();
    // Without the margin, a hit on the very edge of an extent could be lost to rounding, above all
    // for an axis-parallel line, whose extent has no width or no height.
    box.Inflate(kPathPointTolerance, kPathPointTolerance);
    return box;
}

// The crossings of one shape with another as records; the shape's side is first (second with
// side 2). Each side carries its shape and the parameter of the hit along it.
int ShapeRecords(CShape* shape, CShape* other, CIntersectListD* records, CIntersectParams* params, int side)
{
    CDPointTypeListD points;
    shape->IntersectWithShape(other, &points, params);
    int made = 0;
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CDPointType* node = points.GetNextNode(pos);
        auto* record = new (std::nothrow) CIntersect(*node);
        if (!record)
            continue;
        const CDPoint at(node->x, node->y);
        // With side 2 the shape takes the second place and the other shape the first; any other
        // value puts the shape first.
        CIntersect::Side& own = record->SideOf(side == 2 ? 2 : 1);
        CIntersect::Side& theirs = record->SideOf(side == 2 ? 1 : 2);
        own.shape = shape;
        own.piece = shape;
        own.parameter = shape->ProjectPoint(at);
        theirs.shape = other;
        theirs.piece = other;
        theirs.parameter = other->ProjectPoint(at);
        // A record that the list refuses has no owner and is deleted here. It is not counted
        // either, so the result is the number of records really added, which IntersectRecords
        // passes on to SetShapeRefs.
        if (!records->AddTailSafe(record)) {
            delete record;
            continue;
        }
        ++made;
    }
    points.DeleteAll();
    return made;
}

} // namespace

// Adds the points to the caller's list and returns how many were found. The degenerate case comes
// first, so a collapsed path is not compared or walked by segments.
int CPath::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    if (!other || !points || ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params))
        return 0;
    if (m_degenerate) {
        // A path collapsed to a point stands for that point.
        CDPoint at;
        GetStartPoint(&at);
        CSinglePoint point(at, m_pen, CShapeBrush(), m_layer, 0);
        return other->IntersectWithShape(&point, points, params);
    }
    // Coinciding paths have no separate crossings to list. The open ends and self-crossings are
    // gathered as records and copied out as points, so the records can be deleted at once.
    if (IsSameAs(other, 1)) {
        CIntersectListD records;
        CShapeListD owned;
        const int n = IntersectOpenEnds(&records, 0, params);
        int i = 0;
        for (POSITION pos = records.GetHeadPosition(); pos && i < n; ++i) {
            const CIntersect* record = records.GetNextRecord(pos);
            points->AddPoint(CDPoint(record->x, record->y), record->kind);
        }
        records.DeleteAll();
        return i;
    }
    const CDRect box = GrownExtent(other);
    int total = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && segment->StoredExtent().Intersects(box))
            total += segment->IntersectWithShape(other, points, params);
    }
    return total;
}

// The last argument is ignored, so the result is that of IntersectWithShape.
int CPath::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int)
{
    return IntersectWithShape(other, points, params);
}

int CPath::IntersectRecords(CShape* other, CIntersectListD* records, CShapeList* owned, CIntersectParams* params,
                            int side)
{
    if (params)
        params->m_result = 0;
    if (!other || !records || ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params))
        return 0;
    if (!m_degenerate) {
        // A result of 2 means that the other path runs the opposite way, so the records just made
        // are remapped to its direction. Any other match needs no remapping.
        if (const int same = IsSameAs(other, 1)) {
            const int n = IntersectOpenEnds(records, 0, params);
            if (same == 2)
                RemapForReversed(records, n, other, m_segments.CountShapes(), side != 2, owned, 0);
            return n;
        }
    }
    const CDRect box = GrownExtent(other);
    int total = 0;
    int index = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        // Counted before the extent test, so a skipped segment still uses up its number: if
        // segment 1 is out of reach, a hit on the next one carries index 2.
        ++index;
        if (!segment->StoredExtent().Intersects(box))
            continue;
        const int k = ShapeRecords(segment, other, records, params, side);
        if (k > 0) {
            // ShapeRecords knows just the segment; this puts the path and the segment's index on
            // the k records it has added.
            records->SetShapeRefs(k, this, index, segment, 0, FALSE, side == 2);
            total += k;
        }
    }
    if (params)
        params->m_result = 0;
    return total;
}

// Asks the whole path about each of its segments and keeps the hits that are neither at that
// segment's ends nor repeats. A crossing inside two segments can therefore be met once from each
// of them.
int CPath::IntersectSelfRecords(CIntersectListD* records, CShapeList* owned, CIntersectParams* params)
{
    int count = 0;
    int index = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        ++index;
        CIntersectListD found;
        CShapeListD foundOwned;
        if (IntersectRecords(segment, &found, &foundOwned, params, 1) == 0) {
            found.DeleteAll();
            foundOwned.DeleteAll();
            continue;
        }
        CDPoint a, b;
        segment->GetStartPoint(&a);
        segment->GetEndPoint(&b);
        // The order matters: p holds just the last hit kept, so a repeated point is recognised
        // only when the hits come one after another.
        found.SortAlong(2);
        CDPoint p = a;
        for (POSITION at = found.GetHeadPosition(); at;) {
            const POSITION here = at;
            CIntersect* record = found.GetNextRecord(at);
            const CDPoint h(record->x, record->y);
            // The joins with the neighbours are no crossings, nor a hit met twice at one point. A
            // hit at the segment's end is its join even after a crossing: a path touching itself
            // there is found from the segment that it touches inside.
            if (h.Equals(p) || h.Equals(a) || h.Equals(b))
                continue;
            // Pieces that a kept record points to must leave foundOwned, or the DeleteAll after
            // the loop would free them while the record is still in use. They pass to the caller's
            // list.
            for (CIntersect::Side* side : {&record->first, &record->second}) {
                for (CShape* held : {side->piece, side->outerPiece}) {
                    if (held && foundOwned.ContainsShape(held)) {
                        foundOwned.RemoveIfPresent(held);
                        if (owned)
                            owned->AddUnique(held);
                    }
                }
            }
            // The second side named the segment as a shape of its own. Here both sides belong to
            // this path, so it is renamed to the path and the segment's index; its parameter along
            // the segment stays.
            record->second.shape = this;
            record->second.pieceIndex = index;
            record->second.piece = segment;
            // Taken out before it is handed on, so that found.DeleteAll does not delete a record
            // that records now owns. The walk has already moved past this position.
            found.RemoveAt(here);
            if (!records->AddTailSafe(record)) {
                delete record;
                continue;
            }
            ++count;
            p = h;
        }
        found.DeleteAll();
        foundOwned.DeleteAll();
    }
    if (params)
        params->m_result = 0;
    return count;
}

BOOL CPath::AddEndRecord(CIntersectListD* list, CShapeList* owned, const CDPoint& point, int index, CShape* segment,
                         BOOL atEnd)
{
    auto* record = new (std::nothrow) CIntersect(point, kIntersectEndPoint);
    if (!record)
        return FALSE;
    int innerOwned = 0;
    CShape* inner = atEnd ? segment->GetFirstSegment(&innerOwned) : segment->GetThis(&innerOwned);
    if (innerOwned) {
        // A piece made for the answer goes to the caller's list, which then owns it.
        if (!owned || !owned->AddUnique(inner)) {
            delete inner;
            inner = segment;
            innerOwned = 0;
        }
    }
    // An open end is recorded as the path meeting itself, so both sides are filled alike. The
    // parameter is 0 at a segment's start and 1 at its end.
    for (CIntersect::Side* side : {&record->first, &record->second}) {
        side->shape = this;
        side->pieceIndex = index;
        side->piece = segment;
        side->outerPiece = inner;
        side->outerOwned = innerOwned;
        side->parameter = atEnd ? 1.0 : 0.0;
    }
    if (!list->AddTailSafe(record)) {
        delete record;
        return FALSE;
    }
    return TRUE;
}

// Returns the number of self-crossings plus the ends of the open contours. A closed path has no
// ends and stops after the self-crossings.
int CPath::IntersectOpenEnds(CIntersectListD* list, int, CIntersectParams* params)
{
    if (!list)
        return 0;
    CShapeListD scratch;
    int count = IntersectSelfRecords(list, &scratch, params);
    if (m_closed) {
        if (params)
            params->m_result = 0;
        return count;
    }
    // Each open contour reports its own two ends.
    int firstIndex = 0, lastIndex = 0, index = 0;
    CShape* first = nullptr;
    CShape* last = nullptr;
    CDPoint contourStart, lastEnd;
    auto addEnds = [&]() {
        // A contour that returns to its own start has no open ends, even in a path not marked
        // closed.
        if (!lastEnd.NotEquals(contourStart))
            return;
        if (AddEndRecord(list, &scratch, contourStart, firstIndex, first, FALSE)) {
            ++count;
            if (AddEndRecord(list, &scratch, lastEnd, lastIndex, last, TRUE))
                ++count;
        }
    };
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        ++index;
        CDPoint start;
        segment->GetStartPoint(&start);
        // A segment that does not start where the last one ended opens a new contour. With
        // segments (0,0)-(1,0), (1,0)-(2,0) and (5,5)-(6,5), the third closes the first contour
        // with ends (0,0) at index 1 and (2,0) at index 2; the call after the loop adds (5,5) and
        // (6,5), both at index 3.
        if (!first) {
            first = segment;
            firstIndex = index;
            contourStart = start;
        } else if (start.NotEquals(lastEnd)) {
            addEnds();
            first = segment;
            firstIndex = index;
            contourStart = start;
        }
        last = segment;
        lastIndex = index;
        segment->GetEndPoint(&lastEnd);
    }
    if (first)
        addEnds();
    // The records' pieces live only as long as this call: nobody was given a list to keep them.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CIntersect* record = list->GetNextRecord(pos);
        for (CIntersect::Side* side : {&record->first, &record->second}) {
            if (side->pieceOwned && scratch.ContainsShape(side->piece)) {
                side->piece = nullptr;
                side->pieceOwned = 0;
            }
            // The piece is settled before this, because the outer piece falls back to it: an owned
            // piece held in scratch is null by now, so its pointer is not taken over here.
            if (side->outerOwned && scratch.ContainsShape(side->outerPiece)) {
                side->outerPiece = side->piece;
                side->outerOwned = 0;
            }
        }
    }
    scratch.DeleteAll();
    if (params)
        params->m_result = 0;
    return count;
}

// Counts the boundary's hits near the path's start and end. The start is tested with the first
// segment alone, the end with the whole path. Both counts are 0 without a boundary, a first
// segment or end points.
void CPath::CountBoundaryContacts(CShapeList* boundary, CIntersectParams* params, int* atStart, int* atEnd)
{
    int starts = 0, ends = 0;
    CShape* firstSegment = m_segments.GetFirstShape();
    CDPoint start, end;
    if (firstSegment && boundary && GetStartPoint(&start) && GetEndPoint(&end)) {
        auto countNear = [](CIntersectListD& records, const CDPoint& p) {
            int n = 0;
            for (POSITION pos = records.GetHeadPosition(); pos;) {
                const CIntersect* record = records.GetNextRecord(pos);
                // End-point records are left out, since they mark the path's own open ends and not
                // a contact with the boundary.
                if (record->kind != kIntersectEndPoint && CDPoint(record->x, record->y).Distance(p) < kPathPointTolerance)
                    ++n;
            }
            return n;
        };
        for (POSITION pos = boundary->GetHeadPosition(); pos;) {
            CShape* shape = boundary->GetNextShape(pos);
            if (!shape)
                continue;
            CIntersectListD records;
            ShapeRecords(firstSegment, shape, &records, params, 1);
            starts += countNear(records, start);
            records.DeleteAll();
        }
        for (POSITION pos = boundary->GetHeadPosition(); pos;) {
            CShape* shape = boundary->GetNextShape(pos);
            if (!shape)
                continue;
            CIntersectListD records;
            CShapeListD owned;
            IntersectRecords(shape, &records, &owned, params, 1);
            ends += countNear(records, end);
            records.DeleteAll();
            owned.DeleteAll();
        }
    }
    if (atStart)
        *atStart = starts;
    if (atEnd)
        *atEnd = ends;
}
