#include "shapes/bitmaps/bitmaptracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/kvobject.h"
#include "foundation/stringids.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

namespace {

constexpr int kOutlinePathKind = 0;
constexpr COLORREF kBlackFill = 0;
// Two outlines whose extents come this near are one figure: a region and its holes.
constexpr double kMergeTolerance = 0.5;
// The test point of a border lies this far to the right of its first side, inside its region.
constexpr double kInsideOffset = 0.25;

// Directions of a border walk, clockwise: east, south, west, north (y up). A right turn adds one.
constexpr std::array<int, 4> kStepX{1, 0, -1, 0};
constexpr std::array<int, 4> kStepY{0, -1, 0, 1};
// From a corner point, the cells on the right and the left of the side leaving it in each
// direction. The side of the right cell it runs along has the direction's number (0 upper,
// 1 right, 2 lower, 3 left).
constexpr std::array<int, 4> kRightX{0, -1, -1, 0};
constexpr std::array<int, 4> kRightY{-1, -1, 0, 0};
constexpr std::array<int, 4> kLeftX{0, 0, -1, -1};
constexpr std::array<int, 4> kLeftY{0, -1, -1, 0};
// Where the border along a cell's side starts, from the cell's lower left corner.
constexpr std::array<int, 4> kSideStartX{0, 1, 1, 0};
constexpr std::array<int, 4> kSideStartY{1, 1, 0, 0};
// The neighbour across each side of a cell.
constexpr std::array<int, 4> kAcrossX{0, 1, 0, -1};
constexpr std::array<int, 4> kAcrossY{1, 0, -1, 0};

bool InKeyRange(COLORREF c, COLORREF low, COLORREF high)
{
    return GetRValue(c) >= GetRValue(low) && GetRValue(c) <= GetRValue(high) && GetGValue(c) >= GetGValue(low)
        && GetGValue(c) <= GetGValue(high) && GetBValue(c) >= GetBValue(low) && GetBValue(c) <= GetBValue(high);
}

// Even-odd: inside when the point lies within an odd number of the loops.
bool InsideLoops(const std::vector<CBitmapTracer::Loop>& loops, double px, double py)
{
    bool inside = false;
    for (const CBitmapTracer::Loop& loop : loops) {
        const std::size_t n = loop.xy.size() / 2;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = loop.xy[2 * i], yi = loop.xy[2 * i + 1];
            const double xj = loop.xy[2 * j], yj = loop.xy[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                inside = !inside;
        }
    }
    return inside;
}

// Pixels marked at a time.
constexpr int kMarkBlock = 16;

// The marks of one row: set where the pixel differs from a neighbour across a side or lies on
// the picture's edge.
void MarkBorderRow(const CTracePicture& p, int y, std::uint8_t* marks)
{
    const int w = p.width, h = p.height;
    const COLORREF* row = p.pixels + static_cast<std::size_t>(y) * w;
    if (y == 0 || y == h - 1 || w < 3) {
        std::fill(marks, marks + w, std::uint8_t{1});
        return;
    }
    const COLORREF* above = row - w;
    const COLORREF* below = row + w;
    marks[0] = marks[w - 1] = 1;
    // Bitwise, without early outs, a block at a time into a buffer of its own, so that the
    // compiler can run many pixels at once.
    auto differs = [&](int x) {
        const COLORREF c = row[x];
        return static_cast<std::uint8_t>((row[x - 1] != c) | (row[x + 1] != c) | (above[x] != c) | (below[x] != c));
    };
    int x = 1;
    for (; x + kMarkBlock <= w - 1; x += kMarkBlock) {
        std::array<std::uint8_t, kMarkBlock> block;
        for (int k = 0; k < kMarkBlock; ++k)
            block[static_cast<std::size_t>(k)] = differs(x + k);
        std::copy(block.begin(), block.end(), marks + x);
    }
    for (; x < w - 1; ++x)
        marks[x] = differs(x);
}

// One mark per pixel, for the cells a border can run along, in scan order: rows from the top
// one after another or, by columns, columns from the left.
std::vector<std::uint8_t> BorderCells(const CTracePicture& p, bool byColumns)
{
    const int w = p.width, h = p.height;
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!byColumns) {
        for (int y = 0; y < h; ++y)
            MarkBorderRow(p, y, marks.data() + static_cast<std::size_t>(y) * w);
        return marks;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        MarkBorderRow(p, y, row.data());
        for (int x = 0; x < w; ++x)
            marks[static_cast<std::size_t>(x) * h + y] = row[static_cast<std::size_t>(x)];
    }
    return marks;
}

