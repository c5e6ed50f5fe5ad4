#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/line.h"

namespace {

// Segment types of FromPointsValueAndType.
constexpr int kStepLineLast = 1;
constexpr int kStepCurveLast = 3;
constexpr int kStepArcLast = 5;
constexpr int kStepPoint = 6;
// The closing join's tangent weighs the two chords by this power of their lengths.
constexpr double kClosingChordWeight = 0.6;

// The one segment over two that meet end to start, or null when they cannot be one: the kinds'
// own join first, then straight lines that run on in one direction. Lines that do run on but
// whose join could not be made for want of memory set *failed: the merge must not go on as if
// they could not be joined.
CShape* JoinOf(CShape* first, CShape* second, BOOL* failed)
{
    CShape* joined = nullptr;
    if (first->MakeJoinCurve(second, nullptr, &joined) && joined)
        return joined;
    delete joined;
    if (auto* line = dynamic_cast<CLine*>(first))
        return line->JoinCollinear(second, FALSE, FALSE, failed);
    return nullptr;
}

} // namespace

int CPath::FromPointsAndValue(const CDPoint& first, const CDPoint& second, double value, CIntersectParams*)
{
    return FromPointsValueAndType(first, second, value, 0);
}

int CPath::FromPointsValueAndType(const CDPoint& first, const CDPoint& second, double value, int type)
{
    m_segments.DeleteAll();
    CShapeBrush empty;
    empty.SetNone();
    CShape* segment = nullptr;
    if (type >= kStepCurveLast + 1 && type <= kStepArcLast && first.Equals(second))
        type = kStepPoint;
    if (type >= 0 && type <= kStepLineLast) {
        segment = new (std::nothrow) CLine(first, second, &m_pen, &empty, m_layer);
    } else if (type > kStepLineLast && type <= kStepCurveLast) {
        // A straight cubic, its handles at the thirds of the chord: ready to be bent.
        const CDPoint controls[4] = {first, CDPoint((2.0 * first.x + second.x) / 3.0, (2.0 * first.y + second.y) / 3.0),
                                     CDPoint((first.x + 2.0 * second.x) / 3.0, (first.y + 2.0 * second.y) / 3.0),
                                     second};
        segment = CCurve::Make(kCurveCubic, controls, m_pen, empty, m_layer);
    } else if (type > kStepCurveLast && type <= kStepArcLast) {
        auto* arc = new (std::nothrow) CArc(CDPoint(), CDPoint(), CDPoint(), 0, &m_pen, &empty, kArcOpen, m_layer);
        if (arc && !arc->FromPointsAndValue(first, second, value, nullptr)) {
            delete arc;
            arc = nullptr;
        }
        segment = arc;
    } else if (type == kStepPoint) {
        segment = new (std::nothrow) CSinglePoint(second, m_pen, empty, m_layer, 0);
    }
    BOOL made = FALSE;
    if (segment) {
        made = AddSegment(segment, FALSE);
        if (!made)
            delete segment;
    }
    Recalc();
    return made ? 1 : 0;
}

// ---- the closing join -----------------------------------------------------------------------------

namespace {

CDPoint Along(const CDPoint& from, const CDPoint& unit, double length)
{
    return CDPoint(from.x + unit.x * length, from.y + unit.y * length);
}

CDPoint UnitFromTo(const CDPoint& a, const CDPoint& b)
{
    const double len = a.Distance(b);
    return len > 0.0 ? CDPoint((b.x - a.x) / len, (b.y - a.y) / len) : CDPoint(0.0, 0.0);
}

CDPoint Thirds(const CDPoint& near, const CDPoint& far)
{
    return CDPoint((2.0 * near.x + far.x) / 3.0, (2.0 * near.y + far.y) / 3.0);
}

CCurve* AsCubic(CShape* s)
{
    auto* curve = dynamic_cast<CCurve*>(s);
    return curve && curve->IsBezier() && curve->Degree() == kCurveCubic ? curve : nullptr;
}

} // namespace

