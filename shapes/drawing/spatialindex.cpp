#include "shapes/drawing/spatialindex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace {
// Cell coordinates stay well inside 32 bits whatever the drawing's coordinates.
constexpr double kCellLimit = 1073741824.0;   // 2^30
// A query box over more cells than this, or than there are entries, scans the entries instead.
constexpr double kMaxQueryCells = 4096.0;
// How many rectangles the cell size is taken from.
constexpr size_t kSizeSamples = 4096;
// The packed grid spans the middle of the drawing (where the cell size was judged) grown by
// this share of its spread on every side: at most about (1 + 2 * share)^2 cells per shape.
constexpr double kPackedMargin = 0.5;
constexpr double kMaxPackedCellsPerEntry = 4.0;

// Callers test with tolerances of their own (about 1e-6): the margin keeps every shape that
// such a test could still accept.
double MarginFor(const CDRect& box)
{
    const double magnitude =
        std::max({std::fabs(box.left), std::fabs(box.right), std::fabs(box.top), std::fabs(box.bottom)});
    return 1e-5 + magnitude * 1e-9;
}

// Single precision at or below (Down) or at or above the value.
float Down(double v)
{
    if (v > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float Up(double v) { return -Down(-v); }
}  // namespace

bool CSpatialIndex::Usable(const Item& item)
{
    const CDRect& r = item.rect;
    if (!item.bounded || r.IsNull())
        return false;
    if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) || !std::isfinite(r.bottom))
        return false;
    return r.left <= r.right && r.bottom <= r.top;
}

CSpatialIndex::Entry CSpatialIndex::EntryOf(const Item& item)
{
    Entry e;
    e.shape = item.shape;
    if (Usable(item)) {
        e.left = Down(item.rect.left);
        e.bottom = Down(item.rect.bottom);
        e.right = Up(item.rect.right);
        e.top = Up(item.rect.top);
    } else {
        e.left = e.bottom = e.right = e.top = std::numeric_limits<float>::quiet_NaN();
    }
    return e;
}

