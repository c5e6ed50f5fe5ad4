#pragma once
// The joining lines an effect's image already holds, found by their ends: an outline with many
// joins adds each one once without comparing it with every shape of the list before it.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "foundation/dpoint.h"
#include "shapes/core/shapeconst.h"

class CLine;
class CPerspTarget;
class CShape;

class CPerspJoinSet {
public:
    // Takes in the lines the target's joining-line list holds now. Until the set goes, that list
    // changes only through Add.
    explicit CPerspJoinSet(CPerspTarget& target);
    CPerspJoinSet(const CPerspJoinSet&) = delete;
    CPerspJoinSet& operator=(const CPerspJoinSet&) = delete;

    // As AddPerspJoin: the line a-b unless an equal line is there already; FALSE with *failed
    // set when it could not be made.
    BOOL Add(const CDPoint& a, const CDPoint& b, int layerId, int* failed);

private:
    // Both ends of a line in cells wider than the tolerance two points are equal within, so an
    // equal line lies in the cells next to a line's own.
    using Key = std::array<std::int64_t, 4>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    void Insert(const CShape* shape);
    bool Holds(const CLine& line) const;

    CPerspTarget& m_target;
    std::unordered_multimap<Key, const CShape*, KeyHash> m_lines;
};
