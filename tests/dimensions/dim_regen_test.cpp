// The dimension's regeneration: what each kind draws and reads for the shapes it measures, and
// that both follow when the dimension is moved, turned, sized and mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/dim.h"
#include "foundation/geomconst.h"
#include "foundation/units.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kRegenPen(kPenStylePlain, 0.25, kDefaultPenPitch, RGB(0, 0, 0), 0);

std::string TextOf(const CDim& d) { return d.GetText().m_string.c_str(); }

// The tips of the arrowheads: the first node of every filled poly-curve of the geometry.
std::vector<CDPoint> Tips(const CDim& d)
{
    std::vector<CDPoint> tips;
    if (!d.GetGeometry())
        return tips;
    const CShapeList& members = d.GetGeometry()->GetMembers();
    for (POSITION pos = members.GetHeadPosition(); pos;) {
        const auto* poly = dynamic_cast<const CPolyCurve*>(members.GetNextShape(pos));
        if (!poly || poly->GetBrush().IsEmpty())
            continue;
        POSITION first = poly->Nodes().GetHeadPosition();
        if (const CDPointType* node = first ? poly->Nodes().GetNextNode(first) : nullptr)
            tips.push_back(node->GetPoint());
    }
    return tips;
}

// The ends of the straight lines of the geometry, in order.
std::vector<std::pair<CDPoint, CDPoint>> Lines(const CDim& d)
{
    std::vector<std::pair<CDPoint, CDPoint>> lines;
    if (!d.GetGeometry())
        return lines;
    const CShapeList& members = d.GetGeometry()->GetMembers();
    for (POSITION pos = members.GetHeadPosition(); pos;)
        if (const auto* line = dynamic_cast<const CLine*>(members.GetNextShape(pos)))
            lines.emplace_back(line->Start(), line->End());
    return lines;
}

bool SamePoints(std::vector<CDPoint> a, std::vector<CDPoint> b)
{
    const auto order = [](const CDPoint& p, const CDPoint& q) {
        return std::round(p.x * 1e4) != std::round(q.x * 1e4) ? p.x < q.x : p.y < q.y;
    };
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6)
            return false;
    return true;
}

std::unique_ptr<CDim> Measured(CDim* d)
{
    d->m_autoMeasure = 1;
    d->Recalc();
    return std::unique_ptr<CDim>(d);
}

std::unique_ptr<CDim> Linear(int kind, CDPoint a, CDPoint b, CDPoint at)
{
    return Measured(new CDim(kind, a, b, at, kRegenPen, CShapeBrush(), 1));
}

std::unique_ptr<CDim> OnCircle(int kind, double radius, CDPoint at)
{
    const CCircle circle(CDPoint(0, 0), CDPoint(radius, 0), 0, &kRegenPen, nullptr, 1);
    return Measured(new CDim(kind, circle, at, kRegenPen, CShapeBrush(), 1));
}

std::unique_ptr<CDim> OnArc(int kind, CDPoint at)
{
    const CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), 0, &kRegenPen, nullptr, 0, 1);
    return Measured(new CDim(kind, arc, at, kRegenPen, CShapeBrush(), 1));
}

std::unique_ptr<CDim> Angular(CDPoint at)
{
    const CLine a(CDPoint(-10, 0), CDPoint(10, 0), &kRegenPen, nullptr, 1);
    const CLine b(CDPoint(0, -10), CDPoint(0, 10), &kRegenPen, nullptr, 1);
    return Measured(new CDim(kDimAngular, &a, &b, CDPoint(0, 0), at, kRegenPen, CShapeBrush(), 1));
}

std::unique_ptr<CDim> Leader(std::vector<CDPoint> points)
{
    auto* d = new CDim(kDimLeader, kRegenPen, CShapeBrush(), 1);
    for (const CDPoint& p : points)
        d->InsertNodes(p, 1);
    d->GetText().m_string = "note";
    d->Recalc();
    return std::unique_ptr<CDim>(d);
}

struct Move {
    const char* name;
    std::function<CShape*(CDim&, ShapeResult*)> apply;
    std::function<CDPoint(const CDPoint&)> map;
};