CTraceCurveSettings CurveSettingsOf(const CVectConvVar& s)
{
    CTraceCurveSettings c;
    c.fine = s.m_flag1 ? TRUE : FALSE;
    c.curves = s.m_unstored ? TRUE : FALSE;
    c.smoothing = s.m_flag5 ? TRUE : FALSE;
    c.nodeReduction = s.m_flag6 ? TRUE : FALSE;
    c.percentage = s.m_value6;
    c.fitting = s.m_flag7 ? TRUE : FALSE;
    c.fittingPercentage = s.m_value7;
    return c;
}

}  // namespace

struct CBitmapTracer::Outline {
    std::vector<Loop> loops;
    std::int32_t left = 0, bottom = 0, right = 0, top = 0;
    // Once built: each border as a path, or what a later stage made of it; the borders are
    // worked on one by one so that no stage joins one border to the next.
    std::vector<std::unique_ptr<CShape>> borders;
    // At the end: the outline as one shape.
    std::unique_ptr<CShape> shape;
};

struct CBitmapTracer::ColourGroup {
    COLORREF colour = 0;
    std::vector<Outline> outlines;
};

CBitmapTracer::CBitmapTracer(const CVectConvVar& settings, CTraceProgress* progress, int abortMode, int* abortFlag)
    : m_settings(settings), m_progress(progress), m_abortMode(abortMode),
      m_abortFlag(abortFlag ? abortFlag : &m_localAbort)
{
}

CBitmapTracer::~CBitmapTracer() = default;

bool CBitmapTracer::Stopped()
{
    if (m_message != 0 || *m_abortFlag)
        return true;
    if (m_abortMode != 0)
        PollAbort(m_abortMode, m_abortFlag);
    if (!*m_abortFlag && m_progress && m_progress->AbortRequested())
        *m_abortFlag = 1;
    return *m_abortFlag != 0;
}

void CBitmapTracer::Prompt(int stageId, int colourNumber)
{
    if (m_progress)
        m_progress->ShowColourPrompt(stageId, colourNumber);
}

CShape* CBitmapTracer::Trace(const CTracePicture& picture, int* message)
{
    int local = 0;
    if (!message)
        message = &local;
    *message = 0;
    if (m_abortMode != 0 && *m_abortFlag)
        return nullptr;
    *m_abortFlag = 0;
    m_message = 0;
    m_groups.clear();
    CShape* result = nullptr;
    try {
        if (m_progress)
            m_progress->ShowPrompt(traceprompt::kStage1);
        if (TraceBorders(picture)) {
            if (m_settings.m_flag2)
                RemoveNoise();
            MergeOverlaps();
            if (m_settings.m_flag4)
                TraceCentreLines();
            if (BuildPaths(picture.layer)) {
                if (m_settings.m_flag1 && !m_settings.m_flag4)
                    ReduceJaggies();
                if (m_settings.m_flag6 || m_settings.m_flag5 || m_settings.m_unstored)
                    FitCurves();
                if (!Stopped())
                    result = UnwrapColourGroups(picture.layer);
            }
        }
    } catch (const std::bad_alloc&) {
        delete result;
        result = nullptr;
        m_message = IDS_CANNOT_CREATE_OBJECT;
    }
    m_groups.clear();
    *message = m_message;
    if (m_message != 0 || *m_abortFlag) {
        delete result;
        return nullptr;
    }
    return result;
}

