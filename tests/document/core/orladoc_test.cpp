/*
 * Drives a COrlaDoc through a test frame and checks how it sends mouse events to tools, keeps undo
 * and redo records, and owns the preview shapes called ghosts. An event goes into OnMouseEvent,
 * which sets ToolState().eventPoint and has the tool's command run, so RunTool is entered again
 * from the top and finds its place by the step kept in the document. Several undo tests fill the
 * undo record by hand and then compare the raw shape list, empty slots included. The ghost tests
 * follow ownership through lines that raise a flag when they are destroyed. Test cases share no
 * document: the fixture builds a new one for each.
 */
#include <gtest/gtest.h>

#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "foundation/appsettings.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

// The fixture registers its own handlers for these two command ids, so whatever the document
// dispatches can be observed in test code.
constexpr int kTestTool = 39001;
constexpr int kTestDialog = 39002;
constexpr int kPromptStart = 296;
constexpr int kPromptEnd = 297;
constexpr int kRubberLine = 1;

// A two-point line tool written the way the drawing tools are: re-entered once per event,
// progress kept in the document.
class DocTest : public ::testing::Test {
protected:
    // Both objects exist by the time the body runs, so the link can be set here. The step and grid
    // locks are turned off so that event points reach the tool unchanged; tests about snapping
    // turn the grid lock on themselves.
    DocTest()
    {
        doc.SetFrameLink(&frame);
        doc.OnCommandId(kTestTool, [this] { RunTool(); });
        doc.OnCommandId(kTestDialog, [this] { ++dialogRuns; });
        doc.m_drawSet.m_stepLock = 0;
        doc.m_drawSet.m_gridLock = 0;
    }
    // The contents are deleted in the destructor body, while the frame the document is linked to
    // is still alive. Members are destroyed only afterwards, the frame before the document.
    ~DocTest() override { doc.DeleteContents(); }

    // A finishing click takes two passes of the loop: step 2 adds the line and sets step 0, then
    // step 0 shows the start prompt and sets step 1, where the loop stops. One call therefore both
    // ends a line and gets ready for the next.
    void RunTool()
    {
        // Recorded before the switch, so an entry holds the step the tool was entered with, and a
        // call leaves one entry however many passes it makes.
        calls.push_back({frame.m_event, doc.ToolState().step, doc.ToolState().eventPoint});
        // The bound keeps a step that kept falling back to 0 from hanging the test.
        for (int guard = 0; guard < 4; ++guard) {
            switch (doc.ToolState().step) {
            case 0:
                doc.EndOperation(TRUE, TRUE, TRUE, TRUE, TRUE);
                doc.ToolState().savedStep = doc.ToolState().step;
                doc.ToolState().restoreStep = 1;
                doc.SetPrompt(kPromptStart);
                doc.ToolState().step = 1;
                break;
            case 1:
                // Other events leave step 1 as it is, so the tool can be re-entered here without
                // losing its place.
                if (frame.m_event == kEventLeftDown) {
                    doc.ToolState().points[0] = doc.ToolState().eventPoint;
                    doc.m_lastPoint = doc.ToolState().eventPoint;
                    doc.NextStep(kPromptEnd, kRubberLine);
                }
                break;
            case 2:
                if (frame.m_event == kEventLeftDown) {
                    // The new line is handed over to the document, which keeps it in the drawing
                    // or frees it if it is refused, so the tool must not delete it.
                    auto* line = new CLine(doc.ToolState().points[0], doc.ToolState().eventPoint, &doc.m_drawVar.m_pen,
                                           &doc.m_drawVar.m_brush, doc.CurrentLayer());
                    doc.AddNewShape(line, 0);
                    doc.ToolState().step = 0;
                } else if (frame.m_event == kEventCancel) {
                    doc.ToolState().step = 0;
                }
                break;
            }
            // Only step 0 needs another pass. At a higher step the tool is waiting for the next
            // event and has to return.
            if (doc.ToolState().step != 0)
                break;
            // The click has been used up, so the restart runs as a start step. The value stays in
            // the frame after the call, which the two-click test reads.
            frame.m_event = kEventStartStep;
        }
    }

