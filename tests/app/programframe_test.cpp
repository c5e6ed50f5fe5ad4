// The program's own main frame with real drawings: what a user meets first. Coordinates
// typed into the top area place points, the pointer's position shows in the bottom area, the
// tool boxes and menus show the switches that are on, the recent files are offered, and the
// factory reset and the menu restore go through the drawing's warning and settings lock. Fonts
// designed in the Font Grid serve texts, and fonts an opened drawing misses are marked in the
// font lists.
#include <gtest/gtest.h>

#include "tests/app/programframe_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <fstream>
#include <memory>

#include "app/drawingclasses.h"
#include "app/fontcommands.h"
#include "app/programframe.h"
#include "dialogs/text/fontdlgids.h"
#include "dialogs/text/textdialogs.h"
#include "dialogs/text/textdlg.h"
#include "dialogs/text/textdlgids.h"
#include "document/core/cmdstateids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/testoutput.h"
#include "text/char.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textenvironment.h"
#include "view/viewids.h"
#include "dialogs/tools/toolids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawingframerecords.h"
#include "document/settings/globalobjects.h"
#include "document/settings/settingsids.h"
#include "foundation/sheetkind.h"
#include "document/tools/clipids.h"
#include "document/tools/documenttools.h"
#include "platform/base/messageservice.h"
#include "platform/base/registrystore.h"
#include "platform/ui/cmdtarget.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/menu.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "shell/commandids.h"
#include "shell/internationaldlg.h"
#include "shell/layerdlg.h"
#include "shell/orlaapp.h"
#include "tests/shell/scratchfolder.h"
#include "view/orlaview.h"
#include "dialogs/tools/vectorisebitmapdlg.h"   // vectorising
#include "shapes/bitmaps/osbitmap.h"   // vectorising
#include "foundation/dsize.h"   // vectorising
#include <QPainter>   // vectorising
#include "dialogs/formats/bitmapimpdlg.h"   // picture import
#include "platform/ui/commondialogs.h"   // picture import
#include <cmath>   // picture import
#include <fstream>   // picture import
#include <cstring>   // picture import
#include "dialogs/formats/bitmapexportdlg.h"   // picture import
#include "platform/ui/clipboard.h"   // picture import
#include "shapes/bitmaps/dibtobitmap.h"   // picture import
#include "platform/image/kvimage.h"   // picture import
#include "dialogs/tools/bitmapbwdlg.h"   // picture import
#include "dialogs/properties/bitmappreviewdlg.h"   // picture colours
#include "dialogs/properties/bitmapreducecoloursdlg.h"   // picture colours
#include "dialogs/properties/editosbitmapdlg.h"   // picture colours
#include "dialogs/tools/bitmapresdlg.h"   // picture colours
#include "foundation/geomconst.h"   // picture colours
#include "dialogs/tools/contourdlg.h"   // picture colours
#include "shapes/compound/path.h"   // picture colours
#include <functional>   // size, align and space evenly
#include "dialogs/tools/aligndlg.h"   // size, align and space evenly
#include "dialogs/tools/transformdlg.h"   // size, align and space evenly
#include "document/tools/alignids.h"   // size, align and space evenly
#include "document/tools/transformids.h"   // size, align and space evenly
#include "dialogs/setup/ghostdlg.h"   // picture colours
#include "document/tools/doctoolcontext.h"
#include "dialogs/devices/devicedlgids.h"   // device catalogue
#include "dialogs/devices/odevsdlg.h"   // device catalogue
#include "dialogs/devices/odinsdlg.h"   // device catalogue
#include "output/odevices.h"   // device catalogue

namespace {

// The ids a user reaches through the menus.
constexpr UINT kPcbLayersBoxItem = 33430;
constexpr UINT kSetupLayersItem = 33808;
constexpr UINT kFirstRecentFileItem = 57616;
// The messages the user sees.
constexpr UINT kBadCoordinatesText = 1032;
constexpr UINT kSelectToolFirstText = 1033;
constexpr UINT kFactoryWarningText = 20218;
constexpr UINT kRestoreMenuQuestionText = 1099;
constexpr int kNoDrawingAreaText = 20034;

} // namespace

TEST_F(ProgramFrameTest, TypedCoordinatesPlaceTheToolsPoints)
{
    CScriptedAnswerer answers;
    // Without a tool nothing takes the point.
    ASSERT_TRUE(Frame().IsCommandAvailable(kToolSingleLineMenu));
    Type("10mm", "20mm");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kSelectToolFirstText});

    Send(kToolSingleLineMenu);
    answers.Clear();
    // A field that cannot be read is reported and keeps its text for correcting.
    Type("ten", "20mm");
    Type("10mm", "twenty");
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{kBadCoordinatesText, kBadCoordinatesText}));
    EXPECT_EQ(Frame().TopArea().EntryText(1), CString("twenty"));

    // Absolute, then relative to the last point; each point empties the fields.
    Type("10mm", "20mm");
    EXPECT_EQ(Frame().TopArea().EntryText(0), CString(""));
    // The entry-type button cycles Abs, Rel, Pol.
    Send(kTopEntryType);
    ASSERT_EQ(Frame().TopArea().GetEntryType(), kEntryRel);
    Type("30mm", "-5mm");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->Start().x, 10.0, 1e-9);
    EXPECT_NEAR(lines[0]->Start().y, 20.0, 1e-9);
    EXPECT_NEAR(lines[0]->End().x, 40.0, 1e-9);
    EXPECT_NEAR(lines[0]->End().y, 15.0, 1e-9);
    EXPECT_EQ(answers.ShownIds().size(), 2u);

    // The Drawing Aids box's undo button turns into Redo once the line is undone.
    const CKVTools& aids = Frame().Box(kToolBoxDrawingAids);
    const auto holds = [&aids](int command) {
        for (int i = 0; i < aids.GetButtonCount(); ++i)
            if (aids.GetButton(i).command == command) return true;
        return false;
    };
    EXPECT_TRUE(holds(ID_EDIT_UNDO));
    Send(ID_EDIT_UNDO);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(holds(ID_EDIT_REDO));
    EXPECT_FALSE(holds(ID_EDIT_UNDO));
}

TEST_F(ProgramFrameTest, EscapeEndsTheLineInTheMiddleSoTheNextPointDrawsNothing)
{
    CScriptedAnswerer answers;
    Send(kToolSingleLineMenu);
    Type("10mm", "20mm");
    ASSERT_GT(doc->ToolState().step, 0);
    // The Escape key's command.
    Send(33103);
    EXPECT_EQ(doc->ToolState().step, 0);
    EXPECT_EQ(doc->m_editState.rubberKind, 0);
    Type("30mm", "-5mm");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kSelectToolFirstText});
}

TEST_F(ProgramFrameTest, ZoomAreaShowsTheBoxBetweenTwoCornersAndWaitsForTheNext)
{
    ASSERT_TRUE(MenuEnabled(kCmdZoomIn));
    Send(kCmdZoomIn);
    EXPECT_EQ(doc->ToolState().curPrompt, 292);
    Type("10mm", "20mm");
    EXPECT_EQ(doc->ToolState().curPrompt, 293);
    EXPECT_EQ(doc->m_editState.rubberKind, 5);
    Type("50mm", "40mm");
    // The box, with the zoom margin, is what the view now shows; the tool asks for a new box.
    const CDRect& shown = view->ViewRect();
    EXPECT_LE(shown.left, 10.0);
    EXPECT_GE(shown.right, 50.0);
    EXPECT_LE(shown.bottom, 20.0);
    EXPECT_GE(shown.top, 40.0);
    EXPECT_LT(shown.Width(), 80.0);
    EXPECT_EQ(doc->ToolState().curPrompt, 292);
    EXPECT_EQ(doc->ToolState().curTool, static_cast<int>(kCmdZoomIn));
}

TEST_F(ProgramFrameTest, TheMenuTicksOfAttachAndRadialLockFollowTheirSwitches)
{
    for (const UINT command : {kCmdAttach, kCmdRadialLock}) {
        const int before = MenuCheck(command);
        Send(command);
        EXPECT_EQ(MenuCheck(command), before ? 0 : 1) << command;
        EXPECT_TRUE(MenuEnabled(command)) << command;
        Send(command);
        EXPECT_EQ(MenuCheck(command), before) << command;
    }
}

TEST_F(ProgramFrameTest, CutAndCopyWaitForASelection)
{
    EXPECT_FALSE(MenuEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_CUT));
    Send(kToolSingleLineMenu);
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    ASSERT_EQ(Lines().size(), 1u);
    Send(cmdstate::kSelectAll);
    EXPECT_TRUE(MenuEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(MenuEnabled(ID_EDIT_CUT));
}

TEST_F(ProgramFrameTest, ThePointerShowsInTheBottomAreaAndThePlacedLineFollowsIt)
{
    Send(kToolSingleLineMenu);
    Type("10mm", "20mm");
    CDPoint pointer(40.0, 60.0);
    doc->OnMouseMoveSnap(pointer, view->ViewRect(), &view->ScreenContext(), 1);

    const CBotArea& bottom = Frame().BottomArea();
    EXPECT_EQ(bottom.ValueText(kPaneAbsolute, 0), Formatted(40.0));
    EXPECT_EQ(bottom.ValueText(kPaneAbsolute, 1), Formatted(60.0));
    EXPECT_EQ(bottom.ValueText(kPaneRelative, 0), Formatted(30.0));
    EXPECT_EQ(bottom.ValueText(kPaneRelative, 1), Formatted(40.0));
    EXPECT_EQ(bottom.ValueText(kPaneDistance, 0), Formatted(50.0));
    // The angle is written in degrees, as the user's angle units say.
    CString angle;
    doc->m_drawSet.m_units.FormatDirection(53.13010235415598, angle);
    EXPECT_EQ(bottom.ValueText(kPaneAngle, 0), angle);

    // The band is the line being placed, from the first point to the pointer.
    const auto* ghost = dynamic_cast<const CLine*>(view->RubberBandGhost());
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR(ghost->Start().x, 10.0, 1e-9);
    EXPECT_NEAR(ghost->End().x, 40.0, 1e-9);
    EXPECT_NEAR(ghost->End().y, 60.0, 1e-9);

    // Closing the drawing leaves no values written in its units.
    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    doc = nullptr;
    ProcessEvents();
    EXPECT_EQ(Frame().BottomArea().ValueText(kPaneAbsolute, 0), CString(""));
}

