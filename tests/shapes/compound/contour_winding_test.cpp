// The field's winding numbers, whose rays stop at the next column line and take the rest from the
// crossings up that line, agree with rays counted the whole way across every element.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "shapes/compound/contour_geom.h"

using namespace contour;

namespace {

int WholeRay(const std::vector<Elem>& elems, const Pt& p)
{
    int w = 0;
    for (const Elem& e : elems)
        w += WindingTerm(e, p);
    return w;
}

void AddPolygon(std::vector<Elem>* out, const std::vector<Pt>& corners)
{
    for (std::size_t i = 0; i < corners.size(); ++i)
        out->push_back(MakeLine(corners[i], corners[(i + 1) % corners.size()]));
}

// Rows of squares (some turned clockwise), circles, pies of arcs and slanted triangles, with
// loops inside loops; corners on round numbers so that many of them lie on the grid's lines.
std::vector<Elem> MixedChains()
{
    std::vector<Elem> out;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col) {
            const double x = col * 4.0, y = row * 4.0;
            switch ((row + col) % 4) {
            case 0:
                AddPolygon(&out, {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
                break;
            case 1:
                AddPolygon(&out, {{x, y}, {x, y + 2}, {x + 2, y + 2}, {x + 2, y}});   // clockwise
                break;
            case 2:
                out.push_back(MakeArc({x + 1, y + 1}, 1.0, 0.3, kTwoPiExact));
                break;
            default: {
                // A pie: two lines and an arc of three quarters.
                const Pt c{x + 1, y + 1};
                const Pt a{c.x + 1.0, c.y}, b{c.x, c.y - 1.0};
                out.push_back(MakeLine(c, a));
                out.push_back(MakeArcTo(c, a, b, true));
                out.push_back(MakeLine(b, c));
                break;
            }
            }
        }
    AddPolygon(&out, {{-3, -3}, {51, -2}, {50, 50}, {-2, 49}});          // round everything
    AddPolygon(&out, {{1, 21}, {45, 23.5}, {3, 26.25}});                  // a slanted sliver across
    out.push_back(MakeArc({24, 24}, 30.0, -0.2, -kTwoPiExact));           // clockwise, round all
    return out;
}

}  // namespace

TEST(ContourWinding, CountsUpTheColumnsAgreeWithWholeRays)
{
    const std::vector<Elem> elems = MixedChains();
    const Field field(elems);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-6.0, 56.0);
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
        // Random points, and points on round numbers: on corners, edges and column lines.
        const Pt p = i % 2 ? Pt{at(rng), at(rng)} : Pt{std::round(at(rng) * 4.0) / 4.0, std::round(at(rng) * 4.0) / 4.0};
        const int expected = WholeRay(elems, p);
        ASSERT_EQ(field.Winding(p), expected) << p.x << ", " << p.y;
        inside += expected != 0;
    }
    EXPECT_GT(inside, 1000);   // the probes met the loops, not only empty space
}

TEST(ContourWinding, OpenChainsAreCountedAlongTheWholeRay)
{
    // An open zigzag: counts along a column would disagree with the row's, so none are used.
    std::vector<Elem> elems;
    for (int i = 0; i < 40; ++i)
        elems.push_back(MakeLine({i * 1.0, (i % 2) * 3.0}, {i + 1.0, ((i + 1) % 2) * 3.0}));
    const Field field(elems);
    for (double x = -0.5; x < 41.0; x += 0.37)
        for (double y = 0.1; y < 3.0; y += 0.45)
            ASSERT_EQ(field.Winding({x, y}), WholeRay(elems, {x, y})) << x << ", " << y;
}
