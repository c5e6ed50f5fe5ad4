// The conversions between drawing and board objects and between single and double line paths,
// and Make Component, driven as the main frame sends them: each result takes its source's place
// on the layer chosen in the conversion dialog, the whole is one undo step, and a selection
// with nothing to convert is refused with the command's own message.
#include <functional>
#include <string>
#include <vector>

#include "board/pad.h"
#include "board/padconst.h"
#include "dialogs/properties/propertyids.h"
#include "document/core/arrangeids.h"
#include "document/core/cmdstateids.h"
#include "document/tools/conversionids.h"
#include "kinds/registerkinds.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/pathconst.h"
#include "shapes/compound/path.h"
#include "shapes/core/shapeconst.h"
#include "tests/support/archiveio.h"
#include "toolfixture.h"

namespace {

// Namespace scope keeps the pen's address valid for as long as the lines and paths built with it
// below can exist.
const CShapePen kConversionPen(kPenStylePlain, 0.3, kDefaultPenPitch, RGB(255, 0, 0), 0);

// Sends commands through the frame and keeps what the dialogs displayed, so a test can check both
// the drawing and the dialogs. The results stay in the members between calls; a test that sends
// several commands has to clear them itself.
class ConversionCommandTest : public ToolDocTest {
protected:
    ConversionCommandTest() { RegisterShapeKinds(); }

    // The shape's layer is put in the drawing's layer table before the shape is added. The pointer
    // returned is the one the drawing now holds, so callers may select or compare it but must not
    // delete it.
    CShape* AddSelected(CShape* shape)
    {
        shape->EnsureLayerExists(&doc.m_drawing.m_layers);
        doc.m_drawing.AddShape(shape);
        doc.Selection().AddShape(shape);
        return shape;
    }
    // The stored records of the drawing's shapes in drawing order.
    archiveio::Bytes DrawingBytes()
    {
        // Gathers the drawing's own shape pointers rather than copies, so the stored bytes show
        // the contents and the order of the live shapes.
        CShapeList shapes;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                shapes.AddShape(s);
        archiveio::Bytes bytes = archiveio::Store(shapes);
        // The list merely borrowed the shapes. It is emptied before it goes out of scope because
        // the drawing goes on using them.
        shapes.RemoveAll();
        return bytes;
    }
    // Sends the command; the conversion dialog picks the layer of the id (0: as it opens) and
    // answers answer. The dialog templates shown are recorded.
    void Send(int command, int layerId = 0, int answer = IDOK)
    {
        // Has to exist before the command is sent, as the dialogs open and close inside that call.
        // The same answer is given to each dialog that appears.
        CModalDialogHook hook([&](CDialog& d) -> int {
            shown.push_back(d.GetTemplateId());
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kTemplateConvertLayer) {
                label = drive.Text(kCtlLayerLabel);
                warning = drive.Text(kCtlConvertWarning);
                if (layerId) {
                    // The combo is searched by text while the cases name layers by id, so a
                    // separate board layer table translates the id to its name. A missing combo,
                    // an unknown id or a name that is not listed each give -1, which the
                    // expectation reports with the id.
                    CLayerListD board;
                    board.EnsureBoardLayers(TRUE);
                    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlLayerCombo));
                    const CLayer* layer = board.FindById(layerId);
                    const int index = combo && layer ? combo->FindStringExact(-1, layer->m_name.c_str()) : -1;
                    EXPECT_GE(index, 0) << layerId;
                    drive.SelectItem(kCtlLayerCombo, index);
                }
            }
            // MakeComponentGroupsTheSelectionUnderItsNameOnce reads this name back from the
            // finished component.
            if (d.GetTemplateId() == kTemplateMakeComponent)
                drive.SetText(kCtlComponentName, "U1");
            return answer;
        });
        frame.SendCommand(static_cast<UINT>(command));
    }

    // Grows with each dialog over successive calls, so a check that no dialog appeared needs it
    // cleared first.
    std::vector<UINT> shown;
    // Written when the layer dialog opens and otherwise left as it was. The case loop blanks it so
    // that a command without a dialog compares equal to "".
    CString label;
    CString warning;
};

// The square has corners (1, 1) and (6, 6). Its solid brush is what makes it fit for the track
// area command, which refuses the unfilled line of the other test. The kind decides whether it
// starts as a drawing path or as a track area.
CPath* FilledSquare(int layer, int kind)
{
    const CShapeBrush solid(kFillSolid, RGB(0, 0, 255));
    auto* path = new CPath(&kConversionPen, &solid, layer, kind);
    path->SetToRectangle(CDRect(1, 6, 6, 1));
    path->Recalc();
    return path;
}

// The centre path and the widths are both set before Recalc, so the final calculation works from
// the complete line. The centre path is a single segment from (1, 2) to (8, 2).
CDblLine* DoubleLine()
{
    auto* line = new CDblLine(&kConversionPen, nullptr, 0);
    auto* centre = new CPath(0, kPathDrawing);
    centre->AddSegment(new CLine(CDPoint(1, 2), CDPoint(8, 2), &kConversionPen, nullptr, 0));
    line->SetCentrePath(centre);
    CDblLineSettings settings;
    settings.width = settings.startCapWidth = settings.endCapWidth = 2.0;
    line->SetSettings(settings);
    line->Recalc();
    return line;
}

