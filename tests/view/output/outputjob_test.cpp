// The output job against a fake view and scripted prompts: the tile and pass loops, the
// writer's status after the loop, where each route sends a pass and how a failed pass ends
// the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "output/outputchannel.h"
#include "output/outputjobids.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/io/commport.h"
#include "tests/view/output/fakeoutputsite.h"
#include "view/clipboardids.h"

using namespace outputtest;
namespace fs = std::filesystem;

namespace {

// One job's whole setting: the fake view with its device, the scripted prompts and an answerer
// that records message boxes and beeps. The defaults are a pen plotter speaking HP-GL through the
// printer driver. A rig must not be copied, because its prompts hold a pointer to the log inside
// its own site.
struct JobRig {
    FakeSite site;
    FakePrompts prompts;
    CScriptedAnswerer answers;
    JobRig(int kind = kDevicePenPlotter, int language = kLangHpGl, int route = kRoutePrinterDriver)
    {
        // Site and prompts append to one string, so a single comparison checks how passes and
        // questions interleave.
        prompts.log = &site.log;
        site.device.m_nKind = kind;
        site.device.m_languageSetup.SetLanguage(language, kind);
        site.device.CreateSetups();
        site.device.m_nRoute = route;
    }
    // Each call builds a new COutputJob, so whatever a second run still knows, such as the last
    // folder used, was kept by the site, the device or the prompts.
    int Run(BOOL fixedFill = FALSE, BOOL keepDatum = FALSE) { return COutputJob(site, prompts).Run(fixedFill, keepDatum); }
};

// Hands out an empty folder, so files from an earlier test run cannot satisfy an expectation.
// Asking twice for the same name empties the folder again, so files must be put there after the
// last call.
fs::path TempDir(const char* name)
{
    const fs::path dir = fs::path(OSTRELA_TEST_OUTPUT) / "view-output" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as the job wrote them. A file that cannot be opened reads as an
// empty string, so comparing with a non-empty text also proves that the file exists.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One row of the loop table. In the expected log a question ends in "?", and the number after
// "pass" is the tile, not the count of passes: two walks over tile 1 both read "pass1". An empty
// answer list lets the job go on at every prompt.
struct LoopCase {
    const char* name;
    BOOL tiled;
    int first, last;
    std::vector<OutputAnswer> tileAnswers;
    std::vector<OutputAnswer> changeAnswers;
    std::set<int> passesLeavingAGroup;   // by pass count over the whole job
    const char* log;
};

// The tile loop encloses the pass loop. Abort in the change prompt leaves only the inner loop,
// while Abort in the tile prompt leaves both. In the third row, pass 1 leaves a group, Abort gives
// up the rest of tile 1, and tile 2 is still asked for and run.
TEST(OutputJobLoops, TilesPassesAndPromptsRunInOrder)
{
    using A = OutputAnswer;
    // Tile 1 is started without a question, but a range that begins at tile 3 asks even for its
    // first tile. After Skip at tile 2 of 1 to 3 the job goes straight to "pass3", with no
    // "tile3?" in between.
    const LoopCase cases[] = {
        {"second group after Continue", FALSE, 1, 1, {}, {A::Continue}, {1}, "map00 pass1 change? pass1 "},
        {"Skip in the change prompt still runs the pass", FALSE, 1, 1, {}, {A::Skip}, {1}, "map00 pass1 change? pass1 "},
        {"pen Abort ends the tile, the next tile is asked", TRUE, 1, 2, {A::Continue}, {A::Abort}, {1},
         "map00 pass1 change? tile2? pass2 "},
        {"a range starting at 3 asks before tile 3", TRUE, 3, 4, {}, {}, {}, "map00 tile3? pass3 tile4? pass4 "},
        {"the tile after a skipped one is not asked", TRUE, 1, 3, {A::Skip}, {}, {}, "map00 pass1 tile2? pass3 "},
        {"Abort in the tile prompt ends the job", TRUE, 1, 3, {A::Abort}, {}, {}, "map00 pass1 tile2? "},
        {"tile options are ignored without tiled mapping", FALSE, 2, 4, {}, {}, {}, "map00 pass1 "},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig;
        rig.site.tiled = c.tiled;
        rig.site.options.firstTile = c.first;
        rig.site.options.lastTile = c.last;
        rig.prompts.tileAnswers.assign(c.tileAnswers.begin(), c.tileAnswers.end());
        rig.prompts.changeAnswers.assign(c.changeAnswers.begin(), c.changeAnswers.end());
        const std::set<int> leaving = c.passesLeavingAGroup;
        // The site counts the current pass before it calls this hook, so the set {1} means the
        // very first walk. Moving the target on is what counts as progress; a pending flag alone
        // would not bring another walk.
        rig.site.pass = [leaving](FakeSite& s) {
            // The writer stops before the next group and names it as the next walk's target.
            if (leaving.count(s.passes)) {
                s.writer.m_bPassPending = TRUE;
                ++s.writer.m_nPassTarget;
            }
        };
        // Answering Abort is a regular end of the job and still returns 1. The value 0 is for jobs
        // that were cancelled before output or that failed.
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(rig.site.log, c.log);
        EXPECT_FALSE(rig.site.outputRunning);
        // Every prompt is announced by the exclamation beep.
        const std::string log = c.log;
        // For "map00 pass1 change? tile2? pass2 " two beeps are expected, one for each question
        // mark.
        EXPECT_EQ(rig.answers.Beeps().size(), static_cast<std::size_t>(std::count(log.begin(), log.end(), '?')));
    }
}

// Guards against an endless loop. The first walk sets the target to 1 and earns a change prompt
// and a second walk. The second also reports a pending pass but leaves the target at 1, so the
// tile ends without another question.
TEST(OutputJobLoops, EachWalkStartsFromTheFirstGroupAndAWalkThatMakesNoProgressEndsTheTile)
{
    JobRig rig;
    std::vector<std::pair<int, BOOL>> seen;
    rig.site.pass = [&seen](FakeSite& s) {
        // Recorded before the hook spoils both members. The first walk leaves 3 and TRUE behind,
        // so seeing 0 and FALSE again proves that the job resets them ahead of the second walk.
        seen.emplace_back(s.writer.m_nPass, s.writer.m_bPassPending);
        s.writer.m_nPass = 3;
        s.writer.m_bPassPending = TRUE;
        if (s.passes == 1)
            s.writer.m_nPassTarget = 1;
    };
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_EQ(rig.site.log, "map00 pass1 change? pass1 ");
    EXPECT_EQ(seen, (std::vector<std::pair<int, BOOL>>{{0, FALSE}, {0, FALSE}}));
}

// The walk itself ends normally here and only the writer's status tells that something went wrong.
// This route would otherwise start the partner program, so an empty partner list shows that the
// status was looked at before the hand-off.
TEST(OutputJobLoops, WriterStatusAfterTheLoopIsShownOnceAndStopsTheHandOff)
{
    // Status 5 has no message of its own, yet it holds back the partner just as the negative ones
    // do.
    const std::pair<int, UINT> cases[] = {{-1, IDS_OUTPUT_GENERAL_ERROR}, {-4, IDS_OUTPUT_NO_DISK_SPACE},
                                          {-5, IDS_OUTPUT_NO_MEMORY}, {5, 0}};
    for (const auto& [status, message] : cases) {
        SCOPED_TRACE(status);
        JobRig rig(kDeviceMiller, kLangDenfordGnc, kRouteMachineControl);
        rig.site.linkPath = CString((TempDir("status") / "GENERIC.GNC").string());
        rig.site.pass = [error = status](FakeSite& s) { s.writer.m_nError = error; };
        // A bad status does not change the result: the job still returns 1, unlike a pass that
        // throws.
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(rig.answers.ShownIds(), message ? std::vector<UINT>{message} : std::vector<UINT>{});
        EXPECT_TRUE(rig.site.partners.empty());
        // The status is cleared once it has been dealt with, so it cannot stop the next job that
        // uses the same writer.
        EXPECT_EQ(rig.site.writer.m_nError, 0);
    }
}

TEST(OutputJobLoops, PreparationAndDataLinks)
{
    {
        SCOPED_TRACE("a cancelled fit or tile dialog outputs nothing");
        JobRig rig;
        rig.site.mappingAnswer = FALSE;
        // The two digits after "map" echo the two flags given to Run. Nothing follows them in the
        // log, so a refused mapping ends the job before any prompt or pass.
        EXPECT_EQ(rig.Run(TRUE, TRUE), 0);
        EXPECT_EQ(rig.site.log, "map11 ");
    }
    {
        SCOPED_TRACE("an embroidery link hands over without a mapping");
        // For a link device the sub-route decides, although the route is still the printer driver.
        // The log holds the hand-over alone, without a mapping, a question or a pass.
        JobRig rig(kDeviceLink, kLangHpGl, kRoutePrinterDriver);
        rig.site.device.m_nSubRoute = kSubRouteEmbroidery;
        EXPECT_EQ(rig.Run(), 7);
        EXPECT_EQ(rig.site.log, "embroider ");
    }
    {
        SCOPED_TRACE("the miller software link likewise");
        JobRig rig(kDeviceLink, kLangHpGl, kRoutePrinterDriver);
        rig.site.device.m_nSubRoute = kSubRouteMillerSoftware;
        EXPECT_EQ(rig.Run(), 7);
        EXPECT_EQ(rig.site.log, "mill ");
    }
}

// Where a pass ends up depends on the route, the language and the "Output to file" option
// together. The fake pass writes "PASS;" unless a test sets its own, so that text marks the place
// the output went to.
TEST(OutputJobRoutes, PartnerRoutesAndOutputToFile)
{
    {
        SCOPED_TRACE("route 5 writes nothing and starts the partner");
        JobRig rig(kDeviceMiller, kLangEmco, kRoutePartner);
        // The option is set to show that this route ignores it: no file is asked for and the
        // partner is started all the same.
        rig.site.options.outputToFile = TRUE;
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(rig.site.passes, 0);
        EXPECT_EQ(rig.site.partners, std::vector<int>{kLangEmco});
    }
    {
        SCOPED_TRACE("route 4 with Output to file writes the chosen file and starts nobody");
        JobRig rig(kDeviceMiller, kLangDenfordGnc, kRouteMachineControl);
        rig.site.options.outputToFile = TRUE;
        const fs::path target = TempDir("tofile") / "part.gnc";
        // No link path is given to the site, so the output can only reach the file chosen in the
        // prompt. The log shows that the question comes before the pass.
        rig.prompts.savePath = CString(target.string());
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(ReadAll(target), "PASS;");
        EXPECT_TRUE(rig.site.partners.empty());
        EXPECT_EQ(rig.site.log, "map00 save? pass1 ");
    }
    {
        SCOPED_TRACE("route 4 writes the link file, then starts the partner");
        JobRig rig(kDeviceMiller, kLangDenfordGnc, kRouteMachineControl);
        const fs::path link = TempDir("link") / "GENERIC.GNC";
        // The old text is longer than "PASS;", so a job that wrote over it without cutting the
        // file short would leave a visible tail.
        std::ofstream(link) << "an earlier job";
        rig.site.linkPath = CString(link.string());
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(ReadAll(link), "PASS;");
        EXPECT_EQ(rig.site.partners, std::vector<int>{kLangDenfordGnc});
    }
    {
        SCOPED_TRACE("a link planted as a symbolic link is replaced, never written through");
        JobRig rig(kDeviceMiller, kLangDenfordGnc, kRouteMachineControl);
        const fs::path dir = TempDir("planted");
        const fs::path victim = dir / "victim.txt";
        std::ofstream(victim) << "keep me";
        const fs::path link = dir / "GENERIC.GNC";
        fs::create_symlink(victim, link);
        rig.site.linkPath = CString(link.string());
        EXPECT_EQ(rig.Run(), 1);
        // Reading through the link would give "PASS;" even if the job had followed it. Only the
        // untouched victim and the check that the link is now a plain file tell the two outcomes
        // apart.
        EXPECT_EQ(ReadAll(victim), "keep me");
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(ReadAll(link), "PASS;");
    }
    {
        SCOPED_TRACE("route 4 of a language without a partner asks for its file");
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRouteMachineControl);
        // A path left in the options must not be taken for the answer: the job asks again, and
        // cancelling then ends it with 0 before any pass.
        rig.site.options.outputFilePath = "/tmp/left-behind-by-an-earlier-job";
        rig.prompts.saveAnswer = FALSE;
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.site.log, "map00 save? ");
    }
    {
        SCOPED_TRACE("the RoradeDIZ link goes to the clipboard");
        JobRig rig(kDeviceMiller, kLangRoradeDiz700, kRouteMachineControl);
        EXPECT_EQ(rig.Run(), 1);
        // The pass is collected in memory and handed to the clipboard before the partner starts,
        // so no link path is needed here.
        EXPECT_EQ(std::string(rig.site.clipboard.begin(), rig.site.clipboard.end()), "PASS;");
        EXPECT_EQ(rig.site.partners, std::vector<int>{kLangRoradeDiz700});
    }
    {
        SCOPED_TRACE("a clipboard that cannot be had is reported and the partner is not started");
        JobRig rig(kDeviceMiller, kLangRoradeDiz700, kRouteMachineControl);
        rig.site.clipboardFailure = IDS_CLIPBOARD_CANNOT_OPEN;
        // Here the hand-over itself fails, so the job returns 0, whereas a bad writer status
        // returns 1.
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.answers.ShownIds(), std::vector<UINT>{IDS_CLIPBOARD_CANNOT_OPEN});
        EXPECT_TRUE(rig.site.partners.empty());
    }
}

