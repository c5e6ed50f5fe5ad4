// The settings dialogs of the pad, track and outline tools as the tool-settings dispatcher runs
// them: Pad Size on screen beside the pad tool, editing the remembered pad of the tool's kind and
// orientation; the track width with its refusal; the outline pen in and out of its dialog; the
// boundary fill's hatch, typed in the drawing's units.
#include <QApplication>

#include <filesystem>
#include <string>

#include "board/pad.h"
#include "dialogs/fills/filldlgids.h"
#include "dialogs/fills/flseldlg.h"
#include "dialogs/fills/outlinesettingsdlg.h"
#include "dialogs/properties/padpropsdlg.h"
#include "dialogs/properties/padpropsids.h"
#include "dialogs/tools/toolids.h"
#include "document/core/opentooldialog.h"
#include "document/tools/boundaryids.h"
#include "document/tools/padtoolids.h"
#include "foundation/stringids.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogdriver.h"
#include "tooldialogfixture.h"

namespace {

// Where the pictures of the dialogs go, for a person to look at.
std::string PicturePath(const char* name)
{
    std::filesystem::create_directories(OSTRELA_TEST_OUTPUT);
    return (std::filesystem::path(OSTRELA_TEST_OUTPUT) / name).string();
}

constexpr int kToolTrack = 33395;
constexpr size_t kVerticalEllipsePad = 7, kHorizontalEllipsePad = 6;

class BoardSettingsDialogTest : public ToolDialogTest {
protected:
    // The place of "Custom", last in the size list.
    static int CustomSize(CWnd& dlg)
    {
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kCtlPadSizeName));
        return combo ? combo->GetCount() - 1 : -1;
    }
};

} // namespace

TEST_F(BoardSettingsDialogTest, PadSizeOnScreenSetsTheRememberedPadOfTheToolsKindAndOrientation)
{
    frame.m_display.m_modalDialogs = 0;   // "Permanently on screen"
    const double acrossBefore = doc.m_drawVar.m_pads[kHorizontalEllipsePad].m_sizeX;
    Select(kToolPadEllipseVertical, kSettingsPadSize);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);
    EXPECT_NE(dynamic_cast<CEditPadDlg*>(COpenToolDialog::Dialog()), nullptr);
    EXPECT_EQ(COpenToolDialog::Dialog()->GetWindowText(), "Pad Size");
    QApplication::processEvents();

    CDialogDriver drive(*COpenToolDialog::Dialog());
    EXPECT_FALSE(drive.Exists(kCtlPadType));
    EXPECT_FALSE(drive.Exists(kCtlPadOrientation));
    ASSERT_TRUE(drive.SelectItem(kCtlPadSizeName, CustomSize(*COpenToolDialog::Dialog())));
    ASSERT_TRUE(drive.SetText(kCtlPadSizeX, "2"));
    ASSERT_TRUE(drive.SetText(kCtlPadSizeY, "5"));
    ASSERT_TRUE(drive.SetText(kCtlPadHole, "1"));
    EXPECT_TRUE(SaveWindowImage(*COpenToolDialog::Dialog(), PicturePath("pad_size_18401.png").c_str()));
    drive.PressOK();
    const CPad& remembered = doc.m_drawVar.m_pads[kVerticalEllipsePad];
    EXPECT_DOUBLE_EQ(remembered.m_sizeX, 5.0);   // the larger size first
    EXPECT_DOUBLE_EQ(remembered.m_sizeY, 2.0);
    EXPECT_DOUBLE_EQ(remembered.m_holeDiameter, 1.0);
    EXPECT_EQ(remembered.m_sizeNameId, static_cast<UINT>(IDS_PAD_SIZE_CUSTOM));
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pads[kHorizontalEllipsePad].m_sizeX, acrossBefore);
    ASSERT_NE(COpenToolDialog::Dialog(), nullptr);   // still on screen

    // The tool started again on the new values: the pad it places has them.
    Click(3, 4);
    CPad* placed = dynamic_cast<CPad*>(doc.m_drawing.m_shapes.GetLastShape());
    ASSERT_NE(placed, nullptr);
    EXPECT_DOUBLE_EQ(placed->m_sizeX, 5.0);
    EXPECT_EQ(placed->m_angle, 90.0);

    // A hole as wide as the pad is refused and changes nothing; Cancel shows the applied values.
    const CString holeShown = drive.Text(kCtlPadHole);
    drive.SetText(kCtlPadHole, "2");
    drive.PressOK();
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{kMsgPadHoleTooBig});
    EXPECT_DOUBLE_EQ(remembered.m_holeDiameter, 1.0);
    drive.PressCancel();
    EXPECT_EQ(drive.Text(kCtlPadHole), holeShown);
    EXPECT_TRUE(drive.IsVisible(kCtlPadHole));
}