std::vector<Move> Moves()
{
    static CSizeVar plainSizes;
    return {
        {"move", [](CDim& d, ShapeResult* c) { return d.MoveCopy(CDSize(7, -3), nullptr, kLayerAny, c, nullptr); },
         [](const CDPoint& p) { return CDPoint(p.x + 7, p.y - 3); }},
        {"rotate", [](CDim& d, ShapeResult* c) { return d.Rotate(CDPoint(0, 0), 90.0, nullptr, kLayerAny, c, nullptr); },
         [](const CDPoint& p) { return CDPoint(-p.y, p.x); }},
        {"size", [](CDim& d, ShapeResult* c) {
             return d.AlterSize(CDPoint(0, 0), 2.0, 2.0, &plainSizes, nullptr, kLayerAny, c, nullptr);
         },
         [](const CDPoint& p) { return CDPoint(2 * p.x, 2 * p.y); }},
        {"mirror", [](CDim& d, ShapeResult* c) {
             CFreeLine yAxis(1.0, 0.0, 0.0, 1);   // x = 0
             return d.Mirror(&yAxis, nullptr, kLayerAny, c, nullptr);
         },
         [](const CDPoint& p) { return CDPoint(-p.x, p.y); }},
    };
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<CDim>()> make;
    const char* text;
    // The text after each of move, rotate, size and mirror.
    const char* after[4];
    // The arrowheads follow every move as the points do (false for the axis-bound kinds).
    bool followsRotation;
};

} // namespace

TEST(DimRegeneration, EachKindMeasuresAndFollowsItsTransforms)
{
    const Case cases[] = {
        {"parallel of a line", [] { return Linear(kDimParallel, CDPoint(0, 0), CDPoint(12.5, 0), CDPoint(6, 5)); },
         "12.5", {"12.5", "12.5", "25", "12.5"}, true},
        {"parallel outside its line", [] { return Linear(kDimParallel, CDPoint(0, 0), CDPoint(6, 8), CDPoint(12, 3)); },
         "10", {"10", "10", "20", "10"}, true},
        {"horizontal", [] { return Linear(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 4), CDPoint(5, 9)); },
         "10", {"10", "4", "20", "10"}, false},
        {"vertical", [] { return Linear(kDimVertical, CDPoint(0, 0), CDPoint(4, 10), CDPoint(-5, 5)); },
         "10", {"10", "4", "20", "10"}, false},
        {"radius type 1 of a circle", [] { return OnCircle(kDimRadius1, 5, CDPoint(12, 3)); },
         "R5", {"R5", "R5", "R10", "R5"}, true},
        {"radius type 2 of a circle", [] { return OnCircle(kDimRadius2, 5, CDPoint(12, 3)); },
         "R5", {"R5", "R5", "R10", "R5"}, true},
        {"diameter type 1 of a circle", [] { return OnCircle(kDimDiameter1, 5, CDPoint(2, 1)); },
         "\xC3\x98" "10", {"\xC3\x98" "10", "\xC3\x98" "10", "\xC3\x98" "20", "\xC3\x98" "10"}, true},
        {"diameter type 2 of a circle", [] { return OnCircle(kDimDiameter2, 5, CDPoint(0, 9)); },
         "\xC3\x98" "10", {"\xC3\x98" "10", "\xC3\x98" "10", "\xC3\x98" "20", "\xC3\x98" "10"}, true},
        {"radius of an arc", [] { return OnArc(kDimRadius1, CDPoint(9, 9)); },
         "R10", {"R10", "R10", "R20", "R10"}, true},
        {"diameter of an arc", [] { return OnArc(kDimDiameter1, CDPoint(14, 14)); },
         "\xC3\x98" "20", {"\xC3\x98" "20", "\xC3\x98" "20", "\xC3\x98" "40", "\xC3\x98" "20"}, true},
        {"angular between lines", [] { return Angular(CDPoint(5, 5)); }, nullptr, {nullptr, nullptr, nullptr, nullptr},
         true},
        {"leader", [] { return Leader({CDPoint(0, 0), CDPoint(5, 5), CDPoint(12, 5)}); }, "note",
         {"note", "note", "note", "note"}, true},
    };
    const std::vector<Move> moves = Moves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CDim> d = c.make();
        ASSERT_NE(d->GetGeometry(), nullptr);
        const std::string reading = TextOf(*d);
        if (c.text) {
            EXPECT_EQ(reading, c.text);
        }
        const std::vector<CDPoint> tips = Tips(*d);
        EXPECT_FALSE(tips.empty());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(moves[i].name);
            ShapeResult code = kResultDone;
            std::unique_ptr<CShape> moved(moves[i].apply(*d, &code));
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(code, kResultDone);
            auto* m = dynamic_cast<CDim*>(moved.get());
            ASSERT_NE(m, nullptr);
            ASSERT_NE(m->GetGeometry(), nullptr);
            EXPECT_EQ(TextOf(*m), c.after[i] ? std::string(c.after[i]) : reading);
            if (c.followsRotation || i == 0 || i == 2) {
                std::vector<CDPoint> expected;
                for (const CDPoint& t : tips)
                    expected.push_back(moves[i].map(t));
                EXPECT_TRUE(SamePoints(Tips(*m), expected));
            }
            // The source keeps what it had.
            EXPECT_EQ(TextOf(*d), reading);
        }
    }
}

