// A dimension in node editing: a radius or diameter dimension hands a drag to the circle or arc
// it measures, shows its dragged form while the pointer moves, and prepares the constraint of a
// drag when its node is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dimensions/dim.h"
#include "foundation/dpointlist.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shapelist.h"
#include "tests/support/drawtestsupport.h"

namespace {

const CShapePen kNodePen(kPenStylePlain, 0.0, kDefaultPenPitch, RGB(0, 0, 0), 0);

std::unique_ptr<CDim> BuiltDim(CDim* d)
{
    d->m_autoMeasure = 1;
    d->Recalc();
    return std::unique_ptr<CDim>(d);
}

// A circle of radius 10 about the origin, its radius point at (10, 0).
std::unique_ptr<CDim> CircleDim(int kind, CDPoint at)
{
    const CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &kNodePen, nullptr, 1);
    return BuiltDim(new CDim(kind, circle, at, kNodePen, CShapeBrush(), 1));
}

// The quarter arc from (10, 0) anticlockwise to (0, 10).
std::unique_ptr<CDim> ArcDim(int kind, CDPoint at)
{
    const CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), 0, &kNodePen, nullptr, 0, 1);
    return BuiltDim(new CDim(kind, arc, at, kNodePen, CShapeBrush(), 1));
}

std::unique_ptr<CControlsParams> DragRecord(CDPoint from, CDPoint to)
{
    auto rec = std::make_unique<CControlsParams>();
    rec->m_dragMode = kDragPickedPoint;
    rec->m_pickPoint = from;
    rec->m_currentPoint = to;
    return rec;
}

bool NearPoint(const CDPoint& p, const CDPoint& q) { return p.Distance(q) < 1e-6; }

}  // namespace

TEST(DimNodeEdit, RadiusAndDiameterDragsReshapeWhatTheyMeasure)
{
    struct Case {
        const char* name;
        int kind;
        CDPoint position;
        CDPoint from, to;
        std::vector<CDPoint> points;   // the dragged dimension's defining points
    };
    const Case cases[] = {
        // The radius grows to 15: the position keeps its angle and its distance outside.
        {"radius point", kDimRadius1, {20, 0}, {10, 0}, {0, 15}, {{0, 0}, {0, 15}, {25, 0}}},
        // The centre alone moves: the radius shrinks to 5.
        {"centre", kDimDiameter1, {20, 0}, {0, 0}, {5, 0}, {{5, 0}, {10, 0}, {20, 0}}},
        // A position inside the old circle goes halfway out along the new radius.
        {"inside", kDimRadius2, {3, 0}, {10, 0}, {20, 0}, {{0, 0}, {20, 0}, {10, 0}}},
        // The position point alone follows the pointer.
        {"position", kDimRadius1, {20, 0}, {20, 0}, {0, 30}, {{0, 0}, {10, 0}, {0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dim = CircleDim(c.kind, c.position);
        const auto rec = DragRecord(c.from, c.to);
        ShapeResult code = kResultCannotApply;
        const std::unique_ptr<CDim> moved(static_cast<CDim*>(dim->DragHandle(rec.get(), kLayerAny, &code)));
        ASSERT_TRUE(moved);
        EXPECT_EQ(code, kResultDone);
        ASSERT_EQ(moved->PointCount(), static_cast<int>(c.points.size()));
        for (int i = 0; i < moved->PointCount(); ++i)
            EXPECT_TRUE(NearPoint(moved->PointAt(i), c.points[static_cast<size_t>(i)]))
                << i << ": " << moved->PointAt(i).x << ", " << moved->PointAt(i).y;
    }

    // An arc's start dragged round to 45 degrees leaves the position's angle outside the new arc:
    // the position turns to the nearer end, the new start, at its old distance.
    const double r = 10.0 / std::sqrt(2.0);
    const auto arcDim = ArcDim(kDimRadius1, CDPoint(20, 0));
    const auto rec = DragRecord(CDPoint(10, 0), CDPoint(r, r));
    ShapeResult code = kResultCannotApply;
    const std::unique_ptr<CDim> moved(static_cast<CDim*>(arcDim->DragHandle(rec.get(), kLayerAny, &code)));
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->PointCount(), 4);
    EXPECT_TRUE(NearPoint(moved->PointAt(1), CDPoint(r, r)));
    EXPECT_TRUE(NearPoint(moved->PointAt(2), CDPoint(0, 10)));
    EXPECT_TRUE(NearPoint(moved->PointAt(3), CDPoint(2 * r, 2 * r)));
}

// While the radius point is dragged the dimension draws itself through the new radius point,
// with the handle that moved drawn at its new place and the unmoved ones left alone.
TEST(DimNodeEdit, TheDragPreviewDrawsTheDraggedDimensionAndItsMovedHandles)
{
    const auto dim = CircleDim(kDimRadius1, CDPoint(20, 0));
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawParams ctx;
    drawtest::Map(ctx, dc.get(), 400, 400, 4.0, -50.0, 50.0);
    ctx.m_rubberBand = 1;
    const auto rec = DragRecord(CDPoint(10, 0), CDPoint(0, 15));
    CDPointListD drawn;
    dim->DrawNodeDrag(&ctx, rec.get(), &drawn);

    // The arrowhead sits on the new circle at the position's angle, (15, 0): device (260, 200).
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("(260,200)") != std::string::npos || l == "MoveTo(260, 200)" || l == "LineTo(260, 200)";
    }));
    // Two handles moved: the radius point to (0, 15) and the position to (25, 0); the centre's
    // stays as the paint drew it.
    const auto handles =
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Ellipse(", 0) == 0; });
    EXPECT_EQ(handles, 2);
    EXPECT_EQ(drawn.GetCount(), 2);
    EXPECT_TRUE(drawn.Contains(CDPoint(0, 15)));
    EXPECT_TRUE(drawn.Contains(CDPoint(25, 0)));
}

