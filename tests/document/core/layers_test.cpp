// The visible-layer switches of the View menu and the PCB Layers Toolbox, and the Layers dialog
// as the document runs it from Setup > Layers....
#include <gtest/gtest.h>

#include <vector>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/tools/documenttools.h"
#include "document/settings/drawdisplay.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "shell/layerdlg.h"
#include "shell/topinfoarea.h"
#include "tests/document/core/docfixture.h"

namespace {

// A board drawing: the edition's board scheme and its predefined layers, Solder Side current.
class BoardLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile.layerScheme = 2;
        profile.boardLayers = TRUE;
        InstallLayerProfile(&profile);
        doc.SetFrameLink(&frame);
        doc.m_drawing.m_layers.ResetToDefaults();
    }
    void TearDown() override
    {
        doc.DeleteContents();
        InstallLayerProfile(nullptr);
    }
    void Send(int id) { doc.OnCmdMsg(static_cast<UINT>(id), nullptr); }
    int Checked(int id)
    {
        CCmdUI ui(static_cast<UINT>(id));
        doc.OnCmdMsg(static_cast<UINT>(id), &ui);
        EXPECT_TRUE(ui.Enabled()) << id;
        return ui.Check();
    }
    BOOL Visible(int layer) const { return doc.m_drawing.m_layers.IsVisible(layer); }
    // Runs Setup > Layers...; the user picks the named layer in the list and acts on the dialog.
    void RunLayers(const char* pick, UINT clicked, int answer)
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLayerList));
            for (int i = 0; list && i < list->GetCount(); ++i) {
                CString text;
                list->GetText(i, text);
                if (text == pick)
                    drive.SelectItem(kLayerList, i);
            }
            if (clicked != 0)
                drive.Click(clicked);
            return answer;
        });
        Send(kTopLayerButton);
    }

    CLayerProfile profile;
    // The Layers button reaches the document through the tool table.
    struct ToolsInstalled {
        ToolsInstalled() { InstallDocumentTools(); }
    } tools;
    COrlaDoc doc;
    CTestFrame frame{doc};
    CScriptedAnswerer answers;
};

TEST_F(BoardLayers, TheSwitchesHideAndShowTheirLayersAndBothSidesFollowTheCopper)
{
    struct Case {
        int command;
        int layer;
    };
    for (const Case c : {Case{33425, kLayerBoardProfile}, Case{33426, kLayerSilkScreen}, Case{33427, kLayerPicture},
                         Case{33428, kLayerSchematic}, Case{33429, kLayerDrawing}}) {
        const BOOL before = Visible(c.layer);
        EXPECT_EQ(Checked(c.command), before ? 1 : 0) << c.command;
        Send(c.command);
        EXPECT_NE(Visible(c.layer), before) << c.command;
        EXPECT_EQ(Checked(c.command), before ? 0 : 1) << c.command;
        Send(c.command);
        EXPECT_EQ(Visible(c.layer), before) << c.command;
    }
    EXPECT_TRUE(doc.IsModified());

    // Both Sides is seen exactly while both copper sides are.
    doc.m_drawing.m_layers.SetCurrentById(kLayerDrawing);
    Send(33424);
    EXPECT_FALSE(Visible(kLayerComponentSide));
    EXPECT_FALSE(Visible(kLayerBothSides));
    Send(33423);
    EXPECT_FALSE(Visible(kLayerSolderSide));
    Send(33424);
    EXPECT_TRUE(Visible(kLayerComponentSide));
    EXPECT_FALSE(Visible(kLayerBothSides));
    Send(33423);
    EXPECT_TRUE(Visible(kLayerBothSides));
}

TEST_F(BoardLayers, ACurrentLayerTheEditionProtectsAndAMissingLayerStayAsTheyAre)
{
    profile.protectCurrentLayer = TRUE;
    doc.m_drawing.m_layers.SetCurrentById(kLayerBoardProfile);
    Send(33425);
    EXPECT_TRUE(Visible(kLayerBoardProfile));
    EXPECT_FALSE(doc.IsModified());
    // The print layer is no layer of a board drawing.
    Send(33845);
    EXPECT_FALSE(doc.IsModified());
}

