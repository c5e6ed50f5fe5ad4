// The group's record at every save level (plain group, component, masked object), the component
// record, the older schema it reads, damaged and hostile records, and a drawing of every built
// kind with nested groups and a mask reopening byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/appsettings.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"
#include "tests/support/recordfixture.h"
#include "text/text.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;
using recordfixture::kBrushNew;
using recordfixture::kBrushOld;

// Bound to the group reader, so every byte string given to it below is read as one whole group
// record.
const auto Refused = &recordfixture::Refused<CGroup>;

// The common part of a group (and of its mask): layer -1, the plain default pen.
const std::string kGroupPart = "0100 FFFF 0300 0100 0000000000000000 00000000";
// A plain pen 0.5 wide, red, on layer 3.
const std::string kLinePart = "0100 0300 0300 0100 000000000000E03F FF000000";
// Lines (0,0)-(2,0) and (2,0)-(2,1) after their common part.
const std::string kLine1 = "0100 0000000000000000 0000000000000000 0000000000000040 0000000000000000";
// Doubles stand low byte first: 0000000000000040 is 2.0 and 000000000000F03F is 1.0, so after the
// leading word this reads x 2, y 0, x 2, y 1.
const std::string kLine2 = "0100 0000000000000040 0000000000000000 0000000000000040 000000000000F03F";
// The mask: a closed path of the lines (1,-1)-(3,-1), (3,-1)-(3,3) and back, kind 0, taken to layer -1 with
// the default pen by the group. Its lines keep layer 1, which the new path gave them: a line
// takes -1 as "keep the layer".
const std::string kMaskSegmentPart = "0100 0100 0300 0100 0000000000000000 00000000";
// 000000000000F0BF is -1.0 and 0000000000000840 is 3.0, which gives (1,-1) to (3,-1).
const std::string kMaskLine1 = "0100 000000000000F03F 000000000000F0BF 0000000000000840 000000000000F0BF";
const std::string kMaskLine2 = "0100 0000000000000840 000000000000F0BF 0000000000000840 0000000000000840";
// Ends at (1,-1), where the first mask line starts; this closes the path.
const std::string kMaskLine3 = "0100 0000000000000840 0000000000000840 000000000000F03F 000000000000F0BF";

// Builds a list of two lines: the list's schema word, the count 2 as four bytes, then each line
// behind its tag 0500. Schema and brush vary together in the tests: "0100" goes with the old brush
// at levels 0 and 1, "0200" with the new one from level 2.
std::string Members(const std::string& listSchema, const std::string& brush)
{
    return listSchema + "02000000" + "0500" + kLinePart + brush + kLine1 + "0500" + kLinePart + brush + kLine2;
}

// Takes no brush argument because a mask is written only at levels 2 and 3, which both use the new
// brush form. The count 03000000 must match the number of segments that follow.
std::string MaskRecord()
{
    return kGroupPart + kBrushNew + "0400 0000" + "0200 03000000" + "0500" + kMaskSegmentPart + kBrushNew + kMaskLine1 +
           "0500" + kMaskSegmentPart + kBrushNew + kMaskLine2 + "0500" + kMaskSegmentPart + kBrushNew + kMaskLine3;
}

// Width 0.5 and red are the same values that kLinePart spells out in bytes (000000000000E03F and
// FF000000), so a change here needs the same change there.
const CShapePen kRed(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);

// Adds the lines in the order of kLine1 and kLine2, on the layer 3 of kLinePart; the byte
// comparisons depend on both. The caller recalculates the group afterwards.
void AddTwoLines(CGroup& group)
{
    group.AddMember(new CLine(CDPoint(0, 0), CDPoint(2, 0), &kRed, nullptr, 3));
    group.AddMember(new CLine(CDPoint(2, 0), CDPoint(2, 1), &kRed, nullptr, 3));
}

// The segments are given the red pen and layer 3 on purpose. The expected mask bytes hold the
// default pen and layer 1, so the comparison fails if the path or the group leaves a segment's own
// attributes in place.
CPath* MaskPath()
{
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->AddSegment(new CLine(CDPoint(1, -1), CDPoint(3, -1), &kRed, nullptr, 3));
    mask->AddSegment(new CLine(CDPoint(3, -1), CDPoint(3, 3), &kRed, nullptr, 3));
    mask->AddSegment(new CLine(CDPoint(3, 3), CDPoint(1, -1), &kRed, nullptr, 3));
    mask->Recalc();
    return mask;
}