TEST(DimRegeneration, RadiusPlacesLeaderShelfAndArrowByType)
{
    for (int kind : {kDimRadius1, kDimRadius2}) {
        SCOPED_TRACE(kind);
        const auto d = OnCircle(kind, 10, CDPoint(20, 0));
        const double H = d->GetText().m_style.Style().m_height;
        EXPECT_TRUE(SamePoints(Tips(*d), {CDPoint(10, 0)}));
        const auto lines = Lines(*d);
        ASSERT_EQ(lines.size(), 2u);
        const CDPoint from = kind == kDimRadius1 ? CDPoint(0, 0) : CDPoint(10, 0);
        EXPECT_TRUE(lines[0].first.Equals(from));
        EXPECT_TRUE(lines[0].second.Equals(CDPoint(20, 0)));
        EXPECT_TRUE(lines[1].second.Equals(CDPoint(20 + H, 0)));
        const CText& text = d->GetText();
        EXPECT_EQ(text.m_alignment, kAlignLeft);
        EXPECT_NEAR(text.m_insertion.x, 20 + 1.5 * H, 1e-9);
        EXPECT_NEAR(text.m_insertion.y, -H / 2, 1e-9);
    }
    // Inside the circle the text point goes to the middle of the radius and stays there.
    const auto inside = OnCircle(kDimRadius2, 10, CDPoint(3, 0));
    EXPECT_TRUE(inside->PointAt(2).Equals(CDPoint(5, 0)));
    const auto lines = Lines(*inside);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].first.Equals(CDPoint(0, 0)));
    EXPECT_TRUE(lines[0].second.Equals(CDPoint(10, 0)));
    EXPECT_EQ(inside->GetText().m_alignment, kAlignCentred);
}

TEST(DimRegeneration, ArcDimensionsKeepTheirPointOnTheArc)
{
    // The arc runs from 0 to 90 degrees: a text point at 200 degrees turns to the 90 degree end,
    // one at 250 degrees to the 0 degree end.
    const auto toEnd = OnArc(kDimRadius1, CDPoint(20 * std::cos(200 * kPi / 180), 20 * std::sin(200 * kPi / 180)));
    EXPECT_NEAR(toEnd->PointAt(3).x, 0.0, 1e-6);
    EXPECT_NEAR(toEnd->PointAt(3).y, 20.0, 1e-6);
    const auto toStart = OnArc(kDimRadius1, CDPoint(20 * std::cos(250 * kPi / 180), 20 * std::sin(250 * kPi / 180)));
    EXPECT_NEAR(toStart->PointAt(3).x, 20.0, 1e-6);
    EXPECT_NEAR(toStart->PointAt(3).y, 0.0, 1e-6);
    // A diameter whose far side lies off the arc starts at the centre, without an arrowhead there.
    const auto diameter = OnArc(kDimDiameter1, CDPoint(3, 3));
    EXPECT_TRUE(SamePoints(Tips(*diameter), {CDPoint(10 / std::sqrt(2.0), 10 / std::sqrt(2.0))}));
    EXPECT_TRUE(Lines(*diameter).at(0).first.Equals(CDPoint(0, 0)));
}

