// File/Make PCB: which sides are made and asked for, the turn-over between the sides of a
// double-sided board, and when the tool paths are made again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base/messageservice.h"
#include "view/cncoutput.h"

namespace {

// Stands in for the program around the make command and records, as words in one log string, the
// calls whose order matters: deleting and making tool paths, prompts, jobs and the turn-over. Each
// test runs CMakePcbCommand against it with queued answers, then compares the whole log and the
// ids of the questions shown. The valid flag and the log outlive a single command, so a second run
// on the same site sees what the first one left behind.
struct FakePcbSite : CMakePcbSite {
    std::string log;
    std::set<int> sidesWithShapes{0, 1};
    // Starts out stale, so the first run on a new site has to make the tool paths; the command
    // sets it through SetToolPathsValid.
    BOOL valid = FALSE;
    BOOL askFirst = TRUE;
    BOOL toolPathShapes = TRUE;

    BOOL IsCommandAvailable(int) override { return TRUE; }
    void EndTool() override {}
    void StartCommand(int) override {}
    void ReadPrinterSetupIfPending() override {}
    void ClearEscapeState() override {}
    BOOL HasSelection() override { return FALSE; }
    BOOL InitialRotation(BOOL current) override { return current; }
    int RunOutputDialog(COutputRunValues&) override { return IDOK; }
    void StoreCustomColours() override {}
    void DeviceListChanged() override {}
    void CopyCurrentDeviceToDocument() override {}
    void KeepDialogLayout(BOOL) override {}
    void MakeCurrentDeviceTheViewsDevice() override {}
    BOOL CropMarksRefused() override { return FALSE; }
    int RunOutputJob(int fixedFill, int keepDatum) override
    {
        // The two digits are fixedFill and keepDatum: "job11 " is a job that keeps the datum,
        // "job10 " one that does not.
        log += "job" + std::to_string(fixedFill) + std::to_string(keepDatum) + " ";
        return 1;
    }
    void SetOutputRunning(BOOL) override {}
    void ClearSelection() override {}
    void ResetWorkLists() override {}
    const void* CurrentDeviceId() override { return this; }
    void AdoptDeviceSetup() override {}
    BOOL ToolPathsValid() override { return valid; }
    void SetToolPathsValid(BOOL v) override { valid = v; }
    BOOL AskBeforeRegenerating() override { return askFirst; }
    BOOL HasToolPathShapes() override { return toolPathShapes; }
    void DeleteToolPaths() override { log += "delete "; }
    int MakeToolPath(int, int side) override
    {
        log += "make" + std::to_string(side) + " ";
        return 1;
    }
    // Only zero or nonzero is meant to matter here; 3 is an arbitrary count for a side that has
    // shapes.
    int CollectSide(int side) override { return sidesWithShapes.count(side) ? 3 : 0; }
    void SetBoardMaking(BOOL) override {}
    BOOL RunTurnOverDialog() override
    {
        log += "turn-over ";
        return TRUE;
    }
    void Repaint() override {}
    void ShowPromptLines(int prompt, int help) override
    {
        log += "prompt" + std::to_string(prompt) + "/" + std::to_string(help) + " ";
    }
};

struct PcbCase {
    const char* name;
    int method;
    std::set<int> sides;
    std::vector<int> answers;
    // Compared exactly, including the space after the last word.
    const char* log;
    std::vector<UINT> shown;
};

TEST(MakePcbCommand, SidesQuestionsAndTurnOver)
{
    // In the double-sided row the turn-over comes after make1 and before the second job, which
    // alone keeps the datum (job11). In the laminated row each side has its own question and both
    // jobs are job10. Answering No to 1109 drops only the job10 that followed it: make0 has
    // already run, and side 1 goes on as usual.
    const PcbCase cases[] = {
        {"component side only", 1, {0, 1}, {IDYES, IDYES}, "delete make1 prompt1111/1111 job10 ", {1108, 1111}},
        {"double sided turns the board over", 2, {0, 1}, {IDYES, IDYES}, "delete make0 prompt1109/1109 job10 make1 turn-over job11 ",
         {1108, 1109}},
        {"laminated asks for both sides", 3, {0, 1}, {IDYES, IDYES, IDYES}, "delete make0 prompt1109/1109 job10 make1 prompt1111/1111 job10 ",
         {1108, 1109, 1111}},
        {"No to a side skips that side only", 3, {0, 1}, {IDYES, IDNO, IDYES}, "delete make0 prompt1109/1109 make1 prompt1111/1111 job10 ",
         {1108, 1109, 1111}},
        {"nothing on the make layers", 2, {}, {IDYES}, "delete make0 make1 ", {1108, 1113}},
    };
    for (const PcbCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedAnswerer answers;
        for (const int a : c.answers)
            answers.QueueAnswer(a);
        // A new site for each row, so no row inherits valid tool paths or log words from the one
        // before.
        FakePcbSite site;
        site.sidesWithShapes = c.sides;
        COutputOptions options;
        CMakePcbValues board;
        board.productionMethod = c.method;
        CMakePcbCommand(site, options, board).OnMakePCB([](COutputRunValues&, CMakePcbValues&) { return IDOK; });
        EXPECT_EQ(site.log, c.log);
        EXPECT_EQ(answers.ShownIds(), c.shown);
        EXPECT_TRUE(options.selectionOnly);
        EXPECT_FALSE(options.tile || options.fit);
    }
}

TEST(MakePcbCommand, ASecondRunWithoutChangesKeepsItsToolPaths)
{
    CScriptedAnswerer answers;
    FakePcbSite site;
    site.sidesWithShapes = {0};
    COutputOptions options;
    CMakePcbValues board;
    auto ok = [](COutputRunValues&, CMakePcbValues&) { return IDOK; };
    answers.QueueAnswer(IDYES);   // regenerate
    answers.QueueAnswer(IDYES);   // solder side
    CMakePcbCommand(site, options, board).OnMakePCB(ok);
    EXPECT_TRUE(site.valid);
    site.log.clear();
    answers.Clear();
    answers.QueueAnswer(IDYES);
    CMakePcbCommand(site, options, board).OnMakePCB(ok);
    // No delete or make words, and 1108 is not among the questions: valid paths go straight to the
    // side question.
    EXPECT_EQ(site.log, "prompt1109/1109 job10 ");
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{1109});

    // A new production method makes them again.
    site.log.clear();
    answers.Clear();
    // With the question before regenerating switched off, the paths can be remade although no
    // answer is queued.
    site.askFirst = FALSE;
    CMakePcbCommand(site, options, board).OnMakePCB([](COutputRunValues&, CMakePcbValues& b) {
        b.productionMethod = 3;
        return IDOK;
    });
    // Only the first 13 characters, the length of "delete make0 ", are compared; what follows the
    // remake is left open.
    EXPECT_EQ(site.log.substr(0, 13), "delete make0 ");
}

}  // namespace
