// The arrange, group, delete and selection commands of the document: what each does to the
// drawing order, what it refuses with which message, and that one undo gives back the drawing
// exactly as it was (every shape in its old slot) while redo repeats the change.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/tools/explodedlg.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/tools/arrangetools.h"
#include "document/tools/documenttools.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/curve.h"
#include "shapes/drawing/layer.h"
#include "shapes/lines/line.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "shell/shellstringids.h"
#include "tests/document/core/docfixture.h"

namespace {

using namespace cmdstate;

// A frame that records the messages the document shows and answers its questions.
class AnsweringFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    // Keeps the id and returns at once, so a command that asks a question runs through without a
    // user. The ids pile up in the order shown until a test clears them.
    int MessageBoxId(int id, UINT) override
    {
        m_messages.push_back(id);
        return m_answer;
    }
    std::vector<int> m_messages;
    // Questions are answered with yes unless a test sets something else before it runs the
    // command.
    int m_answer = IDYES;
};

// Documents built afterwards run the drawing tools, the delete tools among them.
struct ToolsInstalled {
    ToolsInstalled() { InstallDocumentTools(); }
};

// Gives each test a document with its tools installed and a frame that answers for the user. Lines
// are known by their x position and not by their address, since a command may replace a shape by a
// copy.
class ArrangeTest : public ::testing::Test {
protected:
    // The link is made in the body because the frame is declared after the document; here both are
    // already built.
    ArrangeTest() { doc.SetFrameLink(&frame); }
    // The selection refers to shapes of the drawing, so it is emptied before those shapes are
    // deleted.
    ~ArrangeTest() override
    {
        doc.Selection().RemoveAll();
        doc.DeleteContents();
    }

    // A vertical line at x, named for the order checks.
    CLine* Add(const std::string& name, double x, int layer = 0)
    {
        // A layer of 0 stands for the document's current layer.
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               layer ? layer : doc.CurrentLayer());
        doc.m_drawing.AddShape(line);
        // The name hangs on the x position, so a copy left at the same x keeps its name. Two lines
        // at one x would share a name, so each line of a test needs its own.
        names[x] = name;
        return line;
    }
    // Replaces the selection. The shapes go in as listed, which lets a test select them in another
    // order than the drawing's.
    void Select(std::initializer_list<CShape*> shapes)
    {
        doc.Selection().RemoveAll();
        for (CShape* s : shapes)
            doc.Selection().AddShape(s);
    }
    // The drawing order by name; a shape that is no line shows as its class.
    std::string Order() const
    {
        std::string out;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
            const CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos);
            // A removed shape can leave an empty slot behind, which is no part of the visible
            // order.
            if (!s)
                continue;
            if (const auto* line = dynamic_cast<const CLine*>(s)) {
                // The lookup needs the exact x value, which holds because these commands do not
                // move the lines. A line at an unknown x shows as a question mark.
                const auto it = names.find(std::min(line->Start().x, line->End().x));
                out += it == names.end() ? "?" : it->second;
            } else {
                out += std::string("[") + s->GetRuntimeClass()->m_lpszClassName + "]";
            }
        }
        return out;
    }
    // Sends the command through the document's own command routing, not straight to a tool.
    void Run(int command) { doc.OnCmdMsg(static_cast<UINT>(command), nullptr); }
    // The change, then undo and redo, must show these orders.
    void ExpectUndoable(const std::string& before, const std::string& after)
    {
        // The change must already have been run. The document is left with the change redone, so
        // later steps in a test start from the order in after.
        EXPECT_EQ(Order(), after);
        EXPECT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        EXPECT_EQ(Order(), before);
        doc.OnEditRedo();
        EXPECT_EQ(Order(), after);
    }

    // One event of the running tool at the point.
    void Event(int command, int event, const CDPoint& at)
    {
        // The point and the event must be in place before the command runs, since the tool reads
        // them while it handles the call.
        doc.ToolState().eventPoint = at;
        frame.m_event = event;
        Run(command);
    }

    // Declared before the document because members are built in this order and the tools must be
    // installed when the document is made.
    ToolsInstalled tools;
    COrlaDoc doc;
    AnsweringFrame frame{doc};
    std::map<double, std::string> names;
};