TEST(DimRegeneration, AngularArcSpansTheSectorOfItsPoint)
{
    const auto d = Angular(CDPoint(5, 5));
    const double r = 5 * std::sqrt(2.0);
    EXPECT_TRUE(SamePoints(Tips(*d), {CDPoint(r, 0), CDPoint(0, r)}));
    EXPECT_TRUE(Lines(*d).empty());   // both arc ends lie within the lines
    EXPECT_NEAR(d->MeasuredValue(), 90.0, 1e-6);
    const auto opposite = Angular(CDPoint(-5, -5));
    EXPECT_TRUE(SamePoints(Tips(*opposite), {CDPoint(-r, 0), CDPoint(0, -r)}));

    // Lines meeting at their ends, the arc beyond both: a projection line to each arc end.
    const CLine a(CDPoint(0, 0), CDPoint(10, 0), &kRegenPen, nullptr, 1);
    const CLine b(CDPoint(0, 0), CDPoint(0, 10), &kRegenPen, nullptr, 1);
    CDim far(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(20, 20), kRegenPen, CShapeBrush(), 1);
    far.Recalc();
    const auto lines = Lines(far);
    ASSERT_EQ(lines.size(), 2u);
    const double gap = far.m_projectionGap, R = 20 * std::sqrt(2.0);
    EXPECT_TRUE(SamePoints({lines[0].first, lines[0].second, lines[1].first, lines[1].second},
                           {CDPoint(10 + gap, 0), CDPoint(R + gap, 0), CDPoint(0, 10 + gap), CDPoint(0, R + gap)}));
}

TEST(DimRegeneration, LinearArrowsTurnOutsideBeyondTheEnds)
{
    const auto inside = Linear(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 0), CDPoint(4, 6));
    // Two projection lines and the dimension line between the arrowheads.
    ASSERT_EQ(Lines(*inside).size(), 3u);
    EXPECT_TRUE(SamePoints(Tips(*inside), {CDPoint(0, 6), CDPoint(10, 6)}));
    EXPECT_EQ(inside->GetText().m_alignment, kAlignCentred);

    // Beyond p1 by 2, less than an arrow length: stubs as long as the overhang, text one arrow out.
    const auto outside = Linear(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 0), CDPoint(12, 6));
    const auto lines = Lines(*outside);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].first.Equals(CDPoint(0, 6)));
    EXPECT_TRUE(lines[1].second.Equals(CDPoint(-2, 6)));
    EXPECT_TRUE(lines[2].first.Equals(CDPoint(10, 6)));
    EXPECT_TRUE(lines[2].second.Equals(CDPoint(12, 6)));
    const double H = outside->GetText().m_style.Style().m_height;
    EXPECT_EQ(outside->GetText().m_alignment, kAlignLeft);
    EXPECT_NEAR(outside->GetText().m_insertion.x, 12 + outside->m_arrowLength + H / 2, 1e-9);

    // A projection line only where the point lies off the dimension line.
    const auto level = Linear(kDimHorizontal, CDPoint(0, 6), CDPoint(10, 0), CDPoint(4, 6));
    EXPECT_EQ(Lines(*level).size(), 2u);
}

TEST(DimRegeneration, TextOffsetTurnsWithTheText)
{
    auto d = Linear(kDimVertical, CDPoint(0, 0), CDPoint(0, 10), CDPoint(-5, 5));
    const CDPoint plain = d->GetText().m_insertion;
    d->m_textOffset = CDSize(2, 1);
    d->Recalc();
    EXPECT_NEAR(d->GetText().m_insertion.x, plain.x - 1, 1e-9);
    EXPECT_NEAR(d->GetText().m_insertion.y, plain.y + 2, 1e-9);
}

