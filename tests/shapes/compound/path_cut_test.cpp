// Delete Part, the trims to a boundary and the split pieces of paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kCutPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

std::unique_ptr<CPath> CutPolyline(std::vector<CDPoint> points, int kind = kPathDrawing)
{
    auto path = std::make_unique<CPath>(&kCutPen, nullptr, 1, kind);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(new CLine(points[i - 1], points[i], &kCutPen, nullptr, 1));
    path->Recalc();
    return path;
}

std::vector<std::string> DescribeCut(const CShape* shape)
{
    std::vector<std::string> out;
    const CPath* path = dynamic_cast<const CPath*>(shape);
    if (!path)
        return out;
    for (POSITION pos = path->Segments().GetHeadPosition(); pos;) {
        const CShape* s = path->Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
        out.emplace_back(text);
    }
    return out;
}

} // namespace

TEST(PathCut, DeletePart)
{
    RegisterShapeKinds();
    CIntersectParams params;
    CShapeListD crossing;
    crossing.AddShape(new CLine(CDPoint(2, -1), CDPoint(2, 5), &kCutPen, nullptr, 1));
    CShapeListD results;

    // Track areas and clip paths are not cut; a fill area without outline comes back whole.
    EXPECT_EQ(CutPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, kPathTrackArea)->DeletePart(CDPoint(1, 0), &crossing, &results,
                                                                                    &params),
              0);
    EXPECT_EQ(CutPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, kPathClip)->DeletePart(CDPoint(1, 0), &crossing, &results,
                                                                               &params),
              0);
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 200, 0));
    auto area = CutPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 0}});
    CShapePen none;
    none.SetInvisible();
    area->SetPenAndBrushRecalc(none, solid);
    EXPECT_EQ(area->DeletePart(CDPoint(1, 0), &crossing, &results, &params), 1);
    EXPECT_EQ(results.GetCount(), 1);
    results.DeleteAll();

    // Nothing crosses: the picked segment's run goes, a run apart from it stays.
    auto runs = CutPolyline({{0, 0}, {1, 0}, {2, 0}});
    runs->AddSegment(new CLine(CDPoint(5, 5), CDPoint(6, 5), &kCutPen, nullptr, 1));
    runs->Recalc();
    EXPECT_EQ(runs->DeletePart(CDPoint(1.5, 0), &crossing, &results, &params), 1);
    ASSERT_EQ(results.GetCount(), 1);
    EXPECT_EQ(DescribeCut(results.GetFirstShape()), (std::vector<std::string>{"5,5-6,5"}));
    results.DeleteAll();

    // A filled square cut where the line crosses it: the whole fill without pen comes first, then
    // the outline that is left, joined round the square's start.
    auto square = CutPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    square->SetBrushRecalc(solid);
    EXPECT_EQ(square->DeletePart(CDPoint(1, 0), &crossing, &results, &params), 1);
    ASSERT_EQ(results.GetCount(), 2);
    const CShape* fill = results.GetFirstShape();
    EXPECT_TRUE(fill->HasFill());
    EXPECT_FALSE(fill->HasPen());
    const CShape* outline = results.GetLastShape();
    EXPECT_FALSE(outline->HasFill());
    EXPECT_EQ(DescribeCut(outline), (std::vector<std::string>{"2,0-4,0", "4,0-4,4", "4,4-2,4"}));
    results.DeleteAll();
}

TEST(PathCut, TrimsAndSplitPieces)
{
    RegisterShapeKinds();
    CIntersectParams params;
    CLine boundary(CDPoint(5, -10), CDPoint(5, 10), &kCutPen, nullptr, 1);
    CShapeListD results;
    CShapeList boundaries;
    boundaries.AddShape(&boundary);
    auto path = CutPolyline({{0, 0}, {3, 0}, {8, 0}, {8, 5}});
    int atStart = -1, atEnd = -1;
    EXPECT_TRUE(path->ExtendToShape(&boundaries, &results, &params, &atStart, &atEnd));
    EXPECT_EQ(DescribeCut(results.GetLastShape()), (std::vector<std::string>{"5,0-8,0", "8,0-8,5"}));
    EXPECT_EQ(atStart, 0);
    EXPECT_EQ(atEnd, 0);
    EXPECT_TRUE(path->ExtendToShapeBoth(&boundaries, &results, &params, &atStart, &atEnd));
    EXPECT_EQ(DescribeCut(results.GetLastShape()), (std::vector<std::string>{"0,0-3,0", "3,0-5,0"}));
    EXPECT_EQ(path->CountMembers(), 3);   // the path itself is unchanged
    // A path that never meets the boundary leaves nothing; one that starts on it counts the hit.
    EXPECT_FALSE(CutPolyline({{0, 0}, {1, 0}})->ExtendToShape(&boundaries, &results, &params, &atStart, &atEnd));
    EXPECT_FALSE(CutPolyline({{5, 0}, {9, 0}})->ExtendToShape(&boundaries, &results, &params, &atStart, &atEnd));
    EXPECT_EQ(atStart, 1);
    boundaries.RemoveAll();
    results.DeleteAll();

    int stop = 0, failed = 0;
    EXPECT_EQ(path->SplitFirst(&stop, &failed), nullptr);
    EXPECT_EQ(failed, 0);
}