// Return closes a dialog on its press; its release then reaches the view with no press of its
// own. The next move of the mouse must still be taken where the mouse is: taken at a stale point
// outside the view, its snap failed and switched step lock off by itself.
TEST_F(ProgramFrameTest, AStrayReleaseOfReturnLeavesTheNextMoveWhereTheMouseIs)
{
    Send(kToolSingleLineMenu);
    doc->m_drawSet.m_gridLock = 0;
    doc->m_drawSet.m_stepLock = 1;
    POINT pointer{60, 50};
    view->ClientToScreen(&pointer);
    SetCursorPos(pointer.x, pointer.y);
    view->OnKeyUp(VK_RETURN, 1, 0);

    const POINT moved{120, 90};
    view->OnMouseMove(0, CPoint(moved));
    CDPoint expected;
    view->DeviceToDrawing(moved, &expected);
    EXPECT_DOUBLE_EQ(view->CursorPoint().x, expected.x);
    EXPECT_DOUBLE_EQ(view->CursorPoint().y, expected.y);
    EXPECT_EQ(doc->m_drawSet.m_stepLock, 1);
}

// Select All on a drawing: the order commands are offered only where they would change the
// order, and their answers follow each change of the selection and of the drawing.
TEST_F(ProgramFrameTest, AfterSelectAllTheOrderCommandsFollowTheSelectionAndTheDrawing)
{
    std::vector<CLine*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(new CLine(CDPoint(10.0 * i, 0.0), CDPoint(10.0 * i + 5.0, 5.0), &doc->m_drawVar.m_pen,
                                  &doc->m_drawVar.m_brush, doc->CurrentLayer()));
        doc->AddNewShape(lines.back(), 0);
    }
    Send(cmdstate::kSelectAll);
    ProcessEvents();
    EXPECT_EQ(doc->Selection().GetCount(), 3);
    // With no tool running before, Select All ends in Select Objects, whose frame shows the
    // selection.
    EXPECT_EQ(doc->ToolState().curTool, static_cast<int>(kCmdSelectObjects));
    EXPECT_TRUE(doc->m_editState.frameShown);
    // Everything selected: no order would change.
    for (UINT id : {cmdstate::kBringForwardOne, cmdstate::kPutBackOne, cmdstate::kBringToFront, cmdstate::kPutToBack})
        EXPECT_FALSE(MenuEnabled(id)) << id;

    // Only the back line: it can come forward, not go back.
    doc->Selection().RemoveAll();
    doc->Selection().AddShape(lines[0]);
    EXPECT_TRUE(MenuEnabled(cmdstate::kBringForwardOne));
    EXPECT_TRUE(MenuEnabled(cmdstate::kBringToFront));
    EXPECT_FALSE(MenuEnabled(cmdstate::kPutBackOne));
    EXPECT_FALSE(MenuEnabled(cmdstate::kPutToBack));

    // The front line instead: it can only go back.
    doc->Selection().RemoveAll();
    doc->Selection().AddShape(lines[2]);
    EXPECT_FALSE(MenuEnabled(cmdstate::kBringForwardOne));
    EXPECT_TRUE(MenuEnabled(cmdstate::kPutBackOne));
    // A new line in front of it: now it can come forward again.
    doc->AddNewShape(new CLine(CDPoint(0.0, 20.0), CDPoint(5.0, 25.0), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                               doc->CurrentLayer()),
                     0);
    EXPECT_TRUE(MenuEnabled(cmdstate::kBringForwardOne));
}

TEST_F(ProgramFrameTest, SwitchesThatAreOnShowInMenusAndToolBoxes)
{
    doc->m_drawSet.m_gridLock = 1;
    doc->RefreshToolPalette();
    EXPECT_EQ(MenuCheck(kCmdGridLock), 1);
    const CKVTools& aids = Frame().Box(kToolBoxDrawingAids);
    const auto button = [&aids](int command) {
        for (int i = 0; i < aids.GetButtonCount(); ++i)
            if (aids.GetButton(i).command == command) return aids.GetButton(i).state;
        return -1;
    };
    EXPECT_EQ(button(kCmdGridLock), kButtonDown);
    Send(kCmdGridLock);
    EXPECT_EQ(doc->m_drawSet.m_gridLock, 0);
    EXPECT_EQ(MenuCheck(kCmdGridLock), 0);
    EXPECT_EQ(button(kCmdGridLock), kButtonUp);

    // The layer box of the board edition is on show, and its item says so.
    ASSERT_TRUE(Frame().Box(kToolBoxPcbLayers).IsWindowVisible());
    EXPECT_EQ(MenuCheck(kPcbLayersBoxItem), 1);
    Send(kPcbLayersBoxItem);
    EXPECT_EQ(MenuCheck(kPcbLayersBoxItem), 0);
}

// View > PCB Make Layers brings the two Make layers into View > Visible Layers and the PCB Layers
// box at once, and switched off again takes them out.
TEST_F(ProgramFrameTest, PcbMakeLayersBringsItsLayerSwitchesIntoTheMenuAndTheLayerBox)
{
    const auto inMenu = [this](UINT id) {
        const std::function<bool(const CMenu&)> holds = [&](const CMenu& menu) {
            for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
                if (const CMenu* sub = menu.GetSubMenu(i)) {
                    if (holds(*sub)) return true;
                } else if (menu.GetMenuItemID(i) == id) {
                    return true;
                }
            }
            return false;
        };
        return Frame().GetMenu() != nullptr && holds(*Frame().GetMenu());
    };
    const auto inBox = [this](int command) {
        const CKVTools& layers = Frame().Box(kToolBoxPcbLayers);
        for (int i = 0; i < layers.GetButtonCount(); ++i)
            if (layers.GetButton(i).command == command) return true;
        return false;
    };
    const bool startedOn = MenuCheck(kCmdPcbMakeLayers) == 1;
    for (int round = 0; round < 2; ++round) {
        Send(kCmdPcbMakeLayers);
        const bool on = (round == 0) != startedOn;
        SCOPED_TRACE(on ? "switched on" : "switched off");
        EXPECT_EQ(MenuCheck(kCmdPcbMakeLayers), on ? 1 : 0);
        for (UINT id : {33452u, 33453u}) {
            EXPECT_EQ(inMenu(id), on) << id;
            EXPECT_EQ(inBox(static_cast<int>(id)), on) << id;
        }
    }
}

// International > U.S.A reaches the device list the Layout dialog offers: its paper buttons are
// the ANSI sizes from then on, and U.K. brings the ISO sizes back.
TEST_F(ProgramFrameTest, InternationalPaperSizesReachTheOfferedDevices)
{
    ASSERT_GT(OfferedDevices().GetCount(), 0);
    for (const int country : {1, 0}) {
        CModalDialogHook hook([&](CDialog& d) {
            if (d.GetTemplateId() != kInternationalTemplate)
                return IDCANCEL;
            CDialogDriver(d).SelectItem(kInternationalCountry, country);
            return IDOK;
        });
        Send(kInternationalCommand);
        EXPECT_EQ(OfferedDevices().GetProfile().m_nPaperSize, country == 1 ? kPaperUS : kPaperMetric) << country;
    }
}

// CNC Devices > Re-install offers the whole catalogue, the Denford machines the user's data folder
// holds among them, at the start and after International Settings, whichever country is chosen.
TEST(ProgramFrameStart, ReinstallOffersTheWholeCatalogueAfterInternationalSettings)
{
    constexpr UINT kCmdCncDevices = 33155;
    constexpr int kFixedModels = 105;
    ScratchFolder data;
    const std::filesystem::path denford = data.Path() / "denford";
    std::filesystem::create_directories(denford / "machines");
    std::ofstream(denford / "MACHDATA.INI") << "[MILLING]\nRouter X (metric)=machines/ROUTERX.INI\n";
    std::ofstream(denford / "machines" / "ROUTERX.INI") << "[Router X (metric)]\nMax Feed=3000\n";
    auto app = std::make_unique<ProgramApp>();
    app->Profile.SystemFolders.ApplicationData = data.Path().string();
    app->SetCommandLine(std::vector<CString>{});
    ASSERT_TRUE(app->InitInstance());
    ProcessEvents();

    auto offered = [&] {
        std::vector<std::string> names;
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (dynamic_cast<CODevsDlg*>(&d)) {
                CDialogDriver(d).Click(kCtlDevReinstall);
            } else if (auto* install = dynamic_cast<CODInsDlg*>(&d)) {
                if (install->m_pCatalogue)
                    for (const CODevice* device : install->m_pCatalogue->Devices())
                        names.push_back(device->m_strName.str());
            }
            return IDCANCEL;
        });
        app->Frame().SendMessage(WM_COMMAND, kCmdCncDevices);
        return names;
    };
    for (const int country : {-1, 1, 0}) {
        SCOPED_TRACE(country);
        if (country >= 0) {
            CModalDialogHook hook([&](CDialog& d) {
                if (d.GetTemplateId() != kInternationalTemplate)
                    return IDCANCEL;
                CDialogDriver(d).SelectItem(kInternationalCountry, country);
                return IDOK;
            });
            app->Frame().SendMessage(WM_COMMAND, kInternationalCommand);
        }
        const std::vector<std::string> names = offered();
        EXPECT_GE(static_cast<int>(names.size()), kFixedModels + 1);
        for (const char* model : {"Boxford Miller (link)", "Denford Router X (link)", "General HPGL plotter",
                                  "Roland Camm 2, PNC2000", "Roland EGX-350", "Qen Cutter"})
            EXPECT_NE(std::find(names.begin(), names.end(), model), names.end()) << model;
    }
}

