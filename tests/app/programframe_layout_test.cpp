// The Layout command in the program's own frame: the board is laid out on a device of the
// program's device list, its area typed, and the drawing saved and reopened with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/programframe_fixture.h"

#include "dialogs/setup/layoutids.h"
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
    const CString device = doc->m_drawSet.m_deviceSheet.m_name;

    const std::string path = (app->folder.Path() / "layout.osb").string();
    ASSERT_TRUE(doc->DoSave(path.c_str(), TRUE));
    doc->SetModifiedFlag(FALSE);
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    ProcessEvents();
    doc = app->Drawing();
    ASSERT_NE(doc, nullptr);
    EXPECT_NEAR(doc->m_drawSet.m_sheet.m_width, 76.2, 1e-9);
    EXPECT_EQ(doc->m_drawSet.m_layoutSource, kBoardAreaTyped);
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_name, device);
}

}  // namespace