    // SelectTool returns 1 only when the tool really changes, so the test tool must not be current
    // yet. Sending the command then runs step 0 and leaves the tool at step 1. A failed ASSERT
    // leaves this helper only, not the test that called it.
    void Choose() { ASSERT_EQ(doc.SelectTool(kTestTool, kCmdDoesNothing, 0), 1); frame.SendCommand(kTestTool); }
    int Event(double x, double y, int code) { return doc.OnMouseEvent(CDPoint(x, y), view, nullptr, code); }

    struct Call {
        int event;
        int step;
        CDPoint point;
    };
    // Must stay declared before the frame, whose initializer takes a reference to it.
    COrlaDoc doc;
    CTestFrame frame{doc};
    CDRect view{-1000.0, 1000.0, 1000.0, -1000.0};
    std::vector<Call> calls;
    int dialogRuns = 0;
};

// Closing a changed drawing whose Save and Save As the menus hide asks nothing; either way the
// question starts from the current file version and the program's own folder.
TEST_F(DocTest, SaveModifiedWithoutSaveCommandsClosesWithoutAskingAndResetsTheSaveState)
{
    // The settings are not part of the fixture, so the old value is put back at the end for later
    // tests. The checks in between are EXPECTs, which do not return early and skip that.
    const WORD keep = AppSettings().m_saveAsVersion;
    AppSettings().m_saveAsVersion = 0;   // as an export to the oldest file type leaves it
    doc.FileState().partialSave = 1;
    doc.SetModifiedFlag(TRUE);
    frame.m_offersSave = FALSE;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(AppSettings().m_saveAsVersion, kEditionSaveLevel);
    EXPECT_EQ(doc.FileState().partialSave, 0);
    EXPECT_EQ(frame.m_folderRestores, 1);
    AppSettings().m_saveAsVersion = keep;
}

TEST_F(DocTest, TwoClicksReenterTheToolAndAddOneLine)
{
    Choose();
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(doc.ToolState().curPrompt, kPromptStart);
    // This point becomes points[0] and the second click supplies the end, so the finished line
    // runs from x 1 to x 11.
    EXPECT_EQ(Event(1, 2, kEventLeftDown), 1);
    EXPECT_EQ(doc.ToolState().step, 2);
    EXPECT_EQ(doc.m_editState.rubberKind, kRubberLine);
    EXPECT_EQ(Event(11, 2, kEventLeftDown), 1);
    // back at the start step, waiting with its prompt
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(frame.m_event, kEventStartStep);
    // An ASSERT, because the shape is dereferenced below.
    ASSERT_EQ(doc.m_drawing.m_shapes.GetCount(), 1);
    CShape* line = doc.m_drawing.m_shapes.GetFirstShape();
    EXPECT_TRUE(doc.UndoRecord().added.ContainsShape(line));
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified());
    CDPoint end;
    ASSERT_TRUE(line->GetEndPoint(&end));
    EXPECT_DOUBLE_EQ(end.x, 11.0);
}

TEST_F(DocTest, EventsOfAToolThatIsNoLongerCurrentAreDropped)
{
    Choose();
    // The frame now shows another tool while the document still holds the test tool as current.
    // That mismatch makes the event return 0, with no command sent and the step untouched.
    frame.m_shownTool = kCmdSelectObjects;
    const size_t sent = frame.m_sent.size();
    EXPECT_EQ(Event(1, 1, kEventLeftDown), 0);
    EXPECT_EQ(frame.m_sent.size(), sent);
    EXPECT_EQ(doc.ToolState().step, 1);
}

TEST_F(DocTest, RightButtonFollowsTheDisplaySetting)
{
    struct Case {
        int action;
        BOOL ctrl;
        int noMapping;
        int expected;   // event the tool sees; 0: no tool call
    };
    // With kRightCancelWithCtrl the Ctrl key decides between cancel and left click. In the fifth
    // row noMapping passes the raw right click on despite kRightCancel. In the last row the click
    // is used up by moving the reference point to (5, 6), so the event still returns 1 without a
    // tool call.
    const Case cases[] = {
        {kRightCancel, FALSE, 0, kEventCancel},
        {kRightAsLeft, FALSE, 0, kEventLeftDown},
        {kRightCancelWithCtrl, TRUE, 0, kEventCancel},
        {kRightCancelWithCtrl, FALSE, 0, kEventLeftDown},
        {kRightCancel, FALSE, 1, kEventRightDown},
        {kRightResetRelative, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        // The number tells action and Ctrl apart. The first and fifth rows differ only in
        // noMapping and so share one.
        SCOPED_TRACE(c.action * 10 + c.ctrl);
        Choose();
        doc.m_editState.rightAction = c.action;
        doc.m_editState.noRightMapping = c.noMapping;
        frame.m_ctrl = c.ctrl;
        // Choosing the tool has already logged its start call, which would otherwise be taken for
        // the reaction to the click.
        calls.clear();
        EXPECT_EQ(Event(5, 6, kEventRightDown), 1);
        if (c.expected == 0) {
            EXPECT_TRUE(calls.empty());
            EXPECT_DOUBLE_EQ(doc.m_refPoint.x, 5.0);
        } else {
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front().event, c.expected);
        }
        // Leaves the tool, since the next round's Choose fails if the test tool is still current.
        doc.CancelOperation(TRUE, TRUE, TRUE);
    }
}