TEST(OutputJobRoutes, MachiningFileNamesFoldersAndMessage)
{
    struct NameCase { const char* title; int language; const char* name; };
    // The title is reduced to its last part, with "/" and "\" both taken as separators, and a
    // drawing extension is dropped whatever its case. The language picks the new extension. For
    // kLangRoradeDiz1000 the name is cut to eight characters, so "LongBoardName" gives "LongBoar".
    // A title with nothing usable left, such as "..", becomes "output".
    const NameCase names[] = {
        {"Board.OSD", kLangHpGl, "Board.plt"},
        {"job1.osb", kLangHpGl, "job1.plt"},
        {"Parts.OSL", kLangFanuc, "Parts.cnc"},
        {"Panel", kLangRoradeDiz1000, "Panel.nc"},
        {"LongBoardName", kLangRoradeDiz1000, "LongBoar.nc"},
        {"Part1.osd", kLangFanuc, "Part1.cnc"},
        {"Drawing1", kLangDxyGl, "Drawing1.prn"},
        {"../../etc/passwd", kLangConectM1, "passwd.con"},
        {"C:\\work\\Sign.osd", kLangEmco, "Sign.pim"},
        {"..", kLangHpGl, "output.plt"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(COutputChannel::DefaultFileName(c.title, c.language), c.name) << c.title;
    EXPECT_EQ(COutputChannel::SpooledJobName("Drawing1"), "Ostrela OutputDrawing1");

    // Only a machining file of a language whose control software reads it is announced, and
    // only on the file route: "Output to file" elsewhere saves where the user has just chosen.
    struct MessageCase { int kind, language, route; BOOL toFile; UINT message; };
    // The last two rows save a file through "Output to file" on other routes and expect silence,
    // although the same languages on the file route are announced.
    const MessageCase messages[] = {
        {kDeviceMiller, kLangFanuc, kRouteFile, FALSE, IDS_MACHINING_FILE_OWN_CONTROL},
        {kDeviceMiller, kLangDenfordFnc, kRouteFile, FALSE, IDS_MACHINING_FILE_DENFORD},
        {kDeviceCutter, kLangDazedoDiz, kRouteFile, FALSE, IDS_MACHINING_FILE_DAZEDO},
        {kDevicePenPlotter, kLangHpGl, kRouteFile, FALSE, 0},
        {kDeviceMiller, kLangEmco, kRouteFile, FALSE, 0},
        {kDeviceMiller, kLangDenfordGnc, kRouteMachineControl, TRUE, 0},
        {kDeviceMiller, kLangFanuc, kRoutePrinterDriver, TRUE, 0},
    };
    for (const MessageCase& c : messages) {
        SCOPED_TRACE("language " + std::to_string(c.language) + " route " + std::to_string(c.route));
        JobRig rig(c.kind, c.language, c.route);
        rig.site.options.outputToFile = c.toFile;
        // The three folders share one directory, so every row finds its folder present whichever
        // language it uses. The second TempDir call below empties it again, which does no harm as
        // nothing has been written yet.
        rig.site.folders.fanuc = rig.site.folders.denfordFnc = rig.site.folders.dazedoData =
            CString(TempDir("announced").string());
        rig.prompts.savePath = CString((TempDir("announced") / "job.out").string());
        EXPECT_EQ(rig.Run(), 1);
        EXPECT_EQ(rig.answers.ShownIds(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
    }

    // Language 22 on a file device: the folder is made once, the file named in the message,
    // and the next job starts where the first one saved.
    JobRig rig(kDeviceMiller, kLangRoradeDiz1000, kRouteFile);
    const fs::path base = TempDir("machining");
    // Only the parent exists at this point; "dnc" is left for the job to make.
    rig.site.folders.roradeData = CString((base / "dnc").string());
    rig.site.title = "Panel";
    const fs::path chosen = base / "chosen" / "Panel.nc";
    fs::create_directories(chosen.parent_path());
    rig.prompts.savePath = CString(chosen.string());
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_TRUE(fs::is_directory(base / "dnc"));
    // The job turns the request off after making the folder. That is why the second run below does
    // not bring "dnc" back once it has been removed.
    EXPECT_FALSE(rig.site.folders.createRoradeData);
    ASSERT_EQ(rig.prompts.saves.size(), 1u);
    EXPECT_EQ(rig.prompts.saves[0].defaultName, "Panel.nc");
    EXPECT_EQ(rig.prompts.saves[0].initialFolder, (base / "dnc").string());
    EXPECT_EQ(rig.prompts.saves[0].titleId, static_cast<UINT>(IDS_OUTPUT_TO_FILE_TITLE));
    ASSERT_EQ(rig.answers.Shown().size(), 1u);
    const MessageRequest& shown = rig.answers.Shown()[0];
    EXPECT_EQ(shown.stringId, static_cast<UINT>(IDS_MACHINING_FILE_RORADE));
    EXPECT_EQ(shown.caption, LoadStringOrMissing(IDS_PROMPT_INFORMATION));
    // The line break is part of the search, so the message must give the path to its very end and
    // not just begin with it.
    EXPECT_NE(shown.text.str().find(chosen.string() + "\n"), std::string::npos);
    EXPECT_NE(shown.text.str().find("from the folder " + chosen.parent_path().string()), std::string::npos);
    // The file dialog's "Select file pathname" went with the dialog.
    EXPECT_EQ(rig.site.prompt, static_cast<UINT>(IDS_EMPTY_PROMPT));

    fs::remove_all(base / "dnc");
    rig.site.log.clear();
    rig.answers.Clear();
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_FALSE(fs::exists(base / "dnc"));
    // The list of save requests is not cleared between the runs, so the second job's request is at
    // index 1. It starts in the folder chosen last time, not in the configured one.
    EXPECT_EQ(rig.prompts.saves[1].initialFolder, chosen.parent_path().string());
}

// A job that comes in several files (a tool fitted by hand, or tiles) asks for each: every
// proposal is a name of its own, so that taking them all never writes over an earlier step.
TEST(OutputJobRoutes, EachFileOfAJobProposesANameOfItsOwn)
{
    JobRig rig(kDeviceMiller, kLangHpGl, kRouteFile);
    rig.site.title = "Board.osd";
    rig.site.tiled = TRUE;
    rig.site.options.firstTile = 1;
    rig.site.options.lastTile = 2;
    // The same path answers every question, so each pass replaces the file before it. Only the
    // proposed names matter here, not what is on disk.
    rig.prompts.savePath = CString((TempDir("numbered") / "taken.plt").string());
    rig.site.pass = [](FakeSite& s) {
        if (s.passes == 1) {
            s.writer.m_bPassPending = TRUE;
            ++s.writer.m_nPassTarget;
        }
    };
    // Reads the requests afresh at each call, so the same helper serves both jobs.
    auto proposed = [&rig] {
        std::vector<std::string> names;
        for (const COutputFileRequest& r : rig.prompts.saves)
            names.push_back(r.defaultName.str());
        return names;
    };
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_EQ(rig.site.log, "map00 save? pass1 change? save? pass1 tile2? save? pass2 ");
    // The number runs through the whole job and does not restart with a tile: the first walk of
    // tile 1 gets no number, its second tool gets 2 and tile 2 gets 3.
    EXPECT_EQ(proposed(), (std::vector<std::string>{"Board.plt", "Board-2.plt", "Board-3.plt"}));
    // The next job counts from its own first file.
    rig.prompts.saves.clear();
    // The hook leaves a group only when the pass count is 1, so the count must go back to zero for
    // the second job to need two files again.
    rig.site.passes = 0;
    rig.site.tiled = FALSE;
    EXPECT_EQ(rig.Run(), 1);
    EXPECT_EQ(proposed(), (std::vector<std::string>{"Board.plt", "Board-2.plt"}));
    // A pad that shows eight characters keeps the number among them.
    EXPECT_EQ(COutputChannel::DefaultFileName("LongBoardName", kLangRoradeDiz1000, 12), "LongB-12.nc");
}

// A file pass must be all or nothing: the target gets its new contents only when the pass
// succeeds. Exceptions on this route are sorted by the job itself, so the log must not show the
// abort handler in either case.
TEST(OutputJobFailures, FilePassesKeepTheOldFileAndReportWithoutTheAbortHandler)
{
    struct FailCase { const char* name; std::function<void()> raise; std::vector<UINT> reports; };
    const FailCase cases[] = {
        {"a failed write is reported as a failed save", [] { AfxThrowFileException(CFileException::diskFull); },
         {AFX_IDP_FAILED_TO_SAVE_DOC}},
        {"the user's abort ends the job silently", [] { AfxThrowUserException(); }, {}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRouteFile);
        const fs::path target = TempDir("failed") / "job.plt";
        std::ofstream(target) << "the last good job";
        rig.prompts.savePath = CString(target.string());
        rig.site.pass = [&c](FakeSite& s) {
            // Some output goes out before the exception, so a job that wrote straight into the
            // target would already have damaged the old file.
            s.writer.WriteString("IN;PU0,0;");
            c.raise();
        };
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.site.reports, c.reports);
        EXPECT_EQ(rig.site.log.find("handler"), std::string::npos);
        EXPECT_EQ(ReadAll(target), "the last good job");
        EXPECT_EQ(fs::directory_iterator(target.parent_path()) == fs::directory_iterator(), false);
        // The one entry allowed is the target itself; a working file that was not removed would
        // make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
            << "no temporary file left beside the target";
        // The archive belongs to the pass that has just been unwound, so the writer must let go of
        // it or it would point at an object that no longer exists.
        EXPECT_EQ(rig.site.writer.m_pArchive, nullptr);
    }
    {
        SCOPED_TRACE("a cancelled Save dialog ends the job without a word");
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRouteFile);
        rig.prompts.saveAnswer = FALSE;
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.site.passes, 0);
        EXPECT_TRUE(rig.answers.Shown().empty());
        EXPECT_TRUE(rig.site.reports.empty());
    }
}

// Unlike a file the user chose, the link file offers each exception to the abort handler first and
// reports it only if the handler declines. Both rows expect "handler" in the log, and they differ
// in the report.
TEST(OutputJobFailures, LinkFilePassesGoThroughTheAbortHandlerFirst)
{
    struct FailCase { const char* name; BOOL handlerTakes; BOOL userAbort; std::vector<UINT> reports; };
    const FailCase cases[] = {
        {"the user's abort is the handler's", TRUE, TRUE, {}},
        {"anything else is reported with the link path", FALSE, FALSE, {AFX_IDP_FAILED_TO_SAVE_DOC}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig(kDeviceMiller, kLangDenfordGnc, kRouteMachineControl);
        const fs::path link = TempDir("linkfail") / "GENERIC.GNC";
        rig.site.linkPath = CString(link.string());
        rig.site.abortHandlerTakes = c.handlerTakes;
        const BOOL user = c.userAbort;
        rig.site.pass = [user](FakeSite&) {
            if (user)
                AfxThrowUserException();
            AfxThrowArchiveException(CArchiveException::genericException);
        };
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_NE(rig.site.log.find("handler"), std::string::npos);
        EXPECT_EQ(rig.site.reports, c.reports);
        // The folder was empty at the start, so this shows that a broken pass leaves no partial
        // link file for the partner to read.
        EXPECT_FALSE(fs::exists(link));
        EXPECT_TRUE(rig.site.partners.empty());
    }
}

TEST(OutputJobFailures, PortsAndSpoolerThatCannotBeOpened)
{
    {
        SCOPED_TRACE("a port outside the port table");
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRoutePort);
        rig.site.device.m_strPort = "COM99";
        // A second answerer on top of the rig's own. The message box is answered by the one
        // created last, so the expectations below read this one and not rig.answers.
        CScriptedAnswerer answers;
        EXPECT_EQ(rig.Run(), 0);
        // The message names the port itself, not a file.
        EXPECT_EQ(rig.site.log, "map00 ");
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, "COM99 is not a port of this computer.  Choose a port from the list.");
        // A port route keeps its port name in the same option that holds the path on a file route.
        EXPECT_EQ(rig.site.options.outputFilePath, "COM99");
    }
    {
        SCOPED_TRACE("a printer the spooler does not know");
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRouteSpooler);
        rig.site.device.m_strPrinterName = "no-such-printer-for-output-tests";
        EXPECT_EQ(rig.Run(), 0);
        // This failure goes to the site as a system error under the name of the call that failed,
        // and it happens before the first pass.
        EXPECT_EQ(rig.site.systemErrors, std::vector<std::string>{"OpenPrinter"});
        EXPECT_EQ(rig.site.passes, 0);
    }
}

