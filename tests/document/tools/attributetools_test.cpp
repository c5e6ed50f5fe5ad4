// The attribute commands run in a document: on a selection shown with its attributes each
// command changes only its own attribute of the selected shapes, as one undoable step; otherwise
// it sets the attributes of new shapes.
#include <gtest/gtest.h>

#include "board/pad.h"
#include "dialogs/fills/filldlg.h"
#include "dialogs/properties/editattribdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/tools/attributetools.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/documenttools.h"
#include "foundation/dpointtypelist.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "tests/document/core/docfixture.h"

namespace {

// Runs the attribute commands against a real document, with a hook answering each modal dialog.
// Tests draw shapes, mark them as a selection shown with its attributes, and then send a command
// id or call the attribute tools directly. Changed shapes are new objects that replace the old
// ones in the selection, so results are read from there, while the old pointers serve to check
// undo. Without a shown selection the same commands change the drawing variables used for new
// shapes. A hook must be in scope while its command runs.
class AttribCmdsTest : public ::testing::Test {
protected:
    // The unit settings are installed before the units are rebuilt. Millimetres are selected so
    // that a size typed into a dialog, such as 2.54, arrives as the same number in the shape.
    AttribCmdsTest()
    {
        doc.SetFrameLink(&frame);
        InstallUnitSettings(&settings);
        CUnits& units = doc.m_drawSet.m_units;
        units.Rebuild(FALSE);
        units.SelectLengthUnitByName("Millimetres");
    }
    ~AttribCmdsTest() override
    {
        doc.DeleteContents();
        // The installed pointer refers to a member of this fixture, so it is withdrawn here,
        // before that member is destroyed.
        InstallUnitSettings(nullptr);
    }
    // Makes an unfilled 10 by 10 square with its left edge at x and a pen of width 0. The last
    // node repeats the first to close the outline, which a fill needs. The document takes the
    // shape over; the returned pointer is for comparing only.
    CShape* AddRectangle(double x, COLORREF lineColour)
    {
        CDPointTypeListD nodes;
        nodes.AddPoint(CDPoint(x, 0), kNodeMoveTo);
        nodes.AddPoint(CDPoint(x + 10, 0), kNodeLineTo);
        nodes.AddPoint(CDPoint(x + 10, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 10), kNodeLineTo);
        nodes.AddPoint(CDPoint(x, 0), kNodeLineTo);
        CShapePen pen(kPenStylePlain, 0.0, 10.0, lineColour, 0);
        CShape* shape = CPolyCurve::NewFromNodes(nodes, pen, CShapeBrush(), doc.CurrentLayer());
        doc.AddNewShape(shape, 0);
        return shape;
    }
    void SelectShown(std::initializer_list<CShape*> shapes)
    {
        for (CShape* s : shapes)
            doc.Selection().AddShape(s);
        // This flag is what makes the commands work on the selection. With it off they would set
        // the attributes of new shapes instead.
        doc.m_editState.frameShown = 1;
    }
    // Copies the pointers in selection order, so index 0 is the shape selected first. Call it
    // again after each command, because the earlier pointers then name the replaced shapes.
    std::vector<CShape*> Selected() const
    {
        std::vector<CShape*> out;
        for (POSITION pos = doc.Selection().GetHeadPosition(); pos;)
            out.push_back(doc.Selection().GetNextShape(pos));
        return out;
    }
    // Answers the colour dialogs with the colour and every other dialog with OK.
    static int AnswerColour(CDialog& d, COLORREF colour)
    {
        if (auto* c = dynamic_cast<CColorDialog*>(&d))
            c->SetResult(colour);
        return IDOK;
    }

    // This is the document's own tool object, the same one that commands sent through OnCmdMsg
    // reach, so its request can be inspected after such a command.
    CAttributeTools& Attributes() { return doc.Tools().Get<CAttributeTools>(); }
    CToolContext& Context() { return ContextOf(doc); }