void CPath::SmoothClosingJoin()
{
    std::vector<CShape*> segs;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        if (CShape* s = m_segments.GetNextShape(pos))
            segs.push_back(s);
    if (segs.size() < 2)
        return;
    CShape* t = segs.back();
    CDPoint r, s;
    t->GetEndPoint(&r);
    t->GetStartPoint(&s);
    // The segment where the last one closes its contour: the nearest one back that starts there.
    CShape* n = nullptr;
    for (std::size_t i = segs.size() - 1; i-- > 0 && !n;) {
        CDPoint start;
        segs[i]->GetStartPoint(&start);
        if (start.Equals(r))
            n = segs[i];
    }
    if (!n) {
        Recalc();
        return;
    }
    CDPoint q;
    n->GetEndPoint(&q);
    const double h = s.Distance(r);   // the last segment's chord
    const double o = r.Distance(q);   // the closed-on segment's chord
    CCurve* tc = AsCubic(t);
    CCurve* nc = AsCubic(n);
    auto* ta = dynamic_cast<CArc*>(t);
    auto* na = dynamic_cast<CArc*>(n);
    const bool tl = dynamic_cast<CLine*>(t) != nullptr;
    const bool nl = dynamic_cast<CLine*>(n) != nullptr;
    if (tl && nc) {
        nc->SetPoint(1, s.Equals(r) ? Thirds(r, q) : Along(r, UnitFromTo(s, r), o / 3.0));
    } else if (tc && nc) {
        if (q.Equals(r)) {
            tc->SetPoint(2, Thirds(r, s));
        } else {
            // The tangent at the join leans towards the longer chord, as a smooth drawing step does.
            const double a = std::pow(h, kClosingChordWeight), b = std::pow(o, kClosingChordWeight);
            const double c = a + b > 0.0 ? a / (a + b) : 0.5;
            const double g = c > 0.0 ? (1.0 - c) / c : 1.0;
            CDPoint tangent;
            if (s.Equals(q) || g <= 0.0) {
                const double phi = std::atan2(r.y - s.y, r.x - s.x);
                tangent = CDPoint(-std::sin(phi), std::cos(phi));
            } else {
                const CDPoint v(g * (r.x - s.x) + (q.x - r.x) / g, g * (r.y - s.y) + (q.y - r.y) / g);
                tangent = UnitFromTo(CDPoint(0.0, 0.0), v);
            }
            tc->SetPoint(2, Along(r, tangent, -h / 3.0));
            nc->SetPoint(1, Along(r, tangent, o / 3.0));
        }
    } else if (tc && na) {
        const double w = na->GetStartAngle();
        tc->SetPoint(2, Along(r, CDPoint(std::cos(w), std::sin(w)), -h / 3.0));
    } else if (tc && nl) {
        tc->SetPoint(2, q.Equals(r) ? Thirds(r, s) : Along(r, UnitFromTo(q, r), h / 3.0));
    } else if (ta && nc) {
        const double w = ta->GetEndAngle();
        nc->SetPoint(1, Along(r, CDPoint(std::cos(w), std::sin(w)), o / 3.0));
    }
    if (tc)
        tc->Recalc();
    if (nc)
        nc->Recalc();
    Recalc();
}

// ---- merging --------------------------------------------------------------------------------------

