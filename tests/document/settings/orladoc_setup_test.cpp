/*
 * Tests how a document saves, loads, defaults and resets its setup, by running the real file and
 * dialog paths against a folder on disk. Each test first selects an edition, since that decides
 * the default file and how the user is asked. Prompts are observed through three channels:
 * SetupFrame records the frame's message boxes, CScriptedAnswerer feeds and records scripted
 * answers, and CModalDialogHook stands in for modal dialogs. A typical test sets a marker value,
 * runs the operation and checks whether the marker survived. The folder, the ini file and the
 * global setup options outlive a single document, so tests overwrite, remove or restore what they
 * depend on.
 */
#include <gtest/gtest.h>

#include "foundation/promptids.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/setup/setupdlgids.h"
#include "document/core/orladoc.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/settingsids.h"
#include "document/settings/setupfile.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/messageservice.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/view.h"
#include "setuptestapp.h"
#include "tests/document/core/docfixture.h"
#include "tests/support/testoutput.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// The frame keeps the ids of the document's error boxes.
class SetupFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    // Recording the id and answering IDOK at once lets a test run without a user, and lets it
    // compare the exact sequence of boxes afterwards.
    int MessageBoxId(int stringId, UINT) override
    {
        shown.push_back(stringId);
        return IDOK;
    }
    // Forwards to MessageBoxId, so a titled box lands in both lists while an untitled one lands
    // only in shown; the two lists need not be equally long.
    int MessageBoxTitled(int stringId, int titleId, UINT type) override
    {
        captions.push_back(titleId);
        return MessageBoxId(stringId, type);
    }
    std::vector<int> shown;
    std::vector<int> captions;   // the caption of each box that names one
};

// Gives each test a fresh application, document and frame, while the folder of setup files is
// shared between tests.
class DocumentSetupTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the frame is complete when the document is
    // linked to it. Naming the folder as the program's place makes the default setup path resolve
    // inside the test output.
    DocumentSetupTest()
    {
        fs::create_directories(Folder());
        m_app.SetProgramFile((Folder() / "setupprog.exe").string(), Folder().string());
        doc.SetFrameLink(&frame);
        // SetupOptions() is state outside the fixture, so a copy is kept for the destructor to put
        // back.
        m_options = SetupOptions();
    }
    // The body runs before any member is destroyed, so the document is emptied while its linked
    // frame and the application still exist.
    ~DocumentSetupTest() override
    {
        SetupOptions() = m_options;
        doc.DeleteContents();
    }

    static fs::path Folder() { return TestOutputFolder("setupfiles"); }
    // Reads in binary so that the bytes compare exactly; a file that cannot be opened gives an
    // empty vector.
    static Bytes Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces any existing content. The temporary stream closes at the end of the statement, so
    // the file is complete when the caller goes on.
    static void Put(const fs::path& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Declaration order matters: the application is built first and destroyed last, and the frame
    // takes a reference to the document, so it must follow it.
    SetupTestApp m_app;
    COrlaDoc doc;
    SetupFrame frame{doc};
    CSetupOptions m_options;
};

} // namespace

TEST_F(DocumentSetupTest, TheMillEditionSavesAndLoadsItsSetup)
{
    m_app.SelectEdition(kTestEditionMill);
    const fs::path path = Folder() / "mill.bcf";
    doc.m_drawSet.m_gridX = 7.5;
    frame.m_display.m_cursorFillColour = 0x445566;
    frame.m_display.m_solderColour = 0x0000AA;
    constexpr int kSolderSide = 32512;
    // The colour check after loading needs this layer, so it is added only when the document does
    // not already have one with that id.
    if (doc.m_drawing.m_layers.FindById(kSolderSide) == nullptr) {
        auto* layer = new CLayer("Solder Side", "");
        layer->m_id = kSolderSide;
        doc.m_drawing.m_layers.AddLayer(layer);
    }
    ASSERT_TRUE(doc.SaveSetupFile(path.string().c_str(), COrlaDoc::kFileTypeSetup));
    const Bytes saved = Contents(path);
    // Guards the reads below: the edition tag fills bytes 1 to 12, and the refusal test also
    // changes byte 13.
    ASSERT_GT(saved.size(), 14u);
    EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 13), "osboxmillbcf");

    // Both values are moved away from what was saved, so finding 7.5 and 0x445566 again proves
    // that they came from the file.
    doc.m_drawSet.m_gridX = 1.0;
    frame.m_display.m_cursorFillColour = 0;
    ASSERT_TRUE(doc.LoadSetupFile(path.string().c_str(), COrlaDoc::kFileTypeSetup));
    EXPECT_EQ(doc.m_drawSet.m_gridX, 7.5);
    EXPECT_EQ(frame.m_display.m_cursorFillColour, 0x445566u);
    // the board layers take their colours from the display settings just read
    ASSERT_NE(doc.m_drawing.m_layers.FindById(kSolderSide), nullptr);
    EXPECT_EQ(doc.m_drawing.m_layers.FindById(kSolderSide)->m_colour, 0x0000AAu);

    // The default-file form takes the drawing settings and leaves the display settings.
    doc.m_drawSet.m_gridX = 1.0;
    // Zero differs from the saved 0x445566, so a default load that touched the display settings
    // would show here.
    frame.m_display.m_cursorFillColour = 0;
    ASSERT_TRUE(doc.LoadSetupFile(path.string().c_str(), COrlaDoc::kFileTypeDefaultSetup));
    EXPECT_EQ(doc.m_drawSet.m_gridX, 7.5);
    EXPECT_EQ(frame.m_display.m_cursorFillColour, 0u);
    EXPECT_TRUE(frame.shown.empty());
}