    // The commands reach the document through the tool table.
    struct ToolsInstalled {
        // Members are built in order of declaration, so the tool table is filled before the
        // document below is constructed.
        ToolsInstalled() { InstallDocumentTools(); }
    } tools;
    CKVUnitSettings settings;
    COrlaDoc doc;
    // Declared after doc because it is built with a reference to it.
    CTestFrame frame{doc};
};

TEST_F(AttribCmdsTest, FillStyleOfTheSelectionIsOneUndoableStep)
{
    CShape* a = AddRectangle(0, RGB(0, 0, 255));
    CShape* b = AddRectangle(20, RGB(0, 255, 0));
    SelectShown({a, b});
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlKindHatch);
        return IDOK;
    });
    doc.OnCmdMsg(cmdstate::kFillStyle, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    for (CShape* s : now) {
        EXPECT_TRUE(s->GetBrush().IsHatch());
        // The command puts changed copies in place of the originals and leaves the originals as
        // they were, which is what undo returns to.
        EXPECT_NE(s, a);
        EXPECT_NE(s, b);
    }
    // Each shape keeps its own line colour.
    EXPECT_EQ(now[0]->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(now[1]->GetPen().m_colour, RGB(0, 255, 0));
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    // Both originals are still valid objects here, as the undo step brings them back rather than
    // making new ones.
    EXPECT_TRUE(a->GetBrush().IsEmpty());
    EXPECT_TRUE(b->GetBrush().IsEmpty());
}

// No Fill on a filled shape without a line would leave nothing to see or pick: that shape is
// deleted, while one with a line keeps it; undo brings the deleted one back.
TEST_F(AttribCmdsTest, NoFillDeletesAShapeWithoutALine)
{
    CShape* lined = AddRectangle(0, RGB(0, 0, 255));
    CShape* bare = AddRectangle(20, RGB(0, 0, 255));
    lined->SetBrushRecalc(CShapeBrush(kFillSolid, RGB(250, 200, 0)));
    // Pen and fill are set directly on the shape, not by a command, so the deletion below comes
    // from the fill command alone.
    bare->SetPenAndBrushRecalc(CShapePen(kPenStyleNone), CShapeBrush(kFillSolid, RGB(250, 200, 0)));
    SelectShown({lined, bare});
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlKindNone);
        return IDOK;
    });
    doc.OnCmdMsg(cmdstate::kFillStyle, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    // Two shapes went in and one is left: the lined one, as a copy without its fill. The selection
    // drops the deleted shape as well.
    ASSERT_EQ(now.size(), 1u);
    EXPECT_TRUE(now[0]->GetBrush().IsEmpty());
    EXPECT_EQ(now[0]->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 1);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 2);
    // Undo returns the very same object, with its solid fill intact, not a new shape that looks
    // like it.
    EXPECT_TRUE(doc.m_drawing.m_shapes.Contains(bare));
    EXPECT_TRUE(bare->GetBrush().IsSolid());
}

TEST_F(AttribCmdsTest, EachCommandAppliesOnlyItsOwnChange)
{
    CShape* a = AddRectangle(0, RGB(0, 0, 255));
    SelectShown({a});
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(255, 0, 0)); });
        // The inner scope ends this hook before the next one is set up, so each command meets its
        // own answer. A non-null pen tells that a colour was accepted.
        ASSERT_NE(Attributes().OnLineColour(Context()), nullptr);
    }
    CShape* red = Selected().at(0);
    EXPECT_EQ(red->GetPen().m_colour, RGB(255, 0, 0));
    // The line colour changes behind the command's back: the fill colour must not undo that.
    CShapePen blue(red->GetPen());
    blue.m_colour = RGB(0, 0, 200);
    red->SetPenAndBrushRecalc(blue, red->GetBrush());
    COLORREF chosen = 0;
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(0, 128, 0)); });
        ASSERT_TRUE(Attributes().OnFillColour(Context(), chosen));
    }
    CShape* filled = Selected().at(0);
    // Had the red of the first command stayed in the request, the line would be RGB(255, 0, 0)
    // again. It keeps RGB(0, 0, 200), so the fill command carried over only its own attribute.
    EXPECT_EQ(filled->GetPen().m_colour, RGB(0, 0, 200));
    // An unfilled closed shape is filled solid in the colour.
    EXPECT_TRUE(filled->GetBrush().IsSolid());
    EXPECT_EQ(filled->GetBrush().GetFillColour(), RGB(0, 128, 0));
}

