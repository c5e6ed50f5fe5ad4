// A cutter whose printer driver is not on this machine, put to work the way a user does it:
// CNC Output refuses it, Setup/CNC Devices... > Change Driver picks a print queue in the print
// set-up dialog, and the next CNC Output sends the job there. Run by change_driver_test.sh
// against a private print spooler with a raw queue, whose printer must receive the job byte for
// byte as the same device writes it to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialogs/devices/devicedlgids.h"
#include "dialogs/devices/odevsdlg.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kCmdCncDevices = 33155;
constexpr UINT IDS_PRINTER_DRIVER_MISSING = 1149;

class ChangeDriver : public DrawingViewTest {
protected:
    ChangeDriver() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        cutter = new CODevice;
        cutter->m_strName = "Vinyl Cutter";
        cutter->m_nKind = kDeviceCutter;
        cutter->m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
        cutter->CreateSetups();
        cutter->m_nToolChangeMode = 3;
        cutter->m_nRoute = kRouteSpooler;
        cutter->m_strPrinterName = "Cutter driver of another computer";
        list.Append(cutter);
        list.m_strCurrentName = cutter->m_strName;
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
        const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        doc->m_drawing.AddShape(new CLine(CDPoint(10, 10), CDPoint(60, 10), &pen, nullptr, 0));
        doc->m_drawing.AddShape(new CLine(CDPoint(60, 10), CDPoint(60, 40), &pen, nullptr, 0));
    }
    void TearDownDrawing() override
    {
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
    }
    int CncOutput()
    {
        CModalDialogHook hook([](CDialog& d) { return CDialogDriver(d).PressOK() ? IDOK : IDCANCEL; });
        return view->RunCNCOutput();
    }

    CODevice* cutter = nullptr;
    outputtest::FakePrompts prompts;
    std::string log;
};

TEST_F(ChangeDriver, TheChosenQueueReceivesTheCutterJob)
{
    const char* queue = std::getenv("OSTRELA_RAW_QUEUE");
    const char* expected = std::getenv("OSTRELA_EXPECTED_JOB");
    if (!queue || !expected)
        GTEST_SKIP() << "needs the private spooler of change_driver_test.sh";

    // The job as the cutter writes it, for the script to compare with what the printer gets.
    prompts.savePath = expected;
    cutter->m_nRoute = kRouteFile;
    ASSERT_EQ(CncOutput(), 1);
    cutter->m_nRoute = kRouteSpooler;

    {
        CScriptedAnswerer answers;
        EXPECT_EQ(CncOutput(), 0);
        ASSERT_FALSE(answers.ShownIds().empty());
        for (const UINT id : answers.ShownIds())
            EXPECT_EQ(id, IDS_PRINTER_DRIVER_MISSING);
    }

    int printSetups = 0;
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (auto* setup = dynamic_cast<CPrintDialog*>(&d)) {
                ++printSetups;
                setup->SetResult(queue, FALSE);
                return IDOK;
            }
            CDialogDriver drive(d);
            if (dynamic_cast<CODevsDlg*>(&d)) {
                drive.Click(kCtlDevChangeDriver);
                EXPECT_EQ(drive.Text(kCtlDevPrinterName), queue);
            }
            return drive.PressOK() ? IDOK : IDCANCEL;
        });
        ASSERT_TRUE(view->OnCmdMsg(kCmdCncDevices, nullptr));
    }
    EXPECT_EQ(printSetups, 1);
    EXPECT_EQ(cutter->m_strPrinterName, queue);

    CScriptedAnswerer answers;
    EXPECT_EQ(CncOutput(), 1);
    EXPECT_TRUE(answers.ShownIds().empty());
}

}  // namespace
