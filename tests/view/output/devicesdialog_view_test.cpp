// Setup/CNC Devices... on a drawing view: the device list dialog over the application's list,
// the drawing's device layout record laid out for a newly chosen device, and the current
// device kept in the drawing whatever the answer.
#include <gtest/gtest.h>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevsdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "tests/support/drawingview.h"
#include "view/orlaview.h"

namespace {

constexpr UINT kCmdCncDevices = 33155;

class DevicesCommandInTheView : public DrawingViewTest {
protected:
    DevicesCommandInTheView() : DrawingViewTest(640, 480) {}
    void SetUpDrawing() override
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        for (const char* name : {"First Plotter", "Second Plotter"}) {
            auto* device = new CODevice;
            device->m_strName = name;
            device->m_nKind = kDevicePenPlotter;
            device->m_nRoute = kRouteFile;
            device->CreateSetups();
            // The second feeds its medium at the end and before the start and sets Z0 on its panel.
            const bool second = device->m_strName == CString("Second Plotter");
            device->m_bPageFeedOption = second;
            device->m_bPreFeedDefault = second;
            device->m_bPanelByDefault = second;
            list.Append(device);
        }
        list.m_strCurrentName = "First Plotter";
        doc->m_drawSet.m_deviceSheet.m_kind = kSheetUser;
        doc->m_drawSet.m_deviceSheet.m_name = "First Plotter";
        doc->m_drawSet.m_layoutSource = 3;
    }
    void TearDownDrawing() override { GetDeviceList().DeleteAll(); }
    void RunCommand(const char* choose, int answer)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            EXPECT_EQ(d.GetTemplateId(), kTemplateDeviceList);
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(kCtlDeviceNames));
            drive.SelectItem(kCtlDeviceNames, list->FindStringExact(-1, choose));
            // The device description is offered; these plotters do not tile.
            EXPECT_TRUE(drive.IsVisible(kCtlDevCreateNew));
            EXPECT_TRUE(drive.IsVisible(kCtlDevProperties));
            EXPECT_FALSE(drive.IsVisible(kCtlDevTiling));
            return answer;
        });
        ASSERT_TRUE(view->OnCmdMsg(kCmdCncDevices, nullptr));
    }
};

TEST_F(DevicesCommandInTheView, OKLaysTheSheetOutForTheChosenDeviceAndCancelKeepsIt)
{
    RunCommand("Second Plotter", IDCANCEL);
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_name, CString("First Plotter"));
    EXPECT_EQ(doc->m_drawSet.m_layoutSource, 3);
    EXPECT_EQ(doc->Output().device.m_strName, CString("First Plotter"));

    CScriptedAnswerer answers;
    answers.QueueAnswer(IDNO);
    RunCommand("Second Plotter", IDOK);
    EXPECT_EQ(GetDeviceList().m_strCurrentName, CString("Second Plotter"));
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_name, CString("Second Plotter"));
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_kind, kSheetDevice);
    // A user-defined board layout becomes one set for the device.
    EXPECT_EQ(doc->m_drawSet.m_layoutSource, 1);
    EXPECT_EQ(doc->Output().device.m_strName, CString("Second Plotter"));
}

// After OK a drawing laid out otherwise than the device is offered the device's sheet; either
// way it feeds the medium as the device does.
TEST_F(DevicesCommandInTheView, OKOffersTheDevicesSheetAndTakesItsFeedOptions)
{
    const CShPreset before = doc->m_drawSet.m_sheet;
    ASSERT_NE(before.m_kind, kSheetDevice);
    CScriptedAnswerer answers;
    answers.QueueAnswer(IDNO);
    RunCommand("Second Plotter", IDOK);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{1065});
    EXPECT_FALSE(doc->m_drawSet.m_sheet.Differs(before));
    EXPECT_EQ(doc->Output().options.m_pageFeed, 1);
    EXPECT_EQ(doc->Output().options.m_preFeed, 1);
    EXPECT_EQ(doc->m_drawVar.m_deviceFlag, 1);

    answers.Clear();
    answers.QueueAnswer(IDYES);
    RunCommand("Second Plotter", IDOK);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{1065});
    const CShPreset& sheet = doc->m_drawSet.m_sheet;
    EXPECT_EQ(sheet.m_kind, kSheetDevice);
    EXPECT_EQ(sheet.m_name, CString("Second Plotter"));
    EXPECT_NEAR(doc->m_sheetRect.Width() / doc->m_scale, sheet.m_width, 1e-6);
    EXPECT_TRUE(doc->IsModified());

    // The drawing now has the device's sheet: nothing to ask. The first device feeds nothing.
    answers.Clear();
    RunCommand("Second Plotter", IDOK);
    EXPECT_TRUE(answers.Shown().empty());
    answers.QueueAnswer(IDNO);
    RunCommand("First Plotter", IDOK);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{1065});
    EXPECT_EQ(doc->Output().options.m_pageFeed, 0);
    EXPECT_EQ(doc->m_drawVar.m_deviceFlag, 0);
}

// The view shows the page the drawing took from the device, whole; a sheet kept keeps the zoom.
TEST_F(DevicesCommandInTheView, TakingTheDevicesSheetZoomsToTheNewPage)
{
    view->PushZoom(CDRect(10.0, 60.0, 60.0, 10.0));
    const int index = view->ZoomIndex();
    CScriptedAnswerer answers;
    answers.QueueAnswer(IDNO);
    RunCommand("Second Plotter", IDOK);
    EXPECT_EQ(view->ZoomIndex(), index);

    answers.QueueAnswer(IDYES);
    RunCommand("Second Plotter", IDOK);
    ASSERT_EQ(doc->m_drawSet.m_sheet.m_kind, kSheetDevice);
    CDRect page = doc->m_sheetRect;
    page.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
    EXPECT_TRUE(view->ZoomEntry(view->ZoomIndex()).Equals(page));
    EXPECT_EQ(doc->m_zoomIndex, view->ZoomIndex());
}

}  // namespace