TEST_F(AttribCmdsTest, CurrentAttributesWithoutASelection)
{
    // A fill colour on an empty current fill makes it solid, and the arcs draw filled.
    doc.m_drawVar.m_brush.SetNone();
    // The outline and filled kinds are given different values so that m_arcKind shows which one
    // was taken: once the fill turns solid, the arcs go to the filled kind, 2.
    doc.m_drawVar.m_arcOutlineKind = 0;
    doc.m_drawVar.m_arcFilledKind = 2;
    COLORREF chosen = 0;
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(10, 20, 30)); });
        ASSERT_TRUE(Attributes().OnFillColour(Context(), chosen));
    }
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsSolid());
    EXPECT_EQ(doc.m_drawVar.m_brush.GetFillColour(), RGB(10, 20, 30));
    EXPECT_EQ(doc.m_drawVar.m_arcKind, 2);

    // A line colour makes an invisible current pen a plain one.
    doc.m_drawVar.m_pen.SetInvisible();
    {
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(200, 0, 0)); });
        ASSERT_NE(Attributes().OnLineColour(Context()), nullptr);
    }
    EXPECT_EQ(doc.m_drawVar.m_pen.m_style, kPenStylePlain);
    EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, RGB(200, 0, 0));

    // Cancel changes nothing.
    {
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        // A cancelled command reports it by its result, null for the fill style and false for the
        // fill colour, and the solid fill set earlier stays.
        EXPECT_EQ(Attributes().OnFillStyle(Context()), nullptr);
        EXPECT_FALSE(Attributes().OnFillColour(Context(), chosen));
    }
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsSolid());

    // A current layer with its own colour takes no line or fill colour: no dialog is shown.
    if (CLayer* layer = doc.m_drawing.m_layers.FindById(doc.CurrentLayer())) {
        layer->m_usesColour = 1;
        CModalDialogHook hook([](CDialog& d) { return AnswerColour(d, RGB(1, 1, 1)); });
        const CShapePen before(doc.m_drawVar.m_pen);
        // With a layer that sets the colour, the line command hands back the current pen as it
        // stands, not null, while the fill command returns false.
        EXPECT_EQ(Attributes().OnLineColour(Context()), &doc.m_drawVar.m_pen);
        EXPECT_FALSE(Attributes().OnFillColour(Context(), chosen));
        EXPECT_EQ(hook.Calls(), 0);
        EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, before.m_colour);
    }
}

// A colour dialog's custom colours become the drawing's whether it ends with OK or Cancel; where
// the edition has no dimension dialog, dimensions take the new line colour on a plain pen.
TEST_F(AttribCmdsTest, ColourDialogsKeepCustomColoursAndTheLineColourReachesDimensions)
{
    CKVAppBase app;
    struct Case {
        int dimensionDialog;
        int answer;
        bool dimensionsFollow;
    };
    // The first two rows differ only in the dimension dialog and the first and last only in the
    // answer. Dimensions follow the line colour just when there is no such dialog and the answer
    // is OK.
    const Case cases[] = {
        {kNoCommand, IDOK, true},
        {18153, IDOK, false},
        {kNoCommand, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimensionDialog);
        app.Profile.DimensionDlgId = c.dimensionDialog;
        // The dimension pen starts each round with a style and colour that differ from both the
        // default pen and the chosen colour, so a pen left alone and a pen that followed cannot be
        // confused.
        doc.m_drawVar.m_dimPen = CShapePen(5, 0.7, 10.0, RGB(9, 9, 9), 0);
        doc.m_drawSet.m_customColours.fill(0);
        {
            CModalDialogHook hook([&](CDialog& d) {
                // Writes to the dialogs' shared custom colours while the dialog is up, as a user
                // defining one would. The command has to copy them to the drawing after the dialog
                // closes, whatever the answer.
                CColorDialog::GetSavedCustomColors()[3] = RGB(4, 5, 6);
                AnswerColour(d, RGB(200, 0, 0));
                return c.answer;
            });
            Attributes().OnLineColour(Context());
        }
        EXPECT_EQ(doc.m_drawSet.m_customColours[3], RGB(4, 5, 6));
        CShapePen plain;
        plain.SetDefault();
        // When dimensions follow, both colour and style change: RGB(200, 0, 0) with the default
        // pen's style. Otherwise both stay at the values set above.
        EXPECT_EQ(doc.m_drawVar.m_dimPen.m_colour, c.dimensionsFollow ? RGB(200, 0, 0) : RGB(9, 9, 9));
        EXPECT_EQ(doc.m_drawVar.m_dimPen.m_style, c.dimensionsFollow ? plain.m_style : 5);

        COLORREF chosen = 0;
        // The saved colours are shared by all colour dialogs, so the slot used by the line colour
        // run is cleared. The fill run uses slot 5 to show that its own dialog's colours arrive.
        CColorDialog::GetSavedCustomColors()[3] = 0;
        doc.m_drawSet.m_customColours.fill(0);
        CModalDialogHook fill([&](CDialog&) {
            CColorDialog::GetSavedCustomColors()[5] = RGB(7, 8, 9);
            return c.answer;
        });
        Attributes().OnFillColour(Context(), chosen);
        EXPECT_EQ(doc.m_drawSet.m_customColours[5], RGB(7, 8, 9));
    }
}

