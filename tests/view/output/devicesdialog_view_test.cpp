// Setup/CNC Devices... on a drawing view: the device list dialog over the application's list,
// the drawing's device layout record laid out for a newly chosen device, and the current
// device kept in the drawing whatever the answer.
#include <gtest/gtest.h>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevsdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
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

    RunCommand("Second Plotter", IDOK);
    EXPECT_EQ(GetDeviceList().m_strCurrentName, CString("Second Plotter"));
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_name, CString("Second Plotter"));
    EXPECT_EQ(doc->m_drawSet.m_deviceSheet.m_kind, kSheetDevice);
    // A user-defined board layout becomes one set for the device.
    EXPECT_EQ(doc->m_drawSet.m_layoutSource, 1);
    EXPECT_EQ(doc->Output().device.m_strName, CString("Second Plotter"));
}

}  // namespace
