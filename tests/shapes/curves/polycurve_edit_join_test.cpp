// A poly-curve joined with the shape that meets it, and the clean-up of selected runs that node
// deletion starts with.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using namespace pcedittest;

TEST(PolyCurveJoin, EndSegmentsThatRunOnInLineBecomeOne)
{
    auto bent = Polyline({CDPoint(0, 0), CDPoint(1, 1), CDPoint(2, 2)});
    struct Case {
        const char* what;
        std::unique_ptr<CLine> other;
        const char* want;
    };
    Case cases[] = {
        {"a line that follows", std::unique_ptr<CLine>(NewLine(2, 2, 3, 3)), "0(0,0) 1(1,1) 1(3,3)"},
        {"a line that comes before", std::unique_ptr<CLine>(NewLine(-1, -1, 0, 0)), "0(-1,-1) 1(1,1) 1(2,2)"},
        {"a line that turns away", std::unique_ptr<CLine>(NewLine(2, 2, 3, 2)), "none"},
        {"a line that does not meet it", std::unique_ptr<CLine>(NewLine(5, 5, 6, 6)), "none"},
    };
    for (Case& c : cases) {
        CShape* joined = nullptr;
        const int answer = bent->MakeJoinCurve(c.other.get(), nullptr, &joined);
        std::unique_ptr<CShape> owned(joined);
        EXPECT_EQ(answer != 0, joined != nullptr) << c.what;
        std::string nodes = Nodes(owned.get());
        EXPECT_EQ(nodes.empty() ? "none" : nodes, std::string(c.want).empty() ? "none" : c.want) << c.what;
    }
}

TEST(PolyCurveJoin, SelectedRunsBeforeNodeDeletion)
{
    CDPointListD selected;
    auto rearranged = [&](CPolyCurve& curve, int* code) {
        Owned out;
        int failed = 0;
        *code = curve.SplitAtNodes(&selected, &out, &failed);
        EXPECT_EQ(failed, 0);
        return out.HasShapes() ? Nodes(out.GetFirstShape()) : std::string("none");
    };
    // A closed square whose start corner is selected starts at the stretch around that corner.
    auto square = Polyline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(4, 4), CDPoint(0, 4), CDPoint(0, 0)});
    selected.AddUnique(CDPoint(0, 0));
    int code = 0;
    EXPECT_EQ(rearranged(*square, &code), "0(0,4) 1(0,0) 1(4,0) 1(4,4) 1(0,4)");
    EXPECT_EQ(code, 1);

    // Every node of one sub-path selected: that sub-path is left out.
    auto two = Poly({{0, 0, kNodeMoveTo}, {1, 0, kNodeLineTo}, {5, 5, kNodeMoveTo}, {6, 5, kNodeLineTo}});
    selected.DeleteAll();
    selected.AddUnique(CDPoint(0, 0));
    selected.AddUnique(CDPoint(1, 0));
    EXPECT_EQ(rearranged(*two, &code), "0(5,5) 1(6,5)");
    EXPECT_EQ(code, 1);

    // Nothing to rearrange, or nothing left.
    selected.DeleteAll();
    selected.AddUnique(CDPoint(4, 4));
    EXPECT_EQ(rearranged(*square, &code), "none");
    EXPECT_EQ(code, 2);
    auto line = Polyline({CDPoint(0, 0), CDPoint(1, 0)});
    selected.AddUnique(CDPoint(0, 0));
    selected.AddUnique(CDPoint(1, 0));
    EXPECT_EQ(rearranged(*line, &code), "none");
    EXPECT_EQ(code, 3);
    selected.DeleteAll();
}
