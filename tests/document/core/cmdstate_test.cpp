// Which commands the document offers, and how its update handlers show them.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/tools/documenttools.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/view.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

using namespace cmdstate;

// An id the document has no rule for. The tests expect such a command to be available rather than
// greyed.
constexpr int kUnknownCommand = 39999;
// Used for both the undo and the redo kind. Setting it is enough to make the command available,
// without any edit having been carried out.
constexpr int kUndoKindSettings = 3;

// A frame whose customised menu leaves some commands out.
class CustomisedFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    // With m_refused empty every command is offered, so the frame acts like an uncustomised one
    // until a test inserts an id.
    BOOL OffersCommand(int id) const override { return m_refused.count(id) ? FALSE : TRUE; }
    std::set<int> m_refused;
};

// A document with its frame, built afresh for every case.
class Scene {
public:
    Scene() { doc.SetFrameLink(&frame); }
    // The drawing-order tests are answered by the arrange tools.
    struct ToolsInstalled {
        // Being declared before doc and frame, this member installs the tools before either of
        // them is built.
        ToolsInstalled() { InstallDocumentTools(); }
    } tools;
    // The document holds the address of its frame and the frame is built on the document, so a
    // copied scene would still be tied to the first one.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene()
    {
        // The selection lets go of its shapes before the contents are deleted, so it is not left
        // pointing at deleted ones.
        doc.Selection().RemoveAll();
        doc.DeleteContents();
    }

    CShape* AddLine(double x)
    {
        auto* line = new CLine(CDPoint(x, 0), CDPoint(x, 5), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush,
                               doc.CurrentLayer());
        doc.m_drawing.AddShape(line);
        return line;
    }
    // Shapes drawn in order; the last `selected` of them selected inside the transform frame.
    void Select(int drawn, int selected)
    {
        for (int i = 0; i < drawn; ++i) {
            CShape* s = AddLine(i * 10.0);
            // Select(2, 1) leaves the line at x = 0 unselected and selects the one at x = 10,
            // which is the front shape. The arrange cases rely on this: it can go to the back but
            // not further to the front.
            if (i >= drawn - selected)
                doc.Selection().AddShape(s);
        }
        // With nothing selected the flag becomes false, so a frame is not shown around an empty
        // selection.
        doc.m_editState.frameShown = selected > 0;
    }

    COrlaDoc doc;
    CustomisedFrame frame{doc};
};

// Paste needs a view of the document. This one exists just to be added to it and draws nothing.
class BlankView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// One row of the table: setUp changes a fresh Scene, then the state of command id is compared with
// expected, which may be unavailable, available or checked.
struct Case {
    const char* what;
    std::function<void(Scene&)> setUp;
    int id;
    int expected;
};