// The group is recalculated last, once members, mask and sense are all set. The name record is a
// local that ends with this function, so the helper relies on the group not holding on to the
// pointer it was given.
std::unique_ptr<CGroup> MaskedComponent()
{
    const CGroupInfoComponent name(CString("U1"));
    auto group = std::make_unique<CGroup>(kGroupComponent, &name);
    AddTwoLines(*group);
    group->SetMask(MaskPath());
    group->SetMaskSense(kMaskInside);
    group->Recalc();
    return group;
}

} // namespace

TEST(GroupRecord, EverySaveLevelAgainstHandMadeBytes)
{
    RegisterShapeKinds();
    const std::unique_ptr<CGroup> group = MaskedComponent();
    struct Case {
        WORD level;
        std::string bytes;
        // The kind expected after reading back, which at level 0 differs from the component that
        // was saved.
        int kind;
        bool masked;
    };
    // A length byte of 2, then the characters U (55) and 1 (31).
    const std::string name = "02 5531";
    for (const Case& c : {
             // Level 0: the members only, read back as a plain group.
             Case{0, kGroupPart + kBrushOld + "0100" + Members("0100", kBrushOld), kGroupPlain, false},
             // Level 1: a spare word, the kind and the name; no mask.
             Case{1, kGroupPart + kBrushOld + "0200 0100 0100" + name + Members("0100", kBrushOld), kGroupComponent,
                  false},
             // Levels 2 and 3: the kind, the component record, the mask and its sense.
             Case{2, kGroupPart + kBrushNew + "0400 0100 0100" + name + "01" + MaskRecord() + "0100" +
                         Members("0200", kBrushNew),
                  kGroupComponent, true},
             Case{3, kGroupPart + kBrushNew + "0400 0100 0100" + name + "01" + MaskRecord() + "0100" +
                         Members("0200", kBrushNew),
                  kGroupComponent, true},
         }) {
        const Bytes bytes = Store(*group, c.level);
        EXPECT_EQ(bytes, Hex(c.bytes)) << c.level;
        CGroup back;
        Load(back, bytes);
        EXPECT_EQ(back.GetKind(), c.kind) << c.level;
        EXPECT_EQ(back.GetComponent() != nullptr, c.kind == kGroupComponent) << c.level;
        // At level 0 the group comes back plain and has no component to ask for a name.
        if (back.GetComponent()) {
            EXPECT_EQ(std::string(back.GetComponent()->GetName()), "U1");
        }
        EXPECT_EQ(back.IsMasked(), c.masked) << c.level;
        // The sense is stored only behind a mask, so at levels 0 and 1 the "inside" set on the
        // source is lost and the reader's group shows "outside".
        EXPECT_EQ(back.GetMaskSense(), c.masked ? kMaskInside : kMaskOutside) << c.level;
        EXPECT_EQ(back.GetMembers().CountShapes(), 2);
        // The group's own common part says FFFF, layer -1, so the 3 can only come from the
        // members, which both lie on layer 3.
        EXPECT_EQ(back.GetLayer(), 3);
    }
}

TEST(GroupRecord, PlainGroupAndComponentRecordAlone)
{
    RegisterShapeKinds();
    CGroup plain;
    AddTwoLines(plain);
    plain.Recalc();
    // After the schema word 0400 come kind 0 and a single zero byte for "no mask". A plain group
    // has no component record between them.
    EXPECT_EQ(Store(plain, 2), Hex(kGroupPart + kBrushNew + "0400 0000 00" + Members("0200", kBrushNew)));
    EXPECT_EQ(Store(plain, 1), Hex(kGroupPart + kBrushOld + "0200 0100 0000" + Members("0100", kBrushOld)));

    CGroupInfoComponent component(CString("R12"));
    EXPECT_EQ(Store(component), Hex("0100 03 523132"));
    CGroupInfoComponent back(CString("old"));
    // Reading into a component that already has a name must replace it: 51 31 is "Q1", and "old"
    // is gone.
    Load(back, Hex("0100 02 5131"));
    EXPECT_EQ(std::string(back.GetName()), "Q1");
    // The component record has its own schema word; 2 is beyond what its reader accepts.
    EXPECT_THROW(Load(back, Hex("0200 02 5131")), CException);

    // A component that lost its record still writes one: the reader expects it with kind 1.
    CGroup orphan;
    AddTwoLines(orphan);
    orphan.SetKind(kGroupComponent);
    // Only the record is dropped here; the kind stays "component", which is the mismatch the
    // writer has to cope with.
    orphan.ReleaseComponent();
    orphan.Recalc();
    const Bytes bytes = Store(orphan, 2);
    // Kind 1, then a component record of schema 1 with name length 0, then the zero byte for "no
    // mask".
    EXPECT_EQ(bytes, Hex(kGroupPart + kBrushNew + "0400 0100 0100 00 00" + Members("0200", kBrushNew)));
    CGroup reread;
    Load(reread, bytes);
    ASSERT_NE(reread.GetComponent(), nullptr);
    EXPECT_EQ(std::string(reread.GetComponent()->GetName()), "");
}