TEST_F(ArrangeTest, OrderCommandsMoveTheSelectionAndUndoPutsEveryShapeBack)
{
    struct Case {
        const char* what;
        int command;
        std::vector<int> selected;   // indices into a, b, c, d
        const char* after;
    };
    // Two worked cases: forward one with a and c selected lets a pass b and c pass d, so abcd
    // becomes badc. Reversing a, c and d refills only their three slots from the other end, and b
    // stays second, which gives dbca.
    const Case cases[] = {
        {"to front", kBringToFront, {0, 1}, "cdab"},
        {"to back", kPutToBack, {2, 3}, "cdab"},
        {"forward one", kBringForwardOne, {0}, "bacd"},
        {"forward one of two apart", kBringForwardOne, {0, 2}, "badc"},
        {"back one", kPutBackOne, {3}, "abdc"},
        {"reverse order", kReverseOrder, {0, 2, 3}, "dbca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty drawing with no undo steps, so the single undo below can
        // only take back this command.
        doc.DeleteContents();
        doc.ClearUndo();
        names.clear();
        std::vector<CShape*> shapes = {Add("a", 0), Add("b", 10), Add("c", 20), Add("d", 30)};
        doc.Selection().RemoveAll();
        // Selected in the opposite order from the drawing's: the commands follow the drawing.
        for (auto it = c.selected.rbegin(); it != c.selected.rend(); ++it)
            doc.Selection().AddShape(shapes[static_cast<size_t>(*it)]);
        Run(c.command);
        EXPECT_TRUE(frame.m_messages.empty());
        ExpectUndoable("abcd", c.after);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ArrangeTest, ArrangingThatChangesNothingOrWithoutSelectionIsRefused)
{
    CLine* a = Add("a", 0);
    CLine* b = Add("b", 10);
    // b is already the topmost shape, and a, selected next, is already the lowest, so none of the
    // three commands has anything to change.
    Select({b});
    Run(kBringToFront);
    Select({a});
    Run(kPutToBack);
    Run(kPutBackOne);
    EXPECT_EQ(frame.m_messages, (std::vector<int>{kStrArrangeNoDifference, kStrArrangeNoDifference,
                                                  kStrArrangeNoDifference}));
    EXPECT_EQ(Order(), "ab");
    EXPECT_FALSE(doc.CanUndo());
    // A command that would change nothing leaves the tool running, while the missing selection
    // below ends it.
    EXPECT_EQ(frame.m_endTool, 0);

    frame.m_messages.clear();
    doc.Selection().RemoveAll();
    Run(kBringForwardOne);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingSelected});
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(ArrangeTest, DeleteSelectionKeepsTheOrderForUndoAndLeavesHiddenSidesAlone)
{
    CLine* a = Add("a", 0);
    Add("b", 10);
    CLine* c = Add("c", 20);
    // Selected against the drawing order, to show that undo restores abc by slot and not by the
    // order of selection.
    Select({c, a});
    // Set by hand so that the deletion can be seen to clear it.
    doc.m_editState.frameShown = 1;
    Run(kCmdDeleteSelection);
    EXPECT_FALSE(doc.Selection().HasShapes());
    EXPECT_EQ(doc.m_editState.frameShown, 0);
    ExpectUndoable("abc", "b");

    // The selection is emptied again because undo and redo have run since the deletion.
    doc.Selection().RemoveAll();
    Run(kCmdDeleteSelection);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingSelected});
}

TEST_F(ArrangeTest, DeleteAllAndDeleteLast)
{
    // The drawing is still empty here, so the command has only a message to give.
    Run(kCmdDeleteLast);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingToDelete});

    Add("a", 0);
    Add("b", 10);
    CLine* c = Add("c", 20);
    Run(kCmdDeleteLast);
    EXPECT_EQ(Order(), "ab");
    EXPECT_FALSE(doc.m_drawing.m_shapes.ContainsShape(c));
    doc.OnEditUndo();
    EXPECT_EQ(Order(), "abc");

    // c is back in the drawing after the undo. It is selected so that deleting everything must
    // also empty the selection.
    Select({c});
    Run(kCmdDeleteAll);
    EXPECT_FALSE(doc.Selection().HasShapes());
    ExpectUndoable("abc", "");
}

