// Transforms and derived groups: new groups built from the members' answers, all or nothing;
// explode, clipping into pieces, delete part, and masked objects carried through a transform.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/intersectparams.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kTransformPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);

CLine* TransformLine(double x1, double y1, double x2, double y2)
{
    auto* line = new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &kTransformPen, nullptr, 1);
    line->Recalc();
    return line;
}

// A shape that takes part in no transform: the base answers "not supported".
class Untransformable : public CExtentShape {
public:
    CShape* CreateCopy(BOOL) const override { return new Untransformable; }
};

// A member and a mask whose copies cannot be made, as when memory runs out part way.
class UncopiedMember : public CExtentShape {
public:
    CKVObject* Duplicate() const override { return nullptr; }
};

// A member that answers Extract Outline with a line of its own.
class OutlinedMember : public CExtentShape {
public:
    CShape* ExtractOutline(int, int, int*) override { return TransformLine(0, 0, 5, 5); }
};

class UncopiedMask : public CPath {
public:
    UncopiedMask() : CPath(kLayerAny, kPathDrawing) {}
    CKVObject* Duplicate() const override { return nullptr; }
};

std::unique_ptr<CGroup> Component(std::initializer_list<CShape*> members)
{
    const CGroupInfoComponent name(CString("J4"));
    auto group = std::make_unique<CGroup>(kGroupComponent, &name);
    for (CShape* member : members)
        group->AddMember(member);
    group->Recalc();
    return group;
}

CPath* Square(double left, double bottom, double side)
{
    auto* path = new CPath(kLayerAny, kPathDrawing);
    path->SetToRectangle(CDRect(left, bottom + side, left + side, bottom));
    path->Recalc();
    return path;
}

bool Near(const CDPoint& a, const CDPoint& b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

} // namespace

TEST(GroupTransform, RotateBuildsANewGroupAndLeavesTheSourceAlone)
{
    RegisterShapeKinds();
    const auto group = Component({TransformLine(1, 0, 3, 0), TransformLine(3, 0, 3, 2), TransformLine(0, 1, 0, 4)});
    ShapeResult code = kResultNotSupported;
    CTransformParams params(FALSE);
    std::unique_ptr<CShape> rotated(group->Rotate(CDPoint(0, 0), 90.0, nullptr, kLayerAny, &code, &params));
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(code, kResultDone);
    const CGroup* result = AsGroup(rotated.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetMembers().CountShapes(), 3);
    EXPECT_EQ(result->GetKind(), kGroupComponent);
    ASSERT_NE(result->GetComponent(), nullptr);
    EXPECT_NE(result->GetComponent(), group->GetComponent());
    EXPECT_EQ(std::string(result->GetComponent()->GetName()), "J4");
    CDPoint start;
    ASSERT_TRUE(result->GetStartPoint(&start));
    EXPECT_TRUE(Near(start, CDPoint(0, 1)));
    EXPECT_NEAR(result->StoredExtent().left, -4.0, 1e-9);
    EXPECT_NEAR(result->StoredExtent().top, 3.0, 1e-9);
    ASSERT_TRUE(group->GetStartPoint(&start));
    EXPECT_TRUE(Near(start, CDPoint(1, 0)));
}

TEST(GroupTransform, OneMemberThatCannotBeTransformedFailsTheWholeGroup)
{
    RegisterShapeKinds();
    const auto group = Component({TransformLine(0, 0, 1, 0), new Untransformable, TransformLine(1, 0, 1, 1)});
    ShapeResult code = kResultDone;
    CTransformParams params(FALSE);
    EXPECT_EQ(group->MoveCopy(CDSize(5, 5), nullptr, kLayerAny, &code, &params), nullptr);
    EXPECT_EQ(code, kResultNotSupported);
    EXPECT_EQ(group->GetMembers().CountShapes(), 3);
}