TEST_F(ProgramFrameTest, TheViewMenusDisplaySwitchesRunAndShowTheirTicks)
{
    // Grid, Show Origin, the copper side on top and X-ray: each enabled, each ticked as it stands.
    struct Case {
        UINT command;
        int checkedAfter;
    };
    const int grid = doc->m_drawSet.m_gridVisible;
    const int origin = doc->m_drawSet.m_originVisible;
    for (const Case c : {Case{33009, grid ? 0 : 1}, Case{33009, grid ? 1 : 0}, Case{33703, origin ? 0 : 1},
                         Case{33442, 1}, Case{33443, 1}, Case{33445, 1}, Case{33445, 0}}) {
        EXPECT_TRUE(MenuEnabled(c.command)) << c.command;
        Send(c.command);
        EXPECT_EQ(MenuCheck(c.command), c.checkedAfter) << c.command;
    }
    EXPECT_EQ(MenuCheck(33442), 0);   // Solder Side on Top took over
    EXPECT_TRUE(MenuEnabled(33431));
}

TEST_F(ProgramFrameTest, TheLayerBoxStandsAboveTheBottomBarsAndFitsItsNames)
{
    RECT box{}, help{}, bottom{};
    Frame().Box(kToolBoxPcbLayers).GetWindowRect(&box);
    Frame().HelpBar().GetWindowRect(&help);
    Frame().BottomArea().GetWindowRect(&bottom);
    EXPECT_LE(box.bottom, help.top);
    EXPECT_LE(box.bottom, bottom.top);
    // The help bar no longer says there is no drawing.
    EXPECT_NE(Frame().HelpBar().GetMessageId(), kNoDrawingAreaText);
}

TEST_F(ProgramFrameTest, SavingUnderANewNameOffersTheFileAmongTheRecentOnes)
{
    // A new board drawing's Save dialog starts on the board drawing type, the second of the filter.
    DWORD startIndex = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d))
                startIndex = files->m_ofn.nFilterIndex;
            return IDCANCEL;
        });
        EXPECT_FALSE(doc->DoSave(nullptr, TRUE));
    }
    EXPECT_EQ(startIndex, 2u);
    const std::string path = (app->folder.Path() / "saved as.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    ASSERT_FALSE(app->RecentFiles().empty());
    EXPECT_EQ(app->RecentFiles().front(), CString(path));
}

// File > Export File offers the drawing's own name, as the output to a file does.
TEST_F(ProgramFrameTest, ExportFileProposesTheDrawingsName)
{
    CString proposed;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d))
                proposed = files->m_ofn.lpstrFile;
            return IDCANCEL;
        });
        Send(32770);
        EXPECT_EQ(hook.Calls(), 1);
    }
    const std::string title = doc->GetTitle().str();
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(proposed.str(), title.substr(0, title.find_first_of(". ")));
}

// While Layers, Units or Save Selection is up the prompt line says what it is for; with a
// selection Layers chooses the layer for it, and says so.
TEST_F(ProgramFrameTest, DialogsSayWhatTheyAreForInThePromptLine)
{
    struct Case {
        UINT command;
        int prompt;
        bool selection;   // Save As Component asks about the selection
    };
    doc->AddNewShape(new CLine(CDPoint(10, 10), CDPoint(60, 40), &doc->m_drawVar.m_pen, &doc->m_drawVar.m_brush,
                               doc->CurrentLayer()),
                     0);
    for (const Case c : {Case{kSetupLayersItem, kLayersPrompt, false}, Case{33030, 33030, false},
                         Case{33446, 33446, true}, Case{kSetupLayersItem, kLayerSelectionPrompt, true}}) {
        if (c.selection && !doc->Selection().HasShapes()) {
            Send(cmdstate::kSelectAll);
            ProcessEvents(20);
        }
        int shown = -1;
        CModalDialogHook hook([&](CDialog&) -> int {
            shown = Frame().GetTopAreaPrompt();
            return IDCANCEL;
        });
        Send(c.command);
        EXPECT_GE(hook.Calls(), 1) << c.command;
        EXPECT_EQ(shown, c.prompt) << c.command;
    }
}

TEST_F(ProgramFrameTest, TheLayersDialogHandsItsNewCurrentAndHiddenLayersToTheDrawing)
{
    CLayerList& layers = doc->m_drawing.m_layers;
    // Silk screen hidden, a new layer made current by the New button.
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver dlg(d);
            if (d.GetTemplateId() == static_cast<UINT>(kNewLayerTemplate)) {
                dlg.SetText(kLayerName, "Wiring");
                return IDOK;
            }
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLayerList));
            EXPECT_NE(list, nullptr);
            if (!list)
                return IDCANCEL;
            const int silk = list->FindStringExact(-1, "Silk screen");
            EXPECT_GE(silk, 0);
            EXPECT_TRUE(dlg.SelectItem(kLayerList, silk));
            EXPECT_TRUE(dlg.IsChecked(kLayerVisible));
            EXPECT_TRUE(dlg.Click(kLayerVisible));
            EXPECT_FALSE(dlg.IsChecked(kLayerVisible));
            EXPECT_TRUE(dlg.Click(kLayerNew));
            return IDOK;
        });
        Send(kSetupLayersItem);
        EXPECT_EQ(hook.Calls(), 2);
    }
    const CLayer* wiring = layers.FindByName("Wiring");
    ASSERT_NE(wiring, nullptr);
    EXPECT_EQ(layers.m_currentId, wiring->m_id);
    EXPECT_EQ(doc->CurrentLayer(), wiring->m_id);
    EXPECT_FALSE(layers.IsVisible(kLayerSilkScreen));
    EXPECT_FALSE(layers.IsEditable(kLayerSilkScreen));

    // A line drawn now goes on the new layer.
    Send(kToolSingleLineMenu);
    Type("10mm", "20mm");
    Type("30mm", "40mm");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->GetLayer(), wiring->m_id);

    // Opened again, the dialog ticks what the drawing holds.
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver dlg(d);
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kLayerList));
            EXPECT_NE(list, nullptr);
            if (!list)
                return IDCANCEL;
            const int silk = list->FindStringExact(-1, "Silk screen");
            EXPECT_TRUE(dlg.SelectItem(kLayerList, silk));
            EXPECT_FALSE(dlg.IsChecked(kLayerVisible));
            EXPECT_FALSE(dlg.IsChecked(kLayerActive));
            return IDCANCEL;
        });
        Send(kSetupLayersItem);
        EXPECT_EQ(hook.Calls(), 1);
    }
}

TEST_F(ProgramFrameTest, TheRecentFilesAreOfferedInTheFileMenu)
{
    const std::string path = (app->folder.Path() / "R&D board.osd").string();
    app->AddToRecentFileList(CString(path));
    CMenu* menu = Frame().GetDocumentMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    CString text;
    bool found = false;
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i)
        if (file->GetMenuItemID(static_cast<int>(i)) == kFirstRecentFileItem) {
            file->GetMenuString(i, text, MF_BYPOSITION);
            found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(text, CString("&1 " + (app->folder.Path() / "R&&D board.osd").string()));
    // A second file goes first; the list is not repeated.
    app->AddToRecentFileList(CString((app->folder.Path() / "other.osd").string()));
    int entries = 0;
    file = Frame().GetDocumentMenu()->GetSubMenu(0);
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i)
        if (file->GetMenuItemID(static_cast<int>(i)) >= kFirstRecentFileItem &&
            file->GetMenuItemID(static_cast<int>(i)) < kFirstRecentFileItem + 4)
            ++entries;
    EXPECT_EQ(entries, 2);
}

namespace {

// The menu bar's items as "Title/Item" paths, a separator as "-": once as the window shows
// them and once from the menu the frame holds.
void ShownItems(const QList<QAction*>& actions, const std::string& prefix, std::vector<std::string>& out)
{
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            out.push_back(prefix + "-");
            continue;
        }
        const std::string path = prefix + action->text().toStdString();
        out.push_back(path);
        if (const QMenu* sub = action->menu())
            ShownItems(sub->actions(), path + "/", out);
    }
}

void HeldItems(const CMenu& menu, const std::string& prefix, std::vector<std::string>& out)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (menu.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) {
            out.push_back(prefix + "-");
            continue;
        }
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const std::string path = prefix + text.str();
        out.push_back(path);
        if (const CMenu* sub = menu.GetSubMenu(static_cast<int>(i)))
            HeldItems(*sub, path + "/", out);
    }
}

} // namespace