// Each tool's attribute set: the track tools draw with a pen of the track width in the board
// layer's colour and no fill, the pad and other board tools in the layer's colour, filled; the
// drawing tools get their own pen and fill back.
TEST_F(AttribCmdsTest, EachAttributeSetGivesTheToolsItsLayerPenAndFill)
{
    CLayerProfile board;
    board.layerScheme = 2;
    board.boardLayers = TRUE;
    // The profile is needed only while the layers are reset to its board set. It is a local
    // object, so it is uninstalled at once and no pointer to it outlives the test.
    InstallLayerProfile(&board);
    doc.m_drawing.m_layers.ResetToDefaults();
    InstallLayerProfile(nullptr);
    // Stops the test before the layer is dereferenced for its colour below.
    ASSERT_NE(doc.m_drawing.m_layers.FindById(kLayerComponentSide), nullptr);
    // Tracks and pads get different layers, so the current layer after each switch shows which
    // variable was used.
    doc.m_drawVar.m_boardLayer = kLayerComponentSide;
    doc.m_drawVar.m_padLayer = kLayerSolderSide;
    doc.m_drawVar.m_trackWidth = 1.905;
    doc.m_drawVar.m_drawingPen.SetPlainColour(RGB(1, 2, 3));
    doc.m_drawVar.m_drawingBrush.SetNone();
    const COLORREF component = doc.m_drawing.m_layers.FindById(kLayerComponentSide)->m_colour;
    const COLORREF solder = doc.m_drawing.m_layers.FindById(kLayerSolderSide)->m_colour;

    doc.SetAttribMode(cmdstate::kAttribTracks);
    EXPECT_EQ(doc.CurrentLayer(), kLayerComponentSide);
    EXPECT_TRUE(doc.m_drawVar.m_pen.IsPlain());
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pen.m_width, 1.905);
    EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, component);
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsEmpty());

    doc.SetAttribMode(cmdstate::kAttribPads);
    EXPECT_EQ(doc.CurrentLayer(), kLayerSolderSide);
    // The pads' pen has width 0, so the track width of 1.905 from the previous set must not
    // linger.
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pen.m_width, 0.0);
    EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, solder);
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsSolid());
    EXPECT_EQ(doc.m_drawVar.m_brush.GetFillColour(), solder);

    // The two board sets have overwritten the current pen and fill by now. The drawing set
    // restores them from m_drawingPen and m_drawingBrush, which the switches left untouched.
    doc.SetAttribMode(cmdstate::kAttribDrawing);
    EXPECT_EQ(doc.m_drawVar.m_pen.m_colour, RGB(1, 2, 3));
    EXPECT_TRUE(doc.m_drawVar.m_brush.IsEmpty());
}

