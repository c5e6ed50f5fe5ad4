#pragma once
// The contour engine's own geometry: straight and circular elements with exact crossings, pieces,
// distances and winding numbers. The engine turns a path's segments into elements once, does all
// its cutting, measuring and chaining on them, and turns the survivors back into segments at the
// end; curves come in as the straight spans of their flattening.
#include <cmath>
#include <cstddef>
#include <vector>


namespace contour {

struct Pt {
    double x = 0.0, y = 0.0;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }
inline double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline bool Near(Pt a, Pt b, double eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// A line from a to b, or an arc about c of radius r from the angle a0 through the signed sweep
// sw (positive anticlockwise, ±2π for a whole circle), running from a to b.
struct Elem {
    bool arc = false;
    Pt a, b;
    Pt c;
    double r = 0.0;
    double a0 = 0.0;
    double sw = 0.0;
    int src = -1;      // the source element the piece stands off from
    int member = 0;    // the shape an outline piece came from (outline union)
    // A span of a curve's offset as flattened: the result fits such spans with Bezier pieces
    // again, so that a curve's contour is a curve.
    bool curved = false;
};

struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool Overlaps(const Box& o, double m) const
    {
        return x0 <= o.x1 + m && o.x0 <= x1 + m && y0 <= o.y1 + m && o.y0 <= y1 + m;
    }
};

// A crossing: the parameters along both elements and the point.
struct Hit {
    double t1 = 0.0, t2 = 0.0;
    Pt p;
};

inline constexpr double kPiExact = 3.14159265358979323846;
inline constexpr double kTwoPiExact = 2.0 * kPiExact;

Elem MakeLine(const Pt& a, const Pt& b);
// The arc about c from a (on the circle) through the signed sweep.
Elem MakeArc(const Pt& c, double r, double a0, double sw);
// The arc about c from a to b turning anticlockwise (ccw) or clockwise, sweep in (0, 2π].
Elem MakeArcTo(const Pt& c, const Pt& a, const Pt& b, bool ccw);

Pt PointAt(const Elem& e, double t);
// Unit tangents in the direction of travel.
Pt DirAt(const Elem& e, double t);
inline Pt StartDir(const Elem& e) { return DirAt(e, 0.0); }
inline Pt EndDir(const Elem& e) { return DirAt(e, 1.0); }
// The unit tangent in the direction of travel at the point of the element nearest p.
Pt DirNear(const Elem& e, const Pt& p);
double Length(const Elem& e);
Box BoxOf(const Elem& e);
bool IsWhole(const Elem& e);
// The stretch between two parameters; the ends are set to the given points when they are given.
Elem Piece(const Elem& e, double t0, double t1, const Pt* p0 = nullptr, const Pt* p1 = nullptr);
Elem Reversed(const Elem& e);
// The element parallel to e at the distance on its right; false when it collapses (an arc whose
// radius would not stay positive).
bool OffsetRight(const Elem& e, double d, Elem* out);
double DistanceTo(const Elem& e, const Pt& p);
// Appends the crossings (and the ends of common stretches) of the two elements.
void Intersect(const Elem& e, const Elem& f, std::vector<Hit>* hits, double eps);
// The element's share of twice the signed area enclosed by a closed chain.
double AreaTerm(const Elem& e);
// The element's share of the winding number about p, counted on the ray towards +x.
int WindingTerm(const Elem& e, const Pt& p);

// A uniform grid over element boxes, for the pairwise and nearness queries.
class Grid {
public:
    void Build(const std::vector<Box>& boxes);
    // Calls f(index) once for each box whose cell range meets the query box.
    int Columns() const { return m_nx; }
    // The line between column i - 1 and column i, worked out the same way for every caller.
    double ColumnLine(int i) const { return m_x0 + i * m_cx; }
    int CellX(double x) const;
    template <typename F>
    void Query(const Box& q, F f) const
    {
        if (m_count == 0)
            return;
        const int i0 = CellX(q.x0), i1 = CellX(q.x1), j0 = CellY(q.y0), j1 = CellY(q.y1);
        ++m_stamp;
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (std::size_t cell = static_cast<std::size_t>(j) * m_nx + i, k = m_start[cell];
                     k < m_start[cell + 1]; ++k) {
                    const int id = m_ids[k];
                    if (m_seen[id] == m_stamp)
                        continue;
                    m_seen[id] = m_stamp;
                    f(id);
                }
    }

private:
    int CellY(double y) const;
    double m_x0 = 0.0, m_y0 = 0.0, m_cx = 1.0, m_cy = 1.0;
    int m_nx = 1, m_ny = 1, m_count = 0;
    // The ids of cell c are m_ids[m_start[c]] up to m_ids[m_start[c + 1]].
    std::vector<std::size_t> m_start;
    std::vector<int> m_ids;
    mutable std::vector<unsigned> m_seen;
    mutable unsigned m_stamp = 0;
};

// The crossings of a set of closed chains with the grid's column lines. Along a column line the
// winding number changes only where a chain crosses it, so the winding number of a point on the
// line is the count of crossings above it: a horizontal ray then needs to go no further than the
// next column line, however many elements lie beyond it in the same row.
class ColumnCrossings {
public:
    // Stays empty when the elements do not form closed chains (the count along a column would
    // then disagree with the count along a row) or would cross the column lines too often.
    void Build(const std::vector<Elem>& elems, const std::vector<Box>& boxes, const Grid& grid);
    bool Ready() const { return m_ready; }
    // The winding number about the point of column line `line` at height y, counted on the ray
    // upwards: crossings above y, +1 for those running towards -x.
    int WindingAbove(int line, double y) const;

private:
    struct Crossing {
        double y = 0.0;
        int above = 0;   // the sum of the signs from this crossing up
    };
    // Line i's crossings, sorted by height: m_crossings[m_start[i]] up to m_crossings[m_start[i + 1]].
    std::vector<std::size_t> m_start;
    std::vector<Crossing> m_crossings;
    bool m_ready = false;
};

// Where a set of elements lies: nearest distance and winding number, answered through a grid.
class Field {
public:
    explicit Field(const std::vector<Elem>& elems);
    // True when some element comes nearer to p than limit.
    bool IsNearer(const Pt& p, double limit) const;
    int Winding(const Pt& p) const;
    // True when both points come nearer than limit to one straight element: the whole segment
    // between them does then too (the points nearer than limit to a segment form a convex set).
    bool IsSegmentNearer(const Pt& a, const Pt& b, double limit) const;
    const Box& Extent() const { return m_extent; }

private:
    // The winding number counted along the ray to the next column line only, the rest of the ray
    // taken from the crossings up that line. False when an element passes so near the line's
    // point that the two counts could disagree.
    bool WindingByColumn(const Pt& p, int line, double x, int* out) const;
    const std::vector<Elem>& m_elems;
    std::vector<Box> m_boxes;
    Grid m_grid;
    Box m_extent;
    ColumnCrossings m_columns;
};

// Cuts every element where another one crosses it; only the pairs that test(i, j) accepts are
// asked. Pieces shorter than eps go. False when poll() asks to stop.
bool SplitAll(const std::vector<Elem>& in, std::vector<Elem>* out, double eps, bool (*test)(const Elem&, const Elem&),
              bool (*poll)(void*), void* pollData);

// Chains pieces end to start into closed loops (and, with keepOpen, open chains); points within
// eps are one. Loops come out in the order of their first piece.
void Chain(const std::vector<Elem>& pieces, double eps, bool keepOpen, std::vector<std::vector<Elem>>* loops,
           std::vector<std::vector<Elem>>* open);

} // namespace contour