TEST(CommandState, StatesFollowTheDocument)
{
    auto none = [](Scene&) {};
    auto one = [](Scene& t) { t.Select(2, 1); };
    // The same selection as in one, plus the mode, so a command available there and unavailable
    // here is greyed by node editing itself.
    auto oneInNodeEdit = [](Scene& t) {
        t.Select(2, 1);
        t.doc.m_editState.nodeEdit = 1;
    };
    // The returned lambda outlives this call, so it captures state and seg by value. segKind is
    // the pending segment: with pathAt(1, 2) the bezier command is checked while the line command
    // is merely available.
    auto pathAt = [](int state, int seg) {
        return [state, seg](Scene& t) {
            t.doc.ToolState().pathState = state;
            t.doc.ToolState().segKind = seg;
        };
    };
    const Case cases[] = {
        {"unknown command", none, kUnknownCommand, kCommandAvailable},
        {"copy without selection", none, ID_EDIT_COPY, kCommandUnavailable},
        {"copy of a selection", one, ID_EDIT_COPY, kCommandAvailable},
        {"select all in an empty drawing", none, kSelectAll, kCommandUnavailable},
        {"select all", one, kSelectAll, kCommandAvailable},
        {"properties of one shape", one, kCmdProperties, kCommandAvailable},
        {"properties of two shapes", [](Scene& t) { t.Select(2, 2); }, kCmdProperties, kCommandUnavailable},
        {"change drawing of framed lines", one, kChangeDrawing, kCommandAvailable},
        {"change drawing outside the frame",
         [](Scene& t) {
             // The selection is the same as in the case before. Taking away the frame flag alone
             // makes the command unavailable.
             t.Select(2, 1);
             t.doc.m_editState.frameShown = 0;
         },
         kChangeDrawing, kCommandUnavailable},
        {"change pads of lines", one, kChangePads, kCommandUnavailable},
        {"start edit", one, kCmdStartEdit, kCommandAvailable},
        // node-edit mode greys what changes the structure, keeps what only looks
        {"node edit: copy", oneInNodeEdit, ID_EDIT_COPY, kCommandUnavailable},
        {"node edit: cut", oneInNodeEdit, ID_EDIT_CUT, kCommandUnavailable},
        {"node edit: delete", oneInNodeEdit, kCmdDeleteSelection, kCommandUnavailable},
        {"node edit: put to back", oneInNodeEdit, kPutToBack, kCommandUnavailable},
        {"node edit: group", oneInNodeEdit, kGroup, kCommandUnavailable},
        {"node edit: explode", oneInNodeEdit, kExplode, kCommandUnavailable},
        {"node edit: properties", oneInNodeEdit, kCmdProperties, kCommandUnavailable},
        {"node edit: start edit", oneInNodeEdit, kCmdStartEdit, kCommandUnavailable},
        {"node edit: zoom selection", oneInNodeEdit, kCmdZoomSelectionMenu, kCommandAvailable},
        {"node edit: end edit", oneInNodeEdit, kCmdNodeEditLast, kCommandAvailable},
        {"node edit: smooth node not allowed", oneInNodeEdit, kCmdNodeEditFirst, kCommandUnavailable},
        {"node edit: smooth node allowed",
         [](Scene& t) {
             // Smoothing needs both node-edit mode and the availability flag. The case above has
             // the mode without the flag, the one below the flag without the mode, and both expect
             // unavailable.
             t.Select(1, 1);
             t.doc.m_editState.nodeEdit = 1;
             t.doc.m_nodeAvailable[kAvailSmoothNode] = 1;
         },
         kCmdNodeEditFirst, kCommandAvailable},
        {"smooth node outside node edit",
         [](Scene& t) { t.doc.m_nodeAvailable[kAvailSmoothNode] = 1; }, kCmdNodeEditFirst,
         kCommandUnavailable},
        // arranging only when the order would change
        {"bring the front shape to front", one, kBringToFront, kCommandUnavailable},
        {"put the front shape to back", one, kPutToBack, kCommandAvailable},
        // undo and redo
        {"nothing to undo", none, ID_EDIT_UNDO, kCommandUnavailable},
        {"undo of a settings snapshot",
         [](Scene& t) { t.doc.SetUndoKind(kUndoKindSettings); }, ID_EDIT_UNDO, kCommandAvailable},
        {"redo while a transform's record is open",
         [](Scene& t) { t.doc.SetRedoKind(kUndoKindSettings); }, ID_EDIT_REDO, kCommandAvailable},
        {"nothing to redo", none, ID_EDIT_REDO, kCommandUnavailable},
        {"save unmodified", none, ID_FILE_SAVE, kCommandUnavailable},
        {"save modified", [](Scene& t) { t.doc.SetModifiedFlag(TRUE); }, ID_FILE_SAVE, kCommandAvailable},
        // attribute commands by attribute mode and edition
        {"line colour in drawing mode", none, kLineColour, kCommandUnavailable},
        {"line colour with the edition option",
         [](Scene& t) { t.doc.m_attribCommandsEverywhere = 1; }, kLineColour, kCommandAvailable},
        {"line colour with its own attribute set", [](Scene& t) { t.doc.ToolState().attribMode = kAttribOwnSet; },
         kLineColour, kCommandAvailable},
        {"track width in track mode", [](Scene& t) { t.doc.ToolState().attribMode = kAttribTracks; }, kTrackWidth,
         kCommandAvailable},
        {"pad size in track mode", [](Scene& t) { t.doc.ToolState().attribMode = kAttribTracks; }, kPadSize,
         kCommandUnavailable},
        {"current layer in drawing mode", none, kCurrentLayer, kCommandUnavailable},
        {"lock fill with nothing filled", none, kCmdLockFill, kCommandUnavailable},
        {"lock fill from the top area",
         [](Scene& t) {
             // No shape is drawn or selected here: the command is offered through these two
             // settings alone and is shown checked.
             t.doc.ToolState().topAreaMode = 1;
             t.doc.m_drawVar.m_lockFill = 1;
         },
         kCmdLockFill, kCommandChecked},
        // path segments: offered by path state, checked by the pending segment
        {"bezier open while opening a bezier", pathAt(1, 2), kCmdPathBezier, kCommandChecked},
        {"line open while opening a bezier", pathAt(1, 2), kCmdPathLine, kCommandAvailable},
        {"line close before anything to close", pathAt(1, 0), kCmdPathLineClose, kCommandUnavailable},
        {"line close in state 4", pathAt(4, 1), kCmdPathLineClose, kCommandChecked},
        {"arc close in state 4", pathAt(4, 1), kCmdPathArcClose, kCommandUnavailable},
        {"new sub-path in state 4", pathAt(4, 6), kCmdPathNewSub, kCommandUnavailable},
        {"new sub-path pending", pathAt(2, 6), kCmdPathNewSub, kCommandChecked},
        // font design
        {"font frames outside a font drawing", none, kCmdFontGridEdit, kCommandUnavailable},
        {"save as font of an empty font drawing", [](Scene& t) { t.doc.FontDesign().SetShown(true); }, kSaveAsFont,
         kCommandUnavailable},
        {"end cell width with width controls",
         [](Scene& t) {
             // Both flags are set: the font design is shown and its frames are visible. The
             // drawing itself stays empty.
             t.doc.FontDesign().SetShown(true);
             t.doc.m_editState.designFramesShown = 1;
         },
         kCmdEndCellWidth, kCommandAvailable},
        {"adjust frames under another tool", [](Scene& t) { t.doc.FontDesign().SetShown(true); }, kCmdCharFrames1,
         kCommandUnavailable},
        // menu customisation and the view toggles
        {"restore menu without customisation", none, kCmdRestoreMenuCustomisation, kCommandUnavailable},
        {"restore menu under a customised menu",
         [](Scene& t) { t.frame.m_refused.insert(kCmdCustomiseMenu); }, kCmdRestoreMenuCustomisation, kCommandAvailable},
        {"grid shown", [](Scene& t) { t.doc.m_drawSet.m_gridVisible = 1; }, kViewGrid, kCommandChecked},
        {"attach off", [](Scene& t) { t.doc.m_drawSet.m_attach.m_attachOn = 0; }, kCmdAttach,
         kCommandAvailable},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps settings from leaking into the next, so rows can be added
        // or moved freely.
        Scene scene;
        c.setUp(scene);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rest. The text of the case
        // tells which row failed.
        EXPECT_EQ(scene.doc.GetCommandState(c.id), c.expected) << c.what;
    }
}

