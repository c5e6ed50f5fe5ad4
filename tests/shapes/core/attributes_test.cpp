/*
 * Checks operations that work on a shape through its virtual methods: spacing points along it,
 * applying and reading pen, fill and layer, reducing it to one point when it has collapsed, and
 * offering attach points. Small local shape classes supply geometry simple enough to work out by
 * hand, or record which virtual was reached. Input travels in a request or attach record; results
 * come back in the return value, an output list, a status variable or the record itself, and the
 * tests compare these. Status variables start at -1 so that an expected 0 has to come from the
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/dpointlist.h"
#include "shapes/core/attributerequest.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapeshared.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/toolrequest.h"
#include "testshapes.h"

namespace {
// A polyline that can be measured along, open or closed.
class CMeasured : public CExtentShape {
public:
    CMeasured(std::vector<CDPoint> points, BOOL closed) : m_points(std::move(points)), m_closed(closed)
    {
        // Repeating the first point at the end turns the closing edge into an ordinary piece, so
        // the length and distance loops need no special case: the 10 by 10 square holds five
        // points and measures 40. The list must not be empty, since front() is read here.
        if (m_closed)
            m_points.push_back(m_points.front());
        Recalc();
    }
    CShape* CreateCopy(BOOL) const override
    {
        // FALSE is passed because m_points already carries the repeated first point of a closed
        // shape; TRUE would append it once more. The real flag is set afterwards.
        auto* copy = new CMeasured(m_points, FALSE);
        copy->m_closed = m_closed;
        return copy;
    }
    void ApplyTransformParams(CTransformParams*) override
    {
        // The extent is seeded from the first point and then grown, so nothing is left over from
        // an earlier calculation. The display extent is derived last, once the stored one is
        // complete.
        m_storedExtent.SetToPoint(m_points.front());
        for (const auto& p : m_points)
            m_storedExtent.IncludePoint(p);
        RecalcDisplayExtent();
    }
    BOOL IsClosed() const override { return m_closed; }
    BOOL GetStartPoint(CDPoint* p) const override { *p = m_points.front(); return TRUE; }
    BOOL GetEndPoint(CDPoint* p) const override { *p = m_points.back(); return TRUE; }
    // Turns the points round in place, which lets a test see from the first point whether an
    // operation reversed the shape it was given or worked on something else.
    void ReverseDirection(int) override { std::reverse(m_points.begin(), m_points.end()); }
    double GetLength() const override
    {
        double length = 0.0;
        for (size_t i = 1; i < m_points.size(); ++i)
            length += m_points[i - 1].Distance(m_points[i]);
        return length;
    }
    BOOL PointAtDistance(double distance, CDPoint* out, double* angle, CIntersectParams*) override
    {
        // Walks the pieces, taking the length of each one passed off the remaining distance. On
        // the closed square a distance of 20 leaves 10 after the first piece, which the second
        // piece meets at t = 1, giving (10, 10). The 1e-9 slack keeps a distance equal to the
        // whole length from falling off the end through rounding.
        for (size_t i = 1; i < m_points.size(); ++i) {
            const double piece = m_points[i - 1].Distance(m_points[i]);
            if (distance <= piece + 1e-9) {
                // A piece of no length would divide by zero, so its start point is used instead.
                const double t = piece > 0.0 ? distance / piece : 0.0;
                *out = CDPoint(m_points[i - 1].x + t * (m_points[i].x - m_points[i - 1].x),
                               m_points[i - 1].y + t * (m_points[i].y - m_points[i - 1].y));
                *angle = 0.0;
                return TRUE;
            }
            distance -= piece;
        }
        // The distance lies beyond the end; out and angle are left as the caller had them.
        return FALSE;
    }
    std::vector<CDPoint> m_points;
    BOOL m_closed;
};

// Entries that are not single points are skipped, so a size that differs from the returned count
// also reveals output of the wrong type.
std::vector<CDPoint> PointsOf(const CShapeList& list)
{
    std::vector<CDPoint> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* point = dynamic_cast<CSinglePoint*>(list.GetNextShape(pos));
        if (point)
            out.push_back(point->Point());
    }
    return out;
}

// A line with both ends on the same point and the degenerate flag set by hand, so the collapsed
// state does not depend on any calculation. It sits on layer 7, which the conversion to a point
// has to carry over.
class CCollapsedLine : public TestLine {
public:
    explicit CCollapsedLine(CDPoint p) : TestLine(p, p, 7) { m_degenerate = TRUE; }
    BOOL GetDegeneratePoint(CDPoint* p) const override { *p = m_a; return TRUE; }
};

CShapeBrush Solid(COLORREF colour) { return CShapeBrush(kFillSolid, colour); }
CShapePen Plain(COLORREF colour) { return CShapePen(kPenStylePlain, 0.0, 0.0, colour, 0); }
}  // namespace

TEST(ConstructionPoints, DivideObjectClosedOpenAndEmpty)
{
    const std::vector<CDPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const char* name;
        CMeasured shape;
        std::vector<CDPoint> expected;
    };
    // With four divisions the closed square of length 40 gets points at 0, 10, 20 and 30, because
    // 40 would fall on the start again. The open line of length 40 gets 10, 20 and 30, its two
    // ends being left out. With no length there is no step to take, and the start alone is
    // returned.
    Case cases[] = {
        {"closed: four points from the start", CMeasured(square, TRUE), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"open: the three inner points", CMeasured({{0, 0}, {40, 0}}, FALSE), {{10, 0}, {20, 0}, {30, 0}}},
        {"no length: one point at the start", CMeasured({{5, 5}, {5, 5}}, FALSE), {{5, 5}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolRequest request;
        request.m_shape = &c.shape;
        request.m_pick = c.shape.m_points.front();
        request.m_divisions = 4.0;
        CShapeListD out;
        int status = -1;
        // The method is called on a bare CShape: the shape to divide comes from the request, not
        // from the object. The final argument, 9, is the layer the new points are expected on.
        EXPECT_EQ(CShape().DivideObject(&request, &out, nullptr, &status, 9), static_cast<int>(c.expected.size()));
        EXPECT_EQ(status, 0);
        const auto points = PointsOf(out);
        // Stops the test on a mismatch, since the loop indexes both vectors by the same i and the
        // head of the list is used afterwards.
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(points[i].Equals(c.expected[i])) << i;
        auto* first = static_cast<CSinglePoint*>(out.GetHead());
        EXPECT_EQ(first->GetLayer(), 9);
        EXPECT_EQ(first->Style(), kPointMarked);
        EXPECT_FALSE(first->HasFill());
    }
}

TEST(ConstructionPoints, MarkDistancesStopsBeyondTheEndAndMeasuresFromThePickedEnd)
{
    CMeasured open({{0, 0}, {25, 0}}, FALSE);
    CToolRequest request;
    request.m_shape = &open;
    request.m_pick = CDPoint(24, 1);   // nearer the end: measured from there
    request.m_distance = 10.0;
    // Five marks are asked for but only two fit: from the end at x = 25, steps of 10 reach 15 and
    // 5, while a third would need 30 of a length of 25. The status is 2 here, against 0 for a
    // completed division.
    request.m_count = 5;
    CShapeListD out;
    int status = -1;
    EXPECT_EQ(CShape().MarkDistancesAlong(&request, &out, nullptr, &status, 1), 2);
    EXPECT_EQ(status, 2);
    const auto points = PointsOf(out);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].Equals(CDPoint(15, 0)));
    EXPECT_TRUE(points[1].Equals(CDPoint(5, 0)));
    // The located shape itself is not turned round.
    EXPECT_TRUE(open.m_points.front().Equals(CDPoint(0, 0)));
}

TEST(ShapeAttributes, ApplyAttributesByLayerAndRequest)
{
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    CLayer* solder = layers.FindById(kLayerSolderSide);
    ASSERT_NE(solder, nullptr);

    // Copper: the request's pen and fill do not apply.
    TestLine copper(CDPoint(0, 0), CDPoint(1, 1), kLayerSolderSide);
    // The pen and fill colours are small distinct numbers, so a failed comparison shows which
    // source supplied the colour.
    copper.SetPenAndBrush(Plain(0x10), Solid(0x20));
    solder->m_usesColour = 0;
    CAttributeRequest request;
    request.m_applyPen = 1;
    request.m_pen = Plain(0x30);
    request.m_applyFill = 1;
    request.m_brush = Solid(0x40);
    EXPECT_FALSE(copper.ApplyAttributes(&request, &layers));
    EXPECT_EQ(copper.GetPen().m_colour, 0x10u);
    EXPECT_EQ(copper.GetBrush().GetFillColour(), 0x20u);

    // A layer with its own colour colours the pen and a fill, whatever the request asks.
    solder->m_usesColour = 1;
    // The request still asks for its own pen and fill from the step above and now a pen colour
    // too, so 0x55 has to win over 0x30, 0x40 and 0x66.
    solder->m_colour = 0x55;
    request.m_applyPenColour = 1;
    request.m_penColour = 0x66;
    EXPECT_FALSE(copper.ApplyAttributes(&request, &layers));
    EXPECT_EQ(copper.GetPen().m_colour, 0x55u);
    EXPECT_EQ(copper.GetBrush().GetFillColour(), 0x55u);

    // Elsewhere the request applies and reports the changed fill.
    TestLine plain(CDPoint(0, 0), CDPoint(1, 1), 5);
    plain.SetPenAndBrush(Plain(0x10), Solid(0x20));
    // A fresh request, because the earlier one still carries a whole pen and brush. No layer list
    // is passed either, so the colours can come from the request alone.
    CAttributeRequest colours;
    colours.m_applyPenColour = 1;
    colours.m_penColour = 0x77;
    colours.m_applyFillColour = 1;
    colours.m_fillColour = 0x88;
    // FALSE does not mean that nothing changed: the colours are applied, and the fill change is
    // reported through m_fillChanged.
    EXPECT_FALSE(plain.ApplyAttributes(&colours, nullptr));
    EXPECT_EQ(plain.GetPen().m_colour, 0x77u);
    EXPECT_EQ(plain.GetBrush().GetFillColour(), 0x88u);
    EXPECT_EQ(colours.m_fillChanged, 1);

    // Taking the fill from a filled shape without a pen would leave nothing to see.
    TestLine filledOnly(CDPoint(0, 0), CDPoint(1, 1), 5);
    filledOnly.SetPenAndBrush(CShapePen(kPenStyleNone), Solid(0x20));
    CAttributeRequest empty;
    empty.m_applyFill = 1;
    empty.m_brush = CShapeBrush();
    // TRUE singles out this case, in which the shape would become invisible; m_fillChanged is set
    // as well.
    EXPECT_TRUE(filledOnly.ApplyAttributes(&empty, nullptr));
    EXPECT_EQ(empty.m_fillChanged, 1);
}

TEST(ShapeAttributes, GetAttributesCopiesLayerPenAndBrush)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1), 12);
    line.SetPenAndBrush(Plain(0x123), Solid(0x456));
    CAttributeRequest record;
    EXPECT_TRUE(line.GetAttributes(&record));
    EXPECT_EQ(record.m_layer, 12);
    EXPECT_EQ(record.m_pen.m_colour, 0x123u);
    EXPECT_EQ(record.m_brush.GetFillColour(), 0x456u);
}

TEST(ShapePoints, CollapsedShapesStandAsOnePoint)
{
    CCollapsedLine collapsed(CDPoint(2, 3));
    collapsed.SetPenAndBrush(Plain(0x99), Solid(0x11));
    // Position, layer and style all differ from what the collapsed line should produce, so values
    // left from construction cannot pass. Pen, layer and position are taken over, the style
    // becomes geometric and the fill is dropped.
    CSinglePoint point(CDPoint(9, 9), 1, kPointMarked);
    ASSERT_TRUE(collapsed.ToSinglePoint(&point));
    EXPECT_TRUE(point.Point().Equals(CDPoint(2, 3)));
    EXPECT_EQ(point.Style(), kPointGeometric);
    EXPECT_EQ(point.GetLayer(), 7);
    EXPECT_EQ(point.GetPen().m_colour, 0x99u);
    EXPECT_FALSE(point.HasFill());

    // A shape that is not collapsed leaves the point alone.
    TestLine line(CDPoint(0, 0), CDPoint(4, 0));
    EXPECT_FALSE(line.ToSinglePoint(&point));
    EXPECT_TRUE(point.Point().Equals(CDPoint(2, 3)));

    // The collapsed line adds (2, 3) and the plain line adds its two ends. The reversed line has
    // the same ends and adds nothing, which makes three.
    CDPointListD ends;
    int failed = -1;
    collapsed.CollectEndPoints(&ends, nullptr, &failed);
    line.CollectEndPoints(&ends, nullptr, &failed);
    TestLine back(CDPoint(4, 0), CDPoint(0, 0));
    back.CollectEndPoints(&ends, nullptr, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ends.GetCount(), 3);
}

TEST(ShapeAttach, OffersAreTakenWhenNearerAndNotExcluded)
{
    CAttach attach;
    // Traced from the cursor at the origin: (1, 0) is nearest but excluded, (3, 0) is taken at
    // distance 3, (0, 4) is farther and refused, and (0, 2) replaces the best at distance 2. The
    // kind stored is that of the last accepted offer, 4.
    attach.m_cursor = CDPoint(0, 0);
    CDPointListD excluded;
    excluded.AddUnique(CDPoint(1, 0));
    attach.m_excludedPoints = &excluded;
    EXPECT_FALSE(OfferAttachPoint(&attach, CDPoint(1, 0), 1, nullptr));
    EXPECT_TRUE(OfferAttachPoint(&attach, CDPoint(3, 0), 3, nullptr));
    EXPECT_FALSE(OfferAttachPoint(&attach, CDPoint(0, 4), 1, nullptr));
    EXPECT_TRUE(OfferAttachPoint(&attach, CDPoint(0, 2), 4, nullptr));
    EXPECT_EQ(attach.m_found, 1);
    EXPECT_EQ(attach.m_kind, 4);
    EXPECT_TRUE(attach.m_best.Equals(CDPoint(0, 2)));
    EXPECT_DOUBLE_EQ(attach.m_bestDistance, 2.0);
}

namespace {
// Both attach methods succeed without doing any geometry and leave a note of which was called, so
// the test sees the dispatch alone.
class CAttachProbe : public TestLine {
public:
    CAttachProbe() : TestLine(CDPoint(0, 0), CDPoint(1, 0)) {}
    BOOL AttachNearest(CAttach*) override { m_asked = "nearest"; return TRUE; }
    BOOL AttachEndPoints(CAttach*, CIntersectParams*) override { m_asked = "ends"; return TRUE; }
    const char* m_asked = "";
};
}  // namespace

TEST(ShapeAttach, OwnShapesOfferTheirEndsOthersTheirNearestPoint)
{
    CAttachProbe probe;
    CAttach attach;
    EXPECT_TRUE(probe.AttachToShape(&attach, nullptr));
    EXPECT_STREQ(probe.m_asked, "nearest");
    // The probe is a local variable, so it belongs in a list that does not delete its shapes.
    CShapeList own;
    own.AddShape(&probe);
    attach.m_ownShapes = &own;
    EXPECT_TRUE(probe.AttachToShape(&attach, nullptr));
    EXPECT_STREQ(probe.m_asked, "ends");
}