BOOL CPath::MergeSegments(int mergeMode, BOOL recurse, CIntersectParams* params, int abortMode, int* abortFlag,
                          BOOL* outOfMemory)
{
    if (outOfMemory)
        *outOfMemory = FALSE;
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    CIntersectParams defaults;
    CIntersectParams* use = params ? params : &defaults;
    const int limit = use->m_iterationLimit;
    if (limit <= 0)
        return FALSE;
    // The passes run on a copy: a pass that fails or is stopped after others have merged leaves
    // the path as it was, never half merged.
    std::unique_ptr<CPath> work;
    try {
        work.reset(static_cast<CPath*>(Duplicate()));
    } catch (const std::bad_alloc&) {
    }
    if (!work) {
        if (outOfMemory)
            *outOfMemory = TRUE;
        return FALSE;
    }
    int passes = 0;
    BOOL any = FALSE;
    BOOL failed = FALSE;
    while (passes < limit) {
        BOOL merged = FALSE;
        try {
            merged = work->MergePass(mergeMode, recurse, use, abortMode, abortFlag, &failed);
        } catch (const std::bad_alloc&) {
            failed = TRUE;
        }
        if (failed || *abortFlag || !merged)
            break;
        any = TRUE;
        ++passes;
    }
    if (passes > use->m_passesUsed)
        use->m_passesUsed = passes;
    if (!failed && !*abortFlag && any && !ReplaceSegments(work->m_segments))
        failed = TRUE;
    if (failed && outOfMemory)
        *outOfMemory = TRUE;
    if (failed || *abortFlag || !any)
        return FALSE;
    Recalc();
    return TRUE;
}

BOOL CPath::MergePass(int mergeMode, BOOL recurse, CIntersectParams* params, int abortMode, int* abortFlag,
                      BOOL* failed)
{
    // The pass builds the new list aside; the path's own list is replaced only when it is
    // complete, so a failure or an abort leaves the path as it was.
    std::vector<std::unique_ptr<CShape>> built;
    std::unique_ptr<CShape> pending;
    std::size_t contourFirst = 0;
    bool contourHasFirst = false;
    BOOL merged = FALSE;
    CDPoint previousEnd;
    // A nested path that ran out of memory is as it was, but the pass must not go on as if its
    // runs could not be merged.
    auto settle = [&](std::unique_ptr<CShape>& shape) {
        if (recurse) {
            if (CPath* nested = AsPath(shape.get())) {
                BOOL nestedFailed = FALSE;
                nested->MergeSegments(mergeMode, recurse, params, abortMode, abortFlag, &nestedFailed);
                if (nestedFailed)
                    *failed = TRUE;
            }
        }
    };
    // The pending segment ends a contour: it may close onto the contour's first segment.
    auto closeContour = [&]() {
        if (!pending)
            return;
        settle(pending);
        if (contourHasFirst && contourFirst < built.size()) {
            CDPoint start;
            built[contourFirst]->GetStartPoint(&start);
            CDPoint end;
            pending->GetEndPoint(&end);
            if (end.Equals(start)) {
                if (CShape* joined = JoinOf(pending.get(), built[contourFirst].get(), failed)) {
                    built[contourFirst].reset(joined);
                    pending.reset();
                    merged = TRUE;
                    return;
                }
            }
        }
        built.push_back(std::move(pending));
    };
    bool firstInContour = true;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        CShape* segment = m_segments.GetNextShape(pos);
        if (!segment)
            continue;
        CDPoint start;
        segment->GetStartPoint(&start);
        const bool continues = !firstInContour && start.Equals(previousEnd);
        std::unique_ptr<CShape> copy(static_cast<CShape*>(segment->Duplicate()));
        if (!copy) {
            *failed = TRUE;
            return FALSE;
        }
        copy->GetEndPoint(&previousEnd);
        if (!continues) {
            closeContour();
            contourHasFirst = false;
            pending = std::move(copy);
        } else if (!pending) {
            pending = std::move(copy);
        } else if (CShape* joined = JoinOf(pending.get(), copy.get(), failed)) {
            // A join is put back at once and the pending segment cleared: a run of several
            // pieces joins two at a time, one join per pass.
            std::unique_ptr<CShape> piece(joined);
            settle(piece);
            if (!contourHasFirst) {
                contourFirst = built.size();
                contourHasFirst = true;
            }
            built.push_back(std::move(piece));
            pending.reset();
            merged = TRUE;
        } else {
            settle(pending);
            if (!contourHasFirst) {
                contourFirst = built.size();
                contourHasFirst = true;
            }
            built.push_back(std::move(pending));
            pending = std::move(copy);
        }
        if (*failed)
            return FALSE;
        firstInContour = false;
        PollAbort(abortMode, abortFlag);
        if (*abortFlag)
            return FALSE;
    }
    closeContour();
    if (*failed || !merged)
        return FALSE;
    CShapeListD replacement(kPathSegmentBlock);
    for (auto& shape : built) {
        if (!replacement.AddTailSafe(shape.get())) {
            replacement.RemoveAll();
            *failed = TRUE;
            return FALSE;
        }
    }
    for (auto& shape : built)
        shape.release();
    if (!ReplaceSegments(replacement)) {
        *failed = TRUE;
        return FALSE;
    }
    Recalc();
    HasExtent();
    return TRUE;
}