// Paste looks at the clipboard through a view of the document.
// The tool bars ask for the commands' states four times a second: an answer that walks the
// selection is worked out once while nothing changes, and again after any change.
TEST(CommandState, AnswersThatWalkTheSelectionAreKeptUntilSomethingChanges)
{
    // Counts how often a shape is asked while passing on the answer of CLine, so the command state
    // is the same as for plain lines.
    struct CountedLine : CLine {
        using CLine::CLine;
        BOOL CanUngroup() const override
        {
            ++*asked;
            return CLine::CanUngroup();
        }
        // Null until the test sets it, and CanUngroup writes through it unchecked. It must be set
        // before the first state query.
        int* asked = nullptr;
    };
    Scene t;
    int asked = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* line = new CountedLine(CDPoint(i, 0), CDPoint(i, 5), &t.doc.m_drawVar.m_pen, &t.doc.m_drawVar.m_brush,
                                     t.doc.CurrentLayer());
        // All thousand lines share one counter, so it gives the total work of a query whichever
        // shapes it visits.
        line->asked = &asked;
        t.doc.m_drawing.AddShape(line);
        t.doc.Selection().AddShape(line);
    }
    // The shapes are selected by hand here rather than through Scene::Select, so the frame flag
    // has to be set as well.
    t.doc.m_editState.frameShown = TRUE;
    const int state = t.doc.GetCommandState(kUngroup);
    const int once = asked;
    // Shows that the query really reaches the shapes. Without this check the comparison after the
    // loop could pass with zero on both sides.
    EXPECT_GT(once, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.doc.GetCommandState(kUngroup), state);
    // Ten more queries must not ask a single shape again; the answer has to come from what was
    // kept.
    EXPECT_EQ(asked, once);
    // The selection changes; then a command runs.
    t.doc.Selection().RemoveTail();
    // Nothing tells the document to forget its answers here, so it must notice the shorter
    // selection by itself.
    t.doc.GetCommandState(kUngroup);
    // Just more than before, not an exact number: how many shapes are asked before the answer is
    // settled is left open.
    EXPECT_GT(asked, once);
    const int twice = asked;
    // The selection is unchanged since the last query, so this call alone must cause the new walk.
    // It takes the place of a command having run.
    t.doc.ForgetCommandStates();
    t.doc.GetCommandState(kUngroup);
    EXPECT_GT(asked, twice);
}

