// File/CNC Output: what the dialog starts from, what its answer stores, and when the job runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "output/outputjobids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "view/cncoutput.h"

namespace {

// Only some overrides append to the log: the ones that tell whether the tool, the dialog, the
// devices and the job had their turn, and in which order. The others stay silent, so the exact log
// comparisons below say nothing about them. Each entry ends with a space, the last one included.
struct FakeCommandSite : CCncOutputSite {
    std::string log;
    BOOL available = TRUE;
    BOOL selection = FALSE;
    int dialogAnswer = IDOK;
    COutputRunValues shown;
    std::function<void(COutputRunValues&)> edit = [](COutputRunValues&) {};
    BOOL cropRefused = FALSE;
    BOOL throwFromJob = FALSE;
    BOOL running = FALSE;

    BOOL IsCommandAvailable(int) override { return available; }
    void EndTool() override { log += "end "; }
    void StartCommand(int id) override { log += "start" + std::to_string(id) + " "; }
    void ReadPrinterSetupIfPending() override {}
    void ClearEscapeState() override {}
    BOOL HasSelection() override { return selection; }
    // Echoes its argument, so the rotation stored in the options reaches the dialog unchanged.
    BOOL InitialRotation(BOOL current) override { return current; }
    int RunOutputDialog(COutputRunValues& values) override
    {
        log += "dialog ";
        // The copy is taken before edit runs, so shown keeps what the dialog started from even
        // after the scripted answer has changed values.
        shown = values;
        edit(values);
        // The edits are made whatever the answer is, which lets a test change values, cancel, and
        // check that the changes are dropped.
        return dialogAnswer;
    }
    void StoreCustomColours() override {}
    void DeviceListChanged() override { log += "devices-changed "; }
    void CopyCurrentDeviceToDocument() override { log += "copy-device "; }
    void KeepDialogLayout(BOOL) override {}
    void MakeCurrentDeviceTheViewsDevice() override { log += "view-device "; }
    BOOL CropMarksRefused() override { return cropRefused; }
    int RunOutputJob(int fixedFill, int keepDatum) override
    {
        log += "job" + std::to_string(fixedFill) + std::to_string(keepDatum) + " ";
        // Thrown after the log entry, so an aborted job still shows as "job00 " for two zero
        // arguments.
        if (throwFromJob)
            AfxThrowUserException();
        return 1;
    }
    void SetOutputRunning(BOOL on) override { running = on; }
};

TEST(CncOutputCommand, OkStoresTheAnswerAndRunsTheJob)
{
    FakeCommandSite site;
    COutputOptions options;
    options.copies = 2;
    options.rotated = TRUE;
    site.selection = TRUE;
    // Each value differs from what the dialog was given or would otherwise leave behind.
    // deviceListChanged is what brings "devices-changed" into the log; the runs below that leave
    // it alone have no such entry.
    site.edit = [](COutputRunValues& v) {
        v.copies = 3;
        v.tile = TRUE;
        v.outputToFile = TRUE;
        v.selectionOnly = FALSE;
        v.deviceListChanged = TRUE;
    };
    EXPECT_EQ(CCncOutputCommand(site, options).RunCNCOutput(), 1);
    EXPECT_EQ(site.shown.copies, 2);
    EXPECT_TRUE(site.shown.rotated);
    EXPECT_TRUE(site.shown.selectionOnly) << "the dialog starts on Selection when something is selected";
    EXPECT_EQ(options.copies, 3);
    EXPECT_TRUE(options.tile);
    EXPECT_TRUE(options.outputToFile);
    EXPECT_FALSE(options.selectionOnly);
    // The view takes the current device before the job starts. The return value of 1 checked above
    // is the one the fake job gave.
    EXPECT_EQ(site.log, "dialog devices-changed copy-device view-device job00 ");
}

TEST(CncOutputCommand, CancelAndRefusedCropMarksOutputNothing)
{
    {
        FakeCommandSite site;
        COutputOptions options;
        site.dialogAnswer = IDCANCEL;
        // The 9 must be lost: after Cancel the options still hold their initial single copy.
        site.edit = [](COutputRunValues& v) { v.copies = 9; };
        EXPECT_EQ(CCncOutputCommand(site, options).RunCNCOutput(), 0);
        EXPECT_EQ(options.copies, 1);
        // The current device is copied to the document even after Cancel, but the view does not
        // take it and no job follows.
        EXPECT_EQ(site.log, "dialog copy-device ");
    }
    {
        FakeCommandSite site;
        COutputOptions options;
        site.cropRefused = TRUE;
        EXPECT_EQ(CCncOutputCommand(site, options).RunCNCOutput(), 0);
        // Only the absence of a job is required here; the calls before the refusal are left open.
        EXPECT_EQ(site.log.find("job"), std::string::npos);
    }
}

TEST(CncOutputCommand, HandlerEndsTheToolAndSwallowsTheDatumCancel)
{
    CScriptedAnswerer answers;
    {
        FakeCommandSite site;
        COutputOptions options;
        site.throwFromJob = TRUE;
        CCncOutputCommand(site, options).OnCNCOutput();
        // The exception leaves the job after "job00", yet the closing "end" is still logged, so
        // the handler finishes the command on this path too. Nothing is caught in the test, so an
        // exception that got out of OnCNCOutput would fail it.
        EXPECT_EQ(site.log, "end start33156 dialog copy-device view-device job00 end ");
        EXPECT_FALSE(site.running);
        EXPECT_TRUE(answers.Shown().empty());
    }
    {
        FakeCommandSite site;
        site.available = FALSE;
        COutputOptions options;
        CCncOutputCommand(site, options).OnCNCOutput();
        // An unavailable command returns before it even ends the active tool.
        EXPECT_EQ(site.log, "");
    }
}

}  // namespace
