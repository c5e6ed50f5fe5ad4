// The HP-GL writer: segments, pens and moves, the plotter units, and reading back what it wrote.
#include <gtest/gtest.h>

#include <functional>

#include "fills/fillids.h"
#include "fills/hatchvar.h"
#include "fills/tilefillvar.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/polycurve.h"
#include "tests/formats/closedarccases.h"
#include "tests/formats/hpgl/hpgltestsupport.h"

using namespace hpgltest;

namespace {
CShapePen Pen(COLORREF colour)
{
    CShapePen pen;
    pen.SetDefault();
    pen.m_width = 0.0;
    pen.m_colour = colour;
    return pen;
}

void AddLine(CDrawing& d, CDPoint a, CDPoint b, COLORREF colour = 0)
{
    const CShapePen pen = Pen(colour);
    CShapeBrush none;
    d.AddShape(new CLine(a, b, &pen, &none, 1));
}

// Every "PD" point of the text, in order, and how many "PU" commands came before the first.
std::vector<std::pair<long, long>> DrawPoints(const std::string& text)
{
    std::vector<std::pair<long, long>> out;
    for (std::size_t at = text.find("PD"); at != std::string::npos; at = text.find("PD", at + 2)) {
        long x = 0, y = 0;
        std::sscanf(text.c_str() + at + 2, "%ld,%ld", &x, &y);
        out.emplace_back(x, y);
    }
    return out;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
}  // namespace

TEST(HpglWriter, WritesSegmentsPensAndMoves)
{
    CDrawing corner;
    AddLine(corner, {0, 0}, {10, 0}, RGB(0, 0, 0));
    AddLine(corner, {10, 0}, {10, 10}, RGB(0, 0, 0));
    AddLine(corner, {20, 0}, {30, 0}, RGB(255, 0, 0));
    // The first line starts with a move, also from the origin: the pen may stand anywhere.
    EXPECT_EQ(Export(corner), "PA;SP1;PU0,0;PD400,0;PD400,400;SP2;PU800,0;PD1200,0;");
    EXPECT_EQ(Export(corner, 2.0), "PA;SP1;PU0,0;PD200,0;PD200,200;SP2;PU400,0;PD600,0;");

    CDrawing points;
    const CShapePen pen = Pen(0);
    points.AddShape(new CSinglePoint(CDPoint(5, 5), pen, CShapeBrush(), 1, 0));
    EXPECT_EQ(Export(points), "PA;");

    // Half a plotter unit rounds away from zero.
    CDrawing half;
    AddLine(half, {0.0125, -0.0125}, {-0.0125, 0.0125});
    EXPECT_EQ(Export(half), "PA;SP1;PU1,-1;PD-1,1;");
}

TEST(HpglWriter, PenNumbersFollowTheOrderColoursAppear)
{
    CDrawing d;
    for (int i = 0; i < 300; ++i)
        AddLine(d, {double(i), 0}, {double(i), 5}, RGB(i % 256, i / 256, 7));
    AddLine(d, {0, 10}, {5, 10}, RGB(0, 0, 7));
    const std::string text = Export(d);
    EXPECT_NE(text.find("SP300;PU11960,0;PD11960,200;SP1;PU0,400;"), std::string::npos) << text.substr(text.size() - 80);
}

TEST(HpglWriter, CircleIsOneMoveThenDrawsBackToItsStart)
{
    CDrawing d;
    const CShapePen pen = Pen(0);
    CShapeBrush none;
    d.AddShape(new CCircle(CDPoint(50, 50), 20.0, 0.0, 0, &pen, &none, 1));
    const std::string text = Export(d);
    EXPECT_EQ(Count(text, "PU"), 1u);
    EXPECT_EQ(text.find("PA;SP1;PU2800,2000;"), 0u) << text.substr(0, 60);
    const auto points = DrawPoints(text);
    ASSERT_GE(points.size(), 24u);   // at most 15 degrees a chord
    EXPECT_EQ(points.back(), (std::pair<long, long>{2800, 2000}));
    for (const auto& [x, y] : points)
        EXPECT_NEAR(std::hypot(x - 2000.0, y - 2000.0), 800.0, 1.0);
}

TEST(HpglWriter, ReadingBackGivesTheSameGeometry)
{
    CDrawing d;
    const CShapePen black = Pen(RGB(0, 0, 0)), red = Pen(RGB(255, 0, 0));
    CShapeBrush none;
    AddLine(d, {0, 0}, {100, 0});
    AddLine(d, {100, 0}, {100, 50}, RGB(255, 0, 0));
    d.AddShape(new CArc(CDPoint(50, 50), TRUE, 25.0, 30.0, 200.0, 1, &red, &none, kArcOpen, 1));
    d.AddShape(new CCircle(CDPoint(-40, 10), 12.5, 45.0, 0, &black, &none, 1));
    auto* ellipse = new CPolyCurve(black, none, 1);
    ellipse->SetEllipse(CDPoint(10, 60), CDPoint(70, 90));
    d.AddShape(ellipse);
    const std::string first = Export(d);
    ASSERT_GT(Count(first, "PD"), 50u);

    CDrawing back;
    ASSERT_EQ(Import(first, back), 0);
    // Every segment is a line whose ends are the plotter points that were written.
    const auto lines = Lines(back);
    EXPECT_EQ(lines.size(), Count(first, "PD"));
    EXPECT_EQ(Export(back), first);
}

TEST(HpglWriter, AHatchWithOptimisedOrderAndNoToolLiftLiftsThePenLess)
{
    // A U: two arms joined below; its hatch rows run across both arms above the join.
    auto penLifts = [](int optimise) {
        CShapeBrush brush(kFillHatch);
        auto* hatch = dynamic_cast<CHatchVar*>(brush.EditFill());
        hatch->m_angle = 0.0;
        hatch->m_spacing = 10.0;
        hatch->m_origin = CDPoint(0, 5);
        hatch->m_alternateDirection = optimise;
        hatch->m_toolLift = optimise ? 0 : 1;
        hatch->m_optimiseOrder = optimise;
        hatch->m_pen = Pen(0);
        auto* u = new CPolyCurve(Pen(0), brush, 1);
        const CDPoint corners[] = {{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}};
        u->InsertNodes(corners[0], 0);
        for (const CDPoint& c : corners)
            if (&c != &corners[0])
                u->InsertNodes(c, 1);
        u->InsertNodes(corners[0], 1);
        u->Recalc();
        CDrawing drawing;
        drawing.AddShape(u);
        return Count(Export(drawing), "PU");
    };
    const std::size_t plain = penLifts(0);
    const std::size_t linked = penLifts(1);
    // The outline, then each of the 17 rows on its own; linked, the rows of each part of the
    // U run on from one another.
    EXPECT_EQ(plain, 1u + 17u);
    EXPECT_LT(linked, plain / 2);
}

TEST(HpglWriter, APatternFillReachesThePlotterAsItsTilesCutToTheOutline)
{
    // A pattern of one diagonal line tiled 10 x 10. In a circle of radius 20 about (20, 20) the
    // tiles at the corners of its box lie outside and the others are cut at the circle; in a
    // 40 square with a 20 square hole, no tile shows in the hole. Pen-downs in plotter units.
    auto diagonals = [] {
        CShapeBrush brush(kFillPattern);
        auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
        const CShapePen tilePen = Pen(0);
        CShapeBrush none;
        pattern->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(10, 10), &tilePen, &none, 1));
        pattern->m_sizeMode = kTileFixedSize;
        pattern->m_keepAspect = 0;
        pattern->m_tileWidth = pattern->m_tileHeight = 10.0;
        return brush;
    };
    const CShapePen pen = Pen(0);
    struct Case {
        const char* name;
        std::function<CShape*(const CShapeBrush&)> make;
        std::function<bool(double, double)> shows;   // where the fill may be drawn
        std::size_t outlinePenDowns;
    };
    const Case cases[] = {
        {"circle", [&](const CShapeBrush& b) { return new CCircle(CDPoint(20, 20), 20.0, 0.0, 0, &pen, &b, 1); },
         [](double x, double y) { return std::hypot(x - 800.0, y - 800.0) <= 801.0; }, 0},
        {"square with a hole",
         [&](const CShapeBrush& b) {
             auto* path = new CPath(&pen, &b, 1, kPathDrawing);
             const CDPoint outer[] = {{0, 40}, {40, 40}, {40, 0}, {0, 0}};
             const CDPoint inner[] = {{10, 30}, {10, 10}, {30, 10}, {30, 30}};
             for (const auto* loop : {outer, inner})
                 for (int i = 0; i < 4; ++i)
                     path->AddSegment(new CLine(loop[i], loop[(i + 1) % 4], &pen, nullptr, 1));
             return path;
         },
         [](double x, double y) {
             const bool inBox = x >= -1 && x <= 1601 && y >= -1 && y <= 1601;
             const bool inHole = x > 401 && x < 1199 && y > 401 && y < 1199;
             return inBox && !inHole;
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto penDowns = [&](bool patterned) {
            CDrawing drawing;
            CShape* shape = c.make(patterned ? diagonals() : CShapeBrush());
            shape->Recalc();
            drawing.AddShape(shape);
            const std::string text = Export(drawing);
            for (const auto& [x, y] : DrawPoints(text))
                EXPECT_TRUE(c.shows(x, y)) << x << "," << y;
            return Count(text, "PD");
        };
        const std::size_t outline = penDowns(false);
        if (c.outlinePenDowns) {
            EXPECT_EQ(outline, c.outlinePenDowns);
        }
        // The tiles that show come out as pen-downs of their own, beyond the outline's.
        EXPECT_GE(penDowns(true), outline + 8);
    }
}

namespace {
// The pen-down strokes of the text, in plotter units, zero-length ones included.
struct Stroke {
    CDPoint a, b;
    double Length() const { return a.Distance(b); }
};

std::vector<Stroke> Strokes(const std::string& text)
{
    std::vector<Stroke> out;
    CDPoint at;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const bool up = text.compare(i, 2, "PU") == 0, down = text.compare(i, 2, "PD") == 0;
        if (!up && !down)
            continue;
        long x = 0, y = 0;
        if (std::sscanf(text.c_str() + i + 2, "%ld,%ld", &x, &y) != 2)
            continue;
        const CDPoint to{static_cast<double>(x), static_cast<double>(y)};
        if (down)
            out.push_back({at, to});
        at = to;
    }
    return out;
}
}  // namespace

