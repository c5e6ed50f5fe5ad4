/*
 * Turns a traced shape into plain point lists that a test can count and measure. ReadOutlines
 * walks the shape tree, makes one Outline for each shape that is not a group, and lets ReadPath or
 * ReadPolyCurve fill it; both feed moves and lines to a BorderBuilder and take the finished
 * borders from it. Curves become short chords, so SignedArea gives the area of the polygon, not of
 * the exact curve.
 */
#pragma once
// Traced outlines read back as flat polygons, for checking the tracer's geometry: every closed
// border of every filled outline in the result, with its fill colour.
#include <cmath>
#include <vector>

#include "fills/shapebrush.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

namespace tracetest {

struct Pt {
    double x = 0, y = 0;
};

struct Border {
    std::vector<Pt> points;   // the first point is not repeated at the end
    // Set when the last point came back to within Near of the first; an open run keeps both its
    // ends, though SignedArea still joins them.
    bool closed = false;
};

struct Outline {
    COLORREF fill = 0;
    std::vector<Border> borders;
    int nodes = 0;       // the outline's own nodes (segments or poly-curve nodes)
    int onCurve = 0;     // the nodes that lie on the outline (control points left out)
};

inline bool Near(const Pt& a, const Pt& b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

// Positive for an anticlockwise border (y up).
inline double SignedArea(const Border& b)
{
    double a = 0;
    // The modulo joins the last point to the first, and an empty border never reaches it. The unit
    // square (0,0), (1,0), (1,1), (0,1) adds 0, 1, 1, 0, and half of 2 is its area 1.
    for (std::size_t i = 0; i < b.points.size(); ++i) {
        const Pt& p = b.points[i];
        const Pt& q = b.points[(i + 1) % b.points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

inline double SignedArea(const Outline& o)
{
    double a = 0;
    // Borders running opposite ways subtract: a 10 by 10 anticlockwise square with a 4 by 4
    // clockwise hole gives 100 - 16 = 84.
    for (const Border& b : o.borders)
        a += SignedArea(b);
    return a;
}

// Collects one border at a time: MoveTo ends the one before and begins the next, and Take ends the
// last and hands them all over.
class BorderBuilder {
public:
    void MoveTo(const Pt& p)
    {
        Finish();
        m_current.points.push_back(p);
    }
    void LineTo(const Pt& p)
    {
        if (m_current.points.empty() || !Near(m_current.points.back(), p))
            m_current.points.push_back(p);
    }
    void Finish()
    {
        if (m_current.points.empty())
            return;
        // A lone point is near itself, so without the size check it would be popped, leaving an
        // empty border marked closed.
        if (m_current.points.size() > 1 && Near(m_current.points.front(), m_current.points.back())) {
            m_current.points.pop_back();
            m_current.closed = true;
        }
        m_out.push_back(m_current);
        m_current = {};
    }
    std::vector<Border> Take()
    {
        Finish();
        return std::move(m_out);
    }

private:
    Border m_current;
    std::vector<Border> m_out;
};

constexpr int kCurveSteps = 16;

inline void ReadPolyCurve(const CPolyCurve& curve, Outline& out)
{
    BorderBuilder b;
    Pt last;
    std::vector<Pt> controls;
    const CDPointTypeListD& nodes = curve.Nodes();
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const CDPointType* n = nodes.GetNextNode(pos);
        if (!n)
            continue;
        ++out.nodes;
        if (n->type != kNodeCubicControl && n->type != kNodeQuadControl)
            ++out.onCurve;
        const Pt p{n->x, n->y};
        switch (n->type) {
        case kNodeMoveTo: b.MoveTo(p); last = p; break;
        case kNodeLineTo: b.LineTo(p); last = p; break;
        case kNodeCubicControl:
        case kNodeQuadControl: controls.push_back(p); break;
        case kNodeCubicEnd:
            if (controls.size() == 2) {
                for (int i = 1; i <= kCurveSteps; ++i) {
                    // t starts at 1/16 because the start point is already in the border, and t = 1
                    // lands on p.
                    const double t = double(i) / kCurveSteps, u = 1 - t;
                    const double a = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, d = t * t * t;
                    b.LineTo({a * last.x + c1 * controls[0].x + c2 * controls[1].x + d * p.x,
                              a * last.y + c1 * controls[0].y + c2 * controls[1].y + d * p.y});
                }
            }
            controls.clear();
            last = p;
            break;
        case kNodeQuadEnd: {
            Pt from = last;
            for (std::size_t k = 0; k < controls.size(); ++k) {
                const Pt c = controls[k];
                // Between two controls in a row the curve passes through their midpoint, so
                // controls (2,4) and (6,4) make two pieces meeting at (4,4); the last piece ends
                // at p.
                const Pt to = k + 1 < controls.size() ? Pt{(c.x + controls[k + 1].x) / 2, (c.y + controls[k + 1].y) / 2} : p;
                for (int i = 1; i <= kCurveSteps; ++i) {
                    const double t = double(i) / kCurveSteps, u = 1 - t;
                    b.LineTo({u * u * from.x + 2 * u * t * c.x + t * t * to.x, u * u * from.y + 2 * u * t * c.y + t * t * to.y});
                }
                from = to;
            }
            controls.clear();
            last = p;
            break;
        }
        default: break;
        }
    }
    out.borders = b.Take();
}

inline void ReadPath(const CPath& path, Outline& out)
{
    BorderBuilder b;
    Pt last;
    bool first = true;
    const CShapeListD& segments = path.Segments();
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        const auto* line = dynamic_cast<const CLine*>(segments.GetNextShape(pos));
        if (!line)
            continue;
        ++out.nodes;
        ++out.onCurve;
        const Pt s{line->Start().x, line->Start().y}, e{line->End().x, line->End().y};
        // last begins as (0,0), so without first a path starting at the origin would skip MoveTo
        // and lose its start point.
        if (first || !Near(s, last))
            b.MoveTo(s);
        b.LineTo(e);
        last = e;
        first = false;
    }
    out.borders = b.Take();
}

// Every filled outline of the result, groups opened.
inline void ReadOutlines(const CShape* shape, std::vector<Outline>& out)
{
    if (!shape)
        return;
    if (const auto* group = dynamic_cast<const CGroup*>(shape)) {
        const CShapeListD& members = group->GetMembers();
        for (POSITION pos = members.GetHeadPosition(); pos;)
            ReadOutlines(members.GetNextShape(pos), out);
        return;
    }
    // A shape that is neither a path nor a poly-curve still gives an Outline, with its fill and no
    // borders.
    Outline o;
    o.fill = shape->GetBrush().GetFillColour();
    if (const auto* path = dynamic_cast<const CPath*>(shape))
        ReadPath(*path, o);
    else if (const auto* curve = dynamic_cast<const CPolyCurve*>(shape))
        ReadPolyCurve(*curve, o);
    out.push_back(std::move(o));
}

inline std::vector<Outline> ReadOutlines(const CShape* shape)
{
    std::vector<Outline> out;
    ReadOutlines(shape, out);
    return out;
}

}  // namespace tracetest
