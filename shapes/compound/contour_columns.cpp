// The crossings of closed chains with the grid's column lines, for winding numbers whose rays stop
// at the next column line.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "shapes/compound/contour_geom.h"

namespace contour {

namespace {

// Crossings a column line may be asked for, beyond those of the elements themselves: past this
// many per element the lines are not worth their memory and rays go the whole way.
constexpr std::size_t kCrossingsPerElement = 8;
constexpr std::size_t kCrossingsAllowance = 4096;
// Fewer elements than this are asked along the whole ray: it meets only a few of them anyway.
constexpr std::size_t kColumnsMinElements = 64;

// Calls f(y, sign) for every crossing of the element with the vertical line at x. An element
// counts as crossing where x lies in [lower end, upper end) of a stretch running one way in x,
// so a chain through a point of the line is counted once; sign is +1 for stretches running
// towards -x (the upper side of an anticlockwise loop).
template <typename F>
void ForEachCrossing(const Elem& e, double x, F f)
{
    if (!e.arc) {
        if (!(std::min(e.a.x, e.b.x) <= x && x < std::max(e.a.x, e.b.x)))
            return;
        const double y = e.a.y == e.b.y ? e.a.y : e.a.y + (x - e.a.x) * (e.b.y - e.a.y) / (e.b.x - e.a.x);
        f(y, e.b.x < e.a.x ? 1 : -1);
        return;
    }
    // Stretches between the circle's left and right points run one way in x.
    const double s0 = e.a0, s1 = e.a0 + e.sw;
    const double lo = std::min(s0, s1), hi = std::max(s0, s1);
    double cuts[8];
    int n = 0;
    cuts[n++] = s0;
    for (double theta = std::ceil(lo / kPiExact) * kPiExact; theta < hi && n < 6; theta += kPiExact)
        if (theta > lo)
            cuts[n++] = theta;
    if (e.sw < 0.0)
        std::reverse(cuts + 1, cuts + n);
    cuts[n++] = s1;
    for (int i = 0; i + 1 < n; ++i) {
        const double xa = i == 0 ? e.a.x : e.c.x + e.r * std::cos(cuts[i]);
        const double xb = i + 2 == n ? e.b.x : e.c.x + e.r * std::cos(cuts[i + 1]);
        if (!(std::min(xa, xb) <= x && x < std::max(xa, xb)))
            continue;
        const double side = std::sin((cuts[i] + cuts[i + 1]) / 2.0) >= 0.0 ? 1.0 : -1.0;
        const double dx = x - e.c.x;
        f(e.c.y + side * std::sqrt(std::max(0.0, e.r * e.r - dx * dx)), xb < xa ? 1 : -1);
    }
}

// True when every element's start is some element's end: the elements form closed chains. A
// whole circle closes by itself, whatever rounding left between its two ends.
bool FormsClosedChains(const std::vector<Elem>& elems)
{
    std::vector<std::pair<double, double>> starts, ends;
    starts.reserve(elems.size());
    ends.reserve(elems.size());
    for (const Elem& e : elems) {
        if (IsWhole(e))
            continue;
        starts.emplace_back(e.a.x, e.a.y);
        ends.emplace_back(e.b.x, e.b.y);
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    return starts == ends;
}

}  // namespace

void ColumnCrossings::Build(const std::vector<Elem>& elems, const std::vector<Box>& boxes, const Grid& grid)
{
    m_ready = false;
    m_start.clear();
    m_crossings.clear();
    const int lines = grid.Columns();
    if (lines < 2 || elems.size() < kColumnsMinElements || !FormsClosedChains(elems))
        return;
    // The lines each element's box reaches, one either way to spare: rounding in the cell of an
    // end must not lose a line. Too many, and the lines are not built.
    auto lineRange = [&](const Box& b) {
        return std::pair<int, int>(std::max(1, grid.CellX(b.x0)), std::min(lines - 1, grid.CellX(b.x1) + 1));
    };
    std::size_t candidates = 0;
    for (const Box& b : boxes) {
        const auto [first, last] = lineRange(b);
        if (last >= first)
            candidates += static_cast<std::size_t>(last - first + 1);
    }
    if (candidates > kCrossingsPerElement * elems.size() + kCrossingsAllowance)
        return;
    struct Found {
        int line;
        Crossing crossing;
    };
    std::vector<Found> found;
    found.reserve(candidates);
    for (std::size_t k = 0; k < elems.size(); ++k) {
        const auto [first, last] = lineRange(boxes[k]);
        for (int i = first; i <= last; ++i)
            ForEachCrossing(elems[k], grid.ColumnLine(i), [&](double y, int sign) { found.push_back({i, {y, sign}}); });
    }
    // Filed by line, then sorted up each line, the signs summed from the top down.
    m_start.assign(static_cast<std::size_t>(lines) + 1, 0);
    for (const Found& f : found)
        ++m_start[static_cast<std::size_t>(f.line) + 1];
    for (std::size_t i = 0; i < static_cast<std::size_t>(lines); ++i)
        m_start[i + 1] += m_start[i];
    m_crossings.resize(found.size());
    std::vector<std::size_t> next(m_start.begin(), m_start.end() - 1);
    for (const Found& f : found)
        m_crossings[next[static_cast<std::size_t>(f.line)]++] = f.crossing;
    for (std::size_t i = 0; i < static_cast<std::size_t>(lines); ++i) {
        const auto begin = m_crossings.begin() + static_cast<std::ptrdiff_t>(m_start[i]);
        const auto end = m_crossings.begin() + static_cast<std::ptrdiff_t>(m_start[i + 1]);
        std::sort(begin, end, [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
        int sum = 0;
        for (auto it = end; it != begin;) {
            --it;
            sum += it->above;
            it->above = sum;
        }
    }
    m_ready = true;
}

int ColumnCrossings::WindingAbove(int line, double y) const
{
    if (!m_ready || line < 0 || static_cast<std::size_t>(line) + 1 >= m_start.size())
        return 0;
    const auto begin = m_crossings.begin() + static_cast<std::ptrdiff_t>(m_start[static_cast<std::size_t>(line)]);
    const auto end = m_crossings.begin() + static_cast<std::ptrdiff_t>(m_start[static_cast<std::size_t>(line) + 1]);
    const auto first = std::upper_bound(begin, end, y, [](double v, const Crossing& c) { return v < c.y; });
    return first == end ? 0 : first->above;
}

}  // namespace contour