// A chord or pie reaches the plotter closed, filled or not, alone or in a group, large or small:
// its arc once, and each straight side once, never twice.
TEST(HpglWriter, PiesAndChordsArePlottedWithTheirSidesOnce)
{
    constexpr double kUnit = CKVHPGL::kUnitsPerMm;
    for (const closedarcs::Case& c : closedarcs::AllCases()) {
        SCOPED_TRACE(c.name);
        CDrawing d;
        closedarcs::Build(c, d);
        const std::vector<Stroke> strokes = Strokes(Export(d));
        const CDPoint centre(c.centre.x * kUnit, c.centre.y * kUnit);
        const double r = c.radius * kUnit;
        // The arc: a run of chords on the circle from its start to its end, drawn once.
        const auto onCircle = [&](const CDPoint& p) { return std::fabs(p.Distance(centre) - r) < 1.5; };
        const CDPoint start(c.Start().x * kUnit, c.Start().y * kUnit), end(c.End().x * kUnit, c.End().y * kUnit);
        int runs = 0;
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            if (strokes[i].a.Distance(start) > 1.0)
                continue;
            double length = 0.0;
            for (std::size_t j = i; j < strokes.size() && onCircle(strokes[j].a) && onCircle(strokes[j].b)
                                    && (j == i || strokes[j].a.Distance(strokes[j - 1].b) < 0.5);
                 ++j) {
                length += strokes[j].Length();
                if (strokes[j].b.Distance(end) < 1.0) {
                    ++runs;
                    EXPECT_NEAR(length, c.ArcLength() * kUnit, 0.01 * c.ArcLength() * kUnit);
                    break;
                }
            }
        }
        EXPECT_EQ(runs, 1);
        for (const closedarcs::Side& side : c.Sides()) {
            const CDPoint a(side.a.x * kUnit, side.a.y * kUnit), b(side.b.x * kUnit, side.b.y * kUnit);
            double along = 0.0;
            for (const Stroke& s : strokes)
                if (closedarcs::OnSegment(s.a, a, b, 1.0) && closedarcs::OnSegment(s.b, a, b, 1.0))
                    along += s.Length();
            EXPECT_NEAR(along, a.Distance(b), 2.0) << "side " << side.a.x << "," << side.a.y;
        }
    }
}