// Coincident points never fail: each kind measures them as they stand.
TEST(DimRegeneration, CoincidentPointsAreMeasuredAsTheyStand)
{
    struct Case {
        const char* name;
        std::unique_ptr<CDim> dim;
        std::vector<CDPoint> tips;   // the filled arrowheads
        size_t lines;                // straight lines of the geometry
        const char* text;            // the value, or null when it is not checked
    };
    std::vector<Case> cases;
    // Both arrowheads at the position point, the two projection lines on top of each other.
    cases.push_back({"parallel", Linear(kDimParallel, CDPoint(3, 3), CDPoint(3, 3), CDPoint(5, 9)),
                     {CDPoint(5, 9), CDPoint(5, 9)}, 2, "0"});
    cases.push_back({"horizontal", Linear(kDimHorizontal, CDPoint(3, 3), CDPoint(3, 3), CDPoint(5, 9)),
                     {CDPoint(3, 9), CDPoint(3, 9)}, 4, "0"});
    // A radius of 0 is always outside: leader and shelf, the arrowhead on the centre.
    cases.push_back({"radius", OnCircle(kDimRadius1, 0, CDPoint(4, 4)), {CDPoint(0, 0)}, 2, nullptr});
    cases.push_back({"diameter", OnCircle(kDimDiameter1, 0, CDPoint(4, 4)), {CDPoint(0, 0)}, 2, nullptr});
    // The position on the vertex: an arc of no radius leaves one arrowhead there.
    cases.push_back({"angular", Angular(CDPoint(0, 0)), {CDPoint(0, 0)}, 0, nullptr});
    // A two-point leader on one spot keeps its line.
    cases.push_back({"leader", Leader({CDPoint(1, 1), CDPoint(1, 1)}), {CDPoint(1, 1)}, 1, "note"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.dim->GetGeometry(), nullptr);
        EXPECT_TRUE(SamePoints(Tips(*c.dim), c.tips));
        EXPECT_EQ(Lines(*c.dim).size(), c.lines);
        if (c.text) {
            EXPECT_EQ(TextOf(*c.dim), c.text);
        } else {
            EXPECT_FALSE(c.dim->GetText().m_string.IsEmpty());
        }
    }
}

TEST(DimRegeneration, NothingToMeasureDrawsNothing)
{
    // Parallel lines, a leader of one point, a kind the program does not know, and a point that
    // is not a number: no geometry, no number.
    std::vector<std::unique_ptr<CDim>> dims;
    const CLine a(CDPoint(0, 0), CDPoint(10, 0), &kRegenPen, nullptr, 1), b(CDPoint(0, 5), CDPoint(10, 5), &kRegenPen, nullptr, 1);
    auto* parallel = new CDim(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(5, 3), kRegenPen, CShapeBrush(), 1);
    parallel->Normalise(FALSE, nullptr);
    dims.push_back(Measured(parallel));
    dims.push_back(Leader({CDPoint(1, 1)}));
    auto* unknown = new CDim(kDimParallel, CDPoint(0, 0), CDPoint(5, 0), CDPoint(2, 2), kRegenPen, CShapeBrush(), 1);
    unknown->m_kind = 11;
    dims.push_back(Measured(unknown));
    auto* broken = new CDim(kDimParallel, CDPoint(0, 0), CDPoint(5, 0), CDPoint(2, 2), kRegenPen, CShapeBrush(), 1);
    broken->m_points[1].x = std::numeric_limits<double>::infinity();
    dims.push_back(Measured(broken));
    for (const auto& d : dims) {
        SCOPED_TRACE(d->m_kind);
        EXPECT_EQ(d->GetGeometry(), nullptr);
        if (d->m_autoMeasure) {
            EXPECT_TRUE(d->GetText().m_string.IsEmpty());
        }
        // Dragging the position point of a measured kind leaves it with nothing to measure.
        if (!IsLeaderDimKind(d->m_kind)) {
            CDPoint moved(20, 20);
            d->MovePositionPoint(&moved);
            EXPECT_EQ(d->GetGeometry(), nullptr);
        }
    }
    // A world side of 0 shows no number rather than a division by zero.
    auto zero = Linear(kDimParallel, CDPoint(0, 0), CDPoint(5, 0), CDPoint(2, 2));
    zero->m_worldScale = 0.0;
    zero->Recalc();
    EXPECT_TRUE(zero->GetText().m_string.IsEmpty());
    // A dimension without points has no position point to move.
    CDim empty;
    CDPoint p(1, 1);
    EXPECT_EQ(empty.MovePositionPoint(&p), 0);
    EXPECT_EQ(empty.PointCount(), 0);
}

