// The attach search through the snapping engine, one case per attach kind on a small drawing.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "document/tools/lineids.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

// A ring that answers only through the shared attach operations: it stands for the kinds with
// centres and tangents, and shows that the search asks every shape the same way.
class AttachRing : public CExtentShape {
public:
    AttachRing(const CDPoint& centre, double radius) : m_c(centre), m_r(radius)
    {
        // The rectangle takes left, top, right, bottom with y growing upwards, so the top is
        // centre.y + radius. For the ring about (80, 0) with radius 5 that is 75, 5, 85, -5.
        m_storedExtent = CDRect(centre.x - radius, centre.y + radius, centre.x + radius, centre.y - radius);
        m_displayExtent = m_storedExtent;
    }
    CShape* CreateCopy(BOOL) const override { return new AttachRing(m_c, m_r); }
    BOOL GetCentre(CDPoint* centre) const override
    {
        *centre = m_c;
        return TRUE;
    }
    int TouchesBox(const CDRect& box, CIntersectParams*) override { return m_displayExtent.IntersectsTol(box, 0.0); }
    BOOL AttachCentre(CAttach* a) override
    {
        const double d = m_c.Distance(a->m_cursor);
        // The centre must lie in the search box and be strictly nearer than the best so far. An
        // equal distance is refused, so an earlier offer keeps its place.
        if (!a->m_box.Contains(m_c) || !(d < a->m_bestDistance))
            return FALSE;
        // Clearing comes first, because the fields written below are the new result.
        a->ClearResult();
        a->m_best = m_c;
        a->m_bestDistance = d;
        a->m_kind = kAttachCentre;
        a->RecordOffer(this);
        return TRUE;
    }
    // Tangent points from the reference point, in the mode that takes them from it.
    BOOL AttachNearest(CAttach* a) override
    {
        if (!a->m_tangent || a->m_mode != 2)
            return FALSE;
        const double d = m_c.Distance(a->m_reference);
        // A reference point inside or on the ring is turned away. This also keeps m_r / d below 1
        // for acos and rules out a division by zero.
        if (!(d > m_r))
            return FALSE;
        const double towards = std::atan2(a->m_reference.y - m_c.y, a->m_reference.x - m_c.x);
        // Centre, tangent point and reference form a right triangle, so the angle at the centre is
        // acos(radius / distance). From (80, 20) to the ring in the fixture that is acos(5 / 20),
        // about 75.5 degrees either side of straight up.
        const double spread = std::acos(m_r / d);
        BOOL taken = FALSE;
        // Both tangent points compete on their distance to the cursor. With the cursor at (85.2,
        // 1.0) the right one, about (84.84, 1.25), is 0.44 away and the left one about 10, so the
        // right one stays.
        for (double angle : {towards - spread, towards + spread}) {
            const CDPoint t(m_c.x + m_r * std::cos(angle), m_c.y + m_r * std::sin(angle));
            const double e = t.Distance(a->m_cursor);
            if (e < a->m_bestDistance) {
                a->m_best = t;
                a->m_bestDistance = e;
                a->m_kind = kAttachTangent;
                taken = TRUE;
            }
        }
        // The offer is recorded once, after the loop, when the better of the two points is
        // settled.
        if (taken)
            a->RecordOffer(this);
        return taken;
    }

private:
    CDPoint m_c;
    double m_r;
};

