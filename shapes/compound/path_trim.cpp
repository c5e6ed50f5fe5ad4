/*
 * Trims a path in place from its start or its end up to the first crossing with a boundary. Both
 * methods copy the path to a local source, empty the path, and walk the source's segments from the
 * trimmed end until one is cut or a stop condition is met. The path is then refilled in its old
 * order from the cut pieces and duplicates of the untouched segments, and recalculated. If the
 * walk meets neither a crossing nor a stop, nothing is put back and the path ends up empty.
 */
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "shapes/compound/path.h"

namespace {

// Curves and poly-curves are known by their stored class names: the path reaches them through
// the shape interface only.
bool IsCurveSegment(const CShape* segment)
{
    // The names must match exactly, so a derived class with a runtime class name of its own does
    // not count as a curve.
    const char* name = segment->GetRuntimeClass()->m_lpszClassName;
    return std::strcmp(name, "CCurve") == 0 || std::strcmp(name, "CPolyCurve") == 0;
}

// One segment cut back from its start (fromStart) or its end to the first boundary crossing:
// the pieces go to results and the hits at its two ends are counted. Every kind answers for
// itself; one that cannot be trimmed gives no pieces.
void TrimSegment(CShape* segment, BOOL fromStart, CShapeList* boundary, CShapeList* results,
                 CIntersectParams* params, int* hitsAtStart, int* hitsAtEnd)
{
    *hitsAtStart = 0;
    *hitsAtEnd = 0;
    // Both counts are 0 before the call, so a segment that writes neither reads as having no hits.
    if (fromStart)
        segment->ExtendToShape(boundary, results, params, hitsAtStart, hitsAtEnd);
    else
        segment->ExtendToShapeBoth(boundary, results, params, hitsAtStart, hitsAtEnd);
}

std::vector<CShape*> SegmentsOf(const CShapeList& list)
{
    // The pointers are borrowed: the list must outlive the vector. Null entries are skipped, so
    // indexes count real segments.
    std::vector<CShape*> segments;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* segment = list.GetNextShape(pos))
            segments.push_back(segment);
    }
    return segments;
}

} // namespace

void CPath::DeleteStartToBoundary(CShapeList* boundary, CIntersectParams* params, BOOL curvesOnly)
{
    CPath source;
    source.CopyFromAndRecalc(*this, FALSE);
    m_segments.DeleteAll();
    const std::vector<CShape*> segments = SegmentsOf(source.m_segments);
    // Segments from keepFrom on are kept whole. Starting at size() means that nothing is kept
    // unless the loop finds a place to stop.
    std::size_t keepFrom = segments.size();
    CDPoint previousEnd;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        CShape* segment = segments[i];
        if (curvesOnly && !IsCurveSegment(segment)) {
            keepFrom = i;
            break;
        }
        CDPoint start;
        segment->GetStartPoint(&start);
        // A gap ends the walk: the connected run before it is removed and everything from segment
        // i on stays.
        if (i > 0 && start.NotEquals(previousEnd)) {
            keepFrom = i;
            break;
        }
        segment->GetEndPoint(&previousEnd);
        CShapeListD pieces;
        int atStart = 0, atEnd = 0;
        TrimSegment(segment, TRUE, boundary, &pieces, params, &atStart, &atEnd);
        // More than one hit at the path's own start means there is nothing to cut off, so the
        // whole path is restored.
        if (i == 0 && atStart > 1) {
            pieces.DeleteAll();
            keepFrom = i;
            break;
        }
        // With segments A, B, C and a crossing in B, A gives no pieces and is dropped, B's pieces
        // are added and keepFrom becomes 2, so C follows them.
        if (pieces.HasShapes()) {
            while (CShape* piece = pieces.RemoveFirstShape()) {
                if (!AddSegment(piece, FALSE))
                    delete piece;
            }
            keepFrom = i + 1;
            break;
        }
        // The boundary meets the joint after this segment: the segment goes and the next one is
        // kept whole.
        if (atEnd > 1 && i + 1 < segments.size()) {
            keepFrom = i + 1;
            break;
        }
    }
    for (std::size_t i = keepFrom; i < segments.size(); ++i) {
        auto* copy = static_cast<CShape*>(segments[i]->Duplicate());
        if (copy && !AddSegment(copy, FALSE))
            delete copy;
    }
    Recalc();
}

void CPath::DeleteEndToBoundary(CShapeList* boundary, CIntersectParams* params, BOOL curvesOnly)
{
    CPath source;
    source.CopyFromAndRecalc(*this, FALSE);
    m_segments.DeleteAll();
    const std::vector<CShape*> segments = SegmentsOf(source.m_segments);
    // Segments [0, keepTo) are kept whole, in front of any pieces.
    std::size_t keepTo = 0;
    // Pieces wait here because the segments before them must be added first; until AddSegment
    // accepts them they belong to this method.
    std::vector<CShape*> front;
    CDPoint previousStart;
    // The test comes before the decrement, so n runs from size() - 1 down to 0 and an empty path
    // skips the body.
    for (std::size_t n = segments.size(); n-- > 0;) {
        CShape* segment = segments[n];
        const bool lastSegment = n + 1 == segments.size();
        if (curvesOnly && !IsCurveSegment(segment)) {
            keepTo = n + 1;
            break;
        }
        CDPoint end;
        segment->GetEndPoint(&end);
        if (!lastSegment && end.NotEquals(previousStart)) {
            keepTo = n + 1;
            break;
        }
        segment->GetStartPoint(&previousStart);
        CShapeListD pieces;
        int atStart = 0, atEnd = 0;
        TrimSegment(segment, FALSE, boundary, &pieces, params, &atStart, &atEnd);
        if (lastSegment && atEnd > 1) {
            pieces.DeleteAll();
            keepTo = n + 1;
            break;
        }
        if (pieces.HasShapes()) {
            while (CShape* piece = pieces.RemoveFirstShape())
                front.push_back(piece);
            // With segments A, B, C and a crossing in B, C is dropped and keepTo becomes 1: A is
            // duplicated, then B's pieces follow.
            keepTo = n;
            break;
        }
        if (atStart > 1) {
            keepTo = n;
            break;
        }
    }
    for (std::size_t i = 0; i < keepTo; ++i) {
        auto* copy = static_cast<CShape*>(segments[i]->Duplicate());
        if (copy && !AddSegment(copy, FALSE))
            delete copy;
    }
    for (CShape* piece : front) {
        if (!AddSegment(piece, FALSE))
            delete piece;
    }
    Recalc();
}