TEST_F(ArrangeTest, MakePathAsksFirstAndCombinesTheSelectionIntoOnePath)
{
    CLine* a = Add("a", 0);
    Add("b", 10);
    CLine* c = Add("c", 20);
    Select({a, c});
    // With no as the answer the question is still recorded, but the drawing and the undo list stay
    // untouched.
    frame.m_answer = IDNO;
    Run(kMakePath);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrMakePathWarning});
    EXPECT_EQ(Order(), "abc");
    EXPECT_FALSE(doc.CanUndo());

    // Lines of one pen come together as one poly-curve.
    frame.m_answer = IDYES;
    Run(kMakePath);
    // a and c both leave their slots and the one new shape stands above b.
    ASSERT_EQ(Order(), "b[CPolyCurve]");
    ExpectUndoable("abc", "b[CPolyCurve]");

    // One path alone is already a path.
    frame.m_messages.clear();
    // This path is built by hand and holds a single segment, since the selection above came out as
    // a poly-curve and not as a path.
    auto* path = new CPath(&doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer(), kPathDrawing);
    path->AddSegment(new CLine(CDPoint(40, 0), CDPoint(40, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer()));
    path->Recalc();
    doc.m_drawing.AddShape(path);
    Select({path});
    Run(kMakePath);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrAlreadyAPath});
}

TEST_F(ArrangeTest, GroupAndUngroupAreUndoableAndRefuseWhatIsAlreadyDone)
{
    CLine* a = Add("a", 0);
    CLine* b = Add("b", 10);
    CLine* c = Add("c", 20);
    Select({a});
    Run(kGroup);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrCannotGroupOne});
    frame.m_messages.clear();

    // c is given first on purpose; the ungrouping further down still brings the members out as a
    // before c.
    Select({c, a});
    Run(kGroup);
    EXPECT_TRUE(frame.m_messages.empty());
    // The new group takes the place of its members in the selection.
    ASSERT_EQ(doc.Selection().GetCount(), 1);
    auto* group = dynamic_cast<CGroup*>(doc.Selection().GetFirstShape());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().CountShapes(), 2);
    // The group stands where the topmost of its members stood.
    ExpectUndoable("abc", "b[CGroup]");

    Select({group});
    Run(kGroup);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrAlreadyGrouped});

    Run(kUngroup);
    // The members return at the group's place above b, in the order they had in the drawing, so
    // the result is bac and not the abc from before the grouping.
    ExpectUndoable("b[CGroup]", "bac");
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 3);
    (void)b;
}

TEST_F(ArrangeTest, UnmaskGivesBackTheContentsAndTheClipShapeInPlace)
{
    Add("a", 0);
    CLine* b = Add("b", 10);
    // A mask of one line and a mask of two, each clipped by a triangle.
    auto masked = [&](std::initializer_list<double> xs) {
        // Builds a masked group holding one line for each x, puts it in the drawing and returns
        // it. The lines are all named m, as only their place in the order matters.
        auto* group = new CGroup(kGroupPlain, nullptr);
        for (double x : xs) {
            group->AddMember(new CLine(CDPoint(x, 0), CDPoint(x, 10), nullptr, nullptr, doc.CurrentLayer()));
            names[x] = "m";
        }
        // The three lines close a triangle with corners at (-100, -100), (200, -100) and (-100,
        // 200), large enough to hold all the member lines.
        auto* clip = new CPath(nullptr, nullptr, doc.CurrentLayer(), kPathDrawing);
        clip->AddSegment(new CLine(CDPoint(-100, -100), CDPoint(200, -100), nullptr, nullptr, doc.CurrentLayer()));
        clip->AddSegment(new CLine(CDPoint(200, -100), CDPoint(-100, 200), nullptr, nullptr, doc.CurrentLayer()));
        clip->AddSegment(new CLine(CDPoint(-100, 200), CDPoint(-100, -100), nullptr, nullptr, doc.CurrentLayer()));
        group->SetMask(clip);
        // Recalculated only once the members and the mask are both in the group.
        group->Recalc();
        doc.m_drawing.AddShape(group);
        return group;
    };
    CGroup* one = masked({30});
    CGroup* two = masked({40, 50});
    ASSERT_TRUE(one->CanUnmask());
    // b has no mask. It is selected along with the groups to show that it is passed over without a
    // message and keeps its place.
    Select({two, b, one});
    Run(kUnmask);
    EXPECT_TRUE(frame.m_messages.empty());
    // The mask around one line gives back the line itself and then its clip path. The mask around
    // two lines keeps them together as a plain group, followed by its clip path.
    ExpectUndoable("ab[CGroup][CGroup]", "abm[CPath][CGroup][CPath]");
}