class AttachTest : public ::testing::Test {
public:
    AttachTest()
    {
        doc.SetFrameLink(&frame);
        CDrawSet& s = doc.m_drawSet;
        // The other locks are off so that the attach search alone can move a point. The tests that
        // find nothing compare the coordinates exactly and would fail if a grid moved them.
        s.m_gridLock = s.m_stepLock = s.m_radialLock = 0;
        s.m_attach.m_attachOn = 1;
        s.m_attach.m_targetPixels = 2;   // without a view one pixel is one drawing unit
        ClearOptions();
        // The shapes stand about ten units apart, well beyond the target of 2, so a cursor near
        // one does not reach its neighbours. The exception is the pair rising and falling, which
        // cross at (35, 5) for the intersection case.
        bottom = Add(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, 0));
        upright = Add(new CLine(CDPoint(20, -5), CDPoint(20, 5), &pen, &brush, 0));
        rising = Add(new CLine(CDPoint(30, 0), CDPoint(40, 10), &pen, &brush, 0));
        falling = Add(new CLine(CDPoint(30, 10), CDPoint(40, 0), &pen, &brush, 0));
        plain = Add(new CSinglePoint(CDPoint(50, 0), 0, kPointGeometric));
        marked = Add(new CSinglePoint(CDPoint(60, 0), 0, kPointMarked));
        ring = Add(new AttachRing(CDPoint(80, 0), 5.0));
    }
    // The destructor body runs before the members go, so the frame, pen and brush still exist
    // while the contents are deleted.
    ~AttachTest() override { doc.DeleteContents(); }
    CShape* Add(CShape* s)
    {
        doc.m_drawing.AddShape(s);
        return s;
    }
    // Turns off the attach kinds but leaves m_attachOn alone, so the search itself still runs.
    void ClearOptions()
    {
        CAttach& a = doc.m_drawSet.m_attach;
        a.m_endPoints = a.m_nodes = a.m_midPoints = a.m_centres = a.m_nearestPoint = 0;
        a.m_perpendicular = a.m_tangent = a.m_intersection = a.m_constructionPoints = 0;
    }
    // A line tool running from the reference point: perpendiculars and tangents start there.
    void RunToolFrom(const CDPoint& ref)
    {
        doc.m_editState.rubberKind = kRubberStartPoint;
        doc.m_refPoint = ref;
    }
    CDPoint Snap(const CDPoint& at)
    {
        // SnapPoint changes its argument in place. Working on a copy keeps the caller's cursor for
        // comparison.
        CDPoint p = at;
        doc.SnapPoint(p, view, nullptr, 1);
        return p;
    }
    // The order of these members matters: the frame is built from doc, so doc must come first, and
    // it is destroyed after the frame.
    COrlaDoc doc;
    CTestFrame frame{doc};
    CDRect view{-100.0, 100.0, 100.0, -100.0};
    CShapePen pen;
    CShapeBrush brush;
    CShape *bottom, *upright, *rising, *falling, *plain, *marked, *ring;
};

TEST_F(AttachTest, EveryAttachKindSnapsThroughTheSnappingEngine)
{
    struct Case {
        const char* name;
        std::function<void(CAttach&)> options;
        CDPoint ref;   // a running tool's reference point, or none when NaN
        CDPoint cursor;
        CDPoint expected;
        int kind;
        // A pointer to member lets the table name a fixture shape, which the loop reads with
        // this->*c.shape.
        CShape* AttachTest::*shape;
    };
    // NaN marks a case without a reference point because (0, 0) would be a valid one. It never
    // equals itself, hence the std::isnan test in the loop.
    const double none = std::nan("");
    // the tangent from (80, 20) to the ring of radius 5 about (80, 0), on the right
    const double tx = 80.0 + 5.0 * std::sqrt(15.0 / 16.0);
    // The sine of the tangent point's angle is 5 / 20 = 0.25, giving a height of 1.25. The cosine
    // is the square root of 1 - 1/16, which is the 15/16 in tx.
    const double ty = 5.0 * 0.25;
    // In the case where nearest wins, the cursor (8.7, 0.2) is 0.2 from the line and about 1.3
    // from its end, so both are in reach and distance decides. The crossing belongs to two lines,
    // and falling, the one added later, is expected as the found shape.
    const Case cases[] = {
        {"end point", [](CAttach& a) { a.m_endPoints = a.m_nodes = 1; }, {none, none}, {9.5, 0.5}, {10, 0},
         kAttachEndPoint, &AttachTest::bottom},
        {"start as node", [](CAttach& a) { a.m_endPoints = a.m_nodes = 1; }, {none, none}, {0.4, -0.3}, {0, 0},
         kAttachEndPoint, &AttachTest::bottom},
        {"mid point", [](CAttach& a) { a.m_midPoints = 1; }, {none, none}, {5.5, 0.5}, {5, 0}, kAttachMidPoint,
         &AttachTest::bottom},
        {"nearest", [](CAttach& a) { a.m_nearestPoint = 1; }, {none, none}, {3.3, 0.4}, {3.3, 0}, kAttachNearest,
         &AttachTest::bottom},
        {"nearest wins over a farther end", [](CAttach& a) { a.m_nearestPoint = a.m_endPoints = a.m_nodes = 1; },
         {none, none}, {8.7, 0.2}, {8.7, 0}, kAttachNearest, &AttachTest::bottom},
        {"perpendicular", [](CAttach& a) { a.m_perpendicular = 1; }, {23, 2}, {20.5, 1.2}, {20, 2},
         kAttachPerpendicular, &AttachTest::upright},
        {"intersection", [](CAttach& a) { a.m_intersection = 1; }, {none, none}, {35.4, 4.5}, {35, 5},
         kAttachIntersection, &AttachTest::falling},
        {"plain point as node", [](CAttach& a) { a.m_endPoints = a.m_nodes = 1; }, {none, none}, {50.5, 0.5},
         {50, 0}, kAttachEndPoint, &AttachTest::plain},
        {"marked point as construction point",
         [](CAttach& a) { a.m_constructionPoints = a.m_endPoints = a.m_nodes = 1; }, {none, none}, {60.3, 0.3},
         {60, 0}, kAttachEndPoint, &AttachTest::marked},
        {"centre", [](CAttach& a) { a.m_centres = 1; }, {none, none}, {80.5, 0.5}, {80, 0}, kAttachCentre,
         &AttachTest::ring},
        {"tangent", [](CAttach& a) { a.m_tangent = 1; }, {80, 20}, {85.2, 1.0}, {tx, ty}, kAttachTangent,
         &AttachTest::ring},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearOptions();
        c.options(doc.m_drawSet.m_attach);
        // The cases share one document, so a tool left running by the perpendicular case would
        // otherwise carry over into the next.
        doc.m_editState.rubberKind = kRubberNone;
        if (!std::isnan(c.ref.x))
            RunToolFrom(c.ref);
        // The counter runs on through the whole test, so the check is on its change: a successful
        // snap must not beep.
        const int beeps = frame.m_beeps;
        const CDPoint p = Snap(c.cursor);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9);
        EXPECT_NEAR(p.y, c.expected.y, 1e-9);
        const CAttach& a = doc.m_drawSet.m_attach;
        EXPECT_EQ(a.m_found, 1);
        EXPECT_EQ(a.m_kind, c.kind);
        EXPECT_EQ(a.m_foundShape, this->*c.shape);
        EXPECT_EQ(doc.m_editState.attachFound, 1);
        EXPECT_EQ(frame.m_beeps, beeps);
    }
}

