// Traced outlines in their final form: a polyline becomes a poly-curve, a thin outline its
// centre line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

std::unique_ptr<CPath> Outline(const std::vector<CDPoint>& corners)
{
    auto path = std::make_unique<CPath>(&kPen, nullptr, 1, kPathDrawing);
    for (size_t i = 0; i < corners.size(); ++i)
        path->AddSegment(new CLine(corners[i], corners[(i + 1) % corners.size()], &kPen, nullptr, 1));
    path->Recalc();
    return path;
}

std::string Types(const CPolyCurve& curve)
{
    std::string out;
    for (const CDPointType& node : curve.CopyNodes())
        out += std::to_string(node.type);
    return out;
}

} // namespace

TEST(PathTrace, TracedPolylineBecomesAPolyCurve)
{
    RegisterShapeKinds();
    auto triangle = Outline({CDPoint(0, 0), CDPoint(4, 0), CDPoint(0, 3)});
    struct Case {
        const char* what;
        CTraceCurveSettings settings;
        const char* types;
    };
    CTraceCurveSettings curves;
    curves.curves = TRUE;
    const Case cases[] = {
        {"straight", CTraceCurveSettings{}, "0111"},
        {"curves: each line a straight cubic", curves, "0223223223"},
    };
    for (const Case& c : cases) {
        int error = 0;
        int abortFlag = 0;
        std::unique_ptr<CShape> made(triangle->ConvertToTracedCurve(c.settings, &error, 0, &abortFlag));
        auto* curve = dynamic_cast<CPolyCurve*>(made.get());
        ASSERT_TRUE(curve) << c.what;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Types(*curve), c.types) << c.what;
        EXPECT_TRUE(curve->IsClosed()) << c.what;
    }
    // An error already set, or an empty path: nothing is done.
    int error = 20131;
    int abortFlag = 0;
    EXPECT_EQ(triangle->ConvertToTracedCurve(CTraceCurveSettings{}, &error, 0, &abortFlag), nullptr);
    CPath empty(&kPen, nullptr, 1, kPathDrawing);
    error = 0;
    EXPECT_EQ(empty.ExtractCentreLine(CTraceCurveSettings{}, &error, 0, &abortFlag), nullptr);
    EXPECT_EQ(error, 0);
}

TEST(PathTrace, CentreLineOfAThinBar)
{
    RegisterShapeKinds();
    auto bar = Outline({CDPoint(0, 0), CDPoint(20, 0), CDPoint(20, 1), CDPoint(0, 1)});
    int error = 0;
    int abortFlag = 0;
    std::unique_ptr<CPolyCurve> line(bar->ExtractCentreLine(CTraceCurveSettings{}, &error, 0, &abortFlag));
    ASSERT_TRUE(line);
    EXPECT_EQ(error, 0);
    const std::vector<CDPointType> nodes = line->CopyNodes();
    // One node per unit column, none from the one row along the bar (its cross span is shorter).
    ASSERT_EQ(nodes.size(), 20u);
    for (const CDPointType& node : nodes)
        EXPECT_DOUBLE_EQ(node.y, 0.5) << "every node lies on the bar's middle";
    EXPECT_EQ(nodes.front().type, 0);
    EXPECT_DOUBLE_EQ(nodes.front().x, 0.5);
    EXPECT_DOUBLE_EQ(nodes.back().x, 19.5);
    EXPECT_EQ(nodes.back().type, 1) << "neighbours a unit apart link into one polyline";
}
