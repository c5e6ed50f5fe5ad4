// Setup and file commands in the program's own frame: the board is laid out on a device of the
// program's device list, its area typed, and the drawing saved and reopened with it; the
// selection or the whole drawing saved as a component and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "tests/app/programframe_fixture.h"

#include "dialogs/setup/layoutids.h"
#include "dialogs/setup/saveseldlg.h"
#include "dialogs/tools/toolids.h"
#include "document/tools/insertids.h"
#include "platform/ui/commondialogs.h"
#include "shapes/lines/line.h"
#include "document/tools/setupids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/testoutput.h"

namespace {

using ProgramFrameLayoutTest = ProgramFrameTest;

TEST_F(ProgramFrameLayoutTest, BoardAreaIsLaidOutOnADeviceAndTravelsWithTheDrawing)
{
    int shown = 0;
    CModalDialogHook hook([&](CDialog& d) -> int {
        ++shown;
        CDialogDriver drive(d);
        EXPECT_EQ(d.GetTemplateId(), kLayoutBoardTemplate);
        EXPECT_FALSE(drive.Text(kCtlLayoutDeviceName).IsEmpty());   // the program's current device
        drive.Click(kCtlBoardArea);
        drive.SetText(kCtlBoardX, "76.2mm");
        drive.SetText(kCtlBoardY, "101.6mm");
        SaveWindowImage(d, (TestOutputFolder("app") / "layout_board.png").string().c_str());
        drive.PressOK();
        EXPECT_TRUE(d.IsEnded());
        return d.IsEnded() ? IDOK : IDCANCEL;
    });
    Send(setupcmd::kLayout);
    ASSERT_EQ(shown, 1);
    const CShPreset& sheet = doc->m_drawSet.m_sheet;
    EXPECT_NEAR(sheet.m_width, 76.2, 1e-9);
    EXPECT_NEAR(sheet.m_height, 101.6, 1e-9);
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_kind, kSheetDevice);
    EXPECT_NEAR(doc->m_sheetRect.Width() * 101.6, doc->m_sheetRect.Height() * 76.2, 1e-6);   // upright on screen
    // The view shows the new board area whole.
    ASSERT_NE(app->View(), nullptr);
    CDRect area = doc->m_areaRect;
    area.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
    EXPECT_TRUE(app->View()->ZoomEntry(app->View()->ZoomIndex()).Equals(area));
    const CString device = doc->m_drawSet.m_deviceSheet.m_name;

    const std::string path = (app->folder.Path() / "layout.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    // A copy: the saved file itself is open already and would only come to the front.
    const std::string copy = (app->folder.Path() / "layout-copy.osb").string();
    std::filesystem::copy_file(path, copy);
    ASSERT_NE(app->OpenDocumentFile(copy.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_NEAR(doc->m_drawSet.m_sheet.m_width, 76.2, 1e-9);
    EXPECT_EQ(doc->m_drawSet.m_layoutSource, kBoardAreaTyped);
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_name, device);
}

}  // namespace

// ---- Save As Component ------------------------------------------------------------------------

namespace {

// The Escape key's command.
constexpr UINT kEscapeCommand = 33103;

class ProgramFrameComponentTest : public ProgramFrameTest {
protected:
    void DrawLine(const char* x, const char* y)
    {
        Send(kToolSingleLineMenu);
        Type(x, y);
        Type("30mm", "-5mm");
        Send(kEscapeCommand);
    }
    // Saves the component through its command, choosing only the selection when asked.
    void SaveComponent(const std::string& path, int* asked)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (d.GetTemplateId() == kSaveSelectionTemplate) {
                ++*asked;
                CDialogDriver drive(d);
                EXPECT_TRUE(drive.IsChecked(kCtlSaveSelectedOnly));   // the selection is offered first
                return IDOK;
            }
            static_cast<CFileDialog&>(d).SetResult(path.c_str(), 1);
            return IDOK;
        });
        Send(kCmdSaveAsComponent);
    }
    size_t LinesIn(const std::string& path)
    {
        CDocument* opened = app->OpenDocumentFile(path.c_str());
        ProcessEvents();
        auto* component = dynamic_cast<COrlaDoc*>(opened);
        if (!component)
            return 0;
        size_t count = 0;
        for (POSITION pos = component->m_drawing.m_shapes.GetHeadPosition(); pos;)
            if (dynamic_cast<const CLine*>(component->m_drawing.m_shapes.GetNextShape(pos)))
                ++count;
        return count;
    }
};

TEST_F(ProgramFrameComponentTest, TheSelectionOrTheWholeDrawingBecomesAComponent)
{
    ASSERT_TRUE(Frame().IsCommandAvailable(kCmdSaveAsComponent));
    DrawLine("10mm", "20mm");
    DrawLine("60mm", "20mm");
    ASSERT_EQ(Lines().size(), 2u);

    const std::string whole = (app->folder.Path() / "whole.osl").string();
    const std::string part = (app->folder.Path() / "part.osl").string();
    int asked = 0;
    doc->Selection().RemoveAll();
    SaveComponent(whole, &asked);
    EXPECT_EQ(asked, 0);   // nothing selected: the whole drawing, without asking
    doc->Selection().AddShape(const_cast<CLine*>(Lines()[0]));
    SaveComponent(part, &asked);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->Insertion().selectedOnly, 0);   // the next save is whole again

    EXPECT_EQ(LinesIn(whole), 2u);
    EXPECT_EQ(LinesIn(part), 1u);
}

}  // namespace
