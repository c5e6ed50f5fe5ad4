/*
 * Checks the list operations that reorder, group, split and join the selected shapes of a drawing,
 * and the merging of pad definitions. The fixture tests build a drawing and a selection from
 * shapes held by m_owned, run an edit and compare the resulting lists as short strings. When an
 * edit goes through it answers 0: new shapes enter the drawing and m_added, replaced ones go to
 * m_removed, and the entries they leave show up as dashes. Other answers tell the reasons for a
 * refusal apart.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shapes/core/shapelist.h"
#include "standins.h"

namespace {
// A drawing of lines named by letters; copies keep the name with a prime.
class Drawing : public ::testing::Test {
protected:
    // The letter's code becomes the x of both end points, so a copy still carries its name in its
    // geometry: 'a' gives (97, 0) to (97, 1). Adding the line to m_owned is what marks it as an
    // original for Describe.
    TestLine* Make(char name)
    {
        auto* l = new TestLine(CDPoint(name, 0), CDPoint(name, 1));
        m_owned.AddShape(l);
        return l;
    }

    // Gives one token per entry in list order: a dash for null, a question mark for a shape that
    // is no TestLine, else the letter read from x. The prime means just that m_owned does not hold
    // the shape, so it also marks shapes a test never registered.
    std::string Describe(const CShapeList& list) const
    {
        std::string out;
        // GetNext advances pos as it returns the entry, so skipping a null entry with continue
        // still moves the loop on.
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* s = static_cast<CShape*>(list.GetNext(pos));
            if (!s) {
                out += "- ";
                continue;
            }
            const auto* l = dynamic_cast<const TestLine*>(s);
            const char name = l ? static_cast<char>(l->m_a.x) : '?';
            out += std::string(1, name) + (m_owned.ContainsShape(s) ? "" : "'") + " ";
        }
        return out;
    }

    // Order matters: the head of m_drawing is the back and its tail the front. A selected shape
    // must be passed in both lists as the same pointer.
    void Build(std::initializer_list<CShape*> drawing, std::initializer_list<CShape*> selected)
    {
        for (CShape* s : drawing)
            m_drawing.AddTail(s);
        for (CShape* s : selected)
            m_selection.AddShape(s);
    }

    CShapeListD m_owned;   // the originals
    CShapeList m_drawing, m_selection, m_removed;
    CShapeListD m_added;   // owns what the edits made
    CStandInKinds m_kinds;
    // Declared after m_kinds, whose address it takes; members are destroyed in reverse order, so
    // it goes while m_kinds still exists.
    InstalledKinds m_installed{&m_kinds};
};
}  // namespace

TEST_F(Drawing, PutBackOneMovesCopiesBeforeTheNearestUnselectedEntry)
{
    TestLine *a = Make('a'), *b = Make('b'), *c = Make('c');
    Build({a, b, c}, {b, c});
    EXPECT_EQ(m_drawing.CanPutBackOne(&m_selection), 0);
    // Only a lies behind b and c, so both copies land before it in their old order. Three entries
    // become five: two copies, a, and the two emptied places.
    EXPECT_EQ(m_drawing.PutBackOne(&m_selection, &m_removed, &m_added), 0);
    EXPECT_EQ(Describe(m_drawing), "b' c' a - - ");
    EXPECT_EQ(Describe(m_removed), "b c ");
    EXPECT_EQ(Describe(m_added), "b' c' ");
}

TEST_F(Drawing, PutBackOnePassesEmptyEntriesAndInterleavedShapes)
{
    TestLine *a = Make('a'), *b = Make('b'), *x = Make('x'), *c = Make('c');
    Build({a, b, x, c}, {b, c});
    // Each selected shape passes just its own nearest unselected neighbour: b goes before a, while
    // c stops before x and does not join b.
    m_drawing.PutBackOne(&m_selection, &m_removed, &m_added);
    EXPECT_EQ(Describe(m_drawing), "b' a - c' x - ");

    CShapeList drawing, selection, removed;
    CShapeListD added;
    drawing.AddTail(a);
    // A null entry does not count as a neighbour, so b passes it and lands before a. It also stays
    // in the list: the first dash below is this entry, the second is the place b left.
    drawing.AddTail(static_cast<CObject*>(nullptr));
    drawing.AddTail(b);
    selection.AddShape(b);
    EXPECT_EQ(drawing.PutBackOne(&selection, &removed, &added), 0);
    EXPECT_EQ(Describe(drawing), "b' a - - ");
}

TEST_F(Drawing, BringForwardOneMirrorsIt)
{
    TestLine *a = Make('a'), *b = Make('b'), *c = Make('c');
    Build({b, c, a}, {b, c});
    // The copies go after a and keep their order; putting them one by one directly after a in list
    // order would give c' b'.
    EXPECT_EQ(m_drawing.BringForwardOne(&m_selection, &m_removed, &m_added), 0);
    EXPECT_EQ(Describe(m_drawing), "- - a b' c' ");
    EXPECT_EQ(Describe(m_removed), "b c ");
    EXPECT_EQ(Describe(m_added), "b' c' ");
}

TEST_F(Drawing, BackAndFrontTestsAndMoves)
{
    TestLine *a = Make('a'), *b = Make('b'), *c = Make('c');
    Build({b, c, a}, {b, c});
    // b and c already fill the back, so the test and the move both answer 2. The refused move must
    // leave the list alone, or the string below would hold more dashes.
    EXPECT_EQ(m_drawing.IsAtBack(&m_selection), 2);
    EXPECT_EQ(m_drawing.PutToBack(&m_selection, &m_removed, &m_added), 2);
    EXPECT_EQ(m_drawing.IsAtFront(&m_selection), 0);
    EXPECT_EQ(m_drawing.BringToFront(&m_selection, &m_removed, &m_added), 0);
    EXPECT_EQ(Describe(m_drawing), "- - a b' c' ");
    CShapeList empty;
    EXPECT_EQ(m_drawing.IsAtBack(&empty), 1);
}

TEST_F(Drawing, ReverseOrderExchangesPairsAroundTheMiddle)
{
    TestLine *a = Make('a'), *b = Make('b'), *c = Make('c');
    Build({a, b, c}, {a, b, c});
    // a and c trade places around b, and b, its own partner, is still replaced by a copy. Each
    // copy follows the entry emptied for it, hence the alternating dashes.
    EXPECT_EQ(m_drawing.ReverseOrder(&m_selection, &m_removed, &m_added), 0);
    EXPECT_EQ(Describe(m_drawing), "- c' - b' - a' ");
    // No primes here: the selection still holds the originals, in reversed order, while the
    // drawing has the copies.
    EXPECT_EQ(Describe(m_selection), "c b a ");
}

TEST_F(Drawing, EnableTestsOfGroupingAndPaths)
{
    TestLine* a = Make('a');
    auto* group = new TestGroup;
    m_owned.AddShape(group);
    CShapeList none, one, two, justGroup;
    one.AddShape(a);
    two.AddShape(a);
    two.AddShape(group);
    justGroup.AddShape(group);
    // m_drawing is empty throughout, so the answers depend on the selection passed in: 1 for none,
    // 2 for a lone line, 3 for a lone group, 0 once there are two shapes.
    EXPECT_EQ(m_drawing.CanGroup(&none), 1);
    EXPECT_EQ(m_drawing.CanGroup(&one), 2);
    EXPECT_EQ(m_drawing.CanGroup(&justGroup), 3);
    EXPECT_EQ(m_drawing.CanGroup(&two), 0);
    // The flag decides whether a single line is enough for a path: FALSE refuses it with 2, TRUE
    // accepts it.
    EXPECT_EQ(m_drawing.CanMakePath(&one, FALSE), 2);
    EXPECT_EQ(m_drawing.CanMakePath(&one, TRUE), 0);
    EXPECT_EQ(m_drawing.ClipPathSelectionState(&one), 2);
    EXPECT_EQ(m_drawing.SelectionCountState(&two), 0);
}

TEST_F(Drawing, GroupTakesTheSelectionAndKeepsOneSelectionEntry)
{
    TestLine *a = Make('a'), *b = Make('b'), *c = Make('c');
    Build({a, b, c}, {a, c});
    EXPECT_EQ(m_drawing.GroupSelection(&m_selection, &m_removed, &m_added, 0, nullptr, FALSE, 0, FALSE, 0), 0);
    // The three old entries stay and the group adds a fourth, so it sits at index 3, right behind
    // the place of c.
    ASSERT_EQ(m_drawing.GetCount(), 4);
    EXPECT_EQ(Describe(m_removed), "a c ");
    auto* group = dynamic_cast<TestGroup*>(m_added.GetFirstShape());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_members.CountShapes(), 2);
    EXPECT_EQ(m_drawing.GetAt(m_drawing.FindIndex(3)), group);   // after the last grouped entry
    EXPECT_EQ(m_selection.GetCount(), 1);
    EXPECT_EQ(m_selection.GetFirstShape(), group);
}

TEST_F(Drawing, ComponentOfOneShapeUnwrapsAndEmptyGroupsPutShapesBack)
{
    TestLine* a = Make('a');
    Build({a}, {a});
    // A component with one member needs no wrapper: the drawing and the selection receive a'
    // itself, not a group around it.
    EXPECT_EQ(m_drawing.GroupSelection(&m_selection, &m_removed, &m_added, 1, nullptr, TRUE, 7, TRUE, 0), 0);
    EXPECT_EQ(Describe(m_drawing), "- a' ");
    EXPECT_EQ(Describe(m_selection), "a' ");

    // A component of clip paths alone has no members: nothing may be lost.
    auto* clip = new TestPath(3);
    clip->m_segments.AddShape(new TestLine(CDPoint(0, 0), CDPoint(1, 0)));
    clip->Recalc();
    m_owned.AddShape(clip);
    CShapeList drawing, selection, removed;
    CShapeListD added;
    drawing.AddTail(clip);
    selection.AddShape(clip);
    // On failure the very same clip object is back in both lists, and nothing is left in removed
    // or added.
    EXPECT_EQ(drawing.GroupSelection(&selection, &removed, &added, 1, nullptr, TRUE, 0, FALSE, 0), 4);
    EXPECT_EQ(drawing.GetHead(), clip);
    EXPECT_EQ(selection.GetFirstShape(), clip);
    EXPECT_EQ(removed.GetCount(), 0);
    EXPECT_EQ(added.GetCount(), 0);

    // The lists can be used again because the failure above restored them. A group that cannot be
    // made answers 4 as well.
    m_kinds.m_failGroups = true;
    EXPECT_EQ(drawing.GroupSelection(&selection, &removed, &added, 0, nullptr, FALSE, 0, FALSE, 0), 4);
}

TEST_F(Drawing, UngroupAndUnmaskReplaceTheGroup)
{
    auto* group = new TestGroup;
    group->m_members.AddShape(new TestLine(CDPoint('p', 0), CDPoint('p', 1)));
    group->m_members.AddShape(new TestLine(CDPoint('q', 0), CDPoint('q', 1)));
    group->Recalc();
    m_owned.AddShape(group);
    TestLine* a = Make('a');
    Build({a, group}, {group});
    // The members take the group's place in their own order, ahead of the entry it leaves empty,
    // and become the new selection.
    EXPECT_EQ(m_drawing.Ungroup(&m_selection, &m_removed, &m_added), 0);
    EXPECT_EQ(Describe(m_drawing), "a p' q' - ");
    EXPECT_EQ(Describe(m_selection), "p' q' ");
    EXPECT_EQ(m_removed.GetHead(), group);

    auto* clipped = new TestGroup;
    clipped->m_members.AddShape(new TestLine(CDPoint('r', 0), CDPoint('r', 1)));
    clipped->m_clip = std::make_unique<TestPath>(3);
    clipped->Recalc();
    m_owned.AddShape(clipped);
    CShapeList drawing, selection, removed;
    CShapeListD added;
    drawing.AddTail(clipped);
    selection.AddShape(clipped);
    // Unlike Ungroup above, the pieces go after the emptied entry, the member first and the clip
    // path last. The path is no TestLine, so it reads as a question mark.
    EXPECT_EQ(drawing.Unmask(&selection, &removed, &added), 0);
    ASSERT_EQ(drawing.GetCount(), 3);
    EXPECT_EQ(Describe(drawing), "- r' ?' ");
    EXPECT_TRUE(dynamic_cast<TestPath*>(static_cast<CShape*>(drawing.GetTail())));
    EXPECT_EQ(selection.GetCount(), 2);
    CShapeList lines;
    EXPECT_EQ(lines.Ungroup(&lines, &removed, &added), 2);
}

TEST_F(Drawing, MakePathChainsTheSegmentsAndTakesTheLastLayer)
{
    // This segment starts at (1, 0), where second ends, yet comes earlier in the drawing, so
    // chaining has to change the order.
    auto* first = new TestLine(CDPoint(1, 0), CDPoint(1, 1));
    auto* second = new TestLine(CDPoint(0, 0), CDPoint(1, 0));
    second->SetLayer(5, nullptr);
    auto* apart = new TestLine(CDPoint(5, 5), CDPoint(6, 6));
    // m_owned keeps the lines alive after the first edit has replaced them, which lets the second
    // half use first and second again.
    m_owned.AddShape(first);
    m_owned.AddShape(apart);
    m_owned.AddShape(second);
    Build({first, apart, second}, {first, apart, second});
    EXPECT_EQ(m_drawing.MakePathFromSelection(&m_selection, &m_removed, &m_added, 0, 0, 0), 0);
    auto* path = dynamic_cast<TestPath*>(m_added.GetFirstShape());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->GetLayer(), 5);
    auto* lead = static_cast<TestLine*>(path->m_segments.GetFirstShape());
    EXPECT_TRUE(lead->m_a.Equals(CDPoint(0, 0)));   // chained: the segment into (1, 0) comes first
    EXPECT_EQ(m_selection.GetFirstShape(), path);
    EXPECT_EQ(m_selection.GetCount(), 1);

    // A clip path whose crossings cannot be split fails and leaves the drawing as it was.
    CShapeList drawing, selection, removed;
    CShapeListD added;
    drawing.AddTail(first);
    drawing.AddTail(static_cast<CObject*>(nullptr));
    drawing.AddTail(second);
    selection.AddShape(first);
    selection.AddShape(second);
    // Split answer 2 leads to failure 4, and split answer 1 to failure 5 further down. The null
    // entry in the middle must also survive in its place.
    m_kinds.m_splitAnswer = 2;
    EXPECT_EQ(drawing.MakePathFromSelection(&selection, &removed, &added, 3, 0, 0), 4);
    EXPECT_EQ(drawing.GetHead(), first);
    EXPECT_EQ(drawing.GetTail(), second);
    EXPECT_EQ(drawing.GetAt(drawing.FindIndex(1)), nullptr);
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(removed.GetCount(), 0);

    m_kinds.m_splitAnswer = 1;
    EXPECT_EQ(drawing.MakePathFromSelection(&selection, &removed, &added, 3, 0, 0), 5);
    CShapeList nothing;
    EXPECT_EQ(drawing.MakePathFromSelection(&nothing, &removed, &added, 0, 0, 0), 3);
}

TEST(PadDefinitions, MergeMovesNewPadTypesAndDropsHeldOnes)
{
    // The type number is kept in x, where sameType reads it. IsPadShape is what tells these from
    // the plain line added to incoming.
    class CPadStandIn : public TestLine {
    public:
        explicit CPadStandIn(int type) : TestLine(CDPoint(type, 0), CDPoint(type, 1)) {}
        BOOL IsPadShape() const override { return TRUE; }
    };
    auto sameType = [](const CShape& a, const CShape& b) -> BOOL {
        return static_cast<const TestLine&>(a).m_a.x == static_cast<const TestLine&>(b).m_a.x;
    };
    CShapeListD definitions;
    definitions.AddShape(new CPadStandIn(1));
    CShapeListD incoming;
    auto* fresh = new CPadStandIn(2);
    incoming.AddShape(new CPadStandIn(1));
    incoming.AddShape(fresh);
    incoming.AddShape(new TestLine(CDPoint(3, 0), CDPoint(3, 1)));
    // Type 1 is already held and the plain line is no pad, so just fresh moves over, as the same
    // object: 1 + 1 gives 2. The source list ends up empty even so.
    definitions.MergePadDefinitions(&incoming, sameType);
    EXPECT_EQ(definitions.GetCount(), 2);
    EXPECT_EQ(definitions.GetLastShape(), fresh);
    EXPECT_EQ(incoming.GetCount(), 0);
}
