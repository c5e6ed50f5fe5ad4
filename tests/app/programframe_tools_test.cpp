// The real frame with a new drawing: Zoom by Factor, moving and resetting the coordinate
// origin, the radial lock's settings button, the polyline tools, the top information area as the
// drawing feeds it (its layer list, the selection's attributes, Lock Fill), and a hatch that
// Lock Fill keeps fixed to its moved shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dialogs/setup/zoommagdlg.h"
#include "dialogs/tools/toolids.h"
#include "dimensions/dim.h"
#include "dimensions/dimconst.h"
#include "document/tools/padtoolids.h"
#include "document/tools/transformids.h"
#include "document/core/cmdstateids.h"
#include "document/core/opentooldialog.h"
#include "document/settings/drawdisplay.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/drawing/layer.h"
#include "shell/commandids.h"
#include "shell/kvdialog.h"
#include "shell/layerdlg.h"
#include "shell/menucustomdlg.h"
#include "shell/unitsdlg.h"
#include "tests/app/programframe_fixture.h"
#include "text/text.h"
#include "view/viewids.h"

namespace {
constexpr UINT kCmdMoveOrigin = 33326;
constexpr UINT kCmdRelocateOrigin = 33876;
constexpr UINT kCmdResetOrigin = 33706;
constexpr UINT kQuestionRelocate = 1155;
constexpr UINT kQuestionReset = 1156;
constexpr UINT kOriginAtCorner = 1168;
constexpr int kPromptLocateOrigin = 376;
constexpr int kIdlePause = 400;   // ms: longer than the frame's idle update interval

class ProgramToolsTest : public ProgramFrameTest {
protected:
    std::vector<const CPolyCurve*> Polylines() const
    {
        std::vector<const CPolyCurve*> found;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (const auto* p = dynamic_cast<const CPolyCurve*>(doc->m_drawing.m_shapes.GetNextShape(pos)))
                found.push_back(p);
        return found;
    }
    CComboBox* LayerList() { return dynamic_cast<CComboBox*>(Frame().TopArea().Control(kTopLayerList)); }
};

TEST_F(ProgramToolsTest, ZoomByFactorRefusesFactorsOutsideItsLimitsAndZoomsAboutTheCentre)
{
    CScriptedAnswerer answers;
    const CDRect before = view->ViewRect();
    int reports = 0;
    {
        CModalDialogHook hook([&reports](CDialog& d) -> int {
            // The report of a refused factor.
            if (d.GetTemplateId() != kZoomMagTemplate) {
                ++reports;
                return IDOK;
            }
            CDialogDriver dlg(d);
            EXPECT_EQ(dlg.Text(kCtlZoomMagFactor), CString("2"));
            // Refused, each keeping the dialog open for another try.
            for (const char* bad : {"0.001", "101", "lots"}) {
                dlg.SetText(kCtlZoomMagFactor, bad);
                dlg.PressOK();
            }
            dlg.SetText(kCtlZoomMagFactor, "4");
            return IDOK;
        });
        Send(kCmdZoomMagnification);
    }
    EXPECT_EQ(reports, 3);
    const CDRect& after = view->ViewRect();
    EXPECT_NEAR(after.Width(), before.Width() / 4, before.Width() * 1e-6);
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 1e-6);
    EXPECT_NEAR((after.top + after.bottom) / 2, (before.top + before.bottom) / 2, 1e-6);
    EXPECT_DOUBLE_EQ(doc->m_zoomMagnification, 4.0);

    // A factor below 1 zooms out; the dialog offers the factor last chosen; Cancel zooms nothing.
    {
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver dlg(d);
            EXPECT_EQ(dlg.Text(kCtlZoomMagFactor), CString("4"));
            dlg.SetText(kCtlZoomMagFactor, "0.5");
            return IDOK;
        });
        Send(kCmdZoomMagnification);
    }
    EXPECT_NEAR(view->ViewRect().Width(), before.Width() / 2, before.Width() * 1e-6);
    {
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        Send(kCmdZoomMagnification);
    }
    EXPECT_NEAR(view->ViewRect().Width(), before.Width() / 2, before.Width() * 1e-6);
}