TEST_F(DocTest, DialogEventSendsTheDialogCommandWithoutSnapping)
{
    Choose();
    doc.ToolState().dialogTool = kTestDialog;
    doc.m_drawSet.m_gridLock = 1;
    // On a grid of 10, x 3.3 would snap to 0. An event point still at 3.3 shows that the dialog
    // route skipped snapping, and the 0.0 further down shows the ordinary route.
    doc.m_drawSet.m_gridX = doc.m_drawSet.m_gridY = 10.0;
    EXPECT_EQ(Event(3.3, 4.4, kEventShowDialog), 1);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_DOUBLE_EQ(doc.ToolState().eventPoint.x, 3.3);
    // the same event for a tool without its own dialog command snaps and re-enters the tool
    doc.ToolState().dialogTool = kCmdDoesNothing;
    calls.clear();
    EXPECT_EQ(Event(3.3, 4.4, kEventShowDialog), 1);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].event, kEventShowDialog);
    EXPECT_DOUBLE_EQ(doc.ToolState().eventPoint.x, 0.0);
}

TEST_F(DocTest, ReleaseIsSnappedOnlyForDragOperation)
{
    Choose();
    // Sent before the grid lock goes on, so the first point is taken as given and the tool stands
    // at step 2.
    Event(1, 1, kEventLeftDown);
    doc.m_drawSet.m_gridLock = 1;
    EXPECT_EQ(Event(12.4, 1.2, kEventLeftUp), 1);
    EXPECT_DOUBLE_EQ(doc.ToolState().eventPoint.x, 12.4);
    EXPECT_EQ(calls.back().event, kEventLeftUp);
    // With drag operation on, a release can place a point, so it is snapped like a click: 12.4
    // becomes 10.0.
    frame.m_display.m_dragOperation = 1;
    Event(12.4, 1.2, kEventRightUp);
    EXPECT_DOUBLE_EQ(doc.ToolState().eventPoint.x, 10.0);
    EXPECT_EQ(calls.back().event, kEventRightUp);
}

TEST_F(DocTest, CancelAndDoubleClickReachTheTool)
{
    Choose();
    Event(1, 1, kEventLeftDown);
    // Step 2 has no branch for a double click, so it is logged and the step stays at 2.
    Event(0, 0, kEventDoubleClick);
    EXPECT_EQ(calls.back().event, kEventDoubleClick);
    EXPECT_EQ(doc.ToolState().step, 2);
    // Cancel sends step 2 to 0 and the same call goes on to step 1, dropping the started line
    // without adding a shape.
    Event(0, 0, kEventCancel);
    EXPECT_EQ(doc.ToolState().step, 1);
    EXPECT_EQ(doc.m_drawing.m_shapes.GetCount(), 0);
}

TEST_F(DocTest, SelectingTheCurrentToolAgainChangesNothing)
{
    Choose();
    Event(1, 1, kEventLeftDown);
    // The return of 0 means nothing was restarted, so the half-drawn line at step 2 survives.
    EXPECT_EQ(doc.SelectTool(kTestTool, kCmdDoesNothing, 0), 0);
    EXPECT_EQ(doc.ToolState().step, 2);
    doc.CancelOperation(TRUE, TRUE, TRUE);
    EXPECT_EQ(doc.ToolState().curTool, kCmdSelectATool);
    EXPECT_EQ(doc.ToolState().step, 0);
}

// ---- undo and redo ----------------------------------------------------------------------

