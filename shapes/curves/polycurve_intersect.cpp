// Where a poly-curve meets other shapes: every segment is asked the same question and its
// answers are tagged with the poly-curve and the segment's number, so that cutting can find the
// segment again. Against itself a poly-curve answers its self-crossings and the open ends of its
// sub-paths.
#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurve_cutwalk.h"
#include "shapes/curves/polycurve_intersect.h"
#include "shapes/lines/line.h"

using namespace pcedit;

namespace {

// Closest approaches, the one record kind that is not a meeting point.
constexpr int kApproachKind = 8;
// Kind of the records that mark the open ends of a sub-path.
constexpr int kOpenEndKind = 6;

// Each answer refers to its own copy of the segment; the pieces list owns the copies. Without a
// list the record refers to the poly-curve only.
void TagSide(CIntersect::Side& side, CPolyCurve* owner, int index, CShape* segment, CShapeList* pieces)
{
    side.shape = owner;
    side.pieceIndex = index;
    side.piece = side.outerPiece = nullptr;
    side.pieceOwned = side.outerOwned = 0;
    if (!pieces || !segment)
        return;
    auto* copy = static_cast<CShape*>(segment->Duplicate());
    if (!copy)
        return;
    pieces->AddShape(copy);
    side.piece = side.outerPiece = copy;
    side.pieceOwned = side.outerOwned = 1;
}

// The runs of connected segments, as [first, last] index pairs into the walk.
std::vector<std::pair<int, int>> RunsOf(const Walk& walk)
{
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(walk.segments.size());
    for (int i = 0; i < n; ++i) {
        if (i == 0 || walk.segments[i].Start().NotEquals(walk.segments[i - 1].End()))
            runs.emplace_back(i, i);
        else
            runs.back().second = i;
    }
    return runs;
}

struct SelfCrossing {
    CDPoint point;
    int kind = 0;
    int crossedBy = 0;  // index of the other segment
    double along = 0.0;
};

// The self test as points: the crossings and the open ends.
int SelfAsPoints(CPolyCurve& curve, CDPointTypeListD* points, CIntersectParams* params)
{
    CIntersectListD records(10);
    const int n = curve.IntersectOpenEnds(&records, 0, params);
    int added = 0;
    for (POSITION pos = records.GetHeadPosition(); pos && added < n;) {
        const CIntersect* record = records.GetNextRecord(pos);
        if (points && record && points->AddPoint(CDPoint(record->x, record->y), record->kind))
            ++added;
    }
    records.DeleteAll();
    return added;
}

// Straight segments that cannot meet a straight line or a construction line are passed over
// before a shape is made for them: on a long outline, making the shapes is most of the work of a
// query about a small part of it. The margin is wider than the tolerance the line's own tests
// refuse such a pair by, so only segments they would refuse are passed over; the other pairs
// (curved segments, other kinds) are all asked.
constexpr double kFarMargin = 2.0 * kGeomTolerance;

class FarSegments {
public:
    // Under a query window a construction line is refused by a test of its own, which this one
    // does not copy.
    FarSegments(const CShape* other, BOOL window)
    {
        if (!other)
            return;
        const CRuntimeClass* kind = other->GetRuntimeClass();
        if (kind == RUNTIME_CLASS(CLine)) {
            const CDRect box = other->StoredExtent();
            m_left = std::min(box.left, box.right) - kFarMargin;
            m_right = std::max(box.left, box.right) + kFarMargin;
            m_low = std::min(box.top, box.bottom) - kFarMargin;
            m_high = std::max(box.top, box.bottom) + kFarMargin;
            m_mode = Mode::kBox;
        } else if (kind == RUNTIME_CLASS(CFreeLine) && !window) {
            m_line = static_cast<const CFreeLine*>(other);
            m_mode = m_line->n > 0.0 ? Mode::kLine : Mode::kNone;
        }
    }

