// The registered group kind makes real groups: the list edits that group, clip (mask or trim),
// ungroup, unmask and make silhouettes get groups that draw, store and recalculate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

// One pen serves every line in these tests. The lines are given its address, and at namespace
// scope it outlives them all.
const CShapePen kHandoverPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

// The list edits' answers: 0 done, 4 nothing grouped (or failed), 2 none applied.
constexpr int kDone = 0;
constexpr int kNothingGrouped = 4;
constexpr int kNoneApplied = 2;

// The line is allocated on the heap and belongs to whoever receives it: a sheet's drawing, or the
// group that takes it.
CLine* HandoverLine(double x1, double y1, double x2, double y2)
{
    auto* line = new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kHandoverPen, nullptr, 1);
    line->Recalc();
    return line;
}

// CDRect takes left, top, right, bottom with y upwards, so the top is bottom + side: ClipSquare(0,
// 0, 10) makes CDRect(0, 10, 10, 0).
CPath* ClipSquare(double left, double bottom, double side)
{
    auto* path = new CPath(1, kPathClip);
    path->SetToRectangle(CDRect(left, bottom + side, left + side, bottom));
    path->Recalc();
    return path;
}

// A drawing's shapes with the selection of some of them; the edits' lists own nothing.
struct Sheet {
    // An edit moves the shapes it replaces from the drawing to the removed list, so both lists
    // must be freed. A shape may stand in only one of them, or it would be deleted twice. The
    // selection and added lists merely point at shapes and are left alone.
    ~Sheet()
    {
        drawing.DeleteAll();
        removed.DeleteAll();
    }
    // The drawing takes over the shape, and the returned pointer is only for looking at it. The
    // order of calls is the order in the drawing, and the clip tests add their clip path last.
    CShape* Add(CShape* shape, bool selected)
    {
        drawing.AddShape(shape);
        if (selected)
            selection.AddShape(shape);
        return shape;
    }
    CShapeListD drawing;
    CShapeList selection;
    CShapeListD removed;
    CShapeList added;
};

} // namespace

TEST(GroupHandOver, TheRouteAnswersWithGroups)
{
    // Registration comes first because the route that makes groups relies on the registered group
    // kind.
    RegisterShapeKinds();
    const CGroupInfoComponent name(CString("X1"));
    std::unique_ptr<CShape> component(MakeGroupOfKind(kGroupComponent, &name));
    const CGroup* group = AsGroup(component.get());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetComponent(), nullptr);
    EXPECT_EQ(std::string(group->GetComponent()->GetName()), "X1");
    // The address is compared, not the contents: the route must hand out the group's own member
    // list, so that edits through it reach the group.
    ASSERT_EQ(component->GroupMembers(), &AsGroup(component.get())->GetMembers());
    CLine line(CDPoint(0, 0), CDPoint(1, 0), &kHandoverPen, nullptr, 1);
    // A shape that is no group answers null, so a caller has to test the result before walking the
    // members.
    EXPECT_EQ(line.GroupMembers(), nullptr);
    EXPECT_EQ(component->GroupMask(), nullptr);
    // An outline that is no path is not kept, and not leaked.
    component->TakeMask(HandoverLine(0, 0, 1, 1));
    EXPECT_EQ(component->GroupMask(), nullptr);
}

TEST(GroupHandOver, GroupAndUngroupASelection)
{
    RegisterShapeKinds();
    Sheet sheet;
    // The two selected lines meet at (1, 0) and together span x 0 to 1 and y 0 to 1. The
    // unselected line lies between them in the drawing's order, and taking it in by mistake would
    // stretch the extent to 6.
    sheet.Add(HandoverLine(0, 0, 1, 0), true);
    sheet.Add(HandoverLine(5, 5, 6, 6), false);
    sheet.Add(HandoverLine(1, 0, 1, 1), true);
    ASSERT_EQ(sheet.drawing.GroupSelection(&sheet.selection, &sheet.removed, &sheet.added, kGroupPlain, nullptr,
                                           FALSE, 0, FALSE, 0),
              kDone);
    ASSERT_EQ(sheet.added.CountShapes(), 1);
    CGroup* group = AsGroup(sheet.added.GetFirstShape());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().CountShapes(), 2);
    EXPECT_TRUE(group->StoredExtent().Equals(CDRect(0, 1, 1, 0)));
    EXPECT_TRUE(group->CanUngroup());
    // Three shapes less the two grouped plus the new group leave two.
    EXPECT_EQ(sheet.drawing.CountShapes(), 2);

    // RemoveAll only drops the pointers, while the group lives on in the drawing. Without it the
    // old group would still be counted among the shapes added by the next edit.
    sheet.added.RemoveAll();
    sheet.selection.RemoveAll();
    sheet.selection.AddShape(group);
    ASSERT_EQ(sheet.drawing.Ungroup(&sheet.selection, &sheet.removed, &sheet.added), kDone);
    EXPECT_EQ(sheet.added.CountShapes(), 2);
    // The group leaves and its two members return: 2 - 1 + 2 = 3.
    EXPECT_EQ(sheet.drawing.CountShapes(), 3);
    // The group is moved to the removed list rather than deleted, so this pointer is still valid
    // here.
    EXPECT_TRUE(sheet.removed.ContainsShape(group));
}