TEST_F(AttribCmdsTest, EmptySelectionChangesNothingButClearsUndo)
{
    CShape* a = AddRectangle(0, 0);
    SelectShown({a});
    doc.ClearSelection();
    // Set after the clearing, so the request meets a selection marked as shown that holds no
    // shapes.
    doc.m_editState.frameShown = 1;
    CAttribVar request;
    // A request pairs a flag with a value: the flag says which attribute to change, and the brush
    // holds what to change it to.
    request.m_changeFillStyle = 1;
    request.m_brush.SetSolid();
    CAttributeTools::ApplyToSelection(Context(), request);
    // With no shape to change there is no step to take back, and the document reports nothing to
    // undo.
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(a->GetBrush().IsEmpty());
}

TEST_F(AttribCmdsTest, ChangeDrawingAppliesOnlyWhatTheDialogChangedAndResetsTheRequest)
{
    CShape* a = AddRectangle(0, RGB(0, 0, 255));
    CShape* b = AddRectangle(20, RGB(0, 255, 0));
    SelectShown({a, b});
    {
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        doc.OnCmdMsg(cmdstate::kChangeDrawing, nullptr);
        EXPECT_EQ(hook.Calls(), 1);
    }
    // After Cancel the selection holds the original object itself, not an equal copy, so no
    // replacement took place.
    EXPECT_EQ(Selected().at(0), a);
    EXPECT_TRUE(a->GetBrush().IsEmpty());
    CModalDialogHook hook([](CDialog& d) {
        auto* dlg = dynamic_cast<CDrawingAttributesDlg*>(&d);
        // An ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
        // followed by a guard.
        EXPECT_NE(dlg, nullptr);
        if (dlg)
            dlg->m_brush = CShapeBrush(kFillSolid, RGB(250, 200, 0));
        return IDOK;
    });
    // A second command id that leads to the same dialog; the first was tried with Cancel above.
    doc.OnCmdMsg(cmdstate::kChangeDrawingKey, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    for (CShape* s : now) {
        EXPECT_TRUE(s->GetBrush().IsSolid());
        EXPECT_EQ(s->GetBrush().GetFillColour(), RGB(250, 200, 0));
    }
    // The lines were not touched in the dialog: each shape keeps its own.
    EXPECT_EQ(now[0]->GetPen().m_colour, RGB(0, 0, 255));
    EXPECT_EQ(now[1]->GetPen().m_colour, RGB(0, 255, 0));
    // The request is cleared once applied. A flag left set would make the next command change the
    // fill again.
    EXPECT_EQ(Attributes().Request().m_changeFillStyle, 0);
    EXPECT_TRUE(Attributes().Request().m_brush.IsEmpty());
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(a->GetBrush().IsEmpty());
}

TEST_F(AttribCmdsTest, ChangePadsReachesOnlyTheTickedKindsAndKeepsEachPadInPlace)
{
    // Kind, centre and layer are set before Recalc, which works from them, and the pad joins the
    // document only when complete. The document then owns it.
    auto addPad = [&](int kind, CDPoint at) {
        auto* pad = new CPad;
        pad->SetKindDefaults(kind, 0.0);
        pad->m_centre = at;
        pad->SetLayer(kLayerSolderSide, nullptr);
        pad->Recalc();
        doc.AddNewShape(pad, 0);
        return pad;
    };
    CPad* round = addPad(kPadCircular, CDPoint(5, 5));
    CPad* ellipse = addPad(kPadEllipse, CDPoint(20, 5));
    SelectShown({round, ellipse});
    const int layer = round->GetLayer();
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.SelectItem(kCtlPadType, 1);   // Square
        // Custom is the last entry of the size list, so its index comes from the number of entries
        // and not from a fixed value.
        auto* sizes = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlPadSizeName));
        if (!sizes)
            return IDCANCEL;
        drive.SelectItem(kCtlPadSizeName, sizes->GetCount() - 1);   // Custom
        drive.SetText(kCtlPadSizeX, "4");
        EXPECT_FALSE(drive.IsEnabled(kCtlPadsCircular));   // All pads is ticked
        // Clearing All pads releases the boxes for the single kinds, with the kind being set,
        // Square, already ticked.
        drive.Click(kCtlPadsAll);
        EXPECT_TRUE(drive.IsEnabled(kCtlPadsCircular));
        EXPECT_TRUE(drive.IsChecked(kCtlPadsSquare));   // the kind being set
        EXPECT_FALSE(drive.IsChecked(kCtlPadsEllipse));
        // Square is now unticked and Circular ticked, so only circular pads are to be turned into
        // square ones.
        drive.Click(kCtlPadsSquare);
        drive.Click(kCtlPadsCircular);
        // A refusal at OK is turned into Cancel, which leaves the pads unchanged and so fails the
        // checks below.
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    doc.OnCmdMsg(cmdstate::kModeChangePads, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    const auto* changed = dynamic_cast<const CPad*>(now[0]);
    const auto* kept = dynamic_cast<const CPad*>(now[1]);
    ASSERT_TRUE(changed && kept);
    // The circular pad matched the filter and became a 4 mm square with its centre still at (5,
    // 5). The elliptical one did not match and keeps its kind and place.
    EXPECT_EQ(changed->m_kind, kPadSquare);
    EXPECT_DOUBLE_EQ(changed->m_sizeX, 4.0);
    EXPECT_DOUBLE_EQ(changed->m_centre.x, 5.0);
    EXPECT_DOUBLE_EQ(changed->m_centre.y, 5.0);
    EXPECT_EQ(changed->GetLayer(), layer);
    EXPECT_EQ(kept->m_kind, kPadEllipse);
    EXPECT_DOUBLE_EQ(kept->m_centre.x, 20.0);
    // The choice is remembered for the next time, and so is the pad.
    EXPECT_EQ(doc.m_drawVar.m_padFilter[0], 0);
    EXPECT_EQ(doc.m_drawVar.m_padFilter[1], 1);
    EXPECT_EQ(doc.m_drawVar.m_padFilter[2], 0);
    // Unlike the fill in the drawing request, the pad stays in the request after it is applied, so
    // the dialog can start from it next time.
    EXPECT_EQ(Attributes().Request().m_pad.m_kind, kPadSquare);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(round->m_kind, kPadCircular);
}

