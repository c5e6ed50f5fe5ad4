#pragma once
// A uniform grid over the rectangles of shapes, so that a search around the cursor asks only
// the shapes near it instead of walking the whole drawing. The index answers with a superset:
// every shape whose rectangle meets the query box (edges included, with a small margin), and
// every shape that has no usable rectangle. Callers still apply their own exact tests, so the
// answers stay those of a full walk.
//
// Each entry carries an order key; candidates come back sorted by it, so a caller that keys
// entries by drawing order walks them in drawing order and ties fall as in a full walk.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/drect.h"

class CShape;

class CSpatialIndex {
public:
    struct Item {
        CShape* shape = nullptr;
        CDRect rect;
        bool bounded = true;   // false: returned by every query
        double order = 0.0;
    };

    CSpatialIndex() = default;
    CSpatialIndex(const CSpatialIndex&) = delete;
    CSpatialIndex& operator=(const CSpatialIndex&) = delete;

    // Replaces the contents; the cell size is chosen from the typical size of the rectangles.
    void Build(const std::vector<Item>& items);
    void Clear();
    // A shape already held is moved to its new rectangle and order.
    void Insert(const Item& item);
    bool Remove(const CShape* shape);
    bool Contains(const CShape* shape) const { return m_slots.count(shape) != 0; }
    // The order key of a held shape; false when it is not held.
    bool OrderOf(const CShape* shape, double* order) const;
    size_t Size() const { return m_slots.size(); }
    // How many entries sit outside the grid (no rectangle, or too large for it).
    size_t WideCount() const { return m_wide.size(); }
    double CellSize() const { return m_cell; }

    // The candidates for a box, in ascending order key; out is replaced.
    void Query(const CDRect& box, std::vector<CShape*>& out) const;

    // Rectangles that would cover more cells than this are kept in the wide list.
    static constexpr int kMaxCellsPerEntry = 64;

private:
    struct Entry {
        Item item;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // covered cells, inclusive
        bool inGrid = false;
        mutable uint32_t stamp = 0;
    };
    static uint64_t Key(int32_t x, int32_t y)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    int32_t CellOf(double v) const;
    void Place(uint32_t slot);
    void Unplace(uint32_t slot);
    static bool Usable(const Item& item);

    double m_cell = 1.0;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_free;
    std::unordered_map<const CShape*, uint32_t> m_slots;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_wide;
    mutable uint32_t m_stamp = 0;
    mutable std::vector<std::pair<double, CShape*>> m_scratch;
};