int32_t CSpatialIndex::CellOf(double v) const
{
    const double c = std::floor(v * m_perCell);
    if (std::isnan(c))
        return 0;
    return static_cast<int32_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

CSpatialIndex::CellRange CSpatialIndex::CellsOf(const Entry& e) const
{
    return CellRange{CellOf(e.left), CellOf(e.bottom), CellOf(e.right), CellOf(e.top)};
}

namespace {
bool FitsGrid(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const double cells = (static_cast<double>(x1) - x0 + 1.0) * (static_cast<double>(y1) - y0 + 1.0);
    return cells <= CSpatialIndex::kMaxCellsPerEntry;
}
}  // namespace

void CSpatialIndex::Clear()
{
    m_entries.clear();
    m_orders.clear();
    m_free.clear();
    m_count = 0;
    m_builtCount = 0;
    m_packedX = m_packedY = m_packedCols = m_packedRows = 0;
    m_packedStart.clear();
    m_packedSlots.clear();
    m_occupiedCells = 0;
    m_cells.clear();
    m_wide.clear();
    m_addedSlots.clear();
    m_builtSlots.clear();
    m_builtSlotsMade = false;
}

void CSpatialIndex::SetOrder(uint32_t slot, double order)
{
    if (m_orders.empty() && order == static_cast<double>(slot))
        return;
    const size_t held = m_orders.size();
    if (held < m_entries.size()) {
        m_orders.resize(m_entries.size());
        for (size_t i = held; i < m_orders.size(); ++i)
            m_orders[i] = static_cast<double>(i);
    }
    m_orders[slot] = order;
}

void CSpatialIndex::Build(std::vector<Item> items)
{
    BeginBuild(items.size());
    for (const Item& item : items)
        AddBuilt(item);
    items = {};
    FinishBuild();
}

void CSpatialIndex::BeginBuild(size_t expected)
{
    Clear();
    m_entries.reserve(expected);
    m_buildLow[0] = m_buildLow[1] = std::numeric_limits<float>::infinity();
    m_buildHigh[0] = m_buildHigh[1] = -std::numeric_limits<float>::infinity();
}

void CSpatialIndex::AddBuilt(const Item& item)
{
    if (!item.shape)
        return;
    const auto slot = static_cast<uint32_t>(m_entries.size());
    const Entry& e = m_entries.emplace_back(EntryOf(item));
    SetOrder(slot, item.order);
    if (Usable(e)) {
        m_buildLow[0] = std::min(m_buildLow[0], e.left);
        m_buildLow[1] = std::min(m_buildLow[1], e.bottom);
        m_buildHigh[0] = std::max(m_buildHigh[0], e.right);
        m_buildHigh[1] = std::max(m_buildHigh[1], e.top);
    }
}

void CSpatialIndex::FinishBuild()
{
    m_count = m_entries.size();
    m_builtCount = static_cast<uint32_t>(m_entries.size());
    // The cell size: about twice the typical rectangle, so that most entries sit in one to
    // four cells, but no finer than the spread of the drawing allows for its count.
    // Both measures come from samples and ignore the extremes, so that a few endless
    // construction lines or far-off shapes do not coarsen the grid for the rest.
    std::vector<double> sizes, xs, ys;
    const size_t stride = std::max<size_t>(1, m_entries.size() / kSizeSamples);
    for (size_t i = 0; i < m_entries.size(); i += stride) {
        const Entry& e = m_entries[i];
        if (!Usable(e))
            continue;
        const double l = e.left, r = e.right, b = e.bottom, t = e.top;
        sizes.push_back(std::max(r - l, t - b));
        xs.push_back((l + r) * 0.5);
        ys.push_back((b + t) * 0.5);
    }
    auto quantile = [](std::vector<double>& v, double q) {
        auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), at, v.end());
        return *at;
    };
    double cell = 0.0;
    double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    if (!sizes.empty()) {
        const double typical = quantile(sizes, 0.5);
        xLow = quantile(xs, 0.05);
        xHigh = quantile(xs, 0.95);
        yLow = quantile(ys, 0.05);
        yHigh = quantile(ys, 0.95);
        const double spread = std::max(xHigh - xLow, yHigh - yLow);
        const double perShape = spread / std::sqrt(static_cast<double>(m_entries.size()));
        cell = std::max(2.0 * typical, perShape);
    }
    m_cell = cell > 0.0 && std::isfinite(cell) && std::isfinite(1.0 / cell) ? cell : 1.0;
    m_perCell = 1.0 / m_cell;
    if (!(m_buildLow[0] <= m_buildHigh[0]))
        return;   // nothing with a rectangle

    // The packed grid covers the middle of the drawing (no further than its shapes reach); a
    // shape reaching beyond it is filed in the loose cells instead.
    const double spreadX = xHigh - xLow, spreadY = yHigh - yLow;
    m_packedX = std::max(CellOf(m_buildLow[0]), CellOf(xLow - kPackedMargin * spreadX));
    m_packedY = std::max(CellOf(m_buildLow[1]), CellOf(yLow - kPackedMargin * spreadY));
    const int32_t lastX = std::min(CellOf(m_buildHigh[0]), CellOf(xHigh + kPackedMargin * spreadX));
    const int32_t lastY = std::min(CellOf(m_buildHigh[1]), CellOf(yHigh + kPackedMargin * spreadY));
    const int64_t cols = std::max<int64_t>(0, int64_t{lastX} - m_packedX + 1);
    const int64_t rows = std::max<int64_t>(0, int64_t{lastY} - m_packedY + 1);
    // Spreads the samples could not judge (all in one spot, or beyond measure) get no packed
    // grid rather than a huge one.
    const double limit = kMaxPackedCellsPerEntry * static_cast<double>(m_entries.size()) + kMaxQueryCells;
    if (static_cast<double>(cols) * static_cast<double>(rows) <= limit) {
        m_packedCols = static_cast<int32_t>(cols);
        m_packedRows = static_cast<int32_t>(rows);
    }
    const size_t packedCells = static_cast<size_t>(m_packedCols) * static_cast<size_t>(m_packedRows);
    auto cellIndex = [&](int32_t x, int32_t y) {
        return static_cast<size_t>(y - m_packedY) * static_cast<size_t>(m_packedCols) + static_cast<size_t>(x - m_packedX);
    };
    // Counted, then filed: each packed cell becomes one run of the slot array. The counts go
    // two places on, so that filing moves each start to its cell's end, the next one's start.
    m_packedStart.assign(packedCells + 2, 0);
    for (uint32_t slot = 0; slot < m_entries.size(); ++slot) {
        const Entry& e = m_entries[slot];
        const CellRange r = Usable(e) ? CellsOf(e) : CellRange{};
        if (!Usable(e) || !FitsGrid(r.x0, r.y0, r.x1, r.y1)) {
            m_wide.push_back(slot);
        } else if (Packed(r.x0, r.y0) && Packed(r.x1, r.y1)) {
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x)
                    ++m_packedStart[cellIndex(x, y) + 2];
        } else {
            PlaceLoose(slot);
        }
    }
    for (size_t i = 2; i < m_packedStart.size(); ++i) {
        m_occupiedCells += m_packedStart[i] != 0;
        m_packedStart[i] += m_packedStart[i - 1];
    }
    m_packedSlots.resize(m_packedStart.back());
    for (uint32_t slot = 0; slot < m_entries.size(); ++slot) {
        const Entry& e = m_entries[slot];
        if (!Usable(e))
            continue;
        const CellRange r = CellsOf(e);
        if (!FitsGrid(r.x0, r.y0, r.x1, r.y1) || !Packed(r.x0, r.y0) || !Packed(r.x1, r.y1))
            continue;
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x)
                m_packedSlots[m_packedStart[cellIndex(x, y) + 1]++] = slot;
    }
    m_packedStart.pop_back();
}

