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
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {

// Width 0: the band widths measured below come from the settings, not from this pen.
const CShapePen kPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 255), 0);

// Joins n points with n - 1 lines, and one more back to the first point when close is set, which
// needs at least one point. The path is returned as a raw pointer, so the caller must hand it to a
// double line or wrap it.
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

// Builds a double line ready for inspection. The raw centre path is handed over and no test
// deletes it afterwards. Recalc comes last, when centre and settings are both in place, so that
// GetOutline matches them.
std::unique_ptr<CDblLine> Band(CPath* centre, const CDblLineSettings& settings)
{
    auto line = std::make_unique<CDblLine>(&kPen, nullptr, 0);
    line->SetCentrePath(centre);
    line->SetSettings(settings);
    line->Recalc();
    return line;
}

// One cap width and one cap height serve both ends; the corner keeps its default. Tests that need
// different sizes at the two ends must set the fields themselves.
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
        // Fetching the shape also advances pos, so it has to happen before the skip below, or the
        // loop would never move on.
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

// Compares each coordinate within 1e-9, as cap corners are computed and may carry rounding.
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
    // All caps start at side A's end (10,-1) and finish at side B's start (10,1). A square stands
    // out by half its width whatever its height: width 2 reaches x = 11, width 1 reaches 10.5. A
    // triangle's height sets its tip, so 3 gives x = 13. A cap of another width than the band
    // first steps along x = 10 to its own half width, as from -1 to -2 for width 4. None and butt
    // give the same line and differ in the fill geometry flag.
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
        // The kind under test is the end cap; the start cap stays a butt. The band supplies the
        // settings and the centre, while the sides are made by hand so that the expected corners
        // don't depend on how the contour is built.
        auto line = Band(PathOf({{0, 0}, {10, 0}}), Settings(kDblPlaceCentred, 2, kDblCapButt, c.kind, c.w, c.h));
        std::unique_ptr<CPath> sideA(PathOf({{0, -1}, {10, -1}}));
        std::unique_ptr<CPath> sideB(PathOf({{10, 1}, {0, 1}}));
        // TRUE, FALSE asks for the end cap; the start cap test below passes FALSE, TRUE. The new
        // pieces are appended to side A, and side B tells where they must finish.
        line->AddCap(sideA.get(), line->GetCentrePath(), sideB.get(), TRUE, FALSE);
        const auto pieces = PiecesAfter(*sideA, 1);
        // n pieces run through n + 1 corners. This has to stop the test on a mismatch, since the
        // loop reads corners[i + 1].
        ASSERT_EQ(pieces.size() + 1, c.corners.size()) << c.what;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(Near(pieces[i].first, c.corners[i])) << c.what << " piece " << i;
            EXPECT_TRUE(Near(pieces[i].second, c.corners[i + 1])) << c.what << " piece " << i;
        }
        // This is the last piece appended. For none, butt and round it is also the only one, and
        // for the others it is the line that returns to side B.
        CShape* first = sideA->Segments().GetLastShape();
        EXPECT_EQ(first->GetFillGeometryFlag() != FALSE, c.marked) << c.what;
        // The end points of a half circle are the same whichever way it bulges, so the extent has
        // to decide: radius 1 about (10,0) reaches x = 11 outwards, but would stay at 10 inwards.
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
    // Three sides of the band, open between (0,-2) and (0,0). The cap has to go from the last
    // point back to the first, so no side B is passed. With width 2 it stands out by 1, to x = -1.
    std::unique_ptr<CPath> outline(PathOf({{0, 0}, {10, 0}, {10, -2}, {0, -2}}));
    line->AddCap(outline.get(), line->GetCentrePath(), nullptr, FALSE, TRUE);
    const auto pieces = PiecesAfter(*outline, 3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(Near(pieces[0].second, CDPoint(-1, -2)));
    EXPECT_TRUE(Near(pieces[1].second, CDPoint(-1, 0)));
    EXPECT_TRUE(Near(pieces[2].second, CDPoint(0, 0)));

    std::unique_ptr<CPath> closedRun(PathOf({{0, 0}, {10, 0}, {10, 10}}, TRUE));
    std::unique_ptr<CPath> side(PathOf({{0, -1}, {10, -1}}));
    // The end cap set above is a butt, which would add one line to an open run. The count staying
    // at 1 shows that the closed centre stopped it.
    line->AddCap(side.get(), closedRun.get(), side.get(), TRUE, FALSE);
    EXPECT_EQ(side->CountMembers(), 1);
}

