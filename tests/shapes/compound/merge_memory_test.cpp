// Running out of memory part way through a merge of segments fails the whole merge and says so:
// the shape is as it was and the failure is reported, or the merge gives its whole result. A join
// that could not be made for want of memory must never pass for two pieces that do not join.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "tests/shapes/compound/contour_testsupport.h"
#include "tests/shapes/compound/refusedallocation.h"
#include "tests/shapes/curves/polycurve_edit_testsupport.h"

using contourtest::kBlack;

namespace {

// Every segment of a path, nested paths in brackets, and every node of a poly-curve: a nested
// merge left undone changes neither the extent nor the area, so nothing coarser will do.
std::string Layout(const CShape* shape)
{
    if (const auto* path = dynamic_cast<const CPath*>(shape)) {
        std::string out = "[";
        const CShapeListD& segments = path->Segments();
        for (POSITION pos = segments.GetHeadPosition(); pos;)
            out += Layout(segments.GetNextShape(pos)) + " ";
        return out + "]";
    }
    if (dynamic_cast<const CPolyCurve*>(shape))
        return "{" + pcedittest::Nodes(shape) + "}";
    if (const auto* line = dynamic_cast<const CLine*>(shape))
        return pcedittest::Num(line->Start().x) + "," + pcedittest::Num(line->Start().y) + "-" +
               pcedittest::Num(line->End().x) + "," + pcedittest::Num(line->End().y);
    return shape ? "other" : "none";
}

CLine* MakeLine(double x0, double y0, double x1, double y1)
{
    return new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &kBlack, nullptr, 1);
}

std::unique_ptr<CPath> MakePath(std::initializer_list<CShape*> segments)
{
    auto path = std::make_unique<CPath>(&kBlack, nullptr, 1, kPathDrawing);
    for (CShape* segment : segments)
        path->AddSegment(segment);
    path->Recalc();
    return path;
}

struct MergeCase {
    const char* name;
    std::function<std::unique_ptr<CShape>()> make;
    // What the merge answered; *failed as the merge set it.
    std::function<bool(CShape&, BOOL* failed)> merge;
};

bool MergePathOf(CShape& shape, BOOL recurse, BOOL* failed)
{
    CIntersectParams params;
    int abort = 0;
    return static_cast<CPath&>(shape).MergeSegments(0, recurse, &params, 0, &abort, failed) == TRUE;
}

const MergeCase kMergeCases[] = {
    {"poly-curve with runs in line and a closing run",
     [] {
         return std::unique_ptr<CShape>(pcedittest::Polyline(
             {CDPoint(2, 0), CDPoint(4, 0), CDPoint(6, 0), CDPoint(6, 4), CDPoint(0, 4), CDPoint(0, 0), CDPoint(2, 0)}));
     },
     [](CShape& shape, BOOL* failed) {
         CIntersectParams params;
         return static_cast<CPolyCurve&>(shape).MergeSegments(0, &params, 0, nullptr, failed) == 1;
     }},
    {"path whose poly-curve runs on in line into the next segment",
     [] {
         return std::unique_ptr<CShape>(MakePath({pcedittest::Polyline({CDPoint(0, 5), CDPoint(0, 0), CDPoint(5, 0)}).release(),
                                              MakeLine(5, 0, 10, 0), MakeLine(10, 0, 10, 5)}));
     },
     [](CShape& shape, BOOL* failed) { return MergePathOf(shape, FALSE, failed); }},
    {"path of paths merged all the way down",
     [] {
         return std::unique_ptr<CShape>(MakePath({MakeLine(0, 0, 5, 0), MakeLine(5, 0, 10, 0), MakeLine(10, 0, 10, 5),
                                              MakePath({MakeLine(20, 0, 25, 0), MakeLine(25, 0, 30, 0)}).release()}));
     },
     [](CShape& shape, BOOL* failed) { return MergePathOf(shape, TRUE, failed); }},
};

} // namespace

TEST(MergeMemory, EveryRefusalFailsWholeAndIsReported)
{
    RegisterShapeKinds();
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.name);
        auto reference = c.make();
        const std::string before = Layout(reference.get());
        BOOL failed = FALSE;
        ASSERT_TRUE(c.merge(*reference, &failed));
        const std::string whole = Layout(reference.get());
        ASSERT_NE(whole, before);
        bool answered = false;
        const int refused = refusal::EveryAllocationFails(
            [&] { return c.make(); },
            [&](std::unique_ptr<CShape>& shape) {
                failed = FALSE;
                answered = c.merge(*shape, &failed);
            },
            [&](std::unique_ptr<CShape>& shape, bool hit) {
                const std::string now = Layout(shape.get());
                if (answered) {
                    EXPECT_EQ(now, whole);
                    EXPECT_FALSE(failed);
                } else {
                    EXPECT_EQ(now, before);
                    EXPECT_TRUE(failed) << "a merge that ran short must say so";
                }
                if (!hit) {
                    EXPECT_TRUE(answered);
                }
            });
        EXPECT_GT(refused, 0);
    }
}