TEST_F(AttachTest, OptionsOffLeaveThePointAndBeep)
{
    struct Case {
        const char* name;
        std::function<void(CAttach&)> options;
        CDPoint cursor;
    };
    // Two cases reuse a cursor that succeeds in the test above and take away one condition, the
    // construction point option or the running tool. At (32.5, 2.0) the rising line is about 0.35
    // away but the crossing about 3.9, so being near one of the lines is not enough.
    const Case cases[] = {
        {"far from everything", [](CAttach& a) { a.m_nearestPoint = a.m_endPoints = a.m_nodes = 1; }, {0, 50}},
        {"marked point without its option", [](CAttach& a) { a.m_endPoints = a.m_nodes = 1; }, {60.3, 0.3}},
        {"perpendicular without a running tool", [](CAttach& a) { a.m_perpendicular = 1; }, {20.5, 1.2}},
        {"intersection away from the crossing", [](CAttach& a) { a.m_intersection = 1; }, {32.5, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearOptions();
        c.options(doc.m_drawSet.m_attach);
        doc.m_editState.rubberKind = kRubberNone;
        const int beeps = frame.m_beeps;
        const CDPoint p = Snap(c.cursor);
        // Exact equality is meant here: without a find the point must come back untouched, not
        // merely close.
        EXPECT_EQ(p.x, c.cursor.x);
        EXPECT_EQ(p.y, c.cursor.y);
        EXPECT_EQ(doc.m_drawSet.m_attach.m_found, 0);
        EXPECT_EQ(doc.m_editState.attachFound, 0);
        EXPECT_EQ(frame.m_beeps, beeps + 1);
    }
}

TEST_F(AttachTest, TheShapeDrawnLastWinsATieAndLockedLayersDoNotAttach)
{
    CAttach& a = doc.m_drawSet.m_attach;
    a.m_endPoints = a.m_nodes = 1;
    // This line starts at (10, 0), where bottom ends, so both offer the same point at the same
    // distance and only the drawing order can decide.
    CShape* over = Add(new CLine(CDPoint(10, 0), CDPoint(10, 8), &pen, &brush, 0));
    EXPECT_NEAR(Snap({9.7, 0.2}).x, 10.0, 1e-12);
    EXPECT_EQ(a.m_foundShape, over);

    // the same drawing with the top line's layer locked: the line below answers
    auto* layer = new CLayer(CString("Locked"), CString(""));
    doc.m_drawing.m_layers.AddLayer(layer);
    over->SetLayer(layer->m_id, nullptr);
    layer->m_editable = 0;
    EXPECT_NEAR(Snap({9.7, 0.2}).x, 10.0, 1e-12);
    // The snapped point is the same as before, so the found shape is what shows that the locked
    // line was passed over.
    EXPECT_EQ(a.m_foundShape, bottom);
}

}  // namespace