TEST_F(ProgramToolsTest, MoveOriginTakesAClickAsOneUndoableStepAndResetPutsItBack)
{
    CScriptedAnswerer answers;
    doc->SetModifiedFlag(FALSE);
    // Refused at the question: nothing changes and the tool is over.
    answers.QueueAnswer(IDNO);
    Send(kCmdMoveOrigin);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kQuestionRelocate});
    EXPECT_NE(doc->ToolState().curTool, static_cast<int>(kCmdMoveOrigin));

    answers.Clear();
    answers.QueueAnswer(IDYES);
    Send(kCmdMoveOrigin);
    EXPECT_EQ(doc->ToolState().curPrompt, kPromptLocateOrigin);
    EXPECT_EQ(doc->m_editState.rubberKind, 83);
    EXPECT_EQ(doc->m_drawSet.m_originVisible, 1);
    Type("30mm", "40mm");
    EXPECT_NEAR(doc->m_drawSet.m_origin.x, 30.0, 1e-9);
    EXPECT_NEAR(doc->m_drawSet.m_origin.y, 40.0, 1e-9);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(doc->ToolState().curTool, static_cast<int>(kCmdMoveOrigin));
    Send(ID_EDIT_UNDO);
    EXPECT_NEAR(doc->m_drawSet.m_origin.x, 0.0, 1e-9);
    Send(ID_EDIT_REDO);
    EXPECT_NEAR(doc->m_drawSet.m_origin.x, 30.0, 1e-9);

    // Relocate asks nothing; a click on the origin itself leaves the undo step as it was.
    answers.Clear();
    Send(ID_EDIT_UNDO);
    Send(kCmdRelocateOrigin);
    EXPECT_TRUE(answers.ShownIds().empty());
    EXPECT_EQ(doc->ToolState().curPrompt, kPromptLocateOrigin);
    ASSERT_TRUE(doc->CanRedo());
    Type("0mm", "0mm");
    EXPECT_TRUE(doc->CanRedo());
    EXPECT_NE(doc->ToolState().curTool, static_cast<int>(kCmdRelocateOrigin));

    // Reset asks, then puts the origin back; at the corner already it only says so.
    Send(ID_EDIT_REDO);
    answers.Clear();
    answers.QueueAnswer(IDYES);
    Send(kCmdResetOrigin);
    EXPECT_NEAR(doc->m_drawSet.m_origin.x, 0.0, 1e-9);
    EXPECT_NEAR(doc->m_drawSet.m_origin.y, 0.0, 1e-9);
    EXPECT_EQ(doc->m_drawSet.m_originVisible, 1);
    Send(kCmdResetOrigin);
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{kQuestionReset, kOriginAtCorner}));
    Send(ID_EDIT_UNDO);
    EXPECT_NEAR(doc->m_drawSet.m_origin.x, 30.0, 1e-9);
}

TEST_F(ProgramToolsTest, TheRadialLockButtonsSettingsSwitchTheLockOnBeforeTheDialog)
{
    doc->m_drawSet.m_radialLock = 0;
    CModalDialogHook hook([this](CDialog& d) -> int {
        EXPECT_EQ(d.GetTemplateId(), 18258u);
        EXPECT_EQ(doc->m_drawSet.m_radialLock, 1);
        return IDCANCEL;
    });
    Send(33137);
    EXPECT_EQ(hook.Calls(), 1);
    // Cancelled, the lock stays on.
    EXPECT_EQ(doc->m_drawSet.m_radialLock, 1);
}