TEST_F(DocumentSetupTest, RefusedFilesLeaveTheSettingsAsTheyWere)
{
    m_app.SelectEdition(kTestEditionMill);
    const fs::path good = Folder() / "good.bcf";
    doc.m_drawSet.m_gridX = 7.5;
    ASSERT_TRUE(doc.SaveSetupFile(good.string().c_str(), COrlaDoc::kFileTypeSetup));
    const Bytes bytes = Contents(good);
    // The good file holds 7.5, so a refused load that still applied part of it would replace this
    // 3.0.
    doc.m_drawSet.m_gridX = 3.0;

    // The messages are those expected from the frame; an empty list means the cause is reported
    // through the scripted answerer instead.
    struct Case {
        const char* name;
        Bytes bytes;
        int type;
        std::vector<int> messages;
    };
    Bytes foreign = bytes;
    // Byte 2 lies inside the tag, so "osboxmillbcf" becomes "oXboxmillbcf" and the file no longer
    // belongs to this edition.
    foreign[2] = 'X';
    Bytes later = bytes;
    // Byte 13 follows the tag directly; with 6 there the load is refused as too new, although the
    // tag still matches.
    later[13] = 6;
    const Case cases[] = {
        {"foreign.bcf", foreign, COrlaDoc::kFileTypeSetup, {20204}},
        {"foreign default.bcf", foreign, COrlaDoc::kFileTypeDefaultSetup, {20205}},
        {"cut.bcf", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)),
         COrlaDoc::kFileTypeSetup, {}},
        {"later.bcf", later, COrlaDoc::kFileTypeSetup, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(Folder() / c.name, c.bytes);
        // The frame lives through all cases, so its record is emptied to keep one case's boxes out
        // of the next comparison.
        frame.shown.clear();
        CScriptedAnswerer answers;
        EXPECT_FALSE(doc.LoadSetupFile((Folder() / c.name).string().c_str(), c.type));
        EXPECT_EQ(doc.m_drawSet.m_gridX, 3.0);
        EXPECT_EQ(frame.shown, c.messages);
        if (std::string(c.name) == "cut.bcf") {
            // The save-load report names the cause: a file cut short is "Unexpected file format."
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_PROMPT_INVALID_FORMAT});
        } else if (std::string(c.name) == "later.bcf") {
            EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SETTINGS_TOO_NEW});
        }
    }

    // A missing default setup is silent.
    frame.shown.clear();
    // The same absence must not change the answer: the load still returns false, only without a
    // box.
    EXPECT_FALSE(doc.LoadSetupFile((Folder() / "none.bcf").string().c_str(), COrlaDoc::kFileTypeDefaultSetup));
    EXPECT_TRUE(frame.shown.empty());
}