bool CBitmapTracer::TraceBorders(const CTracePicture& p)
{
    const int w = p.width, h = p.height;
    if (w <= 0 || h <= 0 || !p.pixels)
        return false;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Cells are addressed with y up: cell (cx, cy) is the pixel of row h-1-cy.
    auto colourAt = [&](int cx, int cy) { return p.pixels[static_cast<std::size_t>(h - 1 - cy) * w + cx]; };
    auto inside = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < w && cy < h; };
    auto skipped = [&](COLORREF c) { return p.transparent && InKeyRange(c, p.keyLow, p.keyHigh); };
    std::vector<std::uint8_t> visited(cells, 0);
    std::unordered_map<COLORREF, std::size_t> groupOf;
    // A border has at most one side per cell side, so no walk is longer than this.
    const std::size_t longestWalk = 4 * cells + 4;

    auto keyOf = [&](COLORREF c) { return p.blackAndWhite ? kBlackFill : c; };
    auto groupIndexFor = [&](COLORREF c) {
        auto [it, added] = groupOf.try_emplace(keyOf(c), m_groups.size());
        if (added) {
            m_groups.push_back(std::make_unique<ColourGroup>());
            m_groups.back()->colour = keyOf(c);
        }
        return it->second;
    };
    auto groupFor = [&](COLORREF c) -> ColourGroup& { return *m_groups[groupIndexFor(c)]; };

    auto walk = [&](int cx, int cy, int side, COLORREF c, Loop& loop) {
        auto same = [&](int x, int y) { return inside(x, y) && colourAt(x, y) == c; };
        const int sx = cx + kSideStartX[side], sy = cy + kSideStartY[side];
        int vx = sx, vy = sy, d = side;
        std::int32_t l = sx, r = sx, b = sy, t = sy;
        for (std::size_t steps = 0;; ++steps) {
            if (steps > longestWalk)
                return false;
            const int rx = vx + kRightX[d], ry = vy + kRightY[d];
            visited[static_cast<std::size_t>(ry) * w + rx] |= static_cast<std::uint8_t>(1u << d);
            vx += kStepX[d];
            vy += kStepY[d];
            int next = (d + 3) & 3;
            if (!same(vx + kRightX[d], vy + kRightY[d]))
                next = (d + 1) & 3;
            else if (!same(vx + kLeftX[d], vy + kLeftY[d]))
                next = d;
            if (next != d) {
                loop.xy.push_back(vx);
                loop.xy.push_back(vy);
                l = std::min(l, vx);
                r = std::max(r, vx);
                b = std::min(b, vy);
                t = std::max(t, vy);
            }
            d = next;
            if (vx == sx && vy == sy && d == side)
                break;
        }
        loop.left = l;
        loop.right = r;
        loop.bottom = b;
        loop.top = t;
        return loop.xy.size() >= 8;
    };

    auto visitCell = [&](int x, int y) {
        const int cx = x, cy = h - 1 - y;
        const COLORREF c = colourAt(cx, cy);
        if (skipped(c))
            return true;
        std::uint8_t& done = visited[static_cast<std::size_t>(cy) * w + cx];
        for (int side = 0; side < 4; ++side) {
            if (done & (1u << side))
                continue;
            const int nx = cx + kAcrossX[side], ny = cy + kAcrossY[side];
            if (inside(nx, ny) && colourAt(nx, ny) == c)
                continue;
            Loop loop;
            if (!walk(cx, cy, side, c, loop)) {
                m_message = traceprompt::kOpenPath;
                return false;
            }
            Outline outline;
            outline.left = loop.left;
            outline.right = loop.right;
            outline.bottom = loop.bottom;
            outline.top = loop.top;
            outline.loops.push_back(std::move(loop));
            groupFor(c).outlines.push_back(std::move(outline));
        }
        return true;
    };

    // The longer side is scanned outside, so the outlines come in order along it. Only cells on
    // a border can start a walk; they are marked first, in scan order, so that the scan passes
    // over the inside of regions without looking at their neighbours again.
    const bool byColumns = w > h;
    const int outer = byColumns ? w : h, inner = byColumns ? h : w;
    const std::vector<std::uint8_t> border = BorderCells(p, byColumns);
    const auto lengthOf = static_cast<std::size_t>(inner);
    const auto colourOfCell = [&](std::size_t at) {
        const int i = static_cast<int>(at / lengthOf), j = static_cast<int>(at % lengthOf);
        return byColumns ? colourAt(i, h - 1 - j) : colourAt(j, h - 1 - i);
    };
    // Stage 1: each colour gets its group in the order the scan meets it, and the stretch of the
    // scan that holds its border cells.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t line = 0; line < static_cast<std::size_t>(outer); ++line) {
        for (std::size_t at = line * lengthOf; at < (line + 1) * lengthOf; ++at) {
            if (!border[at] || skipped(colourOfCell(at)))
                continue;
            const std::size_t group = groupIndexFor(colourOfCell(at));
            if (group == spans.size())
                spans.emplace_back(at, at);
            spans[group].second = at;
        }
        if (Stopped())
            return false;
    }
    // Stage 2: colour by colour, the borders are walked from their cells in scan order.
    for (std::size_t group = 0; group < spans.size(); ++group) {
        Prompt(traceprompt::kStage2, static_cast<int>(group) + 1);
        const COLORREF key = m_groups[group]->colour;
        for (std::size_t at = spans[group].first; at <= spans[group].second; ++at) {
            if (border[at] && keyOf(colourOfCell(at)) == key && !skipped(colourOfCell(at))) {
                const int i = static_cast<int>(at / lengthOf), j = static_cast<int>(at % lengthOf);
                if (!(byColumns ? visitCell(i, j) : visitCell(j, i)))
                    return false;
            }
            if (at % lengthOf == lengthOf - 1 && Stopped())
                return false;
        }
        if (Stopped())
            return false;
    }
    return true;
}