// Hiding Radial Lock from the menus switches the lock off; Attach, still offered, stays on.
TEST_F(ProgramToolsTest, HidingRadialLockFromTheMenusSwitchesItOff)
{
    doc->m_drawSet.m_radialLock = 1;
    doc->m_drawSet.m_attach.m_attachOn = 1;
    CModalDialogHook hook([](CDialog& d) -> int {
        auto* menus = dynamic_cast<CKVMenuDlg*>(&d);
        EXPECT_NE(menus, nullptr);
        if (menus == nullptr) return IDCANCEL;
        menus->Hidden.push_back(static_cast<WORD>(kCmdRadialLock));
        d.EndDialog(IDOK);
        return IDOK;
    });
    Send(kCmdCustomiseMenu);
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_FALSE(Frame().MapCommandId(kCmdRadialLock));
    EXPECT_EQ(doc->m_drawSet.m_radialLock, 0);
    EXPECT_EQ(doc->m_drawSet.m_attach.m_attachOn, 1);
}

// A drawing that shows its coordinates along the grid's axes says so in both information areas,
// and its typed entry cycles through the two axial forms only.
TEST_F(ProgramToolsTest, AxialCoordinatesRelabelTheAreasAndDropThePolarEntry)
{
    CTopArea& top = Frame().TopArea();
    top.EntryFlags[kEntryPol] = 1;
    doc->m_drawSet.m_coordKind = 1;
    Send(kTopEntryType);
    EXPECT_EQ(Frame().BottomArea().AxialMode, 1);
    EXPECT_FALSE(top.IsEntryTypeAllowed(kEntryPol));
    for (int press = 0; press < 4; ++press) {
        Send(kTopEntryType);
        EXPECT_NE(top.GetEntryType(), kEntryPol);
    }
    doc->m_drawSet.m_coordKind = 0;
    Send(kTopEntryType);
    EXPECT_EQ(Frame().BottomArea().AxialMode, 0);
    EXPECT_TRUE(top.IsEntryTypeAllowed(kEntryPol));
}

// New drawing units measure again the dimensions that follow them; a typed text stays.
TEST_F(ProgramToolsTest, NewDrawingUnitsRemeasureTheDimensionsThatFollowThem)
{
    const auto add = [this](const char* typed) {
        auto* dim = new CDim(kDimParallel, CDPoint(0, 0), CDPoint(25.4, 0), CDPoint(6, 5), doc->m_drawVar.m_pen,
                             CShapeBrush(), doc->CurrentLayer());
        dim->m_autoMeasure = 1;
        dim->m_autoUnits = 1;
        dim->Recalc();
        if (typed != nullptr) dim->SetText(typed);
        doc->AddNewShape(dim, 0);
        return dim;
    };
    const CDim* follows = add(nullptr);
    const CDim* typed = add("about an inch");
    ASSERT_EQ(CString(follows->GetText().m_string), CString("25.4"));
    bool chose = false;
    CModalDialogHook hook([&chose](CDialog& d) -> int {
        auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(kUnitsLengthUnit));
        for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
            CString name;
            list->GetLBText(i, name);
            if (name == CString("Inches")) chose = CDialogDriver(d).SelectItem(kUnitsLengthUnit, i) != FALSE;
        }
        return IDOK;
    });
    Send(kUnitsCommand);
    ASSERT_TRUE(chose);
    EXPECT_EQ(CString(follows->GetText().m_string).Left(1), CString("1"));
    EXPECT_EQ(CString(typed->GetText().m_string), CString("about an inch"));
}