// The board's Layers dialog has no "Current" box and shows each layer as it is: a current
// layer hidden by the layer box shows hidden, and OK with nothing touched changes nothing.
TEST_F(BoardLayers, SetupLayersShowsTheCurrentLayerAsItIsAndOKAloneChangesNothing)
{
    doc.m_drawing.m_layers.SetCurrentById(kLayerBoardProfile);
    Send(33425);   // the layer box hides Board Profile
    ASSERT_FALSE(Visible(kLayerBoardProfile));
    bool currentBoxShown = true, visibleTicked = true;
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            currentBoxShown = drive.IsVisible(kLayerCurrent) || drive.IsVisible(kLayerCurrentHeader);
            visibleTicked = drive.IsChecked(kLayerVisible);
            return IDOK;
        });
        Send(kTopLayerButton);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_FALSE(currentBoxShown);
    EXPECT_FALSE(visibleTicked);
    EXPECT_FALSE(Visible(kLayerBoardProfile));
    EXPECT_EQ(doc.CurrentLayer(), kLayerBoardProfile);
    EXPECT_FALSE(doc.m_drawing.m_layers.IsEditable(kLayerBoardProfile));
}

TEST_F(BoardLayers, ARemovedOrDeletedLayerAndItsShapesComeBackWithOneUndo)
{
    profile.layerScheme = 1;
    profile.boardLayers = FALSE;
    CLayerList& layers = doc.m_drawing.m_layers;
    layers.ResetToDefaults();
    const int first = layers.m_currentId;
    auto addOn = [&](const char* layerName) {
        const int layer = layers.FindIdByName(layerName);
        doc.m_drawing.AddShape(new CLine(CDPoint(0, 0), CDPoint(5, 5), &doc.m_drawVar.m_pen, &doc.m_drawVar.m_brush, layer));
        return layer;
    };
    auto shapeLayers = [&] {
        std::vector<int> ids;
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (const CShape* s = doc.m_drawing.m_shapes.GetNextShape(pos))
                ids.push_back(s->GetLayer());
        return ids;
    };
    addOn("Layer 1");
    const int second = addOn("Layer 2");
    const int third = addOn("Layer 3");
    const std::vector<int> before{first, second, third};
    ASSERT_EQ(shapeLayers(), before);

    answers.QueueAnswer(IDYES);   // "Any objects on the removed layer(s) will become part of the current layer."
    RunLayers("Layer 2", kLayerRemove, IDOK);
    EXPECT_FALSE(layers.Contains(second));
    // The moved shape keeps its place in the stacking order.
    EXPECT_EQ(shapeLayers(), (std::vector<int>{first, first, third}));
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditUndo();
    EXPECT_TRUE(layers.Contains(second));
    EXPECT_EQ(shapeLayers(), before);
    doc.OnEditRedo();
    EXPECT_FALSE(layers.Contains(second));
    EXPECT_EQ(shapeLayers(), (std::vector<int>{first, first, third}));
    doc.OnEditUndo();

    RunLayers("Layer 3", kLayerDelete, IDOK);
    EXPECT_FALSE(layers.Contains(third));
    EXPECT_EQ(shapeLayers(), (std::vector<int>{first, second}));
    EXPECT_EQ(layers.m_currentId, first);
    doc.OnEditUndo();
    EXPECT_TRUE(layers.Contains(third));
    EXPECT_EQ(shapeLayers(), before);
    EXPECT_STREQ(static_cast<const char*>(*layers.GetLayerName(third)), "Layer 3");
}