// The editions that keep a mask on Explode leave it beside the unmasked contents.
TEST_F(ArrangeTest, ExplodeKeepsTheMaskOnlyWhereTheEditionSaysSo)
{
    for (const int keep : {0, 1}) {
        CKVAppBase app;
        // The switch is set before Explode runs; the two passes differ in nothing else.
        app.Profile.GroupSwitch = keep;
        // Emptied before the contents go, since the group selected in the previous pass is about
        // to be deleted.
        doc.Selection().RemoveAll();
        doc.DeleteContents();
        auto* group = new CGroup(kGroupPlain, nullptr);
        group->AddMember(new CLine(CDPoint(30, 0), CDPoint(30, 10), nullptr, nullptr, doc.CurrentLayer()));
        names[30] = "m";
        auto* clip = new CPath(nullptr, nullptr, doc.CurrentLayer(), kPathDrawing);
        clip->AddSegment(new CLine(CDPoint(0, -5), CDPoint(60, -5), nullptr, nullptr, doc.CurrentLayer()));
        clip->AddSegment(new CLine(CDPoint(60, -5), CDPoint(0, 20), nullptr, nullptr, doc.CurrentLayer()));
        clip->AddSegment(new CLine(CDPoint(0, 20), CDPoint(0, -5), nullptr, nullptr, doc.CurrentLayer()));
        group->SetMask(clip);
        group->Recalc();
        doc.m_drawing.AddShape(group);
        Select({group});
        // The function takes the dialog's place: it fills in the kind of explosion and returns
        // true, as if the user had chosen Continue.
        doc.Tools().Get<CArrangeTools>().SetExplodeDialog([](CToolContext& c) {
            c.Variables().m_explodeKind = 0;
            return true;
        });
        Run(kExplode);
        // The contents come out first and the mask, where it is kept, stands directly above them.
        EXPECT_EQ(Order(), keep ? "m[CPath]" : "m") << keep;
    }
}

TEST_F(ArrangeTest, UngroupAndUnmaskRefuseWhatTheyCannotTakeApart)
{
    CLine* a = Add("a", 0);
    // Nothing is selected for the first two commands, and a plain line for the next two, so the
    // four messages come in two kinds and in this order.
    Run(kUngroup);
    Run(kUnmask);
    Select({a});
    Run(kUngroup);
    Run(kUnmask);
    EXPECT_EQ(frame.m_messages, (std::vector<int>{kStrNothingSelected, kStrNothingSelected, kStrNothingToUngroup,
                                                  kStrNothingToUnmask}));
    EXPECT_EQ(Order(), "a");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ArrangeTest, ExplodeRunsOnlyOnContinueAndTakesThePathApart)
{
    CLine* a = Add("a", 0);
    CLine* b = Add("b", 10);
    Select({a, b});
    Run(kMakePath);
    Select({doc.m_drawing.m_shapes.GetLastShape()});
    // Making the path was itself a step to undo. It is cleared so that CanUndo below speaks only
    // for Explode.
    doc.ClearUndo();
    // Drops the question that making the path has asked.
    frame.m_messages.clear();

    int shown = 0;
    BOOL answer = FALSE;
    // The lambda holds answer by reference, so changing the variable later changes what the same
    // dialog returns on the next run.
    doc.Tools().Get<CArrangeTools>().SetExplodeDialog([&](CToolContext& c) {
        ++shown;
        c.Variables().m_explodeKind = 1;   // fully, down to the lines
        return answer != FALSE;
    });
    Run(kExplode);
    EXPECT_EQ(shown, 1);
    // The dialog was shown once and refused; the kind it had already filled in has no effect on
    // the drawing.
    EXPECT_EQ(Order(), "[CPolyCurve]");
    EXPECT_FALSE(doc.CanUndo());

    answer = TRUE;
    Run(kExplode);
    // Exploded fully, the poly-curve falls apart into the two lines it was made from, in their old
    // order.
    EXPECT_EQ(Order(), "ab");
    ExpectUndoable("[CPolyCurve]", "ab");

    // Lines are as far apart as they go.
    Select({doc.m_drawing.m_shapes.GetLastShape()});
    Run(kExplode);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrAlreadyExploded});
}

