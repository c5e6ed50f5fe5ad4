#pragma once
// Laying out and reading back a poly-curve's nodes in the tests.
#include <ostream>
#include <vector>

#include "shapes/curves/polycurve.h"

namespace polycurvetest {

struct Node {
    double x = 0.0;
    double y = 0.0;
    int type = 0;
    bool operator==(const Node& other) const = default;
};
using Nodes = std::vector<Node>;

inline std::ostream& operator<<(std::ostream& out, const Node& n)
{
    return out << "(" << n.x << ", " << n.y << ", " << n.type << ")";
}

inline void AddNodes(CPolyCurve& poly, const Nodes& nodes)
{
    for (const Node& n : nodes)
        poly.InsertNodes(CDPoint(n.x, n.y), n.type);
}

inline Nodes NodesOf(const CPolyCurve& poly)
{
    Nodes out;
    for (POSITION pos = poly.Nodes().GetHeadPosition(); pos;) {
        const CDPointType* node = poly.Nodes().GetNextNode(pos);
        out.push_back({node->x, node->y, node->type});
    }
    return out;
}

// A closed square anticlockwise from its lower left corner.
inline Nodes Square(double x, double y, double side)
{
    return {{x, y, 0}, {x + side, y, 1}, {x + side, y + side, 1}, {x, y + side, 1}, {x, y, 1}};
}

// A recalculated poly-curve of the nodes with the pen and brush on layer 1.
inline CPolyCurve* MakePolyCurve(const Nodes& nodes, const CShapePen& pen = CShapePen(),
                                 const CShapeBrush& brush = CShapeBrush())
{
    auto* poly = new CPolyCurve(pen, brush, 1);
    AddNodes(*poly, nodes);
    poly->Recalc();
    return poly;
}

}  // namespace polycurvetest