TEST(GroupHandOver, ClipMasksTheSelectionAndUnmaskGivesBothBack)
{
    RegisterShapeKinds();
    Sheet sheet;
    sheet.Add(HandoverLine(1, 1, 2, 2), true);
    // This line sticks out of the square by 5 on both sides. Without trim it still stays a whole
    // member, and only the mask pieces are cut.
    sheet.Add(HandoverLine(-5, 3, 15, 3), true);
    sheet.Add(ClipSquare(0, 0, 10), true);
    ASSERT_EQ(sheet.drawing.GroupSelection(&sheet.selection, &sheet.removed, &sheet.added, kGroupPlain, nullptr,
                                           TRUE, kMaskInside, FALSE, 0),
              kDone);
    CGroup* masked = AsGroup(sheet.added.GetFirstShape());
    ASSERT_NE(masked, nullptr);
    ASSERT_TRUE(masked->IsMasked());
    EXPECT_EQ(masked->GetMaskSense(), kMaskInside);
    EXPECT_EQ(masked->GetMask()->GetClipTarget(), nullptr);
    EXPECT_EQ(masked->GetMembers().CountShapes(), 2);
    EXPECT_TRUE(masked->CanUnmask());
    EXPECT_FALSE(masked->CanUngroup());
    // The edit itself must have worked out the visible pieces, since the test never recalculates
    // the group.
    ASSERT_NE(masked->GetMaskPieces(), nullptr);

    sheet.added.RemoveAll();
    sheet.selection.RemoveAll();
    sheet.selection.AddShape(masked);
    ASSERT_EQ(sheet.drawing.Unmask(&sheet.selection, &sheet.removed, &sheet.added), kDone);
    ASSERT_EQ(sheet.added.CountShapes(), 2);
    // The unmasked members come first, still held together in a plain group, and the former mask
    // comes last as a path.
    const CGroup* members = AsGroup(sheet.added.GetFirstShape());
    ASSERT_NE(members, nullptr);
    EXPECT_FALSE(members->IsMasked());
    EXPECT_EQ(members->GetMembers().CountShapes(), 2);
    EXPECT_NE(AsPath(sheet.added.GetLastShape()), nullptr);
    // A plain group has nothing to unmask.
    sheet.added.RemoveAll();
    sheet.selection.RemoveAll();
    sheet.selection.AddShape(sheet.drawing.GetFirstShape());
    EXPECT_EQ(sheet.drawing.Unmask(&sheet.selection, &sheet.removed, &sheet.added), kNoneApplied);
}

TEST(GroupHandOver, ClipWithTrimKeepsOnlyWhatShowsAndUnwrapsASingleShape)
{
    RegisterShapeKinds();
    Sheet sheet;
    sheet.Add(HandoverLine(1, 1, 2, 2), true);
    sheet.Add(HandoverLine(20, 20, 30, 30), true);
    sheet.Add(ClipSquare(0, 0, 10), true);
    // With trim and kMaskOutside, what lies outside the square is dropped for good. The line from
    // (20, 20) goes, the one from (1, 1) to (2, 2) stays, and a single survivor is added without a
    // group around it.
    ASSERT_EQ(sheet.drawing.GroupSelection(&sheet.selection, &sheet.removed, &sheet.added, kGroupPlain, nullptr,
                                           TRUE, kMaskOutside, TRUE, 0),
              kDone);
    ASSERT_EQ(sheet.added.CountShapes(), 1);
    const CShape* kept = sheet.added.GetFirstShape();
    EXPECT_EQ(AsGroup(kept), nullptr);
    EXPECT_TRUE(kept->StoredExtent().Equals(CDRect(1, 2, 2, 1)));

    // Nothing inside the clip: nothing is grouped, and the shapes go back where they were.
    Sheet empty;
    empty.Add(HandoverLine(20, 20, 30, 30), true);
    empty.Add(ClipSquare(0, 0, 10), true);
    EXPECT_EQ(empty.drawing.GroupSelection(&empty.selection, &empty.removed, &empty.added, kGroupPlain, nullptr,
                                           TRUE, kMaskOutside, TRUE, 0),
              kNothingGrouped);
    // Both the line and the clip path are back in the drawing, and the removed list is empty, so a
    // failed edit leaves nothing to undo.
    EXPECT_EQ(empty.drawing.CountShapes(), 2);
    EXPECT_FALSE(empty.removed.HasShapes());
}

