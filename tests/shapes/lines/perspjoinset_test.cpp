// The joining lines filed by their ends: whatever is offered, the list ends as the line-by-line
// comparison with every member leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/geomconst.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "shapes/lines/line_extrude.h"
#include "shapes/lines/perspjoinset.h"

namespace {

const CShapePen kJoinPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

struct Offer {
    CDPoint a;
    CDPoint b;
};

// Both ends of every line kept, in list order; a point shape is marked as such.
std::vector<double> JoinEnds(const CShapeList& list)
{
    std::vector<double> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CShape* s = list.GetNextShape(pos);
        if (const auto* line = dynamic_cast<const CLine*>(s)) {
            for (double v : {line->Start().x, line->Start().y, line->End().x, line->End().y})
                out.push_back(v);
        } else {
            out.push_back(-12345.0);
        }
    }
    return out;
}

void Prefill(CPerspTarget& target, const std::vector<Offer>& before)
{
    target.SetType(kPerspIsometric);
    target.Images(kPerspFrontFaces).AddShape(new CSinglePoint(CDPoint(0, 0), kJoinPen, CShapeBrush(), 1, 0));
    for (const Offer& o : before)
        AddPerspJoin(&target, o.a, o.b, 1, nullptr);
}

void ExpectSameAsDirect(const std::vector<Offer>& before, const std::vector<Offer>& offers)
{
    CPerspTarget direct;
    CPerspTarget filed;
    Prefill(direct, before);
    Prefill(filed, before);
    CPerspJoinSet set(filed);
    for (const Offer& o : offers) {
        int failedDirect = -1;
        int failedFiled = -1;
        EXPECT_EQ(AddPerspJoin(&direct, o.a, o.b, 1, &failedDirect), set.Add(o.a, o.b, 1, &failedFiled));
        EXPECT_EQ(failedDirect, failedFiled);
    }
    const std::vector<double> want = JoinEnds(direct.Images(kPerspFrontFaces));
    const std::vector<double> got = JoinEnds(filed.Images(kPerspFrontFaces));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]))) << i;
}

} // namespace

TEST(PerspJoinSet, KeepsWhatComparingEveryLineKeeps)
{
    const double t = kGeomTolerance;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Pairs just inside and just outside the tolerance, astride the edges of the filing cells,
    // reversed, turned to a point, far out, and not finite.
    const std::vector<Offer> before = {
        {CDPoint(0, 0), CDPoint(1, 1)},
        {CDPoint(8 * t - 0.4 * t, 5), CDPoint(7, 16 * t + 0.3 * t)},
    };
    const std::vector<Offer> offers = {
        {CDPoint(0.9 * t, -0.9 * t), CDPoint(1 + 0.5 * t, 1)},                   // equal to a listed line
        {CDPoint(t, 0), CDPoint(1, 1)},                                          // a tolerance away
        {CDPoint(1, 1), CDPoint(0, 0)},                                          // reversed
        {CDPoint(8 * t + 0.5 * t, 5), CDPoint(7, 16 * t - 0.6 * t)},             // across a cell edge
        {CDPoint(8 * t + 0.7 * t, 5), CDPoint(7, 16 * t)},                       // too far across it
        {CDPoint(-8 * t - 0.1 * t, -8 * t + 0.1 * t), CDPoint(-8 * t + 0.5 * t, -8 * t)},
        {CDPoint(-8 * t + 0.8 * t, -8 * t - 0.8 * t), CDPoint(-8 * t - 0.4 * t, -8 * t)},
        {CDPoint(3, 3), CDPoint(3, 3)},
        {CDPoint(3 + 0.5 * t, 3), CDPoint(3, 3 - 0.5 * t)},
        {CDPoint(1e15, -1e15), CDPoint(1e15, 2)},
        {CDPoint(1e15, -1e15), CDPoint(1e15, 2)},
        {CDPoint(1e30, 1e30), CDPoint(-1e30, 0)},
        {CDPoint(1e30, 1e30), CDPoint(-1e30, 0)},
        {CDPoint(nan, 0), CDPoint(1, 1)},
        {CDPoint(nan, 0), CDPoint(1, 1)},
        {CDPoint(inf, 0), CDPoint(1, 1)},
        {CDPoint(inf, 0), CDPoint(1, 1)},
    };
    ExpectSameAsDirect(before, offers);

    // Many lines on a lattice finer than the tolerance, so that most meet another within it.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-6, 6);
    std::vector<Offer> crowded;
    for (int i = 0; i < 3000; ++i) {
        auto at = [&] { return 8 * t + 0.35 * t * step(random); };
        crowded.push_back({CDPoint(at(), at()), CDPoint(at(), at())});
    }
    ExpectSameAsDirect(before, crowded);
}