namespace {

// A double line without an outline gives a default rectangle rather than a null dereference.
CDRect ExtentOf(const CDblLine& line) { return line.GetOutline() ? line.GetOutline()->StoredExtent() : CDRect(); }

// The limits come in the order left, bottom, right, top, with y growing upwards, so bottom is the
// smaller y.
void ExpectExtent(const CDRect& r, double l, double b, double rt, double t, const char* what)
{
    EXPECT_NEAR(r.left, l, 1e-6) << what;
    EXPECT_NEAR(r.bottom, b, 1e-6) << what;
    EXPECT_NEAR(r.right, rt, 1e-6) << what;
    EXPECT_NEAR(r.top, t, 1e-6) << what;
}

// SplitIntoRuns may return 0, which is counted here as one run. The pieces it puts in the list are
// deleted again, as the count is all that is needed.
int RunsOf(CPath& path)
{
    CShapeListD runs;
    const int n = path.SplitIntoRuns(&runs, FALSE, FALSE, nullptr);
    runs.DeleteAll();
    return n == 0 ? 1 : n;
}

} // namespace

TEST(DblLineOutline, EachPlacementAndCapAroundAStraightCentre)
{
    RegisterShapeKinds();
    struct Case {
        const char* what;
        CDblLineSettings s;
        double l, b, r, t;
        int sense;   // 0 anticlockwise, 1 clockwise
        bool closed;
    };
    // Numbers for a centre from x = 0 to 10 and a width of 2: centred gives y from -1 to 1, right
    // -2 to 0, left 0 to 2. Arrow heads 4 wide and 3 high widen that to y from -2 to 2 and x from
    // -3 to 13. The square caps' height of 7 must have no effect. The sense of -1 in the last case
    // is a filler that is not compared.
    const std::vector<Case> cases = {
        {"centred, butt", Settings(kDblPlaceCentred, 2, kDblCapButt, kDblCapButt, 2, 1), 0, -1, 10, 1, 0, true},
        {"to the right", Settings(kDblPlaceRight, 2, kDblCapButt, kDblCapButt, 2, 1), 0, -2, 10, 0, 1, true},
        {"to the left", Settings(kDblPlaceLeft, 2, kDblCapButt, kDblCapButt, 2, 1), 0, 0, 10, 2, 0, true},
        {"round caps", Settings(kDblPlaceCentred, 2, kDblCapRound, kDblCapRound, 2, 1), -1, -1, 11, 1, 0, true},
        {"square caps", Settings(kDblPlaceCentred, 2, kDblCapSquare, kDblCapSquare, 2, 7), -1, -1, 11, 1, 0, true},
        {"arrow heads", Settings(kDblPlaceCentred, 2, kDblCapTriangle, kDblCapTriangle, 4, 3), -3, -2, 13, 2, 0,
         true},
        {"no caps leave it open", Settings(kDblPlaceCentred, 2, kDblCapNone, kDblCapNone, 2, 1), 0, -1, 10, 1, -1,
         false},
    };
    CIntersectParams params;
    for (const Case& c : cases) {
        auto line = Band(PathOf({{0, 0}, {10, 0}}), c.s);
        ASSERT_NE(line->GetOutline(), nullptr) << c.what;
        ExpectExtent(ExtentOf(*line), c.l, c.b, c.r, c.t, c.what);
        EXPECT_EQ(line->GetOutline()->IsClosed() != FALSE, c.closed) << c.what;
        // An open outline is not asked for its sense. To the right is the clockwise case, because
        // the far side at y = -2 lies below the centre line it returns along.
        if (c.closed) {
            EXPECT_EQ(line->GetOutline()->GetSweepSense(&params), c.sense) << c.what;
        }
        // With caps the two sides join into one run; without them they count as two.
        EXPECT_EQ(RunsOf(*line->GetOutline()), c.closed ? 1 : 2) << c.what;
        // The stored extent is the outline's.
        ExpectExtent(line->StoredExtent(), c.l, c.b, c.r, c.t, c.what);
    }
}