TEST(GroupHandOver, SilhouetteGroupsAreRealGroups)
{
    RegisterShapeKinds();
    Sheet sheet;
    sheet.Add(HandoverLine(0, 0, 4, 4), true);
    CTransformParams params(FALSE);
    ASSERT_EQ(sheet.drawing.MakeSilhouetteGroup(&sheet.selection, &sheet.removed, &sheet.added, RGB(0, 0, 0),
                                                RGB(255, 255, 255), 1, 0, &params),
              kDone);
    const CGroup* group = AsGroup(sheet.added.GetFirstShape());
    ASSERT_NE(group, nullptr);
    EXPECT_GE(group->GetMembers().CountShapes(), 1);
    EXPECT_FALSE(group->StoredExtent().IsNull());
}

TEST(GroupHandOver, AComponentsCopperJoinsTheOutlineUnionMemberByMember)
{
    RegisterShapeKinds();
    auto square = [](double left, double bottom) {
        auto* path = new CPath(kLayerSolderSide, kPathDrawing);
        path->SetToRectangle(CDRect(left, bottom + 4, left + 4, bottom));
        path->Recalc();
        return path;
    };
    // Two squares of copper overlapping in the strip 2 <= x <= 4, in one component.
    const CGroupInfoComponent name(CString("P1"));
    CGroup component(kGroupComponent, &name);
    // The squares span x 0 to 4 and x 2 to 6, both with y 0 to 4, so their union is the rectangle
    // (0, 0)-(6, 4).
    component.AddMember(square(0, 0));
    component.AddMember(square(2, 0));
    component.Recalc();

    // Make PCB gathers the copper of a group member by member, and their union drops the edges
    // that run inside the other square.
    CShapeList copper;
    // The list receives pointers to the component's own members, so the component must outlive it.
    component.CollectMembersOnLayer(kLayerSolderSide, &copper);
    ASSERT_EQ(copper.CountShapes(), 2);
    CPath united(kLayerSolderSide, kPathDrawing);
    CIntersectParams crossing, sense;
    int abortFlag = 0;
    united.BuildOutlineUnion(&copper, &crossing, &sense, 0, &abortFlag);
    ASSERT_TRUE(united.Segments().HasShapes());
    EXPECT_TRUE(united.StoredExtent().Equals(CDRect(0, 4, 6, 0)));
    for (POSITION pos = united.Segments().GetHeadPosition(); pos;) {
        const CShape* segment = united.Segments().GetNextShape(pos);
        CDPoint a, b;
        ASSERT_TRUE(segment->GetStartPoint(&a) && segment->GetEndPoint(&b));
        // The midpoint is tested because end points would not tell: the inner edge from (4, 0) to
        // (4, 4) has both ends on the outline, but its middle (4, 2) is not.
        const CDPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        const auto on = [](double v, double edge) { return std::abs(v - edge) < 1e-6; };
        EXPECT_TRUE(on(mid.x, 0) || on(mid.x, 6) || on(mid.y, 0) || on(mid.y, 4)) << mid.x << "," << mid.y;
    }

    // Make Path over the group takes both squares into one path.
    Sheet sheet;
    // The sheet deletes its shapes, and the component is a local variable, so the sheet gets a
    // heap copy.
    sheet.Add(static_cast<CShape*>(component.Duplicate()), true);
    ASSERT_EQ(sheet.drawing.MakePathFromSelection(&sheet.selection, &sheet.removed, &sheet.added, kPathDrawing,
                                                  0, 0),
              kDone);
    const CPath* made = AsPath(sheet.added.GetFirstShape());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->StoredExtent().Equals(CDRect(0, 4, 6, 0)));
}
