/*
 * Keeps shapes in slots of one entry array and files each slot either under the grid cells its
 * rectangle covers or in a wide list. Build fixes the cell size and then inserts item by item;
 * Insert and Remove keep the slot map, the free list and the cells in step. Query gathers slots
 * from the covered cells plus the wide list, or scans the entries when the box is too large, and
 * drops repeats by a stamp. It writes the stamps and a scratch vector although it is const, so two
 * queries must not run at once on one index.
 */
#include "shapes/core/spatialindex.h"

#include <algorithm>
#include <cmath>

namespace {
// Cell coordinates stay well inside 32 bits whatever the drawing's coordinates.
constexpr double kCellLimit = 1073741824.0;   // 2^30
// A query box over more cells than this, or than there are entries, scans the entries instead.
constexpr double kMaxQueryCells = 4096.0;
// How many rectangles the cell size is taken from.
constexpr size_t kSizeSamples = 4096;

// Callers test with tolerances of their own (about 1e-6): the margin keeps every shape that
// such a test could still accept.
double MarginFor(const CDRect& box)
{
    const double magnitude =
        std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.top), std::fabs(box.bottom)});
    // The second term grows with the coordinates, as their rounding error does: at 1,000,000 the
    // margin is 0.00001 + 0.001 = 0.00101.
    return 1e-5 + magnitude * 1e-9;
}

bool Meets(const CDRect& r, const CDRect& box)
{
    return !(r.left > box.right || r.right < box.left || r.bottom > box.top || r.top < box.bottom);
}
}  // namespace

bool CSpatialIndex::Usable(const Item& item)
{
    const CDRect& r = item.rect;
    if (!item.bounded || r.IsNull())
        return false;
    if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) || !std::isfinite(r.bottom))
        return false;
    // Zero width or height passes, so a horizontal line still goes into the grid. An inverted
    // rectangle does not, and its shape lands in the wide list.
    return r.left <= r.right && r.bottom <= r.top;
}

int32_t CSpatialIndex::CellOf(double v) const
{
    // Floor, not truncation: with a cell of 1, -0.5 belongs to cell -1, while truncation would put
    // it in cell 0 with 0.5. The clamp must come before the cast, as converting an out-of-range
    // double to an integer is undefined; entries and queries beyond the limit then share the edge
    // cell.
    const double c = std::floor(v / m_cell);
    return static_cast<int32_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

void CSpatialIndex::Clear()
{
    m_entries.clear();
    m_free.clear();
    m_slots.clear();
    m_cells.clear();
    m_wide.clear();
}

void CSpatialIndex::Build(const std::vector<Item>& items)
{
    Clear();
    // The cell size: about twice the typical rectangle, so that most entries sit in one to
    // four cells, but no finer than the spread of the drawing allows for its count.
    // Both measures come from samples and ignore the extremes, so that a few endless
    // construction lines or far-off shapes do not coarsen the grid for the rest.
    std::vector<double> sizes, xs, ys;
    // The division rounds down, so the samples can exceed kSizeSamples: 10,000 items give a stride
    // of 2 and 5,000 samples.
    const size_t stride = std::max<size_t>(1, items.size() / kSizeSamples);
    for (size_t i = 0; i < items.size(); i += stride) {
        const Item& item = items[i];
        if (!Usable(item))
            continue;
        sizes.push_back(std::max(item.rect.Width(), item.rect.Height()));
        xs.push_back((item.rect.left + item.rect.right) * 0.5);
        ys.push_back((item.rect.bottom + item.rect.top) * 0.5);
    }
    // Reorders the vector it is given and needs at least one value. The reordering does no harm
    // because sizes, xs and ys are never matched up by index.
    auto quantile = [](std::vector<double>& v, double q) {
        auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), at, v.end());
        return *at;
    };
    double cell = 0.0;
    if (!sizes.empty()) {
        const double typical = quantile(sizes, 0.5);
        const double spread = std::max(quantile(xs, 0.95) - quantile(xs, 0.05), quantile(ys, 0.95) - quantile(ys, 0.05));
        // With 10,000 shapes spread over 1,000 units this is 1,000 / 100 = 10, which wins over
        // twice a typical size of 2.
        const double perShape = spread / std::sqrt(static_cast<double>(items.size()));
        cell = std::max(2.0 * typical, perShape);
    }
    // Shapes that are all points on one spot give 0, which CellOf would divide by. The size must
    // be settled before the inserts below, since Place and Query have to use the same one to meet
    // in the same cells.
    m_cell = cell > 0.0 && std::isfinite(cell) ? cell : 1.0;
    m_entries.reserve(items.size());
    m_slots.reserve(items.size());
    m_cells.reserve(items.size());
    for (const Item& item : items)
        Insert(item);
}

