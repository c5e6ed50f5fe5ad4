#include "shapes/lines/perspjoinset.h"

#include <algorithm>
#include <cmath>

#include "foundation/geomconst.h"
#include "shapes/core/persptarget.h"
#include "shapes/lines/line.h"

namespace {

// Eight tolerances to a cell: a point's tolerance reaches into a second cell along an axis
// only a quarter of the time, so a look-up seldom visits more than a few cells.
constexpr double kCellSize = 8.0 * kGeomTolerance;
// Cells far out are merged, which keeps them in range and costs only comparisons.
constexpr double kCellLimit = 4.0e18;

std::int64_t CellOf(double v)
{
    return static_cast<std::int64_t>(std::clamp(std::floor(v / kCellSize), -kCellLimit, kCellLimit));
}

// Coordinates of a line as IsSameAs compares them. A line with one that is not finite equals no
// other line, so it is neither filed nor looked for.
bool Ends(const CLine& line, std::array<double, 4>& out)
{
    const CDPoint s = line.Start();
    const CDPoint e = line.End();
    out = {s.x, s.y, e.x, e.y};
    return std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

std::size_t CPerspJoinSet::KeyHash::operator()(const Key& key) const
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::int64_t k : key) {
        h ^= static_cast<std::uint64_t>(k);
        h *= 0x100000001b3ULL;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

CPerspJoinSet::CPerspJoinSet(CPerspTarget& target) : m_target(target)
{
    const CShapeList& faces = target.Images(kPerspFrontFaces);
    for (POSITION pos = faces.GetHeadPosition(); pos;)
        Insert(faces.GetNextShape(pos));
}

void CPerspJoinSet::Insert(const CShape* shape)
{
    const auto* line = dynamic_cast<const CLine*>(shape);
    std::array<double, 4> v;
    if (!line || !Ends(*line, v))
        return;
    m_lines.emplace(Key{CellOf(v[0]), CellOf(v[1]), CellOf(v[2]), CellOf(v[3])}, shape);
}

bool CPerspJoinSet::Holds(const CLine& line) const
{
    std::array<double, 4> v;
    if (!Ends(line, v))
        return false;
    // A coordinate within the tolerance of v lies between the cells of v less and v plus the
    // tolerance, as rounding never carries a value past a neighbour it does not reach.
    Key lo;
    Key hi;
    for (std::size_t i = 0; i < v.size(); ++i) {
        lo[i] = CellOf(v[i] - kGeomTolerance);
        hi[i] = CellOf(v[i] + kGeomTolerance);
    }
    Key key;
    for (key[0] = lo[0]; key[0] <= hi[0]; ++key[0])
        for (key[1] = lo[1]; key[1] <= hi[1]; ++key[1])
            for (key[2] = lo[2]; key[2] <= hi[2]; ++key[2])
                for (key[3] = lo[3]; key[3] <= hi[3]; ++key[3]) {
                    const auto [first, last] = m_lines.equal_range(key);
                    for (auto it = first; it != last; ++it)
                        if (line.IsSameAs(it->second, 0))
                            return true;
                }
    return false;
}

BOOL CPerspJoinSet::Add(const CDPoint& a, const CDPoint& b, int layerId, int* failed)
{
    int localFailed = 0;
    int* fail = failed ? failed : &localFailed;
    *fail = 0;
    const CLine join(a, b, &m_target.GetPen(), nullptr, layerId);
    if (Holds(join))
        return TRUE;
    CShapeList& faces = m_target.Images(kPerspFrontFaces);
    if (!faces.AddCloneTail(&join)) {
        *fail = 1;
        return FALSE;
    }
    Insert(faces.GetLastShape());
    return TRUE;
}
