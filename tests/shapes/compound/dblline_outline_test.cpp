// The double line's outline: the caps on hand-made sides, and the bands the contour builds for
// each placement, cap and corner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 255), 0);

CPath* PathOf(std::initializer_list<CDPoint> points, BOOL close = FALSE)
{
    auto* path = new CPath(0, kPathDrawing);
    const std::vector<CDPoint> p(points);
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        path->AddSegment(new CLine(p[i], p[i + 1], &kPen, nullptr, 0));
    if (close)
        path->AddSegment(new CLine(p.back(), p.front(), &kPen, nullptr, 0));
    path->Recalc();
    return path;
}

std::unique_ptr<CDblLine> Band(CPath* centre, const CDblLineSettings& settings)
{
    auto line = std::make_unique<CDblLine>(&kPen, nullptr, 0);
    line->SetCentrePath(centre);
    line->SetSettings(settings);
    line->Recalc();
    return line;
}

CDblLineSettings Settings(int placement, double width, int startCap, int endCap, double capWidth, double capHeight)
{
    CDblLineSettings s;
    s.placement = placement;
    s.width = width;
    s.startCap = startCap;
    s.endCap = endCap;
    s.startCapWidth = s.endCapWidth = capWidth;
    s.startCapHeight = s.endCapHeight = capHeight;
    return s;
}

// The segments appended after the first n, as end points.
std::vector<std::pair<CDPoint, CDPoint>> PiecesAfter(const CPath& path, int n)
{
    std::vector<std::pair<CDPoint, CDPoint>> out;
    int i = 0;
    for (POSITION pos = path.Segments().GetHeadPosition(); pos;) {
        CShape* s = path.Segments().GetNextShape(pos);
        if (i++ < n)
            continue;
        CDPoint a, b;
        s->GetStartPoint(&a);
        s->GetEndPoint(&b);
        out.emplace_back(a, b);
    }
    return out;
}

bool Near(const CDPoint& a, const CDPoint& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

} // namespace

// A centred band 2 wide along (0,0)-(10,0): side A runs along y = -1, side B back along y = 1.
TEST(DblLineCaps, EachKindAtTheEndOfAHandMadeBand)
{
    RegisterShapeKinds();
    struct Case {
        const char* what;
        int kind;
        double w, h;
        std::vector<CDPoint> corners;   // the cap's pieces run through these points in order
        bool marked;
    };
    const std::vector<Case> cases = {
        {"none", kDblCapNone, 2, 5, {{10, -1}, {10, 1}}, true},
        {"butt", kDblCapButt, 2, 5, {{10, -1}, {10, 1}}, false},
        {"round", kDblCapRound, 2, 5, {{10, -1}, {10, 1}}, false},
        {"square ignores the height", kDblCapSquare, 2, 9, {{10, -1}, {11, -1}, {11, 1}, {10, 1}}, false},
        {"triangle", kDblCapTriangle, 2, 3, {{10, -1}, {13, 0}, {10, 1}}, false},
        {"wider triangle is an arrow head", kDblCapTriangle, 4, 3, {{10, -1}, {10, -2}, {13, 0}, {10, 2}, {10, 1}},
         false},
        {"narrower square sits in the middle", kDblCapSquare, 1, 3,
         {{10, -1}, {10, -0.5}, {10.5, -0.5}, {10.5, 0.5}, {10, 0.5}, {10, 1}}, false},
    };
    for (const Case& c : cases) {
        auto line = Band(PathOf({{0, 0}, {10, 0}}), Settings(kDblPlaceCentred, 2, kDblCapButt, c.kind, c.w, c.h));
        std::unique_ptr<CPath> sideA(PathOf({{0, -1}, {10, -1}}));
        std::unique_ptr<CPath> sideB(PathOf({{10, 1}, {0, 1}}));
        line->AddCap(sideA.get(), line->GetCentrePath(), sideB.get(), TRUE, FALSE);
        const auto pieces = PiecesAfter(*sideA, 1);
        ASSERT_EQ(pieces.size() + 1, c.corners.size()) << c.what;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(Near(pieces[i].first, c.corners[i])) << c.what << " piece " << i;
            EXPECT_TRUE(Near(pieces[i].second, c.corners[i + 1])) << c.what << " piece " << i;
        }
        CShape* first = sideA->Segments().GetLastShape();
        EXPECT_EQ(first->GetFillGeometryFlag() != FALSE, c.marked) << c.what;
        if (c.kind == kDblCapRound) {
            // Outside the band: the arc bulges beyond the end.
            ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CArc)));
            EXPECT_NEAR(first->StoredExtent().right, 11.0, 1e-9);
        }
    }
}

TEST(DblLineCaps, StartCapClosesBackToTheStartAndClosedRunsGetNone)
{
    RegisterShapeKinds();
    // "To the right" runs clockwise: a square start cap must still stand outside the band.
    auto line = Band(PathOf({{0, 0}, {10, 0}}), Settings(kDblPlaceRight, 2, kDblCapSquare, kDblCapButt, 2, 1));
    std::unique_ptr<CPath> outline(PathOf({{0, 0}, {10, 0}, {10, -2}, {0, -2}}));
    line->AddCap(outline.get(), line->GetCentrePath(), nullptr, FALSE, TRUE);
    const auto pieces = PiecesAfter(*outline, 3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(Near(pieces[0].second, CDPoint(-1, -2)));
    EXPECT_TRUE(Near(pieces[1].second, CDPoint(-1, 0)));
    EXPECT_TRUE(Near(pieces[2].second, CDPoint(0, 0)));

    std::unique_ptr<CPath> closedRun(PathOf({{0, 0}, {10, 0}, {10, 10}}, TRUE));
    std::unique_ptr<CPath> side(PathOf({{0, -1}, {10, -1}}));
    line->AddCap(side.get(), closedRun.get(), side.get(), TRUE, FALSE);
    EXPECT_EQ(side->CountMembers(), 1);
}