TEST(CommandState, PasteTakesDrawingsAndPicturesButNotText)
{
    // The clipboard must be open before it can be emptied or filled. A failing ASSERT leaves the
    // lambda, not the test, and needs the lambda to return void.
    auto put = [](UINT format, std::vector<BYTE> data) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Emptying drops the formats of the previous put. Otherwise the drawing format would still
        // be there beside the text, and paste would stay available in the text case.
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(SetClipboardData(format, std::move(data)));
        ASSERT_TRUE(CloseClipboard());
    };
    Scene scene;
    // In MFC a document with this flag set deletes itself when its last view is removed, which
    // happens at the end of this test.
    scene.doc.m_bAutoDelete = FALSE;   // the document lives on the stack here
    BlankView view;
    // Three arbitrary bytes do as content, since the state is expected to follow the format and
    // not the data.
    put(RegisterClipboardFormat(kPasteFormats[1]), {1, 2, 3});
    EXPECT_EQ(scene.doc.GetCommandState(ID_EDIT_PASTE), kCommandUnavailable) << "no view to paste into";

    // The clipboard is unchanged since the check above, so the view alone turns paste from
    // unavailable to available.
    scene.doc.AddView(&view);
    EXPECT_EQ(scene.doc.GetCommandState(ID_EDIT_PASTE), kCommandAvailable);
    EXPECT_EQ(scene.doc.GetCommandState(kPasteHere), kCommandAvailable);
    put(CF_TEXT, {'h', 'i', 0});
    EXPECT_EQ(scene.doc.GetCommandState(ID_EDIT_PASTE), kCommandUnavailable);
    EXPECT_EQ(scene.doc.GetCommandState(kPasteHere), kCommandUnavailable);
    // The clipboard was closed again: the next owner can open it.
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    // The view is declared after the scene and so is destroyed first. Removing it keeps the
    // document from holding a dead view.
    scene.doc.RemoveView(&view);
}