void CBitmapTracer::RemoveNoise()
{
    const double size = m_settings.m_value2;
    for (std::size_t g = 0; g < m_groups.size() && !Stopped(); ++g) {
        Prompt(traceprompt::kStage3, static_cast<int>(g) + 1);
        auto& outlines = m_groups[g]->outlines;
        std::erase_if(outlines, [size](const Outline& o) { return o.right - o.left <= size && o.top - o.bottom <= size; });
    }
    // A colour left without outlines is no colour of the result.
    std::erase_if(m_groups, [](const std::unique_ptr<ColourGroup>& g) { return g->outlines.empty(); });
}

namespace {

void Absorb(CBitmapTracer::Outline& into, CBitmapTracer::Outline& other);

// The outlines whose extents meet (within the tolerance) become one, again and again until no
// two extents meet: a region takes in its holes and whatever lies within its extent. Each
// round finds the meeting pairs by a sweep along x, so that many small outlines cost little.
void MergeByExtents(std::vector<CBitmapTracer::Outline>& outlines)
{
    const std::size_t n = outlines.size();
    // Every round merges at least two outlines, so there are fewer rounds than outlines.
    for (std::size_t round = 0; round < n; ++round) {
        std::vector<std::size_t> parent(outlines.size());
        for (std::size_t i = 0; i < parent.size(); ++i)
            parent[i] = i;
        auto root = [&parent](std::size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        std::vector<std::size_t> byLeft(outlines.size());
        for (std::size_t i = 0; i < byLeft.size(); ++i)
            byLeft[i] = i;
        std::sort(byLeft.begin(), byLeft.end(),
                  [&](std::size_t a, std::size_t b) { return outlines[a].left < outlines[b].left; });
        std::vector<std::size_t> active;
        bool merged = false;
        for (std::size_t i : byLeft) {
            const CBitmapTracer::Outline& o = outlines[i];
            std::erase_if(active, [&](std::size_t a) { return outlines[a].right + kMergeTolerance <= o.left; });
            for (std::size_t a : active) {
                const CBitmapTracer::Outline& q = outlines[a];
                if (o.bottom < q.top + kMergeTolerance && o.top > q.bottom - kMergeTolerance) {
                    const std::size_t ra = root(a), ri = root(i);
                    if (ra != ri) {
                        parent[std::max(ra, ri)] = std::min(ra, ri);
                        merged = true;
                    }
                }
            }
            active.push_back(i);
        }
        if (!merged)
            return;
        // Each group goes into its first outline, the others in their order.
        std::vector<bool> keep(outlines.size(), false);
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            const std::size_t r = root(i);
            if (r == i)
                keep[i] = true;
            else
                Absorb(outlines[r], outlines[i]);
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            if (!keep[i])
                continue;
            if (kept != i)
                outlines[kept] = std::move(outlines[i]);
            ++kept;
        }
        outlines.resize(kept);
    }
}

// For centre lines: an outline joins the first earlier one it lies inside.
void MergeByInsidePoint(std::vector<CBitmapTracer::Outline>& outlines)
{
    std::vector<bool> gone(outlines.size(), false);
    for (std::size_t m = 0; m < outlines.size(); ++m) {
        if (gone[m])
            continue;
        for (std::size_t t = m + 1; t < outlines.size(); ++t) {
            if (gone[t])
                continue;
            // A point just inside the other outline's region, beside its first side.
            const CBitmapTracer::Loop& first = outlines[t].loops.front();
            const double x0 = first.xy[0], y0 = first.xy[1], x1 = first.xy[2], y1 = first.xy[3];
            const double len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            const double dx = (x1 - x0) / len, dy = (y1 - y0) / len;
            const double px = (x0 + x1) / 2 + dy * kInsideOffset, py = (y0 + y1) / 2 - dx * kInsideOffset;
            const CBitmapTracer::Outline& into = outlines[m];
            // Outside the extent is outside: only a point within it needs the walk of the borders.
            if (px < into.left || px > into.right || py < into.bottom || py > into.top || !InsideLoops(into.loops, px, py))
                continue;
            Absorb(outlines[m], outlines[t]);
            gone[t] = true;
            t = m;   // the grown outline may now hold outlines passed over
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (gone[i])
            continue;
        if (kept != i)
            outlines[kept] = std::move(outlines[i]);
        ++kept;
    }
    outlines.resize(kept);
}

void Absorb(CBitmapTracer::Outline& into, CBitmapTracer::Outline& other)
{
    for (CBitmapTracer::Loop& loop : other.loops)
        into.loops.push_back(std::move(loop));
    other.loops.clear();
    into.left = std::min(into.left, other.left);
    into.right = std::max(into.right, other.right);
    into.bottom = std::min(into.bottom, other.bottom);
    into.top = std::max(into.top, other.top);
}

}  // namespace

void CBitmapTracer::MergeOverlaps()
{
    const bool byPoint = m_settings.m_flag4 != 0;
    for (std::size_t g = 0; g < m_groups.size() && !Stopped(); ++g) {
        Prompt(traceprompt::kStage4, static_cast<int>(g) + 1);
        if (byPoint)
            MergeByInsidePoint(m_groups[g]->outlines);
        else
            MergeByExtents(m_groups[g]->outlines);
    }
}

namespace {

// The loops as a closed path of straight sides, filled in the colour.
std::unique_ptr<CPath> PathOfLoops(const std::vector<CBitmapTracer::Loop>& loops, COLORREF colour, int layer)
{
    CShapePen pen;
    CShapeBrush brush;
    brush.SetSolidColour(colour);
    CShapeBrush none;
    none.SetNone();
    auto path = std::make_unique<CPath>(&pen, &brush, layer, kOutlinePathKind);
    for (const CBitmapTracer::Loop& loop : loops) {
        const std::size_t n = loop.xy.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            auto line = std::make_unique<CLine>(CDPoint(loop.xy[2 * i], loop.xy[2 * i + 1]),
                                                CDPoint(loop.xy[2 * j], loop.xy[2 * j + 1]), &pen, &none, layer);
            if (!path->AddSegment(line.get(), TRUE))
                throw std::bad_alloc();
            line.release();
        }
    }
    path->Recalc();
    return path;
}

}  // namespace

