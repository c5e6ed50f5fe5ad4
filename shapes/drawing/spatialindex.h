#pragma once
// A uniform grid over the rectangles of shapes, so that a search around the cursor asks only
// the shapes near it instead of walking the whole drawing. The index answers with a superset:
// every shape whose rectangle meets the query box (edges included, with a small margin), and
// every shape that has no usable rectangle. Callers still apply their own exact tests, so the
// answers stay those of a full walk.
//
// Each entry carries an order key; candidates come back sorted by it, so a caller that keys
// entries by drawing order walks them in drawing order and ties fall as in a full walk.
//
// A build files its entries in one pass into a packed grid (each cell a run of one array);
// entries inserted later, and those outside the packed grid, go into cells of their own.
#include <cstdint>
#include <unordered_map>
#include <utility>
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
    void Build(std::vector<Item> items);
    // The same in one pass over the shapes without a list of items: BeginBuild, AddBuilt for
    // each in turn, then FinishBuild.
    void BeginBuild(size_t expected);
    void AddBuilt(const Item& item);
    void FinishBuild();
    void Clear();
    // A shape already held is moved to its new rectangle and order.
    void Insert(const Item& item);
    bool Remove(const CShape* shape);
    bool Contains(const CShape* shape) const { return SlotOf(shape) != kNoSlot; }
    // The order key of a held shape; false when it is not held.
    bool OrderOf(const CShape* shape, double* order) const;
    size_t Size() const { return m_count; }
    // How many entries sit outside the grid (no rectangle, or too large for it).
    size_t WideCount() const { return m_wide.size(); }
    double CellSize() const { return m_cell; }

    // The candidates for a box, in ascending order key; out is replaced.
    void Query(const CDRect& box, std::vector<CShape*>& out) const;
    // The same, but only for a box over a small part of the grid (at most the given share of
    // its entries' cells); false, with out emptied, when a walk over every entry would cost
    // no more.
    bool QueryNarrow(const CDRect& box, double share, std::vector<CShape*>& out) const;

    // Rectangles that would cover more cells than this are kept in the wide list.
    static constexpr int kMaxCellsPerEntry = 64;

private:
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    enum Placement : uint8_t { kWide, kPacked, kLoose };
    // An entry's rectangle is kept in single precision, rounded outwards (the answer stays a
    // superset at half the size), and is not a number where the entry has no usable one, so
    // that it meets every box. Its order key is its slot until an entry is given another.
    struct Entry {
        CShape* shape = nullptr;
        float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    };
    struct CellRange {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static uint64_t Key(int32_t x, int32_t y)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    static bool Usable(const Item& item);
    static bool Usable(const Entry& e) { return e.left == e.left; }
    static Entry EntryOf(const Item& item);
    int32_t CellOf(double v) const;
    CellRange CellsOf(const Entry& e) const;
    bool Packed(int32_t x, int32_t y) const
    {
        return x >= m_packedX && y >= m_packedY && int64_t{x} - m_packedX < m_packedCols &&
               int64_t{y} - m_packedY < m_packedRows;
    }
    Placement PlacementOf(uint32_t slot) const;
    double OrderAt(uint32_t slot) const
    {
        return slot < m_orders.size() ? m_orders[slot] : static_cast<double>(slot);
    }
    void SetOrder(uint32_t slot, double order);
    void PlaceLoose(uint32_t slot);
    void Unplace(uint32_t slot);
    uint32_t SlotOf(const CShape* shape) const;

    double m_cell = 1.0;
    double m_perCell = 1.0;
    // How far the usable rectangles of a build reach (x, y).
    float m_buildLow[2] = {0.0f, 0.0f};
    float m_buildHigh[2] = {0.0f, 0.0f};
    std::vector<Entry> m_entries;
    std::vector<double> m_orders;   // empty while every order key is its slot
    std::vector<uint32_t> m_free;
    size_t m_count = 0;
    uint32_t m_builtCount = 0;      // slots made by the last build
    // The packed grid of the last build: cell (x, y) holds m_packedSlots[m_packedStart[i] ..
    // m_packedStart[i + 1]) with i = (y - m_packedY) * m_packedCols + (x - m_packedX). Removed
    // entries stay listed there; a slot given again is tested by its new rectangle.
    int32_t m_packedX = 0, m_packedY = 0, m_packedCols = 0, m_packedRows = 0;
    std::vector<uint32_t> m_packedStart;
    std::vector<uint32_t> m_packedSlots;
    size_t m_occupiedCells = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_wide;
    // Shape to slot: those inserted since the build in a map, those of the build in a list
    // made and sorted when first asked, so that a build makes neither.
    std::unordered_map<const CShape*, uint32_t> m_addedSlots;
    mutable std::vector<std::pair<const CShape*, uint32_t>> m_builtSlots;
    mutable bool m_builtSlotsMade = false;
    mutable std::vector<std::pair<double, CShape*>> m_scratch;
};