    bool Far(const Segment& segment) const
    {
        if (m_mode == Mode::kNone || segment.kind != kSegmentLine)
            return false;
        const CDPoint& a = segment.p[0];
        const CDPoint& b = segment.p[1];
        // A segment short enough to stand for a point is answered as a point.
        if (std::fabs(a.x - b.x) < kFarMargin && std::fabs(a.y - b.y) < kFarMargin)
            return false;
        if (m_mode == Mode::kBox)
            return std::max(a.x, b.x) < m_left || std::min(a.x, b.x) > m_right || std::max(a.y, b.y) < m_low ||
                   std::min(a.y, b.y) > m_high;
        const double da = m_line->Evaluate(a) / m_line->n;
        const double db = m_line->Evaluate(b) / m_line->n;
        return (da >= kFarMargin && db >= kFarMargin) || (da <= -kFarMargin && db <= -kFarMargin);
    }

private:
    enum class Mode { kNone, kBox, kLine };
    Mode m_mode = Mode::kNone;
    const CFreeLine* m_line = nullptr;
    double m_left = 0.0, m_right = 0.0, m_low = 0.0, m_high = 0.0;
};

}  // namespace

int CPolyCurve::IntersectSegments(CShape* other, CDPointTypeListD* points, CIntersectParams* params, BOOL window)
{
    const Walk walk = WalkOf(*this);
    const FarSegments far(other, window);
    int total = 0;
    for (const Segment& segment : walk.segments) {
        if (far.Far(segment)) {
            // The pair's own test would have cleared the result code before refusing it; under a
            // window the extents' test refuses it first and leaves the code alone.
            if (!window && params)
                params->m_result = kIntersectNone;
            continue;
        }
        std::unique_ptr<CShape> piece = SegmentShape(segment, m_pen, m_layer);
        if (!piece)
            continue;
        if (window && piece->ExtentsDisjoint(other, params))
            continue;
        total += IntersectShapes(piece.get(), other, points, params);
    }
    return total;
}

int CPolyCurve::IntersectWithShape(CShape* other, CDPointTypeListD* points, CIntersectParams* params)
{
    if (!other || ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params))
        return 0;
    if (m_degenerate) {
        CDPoint at;
        if (!GetStartPoint(&at))
            return 0;
        CSinglePoint point(at, m_pen, CShapeBrush(), m_layer, 0);
        return IntersectShapes(other, &point, points, params);
    }
    if (other == this || IsSameAs(other, 1))
        return SelfAsPoints(*this, points, params);
    return IntersectSegments(other, points, params, FALSE);
}

int CPolyCurve::IntersectWithShapeExt(CShape* other, CDPointTypeListD* points, CIntersectParams* params, int)
{
    if (!other || ExtentsDisjoint(other, params) || IsPairFilteredOut(other, params))
        return 0;
    if (m_degenerate)
        return IntersectWithShape(other, points, params);
    if (other == this || IsSameAs(other, 1))
        return SelfAsPoints(*this, points, params);
    return IntersectSegments(other, points, params, TRUE);
}

void CPolyCurve::IntersectionList(CShape* other, double tolerance, CIntersectListD* list, CShapeList* scratch,
                                  CIntersectParams* params)
{
    if (!other || !list || ExtentsDisjointBy(other, tolerance, params) || IsPairFilteredOut(other, params))
        return;
    if (m_degenerate)
        return;
    const Walk walk = WalkOf(*this);
    // Meeting points beat closest approaches; among approaches only the nearest stay.
    double best = tolerance;
    bool met = false;
    int index = 0;
    for (const Segment& segment : walk.segments) {
        ++index;
        std::unique_ptr<CShape> piece = SegmentShape(segment, m_pen, m_layer);
        if (!piece)
            continue;
        CIntersectListD found(10);
        piece->IntersectionList(other, best, &found, scratch, params);
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            CIntersect* record = found.GetNextRecord(pos);
            if (!record)
                continue;
            const CDPoint at(record->x, record->y);
            const bool approach = record->kind == kApproachKind;
            const double gap = approach ? 2.0 * piece->DistanceTo(at, params, 0) : 0.0;
            if (approach && (met || gap > best)) {
                delete record;
                continue;
            }
            if ((!approach && !met) || (approach && gap < best)) {
                list->DeleteAll();
                met = met || !approach;
                best = approach ? gap : 0.0;
            }
            TagSide(record->first, this, index, piece.get(), scratch);
            if (!list->AddTailSafe(record))
                delete record;
        }
        found.RemoveAll();
    }
}