class UndoTest : public DocTest {
protected:
    // Adds a short vertical line at x through the normal route, undo record included. The document
    // owns the result; the pointer is returned for comparing and for building records.
    CShape* Add(double x)
    {
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 1), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
        doc.AddNewShape(line, 0);
        return line;
    }
    // An operation that takes shapes out, the way the delete command does.
    void Remove(std::initializer_list<CShape*> shapes)
    {
        // Starts from an empty record, so that undo acts on this removal alone and not on earlier
        // additions.
        doc.ClearUndo();
        for (CShape* s : shapes) {
            // The list entry is emptied rather than taken out, which keeps the place undo needs to
            // put the shape back. The shape lives on in the record's removed list.
            doc.m_drawing.NullOutEntry(s);
            doc.UndoRecord().removed.AddShape(s);
        }
        doc.SetUndoAvailable(TRUE);
    }
    // Compares pointers, so a match proves that the very same objects came back in the same
    // stacking order, not copies of them.
    std::vector<CShape*> Order() const
    {
        std::vector<CShape*> out;
        // the raw walk, empty slots included
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            out.push_back(static_cast<CShape*>(doc.m_drawing.m_shapes.GetNext(pos)));
        return out;
    }
};

TEST_F(UndoTest, UndoOfARemovalPutsShapesBackInTheirPlaces)
{
    CShape* a = Add(1);
    CShape* b = Add(2);
    CShape* c = Add(3);
    CShape* d = Add(4);
    // One shape from the middle and one from the end, so both kinds of place are tested.
    Remove({b, d});
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, nullptr, c, nullptr}));
    doc.OnEditUndo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, b, c, d}));
    // After an undo the same record serves redo, so its undo flag is off.
    EXPECT_FALSE(doc.UndoRecord().undoFlags[0]);
    EXPECT_TRUE(doc.CanRedo());
    doc.OnEditRedo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, nullptr, c, nullptr}));
    EXPECT_TRUE(doc.CanUndo());
    // a new operation discards the record and the empty slots
    CShape* e = Add(5);
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, c, e}));
}

TEST_F(UndoTest, ReplacingShapesKeepsBothStackingOrders)
{
    CShape* a = Add(1);
    CShape* b = Add(2);
    // b replaced by a new shape on top, as a transform does
    doc.ClearUndo();
    // Emptying a's slot and adding the new line on top gives {empty, b, moved}. Undo swaps this to
    // {a, b, empty}, and redo swaps it back.
    doc.m_drawing.NullOutEntry(a);
    doc.UndoRecord().removed.AddShape(a);
    auto* moved = new CLine(CDPoint(9, 0), CDPoint(9, 1), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, 0);
    // Goes straight to the drawing instead of through AddNewShape, so that the removal and the
    // addition sit in one hand-built record and are undone together.
    doc.m_drawing.AddShape(moved);
    doc.UndoRecord().added.AddShape(moved);
    doc.SetUndoAvailable(TRUE);
    doc.OnEditUndo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, b, nullptr}));
    doc.OnEditRedo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{nullptr, b, moved}));
    doc.OnEditUndo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a, b, nullptr}));
    // a new shape after the undo deletes the undone one for good
    Add(7);
    EXPECT_EQ(doc.m_drawing.m_shapes.GetCount(), 3);
}

TEST_F(UndoTest, UndoOfAnAddedLineRemovesItAndEndsANonSelectTool)
{
    Choose();
    Event(0, 0, kEventLeftDown);
    Event(5, 0, kEventLeftDown);
    ASSERT_EQ(doc.m_drawing.m_shapes.GetCount(), 1);
    // Setting up may already have ended a tool, so only a rise above this count is credited to the
    // undo.
    const int ended = frame.m_endTool;
    doc.OnEditUndo();
    // The slot stays in the list, empty, so that redo can put the line back in its place.
    EXPECT_EQ(Order(), (std::vector<CShape*>{nullptr}));
    EXPECT_GT(frame.m_endTool, ended);
    EXPECT_EQ(doc.GetCommandState(ID_EDIT_REDO), kCommandAvailable);
    EXPECT_EQ(doc.GetCommandState(ID_EDIT_UNDO), kCommandUnavailable);
}