// A handle drag is refused when it would leave an angular dimension's lines parallel; radius
// and diameter dimensions answer as the arc they measure; the others take every drag.
TEST(DimRegeneration, DragsThatLeaveNothingToMeasureAreRefused)
{
    const auto drag = [](CDPoint from, CDPoint to) {
        auto rec = std::make_unique<CControlsParams>();
        rec->m_dragMode = kDragPickedPoint;
        rec->m_pickPoint = from;
        rec->m_currentPoint = to;
        return rec;
    };
    // The angular dimension of the x and y axes: (-10, 0)-(10, 0) and (0, -10)-(0, 10).
    struct Case {
        CDPoint from, to;
        bool accepted;
    };
    const Case angular[] = {
        {{0, 10}, {10, -10}, false},   // the second line turns horizontal
        {{10, 0}, {-10, 20}, false},   // the first line turns vertical
        {{0, 10}, {5, 10}, true},
        {{5, 5}, {50, 50}, true},      // the position point alone
    };
    const auto angle = Angular(CDPoint(5, 5));
    for (const Case& c : angular) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        EXPECT_EQ(angle->CanJoinNodes(drag(c.from, c.to).get()), c.accepted);
    }

    CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), 0, &kRegenPen, nullptr, 0, 1);
    CDPoint middle;
    arc.PointAtHalfSweep(&middle);
    const auto radius = OnArc(kDimRadius1, CDPoint(20, 20));
    // The start dragged onto the line through the middle and the end leaves no arc.
    const CDPoint onChord(2 * middle.x, 2 * middle.y - 10);
    for (const CDPoint& to : {onChord, CDPoint(-1, 0)}) {
        const auto rec = drag(CDPoint(10, 0), to);
        EXPECT_EQ(radius->CanJoinNodes(rec.get()), arc.CanJoinNodes(rec.get()));
    }
    EXPECT_FALSE(radius->CanJoinNodes(drag(CDPoint(10, 0), onChord).get()));
    EXPECT_TRUE(Linear(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 5))
                    ->CanJoinNodes(drag(CDPoint(10, 0), CDPoint(0, 0)).get()));
}

TEST(DimRegeneration, FixedProjectionPlacesThePositionPoint)
{
    auto d = Linear(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 0));
    d->m_fixedProjection = 1;
    d->m_projectionLength = 10.0;
    CDPoint onLine(5, 0);
    EXPECT_EQ(d->MovePositionPoint(&onLine), 1);
    EXPECT_TRUE(onLine.Equals(CDPoint(5, 10)));

    auto v = Linear(kDimVertical, CDPoint(0, 0), CDPoint(3, 10), CDPoint(-20, 2));
    v->m_fixedProjection = 1;
    v->m_projectionLength = 4.0;
    CDPoint left(-20, 2);
    v->MovePositionPoint(&left);
    EXPECT_DOUBLE_EQ(left.x, -4.0);

    auto r = OnCircle(kDimRadius1, 10, CDPoint(3, 0));
    r->m_fixedProjection = 1;
    CDPoint within(3, 1);
    r->MovePositionPoint(&within);
    EXPECT_TRUE(within.Equals(CDPoint(3, 1)));
}

TEST(DimRegeneration, ValueTextFollowsScaleUnitsAndTypedText)
{
    auto d = Linear(kDimParallel, CDPoint(0, 0), CDPoint(12.5, 0), CDPoint(6, 5));
    d->m_worldScale = 10.0;
    d->Recalc();
    EXPECT_EQ(TextOf(*d), "1.25");
    d->m_worldScale = 1.0;
    d->m_dimScale = 2.0;
    d->Recalc();
    EXPECT_EQ(TextOf(*d), "25");
    d->m_unitId = 12345;
    d->Recalc();
    EXPECT_EQ(TextOf(*d), "");

    // The drawing's units: inches re-format a dimension that follows them, not a typed one.
    CUnits units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitById(IDU_INCHES);
    units.SelectLengthPrecisionById(IDP_DECIMALS_3);
    auto follows = Linear(kDimParallel, CDPoint(0, 0), CDPoint(25.4, 0), CDPoint(6, 5));
    follows->m_autoUnits = 1;
    EXPECT_EQ(follows->ApplyUnits(units), 1);
    EXPECT_EQ(TextOf(*follows), "1");
    auto typed = Linear(kDimParallel, CDPoint(0, 0), CDPoint(25.4, 0), CDPoint(6, 5));
    typed->m_autoUnits = 1;
    typed->SetText("about an inch");
    EXPECT_EQ(typed->ApplyUnits(units), 0);
    EXPECT_EQ(TextOf(*typed), "about an inch");
}
