// Whom a group asks and how it combines the answers: one table of operations against groups
// that are empty, plain, partly or wholly on a locked layer, and masked; then picking, which
// names the group rather than its member, and intersections.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapefilter.h"
#include "shapes/lines/line.h"
#include "text/text.h"

namespace {

const CShapePen kForwardPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
constexpr int kOpenLayer = 1;
constexpr int kLockedLayer = 2;

CLine* Line(double x1, double y1, double x2, double y2, int layer)
{
    return new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kForwardPen, nullptr, layer);
}

// Three lines: along the x axis to (10, 0), up to (10, 10), and a short one at y 5; the last
// on the given layer.
std::unique_ptr<CGroup> ThreeLines(int firstLayer, int lastLayer)
{
    auto group = std::make_unique<CGroup>();
    group->AddMember(Line(0, 0, 10, 0, firstLayer));
    group->AddMember(Line(10, 0, 10, 10, firstLayer));
    group->AddMember(Line(0, 5, 4, 5, lastLayer));
    group->Recalc();
    return group;
}

// The three lines shown only inside the square (2,-2)-(8,8).
std::unique_ptr<CGroup> Masked()
{
    auto group = ThreeLines(kOpenLayer, kOpenLayer);
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(2, 8, 8, -2));
    group->SetMask(mask);
    group->Recalc();
    return group;
}

struct Layers {
    Layers()
    {
        for (int id : {kOpenLayer, kLockedLayer}) {
            auto* layer = new CLayer;
            layer->m_id = id;
            layer->m_editable = id == kOpenLayer;
            list.AddTailSafe(layer);
        }
    }
    CLayerListD list;
};

} // namespace