TEST(GroupTransform, ExplodeOutputsTheMembersAndOneLevelOfAMaskedObjectDropsTheMask)
{
    RegisterShapeKinds();
    auto* nested = new CGroup();
    nested->AddMember(TransformLine(0, 0, 1, 0));
    nested->AddMember(TransformLine(1, 0, 1, 1));
    nested->Recalc();
    CGroup group;
    group.AddMember(TransformLine(5, 5, 6, 6));
    group.AddMember(nested);
    group.Recalc();
    CExplodeSettings settings;
    CTransformParams params(FALSE);
    CShapeListD out;
    EXPECT_EQ(group.Explode(&out, &settings, &params), 2);
    EXPECT_NE(AsGroup(out.GetLastShape()), nullptr);
    out.DeleteAll();
    settings.kind = kExplodeFully;
    EXPECT_EQ(group.Explode(&out, &settings, &params), 3);
    EXPECT_EQ(AsGroup(out.GetLastShape()), nullptr);
    out.DeleteAll();

    group.SetMask(Square(0, 0, 2));
    group.Recalc();
    settings.kind = kExplodeOneLevel;
    EXPECT_EQ(group.Explode(&out, &settings, &params), 1);
    const CGroup* unmasked = AsGroup(out.GetFirstShape());
    ASSERT_NE(unmasked, nullptr);
    EXPECT_FALSE(unmasked->IsMasked());
    EXPECT_EQ(unmasked->GetMembers().CountShapes(), 2);
    out.DeleteAll();

    // A masked object of one member explodes into that member alone.
    CGroup single;
    single.AddMember(TransformLine(0, 0, 1, 1));
    single.SetMask(Square(0, 0, 2));
    single.Recalc();
    EXPECT_EQ(single.Explode(&out, &settings, &params), 1);
    EXPECT_EQ(AsGroup(out.GetFirstShape()), nullptr);
    out.DeleteAll();
}

TEST(GroupTransform, KeepingTheMaskOnExplodeOutputsItAfterTheMembers)
{
    RegisterShapeKinds();
    struct Case {
        int kind;
        int members;   // shapes of one member each (a single one comes out unwrapped)
        int count;
        bool maskIsPath;
    };
    // One level: the unmasked members, then a copy of the mask itself. Fully: the members and
    // the mask are exploded alike, so the square comes out as its four sides.
    for (const Case& c : {Case{kExplodeOneLevel, 1, 2, true}, Case{kExplodeOneLevel, 2, 2, true},
                          Case{kExplodeFully, 2, 6, false}}) {
        CGroup group;
        for (int i = 0; i < c.members; ++i)
            group.AddMember(TransformLine(0, i, 1, i + 1));
        group.SetMask(Square(0, 0, 2));
        group.Recalc();
        CExplodeSettings settings;
        settings.kind = c.kind;
        settings.keepMask = TRUE;
        CTransformParams params(FALSE);
        CShapeListD out;
        EXPECT_EQ(group.Explode(&out, &settings, &params), c.count) << c.kind << " " << c.members;
        ASSERT_EQ(out.CountShapes(), c.count);
        const CShape* last = out.GetLastShape();
        EXPECT_EQ(dynamic_cast<const CPath*>(last) != nullptr, c.maskIsPath);
        EXPECT_NE(last, group.GetMask());
        // The source keeps its mask.
        EXPECT_TRUE(group.IsMasked());
        out.DeleteAll();
    }
}

TEST(GroupTransform, ClippingToOnePieceOutputsThatPieceAlone)
{
    RegisterShapeKinds();
    CGroup group;
    group.AddMember(TransformLine(1, 1, 2, 2));
    group.AddMember(TransformLine(20, 20, 30, 30));
    group.Recalc();
    std::unique_ptr<CPath> clip(Square(0, 0, 5));
    CShapeListD out;
    CIntersectParams params;
    CTransformParams tparams(FALSE);
    EXPECT_EQ(group.ClipPieces(clip.get(), 0, &out, &params, &tparams), 1);
    ASSERT_EQ(out.CountShapes(), 1);
    EXPECT_EQ(AsGroup(out.GetFirstShape()), nullptr);
    out.DeleteAll();
    // Both members kept (the outside of a large clip) come back as a plain group.
    std::unique_ptr<CPath> small(Square(50, 50, 1));
    EXPECT_EQ(group.ClipPieces(small.get(), 1, &out, &params, &tparams), 1);
    const CGroup* both = AsGroup(out.GetFirstShape());
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetMembers().CountShapes(), 2);
    out.DeleteAll();
    // Nothing of it lies inside a clip beside it.
    EXPECT_EQ(group.ClipPieces(small.get(), 0, &out, &params, &tparams), 0);
    EXPECT_FALSE(out.HasShapes());
}

TEST(GroupTransform, DeletingAllOfTheOnlyMemberDeletesTheGroup)
{
    RegisterShapeKinds();
    CGroup group;
    group.AddMember(TransformLine(0, 0, 10, 0));
    group.Recalc();
    CShapeList others;
    CShapeListD results;
    CIntersectParams params;
    EXPECT_TRUE(group.DeletePart(CDPoint(5, 0), &others, &results, &params));
    EXPECT_FALSE(results.HasShapes());
    EXPECT_EQ(group.GetMembers().CountShapes(), 1);
}