TEST_F(DocumentSetupTest, AFailedSaveKeepsTheOldFile)
{
    // Without the main frame the board edition's setup cannot be complete.
    m_app.SelectEdition(kTestEditionBoard);
    const fs::path path = Folder() / "Default.cfb";
    // Known old content makes a truncated or partly written target distinguishable from an
    // untouched one.
    Put(path, Bytes{'o', 'l', 'd'});
    CScriptedAnswerer answers;
    EXPECT_FALSE(doc.SaveSetupFile(path.string().c_str(), COrlaDoc::kFileTypeSetup));
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(Contents(path), (Bytes{'o', 'l', 'd'}));
    // Reported through the save-load report, which gives the cause where it knows one.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{61698u});
    // Counts every name starting with "Default.cfb", so a working copy such as the same name with
    // a suffix would raise the count above the one original.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(Folder()))
        leftovers += entry.path().filename().string().starts_with("Default.cfb") ? 1 : 0;
    EXPECT_EQ(leftovers, 1u);
}

TEST_F(DocumentSetupTest, FactoryResetAsksThenResets)
{
    m_app.SelectEdition(kTestEditionBoard);
    // The temporary stream is closed at the end of the statement, so the empty password is on disk
    // before the reset looks for it.
    std::ofstream(m_app.IniFile()) << "[Passwords]\nRestoreFactoryDefaults=\n";
    auto dirty = [&] {
        // Every value here differs from its factory value, so each check after a reset can tell a
        // restored setting from an untouched one.
        doc.m_drawSet.m_gridX = 99.0;
        doc.m_drawing.m_background = 1;
        SetupOptions().printOffsetX = 12.0;
        frame.m_display.m_cursorFillColour = 0x445566;
        doc.FileState().extension = "xyz";
        doc.FileState().importSettings.dxfScale = 50.0;
        doc.FileState().importSettings.dxfArcMode = 1;
        doc.FileState().importSettings.folder = "/drawings";
        // Turning the frames on and letting the design follow the font brings up the design sheet,
        // which IsShown reports until a reset removes it.
        doc.FontDesign().Font().m_showFrames = 1;
        doc.FontDesign().FollowFont();
    };

    dirty();
    {
        CScriptedAnswerer answers;
        // Answering No must end the reset at the warning, with a result of 0 and the changed
        // values still in place.
        answers.QueueAnswer(IDNO);
        EXPECT_EQ(doc.RestoreFactoryDefaults(), 0);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20218});
        EXPECT_EQ(doc.m_drawSet.m_gridX, 99.0);
        EXPECT_EQ(SetupOptions().printOffsetX, 12.0);
        EXPECT_TRUE(doc.FontDesign().IsShown());
    }
    {
        // With no password in the ini file only the warning is asked.
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        // The hook would cancel a password dialog, and the reset would then fail; zero calls
        // proves that none was opened.
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        EXPECT_EQ(doc.RestoreFactoryDefaults(), 1);
        EXPECT_EQ(hook.Calls(), 0);
        EXPECT_NE(doc.m_drawSet.m_gridX, 99.0);
        EXPECT_EQ(doc.m_drawing.m_background, 0);
        EXPECT_FALSE(doc.FontDesign().IsShown());   // the font's design sheet is gone
        EXPECT_EQ(SetupOptions().printOffsetX, 0.0);
        EXPECT_EQ(SetupOptions().fineLineWidth, kFactoryFineLineWidth);
        EXPECT_NE(frame.m_display.m_cursorFillColour, 0x445566u);
        EXPECT_EQ(doc.FileState().extension, "osb");
        // The remembered import and export choices start again; the folder the user was in stays.
        EXPECT_EQ(doc.FileState().importSettings.dxfScale, 100.0);
        EXPECT_EQ(doc.FileState().importSettings.dxfArcMode, 0);
        EXPECT_EQ(doc.FileState().importSettings.folder, "/drawings");
        EXPECT_EQ(doc.ToolState().curTool, kCmdSelectATool);
    }

    // A locked reset that is cancelled at the password changes nothing.
    std::ofstream(m_app.IniFile()) << "[Passwords]\nRestoreFactoryDefaults=Sesame\n";
    // The successful reset above cleared the markers, so they are set again before checking that a
    // cancelled one leaves them alone.
    dirty();
    CScriptedAnswerer answers;
    // Yes gets past the warning, so it is the password dialog that stops the reset; the hook's
    // single call confirms that it was reached.
    answers.QueueAnswer(IDYES);
    CModalDialogHook hook([](CDialog& dlg) {
        CDialogDriver(dlg).SetText(kPassWordEdit, "wrong");
        return IDCANCEL;
    });
    EXPECT_EQ(doc.RestoreFactoryDefaults(), 0);
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_EQ(doc.m_drawSet.m_gridX, 99.0);
    EXPECT_EQ(SetupOptions().printOffsetX, 12.0);
}

