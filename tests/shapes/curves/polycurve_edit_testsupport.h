/*
 * Turns short tables of nodes or points into poly-curves and turns the curves back into text, so a
 * test can state input and expected result in the same compact form. The builders append the nodes
 * in order and then run Recalc, so a test starts from the tidied list and not always from the
 * exact table it wrote. The remaining helpers make plain lines and pick single nodes or shapes for
 * closer checks.
 */
#pragma once
// Building poly-curves from node tables and reading them back as text, for the editing tests.
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "fills/shapepen.h"
#include "foundation/dpointtype.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace pcedittest {

struct N {
    double x;
    double y;
    int type;
};

inline CShapePen Plain() { return CShapePen(kPenStylePlain, 0.0, 10.0, 0, 0); }

inline std::unique_ptr<CPolyCurve> Poly(std::initializer_list<N> nodes, const CShapeBrush& brush = CShapeBrush(),
                                        const CShapePen& pen = Plain())
{
    auto curve = std::make_unique<CPolyCurve>(pen, brush, 1);
    // The curve takes over each allocated node, so nothing is deleted here.
    for (const N& n : nodes)
        curve->AddTailNode(new CDPointType(n.x, n.y, n.type));
    curve->Recalc();
    return curve;
}

// A polyline through the points: a move-to and line-tos.
inline std::unique_ptr<CPolyCurve> Polyline(std::initializer_list<CDPoint> points)
{
    auto curve = std::make_unique<CPolyCurve>(Plain(), CShapeBrush(), 1);
    int type = kNodeMoveTo;
    for (const CDPoint& p : points) {
        curve->AddTailNode(new CDPointType(p, type));
        type = kNodeLineTo;
    }
    curve->Recalc();
    return curve;
}

inline std::string Num(double v)
{
    char text[32];
    // Values that round-off leaves just beside zero print as 0; otherwise -1e-12 would spoil a
    // text comparison. Four significant digits hide smaller differences: 1/3 prints as 0.3333.
    std::snprintf(text, sizeof text, "%.4g", std::abs(v) < 5e-10 ? 0.0 : v);
    return text;
}

// "0(0,0) 1(4,0)": type and point of every node.
inline std::string Nodes(const CShape* shape)
{
    const auto* curve = dynamic_cast<const CPolyCurve*>(shape);
    if (!curve)
        return shape ? "not a poly-curve" : "none";
    std::string out;
    const CDPointTypeListD& list = curve->Nodes();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* node = list.GetNextNode(pos);
        if (!out.empty())
            out += ' ';
        out += std::to_string(node->type) + "(" + Num(node->x) + "," + Num(node->y) + ")";
    }
    return out;
}

inline CDPoint NodeAt(const CPolyCurve& curve, int index)
{
    // The index counts from 0. Without a node the answer is a point far from the tests'
    // coordinates, so the comparison fails with a readable value.
    const auto* node = static_cast<const CDPointType*>(curve.Nodes().GetAt(curve.Nodes().FindIndex(index)));
    return node ? node->GetPoint() : CDPoint(-999, -999);
}

// The caller owns the line; the tests put it straight into a unique_ptr.
inline CLine* NewLine(double x1, double y1, double x2, double y2)
{
    const CShapePen pen = Plain();
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &pen, nullptr, 1);
}

struct Owned : CShapeList {
    ~Owned() override { DeleteAll(); }
};

inline const CShape* At(const CShapeList& list, int index)
{
    POSITION pos = list.GetHeadPosition();
    const CShape* shape = nullptr;
    // An index past the end gives the last shape, and an empty list gives null.
    for (int i = 0; i <= index && pos; ++i)
        shape = list.GetNextShape(pos);
    return shape;
}

}  // namespace pcedittest
