#pragma once
// Pies and chords of every fill, alone and in a group, for the exports that must close them:
// each case knows the straight sides its figure needs besides the arc.
#include <cmath>
#include <string>
#include <vector>

#include "fills/fillids.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"

namespace closedarcs {

struct Side {
    CDPoint a, b;
};

struct Case {
    std::string name;
    int kind;       // kArcPie or kArcChord
    int fill;       // kFillNone, kFillSolid, kFillHatch, kFillScreenHatch
    bool grouped;
    double radius;
    double penWidth = 0.0;
    CDPoint centre{50.0, 40.0};
    // Three quarters of a turn from 0 degrees: the sides are easy to name.
    double startDegrees = 0.0;
    double sweepDegrees = 270.0;

    CDPoint Start() const { return {centre.x + radius, centre.y}; }
    CDPoint End() const { return {centre.x, centre.y - radius}; }
    std::vector<Side> Sides() const
    {
        if (kind == kArcChord)
            return {{End(), Start()}};
        return {{End(), centre}, {centre, Start()}};
    }
    double ArcLength() const { return radius * sweepDegrees * M_PI / 180.0; }
};

inline std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    const struct {
        int fill;
        const char* name;
    } fills[] = {{kFillNone, "no fill"}, {kFillSolid, "solid"}, {kFillHatch, "hatch"}, {kFillScreenHatch, "screen hatch"}};
    for (const int kind : {kArcPie, kArcChord})
        for (const auto& fill : fills)
            for (const bool grouped : {false, true})
                for (const double radius : {10.0, 3.0}) {
                    Case c{std::string(kind == kArcPie ? "pie" : "chord") + ", " + fill.name +
                               (grouped ? ", in a group" : "") + ", radius " + std::to_string(int(radius)),
                           kind, fill.fill, grouped, radius};
                    // Side by side: a drawing of them all keeps each figure apart.
                    c.centre = CDPoint(50.0 + 30.0 * double(cases.size()), 40.0);
                    cases.push_back(c);
                }
    // A wide pen, which some targets write as a figure of that width.
    for (const int kind : {kArcPie, kArcChord}) {
        Case c{std::string(kind == kArcPie ? "pie" : "chord") + ", wide pen", kind, kFillNone, false, 10.0, 0.5};
        c.centre = CDPoint(50.0 + 30.0 * double(cases.size()), 40.0);
        cases.push_back(c);
    }
    return cases;
}

// The drawing of one case: the figure, or a group of it and a line beside it.
inline void Build(const Case& c, CDrawing& drawing)
{
    CShapePen pen;
    pen.SetDefault();
    pen.m_width = c.penWidth;
    CShapeBrush brush;
    if (c.fill == kFillSolid)
        brush.SetSolidColour(RGB(200, 0, 0));
    else if (c.fill != kFillNone)
        brush = CShapeBrush(c.fill);
    auto* arc = new CArc(c.centre, TRUE, c.radius, c.startDegrees, c.sweepDegrees, kArcAnticlockwise, &pen, &brush,
                         c.kind, 1);
    arc->Recalc();
    if (!c.grouped) {
        drawing.AddShape(arc);
        return;
    }
    CShapeBrush none;
    auto* group = new CGroup();
    group->GetMembers().AddShape(arc);
    group->GetMembers().AddShape(new CLine(CDPoint(0, 0), CDPoint(5, 0), &pen, &none, 1));
    group->Recalc();
    drawing.AddShape(group);
}

// Whether p lies on the segment a-b within the tolerance.
inline bool OnSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b, double tolerance)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= tolerance;
}

}  // namespace closedarcs