// The source stands between two unselected lines. Finding the result at index 1 of three shapes
// therefore shows that it took the source's place in the drawing order and was not appended.
TEST_F(ConversionCommandTest, EachConversionReplacesTheSelectionOnTheChosenLayerAsOneUndoStep)
{
    struct Case {
        const char* name;
        int command;
        // A factory rather than a shape, because the drawing takes the shape over and its contents
        // are deleted at the start of each case.
        std::function<CShape*()> make;
        int layer;                                     // picked in the dialog; 0: none shown or as it opens
        const char* label;                             // of the layer combo; "" without a dialog
        std::function<bool(const CShape&)> isResult;
    };
    // kDrawingConvert2 has two rows since it accepts pads as well as tracks. The two path commands
    // have layer 0 and an empty label because they open no layer dialog.
    const std::vector<Case> cases = {
        {"filled drawing to track area", cmdstate::kDrawingConvert1, [] { return FilledSquare(0, kPathDrawing); },
         kLayerSolderSide, "PCB Layer:", [](const CShape& s) { return s.IsAreaPath() && s.GetLayer() == kLayerSolderSide; }},
        {"unfilled drawing to track", cmdstate::kDrawingConvert4,
         [] { return new CLine(CDPoint(0, 0), CDPoint(9, 3), &kConversionPen, nullptr, 0); }, kLayerComponentSide, "PCB Layer:",
         [](const CShape& s) { return s.IsTrackPath() && s.GetLayer() == kLayerComponentSide; }},
        {"pad to drawing", cmdstate::kDrawingConvert2,
         [] {
             auto* pad = new CPad(kPadSquare, IDS_PAD_SIZE_USER, 2.0, 3.0, 0.5);
             pad->m_centre = CDPoint(3, 4);
             pad->SetLayer(kLayerSolderSide, nullptr);
             pad->Recalc();
             return pad;
         },
         kLayerDrawing, "Drawing Layer:",
         [](const CShape& s) { return !s.IsPadShape() && !s.IsTrackPath() && !s.IsAreaPath() && s.GetLayer() == kLayerDrawing; }},
        {"track to drawing", cmdstate::kDrawingConvert2,
         [] {
             // Two segments give the track a bend at (7, 3), so more than a single straight line
             // has to be converted.
             auto* track = new CPath(&kConversionPen, nullptr, kLayerComponentSide, kPathTrack);
             track->AddSegment(new CLine(CDPoint(1, 1), CDPoint(7, 3), &kConversionPen, nullptr, kLayerComponentSide));
             track->AddSegment(new CLine(CDPoint(7, 3), CDPoint(9, 8), &kConversionPen, nullptr, kLayerComponentSide));
             track->Recalc();
             return track;
         },
         kLayerBoardProfile, "Drawing Layer:",
         [](const CShape& s) { return !s.IsTrackPath() && s.GetLayer() == kLayerBoardProfile; }},
        {"track area to drawing", cmdstate::kDrawingConvert3, [] { return FilledSquare(kLayerSolderSide, kPathTrackArea); },
         kLayerDrawing, "Drawing Layer:",
         [](const CShape& s) { return !s.IsAreaPath() && !s.IsTrackPath() && s.GetLayer() == kLayerDrawing; }},
        {"double line to single line", cmdstate::kPathConvert1, [] { return DoubleLine(); }, 0, "",
         [](const CShape& s) { return dynamic_cast<const CPath*>(&s) != nullptr; }},
        {"line to double line", cmdstate::kPathConvert2,
         [] { return new CLine(CDPoint(0, 0), CDPoint(9, 3), &kConversionPen, nullptr, 0); }, 0, "",
         [](const CShape& s) { return dynamic_cast<const CDblLine*>(&s) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The document is shared by the cases, so the shapes and the selection of the previous one
        // are cleared before the layers are set up again.
        doc.DeleteContents();
        doc.Selection().RemoveAll();
        // A board drawing: its drawing layers are offered for the board's objects.
        doc.m_drawing.m_layers.EnsureBoardLayers(TRUE);
        shown.clear();
        label = "";
        AddSelected(new CLine(CDPoint(-5, -5), CDPoint(-3, -4), &kConversionPen, nullptr, 0));
        // AddSelected also selects, so the selection is emptied here and again below until the
        // source alone is left in it.
        doc.Selection().RemoveAll();
        CShape* source = AddSelected(c.make());
        AddSelected(new CLine(CDPoint(20, 20), CDPoint(21, 25), &kConversionPen, nullptr, 0));   // converts too, or stays
        doc.Selection().RemoveAll();
        doc.Selection().AddShape(source);
        const archiveio::Bytes before = DrawingBytes();
        // The counter is not reset between cases, so the check is for one more than this value.
        const int ended = frame.m_endTool;
        // The menu offers the command for what it converts.
        EXPECT_EQ(doc.GetCommandState(c.command), 0) << c.name;
        Send(c.command, c.layer);
        EXPECT_EQ(frame.m_endTool, ended + 1) << c.name;
        EXPECT_EQ(std::string(label.c_str()), c.label) << c.name;
        const std::vector<CShape*> shapes = Shapes();
        // Must stop the test on failure, since shapes[1] is read next. Three shapes also mean that
        // the source was replaced one for one.
        ASSERT_EQ(shapes.size(), 3u) << c.name;
        // Compares addresses without reading through the old pointer.
        EXPECT_NE(shapes[1], source) << c.name;
        EXPECT_TRUE(c.isResult(*shapes[1])) << c.name;
        if (c.layer) {
            EXPECT_TRUE(doc.m_drawing.m_layers.Contains(c.layer)) << c.name;
        }
        // Taken before the undo, so that redo can be held to the identical bytes. A single undo
        // reaching the earlier bytes shows that removal and insertion are one step.
        const archiveio::Bytes after = DrawingBytes();
        ASSERT_TRUE(doc.CanUndo()) << c.name;
        doc.OnEditUndo();
        EXPECT_EQ(DrawingBytes(), before) << c.name;
        doc.OnEditRedo();
        EXPECT_EQ(DrawingBytes(), after) << c.name;
    }
    // The board layers picked were the solder side and then the component side. The drawing layers
    // picked by later cases must not replace that last board choice.
    EXPECT_EQ(doc.m_drawVar.m_boardLayer, kLayerComponentSide);
}

TEST_F(ConversionCommandTest, NothingSuitableOrACancelLeavesTheDrawingAlone)
{
    struct Case {
        int command;
        bool selectLine;   // else nothing selected
        int answer;
        int message;       // 0: none
    };
    // The same unfilled line serves the whole table. It suits kDrawingConvert4 alone, so that row
    // is the one that gets as far as a dialog to cancel.
    const std::vector<Case> cases = {
        {cmdstate::kDrawingConvert1, false, IDOK, kStrNothingSelected},
        {cmdstate::kDrawingConvert1, true, IDOK, kStrNoFilledForTrackArea},
        {cmdstate::kDrawingConvert2, true, IDOK, kStrNoPadsOrTracks},
        {cmdstate::kDrawingConvert3, true, IDOK, kStrNoTrackAreas},
        {cmdstate::kPathConvert1, true, IDOK, kStrNoDoubleLines},
        {cmdstate::kDrawingConvert4, true, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        doc.DeleteContents();
        doc.Selection().RemoveAll();
        frame.m_messages.clear();
        // The line is added even when nothing is to be selected, so the byte comparison has a
        // shape that could have been changed.
        AddSelected(new CLine(CDPoint(0, 0), CDPoint(9, 3), &kConversionPen, nullptr, 0));
        if (!c.selectLine)
            doc.Selection().RemoveAll();
        const archiveio::Bytes before = DrawingBytes();
        if (c.message == 0) {
            EXPECT_EQ(doc.GetCommandState(c.command), 0) << c.command;
        } else {
            EXPECT_EQ(doc.GetCommandState(c.command), 2) << c.command;   // greyed
        }
        // Sent even when the menu state is greyed, so the refusal and its message must come from
        // the command itself.
        Send(c.command, 0, c.answer);
        EXPECT_EQ(DrawingBytes(), before) << c.command;
        EXPECT_FALSE(doc.CanUndo()) << c.command;
        // Comparing whole vectors demands exactly one message for a refusal and none after a
        // cancel.
        EXPECT_EQ(frame.m_messages, c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.command;
    }
}

TEST_F(ConversionCommandTest, MakeComponentGroupsTheSelectionUnderItsNameOnce)
{
    AddSelected(new CLine(CDPoint(0, 0), CDPoint(9, 3), &kConversionPen, nullptr, 0));
    AddSelected(new CLine(CDPoint(0, 5), CDPoint(9, 8), &kConversionPen, nullptr, 0));
    const archiveio::Bytes before = DrawingBytes();
    Send(cmdstate::kMakeComponent);
    const std::vector<CGroup*> groups = ShapesOf<CGroup>();
    ASSERT_EQ(groups.size(), 1u);
    // The two lines now count as members of the group, so one top level shape remains where there
    // were two.
    ASSERT_EQ(Shapes().size(), 1u);
    EXPECT_TRUE(groups[0]->IsComponent());
    ASSERT_NE(groups[0]->GetComponent(), nullptr);
    EXPECT_EQ(std::string(groups[0]->GetComponent()->GetName().c_str()), "U1");

    // One component alone is one already.
    doc.Selection().RemoveAll();
    doc.Selection().AddShape(groups[0]);
    frame.m_messages.clear();
    // The first command recorded its name dialog here. Once cleared, an empty list shows that the
    // refusal comes before any dialog.
    shown.clear();
    Send(cmdstate::kMakeComponent);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kStrAlreadyAComponent});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Shapes().size(), 1u);

    // One undo reaches the two separate lines, which also shows that the refused second command
    // added no step of its own.
    doc.OnEditUndo();
    EXPECT_EQ(DrawingBytes(), before);
}

} // namespace
