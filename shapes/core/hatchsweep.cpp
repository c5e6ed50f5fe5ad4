/*
 * Finds which lines of a hatch family can touch which pieces of a path, so that a line is
 * intersected with a few pieces rather than the whole outline. The constructor turns piece extents
 * into runs of line indices and sorts them by start. Cut then lets pieces join and leave a shared
 * active set as the index grows, so indices must not go back: a piece that has left never returns.
 * Without path segments, or with no lines, Cut asks the shape itself.
 */
#include "shapes/core/hatchsweep.h"

#include <algorithm>
#include <cmath>

#include "foundation/dpointtypelist.h"
#include "foundation/geomconst.h"
#include "shapes/core/fillgeometry.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {

// A piece is handed to a line a step early and a step late, so that rounding in the offsets can
// never keep a line from a piece it touches: the piece's own test has the last word.
constexpr long long kReachAllowance = 1;

} // namespace

CHatchSweep::CHatchSweep(CShape& shape, const HatchFamily& family) : m_shape(shape)
{
    const long long count = family.Count();
    CShapeList* segments = shape.PathSegments();
    if (!segments || count == 0) {
        m_work = count > 0 ? static_cast<double>(count) * shape.HatchLineCost() : 0.0;
        return;
    }
    m_swept = true;
    for (POSITION pos = segments->GetHeadPosition(); pos;)
        if (CShape* piece = segments->GetNextShape(pos)) {
            m_pieces.push_back(piece);
            m_reach.push_back(LinesMeeting(*piece, family, count));
        }
    // Ten lines and two pieces with runs 2..5 and 0..0 give 10 + 4 + 1 = 15.
    m_work = static_cast<double>(count);
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        if (m_reach[i].last < m_reach[i].first)
            continue;
        m_byFirst.push_back(i);
        m_work += static_cast<double>(m_reach[i].last - m_reach[i].first + 1);
    }
    std::stable_sort(m_byFirst.begin(), m_byFirst.end(),
                     [&](std::size_t p, std::size_t q) { return m_reach[p].first < m_reach[q].first; });
}

CHatchSweep::Reach CHatchSweep::LinesMeeting(const CShape& piece, const HatchFamily& family, long long count) const
{
    const Reach all{0, count - 1};
    const CDRect& box = piece.StoredExtent();
    const double xs[2] = {box.left, box.right};
    const double ys[2] = {box.top, box.bottom};
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (double x : xs)
        for (double y : ys) {
            const double v = family.a * x + family.b * y;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    // The line a·x + b·y + c = 0 meets the box for c within (-hi, -lo), give or take the tolerance.
    const double cLow = -hi - kGeomTolerance, cHigh = -lo + kGeomTolerance;
    const bool down = family.first > family.last;
    const double from = down ? (family.first - cHigh) / family.step : (cLow - family.first) / family.step;
    const double to = down ? (family.first - cLow) / family.step : (cHigh - family.first) / family.step;
    // A zero step divides to infinity or NaN, and the piece is then kept for all lines.
    if (!std::isfinite(from) || !std::isfinite(to))
        return all;
    const double limit = static_cast<double>(count);
    // Beyond these bounds even the widened run holds no line, so the empty reach keeps the piece
    // out of the sweep.
    if (to < -1.0 || from > limit)
        return {0, -1};
    Reach reach;
    // The clamp comes before the cast, because converting a double outside the range of long long
    // is undefined.
    reach.first = std::max<long long>(0, static_cast<long long>(std::ceil(std::max(from, -1.0))) - kReachAllowance);
    reach.last = std::min<long long>(count - 1,
                                     static_cast<long long>(std::floor(std::min(to, limit))) + kReachAllowance);
    return reach;
}

int CHatchSweep::Cut(long long index, CShape* cutting, CDPointTypeListD* crossings, CIntersectParams* filter)
{
    if (!m_swept)
        return m_shape.IntersectWithShape(cutting, crossings, filter);
    while (m_nextToJoin < m_byFirst.size() && m_reach[m_byFirst[m_nextToJoin]].first <= index) {
        const std::size_t piece = m_byFirst[m_nextToJoin++];
        m_active.insert(piece);
        m_leaving.emplace(m_reach[piece].last, piece);
    }
    // The heap yields the smallest last line first, so the loop stops at the first piece whose run
    // has not ended.
    while (!m_leaving.empty() && m_leaving.top().first < index) {
        m_active.erase(m_leaving.top().second);
        m_leaving.pop();
    }
    // The path's own tests before its pieces are asked, as the path makes them.
    if (!cutting || !crossings || m_shape.ExtentsDisjoint(cutting, filter) || m_shape.IsPairFilteredOut(cutting, filter))
        return 0;
    CDRect box = cutting->StoredExtent();
    box.Inflate(kGeomTolerance, kGeomTolerance);
    int total = 0;
    for (std::size_t piece : m_active)
        if (m_pieces[piece]->StoredExtent().Intersects(box))
            total += m_pieces[piece]->IntersectWithShape(cutting, crossings, filter);
    return total;
}