TEST_F(ArrangeTest, SelectAllTakesOnlyShapesOnEditableLayers)
{
    CLine* a = Add("a", 0);
    CLine* locked = Add("b", 10);
    CLine* c = Add("c", 20);
    auto* layer = new CLayer("Locked", "");
    // The layer joins the drawing before its id is read for the line below.
    doc.m_drawing.m_layers.AddLayer(layer);
    layer->m_editable = 0;
    // The line stays in the drawing between the other two, so only its layer can keep it out of
    // the selection.
    locked->SetLayer(layer->m_id, nullptr);
    Run(kSelectAll);
    EXPECT_EQ(doc.Selection().GetCount(), 2);
    EXPECT_TRUE(doc.Selection().ContainsShape(a));
    EXPECT_TRUE(doc.Selection().ContainsShape(c));
    EXPECT_EQ(frame.m_endTool, 1);
}

TEST_F(ArrangeTest, SwitchDirectionReversesTheSelectedShapesInPlace)
{
    Add("a", 0);
    CLine* b = Add("b", 10);
    Select({b});
    Run(kSwitchDirection);
    ASSERT_EQ(doc.Selection().GetCount(), 1);
    const auto* reversed = dynamic_cast<const CLine*>(doc.Selection().GetFirstShape());
    ASSERT_NE(reversed, nullptr);
    // The reversed line is a new object that has taken b's place in the selection; undo can still
    // bring back the old one.
    EXPECT_NE(reversed, b);
    // b ran from y = 0 up to y = 10, so its reversed form starts at 10 and ends at 0.
    EXPECT_EQ(reversed->Start().y, 10.0);
    EXPECT_EQ(reversed->End().y, 0.0);
    // Names follow x, which reversing does not change, so the same order before and after shows
    // that the line kept its slot.
    ExpectUndoable("ab", "ab");
}

TEST_F(ArrangeTest, DeleteAnyTakesEachClickedShapeUntilNoneIsLeft)
{
    Add("a", 0);
    Add("b", 10);
    // The call without an event starts the tool, which then waits for clicks.
    Event(kCmdDeleteAny, kEventNone, {});
    ASSERT_EQ(doc.ToolState().curTool, kCmdDeleteAny);
    Event(kCmdDeleteAny, kEventLeftDown, {5, 40});   // nothing there
    EXPECT_EQ(frame.m_beeps, 1);
    Event(kCmdDeleteAny, kEventLeftDown, {10, 5});
    EXPECT_EQ(Order(), "a");
    // One shape is still left, so the tool goes on waiting.
    EXPECT_EQ(frame.m_endTool, 0);
    Event(kCmdDeleteAny, kEventLeftDown, {0, 5});
    EXPECT_EQ(Order(), "");
    // The last visible shape gone, the tool ends; each click was one step to undo.
    EXPECT_EQ(frame.m_endTool, 1);
    // Only the second click is taken back; the line deleted by the first stays away.
    doc.OnEditUndo();
    EXPECT_EQ(Order(), "a");

    // In a drawing with nothing to delete it says so and waits.
    doc.DeleteContents();
    // The tool has ended, so the step is set back to let the next call start it afresh.
    doc.ToolState().step = 0;
    Event(kCmdDeleteAny, kEventNone, {});
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrNothingToDelete});
}