TEST(GroupTransform, ATransformedMaskedObjectCarriesItsMaskAndHasItsExtents)
{
    RegisterShapeKinds();
    CGroup group;
    group.AddMember(TransformLine(-5, 1, 5, 1));
    group.SetMask(Square(0, 0, 2));
    group.SetMaskSense(kMaskInside);
    group.Recalc();
    ASSERT_NE(group.GetMaskPieces(), nullptr);
    ShapeResult code = kResultNotSupported;
    CTransformParams params(FALSE);
    std::unique_ptr<CShape> moved(group.MoveCopy(CDSize(10, 0), nullptr, kLayerAny, &code, &params));
    ASSERT_NE(moved, nullptr);
    const CGroup* result = AsGroup(moved.get());
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->IsMasked());
    EXPECT_EQ(result->GetMaskSense(), kMaskInside);
    ASSERT_NE(result->GetMaskPieces(), nullptr);
    EXPECT_TRUE(result->StoredExtent().Equals(CDRect(5, 2, 15, 0)));
    // With the rebuild flag clear the extent is the mask's, however far the members reach.
    CTransformParams keep(FALSE);
    keep.m_options[kRebuildPiecesOption] = 0;
    std::unique_ptr<CShape> kept(group.MoveCopy(CDSize(10, 0), nullptr, kLayerAny, &code, &keep));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->StoredExtent().Equals(CDRect(10, 2, 12, 0)));
}

TEST(GroupTransform, ACopyThatCannotBeMadeWholeIsNotMadeAtAll)
{
    RegisterShapeKinds();
    // A member left out.
    CGroup members;
    members.AddMember(TransformLine(0, 0, 10, 0));
    members.AddMember(new UncopiedMember);
    members.AddMember(TransformLine(0, 5, 10, 5));
    members.Recalc();
    EXPECT_EQ(std::unique_ptr<CShape>(members.CreateCopy(FALSE)), nullptr);
    // The mask left out: the copy would show everything the mask hides.
    CGroup masked;
    masked.AddMember(TransformLine(0, 0, 10, 0));
    auto* mask = new UncopiedMask;
    mask->AddSegment(TransformLine(2, -1, 8, -1));
    mask->AddSegment(TransformLine(8, -1, 8, 1));
    mask->AddSegment(TransformLine(8, 1, 2, -1));
    masked.SetMask(mask);
    EXPECT_EQ(std::unique_ptr<CShape>(masked.CreateCopy(FALSE)), nullptr);
    // Extract Outline replaces the group by its answer, so that answer may not lose a member
    // either, before or after the member that gives the outline.
    for (bool uncopiedFirst : {true, false}) {
        CGroup outlined;
        if (uncopiedFirst)
            outlined.AddMember(new UncopiedMember);
        outlined.AddMember(new OutlinedMember);
        if (!uncopiedFirst)
            outlined.AddMember(new UncopiedMember);
        EXPECT_EQ(std::unique_ptr<CShape>(outlined.ExtractOutline(0, kAbortNever, nullptr)), nullptr) << uncopiedFirst;
    }
}

TEST(GroupTransform, ACopyWithOneMemberReplacedIsWholeOrLeavesTheReplacementWithTheCaller)
{
    RegisterShapeKinds();
    CShape* picture = TransformLine(0, 0, 10, 0);
    auto* nested = new CGroup;
    nested->AddMember(picture);
    nested->Recalc();
    CGroup outer;
    outer.AddMember(nested);
    outer.AddMember(TransformLine(0, 5, 10, 5));
    outer.Recalc();
    // Whole: the replacement sits where the picture was, inside the nested copy.
    std::unique_ptr<CShape> changed(TransformLine(0, 1, 10, 1));
    std::unique_ptr<CShape> copy(outer.DuplicateUnlessSelf(picture, changed.get()));
    ASSERT_NE(copy, nullptr);
    const CGroup* nestedCopy = AsGroup(AsGroup(copy.get())->GetMembers().GetFirstShape());
    ASSERT_NE(nestedCopy, nullptr);
    EXPECT_EQ(nestedCopy->GetMembers().GetFirstShape(), changed.get());
    changed.release();
    // A member that cannot be copied: no copy, and the replacement is still the caller's to delete.
    outer.AddMember(new UncopiedMember);
    std::unique_ptr<CShape> kept(TransformLine(0, 1, 10, 1));
    EXPECT_EQ(std::unique_ptr<CShape>(outer.DuplicateUnlessSelf(picture, kept.get())), nullptr);
    const std::unique_ptr<CShape> same(TransformLine(0, 1, 10, 1));
    EXPECT_TRUE(kept->IsSameAs(same.get(), 0));
}