TEST_F(BoardSettingsDialogTest, PadSizeRunsModallyWhenDialogsAreModal)
{
    Select(kToolPadRound, kSettingsPadSize);
    for (int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Pad Size");
            CDialogDriver drive(d);
            drive.SelectItem(kCtlPadSizeName, CustomSize(d));
            drive.SetText(kCtlPadSizeX, "4");
            // A round pad has one size.
            EXPECT_FALSE(drive.IsVisible(kCtlPadSizeY));
            return answer;
        });
        frame.SendCommand(kSettingsPadSize);
        EXPECT_EQ(hook.Calls(), 1);
    }
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pads[0].m_sizeX, 4.0);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pads[0].m_sizeY, 4.0);
}

TEST_F(BoardSettingsDialogTest, TrackWidthGoesToTheToolAndThePenAndMustBeAboveZero)
{
    Select(kToolTrack, kSettingsTrack);
    CModalDialogHook hook([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Track width");
        CDialogDriver drive(d);
        drive.SetText(kCtlTrackWidth, "0");
        drive.PressOK();
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_POSITIVE_LENGTH});
        drive.SetText(kCtlTrackWidth, "2.54");
        return IDOK;
    });
    frame.SendCommand(kSettingsTrack);
    ASSERT_EQ(hook.Calls(), 1);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_trackWidth, 2.54);
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_pen.m_width, 2.54);
}

TEST_F(BoardSettingsDialogTest, OutlineSettingsCarryTheOutlinePenBothWaysAndOnlyOnOk)
{
    doc.m_drawVar.m_outlinePen.SetPlainColour(RGB(0, 0, 255));
    doc.m_drawVar.m_outlineWidth = 0.7;
    Select(kToolOutline, kSettingsOutline);
    for (int answer : {IDCANCEL, IDOK}) {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* colour = dynamic_cast<CColorDialog*>(&d)) {
                colour->SetResult(RGB(0, 128, 0));
                return IDOK;
            }
            auto* outline = dynamic_cast<COutlineSettingsDlg*>(&d);
            EXPECT_NE(outline, nullptr);
            EXPECT_EQ(d.GetWindowText(), "Outline Settings");
            if (outline) {
                EXPECT_EQ(outline->Pen.m_colour, RGB(0, 0, 255));
                EXPECT_DOUBLE_EQ(outline->DefaultLineWidth, 0.7);
            }
            CDialogDriver(d).Click(kCtlOutlineColour);
            if (answer == IDOK) {
                EXPECT_TRUE(SaveWindowImage(d, PicturePath("outline_settings_20310.png").c_str()));
            }
            return answer;
        });
        frame.SendCommand(kSettingsOutline);
        EXPECT_EQ(hook.Calls(), 2);
        EXPECT_EQ(COpenToolDialog::Dialog(), nullptr);
    }
    EXPECT_EQ(doc.m_drawVar.m_outlinePen.m_colour, RGB(0, 128, 0));
    EXPECT_DOUBLE_EQ(doc.m_drawVar.m_outlineWidth, 0.7);
}

TEST_F(BoardSettingsDialogTest, BoundaryFillSettingsTakeAHatchTypedInTheDrawingsUnits)
{
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    CModalDialogHook hook([&](CDialog& d) -> int {
        CDialogDriver drive(d);
        if (dynamic_cast<CFlSelDlg*>(&d)) {
            drive.Click(kCtlBfFill);
            return IDOK;
        }
        // The fill settings dialog opened by "Fill...".
        drive.Click(kCtlKindHatch);
        EXPECT_FALSE(drive.Text(kCtlHatchSpacing).IsEmpty());
        drive.SetText(kCtlHatchSpacing, "5");
        drive.SetText(kCtlHatchAngle, "30");
        return IDOK;
    });
    frame.SendCommand(kSettingsBoundaryFill);
    EXPECT_EQ(hook.Calls(), 2);
    EXPECT_TRUE(answers.ShownIds().empty());
    const CShapeBrush& fill = doc.m_drawVar.m_bfillBrush;
    ASSERT_TRUE(fill.IsHatch());
    double spacing = 0.0;
    ASSERT_TRUE(fill.GetFillSpacing(&spacing));
    EXPECT_NEAR(spacing, 5.0, 1e-9);
}