TEST_F(ProgramToolsTest, APadToolShowsItsPadAndATrackToolItsWidthInTheDrawingsUnits)
{
    CScriptedAnswerer answers;
    CModalDialogHook settings([](CDialog&) { return IDCANCEL; });
    CTopArea& top = Frame().TopArea();
    CPad& pad = doc->m_drawVar.m_pads[0];
    pad.m_sizeName = "Medium";
    pad.m_sizeX = 2.54;
    pad.m_holeDiameter = 1.27;
    pad.m_drilled = 1;
    Send(kToolPadRound);
    EXPECT_EQ(top.GetContext(), kContextPadTool);
    const CString text = top.GetPadText();
    EXPECT_EQ(text.Left(8), CString("Medium: "));
    EXPECT_NE(text.Find(Formatted(2.54).c_str()), -1) << text.c_str();
    // The board edition's units keep pad holes in millimetres.
    CString hole;
    if (doc->m_drawSet.m_units.GetPadHoleAlwaysMm())
        doc->m_drawSet.m_units.FormatMmOrInch(1.27, TRUE, hole);
    else
        hole = Formatted(1.27);
    EXPECT_NE(text.Find((CString("Hole: ") + hole).c_str()), -1) << text.c_str();
    EXPECT_LT(top.PlacedRect(kTopPadSize).left, top.PlacedRect(kTopPadSize).right);

    doc->m_drawVar.m_trackWidth = 1.905;
    Send(kToolLinearTrack);
    EXPECT_EQ(top.GetContext(), kContextTrackTool);
    EXPECT_EQ(top.GetTrackText(), Formatted(1.905));
}