// What the update handlers show on a menu item.
TEST(CommandState, UpdateHandlersSetTextChecksAndAvailability)
{
    // Passing a CCmdUI asks for the update of a menu item instead of running the command. The item
    // is returned so that the test can read its text, check and enabled state.
    auto update = [](COrlaDoc& doc, int id) {
        CCmdUI ui(static_cast<UINT>(id));
        doc.OnCmdMsg(static_cast<UINT>(id), &ui);
        return ui;
    };
    Scene scene;
    COrlaDoc& doc = scene.doc;
    // Empty handlers are enough to make these two commands count as runnable. Without one an item
    // stays greyed whatever its state, as Cut shows below.
    doc.OnCommandId(ID_EDIT_COPY, [] {});
    doc.OnCommandId(kCmdFontGridEditMode, [] {});

    // Copy runs and has a selection; Cut has nothing that runs it yet, so it stays greyed.
    scene.Select(1, 1);
    EXPECT_TRUE(update(doc, ID_EDIT_COPY).Enabled());
    const CCmdUI cut = update(doc, ID_EDIT_CUT);
    EXPECT_TRUE(cut.Handled());
    EXPECT_FALSE(cut.Enabled());

    // A customised menu that leaves Copy out keeps the item as it stands.
    scene.frame.m_refused.insert(ID_EDIT_COPY);
    // Node editing would grey Copy. As the item still comes back enabled and unhandled, the
    // handler must have left it alone, and once the refusal is cleared the same query greys it.
    doc.m_editState.nodeEdit = 1;
    const CCmdUI kept = update(doc, ID_EDIT_COPY);
    EXPECT_FALSE(kept.Handled());
    EXPECT_TRUE(kept.Enabled());
    scene.frame.m_refused.clear();
    EXPECT_FALSE(update(doc, ID_EDIT_COPY).Enabled());
    doc.m_editState.nodeEdit = 0;

    EXPECT_EQ(update(doc, kCmdProperties).Text(), CString("Property"));
    // The wording of the item depends on this flag: the same command reads "Property" without it
    // and "Alter Text" with it.
    doc.m_propertiesTextOnly = 1;
    EXPECT_EQ(update(doc, kCmdProperties).Text(), CString("Alter Text"));

    // The mode item is checked by comparing the current tool with kCmdFontGridEdit, a different id
    // from the item's own.
    doc.ToolState().curTool = kCmdFontGridEdit;
    EXPECT_EQ(update(doc, kCmdFontGridEditMode).Check(), 1);
    doc.ToolState().curTool = kCmdSelectATool;
    EXPECT_EQ(update(doc, kCmdFontGridEditMode).Check(), 0);

    doc.ToolState().pathState = 1;
    doc.ToolState().segKind = 4;
    EXPECT_EQ(update(doc, kCmdPathArc).Check(), 1);
    EXPECT_EQ(update(doc, kCmdPathLine).Check(), 0);
    // segKind is still 4 here. The check must go all the same, since a pending segment counts only
    // while a path is being drawn.
    doc.ToolState().pathState = 0;
    EXPECT_EQ(update(doc, kCmdPathArc).Check(), 0);

    doc.m_drawVar.m_lockFill = 1;
    EXPECT_EQ(update(doc, kCmdLockFill).Check(), 1);
}

TEST(CommandState, EnabledQueryOfTheFrame)
{
    // A bare document without frame, view or shapes. Properties is still enabled, so this query
    // does not depend on a selection.
    COrlaDoc doc;
    EXPECT_TRUE(doc.IsCommandEnabled(kCmdProperties));
    EXPECT_FALSE(doc.IsCommandEnabled(kCmdNodeEditLast));
    EXPECT_FALSE(doc.IsCommandEnabled(kCmdPathLineClose));
    EXPECT_TRUE(doc.IsCommandEnabled(kUnknownCommand));
    // Both modes are set together, and each affects its own commands: node editing disables
    // Properties and the layer change and enables the node command, while path state 3 allows
    // closing the path with a line.
    doc.m_editState.nodeEdit = 1;
    doc.ToolState().pathState = 3;
    EXPECT_FALSE(doc.IsCommandEnabled(kCmdProperties));
    EXPECT_FALSE(doc.IsCommandEnabled(kModeChangeLayer));
    EXPECT_TRUE(doc.IsCommandEnabled(kCmdNodeEditLast));
    EXPECT_TRUE(doc.IsCommandEnabled(kCmdPathLineClose));
    EXPECT_TRUE(doc.IsCommandEnabled(kCmdPathBezier));
}

}  // namespace