TEST_F(UndoTest, UndoUnderSelectObjectsReentersWithEvent5)
{
    Add(1);
    // Closes the first shape's record, so the undo takes back only the second and one shape is
    // left to select.
    doc.ClearUndo();
    Add(2);
    doc.ToolState().curTool = kCmdSelectObjects;
    int reentries = 0;
    // Adds 1 only when the tool is entered with kEventReapply; entry with another event would
    // leave the count at 0 and fail the test.
    doc.OnCommandId(kCmdSelectObjects, [&] { reentries += frame.m_event == kEventReapply; });
    doc.OnEditUndo();
    EXPECT_EQ(reentries, 1);
    EXPECT_EQ(doc.ToolState().step, 0);
}

// With nothing left to select, re-entering Select Objects would only answer "Nothing to select!"
// in a box: the tool ends instead.
TEST_F(UndoTest, UndoOfTheLastShapeUnderSelectObjectsEndsTheTool)
{
    Add(1);
    doc.ToolState().curTool = kCmdSelectObjects;
    int reentries = 0;
    doc.OnCommandId(kCmdSelectObjects, [&] { ++reentries; });
    const int endsBefore = frame.m_endTool;
    doc.OnEditUndo();
    EXPECT_EQ(reentries, 0);
    EXPECT_GT(frame.m_endTool, endsBefore);
}

TEST_F(UndoTest, OriginChangeSwapsAndOffersRedo)
{
    // The record holds the earlier origin while the drawing is at x 0. Undo swaps the two, giving
    // x 5 and leaving 0 in the record, and redo swaps them again.
    doc.UndoRecord().originBefore = CDPoint(5, 6);
    doc.SetUndoKind(kUndoOrigin);
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_origin.x, 5.0);
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_FALSE(doc.CanUndo());
    doc.OnEditRedo();
    EXPECT_DOUBLE_EQ(doc.m_drawSet.m_origin.x, 0.0);
    EXPECT_TRUE(doc.CanUndo());
}

// A saved drawing is changed again by every undo and redo, whatever the record held: closing
// after one must ask, and saving must write what the undo brought back.
TEST_F(UndoTest, EveryUndoAndRedoMarksTheSavedDrawingChanged)
{
    CShape* a = Add(1);
    Remove({a});
    doc.UndoRecord().originBefore = CDPoint(5, 6);
    // The first pass undoes the removal of a shape. The second switches the same record to the
    // origin kind, which uses the origin stored above.
    for (const bool origin : {false, true}) {
        SCOPED_TRACE(origin ? "origin" : "shapes");
        if (origin)
            doc.SetUndoKind(kUndoOrigin);
        doc.SetModifiedFlag(FALSE);
        doc.OnEditUndo();
        EXPECT_TRUE(doc.IsModified());
        // Cleared again between the two commands, otherwise the flag set by undo would hide a redo
        // that fails to set it.
        doc.SetModifiedFlag(FALSE);
        doc.OnEditRedo();
        EXPECT_TRUE(doc.IsModified());
    }
    // nothing left to undo changes nothing
    doc.ClearUndo();
    doc.SetModifiedFlag(FALSE);
    doc.OnEditUndo();
    doc.OnEditRedo();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(UndoTest, NothingRecordedDoesNothing)
{
    CShape* a = Add(1);
    // Drops only the record; the shape itself stays in the drawing.
    doc.ClearUndo();
    doc.OnEditUndo();
    doc.OnEditRedo();
    EXPECT_EQ(Order(), (std::vector<CShape*>{a}));
}

TEST_F(UndoTest, MenuItemsAreGreyedWhileTheCommandCannotRunOrHasNoHandlerYet)
{
    // Asks the way a menu does, by sending a CCmdUI through the document's command routing, so
    // both the command's state and the presence of a handler count.
    auto enabled = [this](int id) {
        CCmdUI ui(static_cast<UINT>(id));
        doc.OnCmdMsg(static_cast<UINT>(id), &ui);
        return ui.Enabled();
    };
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    CShape* a = Add(1);
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_REDO));
    // Zoom Selection would be available with a shape selected, but without a view nothing runs it.
    doc.Selection().AddShape(a);
    EXPECT_EQ(doc.GetCommandState(kCmdZoomSelectionBox), kCommandAvailable);
    EXPECT_FALSE(enabled(kCmdZoomSelectionBox));
    // The selection points at a shape the drawing also holds, so it is emptied before the fixture
    // deletes the contents.
    doc.Selection().RemoveAll();
}

// ---- ghosts ---------------------------------------------------------------------------------