int CPolyCurve::IntersectSelfRecords(CIntersectListD* list, CShapeList* pieces, CIntersectParams* params)
{
    const Walk walk = WalkOf(*this);
    const int n = static_cast<int>(walk.segments.size());
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.reserve(static_cast<size_t>(n));
    for (const Segment& segment : walk.segments)
        shapes.push_back(SegmentShape(segment, m_pen, m_layer));
    int count = 0;
    for (int i = 0; i < n; ++i) {
        CShape* e = shapes[static_cast<size_t>(i)].get();
        if (!e)
            continue;
        const Segment& seg = walk.segments[static_cast<size_t>(i)];
        // The joins with the neighbours and the segment's own ends are no crossings.
        std::vector<SelfCrossing> found;
        for (int j = 0; j < n; ++j) {
            CShape* other = shapes[static_cast<size_t>(j)].get();
            if (j == i || !other || other->ExtentsDisjoint(e, params))
                continue;
            CDPointTypeListD hits(10);
            IntersectShapes(other, e, &hits, params);
            for (POSITION pos = hits.GetHeadPosition(); pos;) {
                const CDPointType* hit = hits.GetNextNode(pos);
                const CDPoint x = hit->GetPoint();
                if (x.Equals(seg.Start()) || x.Equals(seg.End()))
                    continue;
                const bool seen = std::any_of(found.begin(), found.end(),
                                              [&](const SelfCrossing& c) { return c.point.Equals(x); });
                if (!seen)
                    found.push_back({x, hit->type, j, x.Distance(seg.Start())});
            }
            hits.DeleteAll();
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const SelfCrossing& a, const SelfCrossing& b) { return a.along < b.along; });
        for (const SelfCrossing& c : found) {
            auto* record = new (std::nothrow) CIntersect(c.point, c.kind);
            if (!record)
                continue;
            TagSide(record->first, this, c.crossedBy + 1, shapes[static_cast<size_t>(c.crossedBy)].get(), pieces);
            TagSide(record->second, this, i + 1, e, pieces);
            if (!list || !list->AddTailSafe(record)) {
                delete record;
                continue;
            }
            ++count;
        }
    }
    return count;
}

int CPolyCurve::IntersectSelf(CDPointTypeListD* points, CIntersectParams* params)
{
    CIntersectListD records(10);
    const int n = IntersectSelfRecords(&records, nullptr, params);
    int added = 0;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const CIntersect* record = records.GetNextRecord(pos);
        if (points && record && points->AddPoint(CDPoint(record->x, record->y), record->kind))
            ++added;
    }
    records.DeleteAll();
    return std::min(n, added);
}

int CPolyCurve::IntersectOpenEnds(CIntersectListD* list, int, CIntersectParams* params)
{
    if (params)
        params->m_result = 0;
    if (!list)
        return 0;
    int count = IntersectSelfRecords(list, nullptr, params);
    if (m_closed)
        return count;
    const Walk walk = WalkOf(*this);
    for (const auto& [first, last] : RunsOf(walk)) {
        const Segment& a = walk.segments[static_cast<size_t>(first)];
        const Segment& b = walk.segments[static_cast<size_t>(last)];
        if (a.Start().Equals(b.End()))
            continue;
        auto addEnd = [&](const CDPoint& at, int index, double parameter) {
            auto* record = new (std::nothrow) CIntersect(at, kOpenEndKind);
            if (!record)
                return;
            for (CIntersect::Side* side : {&record->first, &record->second}) {
                TagSide(*side, this, index + 1, nullptr, nullptr);
                side->parameter = parameter;
            }
            if (list->AddTailSafe(record))
                ++count;
            else
                delete record;
        };
        addEnd(a.Start(), first, 0.0);
        addEnd(b.End(), last, 1.0);
    }
    return count;
}

// ---- the intersection table ---------------------------------------------------------------------

namespace {

// The table hands the poly-curve first, whichever order the caller asked in.
int PolyCurveWithShape(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    return static_cast<CPolyCurve&>(first).IntersectWithShape(&second, points, params);
}

}  // namespace

std::vector<CIntersectRow> PolyCurveIntersections()
{
    const CRuntimeClass* poly = RUNTIME_CLASS(CPolyCurve);
    return {{poly, RUNTIME_CLASS(CSinglePoint), &PolyCurveWithShape},
            {poly, RUNTIME_CLASS(CLine), &PolyCurveWithShape},
            {poly, RUNTIME_CLASS(CFreeLine), &PolyCurveWithShape},
            {poly, RUNTIME_CLASS(CCurve), &PolyCurveWithShape},
            {poly, poly, &PolyCurveWithShape},
            // Arcs, circles and every kind above: the segments ask the pair with their own kind.
            {poly, RUNTIME_CLASS(CShape), &PolyCurveWithShape}};
}