void CSpatialIndex::Place(uint32_t slot)
{
    Entry& e = m_entries[slot];
    e.inGrid = false;
    if (Usable(e.item)) {
        e.x0 = CellOf(e.item.rect.left);
        e.x1 = CellOf(e.item.rect.right);
        e.y0 = CellOf(e.item.rect.bottom);
        e.y1 = CellOf(e.item.rect.top);
        // Counted in double because the span of two clamped coordinates can overflow 32 bits. A
        // rectangle over 8 by 8 cells (64) still goes into the grid; one over 9 by 8 (72) goes to
        // the wide list.
        const double cells = (static_cast<double>(e.x1) - e.x0 + 1.0) * (static_cast<double>(e.y1) - e.y0 + 1.0);
        e.inGrid = cells <= kMaxCellsPerEntry;
    }
    if (!e.inGrid) {
        m_wide.push_back(slot);
        return;
    }
    for (int32_t x = e.x0; x <= e.x1; ++x)
        for (int32_t y = e.y0; y <= e.y1; ++y)
            m_cells[Key(x, y)].push_back(slot);
}

void CSpatialIndex::Unplace(uint32_t slot)
{
    // Fills the gap with the last element instead of shifting the rest; the order inside a cell is
    // free, as Query sorts its result.
    auto drop = [slot](std::vector<uint32_t>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    // Works from the cell range that Place stored, so it has to run before the entry is
    // overwritten or reset.
    const Entry& e = m_entries[slot];
    if (!e.inGrid) {
        drop(m_wide);
        return;
    }
    for (int32_t x = e.x0; x <= e.x1; ++x)
        for (int32_t y = e.y0; y <= e.y1; ++y) {
            auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end())
                continue;
            drop(it->second);
            // Dropping emptied cells keeps the map from growing as shapes move about.
            if (it->second.empty())
                m_cells.erase(it);
        }
}

void CSpatialIndex::Insert(const Item& item)
{
    if (!item.shape)
        return;
    // Takes out an earlier entry of the same shape first; otherwise its old slot would stay in the
    // cells and the shape could come back twice.
    Remove(item.shape);
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_entries[slot] = Entry{};
    } else {
        slot = static_cast<uint32_t>(m_entries.size());
        m_entries.emplace_back();
    }
    m_entries[slot].item = item;
    m_slots.emplace(item.shape, slot);
    Place(slot);
}

bool CSpatialIndex::Remove(const CShape* shape)
{
    auto it = m_slots.find(shape);
    if (it == m_slots.end())
        return false;
    const uint32_t slot = it->second;
    Unplace(slot);
    // The entry stays in the array so that other slot numbers remain valid; the null shape marks
    // it as free for a query that scans all slots.
    m_entries[slot].item.shape = nullptr;
    m_free.push_back(slot);
    m_slots.erase(it);
    return true;
}

bool CSpatialIndex::OrderOf(const CShape* shape, double* order) const
{
    auto it = m_slots.find(shape);
    if (it == m_slots.end())
        return false;
    *order = m_entries[it->second].item.order;
    return true;
}

void CSpatialIndex::Query(const CDRect& box, std::vector<CShape*>& out) const
{
    out.clear();
    // A new stamp makes every entry count as unseen without touching it. When the counter wraps to
    // 0, the value fresh entries carry, all stamps are cleared and counting restarts at 1.
    if (++m_stamp == 0) {
        for (const Entry& e : m_entries)
            e.stamp = 0;
        m_stamp = 1;
    }
    const double m = MarginFor(box);
    const CDRect wide(std::min(box.left, box.right) - m, std::max(box.top, box.bottom) + m,
                      std::max(box.left, box.right) + m, std::min(box.top, box.bottom) - m);
    m_scratch.clear();
    auto offer = [&](uint32_t slot, bool test) {
        const Entry& e = m_entries[slot];
        // A shape is offered once for each of its cells that the box covers, and only the first
        // offer counts.
        if (e.stamp == m_stamp || !e.item.shape)
            return;
        e.stamp = m_stamp;
        // An entry without a usable rectangle skips the test, which is how it gets into every
        // answer.
        if (test && Usable(e.item) && !Meets(e.item.rect, wide))
            return;
        m_scratch.emplace_back(e.item.order, e.item.shape);
    };
    const bool finite = std::isfinite(wide.left) && std::isfinite(wide.right) && std::isfinite(wide.top) &&
                        std::isfinite(wide.bottom);
    const double cols = finite ? std::floor(wide.right / m_cell) - std::floor(wide.left / m_cell) + 1.0 : 0.0;
    const double rows = finite ? std::floor(wide.top / m_cell) - std::floor(wide.bottom / m_cell) + 1.0 : 0.0;
    const double cells = cols * rows;
    if (!finite || cells > kMaxQueryCells || cells > static_cast<double>(m_entries.size())) {
        for (uint32_t slot = 0; slot < m_entries.size(); ++slot)
            offer(slot, true);
    } else {
        const int32_t x0 = CellOf(wide.left), x1 = CellOf(wide.right);
        const int32_t y0 = CellOf(wide.bottom), y1 = CellOf(wide.top);
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y) {
                auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end())
                    continue;
                for (uint32_t slot : it->second)
                    offer(slot, true);
            }
        // No cell refers to these slots, so the grid walk alone would miss them.
        for (uint32_t slot : m_wide)
            offer(slot, true);
    }
    // Cells are walked column by column, so the order keys must be restored here. Shapes with
    // equal keys come out in no fixed order.
    std::sort(m_scratch.begin(), m_scratch.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(m_scratch.size());
    for (const auto& [order, shape] : m_scratch)
        out.push_back(shape);
}