TEST(DblLineOutline, ClosedCentreGivesTwoLoopsAndSeparateRunsOneBandEach)
{
    RegisterShapeKinds();
    // Caps 9 high would push the extent far past the 1 that half the width adds around the square,
    // so the limits -1 and 11 show that they were left out. The two runs are the outer and the
    // inner loop.
    auto ring = Band(PathOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, TRUE),
                     Settings(kDblPlaceCentred, 2, kDblCapTriangle, kDblCapTriangle, 6, 9));
    ASSERT_NE(ring->GetOutline(), nullptr);
    // The caps have no effect on a closed path.
    ExpectExtent(ExtentOf(*ring), -1, -1, 11, 11, "ring");
    EXPECT_EQ(RunsOf(*ring->GetOutline()), 2);

    auto* twoRuns = PathOf({{0, 0}, {10, 0}});
    // This line does not start where the first one ended, which makes a second run. PathOf
    // recalculated the path before the line was added, so it is done again below.
    twoRuns->AddSegment(new CLine(CDPoint(0, 20), CDPoint(10, 20), &kPen, nullptr, 0));
    twoRuns->Recalc();
    auto both = Band(twoRuns, Settings(kDblPlaceCentred, 2, kDblCapButt, kDblCapButt, 2, 1));
    ASSERT_NE(both->GetOutline(), nullptr);
    // The bands cover y from -1 to 1 and from 19 to 21, and the extent spans both.
    ExpectExtent(ExtentOf(*both), 0, -1, 10, 21, "two runs");
    EXPECT_EQ(RunsOf(*both->GetOutline()), 2);
}

TEST(DblLineOutline, CreateFromShapeTakesThickPlainPensOnly)
{
    RegisterShapeKinds();
    const CShapePen thick(kPenStylePlain, 2.0, 10.0, RGB(10, 20, 30), 0);
    const CShapePen dashed(5, 2.0, 10.0, RGB(10, 20, 30), 0);
    const CShapePen hairline(kPenStylePlain, 0.0, 10.0, RGB(10, 20, 30), 0);
    struct Refusal {
        const char* what;
        CShape* shape;
        BOOL thickPen;
    };
    // Each case breaks one condition: a line of no length, a pen style other than plain, a pen of
    // width 0, and a source that is a double line already.
    std::vector<Refusal> refusals = {
        {"degenerate line", new CLine(CDPoint(1, 1), CDPoint(1, 1), &thick, nullptr, 0), TRUE},
        {"patterned pen", new CLine(CDPoint(0, 0), CDPoint(5, 0), &dashed, nullptr, 0), TRUE},
        {"zero width", new CLine(CDPoint(0, 0), CDPoint(5, 0), &hairline, nullptr, 0), TRUE},
        {"a double line", new CDblLine(&thick, nullptr, 0), FALSE},
    };
    for (Refusal& r : refusals) {
        // The table holds raw pointers, and each shape is taken over here so that it is freed at
        // the end of its turn.
        std::unique_ptr<CShape> shape(r.shape);
        shape->Recalc();
        CDblLine line;
        EXPECT_FALSE(line.CreateFromShape(shape.get(), r.thickPen, nullptr, nullptr, nullptr)) << r.what;
        // A refusal must also leave the target without a centre path.
        EXPECT_EQ(line.GetCentrePath(), nullptr) << r.what;
    }
    CLine source(CDPoint(0, 0), CDPoint(10, 0), &thick, nullptr, 4);
    source.Recalc();
    CDblLine line;
    ASSERT_TRUE(line.CreateFromShape(&source, TRUE, nullptr, nullptr, nullptr));
    // The pen's width of 2 becomes both the band's width and the cap's, and the pen's colour
    // becomes the brush fill. The layer is the source's 4.
    const CDblLineSettings s = line.GetSettings();
    EXPECT_EQ(s.width, 2.0);
    EXPECT_EQ(s.startCap, kDblCapRound);
    EXPECT_EQ(s.endCap, kDblCapRound);
    EXPECT_EQ(s.endCapWidth, 2.0);
    EXPECT_EQ(s.corner, kDblCornerRound);
    EXPECT_EQ(line.GetLayer(), 4);
    COLORREF fill = 0;
    EXPECT_TRUE(line.GetBrush().GetFillColourIfAny(&fill));
    EXPECT_EQ(fill, RGB(10, 20, 30));
    // The extent is read after a Recalc. Round caps of radius 1 take the line from 0 to 10 out to
    // -1 and 11.
    line.Recalc();
    ExpectExtent(line.StoredExtent(), -1, -1, 11, 1, "thick pen band");
}