TEST(DimNodeEdit, PickingANodeSetsTheConstraintOfTheDrag)
{
    CShapeListD ghosts;
    CDPointListD markers;
    const auto prepared = [&](CDPoint picked) {
        auto rec = DragRecord(picked, picked);
        rec->m_constraintRequest = 1;
        rec->m_ghosts = &ghosts;
        rec->m_markers = &markers;
        ghosts.DeleteAll();
        markers.DeleteAll();
        return rec;
    };

    // The position point of an arc's dimension keeps to the arc's span.
    const auto arcDim = ArcDim(kDimRadius1, CDPoint(20, 0));
    auto rec = prepared(arcDim->PointAt(3));
    EXPECT_EQ(arcDim->AddNodeToJoin(arcDim->PointAt(3), rec.get(), TRUE), 1);
    EXPECT_EQ(ghosts.GetCount(), 1);
    EXPECT_EQ(rec->m_constraintMade, kDimDragFollowsArc);
    EXPECT_TRUE(dynamic_cast<CArc*>(rec->m_constraint.get()));
    EXPECT_TRUE(dynamic_cast<CDim*>(rec->m_editCopy.get()));

    // The arc's centre slides along the bisector of its chord, as the arc's own does.
    rec = prepared(CDPoint(0, 0));
    arcDim->AddNodeToJoin(CDPoint(0, 0), rec.get(), TRUE);
    EXPECT_TRUE(dynamic_cast<CFreeLine*>(rec->m_constraint.get()));
    EXPECT_TRUE(dynamic_cast<CArc*>(rec->m_editCopy.get()));

    // A circle's radius point goes round the circle; the dimension line comes along with it.
    const auto circleDim = CircleDim(kDimDiameter2, CDPoint(20, 0));
    rec = prepared(CDPoint(10, 0));
    circleDim->AddNodeToJoin(CDPoint(10, 0), rec.get(), TRUE);
    EXPECT_TRUE(dynamic_cast<CCircle*>(rec->m_constraint.get()));
    EXPECT_TRUE(markers.Contains(CDPoint(10, 0)));
    EXPECT_TRUE(markers.Contains(circleDim->PointAt(2)));

    // A fixed projection keeps its length: the position point's drag is the dimension's own.
    auto* linear = new CDim(kDimParallel, CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 10), kNodePen, CShapeBrush(), 1);
    linear->m_fixedProjection = 1;
    const auto fixed = BuiltDim(linear);
    rec = prepared(fixed->PointAt(2));
    fixed->AddNodeToJoin(fixed->PointAt(2), rec.get(), TRUE);
    EXPECT_EQ(rec->m_constraintMade, kDimDragFixedProjection);
    EXPECT_FALSE(rec->m_constraint);
    EXPECT_TRUE(dynamic_cast<CDim*>(rec->m_editCopy.get()));
}