TEST(GroupRecord, ReadsSchemaThreeAndReplacesWhatWasThere)
{
    RegisterShapeKinds();
    // Schema 3: the schema-2 kind block, then the mask fields.
    const Bytes three = Hex(kGroupPart + kBrushNew + "0300 0100 0100 02 5531 01" + MaskRecord() + "0000" +
                            Members("0200", kBrushNew));
    const std::unique_ptr<CGroup> back = MaskedComponent();
    // With this extra line the target holds three members before the read, so a reader that
    // appended would end with five instead of two.
    back->AddMember(new CLine(CDPoint(5, 5), CDPoint(6, 6), &kRed, nullptr, 3));
    Load(*back, three);
    EXPECT_EQ(back->GetMembers().CountShapes(), 2);
    EXPECT_EQ(back->GetKind(), kGroupComponent);
    EXPECT_EQ(std::string(back->GetComponent()->GetName()), "U1");
    ASSERT_TRUE(back->IsMasked());
    // The target was "inside" before; the word 0000 after the mask record has to overwrite that.
    EXPECT_EQ(back->GetMaskSense(), kMaskOutside);
    // Nothing of the former content survives a read: an unmasked plain record clears the mask.
    Load(*back, Hex(kGroupPart + kBrushNew + "0100" + Members("0200", kBrushNew)));
    EXPECT_FALSE(back->IsMasked());
    EXPECT_EQ(back->GetKind(), kGroupPlain);
    EXPECT_EQ(back->GetComponent(), nullptr);
}

TEST(GroupRecord, DamagedAndHostileRecordsAreRefused)
{
    RegisterShapeKinds();
    const std::string head = kGroupPart + kBrushNew;
    const std::string list = Members("0200", kBrushNew);
    // The first three are unknown schema words for the group itself. The last has a valid group
    // schema and kind 1, but a component record of schema 2.
    for (const std::string& bad : {std::string("0000"), std::string("0500"), std::string("FFFF"),
                                   std::string("0400 0100 0200 00 00")})
        EXPECT_TRUE(Refused(Hex(head + bad + list))) << bad;
    // A member count the rest of the record cannot hold is refused before anything is made.
    EXPECT_TRUE(Refused(Hex(head + "0400 0000 00 0200 FFFFFF0F 0500")));
    // A component name longer than what is left.
    EXPECT_TRUE(Refused(Hex(head + "0400 0100 0100 FF 4141")));
    // Groups nested beyond any sensible depth are refused rather than read until the stack runs out.
    std::string nested = list;
    // Each pass wraps the list so far in a one-member list whose member, tag 0E00, is an unmasked
    // plain group. The two lines stay innermost.
    for (int depth = 0; depth < 200; ++depth)
        nested = "0200 01000000 0E00" + head + "0400 0000 00" + nested;
    EXPECT_TRUE(Refused(Hex(head + "0400 0000 00" + nested)));
    std::string shallow = list;
    for (int depth = 0; depth < 3; ++depth)
        shallow = "0200 01000000 0E00" + head + "0400 0000 00" + shallow;
    // The same wrapping three deep must be accepted; this shows that the refusal above is due to
    // depth and not to a badly built record.
    EXPECT_FALSE(Refused(Hex(head + "0400 0000 00" + shallow)));
    const std::string good = head + "0400 0100 0100 02 5531 01" + MaskRecord() + "0100" + list;
    // The uncut record has to load first, otherwise the refusals of its shortened forms would
    // prove nothing.
    ASSERT_FALSE(Refused(Hex(good)));
    // The cut counts characters of the hex text, blanks included, not bytes. The first leaves
    // "01", half of the leading word, and the full length is never reached.
    for (std::size_t cut = 2; cut < good.size(); cut += 10)
        EXPECT_TRUE(Refused(Hex(good.substr(0, cut)))) << cut;
}

TEST(GroupRecord, EmptyGroupsAreNotStoredAndNoGroupHoldsItself)
{
    RegisterShapeKinds();
    CShapeListD list;
    auto* empty = new CGroup();
    empty->Recalc();
    EXPECT_TRUE(empty->StoredExtent().IsNull());
    EXPECT_FALSE(empty->IsSaveable());
    list.AddShape(empty);
    // The list does hold the empty group, yet the count written is 0: the count has to leave out
    // what is not saveable, or the reader would look for a missing member.
    EXPECT_EQ(Store(list), Hex("0200 00000000"));

    auto* inner = new CGroup();
    CGroup outer;
    ASSERT_EQ(outer.AddMember(inner), 1);
    // AddMember answers 0 when it refuses. This is the indirect case, since outer already holds
    // inner; the next line is the direct one.
    EXPECT_EQ(inner->AddMember(&outer), 0);
    EXPECT_EQ(outer.AddMember(&outer), 0);
    EXPECT_EQ(inner->GetMembers().CountShapes(), 0);
}