// On the printer driver route the kind of exception decides the message, not the handler's answer.
// The handler is set to accept in both rows, and the error that is not a user abort is still
// shown.
TEST(OutputJobFailures, APrintThroughThePrinterDriverThatStopsEndsTheJob)
{
    struct FailCase { const char* name; BOOL userAbort; std::vector<UINT> shown; };
    const FailCase cases[] = {
        {"the user's abort is the handler's alone", TRUE, {}},
        {"anything else is the general output error", FALSE, {IDS_OUTPUT_GENERAL_ERROR}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig(kDevicePenPlotter, kLangHpGl, kRoutePrinterDriver);
        rig.site.abortHandlerTakes = TRUE;
        const BOOL user = c.userAbort;
        rig.site.pass = [user](FakeSite&) {
            if (user)
                AfxThrowUserException();
            AfxThrowArchiveException(CArchiveException::genericException);
        };
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.site.log, "map00 pass1 handler ");
        EXPECT_EQ(rig.answers.ShownIds(), c.shown);
        EXPECT_TRUE(rig.site.writer.m_bViaPrinterDriver);
    }
}

// The sub-route chooses between two forms of flow control: XON/XOFF characters with seven data
// bits and even parity, or the RTS/CTS and DTR/DSR lines with eight bits and no parity. Each half
// also checks that the other form is switched off.
TEST(OutputChannelPorts, SerialLineBySubRoute)
{
    DCB xon;
    COutputChannel::ConfigureLine(xon, kSubRouteSerialXonXoff);
    EXPECT_EQ(xon.BaudRate, 9600u);
    EXPECT_EQ(xon.ByteSize, 7);
    EXPECT_EQ(xon.Parity, EVENPARITY);
    EXPECT_EQ(xon.StopBits, ONESTOPBIT);
    EXPECT_TRUE(xon.fOutX && xon.fInX);
    EXPECT_FALSE(xon.fOutxCtsFlow || xon.fOutxDsrFlow);
    EXPECT_EQ(xon.fRtsControl, RTS_CONTROL_DISABLE);
    EXPECT_EQ(xon.fDtrControl, DTR_CONTROL_DISABLE);
    EXPECT_EQ(xon.XonChar, 0x11);
    EXPECT_EQ(xon.XoffChar, 0x13);

    DCB hardware;
    // Set beforehand to prove that choosing the hardware lines clears software flow control left
    // in the block. The null-stripping flag set next to it must survive, because ConfigureLine
    // leaves that one to the port.
    hardware.fOutX = TRUE;
    hardware.fNull = TRUE;
    COutputChannel::ConfigureLine(hardware, 0);
    EXPECT_EQ(hardware.ByteSize, 8);
    EXPECT_EQ(hardware.Parity, NOPARITY);
    EXPECT_FALSE(hardware.fOutX || hardware.fInX);
    EXPECT_TRUE(hardware.fOutxCtsFlow && hardware.fOutxDsrFlow);
    EXPECT_EQ(hardware.fRtsControl, RTS_CONTROL_HANDSHAKE);
    EXPECT_EQ(hardware.fDtrControl, DTR_CONTROL_HANDSHAKE);
    EXPECT_TRUE(hardware.fNull) << "null stripping is the port's own";
}