// The frame changes its menu several times before it first shows (the plain menu, the recent
// files, the drawing's menu); the window must open on the last of them, recent files included.
TEST(ProgramFrameStart, TheWindowOpensOnTheDrawingsMenuWithTheRecentFiles)
{
    auto app = std::make_unique<ProgramApp>();
    const std::string recent = (app->folder.Path() / "earlier board.osd").string();
    CRegistryStore(app->RegistryPath).WriteProfileString("Recent File List", "File1", recent.c_str());
    app->SetCommandLine(std::vector<CString>{});
    ASSERT_TRUE(app->InitInstance());
    ProcessEvents();

    // The frame's own window: an earlier frame's may still be among the top-level windows.
    auto* window = qobject_cast<QMainWindow*>(static_cast<QWidget*>(app->Frame().GetSafeHwnd()));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    std::vector<std::string> shown;
    ShownItems(window->menuBar()->actions(), "", shown);
    CMenu* drawingMenu = app->Frame().GetDocumentMenu();
    ASSERT_NE(drawingMenu, nullptr);
    EXPECT_EQ(app->Frame().GetMenu(), drawingMenu);
    std::vector<std::string> held;
    HeldItems(*drawingMenu, "", held);
    EXPECT_EQ(shown, held);
    ASSERT_FALSE(shown.empty());
    const std::string file = shown.front();
    EXPECT_NE(std::find(shown.begin(), shown.end(), file + "/&1 " + recent), shown.end());
}

// Setup > Set As Default writes the setup that the next start reads. A default setup that
// cannot be read is reported once, set aside, and the program starts on its factory settings;
// the start after that meets nothing.
TEST(ProgramFrameStart, TheDefaultSetupSetAsDefaultWritesIsReadAtTheNextStart)
{
    ScratchFolder data;
    auto start = [&] {
        auto app = std::make_unique<ProgramApp>();
        app->Profile.SystemFolders.ApplicationData = data.Path().string();
        app->SetCommandLine(std::vector<CString>{});
        EXPECT_TRUE(app->InitInstance());
        ProcessEvents();
        return app;
    };
    std::filesystem::path setup;
    int factoryHeight = 0;
    {
        auto app = start();
        factoryHeight = app->Frame().TopArea().TextHeight;
        app->Frame().TopArea().TextHeight = factoryHeight + 5;
        CModalDialogHook hook([](CDialog& d) -> int {
            CDialogDriver(d).PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        app->Frame().SendMessage(WM_COMMAND, kCmdSetAsDefault);
        setup = app->Drawing()->DefaultSetupPath().str();
        ASSERT_TRUE(std::filesystem::exists(setup));
    }
    {
        CScriptedAnswerer answers;
        auto app = start();
        EXPECT_TRUE(answers.ShownIds().empty());
        EXPECT_EQ(app->Frame().TopArea().TextHeight, factoryHeight + 5);
    }
    // Cut short inside the drawing settings.
    std::filesystem::resize_file(setup, 30);
    {
        CScriptedAnswerer answers;
        auto app = start();
        EXPECT_EQ(answers.ShownIds().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(setup));
        EXPECT_TRUE(std::filesystem::exists(setup.string() + kUnreadableSetupSuffix));
        EXPECT_EQ(app->Frame().TopArea().TextHeight, factoryHeight);
        ASSERT_NE(app->Drawing(), nullptr);
    }
    {
        CScriptedAnswerer answers;
        auto app = start();
        EXPECT_TRUE(answers.ShownIds().empty());
    }
    // Not a setup file at all: one message, at one start only; the copy set aside before stays
    // beside the new one.
    std::ofstream(setup, std::ios::binary) << std::string(3000, '\x5a');
    for (const std::size_t messages : {1u, 0u}) {
        CScriptedAnswerer answers;
        auto app = start();
        EXPECT_EQ(answers.ShownIds().size(), messages);
        EXPECT_FALSE(std::filesystem::exists(setup));
        ASSERT_NE(app->Drawing(), nullptr);
    }
    EXPECT_EQ(std::filesystem::file_size(setup.string() + kUnreadableSetupSuffix), 30u);
    EXPECT_EQ(std::filesystem::file_size(setup.string() + kUnreadableSetupSuffix + ".2"), 3000u);
}

TEST_F(ProgramFrameTest, TheFactoryResetAndTheMenuRestoreAskInTheDrawing)
{
    doc->m_drawSet.m_gridX = 7.5;
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDNO);
        Send(kCmdRestoreFactoryDefaults);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kFactoryWarningText});
        EXPECT_EQ(doc->m_drawSet.m_gridX, 7.5);
    }
    // With Customise Menu hidden the restore is offered; No leaves it hidden.
    Frame().HiddenCommands.push_back(static_cast<WORD>(kCmdCustomiseMenu));
    EXPECT_TRUE(MenuEnabled(kCmdRestoreMenuCustomisation));
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDNO);
        Send(kCmdRestoreMenuCustomisation);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kRestoreMenuQuestionText});
        EXPECT_FALSE(Frame().MapCommandId(kCmdCustomiseMenu));
    }
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        Send(kCmdRestoreMenuCustomisation);
        EXPECT_TRUE(Frame().MapCommandId(kCmdCustomiseMenu));
    }
}

// ---- font design: the Font Grid in the program's own frame -------------------------------------
// The board edition leaves the font commands out of its menus, so the commands are sent as the
// menus of the other editions send them: Open Font shows the Font Grid, a character is drawn in
// its frame with the line tool, Save As Font writes the font into the user's font folder, and a
// text in a new drawing draws with the designed character. Pictures of the grid and the text are
// kept in the test output.
TEST_F(ProgramFrameTest, AFontDrawnInTheFontGridIsSavedAndUsedByAText)
{
    const std::filesystem::path fonts = app->folder.Path() / "fonts";
    std::filesystem::create_directories(fonts / "user");
    std::filesystem::create_directories(fonts / "shared");
    static std::filesystem::path s_fonts;
    s_fonts = fonts;
    InstallTextEnvironment([] {
        CTextEnvironment env;
        env.userFontFolder = (s_fonts / "user").string();
        env.sharedFontFolder = (s_fonts / "shared").string();
        return env;
    });
    const std::filesystem::path pictures = TestOutputFolder("app");
    CScriptedAnswerer answers;
    {
        // Open Font with the outline font the dialog offers first: its characters fill the frames.
        CModalDialogHook hook([&](CDialog& d) -> int {
            EXPECT_EQ(d.GetTemplateId(), 20252u);
            SaveWindowImage(d, (pictures / "fontdesign_open_font.png").string().c_str());
            return IDOK;
        });
        Frame().OnCmdMsg(kCmdOpenFont, nullptr);
    }
    ProcessEvents();
    COrlaDoc* design = app->Drawing();
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(design->IsFontDrawing());
    EXPECT_EQ(design->m_drawSet.m_sheet.m_kind, kSheetFontDesign);   // the sheet is the Font Grid
    COrlaView* designView = app->View();
    ASSERT_NE(designView, nullptr);
    design->m_drawSet.m_gridLock = design->m_drawSet.m_stepLock = 0;

    EXPECT_NEAR(design->FontDesign().Font().m_frameWidth, 127.0, 12.7 * 4);
    // A 'V' of two strokes beside the outline in the frame of V, from its glyph origin.
    CDPoint origin;
    ASSERT_TRUE(design->FontDesign().Font().GetGlyphOrigin(design->FontDesign().Font().FindGlyph('V'), &origin));
    const auto mm = [](double v) { return std::to_string(v) + "mm"; };
    Send(kToolConnectedLinesMenu);
    Type(mm(origin.x + 5).c_str(), mm(origin.y + 70).c_str());
    Type(mm(origin.x + 25).c_str(), mm(origin.y).c_str());
    Type(mm(origin.x + 45).c_str(), mm(origin.y + 70).c_str());
    design->OnMouseEvent(origin, CDRect(), nullptr, kEventCancel);
    ProcessEvents();
    int strokes = 0;
    for (POSITION pos = design->m_drawing.m_shapes.GetHeadPosition(); pos;)
        if (dynamic_cast<const CLine*>(design->m_drawing.m_shapes.GetNextShape(pos)))
            ++strokes;
    ASSERT_EQ(strokes, 2);
    // The whole grid, then V's frame close up.
    Send(kCmdZoomAllMenu);
    ProcessEvents();
    SaveWindowImage(*designView, (pictures / "fontdesign_grid.png").string().c_str());
    CDRect v;
    design->FontDesign().Font().GetGlyphCell(design->FontDesign().Font().FindGlyph('V'), &v);
    designView->ZoomToRect(v);
    ProcessEvents();
    SaveWindowImage(*designView, (pictures / "fontdesign_grid_v.png").string().c_str());

    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            drive.SetText(4251, "Strokes");
            SaveWindowImage(d, (pictures / "fontdesign_save_font.png").string().c_str());
            drive.PressOK();
            return d.IsEnded() ? IDOK : IDCANCEL;
        });
        design->OnCmdMsg(cmdstate::kSaveAsFont, nullptr);
    }
    ASSERT_TRUE(std::filesystem::exists(fonts / "user" / "Strokes.osf"));
    CKVFont saved;
    ASSERT_TRUE(saved.LoadByName(CString("Strokes"), 0, nullptr));
    ASSERT_TRUE(saved.FindGlyph('V') && saved.FindGlyph('V')->HasShapes());
    int savedStrokes = 0;
    for (POSITION pos = saved.FindGlyph('V')->Shapes()->GetHeadPosition(); pos;)
        if (dynamic_cast<const CLine*>(saved.FindGlyph('V')->Shapes()->GetNextShape(pos)))
            ++savedStrokes;
    EXPECT_EQ(savedStrokes, 2);

    // A new drawing's text in the new font.
    Send(ID_FILE_NEW);
    ProcessEvents();
    COrlaDoc* drawing = app->Drawing();
    ASSERT_NE(drawing, design);
    auto text = std::make_unique<CText>();
    text->m_string = "VVV";
    text->m_style.EditStyle().m_ownFont = 1;
    text->m_style.EditStyle().m_fontName = "Strokes";
    text->m_style.EditStyle().m_height = 20.0;
    text->m_insertion = CDPoint(20, 100);
    text->Recalc();
    EXPECT_TRUE(answers.ShownIds().empty());
    ASSERT_EQ(text->Characters().GetCount(), 3);
    const auto* first = static_cast<const CChar*>(text->Characters().GetHead());
    ASSERT_NE(first->GetOutline(), nullptr);
    EXPECT_GT(first->StoredExtent().Width(), 10.0);
    drawing->m_drawing.AddShape(text.release());
    drawing->m_drawing.RecalcExtent();
    drawing->RedrawAllViews();
    ProcessEvents();
    SaveWindowImage(*app->View(), (pictures / "fontdesign_text.png").string().c_str());
    InstallTextEnvironment(nullptr);
}