// ---- clean-up -------------------------------------------------------------------------------------

BOOL CPath::DeleteFirstSegment()
{
    while (m_segments.GetCount() > 0) {
        CShape* head = static_cast<CShape*>(m_segments.RemoveHead());
        if (head) {
            delete head;
            Recalc();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPath::DeleteLastSegment()
{
    while (m_segments.GetCount() > 0) {
        CShape* tail = static_cast<CShape*>(m_segments.RemoveTail());
        if (tail) {
            delete tail;
            Recalc();
            return TRUE;
        }
    }
    return FALSE;
}

void CPath::RemoveMarkedLines()
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && dynamic_cast<CLine*>(segment) && segment->GetFillGeometryFlag()) {
            m_segments.RemoveAt(here);
            delete segment;
        }
    }
}

void CPath::RemoveDegenerateSegments()
{
    for (POSITION pos = m_segments.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (segment && !segment->HasExtent()) {
            m_segments.RemoveAt(here);
            delete segment;
        }
    }
}

BOOL CPath::RemoveCopies(int mode, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    m_segments.RemoveNullEntries();
    std::vector<CShape*> segments;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        segments.push_back(m_segments.GetNextShape(pos));
    std::vector<bool> gone(segments.size(), false);
    for (std::size_t i = 0; i < segments.size() && !*abortFlag; ++i) {
        if (gone[i])
            continue;
        bool copied = false, reversedCopy = false;
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            if (gone[j])
                continue;
            if (mode == 2 && !segments[i]->StoredExtent().IntersectsTol(segments[j]->StoredExtent(),
                                                                       kPathPointTolerance))
                continue;
            const int same = segments[j]->IsSameAs(segments[i], 1);
            if (!same)
                continue;
            gone[j] = true;
            copied = true;
            if (same == 2)
                reversedCopy = true;
        }
        if ((mode == 0 && copied) || (mode == 2 && reversedCopy))
            gone[i] = true;
        PollAbort(abortMode, abortFlag);
    }
    BOOL removed = FALSE;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!gone[i])
            continue;
        m_segments.RemoveIfPresent(segments[i]);
        delete segments[i];
        removed = TRUE;
    }
    if (removed)
        Recalc();
    return removed;
}

BOOL CPath::RemoveRepeatedSegments(int abortMode, int* abortFlag) { return RemoveCopies(0, abortMode, abortFlag); }

BOOL CPath::RemoveDuplicateSegments(int abortMode, int* abortFlag) { return RemoveCopies(1, abortMode, abortFlag); }

BOOL CPath::RemoveCoincidentSegments(int abortMode, int* abortFlag)
{
    return RemoveCopies(2, abortMode, abortFlag);
}

// ---- staircase steps ------------------------------------------------------------------------------