CSpatialIndex::Placement CSpatialIndex::PlacementOf(uint32_t slot) const
{
    const Entry& e = m_entries[slot];
    if (!Usable(e))
        return kWide;
    const CellRange r = CellsOf(e);
    if (!FitsGrid(r.x0, r.y0, r.x1, r.y1))
        return kWide;
    // Entries of the build inside the packed grid are filed there; those inserted since, and
    // those reaching beyond it, in the loose cells.
    if (slot < m_builtCount && Packed(r.x0, r.y0) && Packed(r.x1, r.y1) &&
        (m_addedSlots.empty() || !m_addedSlots.contains(e.shape)))
        return kPacked;
    return kLoose;
}

void CSpatialIndex::PlaceLoose(uint32_t slot)
{
    const CellRange r = CellsOf(m_entries[slot]);
    for (int32_t x = r.x0; x <= r.x1; ++x)
        for (int32_t y = r.y0; y <= r.y1; ++y) {
            std::vector<uint32_t>& cell = m_cells[Key(x, y)];
            m_occupiedCells += cell.empty();
            cell.push_back(slot);
        }
}

void CSpatialIndex::Unplace(uint32_t slot)
{
    auto drop = [slot](std::vector<uint32_t>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    const Placement placement = PlacementOf(slot);
    if (placement == kWide) {
        drop(m_wide);
        return;
    }
    if (placement != kLoose)
        return;   // the packed cells keep listing the slot
    const CellRange r = CellsOf(m_entries[slot]);
    for (int32_t x = r.x0; x <= r.x1; ++x)
        for (int32_t y = r.y0; y <= r.y1; ++y) {
            auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end())
                continue;
            drop(it->second);
            if (it->second.empty()) {
                m_cells.erase(it);
                --m_occupiedCells;
            }
        }
}

uint32_t CSpatialIndex::SlotOf(const CShape* shape) const
{
    if (!shape)
        return kNoSlot;
    if (auto it = m_addedSlots.find(shape); it != m_addedSlots.end())
        return it->second;
    if (!m_builtSlotsMade) {
        m_builtSlots.clear();
        m_builtSlots.reserve(m_builtCount);
        for (uint32_t slot = 0; slot < m_builtCount; ++slot)
            if (m_entries[slot].shape)
                m_builtSlots.emplace_back(m_entries[slot].shape, slot);
        std::sort(m_builtSlots.begin(), m_builtSlots.end(), [](const auto& a, const auto& b) {
            return std::less<const CShape*>()(a.first, b.first);
        });
        m_builtSlotsMade = true;
    }
    // A slot of the build may since have been given up, or given to another shape.
    auto it = std::lower_bound(m_builtSlots.begin(), m_builtSlots.end(), shape, [](const auto& a, const CShape* s) {
        return std::less<const CShape*>()(a.first, s);
    });
    for (; it != m_builtSlots.end() && it->first == shape; ++it)
        if (m_entries[it->second].shape == shape)
            return it->second;
    return kNoSlot;
}