void CBitmapTracer::TraceCentreLines()
{
    const CTraceCurveSettings curves = CurveSettingsOf(m_settings);
    for (std::size_t g = 0; g < m_groups.size() && !Stopped(); ++g) {
        Prompt(traceprompt::kStage5, static_cast<int>(g) + 1);
        ColourGroup& group = *m_groups[g];
        for (Outline& outline : group.outlines) {
            if (Stopped())
                return;
            std::unique_ptr<CPath> path = PathOfLoops(outline.loops, group.colour, 0);
            int error = 0;
            std::unique_ptr<CShape> line(path->ExtractCentreLine(curves, &error, m_abortMode, m_abortFlag));
            if (error != 0) {
                m_message = error;
                return;
            }
            if (line)
                outline.shape = std::move(line);
        }
    }
}

bool CBitmapTracer::BuildPaths(int layer)
{
    for (auto& group : m_groups) {
        if (Stopped())
            return false;
        for (Outline& outline : group->outlines) {
            if (outline.shape) {
                outline.shape->SetLayer(layer, nullptr);
                continue;
            }
            for (const Loop& loop : outline.loops)
                outline.borders.push_back(PathOfLoops({loop}, group->colour, layer));
        }
    }
    return true;
}

void CBitmapTracer::ReduceJaggies()
{
    CStaircaseSettings steps;
    steps.enabled = TRUE;
    steps.stepLength = m_settings.m_value1;
    steps.force = m_settings.m_flag3 ? TRUE : FALSE;
    for (std::size_t g = 0; g < m_groups.size() && !Stopped(); ++g) {
        Prompt(traceprompt::kStage6, static_cast<int>(g) + 1);
        for (Outline& outline : m_groups[g]->outlines) {
            for (auto& border : outline.borders)
                if (auto* path = dynamic_cast<CPath*>(border.get()))
                    path->CutStaircaseSteps(steps, FALSE, m_abortMode, m_abortFlag);
            if (Stopped())
                return;
        }
    }
}

