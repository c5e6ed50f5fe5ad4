#pragma once
// Points filed in square cells twice as wide as the geometric tolerance: the points equal to a
// given one (within the tolerance on each axis, as CDPoint::Equals) lie in its cell or the eight
// round it, so a search for them looks at those cells, not at every point. Chaining thousands of
// segments end to start then costs about as many lookups as there are segments.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/dpoint.h"
#include "foundation/geomconst.h"

class CPointBins {
public:
    // Files the id under the point. A point too far out for a cell of its own (or not a number)
    // leaves the bins incomplete: they can no longer answer for every point, and the caller
    // searches the slow way.
    void Add(const CDPoint& p, std::size_t id)
    {
        Key k;
        if (!KeyOf(p, &k)) {
            m_complete = false;
            return;
        }
        m_cells[k].push_back(id);
    }
    // Takes the id out from under the point it was filed with.
    void Remove(const CDPoint& p, std::size_t id)
    {
        Key k;
        if (!KeyOf(p, &k))
            return;
        const auto cell = m_cells.find(k);
        if (cell == m_cells.end())
            return;
        auto& ids = cell->second;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) {
                ids[i] = ids.back();
                ids.pop_back();
                break;
            }
    }
    bool Complete() const { return m_complete; }
    // Calls f(id) for every id filed near p: all those whose point equals p, and perhaps others.
    template <typename F>
    void ForEachNear(const CDPoint& p, F f) const
    {
        Key k;
        // A point too far out to file equals none of the filed ones, which all lie within reach.
        if (!KeyOf(p, &k))
            return;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                const auto cell = m_cells.find(Key{k.x + dx, k.y + dy});
                if (cell != m_cells.end())
                    for (std::size_t id : cell->second)
                        f(id);
            }
    }

private:
    struct Key {
        std::int64_t x = 0, y = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            // Unsigned, so that the mixing wraps instead of overflowing.
            const std::uint64_t mixed = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(k.y);
            return std::hash<std::uint64_t>()(mixed);
        }
    };
    // Beyond this many cells from the origin the division's rounding could put two equal points
    // more than a cell apart.
    static constexpr double kCellLimit = 1e15;
    static constexpr double kCell = 2.0 * kGeomTolerance;
    static bool KeyOf(const CDPoint& p, Key* k)
    {
        const double fx = std::floor(p.x / kCell), fy = std::floor(p.y / kCell);
        if (!(std::fabs(fx) < kCellLimit) || !(std::fabs(fy) < kCellLimit))
            return false;
        k->x = static_cast<std::int64_t>(fx);
        k->y = static_cast<std::int64_t>(fy);
        return true;
    }

    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> m_cells;
    bool m_complete = true;
};