TEST_F(AttribCmdsTest, ChangeTracksSetsTheWidthOfTracksOnly)
{
    const CShapePen pen(kPenStylePlain, 0.5, kDefaultPenPitch, RGB(255, 0, 0), 0);
    // A track is a path of the track kind with no brush. The segment is added before Recalc, so
    // that the path's derived data covers it.
    auto* track = new CPath(&pen, nullptr, kLayerSolderSide, kPathTrack);
    track->AddSegment(new CLine(CDPoint(0, 0), CDPoint(30, 0), &pen, nullptr, kLayerSolderSide));
    track->Recalc();
    doc.AddNewShape(track, 0);
    CShape* drawing = AddRectangle(40, RGB(0, 0, 0));
    SelectShown({track, drawing});
    CModalDialogHook hook([](CDialog& d) {
        CDialogDriver drive(d);
        drive.SetText(kCtlTrackWidth, "2.54");
        return drive.PressOK() ? IDOK : IDCANCEL;
    });
    doc.OnCmdMsg(cmdstate::kChangeTracks, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    const std::vector<CShape*> now = Selected();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_DOUBLE_EQ(now[0]->GetPen().m_width, 2.54);
    // The rectangle was selected too, yet its pen keeps the width 0 it was drawn with: being in
    // the selection is not enough, the shape must be a track.
    EXPECT_DOUBLE_EQ(now[1]->GetPen().m_width, 0.0);
    EXPECT_DOUBLE_EQ(Attributes().Request().m_trackWidth, 2.54);
}

// Every attribute change hands the drawing finished shapes: a pad keeps its copper and a group
// its extent, whether the change reaches them or not.
TEST_F(AttribCmdsTest, AttributeChangesKeepPadsAndGroupsWhole)
{
    struct Case {
        const char* name;
        // A pointer to a member lets one loop set a different request flag for each row. The layer
        // column counts only in the rows that set m_changeLayer.
        int CAttribVar::*flag;
        int layer;
        int padLayerAfter;
    };
    // The last two rows both ask for another layer. The pad stays on the solder side when sent to
    // the silk screen, and moves only when the target is the other copper side.
    const Case cases[] = {
        {"tracks", &CAttribVar::m_changeTracks, 0, kLayerSolderSide},
        {"line style", &CAttribVar::m_changeLineStyle, 0, kLayerSolderSide},
        {"line colour", &CAttribVar::m_changeLineColour, 0, kLayerSolderSide},
        {"fill colour", &CAttribVar::m_changeFillColour, 0, kLayerSolderSide},
        {"silk screen", &CAttribVar::m_changeLayer, kLayerSilkScreen, kLayerSolderSide},
        {"component side", &CAttribVar::m_changeLayer, kLayerComponentSide, kLayerComponentSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayerProfile boardLayers;
        boardLayers.layerScheme = 2;
        boardLayers.boardLayers = TRUE;
        InstallLayerProfile(&boardLayers);
        // Each round ends by deleting the document's contents, so the board layers are set up
        // again for every case.
        doc.m_drawing.m_layers.ResetToDefaults();
        InstallLayerProfile(nullptr);
        ASSERT_NE(doc.m_drawing.m_layers.FindById(kLayerComponentSide), nullptr);
        auto* pad = new CPad;
        pad->SetKindDefaults(kPadCircular, 0.0);
        pad->m_centre = CDPoint(50, 50);
        pad->SetLayer(kLayerSolderSide, nullptr);
        pad->Recalc();
        doc.AddNewShape(pad, 0);
        // Away from the origin, where an empty extent cannot pass for the group's.
        auto* group = new CGroup();
        group->GetMembers().AddShape(new CLine(CDPoint(100, 100), CDPoint(110, 120), &doc.m_drawVar.m_pen,
                                               &doc.m_drawVar.m_brush, doc.CurrentLayer()));
        // Recalc follows the adding of the member, so the group's extent takes in the line from
        // (100, 100) to (110, 120).
        group->Recalc();
        doc.AddNewShape(group, 0);
        CDRect padExtent;
        CDRect groupExtent;
        // The extents are taken before the change and serve as the reference for the shapes that
        // come out of it.
        ASSERT_TRUE(pad->GetExtent(&padExtent));
        ASSERT_TRUE(group->GetExtent(&groupExtent));
        SelectShown({pad, group});
        CAttribVar request;
        // The dot binds tighter than the pointer-to-member operator, so this sets the request's
        // member named by c.flag. The values below are filled in for every case, but only those
        // belonging to the raised flag should count.
        request.*c.flag = 1;
        request.m_layer = c.layer;
        request.m_trackWidth = 0.3;
        request.m_pen = CShapePen(kPenStylePlain, 1.0, kDefaultPenPitch, RGB(255, 0, 0), 0);
        request.m_fillColour = RGB(0, 200, 0);
        CAttributeTools::ApplyToSelection(Context(), request);
        const std::vector<CShape*> now = Selected();
        ASSERT_EQ(now.size(), 2u);
        const auto* padNow = dynamic_cast<const CPad*>(now[0]);
        ASSERT_NE(padNow, nullptr);
        CDRect r;
        ASSERT_TRUE(padNow->GetExtent(&r));
        // An unchanged extent shows that the pad was worked out again after the change and not
        // widened by the 1.0 pen in the request. The outline check after it makes sure the copper
        // shape exists.
        EXPECT_DOUBLE_EQ(r.left, padExtent.left);
        EXPECT_DOUBLE_EQ(r.right, padExtent.right);
        EXPECT_DOUBLE_EQ(r.top, padExtent.top);
        EXPECT_NE(padNow->GetOutline(), nullptr);
        EXPECT_EQ(padNow->GetLayer(), c.padLayerAfter);
        // A pad keeps its copper colours; on the other side it takes that side's.
        if (c.padLayerAfter == kLayerSolderSide) {
            // The original pad can still be read here, although a copy may have taken its place in
            // the selection, because the undo step holds it.
            EXPECT_EQ(padNow->GetPen().m_colour, pad->GetPen().m_colour);
        }
        ASSERT_TRUE(now[1]->GetExtent(&r));
        EXPECT_DOUBLE_EQ(r.left, groupExtent.left);
        EXPECT_DOUBLE_EQ(r.bottom, groupExtent.bottom);
        EXPECT_DOUBLE_EQ(r.top, groupExtent.top);
        // The selection is emptied first, so it holds no pointers to the shapes that the next call
        // deletes.
        doc.ClearSelection();
        doc.DeleteContents();
    }
}

}  // namespace
