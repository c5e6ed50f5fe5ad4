// A path meeting other shapes and itself, its free ends as records, and its ends cut back to a
// boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kIntersectPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

CLine* IntersectLine(double x1, double y1, double x2, double y2)
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kIntersectPen, nullptr, 1);
}

std::unique_ptr<CPath> IntersectPolyline(std::vector<CDPoint> points)
{
    auto path = std::make_unique<CPath>(&kIntersectPen, nullptr, 1, kPathDrawing);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->AddSegment(IntersectLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    path->Recalc();
    return path;
}

// The points found, rounded and sorted, so that the order of the segments does not matter.
std::vector<std::pair<double, double>> Points(CDPointTypeListD& list)
{
    std::vector<std::pair<double, double>> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CDPointType* p = list.GetNextNode(pos);
        out.emplace_back(std::round(p->x * 1e6) / 1e6, std::round(p->y * 1e6) / 1e6);
    }
    std::sort(out.begin(), out.end());
    list.DeleteAll();
    return out;
}

std::vector<std::string> DescribeIntersect(const CPath& path)
{
    std::vector<std::string> out;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        const CShape* s = path.Segments().GetNextShape(pos);
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        char text[96];
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
        out.emplace_back(text);
    }
    return out;
}

using Hits = std::vector<std::pair<double, double>>;

} // namespace

TEST(PathIntersect, WithLinesArcsAndCircles)
{
    RegisterShapeKinds();
    auto square = IntersectPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    CLine across(CDPoint(-1, 1), CDPoint(5, 1), &kIntersectPen, nullptr, 1);
    CCircle circle(CDPoint(4, 2), CDPoint(5, 2), 0, &kIntersectPen, nullptr, 1);
    CArc arc(CDPoint(0, 0), CDPoint(2, 0), CDPoint(0, 2), kArcAnticlockwise, &kIntersectPen, nullptr, kArcOpen, 1);
    CLine far(CDPoint(10, 10), CDPoint(20, 10), &kIntersectPen, nullptr, 1);
    struct Case {
        const char* name;
        CShape* other;
        Hits expected;
    };
    for (const Case& c : std::vector<Case>{{"line", &across, {{0, 1}, {4, 1}}},
                                           {"circle", &circle, {{4, 1}, {4, 3}}},
                                           {"arc", &arc, {{0, 2}, {2, 0}}},
                                           {"far line", &far, {}}}) {
        CDPointTypeListD points;
        CIntersectParams params;
        square->IntersectWithShape(c.other, &points, &params);
        EXPECT_EQ(Points(points), c.expected) << c.name;
        // The other shape asks through the intersection table and finds the same points.
        c.other->IntersectWithShape(square.get(), &points, &params);
        EXPECT_EQ(Points(points), c.expected) << c.name << " asked the other way";
    }
    // As records the path's side names the segment hit, counted from 1.
    CIntersectListD records;
    CShapeListD owned;
    CIntersectParams params;
    ASSERT_EQ(square->IntersectRecords(&across, &records, &owned, &params, 1), 2);
    std::vector<int> pieces;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const CIntersect* r = records.GetNextRecord(pos);
        EXPECT_EQ(r->first.shape, square.get());
        pieces.push_back(r->first.pieceIndex);
    }
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<int>{2, 4}));
    records.DeleteAll();
}

TEST(PathIntersect, SelfCrossingsAndFreeEnds)
{
    RegisterShapeKinds();
    CIntersectParams params;
    // The corners of a square are joins, not crossings; a closed path has no free ends.
    CIntersectListD records;
    auto square = IntersectPolyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    EXPECT_EQ(square->IntersectOpenEnds(&records, 0, &params), 0);

    // A bow tie crosses itself once; each of the two crossing segments finds it.
    auto bow = IntersectPolyline({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    CShapeListD owned;
    const int crossings = bow->IntersectSelfRecords(&records, &owned, &params);
    EXPECT_EQ(crossings, 2);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const CIntersect* r = records.GetNextRecord(pos);
        EXPECT_NEAR(r->x, 2.0, 1e-9);
        EXPECT_NEAR(r->y, 2.0, 1e-9);
        EXPECT_EQ(r->second.shape, bow.get());
    }
    records.DeleteAll();

    // An open path of two separate runs reports each run's own start and end.
    auto runs = IntersectPolyline({{0, 0}, {1, 0}, {1, 1}});
    runs->AddSegment(IntersectLine(5, 5, 6, 5));
    runs->Recalc();
    ASSERT_EQ(runs->IntersectOpenEnds(&records, 0, &params), 4);
    Hits ends;
    std::vector<int> indices;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const CIntersect* r = records.GetNextRecord(pos);
        EXPECT_EQ(r->kind, kIntersectEndPoint);
        ends.emplace_back(r->x, r->y);
        indices.push_back(r->first.pieceIndex);
        EXPECT_EQ(r->first.parameter, r->second.parameter);
    }
    EXPECT_EQ(ends, (Hits{{0, 0}, {1, 1}, {5, 5}, {6, 5}}));
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 3}));
    records.DeleteAll();

    // A path met with itself answers with its free ends.
    CDPointTypeListD points;
    EXPECT_EQ(runs->IntersectWithShape(runs.get(), &points, &params), 4);
    points.DeleteAll();
}

TEST(PathTrim, CuttingBackToABoundary)
{
    RegisterShapeKinds();
    CShapeListD boundary;
    boundary.AddShape(IntersectLine(5, -10, 5, 10));
    CIntersectParams params;
    struct Case {
        const char* name;
        std::vector<CDPoint> points;
        BOOL curvesOnly;
        std::vector<std::string> fromStart;
    };
    for (const Case& c : std::vector<Case>{
             {"middle line crosses", {{0, 0}, {3, 0}, {8, 0}, {8, 5}}, FALSE, {"5,0-8,0", "8,0-8,5"}},
             {"no contact", {{0, 0}, {1, 0}, {1, 1}}, FALSE, {}},
             {"lines with curves only", {{0, 0}, {3, 0}, {8, 0}}, TRUE, {"0,0-3,0", "3,0-8,0"}},
         }) {
        auto path = IntersectPolyline(c.points);
        path->DeleteStartToBoundary(&boundary, &params, c.curvesOnly);
        EXPECT_EQ(DescribeIntersect(*path), c.fromStart) << c.name;
    }
    // A gap ends the walk: the second run is kept whole.
    auto two = IntersectPolyline({{0, 0}, {1, 0}});
    two->AddSegment(IntersectLine(7, 0, 9, 0));
    two->Recalc();
    two->DeleteStartToBoundary(&boundary, &params, FALSE);
    EXPECT_EQ(DescribeIntersect(*two), (std::vector<std::string>{"7,0-9,0"}));

    auto fromEnd = IntersectPolyline({{0, 5}, {0, 0}, {8, 0}, {9, 0}});
    fromEnd->DeleteEndToBoundary(&boundary, &params, FALSE);
    EXPECT_EQ(DescribeIntersect(*fromEnd), (std::vector<std::string>{"0,5-0,0", "0,0-5,0"}));

    // The hits at the two ends of a path that stops on the boundary.
    auto touching = IntersectPolyline({{5, 0}, {0, 0}, {0, 3}, {5, 3}});
    int atStart = -1, atEnd = -1;
    touching->CountBoundaryContacts(&boundary, &params, &atStart, &atEnd);
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(atEnd, 1);
}