TEST_F(ArrangeTest, AShapeIsPickedWithinTheLocateApertureOfTheScreenHeight)
{
    // Six half-percents of a 768-pixel screen: 23 pixels, one drawing unit each without a view.
    InstallPickEnvironment([] {
        // Gives a fixed screen height, so the result does not depend on the machine that runs the
        // test.
        CPickEnvironment screen;
        screen.screenHeight = 768;
        return screen;
    });
    doc.m_drawVar.m_locate.SetAperture(6);
    Add("a", 0);
    Add("b", 100);
    Event(kCmdDeleteAny, kEventNone, {});
    // 15 units from the line at 0, which is inside the 23 allowed.
    Event(kCmdDeleteAny, kEventLeftDown, {15, 5});
    EXPECT_EQ(Order(), "b");
    Event(kCmdDeleteAny, kEventLeftDown, {76, 5});   // 24 pixels away
    EXPECT_EQ(Order(), "b");
    EXPECT_EQ(frame.m_beeps, 1);
    // A smaller setting narrows it.
    doc.m_drawVar.m_locate.SetAperture(2);
    // At setting 2 the reach is one percent of 768, about 7 pixels. The click is 10 away from the
    // line at 100, which the setting of 6 would still have caught.
    Event(kCmdDeleteAny, kEventLeftDown, {90, 5});
    EXPECT_EQ(Order(), "b");
    // The environment is not part of the fixture, so it is taken out again before other tests run.
    InstallPickEnvironment(nullptr);
}

TEST_F(ArrangeTest, DeletePartKeepsThePiecesBeyondTheNearestCrossings)
{
    // A horizontal line crossed by two vertical ones; the middle piece is clicked.
    auto* across = new CLine(CDPoint(-5, 5), CDPoint(25, 5), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                             doc.CurrentLayer());
    Add("a", 0);
    // Placed between the two uprights in the drawing order, so crossings have to be found both
    // below and above it.
    doc.m_drawing.AddShape(across);
    Add("b", 20);
    Event(kCmdDeletePart, kEventNone, {});
    Event(kCmdDeletePart, kEventLeftDown, {10, 5});
    std::vector<std::pair<double, double>> pieces;
    for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (const auto* line = dynamic_cast<const CLine*>(doc.m_drawing.m_shapes.GetNextShape(pos)))
            if (line->Start().y == 5.0 && line->End().y == 5.0)
                pieces.emplace_back(std::min(line->Start().x, line->End().x), std::max(line->Start().x, line->End().x));
    // The uprights cross at x = 0 and x = 20. The click at 10 removes the stretch between them and
    // leaves -5..0 and 20..25.
    EXPECT_EQ(pieces, (std::vector<std::pair<double, double>>{{-5, 0}, {20, 25}}));
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(doc.m_drawing.m_shapes.ContainsShape(across));
    // Undo does not end the tool; it still waits for the next click.
    EXPECT_EQ(doc.ToolState().step, 1);
}