// A view of the drawing that counts how often it is told to show the page whole.
class PageZoomCountingView : public CView, public CDocViewLink {
public:
    void OnDraw(CDC*) override {}
    int RedrawRect(const CDRect&, int, int, int, int, int) override { return 0; }
    int RedrawAll() override { return 0; }
    // Counting is all it does; the test compares the count before and after a reset rather than
    // its absolute value.
    int ZoomToLayout() override { return ++zooms; }
    int zooms = 0;
};

TEST_F(DocumentSetupTest, FactoryResetShowsAChangedPageWhole)
{
    m_app.SelectEdition(kTestEditionBoard);
    std::ofstream(m_app.IniFile()) << "[Passwords]\nRestoreFactoryDefaults=\n";
    PageZoomCountingView view;
    doc.m_bAutoDelete = FALSE;   // the fixture owns the document, not its views
    doc.AddView(&view);
    // The order matters: the first reset puts the page back to its factory size, so the second
    // pass starts from an unchanged page and expects no zoom.
    for (const bool pageChanged : {true, false}) {
        SCOPED_TRACE(pageChanged);
        if (pageChanged) {
            doc.m_drawSet.m_sheet.m_width += 100.0;
            doc.UpdateSheetGeometry(TRUE);
        }
        // Taken after the page was widened, so a zoom caused by that change itself is not counted
        // against the reset.
        const int before = view.zooms;
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDYES);
        ASSERT_EQ(doc.RestoreFactoryDefaults(), 1);
        EXPECT_EQ(view.zooms - before, pageChanged ? 1 : 0);
    }
    // The view is a local that is destroyed before the fixture's document, so it must be detached
    // first.
    doc.RemoveView(&view);
}

TEST_F(DocumentSetupTest, SetAsDefaultAsksBeforeItWrites)
{
    // The mill edition asks a question; the default file lies in the setup folder.
    m_app.SelectEdition(kTestEditionMill);
    const fs::path path = Folder() / "Default.bcf";
    // A default file left by another test would make the check that No writes nothing fail.
    fs::remove(path);
    EXPECT_EQ(fs::path(doc.DefaultSetupPath().str()), path);
    {
        CScriptedAnswerer answers;
        answers.QueueAnswer(IDNO);
        doc.OnSetAsDefault();
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_SET_AS_DEFAULT_QUESTION});
        EXPECT_FALSE(fs::exists(path));
    }
    CScriptedAnswerer answers;
    answers.QueueAnswer(IDYES);
    doc.ToolState().curTool = kCmdSelectATool;
    // 0.125 is exact in binary, so it can be compared for equality after the trip through the
    // file.
    doc.m_drawSet.m_stepX = 0.125;
    doc.OnSetAsDefault();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(doc.ToolState().curTool, kCmdSelectATool);
    doc.m_drawSet.m_stepX = 1.0;
    EXPECT_TRUE(doc.LoadSetupFile(path.string().c_str(), COrlaDoc::kFileTypeDefaultSetup));
    EXPECT_EQ(doc.m_drawSet.m_stepX, 0.125);
}

TEST_F(DocumentSetupTest, SaveAndLoadSetupThroughTheirDialogs)
{
    m_app.SelectEdition(kTestEditionMill);
    const fs::path mine = Folder() / "mine.bcf";
    const fs::path refused = Folder() / "default.bcf";
    fs::remove(mine);
    fs::remove(refused);
    // The options dialog is answered with the box as it stands; the file dialog names the file.
    auto answer = [](const fs::path& file, int optionsAnswer) {
        // File and answer are captured by value because the returned handler is used after this
        // call's parameters are gone. The dynamic cast tells the file dialog from the options
        // dialog, so one handler serves both.
        return [file, optionsAnswer](CDialog& d) -> int {
            if (auto* files = dynamic_cast<CFileDialog*>(&d)) {
                files->SetResult(file.string().c_str());
                return IDOK;
            }
            return optionsAnswer;
        };
    };

    {
        CModalDialogHook hook(answer(mine, IDCANCEL));
        doc.OnSaveSetup();
        // One call means the cancelled options dialog came first and the file dialog was never
        // opened.
        EXPECT_EQ(hook.Calls(), 1);
        EXPECT_FALSE(fs::exists(mine));
    }
    {
        // Only Set As Default writes the default setup, whatever the letter case.
        CModalDialogHook hook(answer(refused, IDOK));
        doc.OnSaveSetup();
        // Both dialogs ran, so the refusal comes after the name is chosen and before anything is
        // written.
        EXPECT_EQ(hook.Calls(), 2);
        EXPECT_FALSE(fs::exists(refused));
        EXPECT_EQ(frame.shown, std::vector<int>{IDS_SETUP_DEFAULT_REFUSED});
        EXPECT_EQ(frame.captions, std::vector<int>{IDS_PROMPT_INFORMATION});   // "Information Message"
    }
    doc.m_drawSet.m_gridY = 6.25;
    {
        CModalDialogHook hook(answer(mine, IDOK));
        doc.OnSaveSetup();
        EXPECT_TRUE(fs::exists(mine));
    }
    doc.m_drawSet.m_gridY = 1.0;
    CModalDialogHook hook(answer(mine, IDOK));
    EXPECT_EQ(doc.LoadSetup(), 1);
    EXPECT_EQ(doc.m_drawSet.m_gridY, 6.25);
    EXPECT_EQ(doc.ToolState().curTool, kCmdSelectATool);
}