// The selection's top area shows only what holds for it: pads alone grey Line and Fill, the
// layer list offers only the layers that take pads, the change buttons that do not apply are
// greyed and all of them stay inside a bar 1024 pixels wide; shapes on two layers show no layer.
TEST_F(ProgramToolsTest, TheSelectionsTopAreaShowsWhatHoldsForIt)
{
    CScriptedAnswerer answers;
    CModalDialogHook settings([](CDialog&) { return IDCANCEL; });
    CTopArea& top = Frame().TopArea();
    Frame().MoveWindow(RECT{0, 0, 1024, 740});
    Send(kToolPadRound);
    Type("10mm", "20mm");
    Type("30mm", "20mm");
    Send(kCmdSelectObjects);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    top.Invalidate();
    ProcessEvents(kIdlePause);
    ASSERT_TRUE(top.InSelectionMode());
    for (UINT id : {kTopLineButton, kTopLineColourButton, kTopFillButton, kTopFillColourButton})
        EXPECT_FALSE(top.Control(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(top.Control(kTopLayerButton)->IsWindowEnabled());
    CComboBox* list = LayerList();
    ASSERT_GE(list->GetCount(), 1);
    for (int i = 0; i < list->GetCount(); ++i) {
        const CLayer* layer = doc->m_drawing.m_layers.FindById(static_cast<int>(list->GetItemData(i)));
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->IsKindCompatible(kLayerRequestPad)) << layer->m_name.c_str();
    }
    CRect bar;
    top.GetClientRect(&bar);
    const auto placed = [&](UINT id) {
        const RECT r = top.PlacedRect(id);
        return r.left < r.right;
    };
    ASSERT_TRUE(placed(kTopChangePads));
    EXPECT_TRUE(top.Control(kTopChangePads)->IsWindowEnabled());
    ASSERT_TRUE(placed(kTopChangeTracks));
    EXPECT_FALSE(top.Control(kTopChangeTracks)->IsWindowEnabled());
    for (UINT id : {kTopChangeLayer, kTopChangeLine, kTopChangeFill, kTopChangeDrawing, kTopChangeText, kTopChangeDim,
                    kTopChangePads, kTopChangeTracks, kTopAdvanced})
        if (placed(id)) {
            EXPECT_LE(top.PlacedRect(id).right, bar.right) << id;
        }
    EXPECT_TRUE(SaveWindowImage(top, OSTRELA_TEST_OUTPUT "/top_area_pads.png"));

    // A line on Silk screen beside the pads: no one layer to show.
    doc->AddNewShapeOnLayer(new CLine(CDPoint(10, 40), CDPoint(60, 40), &doc->m_drawVar.m_pen,
                                      &doc->m_drawVar.m_brush, kLayerSilkScreen),
                            0, kLayerSilkScreen);
    Send(cmdstate::kSelectAll);
    top.Invalidate();
    ProcessEvents(kIdlePause);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_TRUE(top.Control(kTopLineButton)->IsWindowEnabled());
}

// A board text stands on a copper side: the selection's layer box shows that side and offers
// both, as it does for a track.
TEST_F(ProgramToolsTest, ABoardTextShowsItsSideAndIsOfferedBothSides)
{
    CScriptedAnswerer answers;
    CModalDialogHook settings([](CDialog&) { return IDCANCEL; });
    auto* text = new CText;
    text->m_string = "GND";
    text->m_insertion = CDPoint(20, 20);
    text->m_style.EditStyle().m_height = 5.0;
    text->SetLayer(kLayerSolderSide, nullptr);
    text->Recalc();
    doc->AddNewShapeOnLayer(text, 0, kLayerSolderSide);
    Send(kCmdSelectObjects);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    CTopArea& top = Frame().TopArea();
    top.Invalidate();
    ProcessEvents(kIdlePause);
    CComboBox* list = LayerList();
    std::vector<int> offered;
    for (int i = 0; i < list->GetCount(); ++i)
        offered.push_back(static_cast<int>(list->GetItemData(i)));
    for (int side : {kLayerSolderSide, kLayerComponentSide})
        EXPECT_NE(std::find(offered.begin(), offered.end(), side), offered.end()) << side;
    ASSERT_GE(list->GetCurSel(), 0);
    EXPECT_EQ(static_cast<int>(list->GetItemData(list->GetCurSel())), kLayerSolderSide);
    EXPECT_EQ(top.GetLayerText(), doc->m_drawing.m_layers.FindById(kLayerSolderSide)->m_name);
}

// Setup > Layers... with a line selected chooses a layer for it: the chooser offers the layers
// that take a line and starts on the line's own; OK on it changes nothing and offers nothing to
// apply.
TEST_F(ProgramToolsTest, TheLayerChooserStartsOnTheSelectionsLayer)
{
    CScriptedAnswerer answers;
    doc->AddNewShapeOnLayer(new CLine(CDPoint(10, 40), CDPoint(60, 40), &doc->m_drawVar.m_pen,
                                      &doc->m_drawVar.m_brush, kLayerSilkScreen),
                            0, kLayerSilkScreen);
    Send(kCmdSelectObjects);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    CString highlighted;
    std::vector<int> offered;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLayerList));
            if (list == nullptr) return IDCANCEL;
            if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), highlighted);
            for (int i = 0; i < list->GetCount(); ++i) {
                CString name;
                list->GetText(i, name);
                offered.push_back(doc->m_drawing.m_layers.FindIdByName(name));
            }
            return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL;
        });
        Send(kTopLayerButton);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_EQ(highlighted, CString("Silk screen"));
    for (int id : offered)
        EXPECT_TRUE(doc->m_drawing.m_layers.FindById(id)->IsKindCompatible(kLayerRequestDrawing)) << id;
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->GetLayer(), kLayerSilkScreen);
    ProcessEvents(kIdlePause);
    EXPECT_FALSE(Frame().IsCommandAvailable(kTopApply));
}

// The board edition leaves the polylines and the rectangle out of its menus; the drawing edition
// offers them.
class DrawingEditionTest : public ProgramToolsTest {
protected:
    void SetUp() override
    {
        app = std::make_unique<ProgramApp>(kEditionPlenara);
        app->SetCommandLine(std::vector<CString>{});
        ASSERT_TRUE(app->InitInstance());
        ProcessEvents();
        doc = app->Drawing();
        view = app->View();
        ASSERT_NE(doc, nullptr);
        doc->m_drawSet.m_gridLock = doc->m_drawSet.m_stepLock = 0;
    }
};