TEST_F(ProgramFrameTest, OpeningADrawingThatNamesAMissingFaceShowsMissingFonts)
{
    auto text = std::make_unique<CText>();
    text->m_string = "Lost";
    text->m_style.EditStyle().m_logFont.SetFaceName("No Such Face Q7");
    text->SetLayer(doc->CurrentLayer(), nullptr);
    text->Recalc();
    doc->AddNewShape(text.release(), 1);
    const std::string path = (app->folder.Path() / "lost face.osd").string();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->SetModifiedFlag(FALSE);
    std::vector<std::string> outline;
    int shown = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            ++shown;
            EXPECT_EQ(d.GetTemplateId(), 4125u);
            if (auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(4521)))
                for (int i = 0; i < list->GetCount(); ++i) {
                    CString name;
                    list->GetText(i, name);
                    outline.emplace_back(name.c_str());
                }
            SaveWindowImage(d, (TestOutputFolder("app") / "missing_fonts_on_open.png").string().c_str());
            return IDOK;
        });
        ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
        ProcessEvents();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(outline, std::vector<std::string>{"No Such Face Q7"});
}

// The drawing's only text in a vector font this system lacks lies in a group inside a group.
// Opening the drawing warns of that font; while the drawing is active, the font lists of Manage
// Fonts and the text settings mark it "(Missing)", and Manage Fonts offers no file operation on
// it.
TEST_F(ProgramFrameTest, AVectorFontMissingFromAnOpenedDrawingIsMarkedInTheFontLists)
{
    const std::filesystem::path fonts = app->folder.Path() / "fonts";
    std::filesystem::create_directories(fonts / "user");
    std::filesystem::create_directories(fonts / "shared");
    {
        CKVFont empty;
        CFile file;
        ASSERT_TRUE(file.Open((fonts / "user" / "Here.osf").string().c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        empty.SerializeEx(ar, 0, nullptr);
        ar.Close();
    }
    app->Profile.FontsUserFolder = (fonts / "user").string().c_str();
    app->Profile.FontsCommonFolder = (fonts / "shared").string().c_str();
    struct EnvironmentGuard {
        EnvironmentGuard() { InstallProgramTextEnvironment(); }
        ~EnvironmentGuard() { InstallTextEnvironment(nullptr); }
    } environment;

    const auto makeText = [&](const char* string, const char* font) {
        auto* text = new CText;
        text->m_string = string;
        text->m_style.EditStyle().m_ownFont = 1;
        text->m_style.EditStyle().m_fontName = font;
        text->m_insertion = CDPoint(20, 100);
        text->SetLayer(doc->CurrentLayer(), nullptr);
        text->Recalc();
        return text;
    };
    doc->AddNewShape(makeText("here", "Here"), 1);
    auto* inner = new CGroup;
    inner->AddMember(makeText("gone", "Gone"));
    inner->Recalc();
    auto* outer = new CGroup;
    outer->AddMember(inner);
    outer->Recalc();
    doc->AddNewShape(outer, 1);
    const std::filesystem::path saved = app->folder.Path() / "nested font.osd";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string().c_str()));
    doc->SetModifiedFlag(FALSE);
    // A copy, so that it opens as a drawing of its own.
    const std::string path = (app->folder.Path() / "nested font copy.osd").string();
    std::filesystem::copy_file(saved, path);

    const auto listed = [](CWnd* control) {
        std::vector<std::string> names;
        if (auto* list = dynamic_cast<CListBox*>(control))
            for (int i = 0; i < list->GetCount(); ++i) {
                CString name;
                list->GetText(i, name);
                names.emplace_back(name.c_str());
            }
        if (auto* combo = dynamic_cast<CComboBox*>(control))
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString name;
                combo->GetLBText(i, name);
                names.emplace_back(name.c_str());
            }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> marked{"Gone (Missing)", "Here"};
    const std::filesystem::path pictures = TestOutputFolder("app");

    std::vector<std::string> warned;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            EXPECT_EQ(d.GetTemplateId(), 4125u);
            warned = listed(d.GetDlgItem(kCtlMissingVectorFonts));
            return IDOK;
        });
        ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
        ProcessEvents();
    }
    EXPECT_EQ(warned, std::vector<std::string>{"Gone"});
    EXPECT_EQ(app->MissingFontsOfActiveDocument(), std::vector<CString>{"Gone"});

    int shown = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            ++shown;
            EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(kTemplateManageFonts));
            EXPECT_EQ(listed(d.GetDlgItem(kCtlFontList)), marked);
            CDialogDriver drive(d);
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlFontList));
            if (!list)
                return IDCANCEL;
            for (const char* name : {"Gone (Missing)", "Here"}) {
                drive.SelectItem(kCtlFontList, list->FindStringExact(-1, name));
                const bool onFile = std::string(name) == "Here";
                for (UINT id : {kCtlRenameFont, kCtlDeleteFont, kCtlShareButton})
                    EXPECT_EQ(drive.IsEnabled(id) != FALSE, onFile) << name << " " << id;
                if (!onFile)
                    SaveWindowImage(d, (pictures / "manage_fonts_missing.png").string().c_str());
            }
            return IDCANCEL;
        });
        Frame().OnCmdMsg(kCmdManageFonts, nullptr);
    }
    EXPECT_EQ(shown, 1);

    // The text settings of a text in the missing font offer it, marked, as its current font.
    CTextDlg settings(kTemplateTextSettings, &Frame());
    settings.m_text.m_style.EditStyle().m_ownFont = 1;
    settings.m_text.m_style.EditStyle().m_fontName = "Gone";
    std::string current;
    std::vector<std::string> offered;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlFontVectorList));
            offered = listed(combo);
            if (combo && combo->GetCurSel() >= 0) {
                CString name;
                combo->GetLBText(combo->GetCurSel(), name);
                current = name.c_str();
            }
            return IDCANCEL;
        });
        settings.DoModal();
    }
    EXPECT_EQ(offered, marked);
    EXPECT_EQ(current, "Gone (Missing)");
}