namespace {

// A fitted border must follow the pixels: one that runs out and straight back again (a spike,
// which a cutter would cut) is fitted again without the curve fitting.
constexpr double kSpikeArm = 3.0;
constexpr double kSpikeCosine = -0.99;
constexpr int kSpikeSteps = 8;

bool TurnsBack(const CPolyCurve& curve)
{
    std::vector<CDPoint> points;
    std::vector<CDPoint> controls;
    const CDPointTypeListD& nodes = curve.Nodes();
    auto check = [&points]() {
        const std::size_t n = points.size();
        if (n < 3)
            return false;
        const CDPoint& a = points[n - 3];
        const CDPoint& b = points[n - 2];
        const CDPoint& c = points[n - 1];
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        return lu > kSpikeArm && lv > kSpikeArm && (ux * vx + uy * vy) / (lu * lv) < kSpikeCosine;
    };
    auto add = [&](const CDPoint& p) {
        if (!points.empty() && points.back().Equals(p))
            return false;
        points.push_back(p);
        return check();
    };
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CDPointType* n = nodes.GetNextNode(pos);
        if (!n)
            continue;
        const CDPoint p(n->x, n->y);
        switch (n->type) {
        case kNodeMoveTo:
            points.clear();
            points.push_back(p);
            break;
        case kNodeCubicControl:
            controls.push_back(p);
            break;
        case kNodeCubicEnd:
            if (controls.size() == 2 && !points.empty()) {
                const CDPoint from = points.back();
                for (int i = 1; i <= kSpikeSteps; ++i) {
                    const double t = static_cast<double>(i) / kSpikeSteps, u = 1 - t;
                    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    if (add(CDPoint(a * from.x + b * controls[0].x + c * controls[1].x + d * p.x,
                                    a * from.y + b * controls[0].y + c * controls[1].y + d * p.y)))
                        return true;
                }
            } else if (add(p)) {
                return true;
            }
            controls.clear();
            break;
        default:
            if (n->type == kNodeQuadControl)
                break;
            if (add(p))
                return true;
            break;
        }
    }
    return false;
}

}  // namespace