TEST_F(DocTest, AddingTheChosenGhostKeepsItAndDeletesTheOthers)
{
    EXPECT_EQ(doc.NearestGhost(CDPoint(0, 0)), nullptr);
    EXPECT_EQ(doc.m_editState.chosenGhost, kNoGhost);
    CEditState& e = doc.m_editState;
    for (int i = 0; i < 3; ++i)
        e.ghosts[static_cast<size_t>(i)] = new CLine(CDPoint(i * 10.0, 0), CDPoint(i * 10.0, 5),
                                                     &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, 0);
    // The count has to match the slots filled by hand, since it tells the document how many ghosts
    // there are.
    e.ghostCount = 3;
    // The ghosts stand at x 0, 10 and 20. The point at x 19 is 1 away from the last and 9 from the
    // middle one, so index 2 is chosen and remembered for AcceptGhost.
    CShape* chosen = doc.NearestGhost(CDPoint(19, 2));
    ASSERT_EQ(chosen, e.ghosts[2]);
    EXPECT_EQ(e.chosenGhost, 2);
    frame.m_event = kEventLeftDown;
    doc.AcceptGhost(0);
    EXPECT_EQ(doc.m_drawing.m_shapes.GetFirstShape(), chosen);
    EXPECT_EQ(e.ghostCount, 0);
    EXPECT_EQ(e.chosenGhost, kNoGhost);
}

// A line that reports its own end, so a test sees which shapes the document freed.
class CountedLine : public CLine {
public:
    CountedLine(double x, bool* freed, COrlaDoc& doc)
        : CLine(CDPoint(x, 0), CDPoint(x, 5), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, 0), m_freed(freed)
    {
    }
    ~CountedLine() override { *m_freed = true; }
    // Points at a flag in the test. The flag must outlive the line, because the destructor writes
    // to it.
    bool* m_freed;
};

TEST_F(DocTest, AddingAGhostOtherThanTheChosenOneKeepsItAliveInTheDrawing)
{
    CEditState& e = doc.m_editState;
    bool freed[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
        e.ghosts[static_cast<size_t>(i)] = new CountedLine(i * 10.0, &freed[i], doc);
    e.ghostCount = 3;
    // The chosen index names slot 0 while the shape in slot 2 is added. The document must
    // therefore spare the shape it was given, not the one at the chosen index.
    e.chosenGhost = 0;
    CShape* added = e.ghosts[2];
    doc.AddNewShape(added, 1);
    EXPECT_TRUE(freed[0]);
    EXPECT_TRUE(freed[1]);
    EXPECT_FALSE(freed[2]);
    EXPECT_EQ(doc.m_drawing.m_shapes.GetFirstShape(), added);
    EXPECT_EQ(e.ghostCount, 0);
    // Called here rather than left to the fixture, whose destructor runs after the flags have gone
    // out of scope and would make the line write to dead memory.
    doc.DeleteContents();
    EXPECT_TRUE(freed[2]);
}

TEST_F(DocTest, AShapeRefusedOnAnInvisibleLayerStaysWithItsGhostSlotOrIsFreed)
{
    doc.m_drawing.m_layers.ResetToDefaults();
    CLayer* layer = doc.m_drawing.m_layers.FindCurrent();
    ASSERT_NE(layer, nullptr);
    layer->m_visible = 0;   // the test frame answers no to making it visible

    CEditState& e = doc.m_editState;
    bool ghostFreed = false;
    e.ghosts[0] = new CountedLine(0.0, &ghostFreed, doc);
    e.ghostCount = 1;
    e.chosenGhost = 0;
    // The refused shape still belongs to its ghost slot, so freeing it would leave the slot with a
    // dangling pointer. It stays, and the count remains 1.
    doc.AddNewShape(e.ghosts[0], 1);
    EXPECT_FALSE(ghostFreed);
    EXPECT_EQ(e.ghostCount, 1);
    EXPECT_TRUE(doc.m_drawing.m_shapes.IsEmpty());

    bool looseFreed = false;
    // No slot holds this shape and the caller keeps no pointer, so the document has to free it on
    // refusal.
    doc.AddNewShape(new CountedLine(1.0, &looseFreed, doc), 1);
    EXPECT_TRUE(looseFreed);
    EXPECT_TRUE(doc.m_drawing.m_shapes.IsEmpty());
    // One beep for each of the two refusals.
    EXPECT_EQ(frame.m_beeps, 2);
    doc.ClearGhosts();
    EXPECT_TRUE(ghostFreed);
}

}  // namespace