TEST_F(ArrangeTest, DeletePartOnAPathTrimsItsCurvesToTheCrossingToo)
{
    // A line, then a cubic that crosses the upright at x = 5; the line is clicked.
    auto* path = new CPath(&doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer(), kPathDrawing);
    path->AddSegment(new CLine(CDPoint(0, 0), CDPoint(2, 0), &doc.m_drawVar.m_pen, nullptr, doc.CurrentLayer()));
    // The curve is highest at its middle, (5.625, 1.5), just past the upright at x = 5, so the
    // kept piece still holds the top.
    const CDPoint controls[] = {{2, 0}, {4, 2}, {7, 2}, {10, 0}};
    path->AddSegment(CCurve::Make(kCurveCubic, controls, doc.m_drawVar.m_pen, doc.m_drawVar.m_brush, doc.CurrentLayer()));
    path->Recalc();
    doc.m_drawing.AddShape(path);
    auto* upright = new CLine(CDPoint(5, -10), CDPoint(5, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                              doc.CurrentLayer());
    doc.m_drawing.AddShape(upright);
    doc.m_drawVar.m_delPartSingle = 0;   // "Take whole path"
    Event(kCmdDeletePart, kEventNone, {});
    Event(kCmdDeletePart, kEventLeftDown, {1, 0});
    std::vector<CShape*> kept;
    for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos); s && s != upright)
            kept.push_back(s);
    // The clicked line is gone together with the first part of the curve, since nothing crosses
    // the path before x = 5.
    ASSERT_EQ(kept.size(), 1u);
    CDPoint start, end;
    ASSERT_TRUE(kept[0]->GetStartPoint(&start));
    ASSERT_TRUE(kept[0]->GetEndPoint(&end));
    EXPECT_NEAR(start.x, 5.0, 1e-6);
    // The cut lies on the curve at a height of about 1.47. A start at y = 0 would mean the curve
    // had not been cut where it crosses.
    EXPECT_GT(start.y, 1.0);
    EXPECT_TRUE(end.Equals(CDPoint(10, 0)));
    // The piece is the cubic itself from the crossing on: it passes over its old top.
    EXPECT_LT(kept[0]->DistanceTo(CDPoint(6, 1.5), nullptr, 0), 0.1);
}

// Three joined lines crossed at x = 15, the middle one clicked at x = 12: taking the whole path
// trims the run back to the crossings (only 15..30 is left, nothing crosses before 10); taking
// single lines deletes only the clicked line's stretch up to the crossing.
TEST_F(ArrangeTest, DeletePartOnAPathFollowsTheTakeSingleLinesSetting)
{
    struct Case {
        int single;
        std::vector<std::pair<double, double>> left;
    };
    const Case cases[] = {
        {0, {{15, 30}}},
        {1, {{0, 10}, {15, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.single);
        doc.DeleteContents();
        // The tool may still be waiting from the previous case, so it is put back to its start.
        doc.ToolState().step = 0;
        auto* path = new CPath(&doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, doc.CurrentLayer(), kPathDrawing);
        for (double x : {0.0, 10.0, 20.0})
            path->AddSegment(
                new CLine(CDPoint(x, 0), CDPoint(x + 10, 0), &doc.m_drawVar.m_pen, nullptr, doc.CurrentLayer()));
        path->Recalc();
        doc.m_drawing.AddShape(path);
        auto* upright = new CLine(CDPoint(15, -10), CDPoint(15, 10), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                                  doc.CurrentLayer());
        doc.m_drawing.AddShape(upright);
        doc.m_drawVar.m_delPartSingle = c.single;
        Event(kCmdDeletePart, kEventNone, {});
        Event(kCmdDeletePart, kEventLeftDown, {12, 0});
        std::vector<std::pair<double, double>> left;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;) {
            CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos);
            CDPoint start, end;
            // The rounding removes tiny errors in the computed crossing, so the pairs can be
            // compared exactly.
            if (s && s != upright && s->GetStartPoint(&start) && s->GetEndPoint(&end))
                left.emplace_back(std::round(start.x), std::round(end.x));
        }
        // Sorted because the test is about which pieces remain and not about their order in the
        // drawing.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(ArrangeTest, PropertiesOfAShapeTheEditionRefusesShowsTheNotice)
{
    CLine* a = Add("a", 0);
    Select({a});
    // With this flag set, the properties of a plain line are refused with a notice and the drawing
    // stays as it is.
    doc.m_propertiesTextOnly = 1;
    Run(kCmdProperties);
    EXPECT_EQ(frame.m_messages, std::vector<int>{IDS_OTHER_PROGRAM_PROPERTIES});
    EXPECT_EQ(Order(), "a");
    EXPECT_FALSE(doc.CanShowProperties(a));
    // Only the flag changes between the two checks, so it alone decides for the same line.
    doc.m_propertiesTextOnly = 0;
    EXPECT_TRUE(doc.CanShowProperties(a));
}

}  // namespace