// The board edition leaves the clip commands out of its menus, so Clip to Lasso is sent as the
// other editions' menus send it: a lasso typed point by point around the middle of three lines
// clips them to its inside; undo gives the lines back whole, redo clips them again, and the
// clipped drawing is saved and opened again unchanged. Pictures of each state are kept.
TEST_F(ProgramFrameTest, ALassoClipIsUndoneRedoneSavedAndReopened)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    const auto mm = [](double v) { return std::to_string(v) + "mm"; };
    const auto picture = [&](const char* name) {
        doc->RedrawAllViews();
        ProcessEvents();
        SaveWindowImage(*app->View(), (pictures / name).string().c_str());
    };
    const auto ends = [&] {
        std::vector<std::string> out;
        for (const CLine* l : Lines()) {
            CDPoint a, b;
            l->GetStartPoint(&a);
            l->GetEndPoint(&b);
            char text[96];
            std::snprintf(text, sizeof text, "%.3g,%.3g-%.3g,%.3g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
            out.emplace_back(text);
        }
        return out;
    };
    for (double y : {40.0, 60.0, 80.0}) {
        Send(kToolSingleLineMenu);
        Type(mm(20).c_str(), mm(y).c_str());
        Type(mm(180).c_str(), mm(y).c_str());
    }
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ASSERT_EQ(Lines().size(), 3u);
    const std::vector<std::string> whole = ends();
    Send(kCmdZoomAllMenu);
    picture("clip_lasso_drawing.png");

    // Clip settings as modal dialogs ask for them: trim, and what lies outside goes.
    doc->m_drawVar.m_clipMask = 0;
    doc->m_drawVar.m_clipInside = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        SaveWindowImage(d, (pictures / "clip_lasso_settings.png").string().c_str());
        return IDOK;
    });
    doc->SelectTool(cliptools::kCmdClipToLasso, cliptools::kSettingsClip, 0);
    doc->OnCmdMsg(cliptools::kCmdClipToLasso, nullptr);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{60, 20}, {140, 20}, {140, 100}, {60, 100}})
        doc->OnMouseEvent(CDPoint(x, y), CDRect(), nullptr, kEventLeftDown);
    doc->OnMouseEvent(CDPoint(60, 100), CDRect(), nullptr, kEventCancel);
    ProcessEvents();
    const std::vector<std::string> clipped = {"60,40-140,40", "60,60-140,60", "60,80-140,80"};
    EXPECT_EQ(ends(), clipped);
    picture("clip_lasso_clipped.png");

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(ends(), whole);
    picture("clip_lasso_undone.png");
    Send(ID_EDIT_REDO);
    EXPECT_EQ(ends(), clipped);

    const std::string path = (app->folder.Path() / "clipped.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    // A copy: the saved file itself is open already and would only come to the front.
    const std::string copy = (app->folder.Path() / "clipped-copy.osb").string();
    std::filesystem::copy_file(path, copy);
    ASSERT_NE(app->OpenDocumentFile(copy.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ends(), clipped);
    Send(kCmdZoomAllMenu);
    picture("clip_lasso_reopened.png");
}

// Vectorising
TEST_F(ProgramFrameTest, APictureIsVectorisedUndoneRedoneSavedAndReopened)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    const auto picture = [&](const char* name) {
        Send(kCmdZoomAllMenu);
        doc->RedrawAllViews();
        ProcessEvents();
        SaveWindowImage(*app->View(), (pictures / name).string().c_str());
    };
    const auto count = [&](auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        int n = 0;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            n += dynamic_cast<const T*>(doc->m_drawing.m_shapes.GetNextShape(pos)) != nullptr;
        return n;
    };
    // A scanned-like logo: a ring around a letter, black on white.
    QImage logo(240, 160, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 12));
        painter.drawEllipse(QPointF(80, 80), 60, 60);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({QPointF(160, 140), QPointF(195, 20), QPointF(230, 140), QPointF(212, 140),
                                       QPointF(195, 80), QPointF(178, 140)}));
    }
    const std::string png = (app->folder.Path() / "logo.png").string();
    ASSERT_TRUE(logo.save(QString::fromStdString(png)));
    auto* bmp = new COSBitmap;
    ASSERT_EQ(bmp->LoadImageFile(png.c_str(), TRUE, 2, CDSize(120, 80), 0), 0u);
    bmp->SetTransparency(TRUE);
    bmp->SetLayer(doc->CurrentLayer(), nullptr);
    bmp->Recalc();
    doc->m_drawing.AddShape(bmp);
    const CDRect placed = bmp->StoredExtent();
    picture("vectorise_imported.png");

    // Vectorise Bitmap: the click on the picture, its colours taken as Colour Management offers
    // them, then the settings dialog (Default Settings).
    int dialogs = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        ++dialogs;
        if (dynamic_cast<CBitmapReduceColoursDlg*>(&d))
            return IDOK;
        if (dynamic_cast<CVectoriseBitmapDlg*>(&d)) {
            SaveWindowImage(d, (pictures / "vectorise_settings.png").string().c_str());
            CDialogDriver(d).PressOK();
        }
        return IDCANCEL;
    });
    doc->SelectTool(33470, 0, 0);
    doc->OnCmdMsg(33470, nullptr);
    // On the ring's stroke at the top: half a millimetre per pixel.
    const double top = std::max(placed.top, placed.bottom);
    doc->OnMouseEvent(CDPoint(placed.left + 40, top - 10), CDRect(), nullptr, kEventLeftDown);
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ProcessEvents();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(count(static_cast<COSBitmap*>(nullptr)), 0);
    const int traced = count(static_cast<CShape*>(nullptr));
    EXPECT_GE(traced, 1);
    picture("vectorise_traced.png");

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(count(static_cast<COSBitmap*>(nullptr)), 1);
    picture("vectorise_undone.png");
    Send(ID_EDIT_REDO);
    EXPECT_EQ(count(static_cast<COSBitmap*>(nullptr)), 0);

    const auto fills = [&] {
        std::vector<COLORREF> out;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (const CShape* s = doc->m_drawing.m_shapes.GetNextShape(pos))
                out.push_back(s->GetBrush().GetFillColour());
        return out;
    };
    const std::vector<COLORREF> tracedFills = fills();
    const std::string path = (app->folder.Path() / "vectorised.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(count(static_cast<COSBitmap*>(nullptr)), 0);
    EXPECT_EQ(count(static_cast<CShape*>(nullptr)), traced);
    EXPECT_EQ(fills(), tracedFills);
    picture("vectorise_reopened.png");
}

// Picture import
TEST_F(ProgramFrameTest, ImportBitmapPlacesThePictureAtItsChosenSizeAsOneUndoableStep)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    const auto count = [&] {
        int n = 0;
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            n += dynamic_cast<const COSBitmap*>(doc->m_drawing.m_shapes.GetNextShape(pos)) != nullptr;
        return n;
    };
    // A 200 x 100 picture: a dark blue disc on yellow.
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::yellow);
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawEllipse(QPointF(100, 50), 40, 40);
    }
    const std::string png = (app->folder.Path() / "photo.png").string();
    ASSERT_TRUE(photo.save(QString::fromStdString(png)));

    std::vector<std::string> seen;
    CModalDialogHook hook([&](CDialog& d) -> int {
        if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
            seen.push_back("files");
            files->SetResult(png.c_str());
            return IDOK;
        }
        if (dynamic_cast<CBitmapImpDlg*>(&d)) {
            seen.push_back("size");
            CDialogDriver driver(d);
            if (!driver.IsChecked(kCtlBmpImpFixAspect))
                driver.Click(kCtlBmpImpFixAspect);
            driver.Click(kCtlBmpImpSpecifyWidth);
            driver.SetText(kCtlBmpImpWidth, Formatted(120.0).c_str());
            SaveWindowImage(d, (pictures / "import_bitmap_size.png").string().c_str());
            driver.PressOK();
        }
        return IDCANCEL;
    });
    // The board edition leaves the command off its menus; the drawing runs it all the same.
    doc->OnCmdMsg(33606, nullptr);
    ProcessEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"files", "size"}));
    ASSERT_EQ(count(), 1);
    ASSERT_EQ(doc->Selection().CountShapes(), 1);
    CDRect extent;
    doc->m_drawing.m_shapes.UnionStoredRects(&extent);
    // 120 mm as the drawing's unit shows it (to a thousandth of an inch).
    EXPECT_NEAR(extent.Width(), 120.0, 0.02);
    EXPECT_NEAR(std::fabs(extent.Height()), extent.Width() / 2, 1e-6);
    Send(kCmdZoomAllMenu);
    doc->RedrawAllViews();
    ProcessEvents();
    SaveWindowImage(*app->View(), (pictures / "import_bitmap_placed.png").string().c_str());

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(count(), 0);
    Send(ID_EDIT_REDO);
    EXPECT_EQ(count(), 1);

    // Copy as Bitmap of the selected picture at 50 dots per inch: 120 mm is 236 pixels.
    Send(cmdstate::kSelectAll);
    int copies = 0;
    CModalDialogHook copyHook([&](CDialog& d) -> int {
        if (dynamic_cast<CBitmapExportDlg*>(&d)) {
            ++copies;
            CDialogDriver driver(d);
            EXPECT_TRUE(driver.IsChecked(kCtlBmpExpSelected));
            driver.SetText(kCtlBmpExpDpi, "50");
            SaveWindowImage(d, (pictures / "copy_as_bitmap_dialog.png").string().c_str());
            driver.PressOK();
        }
        return IDCANCEL;
    });
    app->View()->SendMessage(WM_COMMAND, cmdstate::kCopyAsBitmap);
    EXPECT_EQ(copies, 1);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const std::vector<BYTE> dib = ::GetClipboardData(CF_DIB);
    ::CloseClipboard();
    ASSERT_GT(dib.size(), 40u);
    const auto word32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24);
    };
    EXPECT_NEAR(word32(4), 236, 2);
    EXPECT_NEAR(std::abs(word32(8)), 118, 2);
    std::vector<BYTE> file;
    ASSERT_TRUE(DibToBitmapFile(dib, file));
    std::ofstream((pictures / "copy_as_bitmap.bmp").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // Export as Bitmap writes the whole drawing as PNG and as JPEG, by the name's extension.
    for (const char* name : {"drawing.png", "drawing.jpg"}) {
        const std::string out = (pictures / name).string();
        const int partial = doc->FileState().partialSave;
        CModalDialogHook exportHook([&](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(out.c_str(), 4);
                return IDOK;
            }
            if (dynamic_cast<CBitmapExportDlg*>(&d)) {
                CDialogDriver driver(d);
                driver.Click(kCtlBmpExpWhole);
                driver.SetText(kCtlBmpExpDpi, "72");
                driver.PressOK();
            }
            return IDCANCEL;
        });
        doc->OnCmdMsg(33612, nullptr);
        EXPECT_EQ(doc->FileState().partialSave, partial) << name;
        CKVImage written;
        ASSERT_TRUE(written.LoadFile(out.c_str())) << name;
        EXPECT_NEAR(written.GetWidth(), 72 * 120 / 25.4, 3) << name;   // the picture and its pen
        std::ifstream in(out, std::ios::binary);
        char magic[2] = {};
        in.read(magic, 2);
        EXPECT_EQ(magic[0], name[std::strlen(name) - 1] == 'g' && name[std::strlen(name) - 2] == 'n' ? '\x89' : '\xFF')
            << name;
    }

    // Set to Black and White Silhouette: a click on the picture, its dialog, one undoable step.
    const CDRect placed = extent;
    int silhouettes = 0, refusals = 0;
    CModalDialogHook bwHook([&](CDialog& d) -> int {
        if (!dynamic_cast<CBitmapBWDlg*>(&d)) {
            ++refusals;   // the invalid-number report
            return IDOK;
        }
        ++silhouettes;
        CDialogDriver driver(d);
        driver.SetText(kCtlBwThreshold, "250");
        driver.PressOK();
        EXPECT_FALSE(d.IsEnded());
        // Between the disc's luminance (30) and the yellow's (120): a black disc on white.
        driver.SetSliderPos(kCtlBwSlider, 80);
        EXPECT_EQ(driver.Text(kCtlBwThreshold), CString("80"));
        SaveWindowImage(d, (pictures / "silhouette_dialog.png").string().c_str());
        driver.PressOK();
        return IDCANCEL;
    });
    doc->SelectTool(33490, 0, 0);
    doc->OnCmdMsg(33490, nullptr);
    doc->OnMouseEvent(CDPoint((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2), CDRect(), nullptr,
                      kEventLeftDown);
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ProcessEvents();
    EXPECT_EQ(silhouettes, 1);
    EXPECT_EQ(refusals, 1);
    const auto picture = [&]() -> const COSBitmap* {
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (const auto* b = dynamic_cast<const COSBitmap*>(doc->m_drawing.m_shapes.GetNextShape(pos)))
                return b;
        return nullptr;
    };
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->m_colourMode, kBitmapBlackWhite);
    EXPECT_EQ(picture()->m_bwThreshold, 80);
    EXPECT_EQ(count(), 1);
    Send(kCmdZoomAllMenu);
    doc->RedrawAllViews();
    ProcessEvents();
    SaveWindowImage(*app->View(), (pictures / "silhouette_placed.png").string().c_str());
    Send(ID_EDIT_UNDO);
    ASSERT_NE(picture(), nullptr);
    EXPECT_EQ(picture()->m_colourMode, kBitmapFullColour);
}