// First the request is built without asking anyone, then the whole question is put and its effect
// on the writer checked.
TEST(ChangePrompts, WhatThePromptShowsAndWhatTheAnswerDoes)
{
    CScriptedAnswerer answers;
    {
        SCOPED_TRACE("a cutter's creasing pen is named, an ordinary pen shows its listed colour");
        CODevice cutter;
        cutter.m_nKind = kDeviceCutter;
        cutter.m_languageSetup.SetLanguage(kLangHpGl, kDeviceCutter);
        cutter.CreateSetups();
        auto* setup = dynamic_cast<CPlotterSetup*>(cutter.GetDrawingSetup());
        ASSERT_NE(setup, nullptr);
        // Tool 1 cuts and tool 2 creases, so a next tool of 2 is shown as the creasing tool
        // without a number. Tool 3 is neither and is looked up in the pen list for its colour.
        setup->m_nCutterNumber = 1;
        setup->m_nCreaseToolNumber = 2;
        // The default pens are removed so that the green pen 3 is the only one the lookup can
        // find.
        setup->m_pens.DeleteAll();
        auto* pen3 = new CPlotterPen;
        pen3->SetDefaults(3, 400, 0);
        pen3->m_colour = 0x00FF00;
        setup->m_pens.AddTail(pen3);
        CPlotterLanguage writer;
        writer.m_nNextTool = 2;
        CChangeRequest crease = BuildChangeRequest(cutter, writer);
        EXPECT_EQ(crease.kind, ChangePromptKind::Pen);
        EXPECT_FALSE(crease.showNumber);
        EXPECT_TRUE(crease.creasingTool);
        writer.m_nNextTool = 3;
        CChangeRequest ordinary = BuildChangeRequest(cutter, writer);
        EXPECT_TRUE(ordinary.showNumber);
        EXPECT_EQ(ordinary.number, 3);
        EXPECT_EQ(ordinary.colour, 0x00FF00u);
        // The next tool is still 3; switching the pressure control is enough to turn the pen
        // prompt into a pressure prompt that carries the writer's force.
        cutter.m_nPressureControl = writer::kPressureByWalks;
        writer.m_dForce = 120;
        CChangeRequest pressure = BuildChangeRequest(cutter, writer);
        EXPECT_EQ(pressure.kind, ChangePromptKind::PenPressure);
        EXPECT_EQ(pressure.pressure, 120);
    }
    {
        SCOPED_TRACE("a mill's tool prompt: Skip sets the skip flag, Abort leaves it");
        CODevice mill;
        mill.m_nKind = kDeviceMiller;
        mill.m_languageSetup.SetLanguage(kLangFanuc, kDeviceMiller);
        mill.CreateSetups();
        CPlotterLanguage writer;
        writer.m_nNextTool = 4;
        FakePrompts prompts;
        std::string log;
        prompts.log = &log;
        prompts.changeAnswers = {OutputAnswer::Skip, OutputAnswer::Abort};
        // The result 0 means go on and 1 means stop. Skip therefore returns 0 and leaves it to the
        // flag in the writer to pass over the tool.
        EXPECT_EQ(AskPenOrToolChange(mill, writer, prompts), 0);
        EXPECT_TRUE(writer.m_bSkipTool);
        EXPECT_EQ(prompts.changes[0].kind, ChangePromptKind::Tool);
        EXPECT_EQ(prompts.changes[0].number, 4);
        EXPECT_EQ(AskPenOrToolChange(mill, writer, prompts), 1);
        // The flag is still set from the first question, so this shows that Abort does not clear
        // it.
        EXPECT_TRUE(writer.m_bSkipTool);
        // The answerer covers both blocks, and exactly two beeps are expected: building a request
        // is silent, and only asking makes a sound.
        EXPECT_EQ(answers.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}));
    }
}

}  // namespace