TEST(GroupForwarding, OperationsAgainstEmptyPlainLockedAndMaskedGroups)
{
    RegisterShapeKinds();
    Layers layers;
    CDrawParams ctx;
    ctx.m_tolerances.m_layers = &layers.list;
    // Ten pixels to the unit: a handle answers only near its own point.
    ctx.m_map.worldToDeviceX = 10.0;
    ctx.m_map.worldToDeviceY = -10.0;
    ctx.m_map.deviceToWorldX = 0.1;
    ctx.m_map.deviceToWorldY = -0.1;
    CIntersectParams editable;
    editable.m_layers = &layers.list;
    SetFilterOptions(editable, 1, 1, 0);

    auto empty = std::make_unique<CGroup>();
    empty->Recalc();
    std::vector<std::pair<std::string, std::unique_ptr<CGroup>>> groups;
    groups.emplace_back("empty", std::move(empty));
    groups.emplace_back("plain", ThreeLines(kOpenLayer, kOpenLayer));
    groups.emplace_back("one locked", ThreeLines(kOpenLayer, kLockedLayer));
    groups.emplace_back("all locked", ThreeLines(kLockedLayer, kLockedLayer));
    groups.emplace_back("masked", Masked());

    struct Row {
        const char* operation;
        std::function<double(CGroup&)> ask;
        std::vector<double> expected;   // in the order of the groups above
    };
    const std::vector<Row> rows = {
        // A group is locked only when every member is; an empty one counts as locked.
        {"IsLockedIn", [&](CGroup& g) { return double(g.IsLockedIn(&ctx)); }, {1, 0, 0, 1, 0}},
        {"IsExcludedBy", [&](CGroup& g) { return double(g.IsExcludedBy(&editable)); }, {1, 0, 0, 1, 0}},
        // The last member's layer; 1 for an empty group.
        {"GetLayer", [](CGroup& g) { return double(g.GetLayer()); }, {1, 1, 2, 2, 1}},
        // The nearest member, or the mask of a masked object; the largest double when empty.
        {"DistanceTo", [](CGroup& g) { return g.DistanceTo(CDPoint(5, -3), nullptr, 0); }, {DBL_MAX, 3, 3, 3, 1}},
        {"GetExtent", [](CGroup& g) { CDRect r; return double(g.GetExtent(&r)); }, {0, 1, 1, 1, 1}},
                // A masked object's extent unites what shows with the mask.
        // A masked object spans its visible pieces: the lines cut at the mask.
        {"GetExtent width", [](CGroup& g) { CDRect r; g.GetExtent(&r); return r.Width(); }, {0, 10, 10, 10, 6}},
        {"GetZoomExtent height", [](CGroup& g) { CDRect r; g.GetZoomExtent(&r); return r.Height(); },
         {0, 10, 10, 10, 12}},
        // Single lines do not make paths: no member can, and neither can the group.
        {"CanConvertToPath", [](CGroup& g) { return double(g.CanConvertToPath()); }, {0, 0, 0, 0, 0}},
        // Lines report no member count of their own; the list length does not count.
        {"GetMemberCount", [](CGroup& g) { return double(g.GetMemberCount()); }, {0, 0, 0, 0, 0}},
        // Locked groups show no handles and take part in no box selection or node test.
        // The handles are the members', or the mask's for a masked object.
        {"HitTestHandles at a member's end",
         [&](CGroup& g) { CDPoint h; return double(g.HitTestHandles(CDPoint(10, 10), &ctx, &h) != -1); },
         {0, 1, 1, 0, 0}},
        {"HitTestHandles at a mask corner",
         [&](CGroup& g) { CDPoint h; return double(g.HitTestHandles(CDPoint(8, 8), &ctx, &h) != -1); },
         {0, 0, 0, 0, 1}},
        {"SelectByBox",
         [&](CGroup& g) {
             CControlsParams request;
             request.m_drawParams = &ctx;
             CShapeListD selection, deselection;
             return double(g.SelectByBox(CDRect(-1, 11, 11, -1), &request, &selection, &deselection, nullptr,
                                         nullptr) != 0);
         },
         {0, 1, 1, 0, 1}},
        // The end of the last member (or of the mask); nothing for an empty group.
        {"GetEndPoint x",
         [](CGroup& g) { CDPoint p(-99, -99); g.GetEndPoint(&p); return p.x; }, {-99, 4, 4, 4, 2}},
        {"IsControlPointAt code",
         [](CGroup& g) { int code = 7; CDPoint p(0, 0); g.IsControlPointAt(&code, &p, nullptr); return double(code); },
         {0, 0, 0, 0, 0}},
        {"IsClosed", [](CGroup& g) { return double(g.IsClosed()); }, {1, 1, 1, 1, 1}},
        {"CanUngroup", [](CGroup& g) { return double(g.CanUngroup()); }, {1, 1, 1, 1, 0}},
        {"CanUnmask", [](CGroup& g) { return double(g.CanUnmask()); }, {0, 0, 0, 0, 1}},
        {"HasOpenClipPath", [](CGroup& g) { return double(g.HasOpenClipPath()); }, {0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const double answer = row.ask(*groups[i].second);
            if (row.expected[i] == DBL_MAX)
                EXPECT_EQ(answer, DBL_MAX) << row.operation << " / " << groups[i].first;
            else
                EXPECT_NEAR(answer, row.expected[i], 1e-9) << row.operation << " / " << groups[i].first;
        }
    }
}

TEST(GroupForwarding, AMemberCountIsTheNestedAnswerNotTheListLength)
{
    RegisterShapeKinds();
    auto* text = new CText();
    text->m_string = "A";
    text->m_style.EditStyle().m_height = 5.0;
    text->Recalc();
    auto* inner = new CGroup();
    inner->AddMember(text);
    inner->Recalc();
    CGroup outer;
    outer.AddMember(Line(0, 0, 1, 0, kOpenLayer));
    outer.AddMember(inner);
    outer.Recalc();
    EXPECT_EQ(outer.GetMemberCount(), text->GetMemberCount());
    EXPECT_NE(outer.GetMemberCount(), 0);
}

TEST(GroupForwarding, PickingAMemberLocatesTheGroupExceptForMemberPicks)
{
    RegisterShapeKinds();
    auto group = ThreeLines(kOpenLayer, kOpenLayer);
    CShape* second = group->GetMembers().GetFirstShape();
    CLocate locate;
    locate.m_pick = CDPoint(5, 0.1);
    locate.m_box = CDRect(4, 1, 6, -1);
    locate.m_best = 1.0;
    ASSERT_TRUE(group->LocateCandidate(&locate, FALSE, nullptr));
    EXPECT_EQ(locate.m_shape, group.get());

    locate.ClearLocated();
    locate.m_best = 1.0;
    ASSERT_TRUE(group->LocateByDistance(&locate));
    EXPECT_EQ(locate.m_whole, group.get());

    locate.ClearLocated();
    locate.m_best = 1.0;
    ASSERT_TRUE(group->LocateMember(&locate));
    EXPECT_NE(locate.m_whole, group.get());
    EXPECT_EQ(locate.m_shape, second);

    // Without the group switch a plain group is not picked at all.
    locate.ClearLocated();
    locate.m_best = 1.0;
    locate.SetMode(kLocateModeGroups, FALSE);
    EXPECT_FALSE(group->LocateByDistance(&locate));
}

TEST(GroupForwarding, IntersectionsAreTheMembersSumAndNothingForDisjointExtents)
{
    RegisterShapeKinds();
    auto group = ThreeLines(kOpenLayer, kOpenLayer);
    CLine across(CDPoint(-1, 2), CDPoint(12, 2), &kForwardPen, nullptr, kOpenLayer);
    across.Recalc();
    CDPointTypeListD points;
    CIntersectParams params;
    EXPECT_EQ(group->IntersectWithShape(&across, &points, &params), 1);
    CLine further(CDPoint(2, -1), CDPoint(2, 8), &kForwardPen, nullptr, kOpenLayer);
    further.Recalc();
    EXPECT_EQ(group->IntersectWithShape(&further, &points, &params), 2);
    CLine away(CDPoint(50, 50), CDPoint(60, 60), &kForwardPen, nullptr, kOpenLayer);
    away.Recalc();
    EXPECT_EQ(group->IntersectWithShape(&away, &points, &params), 0);
}

// A drawing's empty layers go: those its shapes stand on stay, a group standing on its members'
// layers, and so does the current one. A hundred thousand layers over half as many shapes are
// sorted in one walk of the shapes, not one walk for each layer (minutes).
TEST(GroupLayers, EmptyLayersGoAndThoseOfGroupMembersStay)
{
    CDrawing drawing;
    drawing.m_layers.DeleteAll();
    constexpr int kLayers = 100000;
    for (int i = 0; i < kLayers; ++i)
        drawing.m_layers.AddLayer(CLayerList::NewLayer(CString(("layer " + std::to_string(i)).c_str()), CString()));
    std::vector<int> ids;
    for (POSITION pos = drawing.m_layers.GetHeadPosition(); pos;)
        ids.push_back(drawing.m_layers.GetNextLayer(pos)->m_id);
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kLayers));
    // Shapes on every second layer of the first half; a group whose member stands on the last
    // layer; the current layer holds nothing.
    std::vector<int> expected;
    for (int i = 0; i < kLayers / 2; i += 2) {
        drawing.AddShape(Line(0, 0, 1, i, ids[static_cast<std::size_t>(i)]));
        expected.push_back(ids[static_cast<std::size_t>(i)]);
    }
    auto group = std::make_unique<CGroup>();
    group->GetMembers().AddShape(Line(0, 0, 5, 5, ids.back()));
    group->Recalc();
    drawing.AddShape(group.release());
    drawing.m_layers.m_currentId = ids[3];
    expected.insert(expected.begin() + 2, ids[3]);
    expected.push_back(ids.back());

    const auto start = std::chrono::steady_clock::now();
    drawing.DeleteEmptyLayers();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::vector<int> kept;
    for (POSITION pos = drawing.m_layers.GetHeadPosition(); pos;)
        kept.push_back(drawing.m_layers.GetNextLayer(pos)->m_id);
    EXPECT_EQ(kept, expected);
}
