#pragma once
// Which chains of a set wind round a point. Deciding the side of every run, or whether a loop is a
// hole, asks this of each chain against all the others: each chain's field is built once, and a grid
// of the chains' extents hands a query only the chains that can answer other than zero, so that a
// drawing of many outlines costs about n log n, not n squared.
#include <cstddef>
#include <memory>
#include <vector>

#include "shapes/compound/contour_geom.h"

namespace contour {

class Nesting {
public:
    // The chains must outlive the index and stay where they are.
    explicit Nesting(const std::vector<std::vector<Elem>>& chains);
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    // The chain's winding number about p (zero for an empty chain).
    int Winding(std::size_t chain, const Pt& p) const;
    // How many chains other than `self` wind round p; `self` may be past the end to count them all.
    int CountAround(const Pt& p, std::size_t self) const;
    bool AnyAround(const Pt& p, std::size_t self) const { return FirstAround(p, self) != kNone; }
    // Calls f(index) for each chain other than `self` whose extent meets the box.
    template <typename F>
    void ForEachMeeting(const Box& box, std::size_t self, F f) const
    {
        m_grid.Query(box, [&](int id) {
            const auto j = static_cast<std::size_t>(id);
            if (j != self && !m_empty[j] && m_extents[j].Overlaps(box, 0.0))
                f(j);
        });
    }
    const Box& Extent(std::size_t chain) const { return m_extents[chain]; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t FirstAround(const Pt& p, std::size_t self) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Box> m_extents;
    std::vector<char> m_empty;
    Grid m_grid;
};

} // namespace contour