TEST_F(DocumentSetupTest, MenuCustomisationRestoreAsksThenChecksItsOwnLock)
{
    m_app.SelectEdition(kTestEditionBoard);
    // The factory lock is empty and the menu lock is set, so a password dialog can only come from
    // the menu's own entry.
    std::ofstream(m_app.IniFile()) << "[Passwords]\nRestoreFactoryDefaults=\nRestoreMenuCustom=Sesame\n";
    for (const int reply : {IDNO, IDYES}) {
        CScriptedAnswerer answers;
        answers.QueueAnswer(reply);
        CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
        doc.OnRestoreMenuCustom();
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_RESTORE_MENU_QUESTION});
        // No stops at the question; Yes goes on to the lock, where the hook cancels the password
        // dialog.
        EXPECT_EQ(hook.Calls(), reply == IDYES ? 1 : 0);
    }
}

TEST_F(DocumentSetupTest, TheBoardEditionAsksThroughItsSetAsDefaultDialog)
{
    m_app.SelectEdition(kTestEditionBoard);
    const fs::path path = Folder() / "Default.cfb";
    Put(path, Bytes{'o', 'l', 'd'});
    // Starts at -1 so that a dialog that never opened is told apart from one whose box was
    // unticked, which gives 0.
    int shownTicked = -1;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        shownTicked = drive.IsChecked(kSetupIncludeMenuItem) ? 1 : 0;
        EXPECT_EQ(d.GetWindowText(), "Set As Default");
        return IDCANCEL;
    });
    doc.OnSetAsDefault();
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_EQ(shownTicked, 1);
    // Cancel writes nothing
    EXPECT_EQ(Contents(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(frame.shown.empty());
}

// A drawing stored in part takes the default setup as a new drawing would: not at all while new
// drawings are set to start from the program's defaults.
TEST_F(DocumentSetupTest, APartialDrawingReadsNoDefaultSetupWhileNewDrawingsDoNot)
{
    m_app.SelectEdition(kTestEditionMill);
    const fs::path path = Folder() / "Default.bcf";
    doc.m_drawSet.m_stepX = 0.3125;
    // Writes an ordinary setup under the default file's name, so a default load would find a valid
    // file and bring in 0.3125.
    ASSERT_TRUE(doc.SaveSetupFile(path.string().c_str(), COrlaDoc::kFileTypeSetup));
    CMemFile file;
    AppSettings().m_saveAsVersion = kEditionSaveLevel;
    doc.FileState().partialSave = 1;
    {
        // With bNoFlushOnDelete the destructor does not flush, so Close has to push the buffered
        // bytes into the memory file before they are read back.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
    }
    // Cleared before loading, so the document has to learn from the stored data that the drawing
    // is partial.
    doc.FileState().partialSave = 0;
    // A third value separates the outcomes: 0.3125 would mean the default file was read, 2.0 that
    // the load left the step alone.
    doc.m_drawSet.m_stepX = 2.0;
    CMemFile back(file.Data());
    CArchive ar(&back, CArchive::load | CArchive::bNoFlushOnDelete);
    doc.Serialize(ar);
    EXPECT_NE(doc.m_drawSet.m_stepX, 0.3125);
    EXPECT_NE(doc.m_drawSet.m_stepX, 2.0);   // the program's defaults
    // The default file sits in the folder shared by these tests, so it is removed to keep it from
    // being picked up by a later one.
    fs::remove(path);
}