TEST_F(DrawingEditionTest, APolylineIsOnePolyCurveThatTheClosedToolCloses)
{
    CScriptedAnswerer answers;
    static const char* const kPoints[][2] = {
        {"10mm", "10mm"}, {"50mm", "10mm"}, {"50mm", "40mm"}, {"30mm", "50mm"}, {"10mm", "40mm"}};
    const struct {
        UINT tool;
        bool closed;
    } cases[] = {{kToolPolylineClosed, true}, {kToolPolylineOpen, false}};
    for (const auto& c : cases) {
        doc->m_drawing.m_shapes.DeleteAll();
        ASSERT_TRUE(Frame().IsCommandAvailable(static_cast<int>(c.tool))) << c.tool;
        Send(c.tool);
        // Five clicks, then the cancel event ends the chain.
        for (const char* const* p : {kPoints[0], kPoints[1], kPoints[2], kPoints[3], kPoints[4]})
            Type(p[0], p[1]);
        Send(kCmdViewCancel);
        const auto polylines = Polylines();
        ASSERT_EQ(polylines.size(), 1u) << c.tool;
        EXPECT_TRUE(Lines().empty()) << c.tool;
        EXPECT_EQ(polylines[0]->IsClosed() != FALSE, c.closed) << c.tool;
        CDRect extent;
        polylines[0]->GetExtent(&extent);
        EXPECT_NEAR(extent.left, 10.0, 1e-6);
        EXPECT_NEAR(extent.right, 50.0, 1e-6);
        EXPECT_NEAR(extent.top, 50.0, 1e-6);
        EXPECT_EQ(polylines[0]->GetNodeCount(), c.closed ? 6 : 5) << c.tool;
        EXPECT_EQ(polylines[0]->GetLayer(), doc->CurrentLayer());
    }
}

TEST_F(ProgramToolsTest, ALayerChosenInTheTopAreaTakesTheNextShapes)
{
    CScriptedAnswerer answers;
    CComboBox* list = LayerList();
    ASSERT_NE(list, nullptr);
    // The board edition shows the layers while a tool runs.
    Send(kToolSingleLineMenu);
    ASSERT_GE(list->GetCount(), 2);
    CString shown;
    list->GetLBText(list->GetCurSel(), shown);
    EXPECT_EQ(shown, *doc->m_drawing.m_layers.GetCurrentLayerName());
    int other = list->GetCurSel() == 0 ? 1 : 0;
    const int otherId = static_cast<int>(list->GetItemData(other));
    CDialogDriver area(Frame().TopArea());
    ASSERT_TRUE(area.SelectItem(kTopLayerList, other));
    EXPECT_EQ(doc->CurrentLayer(), otherId);
    // Cancelling a half-typed entry empties the fields; with the keys in the top area the tool
    // goes on.
    Frame().TopArea().Control(kTopEntryFirst)->SetWindowText("12");
    Frame().TopArea().Control(kTopEntryFirst)->SetFocus();
    Send(33085);
    EXPECT_EQ(Frame().TopArea().EntryText(0), CString(""));
    EXPECT_EQ(doc->ToolState().curTool, static_cast<int>(kToolSingleLineMenu));
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->GetLayer(), otherId);
    EXPECT_EQ(Frame().TopArea().GetLayerText(), doc->m_drawing.m_layers.FindById(otherId)->m_name);
}

