// Closest contacts, meeting records, picking, normal-and-tangent constructions and the thick
// pen's area of the round kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/intersect.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/shapes/arcs/arc_testsupport.h"

using namespace arctest;

namespace {

// The program's own paths close chords and pies here, as they do in the program.
class WithProgramPaths {
public:
    WithProgramPaths() { RegisterShapeKinds(); }
};

CCircle Circle(double cx, double cy, double r, const CShapeBrush* brush = nullptr, const CShapePen& pen = Plain())
{
    return CCircle(CDPoint(cx, cy), CDPoint(cx + r, cy), kCircleAnticlockwise, &pen, brush, 1);
}

std::vector<const CIntersect*> Records(const CIntersectListD& list)
{
    std::vector<const CIntersect*> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(list.GetNextRecord(p));
    return out;
}

void PickAt(CLocate& locate, const CDPoint& pick, double reach)
{
    locate.ClearModes();
    locate.m_pick = pick;
    locate.m_best = reach;
    locate.ShrinkSearchBox();
}

} // namespace

// ---- closest contacts ----------------------------------------------------------------------------

TEST(RoundContacts, ArcMeetingsOnItsSpanOrElseItsNearerEnd)
{
    WithProgramPaths paths;
    CArc quarter = Arc(0, 0, 10, 0, 90);
    struct Case {
        const char* what;
        CShape* other;
        int kind;
        double x, y, arcParameter;
    };
    CLine across(CDPoint(5, -5), CDPoint(5, 20), nullptr, nullptr, 1);
    // Crosses the circle only below the x axis, outside the quarter: the start comes closest.
    CLine below(CDPoint(8, -3), CDPoint(12, -3), nullptr, nullptr, 1);
    // Misses the circle beyond the end: the end is nearest, at a gap of 1.
    CLine beyondEnd(CDPoint(-5, 11), CDPoint(5, 11), nullptr, nullptr, 1);
    CArc facing = Arc(0, 25, 10, 270, 90);
    const Case cases[] = {
        {"segment across the span", &across, 12, 5, std::sqrt(75.0), 2.0 / 3.0},
        {"segment off the span", &below, 8, 10, -1.5, 0.0},
        {"segment beyond the end", &beyondEnd, 8, 0, 10.5, 1.0},
        // The other arc's start (0, 15) faces this arc's end (0, 10).
        {"arc", &facing, 8, 0, 12.5, 1.0},
    };
    for (const Case& c : cases) {
        CIntersectListD list;
        CIntersectParams params;
        quarter.IntersectionList(c.other, 20.0, &list, nullptr, &params);
        const auto records = Records(list);
        ASSERT_EQ(records.size(), 1u) << c.what;
        const CIntersect& r = *records[0];
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_NEAR(r.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.y, 1e-9) << c.what;
        EXPECT_EQ(r.first.shape, &quarter) << c.what;
        EXPECT_EQ(r.second.shape, c.other) << c.what;
        EXPECT_NEAR(r.first.parameter, c.arcParameter, 1e-9) << c.what;
        list.DeleteAll();
    }
    // Farther apart than the tolerance: nothing.
    CIntersectListD none;
    CIntersectParams params;
    quarter.IntersectionList(&beyondEnd, 0.5, &none, nullptr, &params);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(RoundContacts, ACircleAskingAnArcStaysOnItsOwnSide)
{
    WithProgramPaths paths;
    CCircle circle = Circle(0, 30, 5);
    CArc arc = Arc(0, 0, 10, 0, 180);
    CIntersectListD list;
    CIntersectParams params;
    circle.IntersectionList(&arc, 50.0, &list, nullptr, &params);
    const auto records = Records(list);
    ASSERT_FALSE(records.empty());
    for (const CIntersect* r : records) {
        EXPECT_EQ(r->kind, 8);
        EXPECT_EQ(r->first.shape, &circle);
        EXPECT_EQ(r->second.shape, &arc);
    }
    list.DeleteAll();
}

TEST(RoundContacts, RecordsOfAChordNameTheArcAndItsClosingPiece)
{
    WithProgramPaths paths;
    CArc chord = Arc(0, 0, 10, 0, 90, kArcChord);
    ASSERT_NE(chord.ClosingShape(), nullptr);
    CLine through(CDPoint(-1, 5), CDPoint(12, 5), nullptr, nullptr, 1);
    CIntersectListD records;
    CShapeListD temporaries;
    CIntersectParams params;
    // The arc at (sqrt 75, 5) and the chord at (5, 5).
    ASSERT_EQ(chord.IntersectRecords(&through, &records, &temporaries, &params, 1), 2);
    for (const CIntersect* r : Records(records)) {
        EXPECT_EQ(r->second.shape, &chord);
        EXPECT_EQ(r->second.piece, chord.ClosingShape());
        EXPECT_EQ(r->first.shape, &through);
    }
    records.DeleteAll();
    // A filled circle answers with the outline copy it keeps alive in the temporaries.
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 0, 255));
    CCircle filled = Circle(10, 0, 3, &solid);
    CArc open = Arc(0, 0, 10, -45, 90);
    ASSERT_EQ(open.IntersectRecords(&filled, &records, &temporaries, &params, 0), 2);
    ASSERT_EQ(temporaries.GetCount(), 1);
    for (const CIntersect* r : Records(records)) {
        EXPECT_EQ(r->first.shape, &open);
        EXPECT_EQ(r->second.shape, &filled);
        EXPECT_EQ(r->second.piece, temporaries.GetFirstShape());
    }
    records.DeleteAll();
    temporaries.DeleteAll();
}