// Picture colours
// A selected picture's colour properties, pixel reduction, colour reduction and properties, each
// from its command in the real frame, each one undoable step; pictures of each dialog and step.
TEST_F(ProgramFrameTest, APicturesColoursPixelsAndPropertiesChangeAsUndoableSteps)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    const auto view = [&](const char* name) {
        Send(kCmdZoomAllMenu);
        doc->RedrawAllViews();
        ProcessEvents();
        SaveWindowImage(*app->View(), (pictures / name).string().c_str());
    };
    const auto placed = [&]() -> COSBitmap* {
        for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (auto* b = dynamic_cast<COSBitmap*>(doc->m_drawing.m_shapes.GetNextShape(pos)))
                return b;
        return nullptr;
    };
    // A 200 x 100 photo: a dark blue disc and a red bar on yellow.
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::yellow);
    {
        QPainter painter(&photo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawEllipse(QPointF(70, 50), 40, 40);
        painter.setBrush(QColor(200, 0, 0));
        painter.drawRect(140, 10, 40, 80);
    }
    const std::string png = (app->folder.Path() / "photo.png").string();
    ASSERT_TRUE(photo.save(QString::fromStdString(png)));
    auto* bmp = new COSBitmap;
    ASSERT_EQ(bmp->LoadImageFile(png.c_str(), TRUE, 0, CDSize(100, 50), 0), 0u);
    bmp->SetLayer(doc->CurrentLayer(), nullptr);
    bmp->Recalc();
    doc->m_drawing.AddShape(bmp);
    doc->Selection().AddShape(bmp);
    view("picture_colours_placed.png");

    const auto run = [&](UINT command, const std::function<void(CDialog&, CDialogDriver&)>& script) {
        int dialogs = 0;
        CModalDialogHook hook([&](CDialog& d) -> int {
            ++dialogs;
            CDialogDriver driver(d);
            script(d, driver);
            return IDCANCEL;
        });
        doc->SelectTool(static_cast<int>(command), 0, 0);
        doc->OnCmdMsg(command, nullptr);
        ProcessEvents();
        EXPECT_EQ(dialogs, 1) << command;
        // The changed picture is the selection of the next command.
        doc->Selection().RemoveAll();
        if (COSBitmap* b = placed())
            doc->Selection().AddShape(b);
    };

    // View/Change Colour Properties: greyscale, inverted.
    run(33494, [&](CDialog& d, CDialogDriver& driver) {
        EXPECT_NE(dynamic_cast<CBitmapPreviewDlg*>(&d), nullptr);
        driver.Click(kCtlBmpGreyscale);
        driver.Click(kCtlBmpInverted);
        SaveWindowImage(d, (pictures / "picture_colour_properties.png").string().c_str());
        driver.PressOK();
    });
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->m_colourMode, kBitmapGreyscale);
    EXPECT_EQ(placed()->m_inverted, 1);
    view("picture_colours_grey_inverted.png");
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(placed(), bmp);
    EXPECT_EQ(placed()->m_colourMode, kBitmapFullColour);
    doc->Selection().RemoveAll();
    doc->Selection().AddShape(bmp);

    // Reduce Pixels to a quarter: 50 x 25 pixels, drawn as large as before.
    const CDRect before = bmp->StoredExtent();
    run(33471, [&](CDialog& d, CDialogDriver& driver) {
        EXPECT_NE(dynamic_cast<CBitmapResDlg*>(&d), nullptr);
        driver.SetText(kCtlResPercent, "25");
        d.SendMessage(WM_COMMAND, static_cast<WPARAM>(kCtlResPercent) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
        SaveWindowImage(d, (pictures / "picture_pixel_reduction.png").string().c_str());
        driver.PressOK();
    });
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->GetImageSize().cx, 50);
    EXPECT_EQ(placed()->GetImageSize().cy, 25);
    EXPECT_NEAR(placed()->StoredExtent().Width(), before.Width(), 1e-6);
    view("picture_pixels_reduced.png");

    // Reduce Colours: the yellow group (the largest) left out, so the yellow turns transparent.
    run(33468, [&](CDialog& d, CDialogDriver& driver) {
        EXPECT_NE(dynamic_cast<CBitmapReduceColoursDlg*>(&d), nullptr);
        driver.Click(kCtlRedIncludeFirst);
        SaveWindowImage(d, (pictures / "picture_colour_management.png").string().c_str());
        driver.PressOK();
    });
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->m_transparent, 1);
    COLORREF colour = 0;
    BOOL isKey = FALSE;
    const CDRect e = placed()->StoredExtent();
    // Near the top left corner, on the yellow.
    ASSERT_TRUE(placed()->PixelAt(CDPoint(e.left + 1, std::max(e.top, e.bottom) - 1), &colour, &isKey));
    EXPECT_TRUE(isKey);
    view("picture_colours_reduced.png");

    // Properties: the matrix of a rotation by 30 degrees; the box keeps its lower left corner.
    const CDRect unrotated = placed()->StoredExtent();
    const double sx = placed()->m_xform.m11;
    int properties = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<CEditOSBitmapDlg*>(&d))
                return IDCANCEL;
            ++properties;
            CDialogDriver driver(d);
            const double c = std::cos(kPi / 6) * sx, s = std::sin(kPi / 6) * sx;
            const auto number = [](double v) {
                CString text;
                text.Format("%.6f", v);
                return text;
            };
            driver.SetText(kCtlBmpM11, number(c).c_str());
            driver.SetText(kCtlBmpM12, number(s).c_str());
            driver.SetText(kCtlBmpM21, number(-s).c_str());
            driver.SetText(kCtlBmpM22, number(c).c_str());
            d.SendMessage(WM_COMMAND, static_cast<WPARAM>(kCtlBmpM22) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
            SaveWindowImage(d, (pictures / "picture_properties.png").string().c_str());
            driver.PressOK();
            return IDCANCEL;
        });
        Send(kCmdProperties);
    }
    EXPECT_EQ(properties, 1);
    ASSERT_NE(placed(), nullptr);
    const CDRect rotated = placed()->StoredExtent();
    EXPECT_NEAR(std::min(rotated.left, rotated.right), std::min(unrotated.left, unrotated.right), 1e-3);
    EXPECT_NEAR(std::min(rotated.top, rotated.bottom), std::min(unrotated.top, unrotated.bottom), 1e-3);
    EXPECT_NEAR(placed()->m_xform.m12, std::sin(kPi / 6) * sx, 1e-5);
    view("picture_properties_rotated.png");
    Send(ID_EDIT_UNDO);
    EXPECT_NEAR(placed()->m_xform.m12, 0.0, 1e-12);

    // Contour Bitmap round what the transparent picture shows: the disc and the bar.
    doc->Selection().RemoveAll();
    doc->Selection().AddShape(placed());
    int contours = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<CContourDlg*>(&d))
                return IDCANCEL;
            ++contours;
            CDialogDriver driver(d);
            EXPECT_TRUE(driver.IsVisible(kCtlContourExclude));
            if (!driver.IsChecked(kCtlContourExclude))
                driver.Click(kCtlContourExclude);
            driver.Click(kCtlContourOutside);
            driver.SetText(kCtlContourSpacing, Formatted(2.0).c_str());
            driver.SetText(kCtlContourMax, "1");
            SaveWindowImage(d, (pictures / "picture_contour_settings.png").string().c_str());
            driver.PressOK();
            return IDCANCEL;
        });
        doc->SelectTool(33487, 33457, 0);
        doc->OnCmdMsg(33487, nullptr);
        doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
        ProcessEvents();
    }
    EXPECT_EQ(contours, 1);
    int paths = 0;
    for (POSITION pos = doc->m_drawing.m_shapes.GetHeadPosition(); pos;)
        paths += dynamic_cast<const CPath*>(doc->m_drawing.m_shapes.GetNextShape(pos)) != nullptr;
    EXPECT_GE(paths, 1);
    view("picture_contoured.png");

    // Make Silhouette of everything, added beside it: white shapes on a black rectangle.
    Send(cmdstate::kSelectAll);
    int ghosts = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (!dynamic_cast<CGhostDlg*>(&d))
                return IDCANCEL;
            ++ghosts;
            CDialogDriver driver(d);
            driver.Click(kCtlGhostRepeat);
            SaveWindowImage(d, (pictures / "make_silhouette_settings.png").string().c_str());
            driver.PressOK();
            return IDCANCEL;
        });
        // The board edition leaves the command off its menus; the drawing runs it all the same.
        doc->OnCmdMsg(33616, nullptr);
        ProcessEvents();
    }
    EXPECT_EQ(ghosts, 1);
    EXPECT_NE(placed(), nullptr);   // repeated: the picture stays
    doc->Selection().RemoveAll();
    view("make_silhouette_repeated.png");
}

