// A plotter job through a raw print queue, stopped or refused: run by cups_withdraw_test.sh
// against a private print spooler. A job stopped with Escape is withdrawn, so that the script
// finds nothing at the printer and no job in the queue; a queue that refuses the job and a
// queue that is not there are each told once, and never as the user's abort.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialogs/output/outputdlg.h"
#include "dialogs/output/outputprompts.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/lines/line.h"
#include "tests/support/drawingview.h"
#include "tests/support/testoutput.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/orlaview.h"

namespace fs = std::filesystem;

namespace {

int g_pumps = 0;
int g_escapeAtPump = 0;
void CountPumps()
{
    if (++g_pumps == g_escapeAtPump)
        CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
}

class QueuedJob : public DrawingViewTest {
protected:
    QueuedJob() : DrawingViewTest(800, 600) {}
    void SetUpDrawing() override
    {
        CODevices& list = GetDeviceList();
        list.DeleteAll();
        device = new CODevice;
        device->m_strName = "Desk Plotter";
        device->m_nKind = kDevicePenPlotter;
        device->m_languageSetup.SetLanguage(kLangHpGl, kDevicePenPlotter);
        device->CreateSetups();
        device->m_nToolChangeMode = 3;
        device->m_nRoute = kRouteSpooler;
        list.Append(device);
        list.m_strCurrentName = device->m_strName;
        prompts.log = &log;
        view->SetOutputPrompts(&prompts);
        const CShapePen pen(kPenStylePlain, 0.3, kDefaultPenPitch, 0, 0);
        for (int i = 0; i < 90000; ++i) {
            const double y = 10 + (i % 200) * 0.5;
            const double x = 10 + (i / 200) * 0.4;
            doc->m_drawing.AddShape(new CLine(CDPoint(x, y), CDPoint(x + 2, y + 0.25), &pen, nullptr, 0));
        }
        CInputQueue::Instance().Clear();
    }
    void TearDownDrawing() override
    {
        SetInputPump(nullptr);
        view->SetOutputPrompts(nullptr);
        GetDeviceList().DeleteAll();
        CInputQueue::Instance().Clear();
    }
    // CNC Output with the output dialog confirmed once (it is cancelled if it refuses) and the
    // abort message counted. With queueCheckedAway the dialog finds the queue, as it would if the
    // queue went away between the dialog and the job.
    int Run(bool queueCheckedAway = false)
    {
        CModalDialogHook hook([&](CDialog& d) -> int {
            if (dynamic_cast<COutputAbortDlg*>(&d)) {
                ++aborted;
                return IDOK;
            }
            if (auto* output = dynamic_cast<COutputDlg*>(&d); output && queueCheckedAway)
                output->m_printerExists = [](const CString&) { return TRUE; };
            return IDOK;
        });
        return view->RunCNCOutput();
    }
    static const char* Queue(const char* variable)
    {
        const char* queue = std::getenv(variable);
        return queue && *queue ? queue : nullptr;
    }

    CODevice* device = nullptr;
    outputtest::FakePrompts prompts;
    std::string log;
    int aborted = 0;
};

TEST_F(QueuedJob, EscapeWithdrawsTheJobFromTheQueue)
{
    const char* queue = Queue("OSTRELA_RAW_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private spooler of cups_withdraw_test.sh";
    // How often the job lets input in, counted on a job to a file.
    const fs::path file = TestOutputFolder("spooler-withdraw") / "whole.plt";
    prompts.savePath = CString(file.string());
    device->m_nRoute = kRouteFile;
    g_pumps = 0;
    g_escapeAtPump = 0;
    SetInputPump(&CountPumps);
    Run();
    const int pumps = g_pumps;
    ASSERT_GE(pumps, 3);
    ASSERT_GT(fs::file_size(file), 100000u);

    device->m_nRoute = kRouteSpooler;
    device->m_strPrinterName = queue;
    for (const int at : {1, pumps / 2}) {
        SCOPED_TRACE("Escape at input pump " + std::to_string(at));
        g_pumps = 0;
        g_escapeAtPump = at;
        aborted = 0;
        CScriptedAnswerer answers;
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(aborted, 1);
        EXPECT_TRUE(answers.Shown().empty());
    }
}

TEST_F(QueuedJob, AQueueThatRefusesTheJobIsToldOnce)
{
    const char* queue = Queue("OSTRELA_REFUSING_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private spooler of cups_withdraw_test.sh";
    device->m_strPrinterName = queue;
    CScriptedAnswerer answers;
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(answers.Shown().size(), 1u) << log;
    EXPECT_NE(answers.Shown()[0].text.Find("WritePrinter"), -1) << answers.Shown()[0].text.c_str();
    EXPECT_EQ(aborted, 0);
}

TEST_F(QueuedJob, AMissingQueueIsToldOnce)
{
    if (!Queue("OSTRELA_RAW_QUEUE"))
        GTEST_SKIP() << "needs the private spooler of cups_withdraw_test.sh";
    device->m_strPrinterName = "No such queue";
    for (const bool checkedAway : {false, true}) {
        SCOPED_TRACE(checkedAway ? "gone after the output dialog" : "missing at the output dialog");
        CScriptedAnswerer answers;
        EXPECT_EQ(Run(checkedAway), 0);
        std::string said;
        for (const MessageRequest& m : answers.Shown())
            said += m.text.str() + "\n";
        EXPECT_EQ(answers.Shown().size(), 1u) << said;
        EXPECT_EQ(aborted, 0);
    }
}

}  // namespace
