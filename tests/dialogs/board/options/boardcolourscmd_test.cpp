// Setup/Customise/PCB Colours: the document runs the colour dialog on the display settings.
#include <QApplication>

#include "dialogs/board/pcbopdlg.h"
#include <gtest/gtest.h>
#include "document/core/orladoc.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/core/shapeconst.h"
#include "shapes/lines/line.h"
#include "tests/document/core/docfixture.h"

namespace {

// These five colours differ from each other and from the dialog's defaults of pure red, green,
// blue and white, so a failed check shows where a colour came from.
constexpr COLORREF kSolder = RGB(11, 0, 0);
constexpr COLORREF kComponent = RGB(0, 22, 0);
constexpr COLORREF kBoth = RGB(0, 0, 33);
constexpr COLORREF kPadHole = RGB(44, 44, 44);
constexpr COLORREF kStrayPen = RGB(90, 90, 90);

// No main frame: the command runs its dialog on its own, as it does before the frame is up.
class BoardColoursCommandTest : public ::testing::Test {
protected:
    // Gives the display settings and the board layers the same three side colours, so that a later
    // difference is the work of the command. The board layers have to exist before they are
    // coloured, so EnsureBoardLayers comes first.
    void SetUp() override
    {
        doc.SetFrameLink(&docFrame);
        CDrawDisplay& display = docFrame.m_display;
        display.m_solderColour = kSolder;
        display.m_componentColour = kComponent;
        display.m_bothSidesColour = kBoth;
        display.m_padHoleColour = kPadHole;
        doc.m_drawing.m_layers.EnsureBoardLayers(FALSE);
        doc.m_drawing.m_layers.SetBoardLayerColours(kSolder, kComponent, kBoth);
        // A track whose colour has drifted from its layer's.
        CShapePen pen;
        pen.m_colour = kStrayPen;
        CShapeBrush brush;
        track = new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, &brush, kLayerSolderSide);
        doc.m_drawing.m_shapes.AddShape(track);
        // The custom colours are static and shared by all colour dialogs, so they are cleared of
        // what another test may have left. Slot 3 then gets a colour that can be recognised in the
        // document afterwards.
        CColorDialog::clrSavedCustom.fill(RGB(0, 0, 0));
        CColorDialog::clrSavedCustom[3] = RGB(5, 6, 7);
    }
    void TearDown() override
    {
        // The frame is declared after the document and so is destroyed before it. The contents go
        // here, while the linked frame still exists.
        doc.DeleteContents();
    }
    // Runs the command; the hook clicks in the colour dialog and answers.
    void Run(const std::function<int(CDialogDriver&)>& user)
    {
        // The hook must exist before the command runs, because OnCmdMsg does not return until the
        // dialog has been answered. The value returned by the user function is that answer.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            return user(drive);
        });
        doc.OnCmdMsg(kCmdSetupBoardColours, nullptr);
        // Exactly one dialog must have run. Without this check, a command that opened none would
        // pass the test of Cancel.
        EXPECT_EQ(hook.Calls(), 1);
    }
    void ExpectDisplay(COLORREF solder, COLORREF component, COLORREF both, COLORREF padHole)
    {
        const CDrawDisplay& display = docFrame.m_display;
        EXPECT_EQ(display.m_solderColour, solder);
        EXPECT_EQ(display.m_componentColour, component);
        EXPECT_EQ(display.m_bothSidesColour, both);
        EXPECT_EQ(display.m_padHoleColour, padHole);
    }

    // The document has to be declared before the frame, which is built from it.
    COrlaDoc doc;
    CTestFrame docFrame{doc};
    CLine* track = nullptr;
};

// The defaults were showing in the dialog when it was cancelled, yet display, layer and track keep
// their colours. The custom colours reach the document in spite of Cancel.
TEST_F(BoardColoursCommandTest, SetDefaultsThenCancelChangesNothingButKeepsTheCustomColours)
{
    Run([](CDialogDriver& drive) {
        drive.Click(kCtlSetDefaults);
        return IDCANCEL;
    });
    ExpectDisplay(kSolder, kComponent, kBoth, kPadHole);
    EXPECT_EQ(doc.m_drawing.m_layers.FindById(kLayerSolderSide)->m_colour, kSolder);
    EXPECT_EQ(track->GetPen().m_colour, kStrayPen);
    EXPECT_EQ(doc.m_drawSet.m_customColours[3], RGB(5, 6, 7));
}

TEST_F(BoardColoursCommandTest, OkStoresTheColoursOnTheBoardLayersAndTheirShapes)
{
    Run([](CDialogDriver& drive) {
        drive.Click(kCtlSetDefaults);
        return IDOK;
    });
    ExpectDisplay(RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255));
    const CLayerList& layers = doc.m_drawing.m_layers;
    EXPECT_EQ(layers.FindById(kLayerSolderSide)->m_colour, RGB(255, 0, 0));
    EXPECT_EQ(layers.FindById(kLayerComponentSide)->m_colour, RGB(0, 255, 0));
    EXPECT_EQ(layers.FindById(kLayerBothSides)->m_colour, RGB(0, 0, 255));
    // The track lies on the solder side layer, so it drops its stray grey and follows the layer to
    // red.
    EXPECT_EQ(track->GetPen().m_colour, RGB(255, 0, 0));
}

TEST_F(BoardColoursCommandTest, OkWithTheColoursUnchangedStillRestylesTheShapes)
{
    // Nothing is clicked before OK, so the track goes from grey to the solder colour although no
    // colour was changed. Skipping the work when the colours are equal would leave drifted shapes
    // as they are.
    Run([](CDialogDriver&) { return IDOK; });
    ExpectDisplay(kSolder, kComponent, kBoth, kPadHole);
    EXPECT_EQ(track->GetPen().m_colour, kSolder);
}

}  // namespace