TEST_F(BoardLayers, TheViewSwitchesToggleTickAndSayWhetherTheDrawingChanged)
{
    struct Case {
        int command;
        int* value;
        int start;     // a stored value of 2 or more toggles back to 0 or 1
        int after;
        bool modifies;
    };
    CDrawDisplay& display = frame.m_display;
    const Case cases[] = {
        {33009, &doc.m_drawSet.m_gridVisible, 1, 0, false},
        {33009, &doc.m_drawSet.m_gridVisible, 0, 1, false},
        {33009, &doc.m_drawSet.m_gridVisible, 3, 0, false},
        {33703, &doc.m_drawSet.m_originVisible, 0, 1, true},
        {33703, &doc.m_drawSet.m_originVisible, 2, 1, true},
        {33445, &display.m_xRayMode, 0, 1, true},
        {33445, &display.m_xRayMode, 1, 0, true},
        // The two foreground sides pick one of the values, whatever was set before.
        {33443, &doc.m_drawVar.m_foregroundSide, 2, 1, true},
        {33442, &doc.m_drawVar.m_foregroundSide, 1, 2, true},
        {33442, &doc.m_drawVar.m_foregroundSide, 2, 2, true},
    };
    for (const Case& c : cases) {
        *c.value = c.start;
        doc.SetModifiedFlag(FALSE);
        Send(c.command);
        EXPECT_EQ(*c.value, c.after) << c.command << " from " << c.start;
        EXPECT_EQ(Checked(c.command), c.after == 1 || c.command == 33442 ? 1 : 0) << c.command;
        EXPECT_EQ(doc.IsModified() != FALSE, c.modifies) << c.command;
    }
    // Only one of the two sides is ticked.
    EXPECT_EQ(Checked(33443), 0);
}

TEST_F(BoardLayers, TheCurrentPrintLayerCannotBeHiddenWhereTheEditionProtectsIt)
{
    profile.layerScheme = 3;
    profile.boardLayers = FALSE;
    profile.printAndCutLayers = TRUE;
    doc.m_drawing.m_layers.ResetToDefaults();
    ASSERT_TRUE(doc.m_drawing.m_layers.Contains(kLayerGraphics));
    doc.m_drawing.m_layers.SetCurrentById(kLayerGraphics);
    profile.protectCurrentLayer = TRUE;
    CCmdUI graphics(33845);
    doc.OnCmdMsg(33845, &graphics);
    EXPECT_FALSE(graphics.Enabled());
    Send(33845);
    EXPECT_TRUE(Visible(kLayerGraphics));
    // Cut lines is not current, so it toggles.
    EXPECT_EQ(Checked(33846), Visible(kLayerCutLines) ? 1 : 0);
    profile.protectCurrentLayer = FALSE;
    EXPECT_EQ(Checked(33845), 1);
    Send(33845);
    EXPECT_FALSE(Visible(kLayerGraphics));
}

TEST_F(BoardLayers, SwitchingPcbMakeLayersOffHidesThemAndMovesTheDrawingLayerOffThem)
{
    profile.makeLayersAsDrawing = TRUE;
    CLayerList& layers = doc.m_drawing.m_layers;
    layers.SetMakeLayersState(1, 1);
    doc.m_drawVar.m_drawingLayer = kLayerMakeComponentSide;
    EXPECT_EQ(Checked(33451), 1);
    Send(33451);
    EXPECT_FALSE(profile.makeLayersAsDrawing);
    EXPECT_EQ(Checked(33451), 0);
    for (int id : {kLayerMakeSolderSide, kLayerMakeComponentSide}) {
        EXPECT_FALSE(layers.IsVisible(id)) << id;
        EXPECT_FALSE(layers.FindById(id)->m_editable) << id;
    }
    EXPECT_EQ(doc.m_drawVar.m_drawingLayer, kLayerSilkScreen);
    EXPECT_EQ(frame.m_endTool, 1);
    EXPECT_TRUE(doc.IsModified());
    // Back on, the layers stay as they are until the user shows them.
    Send(33451);
    EXPECT_TRUE(profile.makeLayersAsDrawing);
    EXPECT_FALSE(layers.IsVisible(kLayerMakeSolderSide));
}

} // namespace
