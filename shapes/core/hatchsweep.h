#pragma once
// The pieces of a hatch-filled path that each line of a hatch family meets. Each piece's extent
// covers a run of consecutive lines; the sweep hands a line only the pieces whose run holds it,
// so an outline with thousands of holes costs its lines plus its pieces (times a log), not its
// lines times its pieces. The crossings come in the path's own order, as the path gives them.
#include <cstddef>
#include <functional>
#include <queue>
#include <set>
#include <utility>
#include <vector>

class CShape;
class CIntersectParams;
class CDPointTypeListD;
struct HatchFamily;

class CHatchSweep {
public:
    CHatchSweep(CShape& shape, const HatchFamily& family);
    // Only a path is swept; any other shape is cut by each line whole.
    bool IsSwept() const { return m_swept; }
    // The work of the family's lines: a line each, and a piece once for every line it is asked
    // against. For a shape that is not swept, each line against every piece.
    double Work() const { return m_work; }
    // The crossings of line `index` (asked 0, 1, 2 ... in turn), appended in the path's order.
    int Cut(long long index, CShape* cutting, CDPointTypeListD* crossings, CIntersectParams* filter);

private:
    struct Reach {
        long long first = 0;
        long long last = -1;
    };
    Reach LinesMeeting(const CShape& piece, const HatchFamily& family, long long count) const;

    CShape& m_shape;
    bool m_swept = false;
    double m_work = 0.0;
    std::vector<CShape*> m_pieces;
    std::vector<Reach> m_reach;
    // The pieces by their first line, the next to join, and those in play by path order.
    std::vector<std::size_t> m_byFirst;
    std::size_t m_nextToJoin = 0;
    std::set<std::size_t> m_active;
    std::priority_queue<std::pair<long long, std::size_t>, std::vector<std::pair<long long, std::size_t>>,
                        std::greater<>>
        m_leaving;
};