void CBitmapTracer::FitCurves()
{
    const CTraceCurveSettings curves = CurveSettingsOf(m_settings);
    for (std::size_t g = 0; g < m_groups.size() && !Stopped(); ++g) {
        Prompt(traceprompt::kStage7, static_cast<int>(g) + 1);
        for (Outline& outline : m_groups[g]->outlines) {
            for (auto& border : outline.borders) {
                auto* path = dynamic_cast<CPath*>(border.get());
                if (!path)
                    continue;
                int error = 0;
                std::unique_ptr<CShape> curve(path->ConvertToTracedCurve(curves, &error, m_abortMode, m_abortFlag));
                if (curves.fitting && error == 0 && !Stopped()) {
                    if (auto* fitted = dynamic_cast<CPolyCurve*>(curve.get()); fitted && TurnsBack(*fitted)) {
                        CTraceCurveSettings plain = curves;
                        plain.fitting = FALSE;
                        curve.reset(path->ConvertToTracedCurve(plain, &error, m_abortMode, m_abortFlag));
                    }
                }
                if (error != 0) {
                    m_message = error;
                    return;
                }
                if (curve)
                    border = std::move(curve);
            }
            if (Stopped())
                return;
        }
    }
}

namespace {

// The borders of one outline as one shape: their segments in one path, or their nodes in one
// poly-curve, each border its own sub-path. A border of another kind stays a shape of its own.
void JoinBorders(CBitmapTracer::Outline& outline, std::vector<std::unique_ptr<CShape>>& extra)
{
    std::unique_ptr<CPath> path;
    std::unique_ptr<CPolyCurve> curve;
    for (auto& border : outline.borders) {
        if (auto* p = dynamic_cast<CPath*>(border.get())) {
            if (!path)
                path = std::make_unique<CPath>(&p->GetPen(), &p->GetBrush(), p->GetLayer(), kOutlinePathKind);
            CShapeListD& segments = p->Segments();
            while (segments.HasShapes()) {
                std::unique_ptr<CShape> segment(segments.RemoveFirstShape());
                if (!path->AddSegment(segment.get(), TRUE))
                    throw std::bad_alloc();
                segment.release();
            }
        } else if (auto* c = dynamic_cast<CPolyCurve*>(border.get())) {
            if (!curve)
                curve = std::make_unique<CPolyCurve>(c->GetPen(), c->GetBrush(), c->GetLayer());
            bool first = true;
            const CDPointTypeListD& nodes = c->Nodes();
            for (POSITION pos = nodes.GetHeadPosition(); pos;) {
                const CDPointType* n = nodes.GetNextNode(pos);
                if (!n)
                    continue;
                if (!curve->InsertNodes(CDPoint(n->x, n->y), first ? kNodeMoveTo : n->type))
                    throw std::bad_alloc();
                first = false;
            }
        } else if (border) {
            extra.push_back(std::move(border));
        }
    }
    outline.borders.clear();
    if (path) {
        path->Recalc();
        outline.shape = std::move(path);
    }
    if (curve) {
        curve->Recalc();
        if (outline.shape)
            extra.push_back(std::move(curve));
        else
            outline.shape = std::move(curve);
    }
}

}  // namespace

CShape* CBitmapTracer::UnwrapColourGroups(int layer)
{
    auto newGroup = [layer]() {
        auto group = std::make_unique<CGroup>();
        group->SetLayer(layer, nullptr);
        return group;
    };
    std::vector<std::unique_ptr<CShape>> members;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        Prompt(traceprompt::kStage8, static_cast<int>(g) + 1);
        auto& outlines = m_groups[g]->outlines;
        std::vector<std::unique_ptr<CShape>> extra;
        for (Outline& outline : outlines)
            if (!outline.shape)
                JoinBorders(outline, extra);
        for (auto& shape : extra) {
            outlines.emplace_back();
            outlines.back().shape = std::move(shape);
        }
        std::erase_if(outlines, [](const Outline& o) { return !o.shape; });
        if (outlines.empty())
            continue;
        if (outlines.size() == 1) {
            members.push_back(std::move(outlines.front().shape));
            continue;
        }
        auto group = newGroup();
        for (Outline& outline : outlines) {
            if (!group->AddMember(outline.shape.get()))
                throw std::bad_alloc();
            outline.shape.release();
        }
        group->Recalc();
        members.push_back(std::move(group));
    }
    if (members.empty())
        return nullptr;
    if (members.size() == 1)
        return members.front().release();
    auto outer = newGroup();
    for (auto& member : members) {
        if (!outer->AddMember(member.get()))
            throw std::bad_alloc();
        member.release();
    }
    outer->Recalc();
    return outer.release();
}