// ---- picking ------------------------------------------------------------------------------------------

TEST(RoundLocate, AChordIsPickedOnItsChordAsTheArc)
{
    WithProgramPaths paths;
    CArc chord = Arc(0, 0, 10, 0, 90, kArcChord);
    CLocate locate;
    // On the chord, far from the curve.
    PickAt(locate, CDPoint(5.05, 5), 0.5);
    locate.SetMode(kLocateModeArcs, TRUE);
    locate.SetMode(kLocateModeLines, TRUE);
    ASSERT_TRUE(chord.LocateByDistance(&locate));
    EXPECT_EQ(locate.m_shape, &chord);
    EXPECT_EQ(locate.m_whole, &chord);
    // The paths mode was only lent.
    EXPECT_FALSE(locate.Mode(kLocateModeClosingPaths));
    PickAt(locate, CDPoint(5.05, 5), 0.5);
    locate.SetMode(kLocateModeArcs, TRUE);
    locate.SetMode(kLocateModeLines, TRUE);
    ASSERT_TRUE(chord.LocateAndSnap(&locate, nullptr));
    EXPECT_EQ(locate.m_shape, &chord);
    EXPECT_NEAR(locate.m_point.Distance(CDPoint(5.025, 4.975)), 0.0, 1e-9);
    // Without the arc mode neither a chord nor a plain arc is picked.
    CArc open = Arc(0, 0, 10, 0, 90);
    for (CArc* arc : {&chord, &open}) {
        PickAt(locate, CDPoint(10, 0.1), 0.5);
        locate.SetMode(kLocateModeLines, TRUE);
        EXPECT_FALSE(arc->LocateByDistance(&locate));
        EXPECT_FALSE(arc->LocateCandidate(&locate, TRUE, nullptr));
    }
}

TEST(RoundLocate, AFilledCircleShowsItsOutlineOnly)
{
    CShapeBrush solid;
    solid.SetSolidColour(RGB(255, 0, 0));
    CCircle filled = Circle(0, 0, 5, &solid);
    CLocate locate;
    PickAt(locate, CDPoint(5.1, 0), 0.5);
    locate.SetMode(kCircleLocateModeCircles, TRUE);
    ASSERT_TRUE(filled.LocateByDistance(&locate));
    EXPECT_EQ(locate.m_whole, &filled);
    ASSERT_NE(locate.m_shape, nullptr);
    ASSERT_NE(locate.m_shape, &filled);
    EXPECT_EQ(locate.m_shapeOwned, 1);
    EXPECT_TRUE(locate.m_shape->GetBrush().IsEmpty());
    double radius = 0.0;
    ASSERT_TRUE(locate.m_shape->GetRadius(&radius));
    EXPECT_DOUBLE_EQ(radius, 5.0);
    // An unfilled circle is shown as itself.
    CCircle plain = Circle(0, 0, 5);
    PickAt(locate, CDPoint(5.1, 0), 0.5);
    locate.SetMode(kCircleLocateModeCircles, TRUE);
    ASSERT_TRUE(plain.LocateByDistance(&locate));
    EXPECT_EQ(locate.m_shape, &plain);
}