TEST(DblLineOutline, TransformsKeepTheBandOrGiveItsOutline)
{
    RegisterShapeKinds();
    auto line = Band(PathOf({{0, 0}, {10, 0}}), Settings(kDblPlaceCentred, 2, kDblCapButt, kDblCapButt, 2, 1));
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(line->MoveCopy(CDSize(5, 5), nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(AsDblLine(moved.get()), nullptr);
    ExpectExtent(moved->StoredExtent(), 5, 4, 15, 6, "moved");

    CTransformParams params;
    params.m_options[3] = 1;
    CSizeVar sizing;
    // Factors 2 and 1 would need a band whose width depends on its direction. With this option
    // set, the result is a plain path instead of a double line.
    std::unique_ptr<CShape> uneven(line->AlterSize(CDPoint(0, 0), 2, 1, &sizing, nullptr, kLayerAny, &code, &params));
    EXPECT_NE(dynamic_cast<CPath*>(uneven.get()), nullptr);
    // Both option objects are reused, so the first option is cleared before the next one is tried.
    params.m_options[3] = 0;
    sizing.m_options[1] = 1;
    // With equal factors the band survives. The sizing option lets its width double from 2 to 4,
    // while the cap height stays at 1.
    std::unique_ptr<CShape> wider(line->AlterSize(CDPoint(0, 0), 2, 2, &sizing, nullptr, kLayerAny, &code, &params));
    ASSERT_NE(AsDblLine(wider.get()), nullptr);
    EXPECT_EQ(AsDblLine(wider.get())->GetSettings().width, 4.0);
    EXPECT_EQ(AsDblLine(wider.get())->GetSettings().endCapHeight, 1.0);

    // Any other transform would bend the constant width: the outline is the result.
    CKVXForm identity;
    // Even an identity matrix gives the outline, so the choice does not depend on what the matrix
    // holds.
    std::unique_ptr<CShape> matrix(line->MatrixTransform(&identity, nullptr, kLayerAny, &code, nullptr));
    EXPECT_NE(dynamic_cast<CPath*>(matrix.get()), nullptr);
}

TEST(DblLineOutline, SameSettingsAndOutlineAreTheSameWhateverThePen)
{
    RegisterShapeKinds();
    const CDblLineSettings s = Settings(kDblPlaceCentred, 2, kDblCapButt, kDblCapButt, 2, 1);
    auto a = Band(PathOf({{0, 0}, {10, 0}}), s);
    auto b = Band(PathOf({{0, 0}, {10, 0}}), s);
    // The pens now differ in width and colour, and the comparison must still succeed.
    b->SetPen(CShapePen(kPenStylePlain, 1.0, 10.0, RGB(1, 2, 3), 0));
    EXPECT_TRUE(a->IsSameAs(b.get(), 0));
    CDblLineSettings wider = s;
    // One cap width apart, 3 against 2, is enough to make them differ, even though both ends are
    // butts.
    wider.endCapWidth = 3;
    b->SetSettings(wider);
    EXPECT_FALSE(a->IsSameAs(b.get(), 0));
    // Without a fill the band cannot become a track area.
    CShapeListD out;
    // The band was made without a brush. Failure is reported as -1, and the output list must stay
    // empty.
    EXPECT_EQ(a->ConvertToPath(&out, nullptr, nullptr), -1);
    EXPECT_FALSE(out.HasShapes());
}
