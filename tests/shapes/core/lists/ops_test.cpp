/*
 * Runs list-wide operations on CShapeList and CShapeListD and compares the resulting order, return
 * codes and flags with expected ones. Scripted members give fixed answers, so a test sees what the
 * list itself does with a refusal, a replacement, a failure or an abort. Describe turns a list
 * into a short string, which shows order, null entries and new pieces in one comparison. The
 * fixtures hold the drawing, selection, removed and added lists that one call changes together.
 * Later tests define small local shapes that record what the list passed to them during its walk.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "fullkinds.h"

namespace {
// What a scripted line answers to the in-place and producing operations.
enum Script : int {
    kPlain = 0,      // the base answers
    kGivesPieces,    // chamfer, fillet and explode give its two halves
    kMakesGroup,     // the clip group is made
    kFailsGroup,     // making the clip group fails
    kHoldsTarget,    // the target is one of its members
    kSetsCode,       // extrude and revolve report 2
};

// A line whose answers depend only on m_script, with most arguments ignored, so the tests can pass
// null for settings and targets. It stands upright from (x, 0) to (x, 2), and that x identifies it
// in Describe.
class CScriptedLine : public TestLine {
public:
    CScriptedLine(double x, int script) : TestLine(CDPoint(x, 0), CDPoint(x, 2)), m_script(script) {}
    // Copies stay CScriptedLine, which is how Describe tells a copied member ("2 ") from a piece
    // made by an operation ("2@0 "). The visit count is not carried over.
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        auto* copy = new CScriptedLine(m_a.x, m_script);
        // The constructor can only build the upright line from an x, so the real ends are written
        // over it afterwards.
        copy->m_a = m_a;
        copy->m_b = m_b;
        copy->SetLayer(m_layer, nullptr);
        copy->SetPen(GetPen());
        if (!withoutFill)
            copy->SetBrush(GetBrush());
        return copy;
    }
    // Gives -1 and leaves the list alone unless the script asks for pieces. Otherwise it appends
    // two new lines split at the middle: x = 2 runs from (2, 0) to (2, 2), the middle is (2, 1),
    // and the pieces read "2@0 2@1 ".
    int Halves(CShapeList* out) const
    {
        if (m_script != kGivesPieces)
            return -1;
        const CDPoint mid((m_a.x + m_b.x) / 2, (m_a.y + m_b.y) / 2);
        out->AddShape(new TestLine(m_a, mid));
        out->AddShape(new TestLine(mid, m_b));
        return 2;
    }
    int Chamfer(const CShape*, const CShape*, int, CShape* const*, CShapeList* out, BOOL, int*, int*) override
    {
        return Halves(out);
    }
    int Fillet(const CShape*, const CShape*, int, const CShape*, CShapeList* out, BOOL, int*, int*) override
    {
        return Halves(out);
    }
    int Explode(CShapeList* out, CExplodeSettings*, CTransformParams*) override { return Halves(out); }
    int FindMember(const CObject*) const override { return m_script == kHoldsTarget; }
    // A null result has two meanings, told apart by the failed flag: with 0 there is nothing to
    // make, with 1 the making went wrong. The list must read the flag before it decides to keep or
    // drop the member.
    CShape* MakeClipGroup(int, int* failed) override
    {
        *failed = m_script == kFailsGroup;
        return m_script == kMakesGroup ? new TestGroup : nullptr;
    }
    // Writes 7 on a miss as well as on a hit, so a list that did not put the old value back would
    // be caught.
    BOOL LocateCandidate(CLocate*, BOOL, int* inside) override
    {
        *inside = 7;
        return m_script == kGivesPieces;
    }
    // Counts the visit and writes a code each time, also on success, so the tests can tell a
    // member that was asked from one that was passed over.
    void Extrude(CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code, CTransformParams*) override
    {
        ++m_visits;
        *code = m_script == kSetsCode ? kResultCannotApply : kResultDone;
    }
    void Revolve(double, double, CPerspTarget*, CIntersectParams*, CIntersectParams*, int, ShapeResult* code,
                 CTransformParams*) override
    {
        // Both operations share one counter and one answer, which lets a single test body check
        // them in turn.
        Extrude(nullptr, nullptr, nullptr, 0, code, nullptr);
    }
    int m_script;
    int m_visits = 0;
};

// Names each entry by the x of its start; a piece made by an operation shows its y too.
std::string Describe(const CShapeList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* s = static_cast<CShape*>(list.GetNext(pos));
        // A null entry is printed as a dash, because several operations empty a place without
        // removing it and the difference matters.
        if (!s) {
            out += "- ";
            continue;
        }
        CDPoint p;
        s->GetStartPoint(&p);
        out += dynamic_cast<TestGroup*>(s) ? std::string("G") : std::to_string(static_cast<int>(p.x));
        // Scripted lines show x alone. Other TestLine kinds, the local classes below included, get
        // their y as well, as in "1@0".
        if (!dynamic_cast<CScriptedLine*>(s) && dynamic_cast<TestLine*>(s))
            out += "@" + std::to_string(static_cast<int>(p.y));
        out += " ";
    }
    return out;
}
}  // namespace

TEST(ListReplacements, ChamferAndFilletPutThePiecesWhereTheMemberWas)
{
    for (int fillet = 0; fillet < 2; ++fillet) {
        CShapeListD list;
        list.AddShape(new CScriptedLine(1, kPlain));
        // The null entry checks that the walk steps over empty places and leaves them where they
        // are.
        list.AddShape(nullptr);
        list.AddShape(new CScriptedLine(2, kGivesPieces));
        list.AddShape(new CScriptedLine(3, kPlain));
        int message = 0, absorbed = 0, abortFlag = 0;
        const int result = fillet ? list.Fillet(nullptr, nullptr, kCornerBoth, nullptr, &message, &absorbed, &abortFlag)
                                  : list.Chamfer(nullptr, nullptr, kCornerBoth, nullptr, &message, &absorbed, &abortFlag);
        // One member was replaced, and the result is 1 although two pieces went in.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Describe(list), "1 - 2@0 2@1 3 ");
    }
    CShapeListD none;
    none.AddShape(new CScriptedLine(1, kPlain));
    int message = 0, absorbed = 0, abortFlag = 0;
    // A member that answers -1 counts as unchanged, so the list reports 0, which differs from the
    // -1 of an abort.
    EXPECT_EQ(none.Chamfer(nullptr, nullptr, kCornerBoth, nullptr, &message, &absorbed, &abortFlag), 0);

    CShapeListD aborted;
    aborted.AddShape(new CScriptedLine(2, kGivesPieces));
    // The flag is raised before the call, so the member that could give pieces must be left whole.
    abortFlag = 1;
    EXPECT_EQ(aborted.Chamfer(nullptr, nullptr, kCornerBoth, nullptr, &message, &absorbed, &abortFlag), -1);
    EXPECT_EQ(Describe(aborted), "2 ");
}

TEST(ListReplacements, ClipGroupsReplaceDropOrKeepEachMember)
{
    CShapeListD list;
    // The script number doubles as x, so the members stand at 0, 2, 3 and 4. In the result 2 has
    // become G, 3 is gone, and 0 and 4 remain.
    for (int script : {kPlain, kMakesGroup, kFailsGroup, kHoldsTarget})
        list.AddShape(new CScriptedLine(script, script));
    EXPECT_TRUE(list.MakeClipGroups(nullptr, 0));
    // A null answer keeps the member; a group goes before it and it goes; a failure drops it.
    EXPECT_EQ(Describe(list), "0 G 4 ");

    CShapeListD failing;
    failing.AddShape(new CScriptedLine(2, kFailsGroup));
    // In the mixed list above one failure still left the answer TRUE; here the sole member fails
    // and the answer is FALSE.
    EXPECT_FALSE(failing.MakeClipGroups(nullptr, 0));
}

TEST(ListProducers, ExplodeCopiesWhatCannotExplodeAndEverythingWithTheSwitchOff)
{
    CShapeListD list;
    list.AddShape(new CScriptedLine(1, kPlain));
    list.AddShape(new CScriptedLine(2, kGivesPieces));
    CShapeListD out;
    // Three is one copy of the member that answered -1 plus two halves. The source list keeps its
    // members, which the second call relies on.
    EXPECT_EQ(list.Explode(&out, nullptr, nullptr, 1), 3);
    EXPECT_EQ(Describe(out), "1 2@0 2@1 ");

    CShapeListD copies;
    EXPECT_EQ(list.Explode(&copies, nullptr, nullptr, 0), 2);
    // With the switch off, the second member is copied whole although it could explode, so no y is
    // shown.
    EXPECT_EQ(Describe(copies), "1 2 ");
}

TEST(ListWalks, LocateCandidateRestoresTheInsideValueAfterAMiss)
{
    CShapeListD list;
    list.AddShape(new CScriptedLine(1, kPlain));
    // The start value differs from the 7 that the member writes, so a missing restore would show.
    int inside = 3;
    EXPECT_FALSE(list.LocateCandidate(nullptr, FALSE, &inside));
    EXPECT_EQ(inside, 3);
    list.AddShape(new CScriptedLine(2, kGivesPieces));
    EXPECT_TRUE(list.LocateCandidate(nullptr, FALSE, &inside));
    EXPECT_EQ(inside, 7);
}

TEST(ListWalks, ExtrudeAndRevolveStopAtTheFirstMemberThatReports)
{
    for (int revolve = 0; revolve < 2; ++revolve) {
        CShapeListD list;
        auto* a = new CScriptedLine(1, kPlain);
        auto* b = new CScriptedLine(2, kSetsCode);
        auto* c = new CScriptedLine(3, kPlain);
        list.AddShape(a);
        list.AddShape(b);
        list.AddShape(c);
        // The scripted lines never answer 9, so finding it later proves that nothing wrote the
        // code.
        ShapeResult code = static_cast<ShapeResult>(9);
        CTransformParams params(FALSE);
        if (revolve)
            EXPECT_EQ(list.Revolve(0, 0, nullptr, nullptr, nullptr, -1, &code, &params), 2);
        else
            list.Extrude(nullptr, nullptr, nullptr, -1, &code, &params);
        EXPECT_EQ(code, 2);
        // The reporting member stands in the middle, so a walk that stops there visits two members
        // from whichever end it starts.
        EXPECT_EQ(a->m_visits + b->m_visits + c->m_visits, 2);

        // Both the mode and the flag are set here. Without the early stop, the first member
        // visited would overwrite the 9 with its own code.
        params.m_abortMode = 1;
        params.m_abortFlag = 1;
        code = static_cast<ShapeResult>(9);
        list.Extrude(nullptr, nullptr, nullptr, -1, &code, &params);
        EXPECT_EQ(code, 9) << "an abort pending before the walk leaves everything alone";
    }
}

TEST(ListWalks, CombineStopsOnceAborted)
{
    CShapeListD list;
    list.AddShape(new CScriptedLine(1, kPlain));
    int abortFlag = 1;
    // The fourth argument is the abort mode. With 1 the raised flag is respected and stays at 1;
    // with 0 the call resets it to 0.
    EXPECT_FALSE(list.CombineWith(nullptr, nullptr, 0, 1, &abortFlag));
    EXPECT_EQ(abortFlag, 1);
    EXPECT_FALSE(list.CombineWith(nullptr, nullptr, 0, 0, &abortFlag));
    EXPECT_EQ(abortFlag, 0);
}

// ---- selection edits ----------------------------------------------------------------------------

class SelectionEdits : public ::testing::Test {
protected:
    // Puts the new shape in the owning list and in the drawing. The drawing, selection and removed
    // lists only refer to shapes, so an edit can move an entry between them and the shape is still
    // deleted once, by m_owned.
    CScriptedLine* Make(double x, int script)
    {
        auto* s = new CScriptedLine(x, script);
        m_owned.AddShape(s);
        m_drawing.AddShape(s);
        return s;
    }
    CShapeListD m_owned;
    CShapeList m_drawing, m_selection, m_removed;
    // Owns the shapes an edit creates. The drawing refers to the same ones, so they must not be
    // put in a second owning list.
    CShapeListD m_added;
    // Declared before m_installed on purpose: members are destroyed in reverse order, so the
    // makers are taken away while the kinds object they consult still exists.
    CFullKinds m_kinds;
    InstalledKinds m_installed{&m_kinds};
};

TEST_F(SelectionEdits, ExplodeSelectionPutsThePiecesBeforeTheNulledEntry)
{
    // This one could explode too, but it is not selected, so it must come through unchanged.
    Make(1, kGivesPieces);
    m_drawing.AddShape(nullptr);
    CScriptedLine* b = Make(2, kGivesPieces);
    CScriptedLine* c = Make(3, kPlain);
    m_selection.AddShape(b);
    m_selection.AddShape(c);
    EXPECT_EQ(m_drawing.ExplodeSelection(&m_selection, &m_removed, &m_added, nullptr), 1);
    // The shape that cannot explode stays as it is.
    EXPECT_EQ(Describe(m_drawing), "1 - 2@0 2@1 - 3 ");
    // The original itself is handed over here, not a copy, and so it appears without a y.
    EXPECT_EQ(Describe(m_removed), "2 ");
    EXPECT_EQ(Describe(m_added), "2@0 2@1 ");
    // The selection is emptied completely, including shape 3, which stayed in the drawing.
    EXPECT_EQ(m_selection.GetCount(), 0);
}

TEST_F(SelectionEdits, ConvertSelectionLeavesShapesThatCannotConvert)
{
    CScriptedLine* a = Make(1, kPlain);
    m_selection.AddShape(a);
    // The return value is 1 even though the shape stays; the drawing and the empty removed list
    // show that nothing was converted.
    EXPECT_EQ(m_drawing.ConvertSelection(kConvertToPath, &m_selection, &m_removed, &m_added, nullptr, nullptr, -1), 1);
    EXPECT_EQ(Describe(m_drawing), "1 ");
    EXPECT_FALSE(m_removed.HasShapes());
    EXPECT_EQ(m_selection.GetCount(), 0);
}

TEST_F(SelectionEdits, SilhouetteGroupHoldsABackdropAndTheSilhouettes)
{
    Make(1, kPlain);
    // The selected lines stand at x = 2 and x = 5 with y from 0 to 2, which gives the extent from
    // (2, 0) to (5, 2) checked below.
    CScriptedLine* b = Make(2, kPlain);
    CScriptedLine* c = Make(5, kPlain);
    m_selection.AddShape(b);
    m_selection.AddShape(c);
    CTransformParams params(FALSE);
    EXPECT_EQ(m_drawing.MakeSilhouetteGroup(&m_selection, &m_removed, &m_added, RGB(255, 255, 255), RGB(0, 0, 255), 7, 0,
                                            &params),
              0);
    // Both selected places become null and the group goes to the tail, instead of taking the place
    // of a member.
    EXPECT_EQ(Describe(m_drawing), "1 - - G ");
    EXPECT_EQ(Describe(m_removed), "2 5 ");
    ASSERT_EQ(m_added.GetCount(), 1);
    // The new group replaces the two lines as the selection.
    EXPECT_EQ(m_selection.GetCount(), 1);
    auto* group = dynamic_cast<TestGroup*>(m_added.GetFirstShape());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(m_selection.GetFirstShape(), group);
    // One backdrop plus one silhouette for each of the two selected lines. The backdrop comes
    // first in the group.
    ASSERT_EQ(group->m_members.CountShapes(), 3);
    CShape* backdrop = group->m_members.GetFirstShape();
    EXPECT_EQ(backdrop->GetLayer(), 7);
    EXPECT_EQ(backdrop->GetBrush().GetFillColour(), RGB(0, 0, 255));
    // The backdrop covers the selection's extent, corner to corner, closed.
    const std::vector<CDPoint>& corners = m_kinds.m_nodes[backdrop];
    // Four corners and the first one repeated to close the outline; entries 0 and 2 are therefore
    // diagonally opposite.
    ASSERT_EQ(corners.size(), 5u);
    EXPECT_TRUE(corners[0].Equals(CDPoint(2, 0)));
    EXPECT_TRUE(corners[2].Equals(CDPoint(5, 2)));
    EXPECT_TRUE(corners[4].Equals(corners[0]));

    // From here the group maker answers null, and the edit must report 4 instead of the 0 of a
    // success.
    m_kinds.m_failGroups = true;
    CShapeList selection;
    selection.AddShape(m_owned.GetFirstShape());
    EXPECT_EQ(m_drawing.MakeSilhouetteGroup(&selection, &m_removed, &m_added, 0, 1, 1, 0, &params), 4);
}

// ---- node-edit selection ----------------------------------------------------------------------

class NodeSelection : public ::testing::Test {
protected:
    // The record only points at the fixture's lists, so what a call selects through the record can
    // be read directly from m_nodes and m_shapes.
    void SetUp() override
    {
        m_inEdit.AddShape(new TestLine(CDPoint(0, 0), CDPoint(4, 0)));
        m_record.m_nodes = &m_nodes;
        m_record.m_selection = &m_shapes;
    }
    CShapeListD m_inEdit;
    CDPointListD m_nodes;
    CShapeListD m_shapes;
    CControlsParams m_record;
};

// Ends answer as the base does: a point is at a shape when it is one of its ends.
class CEndLine : public TestLine {
public:
    using TestLine::TestLine;
    BOOL IsAtPoint(const CDPoint& p, CIntersectParams*) override { return p.Equals(m_a) || p.Equals(m_b); }
};

TEST_F(NodeSelection, NodesAtEndsToggleOrReplaceTheSelection)
{
    CShapeListD inEdit;
    inEdit.AddShape(new CEndLine(CDPoint(0, 0), CDPoint(4, 0)));
    m_record.m_pickPoint = CDPoint(4, 0);
    EXPECT_FALSE(inEdit.ToggleNodeAtPoint(&m_record, FALSE, FALSE)) << "selecting is switched off";
    // A node and a shape are selected beforehand, so the call without extending has something of
    // both kinds to clear away.
    m_nodes.AddUnique(CDPoint(0, 0));
    m_shapes.AddShape(new TestLine(CDPoint(9, 9), CDPoint(9, 8)));
    EXPECT_TRUE(inEdit.ToggleNodeAtPoint(&m_record, TRUE, FALSE));
    ASSERT_EQ(m_nodes.GetCount(), 1);
    EXPECT_TRUE(m_nodes.Contains(CDPoint(4, 0)));
    EXPECT_EQ(m_shapes.GetCount(), 0);

    m_record.m_pickPoint = CDPoint(0, 0);
    // With the last argument TRUE the old node stays, giving both (0, 0) and (4, 0). Picking the
    // same point again takes (0, 0) out.
    EXPECT_TRUE(inEdit.ToggleNodeAtPoint(&m_record, TRUE, TRUE));
    EXPECT_EQ(m_nodes.GetCount(), 2);
    inEdit.RefreshNodeEditState(&m_record);
    // Joining is offered while two nodes are selected and withdrawn once one is left. The state is
    // brought up to date by the refresh call, so it has to follow each change.
    EXPECT_TRUE(m_record.IsAvailable(kAvailJoinNodes));
    EXPECT_TRUE(inEdit.ToggleNodeAtPoint(&m_record, TRUE, TRUE));
    EXPECT_EQ(m_nodes.GetCount(), 1);
    inEdit.RefreshNodeEditState(&m_record);
    EXPECT_FALSE(m_record.IsAvailable(kAvailJoinNodes));

    m_record.m_pickPoint = CDPoint(2, 0);
    EXPECT_FALSE(inEdit.ToggleNodeAtPoint(&m_record, TRUE, TRUE)) << "no end there";
}

TEST_F(NodeSelection, ShapesToggleAFreshShapeIsTakenOver)
{
    auto* fresh = new TestLine(CDPoint(1, 1), CDPoint(2, 2));
    // The flag says who owns the shape. TRUE offers it to the list, and the call sets it to FALSE
    // once m_shapes has taken it over, so the caller must not delete it.
    BOOL isFresh = TRUE;
    EXPECT_TRUE(m_inEdit.ToggleShapeForNodeEdit(fresh, &isFresh, &m_record, FALSE));
    EXPECT_FALSE(isFresh);
    EXPECT_EQ(m_shapes.GetFirstShape(), fresh);

    // This shape lives on the stack, while m_shapes deletes what it holds, so the selection must
    // store a copy.
    TestLine other(CDPoint(5, 5), CDPoint(6, 6));
    BOOL notFresh = FALSE;
    EXPECT_TRUE(m_inEdit.ToggleShapeForNodeEdit(&other, &notFresh, &m_record, TRUE));
    ASSERT_EQ(m_shapes.GetCount(), 2);
    EXPECT_NE(m_shapes.GetLastShape(), &other) << "a shape that is not fresh is copied";

    isFresh = TRUE;
    EXPECT_TRUE(m_inEdit.ToggleShapeForNodeEdit(fresh, &isFresh, &m_record, TRUE));
    EXPECT_EQ(m_shapes.GetCount(), 1) << "extending with a selected shape deselects it";
}

TEST(NodeEditWalks, JoinedMembersGoToTheHeadOfTheJoinedList)
{
    class CJoining : public TestLine {
    public:
        CJoining(double x, int answer) : TestLine(CDPoint(x, 0), CDPoint(x, 1)), m_answer(answer) {}
        int JoinNodes(CControlsParams* record, int) override
        {
            // The list has to clear these four codes before each member. Each member dirties two
            // of them on the next step, so a skipped reset would fail at the following one.
            EXPECT_EQ(record->m_startCode + record->m_endCode + record->m_ownStartCode + record->m_ownEndCode, 0);
            record->m_startCode = record->m_endCode = 5;
            return m_answer;
        }
        int m_answer;
    };
    CShapeListD list;
    list.AddShape(new CJoining(1, 1));
    list.AddShape(new CJoining(2, 0));
    list.AddShape(new CJoining(3, 2));
    // This list does not own its entries: the joined members also stay in the source list, which
    // deletes them.
    CShapeList joined;
    CControlsParams record;
    record.m_affectedShapes = &joined;
    // The result is the sum of the answers, 1 + 0 + 2. The member that answered 0 adds nothing and
    // is not collected.
    EXPECT_EQ(list.JoinNodesCollect(&record, 0), 3);
    // Visited from the tail, each joined member put at the head: drawing order again.
    EXPECT_EQ(Describe(joined), "1@0 3@0 ");
}

TEST(ListWalks, AttributesAppliedRemoveNullOrKeepTheMember)
{
    class CTaking : public TestLine {
    public:
        CTaking(double x, bool takes, int* deleted)
            : TestLine(CDPoint(x, 0), CDPoint(x, 1)), m_takes(takes), m_deleted(deleted)
        {
        }
        // Counts deletions through a pointer, because the member itself is gone when the test
        // looks.
        ~CTaking() override { ++*m_deleted; }
        BOOL ApplyAttributes(CAttributeRequest*, CLayerRules*) override { return m_takes; }
        bool m_takes;
        int* m_deleted;
    };
    // Mode 1 deletes the member that took the attributes and its node; mode 2 deletes it and
    // leaves a null entry in its place.
    struct Case {
        int mode;
        const char* after;
        int deleted;
    } cases[] = {{0, "1@0 - 2@0 ", 0}, {1, "1@0 - ", 1}, {2, "1@0 - - ", 1}};
    for (const Case& c : cases) {
        // Declared outside the inner block so that it outlives the list, whose destructor still
        // adds to it.
        int deleted = 0;
        {
            CShapeListD list;
            list.AddShape(new CTaking(1, false, &deleted));
            list.AddShape(nullptr);
            list.AddShape(new CTaking(2, true, &deleted));
            EXPECT_FALSE(list.ApplyAttributes(nullptr, nullptr, c.mode)) << "one member refused";
            EXPECT_EQ(Describe(list), c.after) << c.mode;
            EXPECT_EQ(deleted, c.deleted) << c.mode;
        }
        // Leaving the block deletes what the list still held. The total is 2 in each mode, so no
        // member is leaked or deleted twice.
        EXPECT_EQ(deleted, 2) << c.mode;
    }
}

TEST(ListWalks, AttachOffersANodeSharedByNeighboursOnce)
{
    class CRecording : public TestLine {
    public:
        CRecording(CDPoint a, CDPoint b, std::vector<int>* seen) : TestLine(a, b), m_seen(seen) {}
        BOOL AttachNearest(CAttach* attach) override
        {
            // Notes the flag as it stands during the call, then refuses, so that the walk goes on
            // to the next member.
            m_seen->push_back(attach->m_endPoints);
            return FALSE;
        }
        std::vector<int>* m_seen;
    };
    std::vector<int> seen;
    CShapeListD path;
    path.AddShape(new CRecording(CDPoint(0, 0), CDPoint(1, 0), &seen));
    path.AddShape(new CRecording(CDPoint(1, 0), CDPoint(2, 0), &seen));
    path.AddShape(new CRecording(CDPoint(5, 0), CDPoint(6, 0), &seen));
    CAttach attach;
    attach.m_endPoints = 1;
    attach.m_nodes = 1;
    EXPECT_FALSE(path.AttachNearest(&attach));
    // From the tail: the gap before the last member keeps its ends; the first member's end is
    // the second member's start.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
    // The last member asked saw 0, so a 1 here shows that the list put the caller's setting back.
    EXPECT_EQ(attach.m_endPoints, 1);
}

TEST(ListTransforms, NodeEditCopiesLeaveOutShapesThatTakeNoPart)
{
    class CEditable : public TestLine {
    public:
        using TestLine::TestLine;
        CShape* CopyForNodeEdit(int, CControlsParams* record, int, CDPointList*, CShapeList*, int*,
                                ShapeResult* code) override
        {
            EXPECT_EQ(record->m_startCode + record->m_endCode, 0);
            record->m_startCode = 4;
            *code = kResultDone;
            return static_cast<CShape*>(Duplicate());
        }
    };
    CShapeListD source;
    // TestPath has no CopyForNodeEdit of its own, so it stands for a shape that takes no part.
    source.AddShape(new TestPath(0));
    source.AddShape(new CEditable(CDPoint(3, 0), CDPoint(3, 1)));
    CShapeListD out;
    CControlsParams record;
    // Starts at 9 so that the 0 checked later must have been written by the call.
    int code = 9;
    EXPECT_EQ(out.CopyForNodeEdit(&source, &record, 0, 0, &code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.GetCount(), 1) << "mode 0 would have appended a null for the path";
}

TEST(OutputCopies, LayerPassesOrderTheCopiesAndAddHoleOutlines)
{
    class CHoled : public TestLine {
    public:
        // The layer doubles as x, so Describe prints the layer numbers in the order of the copies.
        explicit CHoled(int layer) : TestLine(CDPoint(layer, 0), CDPoint(layer, 1)) { m_layer = layer; }
        CShape* CreateCopy(BOOL withoutFill) const override
        {
            // A fresh copy starts with m_holed set, so the list has to call RemoveHole on each
            // copy for the final check to pass.
            auto* copy = new CHoled(m_layer);
            if (!withoutFill)
                copy->SetBrush(GetBrush());
            return copy;
        }
        void RemoveHole() override { m_holed = false; }
        void AddHoleOutlines(CShapeList* out, COLORREF) override
        {
            // Only the solder side member adds an outline, at x = -1, which marks where outlines
            // land among the copies.
            if (m_layer == kLayerSolderSide)
                out->AddShape(new TestLine(CDPoint(-1, 0), CDPoint(-1, 1)));
        }
        bool m_holed = true;
    };
    CShapeListD drawing;
    for (int layer : {1, int(kLayerSolderSide), int(kLayerComponentSide), int(kLayerPicture), int(kLayerBothSides)})
        drawing.AddShape(new CHoled(layer));
    // Mode 0 keeps drawing order. Mode 1 puts the component side first, then the solder side, then
    // both sides; mode 2 swaps the first two. The remaining layers follow in drawing order. Mode 3
    // gives the outlines alone, which otherwise come last.
    struct Case {
        int mode;
        const char* order;
    } cases[] = {
        {0, "1@0 32512@0 32513@0 32517@0 32514@0 -1@0 "},
        {1, "32513@0 32512@0 32514@0 1@0 32517@0 -1@0 "},
        {2, "32512@0 32513@0 32514@0 1@0 32517@0 -1@0 "},
        {3, "-1@0 "},
    };
    for (const Case& c : cases) {
        CShapeListD copy;
        // This line appears in none of the expected strings, so the call must clear the target
        // list first.
        copy.AddShape(new TestLine(CDPoint(7, 7), CDPoint(8, 8)));
        copy.CopyByLayerPasses(&drawing, c.mode, 0);
        EXPECT_EQ(Describe(copy), c.order) << c.mode;
        for (POSITION pos = copy.GetHeadPosition(); pos;) {
            if (auto* h = dynamic_cast<CHoled*>(copy.GetNextShape(pos))) {
                EXPECT_FALSE(h->m_holed);
            }
        }
    }
}

TEST(AttachSearch, TheNearestOfferNarrowsTheBoxAndExcludedShapesAreLeftOut)
{
    class CAttachable : public TestLine {
    public:
        CAttachable(CDPoint a, CDPoint b) : TestLine(a, b) {}
        int TouchesBox(const CDRect& box, CIntersectParams*) override
        {
            CDRect common;
            return common.Intersect(box, m_storedExtent);
        }
        BOOL AttachToShape(CAttach* attach, CIntersectParams*) override
        {
            // Set before the distance test, so it records that the list asked, whether or not the
            // offer was better.
            m_asked = true;
            const double d = m_a.Distance(attach->m_cursor);
            // An offer must be strictly nearer, so on a tie the earlier one stands.
            if (!(d < attach->m_bestDistance))
                return FALSE;
            attach->m_best = m_a;
            attach->m_bestDistance = d;
            attach->RecordOffer(this);
            return TRUE;
        }
        bool m_asked = false;
    };
    auto* far = new CAttachable(CDPoint(5, 5), CDPoint(6, 6));
    auto* near = new CAttachable(CDPoint(1, 0), CDPoint(1, 1));
    CShapeListD list;
    list.AddShape(far);
    // The near shape is at the tail, where the walk begins. Its offer at distance 1 narrows the
    // box, and the far shape, starting at (5, 5), falls outside.
    list.AddShape(near);
    // Each search needs a new CAttach, because a search narrows the box and the best distance it
    // was given.
    auto search = [] {
        auto attach = std::make_unique<CAttach>();
        attach->m_centres = 0;
        attach->m_cursor = CDPoint(0, 0);
        attach->m_box = CDRect(-10, 10, 10, -10);
        return attach;
    };
    auto attach = search();
    EXPECT_TRUE(list.FindAttachPoint(attach.get(), nullptr));
    EXPECT_EQ(attach->m_foundShape, near);
    EXPECT_FALSE(far->m_asked) << "the narrowed box no longer reaches it";

    // A plain list that only refers to the shape, which stays owned by the list being searched.
    CShapeList excluded;
    excluded.AddShape(near);
    attach = search();
    EXPECT_TRUE(list.FindAttachPoint(attach.get(), &excluded));
    EXPECT_EQ(attach->m_foundShape, far);
}