TEST_F(DrawingEditionTest, TheSelectionShowsItsAttributesAndLockFillFollowsItsSwitch)
{
    CScriptedAnswerer answers;
    doc->m_drawVar.m_drawingPen.SetPlainColour(RGB(200, 0, 0));
    doc->m_drawVar.m_drawingBrush.SetSolidColour(RGB(0, 0, 220));
    Send(kToolRectangle);
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    CTopArea& top = Frame().TopArea();
    EXPECT_FALSE(top.InSelectionMode());
    EXPECT_EQ(top.LineSwatch()->GetColour(), RGB(200, 0, 0));
    doc->m_drawVar.m_drawingPen.SetPlainColour(RGB(0, 0, 0));
    doc->m_drawVar.m_drawingBrush.SetNone();
    Send(kCmdSelectObjects);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    EXPECT_TRUE(top.InSelectionMode());
    EXPECT_EQ(top.LineSwatch()->GetColour(), RGB(200, 0, 0));
    EXPECT_EQ(top.FillSwatch()->GetColour(), RGB(0, 0, 220));

    // Apply shows, with its caption, once a change to the selection gives it something to take
    // again.
    const auto applyShown = [&] {
        top.Invalidate();
        ProcessEvents(kIdlePause);
        const RECT apply = top.PlacedRect(kTopApply);
        return apply.left < apply.right && top.Control(kTopApply)->IsWindowVisible();
    };
    EXPECT_FALSE(applyShown());
    {
        CModalDialogHook colour([](CDialog& dialog) {
            if (auto* chooser = dynamic_cast<CColorDialog*>(&dialog)) chooser->SetResult(RGB(0, 150, 0));
            return IDOK;
        });
        Send(kTopFillColourButton);
    }
    EXPECT_EQ(top.FillSwatch()->GetColour(), RGB(0, 150, 0));
    EXPECT_TRUE(applyShown());
    EXPECT_EQ(top.Control(kTopApply)->GetWindowText(), CString("Apply"));
    EXPECT_TRUE(SaveWindowImage(top, OSTRELA_TEST_OUTPUT "/top_area_apply.png"));

    auto* box = dynamic_cast<CButton*>(top.Control(kTopLockFill));
    ASSERT_NE(box, nullptr);
    for (UINT id : {33581u, 33818u}) {
        const int before = doc->m_drawVar.m_lockFill;
        Send(id);
        EXPECT_NE(doc->m_drawVar.m_lockFill, before) << id;
        EXPECT_EQ(box->GetCheck() == BST_CHECKED, doc->m_drawVar.m_lockFill != 0) << id;
    }

    // Without the selection the attributes of new shapes show again, once the program is idle.
    doc->ClearSelection();
    ProcessEvents(kIdlePause);
    EXPECT_FALSE(top.InSelectionMode());
    EXPECT_EQ(top.LineSwatch()->GetColour(), RGB(0, 0, 0));
}

TEST_F(DrawingEditionTest, WithLockFillOnAMovedHatchMovesWithItsShape)
{
    CScriptedAnswerer answers;
    CModalDialogHook settings([](CDialog&) { return IDOK; });
    doc->m_drawVar.m_drawingBrush.SetHatch();
    Send(kToolRectangle);
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    const auto hatchOrigin = [this] {
        CDPoint origin;
        POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition();
        const CShape* shape = pos ? doc->m_drawing.m_shapes.GetNextShape(pos) : nullptr;
        EXPECT_TRUE(shape != nullptr && shape->GetBrush().GetFillOrigin(&origin));
        return origin;
    };
    const struct {
        int lock;
        double dx, dy;
    } cases[] = {{1, 10.0, 5.0}, {0, 0.0, 0.0}};
    for (const auto& c : cases) {
        Send(kCmdSelectObjects);
        Send(cmdstate::kSelectAll);
        if (doc->m_drawVar.m_lockFill != c.lock)
            Send(33818);
        ASSERT_EQ(doc->m_drawVar.m_lockFill, c.lock);
        const CDPoint before = hatchOrigin();
        CDRect from, to;
        doc->m_drawing.m_shapes.GetExtent(&from);
        Send(kToolMoveCopy);
        Type("0mm", "0mm");
        Type("10mm", "5mm");
        const CDPoint after = hatchOrigin();
        doc->m_drawing.m_shapes.GetExtent(&to);
        EXPECT_NEAR(to.left - from.left, 10.0, 1e-6) << c.lock;
        EXPECT_NEAR(after.x - before.x, c.dx, 1e-6) << c.lock;
        EXPECT_NEAR(after.y - before.y, c.dy, 1e-6) << c.lock;
    }
}

}  // namespace