// ---- normal to one, tangent to the other ----------------------------------------------------------------

TEST(RoundTangents, NormalToOneTangentToTheOther)
{
    CCircle a = Circle(0, 0, 2);
    CCircle b = Circle(10, 0, 3);
    CLine vertical(CDPoint(20, -5), CDPoint(20, 5), nullptr, nullptr, 1);
    CFreeLine* lines[4] = {};
    auto run = [&](auto call) {
        int count = 0, message = 0;
        call(lines, &count, &message);
        return std::pair{count, message};
    };
    // Through a's centre, touching b on the side b was picked (above the centre line).
    auto [n1, m1] = run([&](CFreeLine** l, int* c, int* m) { a.TangentBetween(&b, CDPoint(2, 0), CDPoint(10, 3), l, c, m); });
    ASSERT_EQ(n1, 1);
    EXPECT_EQ(m1, 0);
    EXPECT_NEAR(std::fabs(lines[0]->SideOfCDPoint(CDPoint(0, 0), 0)), 0.0, 1e-9);
    // It touches b at the upper of the two touch points seen from a's centre.
    EXPECT_NEAR(std::fabs(lines[0]->SideOfCDPoint(CDPoint(10 - 0.9, 3 * std::sqrt(0.91)), 0)), 0.0, 1e-9);
    delete lines[0];
    // Tangent to a and normal to a vertical segment: the horizontal tangent on the picked side.
    auto [n2, m2] = run([&](CFreeLine** l, int* c, int* m) {
        a.TangentBetweenAlt(&vertical, CDPoint(0, -2.1), CDPoint(20, 0), l, c, m);
    });
    ASSERT_EQ(n2, 1);
    EXPECT_EQ(m2, 0);
    EXPECT_NEAR(std::fabs(lines[0]->SideOfCDPoint(CDPoint(0, -2), 0)), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(lines[0]->SideOfCDPoint(CDPoint(7, -2), 0)), 0.0, 1e-9);
    delete lines[0];
    // A tangent cannot be normal to a line as well.
    EXPECT_EQ(run([&](CFreeLine** l, int* c, int* m) { a.TangentBetween(&vertical, CDPoint(), CDPoint(), l, c, m); }),
              (std::pair{0, static_cast<int>(IDS_TANGENT_TO_LINE)}));
    // The arc keeps only what meets it: its lower half has no tangent at the top.
    CArc lower = Arc(0, 0, 2, 180, 180);
    EXPECT_EQ(run([&](CFreeLine** l, int* c, int* m) {
                  lower.TangentBetweenAlt(&vertical, CDPoint(0, 2.1), CDPoint(20, 0), l, c, m);
              }),
              (std::pair{0, static_cast<int>(IDS_MISSES_LOCATED)}));
    auto [n3, m3] = run([&](CFreeLine** l, int* c, int* m) {
        lower.TangentBetweenAlt(&vertical, CDPoint(0, -2.1), CDPoint(20, 0), l, c, m);
    });
    EXPECT_EQ(n3, 1);
    delete lines[0];
}

