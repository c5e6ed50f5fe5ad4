/*
 * Checks how the crossings of a line with an outline are turned into entries and exits, and what
 * is built on them. ClassifyCrossings sorts the raw hits along the line, merges those at one place
 * and drops places where the line only touches. The point and span queries and the hatching take
 * raw hits too and rest on the same classification. The last test goes through a real outline,
 * where the shape supplies the hits itself.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fills/hatchvar.h"
#include "shapes/core/freeline.h"
#include "shapes/core/scanline.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

namespace {

using Hits = std::vector<std::pair<CDPoint, int>>;

// Builds a list of raw hits and deletes its nodes at the end. Classifying rewrites the list in
// place, so a HitList serves for one call only.
struct HitList {
    CDPointTypeListD list;
    explicit HitList(const Hits& hits)
    {
        for (const auto& [p, kind] : hits)
            list.AddPoint(p, kind);
    }
    ~HitList() { list.DeleteAll(); }
    // Gives x alone, which is enough for places on the x axis.
    std::vector<std::pair<double, int>> Places() const
    {
        std::vector<std::pair<double, int>> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CDPointType* n = list.GetNextNode(pos);
            out.emplace_back(n->x, n->type);
        }
        return out;
    }
};

// The x axis, the scan line of every case here.
const CLineEquation kAxis(0.0, 1.0, 0.0);

using Places = std::vector<std::pair<double, int>>;

}  // namespace

TEST(ScanLine, ClassifiesPlacesAlongTheLine)
{
    struct Case {
        const char* name;
        Hits hits;
        Places places;
    };
    const std::vector<Case> cases = {
        // Hits arrive in any order and are sorted along the line.
        {"square", {{CDPoint(4, 0), 12}, {CDPoint(0, 0), 12}}, {{0, kScanEntry}, {4, kScanExit}}},
        // A vertex where both edges go up is a touch: its place disappears.
        {"vertex touched", {{CDPoint(0, 0), 12}, {CDPoint(2, 0), 1}, {CDPoint(2, 0), 1}, {CDPoint(4, 0), 12}},
         {{0, kScanEntry}, {4, kScanExit}}},
        // One edge up and one down: the line passes through the vertex.
        {"vertex crossed", {{CDPoint(0, 0), 12}, {CDPoint(2, 0), 1}, {CDPoint(2, 0), 2}, {CDPoint(4, 0), 12}},
         {{0, kScanEntry}, {2, kScanExit}, {4, kScanEntry}}},
        // Two crossings closer than the tolerance are one place with even parity: no change.
        {"merged crossings",
         {{CDPoint(0, 0), 12}, {CDPoint(2, 0), 12}, {CDPoint(2 + 4e-7, 0), 12}, {CDPoint(4, 0), 12}},
         {{0, kScanEntry}, {4, kScanExit}}},
        // Single points do not cut the outline.
        {"single point ignored", {{CDPoint(1, 0), 13}, {CDPoint(0, 0), 12}, {CDPoint(4, 0), 12}},
         {{0, kScanEntry}, {4, kScanExit}}},
    };
    // The kinds alternate along the line, starting with an entry. The crossed vertex leaves three
    // places, so that case ends on an entry at 4.
    for (const Case& c : cases) {
        HitList hits(c.hits);
        EXPECT_TRUE(ClassifyCrossings(hits.list, kAxis)) << c.name;
        const Places got = hits.Places();
        // Stops here on a wrong size, because the loop below reads the expected places by the same
        // index.
        ASSERT_EQ(got.size(), c.places.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.places[i].first, 1e-6) << c.name;
            EXPECT_EQ(got[i].second, c.places[i].second) << c.name << " place " << i;
        }
    }
}

TEST(ScanLine, MergedPlaceLiesAtTheMidpointOfItsHits)
{
    // A crossing with a pair of touches at one place: odd parity, so the line crosses there.
    HitList hits({{CDPoint(0, 0), 12}, {CDPoint(1e-7, 0), 11}, {CDPoint(5e-7, 0), 2}, {CDPoint(4, 0), 12}});
    ClassifyCrossings(hits.list, kAxis);
    const Places got = hits.Places();
    ASSERT_EQ(got.size(), 2u);
    // Halfway between the outermost hits, 0 and 5e-7. The mean of all three hits would be 2e-7.
    EXPECT_NEAR(got[0].first, 2.5e-7, 1e-12);
    EXPECT_EQ(got[0].second, kScanEntry);
    EXPECT_EQ(got[1].second, kScanExit);
}

TEST(ScanLine, SortsAlongYForSteepLines)
{
    const CLineEquation steep(1.0, 0.0, 0.0);   // the y axis
    // Both hits have x = 0, so only sorting by y can put -1 before 5.
    HitList hits({{CDPoint(0, 5), 12}, {CDPoint(0, -1), 12}});
    ASSERT_TRUE(ClassifyCrossings(hits.list, steep));
    EXPECT_EQ(static_cast<CDPointType*>(hits.list.GetHead())->y, -1.0);
    EXPECT_EQ(static_cast<CDPointType*>(hits.list.GetHead())->type, kScanEntry);
}

TEST(ScanLine, EmptyListHasNoPlaces)
{
    CDPointTypeListD empty;
    EXPECT_FALSE(ClassifyCrossings(empty, kAxis));
    EXPECT_EQ(LocatePoint(empty, kAxis, CDPoint(1, 0)), 0);
    // The two output points may be null when there is no span to report.
    EXPECT_EQ(FindSpanAt(empty, kAxis, CDPoint(1, 0), nullptr, nullptr), 0);
}

TEST(ScanLine, LocatePointAndSpans)
{
    const Hits square = {{CDPoint(0, 0), 12}, {CDPoint(4, 0), 12}, {CDPoint(6, 0), 12}, {CDPoint(9, 0), 12}};
    struct Case {
        double x;
        // 1 is inside, 0 is outside and -1 is on the outline.
        int inside;
        int span;
        double from, to;
    };
    // A point on the outline still belongs to its span: x = 4 gives -1 but finds 0 to 4. At x = 5,
    // between the exit at 4 and the entry at 6, there is no span.
    for (const Case& c : {Case{-1, 0, 0, 0, 0}, Case{2, 1, 1, 0, 4}, Case{4, -1, 1, 0, 4}, Case{5, 0, 0, 0, 0},
                          Case{6, -1, 1, 6, 9}, Case{7, 1, 1, 6, 9}, Case{10, 0, 0, 0, 0}}) {
        HitList a(square);
        EXPECT_EQ(LocatePoint(a.list, kAxis, CDPoint(c.x, 0)), c.inside) << c.x;
        HitList b(square);
        CDPoint from;
        CDPoint to;
        EXPECT_EQ(FindSpanAt(b.list, kAxis, CDPoint(c.x, 0), &from, &to), c.span) << c.x;
        // The ends are compared only when a span was found.
        if (c.span == 1) {
            EXPECT_EQ(from.x, c.from);
            EXPECT_EQ(to.x, c.to);
        }
    }
    // Only a touch: nothing remains to decide by.
    HitList touch({{CDPoint(2, 0), 1}});
    // The second touch of the same kind at the same place makes a pair, so the place disappears
    // and the list is left empty.
    touch.list.AddPoint(CDPoint(2, 0), 1);
    EXPECT_EQ(LocatePoint(touch.list, kAxis, CDPoint(1, 0)), 0);
}

TEST(ScanLine, HatchSegmentsForwardAndBackward)
{
    CShapeBrush hatch(kFillHatch, 0x00FF00);
    const Hits hits = {{CDPoint(0, 0), 12}, {CDPoint(4, 0), 12}, {CDPoint(6, 0), 12}, {CDPoint(9, 0), 12}};
    for (BOOL backward : {FALSE, TRUE}) {
        HitList h(hits);
        CShapeListD out;
        MakeHatchSegments(h.list, &out, kAxis, 7, hatch, backward);
        // The gap from 4 to 6 lies outside the outline, so four crossings give two segments.
        ASSERT_EQ(out.CountShapes(), 2) << backward;
        std::vector<std::pair<double, double>> spans;
        for (POSITION pos = out.GetHeadPosition(); pos;) {
            auto* line = dynamic_cast<TestLine*>(out.GetNextShape(pos));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetLayer(), 7);
            spans.emplace_back(line->m_a.x, line->m_b.x);
        }
        // Backward turns round both the order of the segments and the direction of each, so a pen
        // can go on from the end of a forward line. The brackets around the expected vector are
        // needed because the macro would split it at its commas.
        if (!backward)
            EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 4}, {6, 9}}));
        else
            EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{9, 6}, {4, 0}}));
    }
    // Other fills make no segments.
    HitList h(hits);
    CShapeListD out;
    MakeHatchSegments(h.list, &out, kAxis, 7, CShapeBrush(kFillSolid, 0), FALSE);
    EXPECT_EQ(out.CountShapes(), 0);
}

TEST(ScanLine, ContainsPointThroughTheShapesCrossings)
{
    // A notched square: the scan line through the notch's bottom touches a vertex from above.
    CTestPolygon notched({CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(5, 5), CDPoint(0, 10)});
    struct Case {
        CDPoint p;
        int answer;
    };
    // At height 5 the touch at (5, 5) drops out, so the points on both sides of it are in one span
    // from 0 to 10. At height 8 the notch is open from x = 2 to 8, which puts (5, 8) outside.
    for (const Case& c : {Case{CDPoint(2, 2), 1}, Case{CDPoint(8, 5), 1}, Case{CDPoint(2, 5), 1},
                          Case{CDPoint(5, 8), 0}, Case{CDPoint(10, 4), -1}, Case{CDPoint(-1, 2), 0}})
        EXPECT_EQ(notched.ContainsPoint(c.p, nullptr), c.answer) << c.p.x << "," << c.p.y;

    TestLine open(CDPoint(0, 0), CDPoint(10, 10));
    // The point lies on the line itself, yet an open shape has no inside and does not answer -1
    // either.
    EXPECT_EQ(open.ContainsPoint(CDPoint(5, 5), nullptr), 0);
}