// A dash of length 0 is a dot: a dotted line and circle reach the plotter as a pen-down on each
// dot's place, and a dash-dot line keeps its dots between its dashes. A point of the drawing
// still writes nothing.
TEST(HpglWriter, DotsOfAPatternArePenDownsOnTheirPlaces)
{
    auto patterned = [](int style) {
        CShapePen pen = Pen(0);
        pen.m_style = style;
        pen.m_pitch = 2.0;
        return pen;
    };
    constexpr int kDotted = 2, kDashDot = 5;
    struct Case {
        const char* name;
        int style;
        bool circle;
        std::size_t fewestDots;
        bool dashes;
    };
    // 40 mm of line and 2 pi 10 mm of circle at a pitch of 2 mm.
    const Case cases[] = {{"dotted line", kDotted, false, 20, false},
                          {"dotted circle", kDotted, true, 31, false},
                          {"dash-dot line", kDashDot, false, 19, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawing d;
        const CShapePen pen = patterned(c.style);
        CShapeBrush none;
        if (c.circle)
            d.AddShape(new CCircle(CDPoint(20, 20), 10.0, 0.0, 0, &pen, &none, 1));
        else
            d.AddShape(new CLine(CDPoint(0, 10), CDPoint(40, 10), &pen, &none, 1));
        const std::vector<Stroke> strokes = Strokes(Export(d));
        std::size_t dots = 0, dashes = 0;
        for (const Stroke& s : strokes) {
            const bool onShape = c.circle ? std::fabs(s.a.Distance(CDPoint(800, 800)) - 400.0) < 1.5
                                          : std::fabs(s.a.y - 400.0) < 1.0 && s.a.x >= -1.0 && s.a.x <= 1601.0;
            EXPECT_TRUE(onShape) << s.a.x << "," << s.a.y;
            (s.Length() == 0.0 ? dots : dashes) += 1;
        }
        EXPECT_GE(dots, c.fewestDots);
        if (c.dashes) {
            EXPECT_GE(dashes, c.fewestDots);
        } else {
            EXPECT_EQ(dashes, 0u);
        }
    }
    CDrawing points;
    points.AddShape(new CSinglePoint(CDPoint(5, 5), patterned(kDotted), CShapeBrush(), 1, 0));
    EXPECT_EQ(Export(points), "PA;");
}