TEST(RoundTangents, MadeFormsEndOnBothShapes)
{
    CCircle a = Circle(0, 0, 2);
    CCircle b = Circle(10, 0, 3);
    const CShapePen pen = Plain(0.5);
    const CShapeBrush brush;
    CLine* lines[4] = {};
    int count = 0, message = 0;
    // Normal to b means through b's centre; the segment runs from the touch on a to b's near side.
    a.MakeTangentBetweenAlt(&b, CDPoint(0, 2), CDPoint(7, 0), pen, brush, lines, &count, &message);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(a.DistanceTo(lines[0]->Start(), nullptr, 0), 0.0, 1e-9);
    EXPECT_NEAR(b.DistanceTo(lines[0]->End(), nullptr, 0), 0.0, 1e-9);
    EXPECT_GT(lines[0]->Start().y, 0.0);
    EXPECT_EQ(lines[0]->GetPen().m_width, 0.5);
    delete lines[0];
    // The arc form keeps the segment only where it starts on the arc.
    CArc upper = Arc(0, 0, 2, 0, 180);
    count = 0;
    upper.MakeTangentBetweenAlt(&b, CDPoint(0, 2), CDPoint(7, 0), pen, brush, lines, &count, &message);
    EXPECT_EQ(count, 1);
    for (int i = 0; i < count; ++i)
        delete lines[i];
}

// ---- the thick pen's area ---------------------------------------------------------------------------------

TEST(RoundStroke, TheRingAndTheBandOfAThickPen)
{
    WithProgramPaths paths;
    CShapePen thick(kPenStylePlain, 2.0, 10.0, RGB(0, 128, 0), 0);
    CCircle circle = Circle(0, 0, 5, nullptr, thick);
    CShapeListD none;
    std::unique_ptr<CShape> ring(MakePathOfPieces(0, nullptr, nullptr, kLayerAny, none));
    ASSERT_TRUE(circle.CopyGeometryFrom(ring.get()));
    CShapeList* members = CompoundMembersOf(*ring);
    ASSERT_EQ(members->GetCount(), 2);
    double radii[2] = {};
    int i = 0;
    for (POSITION p = members->GetHeadPosition(); p; ++i)
        members->GetNextShape(p)->GetRadius(&radii[i]);
    EXPECT_DOUBLE_EQ(radii[0], 6.0);
    EXPECT_DOUBLE_EQ(radii[1], 4.0);
    EXPECT_EQ(ring->GetBrush().GetFillColour(), RGB(0, 128, 0));
    EXPECT_EQ(ring->GetPen().m_width, 0.0);
    // A pen wider than the diameter covers one disc.
    CCircle small = Circle(0, 0, 0.5, nullptr, thick);
    ASSERT_TRUE(small.CopyGeometryFrom(ring.get()));
    EXPECT_EQ(members->GetCount(), 1);

    // The arc's band is one closed loop: outside, end cap, inside, start cap.
    CArc arc = Arc(0, 0, 5, 0, 90, kArcOpen, thick);
    std::unique_ptr<CShape> band(MakePathOfPieces(0, nullptr, nullptr, kLayerAny, none));
    ASSERT_TRUE(arc.CopyGeometryFrom(band.get()));
    members = CompoundMembersOf(*band);
    ASSERT_EQ(members->GetCount(), 4);
    CDPoint previousEnd, firstStart;
    i = 0;
    for (POSITION p = members->GetHeadPosition(); p; ++i) {
        CShape* piece = members->GetNextShape(p);
        CDPoint s, e;
        piece->GetStartPoint(&s);
        piece->GetEndPoint(&e);
        if (i == 0)
            firstStart = s;
        else
            EXPECT_NEAR(s.Distance(previousEnd), 0.0, 1e-9) << i;
        previousEnd = e;
    }
    EXPECT_NEAR(previousEnd.Distance(firstStart), 0.0, 1e-9);
    EXPECT_NEAR(firstStart.Distance(CDPoint(6, 0)), 0.0, 1e-9);
    EXPECT_TRUE(band->IsClosed());
    // The band covers the pen's width about the arc and nothing of the gap.
    CIntersectParams params;
    EXPECT_NE(band->ContainsPoint(CDPoint(0.5, 5.4), &params, nullptr), 0);
    EXPECT_EQ(band->ContainsPoint(CDPoint(0, -5), &params, nullptr), 0);
    // No pen, or a pen without width: nothing to build.
    CArc hairline = Arc(0, 0, 5, 0, 90);
    EXPECT_FALSE(hairline.CopyGeometryFrom(band.get()));
}