namespace {
// Apply takes the attribute changes made to the selection shown again; a selection shown afresh
// (a track alone, or the same shapes picked again) has nothing to take until it is changed.
TEST_F(DrawingEditionTest, ApplyOffersOnlyTheChangesOfTheSelectionShown)
{
    CScriptedAnswerer answers;
    CTopArea& top = Frame().TopArea();
    const auto applyShown = [&] {
        top.Invalidate();
        ProcessEvents(kIdlePause);
        const RECT apply = top.PlacedRect(kTopApply);
        return apply.left < apply.right && top.Control(kTopApply)->IsWindowVisible();
    };
    Send(kToolRectangle);
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    Send(kCmdSelectObjects);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    EXPECT_FALSE(applyShown());
    {
        CModalDialogHook colour([](CDialog& dialog) {
            if (auto* chooser = dynamic_cast<CColorDialog*>(&dialog)) chooser->SetResult(RGB(0, 150, 0));
            return IDOK;
        });
        Send(kTopFillColourButton);
    }
    EXPECT_TRUE(applyShown());
    doc->ClearSelection();
    ProcessEvents(kIdlePause);
    Send(cmdstate::kSelectAll);
    ASSERT_TRUE(doc->m_editState.frameShown);
    EXPECT_FALSE(applyShown());
    EXPECT_FALSE(Frame().IsCommandAvailable(kTopApply));
}
}  // namespace

namespace {
// A typed point beyond the coordinate range is refused with the range message, and the field
// that took it there keeps its text for correcting; ten kilometres is still a point.
TEST_F(ProgramToolsTest, TypedCoordinatesBeyondTheRangeAreRefused)
{
    constexpr UINT kOutsideRangeText = 18015;
    CScriptedAnswerer answers;
    Send(kToolSingleLineMenu);
    Type("999999999999in", "0mm");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kOutsideRangeText});
    EXPECT_EQ(Frame().TopArea().EntryText(0), CString("999999999999in"));
    answers.Clear();
    Type("0mm", "-20000000mm");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kOutsideRangeText});
    EXPECT_EQ(Frame().TopArea().EntryText(1), CString("-20000000mm"));
    answers.Clear();
    Type("9999000mm", "0mm");
    Type("0mm", "0mm");
    EXPECT_TRUE(answers.ShownIds().empty());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NEAR(Lines()[0]->Start().x, 9999000.0 + doc->m_drawSet.m_origin.x, 1e-6);
}
}  // namespace

namespace {

// A tool dialog kept on screen stands by the frame: moving the frame takes it along by as much.
TEST_F(ProgramToolsTest, AToolDialogOnScreenFollowsTheFrameWhenTheFrameMoves)
{
    doc->Display()->m_modalDialogs = 0;   // "Permanently on screen"
    Frame().ShowWindow(SW_SHOWNORMAL);
    Frame().MoveWindow(RECT{20, 20, 900, 700});
    ProcessEvents();
    Send(kToolSingleLineMenu);
    Send(kSettingsLine);
    ProcessEvents();
    CKVDialog* dlg = COpenToolDialog::Dialog();
    ASSERT_NE(dlg, nullptr);
    RECT frameBefore{}, before{};
    Frame().GetWindowRect(&frameBefore);
    dlg->GetWindowRect(&before);
    for (const POINT by : {POINT{40, 30}, POINT{-25, 10}}) {
        RECT framePlace{};
        Frame().GetWindowRect(&framePlace);
        Frame().MoveWindow(RECT{framePlace.left + by.x, framePlace.top + by.y, framePlace.right + by.x,
                                framePlace.bottom + by.y});
        ProcessEvents();
    }
    RECT frameAfter{}, after{};
    Frame().GetWindowRect(&frameAfter);
    dlg->GetWindowRect(&after);
    if (frameAfter.left == frameBefore.left)
        GTEST_SKIP() << "the window system keeps the frame where it is";
    EXPECT_EQ(after.left - before.left, frameAfter.left - frameBefore.left);
    EXPECT_EQ(after.top - before.top, frameAfter.top - frameBefore.top);
    COpenToolDialog::Close();
}

} // namespace