namespace {

enum StepDirection : int { kStepUp = 0, kStepDown = 1, kStepRight = 2, kStepLeft = 3, kStepOblique = 4 };

// The direction of a segment and the length of its step; anything but an axis-parallel line is
// oblique and never short. The comparisons are exact: traced outlines lie on whole pixels.
StepDirection StepOf(const CShape* segment, double* length)
{
    const auto* line = dynamic_cast<const CLine*>(segment);
    *length = 2147483647.0;
    if (!line)
        return kStepOblique;
    const CDPoint& a = line->Start();
    const CDPoint& b = line->End();
    if (a.x == b.x) {
        *length = std::fabs(b.y - a.y);
        return b.y > a.y ? kStepUp : kStepDown;
    }
    if (a.y == b.y) {
        *length = std::fabs(b.x - a.x);
        return b.x > a.x ? kStepRight : kStepLeft;
    }
    return kStepOblique;
}

// The (current, previous) pairs that turn the way a step is cut, by orientation.
bool CutsStep(int orientation, StepDirection current, StepDirection previous)
{
    static constexpr StepDirection kClockwise[4][2] = {
        {kStepUp, kStepRight}, {kStepDown, kStepLeft}, {kStepRight, kStepDown}, {kStepLeft, kStepUp}};
    static constexpr StepDirection kAnticlockwise[4][2] = {
        {kStepUp, kStepLeft}, {kStepDown, kStepRight}, {kStepRight, kStepUp}, {kStepLeft, kStepDown}};
    const auto& pairs = orientation == 1 ? kClockwise : kAnticlockwise;
    for (const auto& pair : pairs)
        if (pair[0] == current && pair[1] == previous)
            return true;
    return false;
}

} // namespace

BOOL CPath::CutStaircaseSteps(const CStaircaseSettings& settings, BOOL skip, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (skip || !settings.enabled || AbortPending(abortMode, abortFlag))
        return FALSE;
    const int sense = GetSweepSense(nullptr);
    const int orientation = settings.force || sense == -1 ? 1 : sense;
    m_segments.RemoveNullEntries();
    std::vector<CShape*> segments;
    for (POSITION pos = m_segments.GetHeadPosition(); pos;)
        segments.push_back(m_segments.GetNextShape(pos));
    if (segments.size() < 2)
        return FALSE;
    std::vector<bool> removed(segments.size(), false);
    auto isShort = [&](double length) { return settings.stepLength + kPathPointTolerance >= length; };
    double length = 0.0;
    std::size_t previous = 0;
    StepDirection previousDirection = StepOf(segments[0], &length);
    bool previousShort = isShort(length);
    BOOL changed = FALSE;
    // Round the outline once, and onto the first segment again to cut the step across its start.
    for (std::size_t step = 1; step <= segments.size() && !*abortFlag; ++step) {
        const std::size_t i = step % segments.size();
        if (removed[i] || i == previous)
            break;
        const StepDirection direction = StepOf(segments[i], &length);
        const bool currentShort = isShort(length);
        auto* before = dynamic_cast<CLine*>(segments[previous]);
        auto* current = dynamic_cast<CLine*>(segments[i]);
        if (before && current && (currentShort || previousShort) && CutsStep(orientation, direction, previousDirection)) {
            before->SetPoints(before->Start(), current->End());
            removed[i] = true;
            changed = TRUE;
        } else {
            previous = i;
        }
        previousDirection = direction;
        previousShort = currentShort;
        PollAbort(abortMode, abortFlag);
    }
    if (!changed)
        return FALSE;
    // One pass over the list, which holds the segments in the same order: a search for each
    // removed segment would make long outlines quadratic.
    std::size_t index = 0;
    for (POSITION pos = m_segments.GetHeadPosition(); pos; ++index) {
        const POSITION at = pos;
        CShape* segment = m_segments.GetNextShape(pos);
        if (index < segments.size() && removed[index] && segment == segments[index]) {
            m_segments.RemoveAt(at);
            delete segment;
        }
    }
    Recalc();
    HasExtent();
    return TRUE;
}