TEST(GroupRecord, ADrawingOfEveryBuiltKindWithNestedGroupsAndAMaskReopensByteForByte)
{
    RegisterShapeKinds();
    recordfixture::SampleDrawing sample;
    // These are references into the sample, so shapes added to the drawing are part of what the
    // sample later saves and reopens.
    auto& [pen, dashed, solid, drawing] = sample;

    auto* inner = new CGroup();
    inner->AddMember(new CLine(CDPoint(0, 0), CDPoint(20, 10), &pen, nullptr, 1));
    inner->AddMember(new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &pen, &solid, 1));
    inner->AddMember(new CArc(CDPoint(-5, 5), CDPoint(-2, 5), CDPoint(-5, 8), kArcClockwise, &dashed, &solid,
                              kArcChord, 1));
    inner->AddMember(new CSinglePoint(CDPoint(3, 4), pen, CShapeBrush(), 1, kPointGeometric));
    inner->Recalc();
    auto* outer = new CGroup();
    // The nested group goes in first because the check after reopening looks for a group as the
    // first member.
    outer->AddMember(inner);
    const CDPoint controls[4] = {CDPoint(1, 1), CDPoint(3, 9), CDPoint(8, -2), CDPoint(10, 4)};
    outer->AddMember(CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), 1));
    auto* poly = new CPolyCurve(pen, solid, 1);
    // The curved part takes three nodes in this order, two controls and then its end. That end is
    // (0,0), the starting node, so the outline closes.
    for (const CDPointType& n : {CDPointType(0, 0, kNodeMoveTo), CDPointType(6, 0, kNodeLineTo),
                                 CDPointType(8, 4, kNodeCubicControl), CDPointType(4, 8, kNodeCubicControl),
                                 CDPointType(0, 0, kNodeCubicEnd)})
        poly->InsertNodes(n.GetPoint(), n.type);
    poly->Recalc();
    outer->AddMember(poly);
    auto* path = new CPath(&dashed, &solid, 1, kPathDrawing);
    // The rectangle's order is left, top, right, bottom with y growing upwards, so the top, 5, is
    // greater than the bottom, 0.
    path->SetToRectangle(CDRect(0, 5, 10, 0));
    path->Recalc();
    outer->AddMember(path);
    auto* text = new CText();
    text->m_string = "Ab";
    text->m_insertion = CDPoint(2, 2);
    text->m_style.EditStyle().m_height = 5.0;
    text->SetLayer(1, nullptr);
    text->Recalc();
    outer->AddMember(text);
    outer->Recalc();
    drawing.AddShape(outer);

    const CGroupInfoComponent name(CString("IC3"));
    auto* masked = new CGroup(kGroupComponent, &name);
    masked->AddMember(new CLine(CDPoint(-10, -10), CDPoint(30, 30), &pen, nullptr, 1));
    masked->AddMember(new CCircle(CDPoint(10, 10), CDPoint(25, 10), 0, &dashed, &solid, 1));
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    // The square lies wholly within the disc of radius 15 about (10,10), its corners being about
    // 14.1 from that centre, and the line runs through two of its corners and beyond.
    mask->SetToRectangle(CDRect(0, 20, 20, 0));
    masked->SetMask(mask);
    masked->SetMaskSense(kMaskInside);
    masked->Recalc();
    drawing.AddShape(masked);

    // The check runs on the reopened drawing for each level. An ASSERT in it leaves only this
    // function, not the whole test.
    sample.ExpectReopensByteForByte({0, 1, 2, 3}, [](const CDrawing& back, WORD level) {
        ASSERT_EQ(back.m_shapes.GetCount(), 2) << level;
        const CGroup* outerBack = AsGroup(back.m_shapes.GetFirstShape());
        ASSERT_NE(outerBack, nullptr);
        // The nested group counts as one member beside the curve, the polycurve, the path and the
        // text.
        EXPECT_EQ(outerBack->GetMembers().CountShapes(), 5);
        EXPECT_NE(AsGroup(outerBack->GetMembers().GetFirstShape()), nullptr);
        const CGroup* maskedBack = AsGroup(back.m_shapes.GetLastShape());
        ASSERT_NE(maskedBack, nullptr);
        // Levels 0 and 1 have no place for a mask, so there the object comes back with its members
        // alone.
        EXPECT_EQ(maskedBack->IsMasked(), level >= 2) << level;
    });
}
