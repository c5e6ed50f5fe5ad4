#include "shapes/compound/contour_nesting.h"

#include <algorithm>

namespace contour {

namespace {

bool IsClosedChain(const std::vector<Elem>& chain)
{
    return !chain.empty() && chain.front().a.x == chain.back().b.x && chain.front().a.y == chain.back().b.y;
}

} // namespace

Nesting::Nesting(const std::vector<std::vector<Elem>>& chains)
{
    m_fields.reserve(chains.size());
    m_extents.reserve(chains.size());
    m_empty.reserve(chains.size());
    for (const auto& chain : chains) {
        m_fields.push_back(std::make_unique<Field>(chain));
        m_extents.push_back(m_fields.back()->Extent());
        m_empty.push_back(chain.empty() ? 1 : 0);
    }
    // A closed chain winds only round points inside its extent. An open one counts crossings of the
    // ray towards +x, so it can answer anywhere left of its extent: its box in the grid reaches back
    // to the left edge of everything.
    double left = 0.0;
    bool any = false;
    for (std::size_t i = 0; i < chains.size(); ++i)
        if (!m_empty[i]) {
            left = any ? std::min(left, m_extents[i].x0) : m_extents[i].x0;
            any = true;
        }
    std::vector<Box> reach = m_extents;
    for (std::size_t i = 0; i < chains.size(); ++i)
        if (!m_empty[i] && !IsClosedChain(chains[i]))
            reach[i].x0 = left;
    m_grid.Build(reach);
}

Nesting::~Nesting() = default;

int Nesting::Winding(std::size_t chain, const Pt& p) const
{
    return m_empty[chain] ? 0 : m_fields[chain]->Winding(p);
}

int Nesting::CountAround(const Pt& p, std::size_t self) const
{
    int count = 0;
    m_grid.Query({p.x, p.y, p.x, p.y}, [&](int id) {
        const auto j = static_cast<std::size_t>(id);
        if (j != self && Winding(j, p) != 0)
            ++count;
    });
    return count;
}

std::size_t Nesting::FirstAround(const Pt& p, std::size_t self) const
{
    std::size_t found = kNone;
    m_grid.Query({p.x, p.y, p.x, p.y}, [&](int id) {
        const auto j = static_cast<std::size_t>(id);
        if (found == kNone && j != self && Winding(j, p) != 0)
            found = j;
    });
    return found;
}

} // namespace contour
