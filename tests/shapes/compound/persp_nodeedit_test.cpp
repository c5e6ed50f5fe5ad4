// A 3D effect in node editing: its reference points are its nodes; a drag moves them and the
// images follow, both in the result and in the dragged form drawn while the pointer moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointlist.h"
#include "kinds/registerkinds.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/compound/persp.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapelist.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kNodePen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// A line from (0, 0) to (10, 0) extruded along (0, 0)-(5, 5).
std::unique_ptr<CPersp> ExtrudedLine()
{
    RegisterShapeKinds();
    CShapeListD sources;
    sources.AddShape(new CLine(CDPoint(0, 0), CDPoint(10, 0), &kNodePen, nullptr, 1));
    const CDPoint points[] = {CDPoint(0, 0), CDPoint(5, 5)};
    auto persp = std::make_unique<CPersp>(kPerspExtrude, points, &sources, CPerspSettings{}, kNodePen, 1);
    persp->Recalc();
    return persp;
}

// The line images of one list, as their end points.
std::vector<std::pair<CDPoint, CDPoint>> ImageEnds(const CShapeListD& list)
{
    std::vector<std::pair<CDPoint, CDPoint>> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CShape* s = list.GetNextShape(pos);
        CDPoint a, b;
        if (s && s->GetStartPoint(&a) && s->GetEndPoint(&b))
            out.emplace_back(a, b);
    }
    return out;
}

bool HasLineImage(const CShapeListD& list, CDPoint a, CDPoint b)
{
    const auto lines = ImageEnds(list);
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
        return (l.first.Equals(a) && l.second.Equals(b)) || (l.first.Equals(b) && l.second.Equals(a));
    });
}

std::unique_ptr<CControlsParams> DragRecord(int mode, CDPoint from, CDPoint to)
{
    auto rec = std::make_unique<CControlsParams>();
    rec->m_dragMode = mode;
    rec->m_pickPoint = from;
    rec->m_currentPoint = to;
    return rec;
}

}  // namespace

// Dragging the extrusion's far end re-extrudes the source along the new vector; with the
// selected nodes the far end moves by the drag's offset and is reported at its new place.
TEST(PerspNodeEdit, DraggingAReferencePointReExtrudesTheSources)
{
    const auto persp = ExtrudedLine();
    ASSERT_TRUE(HasLineImage(persp->Images(kPerspBackOutlines), CDPoint(5, 5), CDPoint(15, 5)));

    auto rec = DragRecord(kDragPickedPoint, CDPoint(5, 5), CDPoint(0, 8));
    ShapeResult code = kResultCannotApply;
    std::unique_ptr<CPersp> moved(AsPersp(persp->DragHandle(rec.get(), kLayerAny, &code)));
    ASSERT_TRUE(moved);
    EXPECT_EQ(code, kResultDone);
    EXPECT_TRUE(moved->GetPoint(1).Equals(CDPoint(0, 8)));
    EXPECT_TRUE(HasLineImage(moved->Images(kPerspBackOutlines), CDPoint(0, 8), CDPoint(10, 8)));
    EXPECT_TRUE(persp->GetPoint(1).Equals(CDPoint(5, 5)));   // the source effect is left alone

    // Off every reference point nothing moves.
    rec = DragRecord(kDragPickedPoint, CDPoint(2, 2), CDPoint(0, 8));
    moved.reset(AsPersp(persp->DragHandle(rec.get(), kLayerAny, &code)));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->GetPoint(1).Equals(CDPoint(5, 5)));

    CDPointListD nodes;
    nodes.AddUnique(CDPoint(5, 5));
    CDPointListD selected;
    rec = DragRecord(kDragSelectedNodes, CDPoint(5, 5), CDPoint(6, 4));
    rec->m_nodes = &nodes;
    rec->m_selectedPoints = &selected;
    moved.reset(AsPersp(persp->DragHandle(rec.get(), kLayerAny, &code)));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->GetPoint(0).Equals(CDPoint(0, 0)));
    EXPECT_TRUE(moved->GetPoint(1).Equals(CDPoint(6, 4)));
    EXPECT_TRUE(selected.Contains(CDPoint(6, 4)));
    EXPECT_EQ(selected.GetCount(), 1);
}

// A box round a reference point selects it as a node; a node command's copy reports it.
TEST(PerspNodeEdit, ReferencePointsAreTheNodesABoxSelects)
{
    const auto persp = ExtrudedLine();
    CControlsParams rec;
    CShapeList selection, deselection;
    CDPointListD nodes, selectedNodes;
    persp->SelectByBox(CDRect(4, 6, 6, 4), &rec, &selection, &deselection, &nodes, &selectedNodes);
    EXPECT_TRUE(nodes.Contains(CDPoint(5, 5)) || selectedNodes.Contains(CDPoint(5, 5)));
    EXPECT_FALSE(nodes.Contains(CDPoint(0, 0)) || selectedNodes.Contains(CDPoint(0, 0)));

    rec.m_nodes = &nodes;
    nodes.DeleteAll();
    nodes.AddUnique(CDPoint(5, 5));
    CDPointListD out;
    ShapeResult code = kResultCannotApply;
    int absorbed = 0;
    const std::unique_ptr<CShape> copy(
        persp->CopyForNodeEdit(kNodeEditSmoothNode, &rec, kLayerAny, &out, nullptr, &absorbed, &code));
    ASSERT_TRUE(AsPersp(copy.get()));
    EXPECT_EQ(code, kResultDone);
    EXPECT_TRUE(out.Contains(CDPoint(5, 5)));
}

// While the far end is dragged the effect draws its images for the new vector; with selected
// nodes the moved reference point shows its handle.
TEST(PerspNodeEdit, TheDragPreviewDrawsTheReExtrudedImages)
{
    const auto persp = ExtrudedLine();
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    CDrawSettings settings;
    CDrawParams ctx(&settings);
    ctx.m_pDC = dc.get();
    ctx.m_map.worldToDeviceX = 10.0;
    ctx.m_map.worldToDeviceY = -10.0;
    ctx.m_map.deviceToWorldX = 0.1;
    ctx.m_map.deviceToWorldY = -0.1;
    ctx.m_map.worldOriginX = -10.0;
    ctx.m_map.worldOriginY = 20.0;
    ctx.m_updateRect = CDRect(-10, 20, 30, -10);
    ctx.m_limitsRect = ctx.m_updateRect;
    ctx.m_rubberBand = 1;
    const auto stroke = [&](const std::string& a, const std::string& b) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) {
                   return l == "MoveTo(" + a + ")" || l.find("(" + b + ")") != std::string::npos;
               });
    };

    CDPointListD nodes;
    nodes.AddUnique(CDPoint(5, 5));
    const auto rec = DragRecord(kDragSelectedNodes, CDPoint(5, 5), CDPoint(0, 8));
    rec->m_nodes = &nodes;
    CDPointListD drawn;
    persp->DrawNodeDrag(&ctx, rec.get(), &drawn);
    // The back image now runs from (0, 8): device (100, 120).
    EXPECT_TRUE(stroke("100, 120", "100,120"));
    // The old back image from (5, 5), device (150, 150), is not drawn.
    EXPECT_FALSE(stroke("150, 150", "150,150"));
    EXPECT_TRUE(drawn.Contains(CDPoint(0, 8)));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Ellipse(", 0) == 0; }),
              1);
}