void CSpatialIndex::Insert(const Item& item)
{
    if (!item.shape)
        return;
    Remove(item.shape);
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_entries.size());
        m_entries.emplace_back();
    }
    m_entries[slot] = EntryOf(item);
    SetOrder(slot, item.order);
    m_addedSlots[item.shape] = slot;
    ++m_count;
    if (PlacementOf(slot) == kWide)
        m_wide.push_back(slot);
    else
        PlaceLoose(slot);
}

bool CSpatialIndex::Remove(const CShape* shape)
{
    const uint32_t slot = SlotOf(shape);
    if (slot == kNoSlot)
        return false;
    Unplace(slot);
    m_entries[slot].shape = nullptr;
    m_free.push_back(slot);
    m_addedSlots.erase(shape);
    --m_count;
    return true;
}

bool CSpatialIndex::OrderOf(const CShape* shape, double* order) const
{
    const uint32_t slot = SlotOf(shape);
    if (slot == kNoSlot)
        return false;
    *order = OrderAt(slot);
    return true;
}

void CSpatialIndex::Query(const CDRect& box, std::vector<CShape*>& out) const
{
    QueryNarrow(box, -1.0, out);
}

bool CSpatialIndex::QueryNarrow(const CDRect& box, double share, std::vector<CShape*>& out) const
{
    out.clear();
    const double m = MarginFor(box);
    const double left = std::min(box.left, box.right) - m, right = std::max(box.left, box.right) + m;
    const double bottom = std::min(box.top, box.bottom) - m, top = std::max(box.top, box.bottom) + m;
    m_scratch.clear();
    // An entry over several cells is offered once from each: the sort brings the copies
    // together and they are dropped.
    auto offer = [&](uint32_t slot) {
        const Entry& e = m_entries[slot];
        if (!e.shape || e.left > right || e.right < left || e.bottom > top || e.top < bottom)
            return;
        m_scratch.emplace_back(OrderAt(slot), e.shape);
    };
    const bool finite = std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom);
    const double cols = finite ? std::floor(right * m_perCell) - std::floor(left * m_perCell) + 1.0 : 0.0;
    const double rows = finite ? std::floor(top * m_perCell) - std::floor(bottom * m_perCell) + 1.0 : 0.0;
    const double cells = cols * rows;
    const bool scan = !finite || cells > kMaxQueryCells || cells > static_cast<double>(m_entries.size());
    if (share >= 0.0 && (scan || cells > share * static_cast<double>(m_occupiedCells)))
        return false;
    if (scan) {
        for (uint32_t slot = 0; slot < m_entries.size(); ++slot)
            offer(slot);
    } else {
        const int32_t x0 = CellOf(left), x1 = CellOf(right);
        const int32_t y0 = CellOf(bottom), y1 = CellOf(top);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                if (Packed(x, y)) {
                    const size_t i = static_cast<size_t>(y - m_packedY) * static_cast<size_t>(m_packedCols) +
                                     static_cast<size_t>(x - m_packedX);
                    for (uint32_t k = m_packedStart[i]; k < m_packedStart[i + 1]; ++k)
                        offer(m_packedSlots[k]);
                }
                if (m_cells.empty())
                    continue;
                auto it = m_cells.find(Key(x, y));
                if (it == m_cells.end())
                    continue;
                for (uint32_t slot : it->second)
                    offer(slot);
            }
        for (uint32_t slot : m_wide)
            offer(slot);
    }
    std::sort(m_scratch.begin(), m_scratch.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && std::less<const CShape*>()(a.second, b.second));
    });
    m_scratch.erase(std::unique(m_scratch.begin(), m_scratch.end()), m_scratch.end());
    out.reserve(m_scratch.size());
    for (const auto& [order, shape] : m_scratch)
        out.push_back(shape);
    return true;
}
