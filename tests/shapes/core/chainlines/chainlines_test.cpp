// Chaining real lines by the smallest turn: the turn of each candidate is measured from the
// direction in which the previous line arrives, so the answer depends on the geometry alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fills/shapepen.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {
struct Named {
    char name;
    CDPoint at;
};

// B is where the candidates start; the first line runs from A to B along +x.
const std::vector<Named> kPoints{{'A', {0, 0}},   {'B', {1, 0}},  {'S', {2, 0}}, {'U', {1, 1}},
                                 {'W', {1, -1}},  {'R', {0.5, -0.5}}, {'X', {5, 5}}, {'Y', {6, 5}}};

CDPoint P(char name)
{
    for (const auto& n : kPoints)
        if (n.name == name)
            return n.at;
    return {};
}

char NameOf(const CDPoint& p)
{
    for (const auto& n : kPoints)
        if (p.Equals(n.at))
            return n.name;
    return '?';
}

std::string Order(const CShapeList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CDPoint a, b;
        const CShape* s = list.GetNextShape(pos);
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        out += std::string{NameOf(a), NameOf(b), ' '};
    }
    return out;
}

struct Case {
    const char* what;
    std::vector<const char*> segments;
    const char* expected;
};

TEST(ChainingLines, SmallestTurnFromTheArrivingDirectionWins)
{
    const std::vector<Case> cases{
        // Arriving along +x, turning anticlockwise from the way back: the sharp right turn
        // towards R (a quarter turn less than straight on) is the smallest.
        {"four lines at B", {"AB", "BS", "BU", "BW", "BR"}, "AB BR BS BU BW "},
        {"right angle before straight on", {"AB", "BS", "BU", "BW"}, "AB BW BS BU "},
        // Going straight back counts as a full turn for a line, so anything else beats it.
        {"retracing loses", {"AB", "BA", "BU"}, "AB BU BA "},
        // ...but it still beats having no next segment at all.
        {"only answer wins", {"AB", "XY", "BA"}, "AB BA XY "},
    };
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, 0, 0);
    for (const auto& c : cases) {
        CShapeListD list;
        for (const char* s : c.segments)
            list.AddShape(new CLine(P(s[0]), P(s[1]), &pen, nullptr, 1));
        list.ChainSmoothest(0, nullptr, FALSE);
        EXPECT_EQ(Order(list), c.expected) << c.what;
    }
}
}  // namespace