// Advanced Settings reach the frame itself: its tool bar, help messages, information text
// and tool-box icons change with OK.
TEST_F(ProgramFrameTest, AdvancedSettingsChangeTheFramesBarsTextAndIcons)
{
    constexpr UINT kAdvancedSettings = 33373;
    Frame().ToolBarShown = 1;
    Frame().HelpTitleShown = 0;
    Frame().HelpBarShown = 1;
    int shown = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        ++shown;
        CDialogDriver drive(d);
        drive.Click(1123);       // "Large"
        drive.Click(109);        // "On title bar"
        drive.Click(117);        // "ToolBar on", now off
        drive.SetText(1128, "20");
        drive.PressOK();
        return IDOK;
    });
    doc->OnCmdMsg(kAdvancedSettings, nullptr);
    ProcessEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Frame().ToolBarShown, 0);
    EXPECT_EQ(Frame().HelpTitleShown, 1);
    EXPECT_EQ(Frame().HelpBarShown, 0);
    EXPECT_EQ(Frame().TopArea().TextHeight, 20);
    EXPECT_EQ(Frame().Box(0).SizeStyle, 1);
}

// Size, align and space evenly
// Alter Size at 50 % about a clicked centre, Align to the left of the selection and Space
// Evenly by the bottoms, each through its settings dialog in the program's own frame; the
// drawing is saved, reopened and its lines checked by their ends.
TEST_F(ProgramFrameTest, SizeAlignAndSpaceEvenlyThroughTheirDialogsAreSavedAndReopened)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    const auto mm = [](double v) { return std::to_string(v) + "mm"; };
    const auto picture = [&](const char* name) {
        doc->RedrawAllViews();
        ProcessEvents();
        SaveWindowImage(*app->View(), (pictures / name).string().c_str());
    };
    const auto ends = [&] {
        std::vector<std::string> out;
        for (const CLine* l : Lines()) {
            CDPoint a, b;
            l->GetStartPoint(&a);
            l->GetEndPoint(&b);
            char text[96];
            std::snprintf(text, sizeof text, "%.4g,%.4g-%.4g,%.4g", a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0);
            out.emplace_back(text);
        }
        return out;
    };
    // Three lines of 40 mm at different places and heights.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{20, 40}, {50, 50}, {110, 90}}) {
        Send(kToolSingleLineMenu);
        Type(mm(x).c_str(), mm(y).c_str());
        Type(mm(x + 40).c_str(), mm(y).c_str());
    }
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ASSERT_EQ(Lines().size(), 3u);
    Send(kCmdZoomAllMenu);
    Send(cmdstate::kSelectAll);
    ASSERT_EQ(doc->Selection().CountShapes(), 3);
    picture("size_align_space_drawing.png");

    // Each settings dialog is answered as a user would, and pictured.
    std::function<void(CDialogDriver&)> answer;
    const char* dialogPicture = "";
    int dialogsShown = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        ++dialogsShown;
        CDialogDriver drive(d);
        if (answer)
            answer(drive);
        SaveWindowImage(d, (pictures / dialogPicture).string().c_str());
        return IDOK;
    });
    // The command, then its settings dialog from the tool's settings button where the frame's
    // display options did not pop it up by themselves.
    const auto run = [&](int tool, int settingsId) {
        const int before = dialogsShown;
        doc->SelectTool(tool, settingsId, 0);
        doc->OnCmdMsg(static_cast<UINT>(tool), nullptr);
        ProcessEvents();
        if (dialogsShown == before)
            ContextOf(*doc).RunSettingsDialog();
        ProcessEvents();
        EXPECT_EQ(dialogsShown, before + 1) << tool;
    };

    doc->m_drawVar.m_sizeRepeat = 0;
    dialogPicture = "size_settings.png";
    answer = [](CDialogDriver& drive) {
        drive.SetText(kCtlSizeX, "0.5");
        drive.SetText(kCtlSizeY, "0.5");
    };
    run(kToolAlterSize, kSettingsSize);
    doc->OnMouseEvent(CDPoint(100, 60), CDRect(), nullptr, kEventLeftDown);
    ProcessEvents();
    EXPECT_EQ(ends(), (std::vector<std::string>{"60,50-80,50", "75,55-95,55", "105,75-125,75"}));
    EXPECT_EQ(doc->Selection().CountShapes(), 3);
    picture("size_align_space_sized.png");

    dialogPicture = "align_settings.png";
    answer = [](CDialogDriver& drive) {
        drive.Click(kCtlAlignLeft);
        drive.Click(kCtlAlignToSelection);
    };
    run(kToolAlign, kSettingsAlign);
    EXPECT_EQ(ends(), (std::vector<std::string>{"60,50-80,50", "60,55-80,55", "60,75-80,75"}));
    picture("size_align_space_aligned.png");

    dialogPicture = "space_evenly_settings.png";
    answer = [](CDialogDriver& drive) {
        constexpr UINT kSpaceBottomsRadio = 4564;   // "Bottoms"
        drive.Click(kSpaceBottomsRadio);
        drive.Click(kCtlSpaceAlongSelection);
    };
    run(kToolSpaceEvenly, kSettingsSpaceEvenly);
    const std::vector<std::string> spaced = {"60,50-80,50", "60,62.5-80,62.5", "60,75-80,75"};
    EXPECT_EQ(ends(), spaced);
    picture("size_align_space_spaced.png");

    // The last command is one step to undo and redo.
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(ends(), (std::vector<std::string>{"60,50-80,50", "60,55-80,55", "60,75-80,75"}));
    Send(ID_EDIT_REDO);
    EXPECT_EQ(ends(), spaced);

    const std::string path = (app->folder.Path() / "arranged.osd").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ends(), spaced);
    Send(kCmdZoomAllMenu);
    picture("size_align_space_reopened.png");
}

// Board conversions
// A drawn line becomes a track through the menu command and its Conversion Settings dialog, on
// the board layer chosen there; the menu offers the command only while something convertible
// is selected.
TEST_F(ProgramFrameTest, ADrawnLineBecomesATrackOnTheChosenBoardLayer)
{
    const std::filesystem::path pictures = TestOutputFolder("app");
    Send(kToolSingleLineMenu);
    Type("20mm", "40mm");
    Type("120mm", "70mm");
    doc->OnMouseEvent(CDPoint(0, 0), CDRect(), nullptr, kEventCancel);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(MenuEnabled(cmdstate::kDrawingConvert4));
    Send(cmdstate::kSelectAll);
    EXPECT_TRUE(MenuEnabled(cmdstate::kDrawingConvert4));
    EXPECT_FALSE(MenuEnabled(cmdstate::kDrawingConvert3));

    CModalDialogHook hook([&](CDialog& d) -> int {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(18142));
        const CLayer* solder = doc->m_drawing.m_layers.FindById(kLayerSolderSide);
        if (combo && solder)
            CDialogDriver(d).SelectItem(18142, combo->FindStringExact(-1, solder->m_name.c_str()));
        SaveWindowImage(d, (pictures / "convert_to_tracks_settings.png").string().c_str());
        return IDOK;
    });
    Send(cmdstate::kDrawingConvert4);
    ProcessEvents();
    EXPECT_TRUE(Lines().empty());
    ASSERT_EQ(doc->m_drawing.m_shapes.CountShapes(), 1);
    const CShape* track = doc->m_drawing.m_shapes.GetFirstShape();
    EXPECT_TRUE(track->IsTrackPath());
    EXPECT_EQ(track->GetLayer(), kLayerSolderSide);
    EXPECT_GT(doc->m_drawVar.m_trackWidth, 0.0);
    EXPECT_DOUBLE_EQ(track->GetPen().m_width, doc->m_drawVar.m_trackWidth);   // the line had no width
    Send(kCmdZoomAllMenu);
    doc->RedrawAllViews();
    ProcessEvents();
    SaveWindowImage(*app->View(), (pictures / "convert_to_tracks_result.png").string().c_str());
    Send(ID_EDIT_UNDO);
    EXPECT_EQ(Lines().size(), 1u);
}

// With two drawings open, the pointer over the window of the one behind makes the help bar say
// that a click activates it, and that drawing's tool does not follow the pointer; over the
// active drawing the help bar is the tool's again.
TEST_F(ProgramFrameTest, OverADrawingBehindTheActiveOneTheHelpBarAsksForAClick)
{
    COrlaView* behind = view;
    doc->SetModifiedFlag(TRUE);   // kept open beside the new one
    Send(ID_FILE_NEW);
    ProcessEvents();
    ASSERT_NE(app->Drawing(), doc);
    COrlaView* active = app->View();
    ASSERT_NE(active, behind);
    const CDPoint before = behind->CursorPoint();
    behind->OnMouseMove(0, CPoint(40, 60));
    EXPECT_EQ(Frame().HelpBar().GetText(), CString("Click here to activate this document"));
    EXPECT_EQ(behind->CursorPoint().x, before.x);
    EXPECT_EQ(behind->CursorPoint().y, before.y);
    active->OnMouseMove(0, CPoint(40, 60));
    EXPECT_NE(Frame().HelpBar().GetText(), CString("Click here to activate this document"));
}
