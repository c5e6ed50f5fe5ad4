#pragma once
// The stage for the dialog tests: one application object, the program's application base and
// a main frame that records the prompts, the frame enabling and the tool-dialog commands.
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/messageservice.h"
#include "platform/ui/winapp.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

class RecordingFrame : public CKVMDIFrame {
public:
    int GetTopAreaPrompt() override { return topPrompt; }
    int GetHelpMessage() override { return helpMessage; }
    void SetTopAreaPrompt(int id) override { topPrompt = id; }
    void ShowHelpMessage(int id) override { helpMessage = id; }
    BOOL GetWorkAreaSize(SIZE* size) override
    {
        if (!hasWorkArea)
            return FALSE;
        *size = workArea;
        return TRUE;
    }
    void EnableFrame(BOOL enable) override
    {
        enables.push_back(enable);
        CKVMDIFrame::EnableFrame(enable);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(static_cast<UINT>(wParam & 0xFFFF));
        return TRUE;
    }
    // Kept without allocating, for the tests that refuse allocations.
    void EnableToolboxes(BOOL enable) override
    {
        toolboxesEnabled = enable;
        ++toolboxChanges;
    }

    int topPrompt = 100;
    int helpMessage = 200;
    BOOL hasWorkArea = TRUE;
    SIZE workArea{700, 500};
    std::vector<BOOL> enables;
    std::vector<UINT> commands;
    BOOL toolboxesEnabled = TRUE;
    int toolboxChanges = 0;
};

class TestApp : public CWinApp, public CKVAppBase {
public:
    TestApp() : CWinApp("Ostrela") {}
};

// Each test gets a fresh application and main frame.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Where a test leaves a picture of a dialog for a person to look at.
    static std::filesystem::path PicturePath(const char* name);

    std::unique_ptr<TestApp> app;
    RecordingFrame* frame = nullptr;
    CScriptedAnswerer answers;
};

// Dialogs that show lengths and angles read the unit settings installed for the test; a
// fixture picks the units and the number display it wants after this SetUp.
class UnitsDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        InstallUnitSettings(&settings);
        units.Rebuild(FALSE);
    }
    void TearDown() override
    {
        InstallUnitSettings(nullptr);
        DialogTest::TearDown();
    }

    CKVUnitSettings settings;
    CUnits units;
};
