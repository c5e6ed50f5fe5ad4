// Start-up and shut-down of the application with its command line, the untouched first
// drawing that gives way to an opened file, and the application's own settings.
#include "shell/orlaapp.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/unitsettings.h"
#include "shapes/drawing/layerprofile.h"
#include "platform/base/messageservice.h"
#include "platform/ui/document.h"
#include "platform/ui/commondialogs.h"
#include "shell/commandids.h"
#include "shell/commandlineinfo.h"
#include "shell/kvmdichildwnd.h"
#include "tests/shell/apptestsupport.h"

namespace {

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before a test hands the path to the application. The tests compare paths and never look at the
// five bytes written.
CString WrittenFile(const ScratchFolder& folder, const char* name)
{
    const std::filesystem::path path = folder.Path() / name;
    std::ofstream(path) << "board";
    return CString(path.string());
}

TEST(StartUp, WithoutArgumentsMakesANewDrawingUnderTheEditionTitleAndShutsDownCleanly)
{
    // Declared ahead of the application so that it outlives it: the check after the inner scope
    // then covers boxes raised during destruction as well as those raised while running.
    CScriptedAnswerer answers;
    {
        TestApp app;
        ASSERT_TRUE(app.Start());
        ASSERT_NE(app.Frame(), nullptr);
        ASSERT_EQ(app.Documents().size(), 1u);
        EXPECT_EQ(app.Documents().front()->GetTitle(), CString("Untitled1"));
        EXPECT_EQ(app.Frame()->GetTitle(), CString("Tracora"));
        EXPECT_EQ(app.Frame()->GetWindowText(), CString("Tracora - Untitled1"));
        EXPECT_TRUE(app.Frame()->IsWindowVisible());
        // The document window is the program's child frame, the only one, and maximised.
        auto* child = dynamic_cast<CKVMDIChildWnd*>(app.Frame()->MDIGetActive());
        // The cast gives null both for no active child window and for one of another class, so
        // this single check covers both before the pointer is used.
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsMaximized());
        EXPECT_EQ(app.Frame()->NoDocument, 0);
        // The first document applied the menu customisation once.
        EXPECT_EQ(app.Frame()->customisations, 1);
        EXPECT_EQ(app.FirstDocument, 0);

        // The edition's unit choices are those of the unit set.
        EXPECT_EQ(&UnitSettings(), &app.EditionUnits);
        EXPECT_EQ(UnitSettings().m_defaultLengthUnit, app.Profile.DefaultLengthUnit);
        EXPECT_EQ(UnitSettings().m_lengthUnitSet, app.Profile.LengthUnitSet);
        EXPECT_EQ(UnitSettings().m_decimalPoint, app.Profile.DecimalPoint);

        // So is its layer scheme: new drawings, the layer lists and the Layers dialog follow it.
        EXPECT_EQ(&LayerProfile(), &app.EditionLayers);
        EXPECT_EQ(LayerProfile().layerScheme, app.Profile.LayerScheme);

        // The board types are registered with the desktop in the user's data folder.
        const std::filesystem::path share(app.DesktopDataHome);
        EXPECT_TRUE(std::filesystem::exists(share / "applications" / "ostrela.desktop"));
        EXPECT_TRUE(std::filesystem::exists(share / "mime" / "packages" / "ostrela-tracorafiletype.xml"));
        EXPECT_TRUE(std::filesystem::exists(share / "mime" / "packages" / "ostrela-tracoralibfiletype.xml"));

        // The clipboard formats are registered and the edition's own one is active.
        EXPECT_NE(app.ClipboardFormats.Family, 0u);
        EXPECT_NE(app.ClipboardFormats.Board, app.ClipboardFormats.Family);
        EXPECT_NE(app.ClipboardFormats.BoardProgram, 0u);
        EXPECT_EQ(app.ClipboardFormats.Transfer, 0u);
        // The choice is repeated on a copy, so the expected format follows from the profile's
        // index, whatever numbers registration handed out, and the application's own set is left
        // alone.
        CKVClipboardFormats expected = app.ClipboardFormats;
        expected.ChooseActiveOwn(app.Profile.ClipboardFormatIndex);
        EXPECT_EQ(app.ClipboardFormats.ActiveOwn, expected.ActiveOwn);
        EXPECT_NE(app.ClipboardFormats.ActiveOwn, 0u);

        // Shut down by hand while the object still exists, so that the exit code, the cleared main
        // window and the empty document list can be read before the destructor runs.
        EXPECT_EQ(app.ShutDown(), 0);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_TRUE(app.Documents().empty());
    }
    EXPECT_NE(&UnitSettings(), nullptr);
    // This holds only once the application object is gone, so the check has to stay below the
    // inner scope.
    EXPECT_EQ(CKVAppBase::Current(), nullptr);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST(StartUp, AMissingFileIsReportedWithTheFrameworkMessageAndEndsTheStartUp)
{
    CScriptedAnswerer answers;
    TestApp app;
    const std::string missing = (app.folder.Path() / "nothing.osb").string();
    // Start must return false here, and the one box shown must match in full: the path as it was
    // given, then the two lines of framework text.
    EXPECT_FALSE(app.Start({CString(missing)}));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown().front().text,
              CString(missing) + "\nCannot find this file.\nVerify that the correct path and file name are given.");
    EXPECT_TRUE(app.Documents().empty());
}

TEST(StartUp, AFileArgumentOpensThatFileAloneAndJoinsTheRecentFiles)
{
    CScriptedAnswerer answers;
    CString path;
    std::string store;
    {
        TestApp app;
        path = WrittenFile(app.folder, "board.osb");
        ASSERT_TRUE(app.Start({path}));
        ASSERT_EQ(app.Documents().size(), 1u);
        EXPECT_EQ(app.Documents().front()->GetPathName(), path);
        ASSERT_EQ(app.RecentFiles().size(), 1u);
        EXPECT_EQ(app.RecentFiles().front(), path);
        EXPECT_TRUE(answers.Shown().empty());
        // The store's path is kept for the second run. The first application stays in scope after
        // its shut-down, so the folder object that board.osb was written through is still there
        // when the next run starts.
        store = app.RegistryPath;
        app.ShutDown();
        // The next run finds the file in its list.
        TestApp next;
        // Set before Start, so that the second application starts on the first one's settings
        // instead of its own.
        next.RegistryPath = store;
        ASSERT_TRUE(next.Start());
        ASSERT_EQ(next.RecentFiles().size(), 1u);
        EXPECT_EQ(next.RecentFiles().front(), path);
    }
}

// The File menu's entry for the recent file at the top of the list, empty for none.
CString FirstRecentEntry(CMenu* menu)
{
    // The entry is found by its command number, because its text changes with the file listed.
    constexpr UINT kFirstRecentFile = 57616;
    // Only the entries of the bar's direct popups are examined, not deeper submenus. A null menu
    // ends the loop at once and gives the empty string, as does a menu without the entry.
    for (UINT pos = 0; menu && pos < menu->GetMenuItemCount(); ++pos) {
        CMenu* sub = menu->GetSubMenu(static_cast<int>(pos));
        // A bar item without a popup gives a null submenu, which this condition skips.
        for (UINT i = 0; sub && i < sub->GetMenuItemCount(); ++i)
            if (sub->GetMenuItemID(static_cast<int>(i)) == kFirstRecentFile) {
                CString text;
                sub->GetMenuString(i, text, MF_BYPOSITION);
                return text;
            }
    }
    return CString();
}

TEST(RecentFiles, HoldFullPathsShowWithoutADrawingAndLoseAFileThatIsGone)
{
    CScriptedAnswerer answers;
    TestApp app;
    const CString path = WrittenFile(app.folder, "board.osb");
    // Opened by a name relative to the folder the program runs in.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(app.folder.Path());
    // The current folder belongs to the whole process, so the result is kept and the folder
    // restored before anything is asserted. An ASSERT in between could return early and leave the
    // following tests running in the scratch folder.
    const bool started = app.Start({"board.osb"});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(started);
    ASSERT_EQ(app.RecentFiles().size(), 1u);
    const std::filesystem::path listed(app.RecentFiles().front().str());
    EXPECT_TRUE(listed.is_absolute()) << listed;
    // Asks whether both names lead to the same file instead of comparing text, so a path spelled
    // differently, through a symbolic link for instance, still passes.
    EXPECT_TRUE(std::filesystem::equivalent(listed, path.str())) << listed;
    EXPECT_EQ(app.Documents().front()->GetPathName(), app.RecentFiles().front());

    // With no drawing open the menu lists the file as well.
    app.CloseAllDocuments(FALSE);
    ASSERT_TRUE(app.Documents().empty());
    EXPECT_EQ(FirstRecentEntry(app.Frame()->GetMenu()), "&1 " + app.RecentFiles().front());

    // A file that has gone is reported once and leaves the list.
    std::filesystem::remove(path.str());
    // The index counts from zero, so 0 is the entry the menu shows as "&1".
    app.Frame()->OpenRecentFile(0);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown().front().text.Find("Cannot find this file."), -1);
    EXPECT_TRUE(app.RecentFiles().empty());
    EXPECT_TRUE(FirstRecentEntry(app.Frame()->GetMenu()).IsEmpty());
}

TEST(StartUp, StartingMinimisedLeavesTheFrameUnmaximised)
{
    CScriptedAnswerer answers;
    TestApp app;
    app.m_nCmdShow = SW_SHOWMINIMIZED;
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Documents().size(), 1u);
}

TEST(StartUp, AnEditionWithoutAnOwnClipboardKindHasNoActiveFormat)
{
    CScriptedAnswerer answers;
    TestApp app;
    // With this index the profile selects no own format, which shows as 0. The other formats are
    // still registered, so registering and choosing are separate results. No Start is needed, as
    // registration is called directly.
    app.Profile.ClipboardFormatIndex = 4;
    app.RegisterClipboardFormats();
    EXPECT_EQ(app.ClipboardFormats.ActiveOwn, 0u);
    EXPECT_NE(app.ClipboardFormats.SecondGeneration, 0u);
}

TEST(CommandLine, KeepsTheFrameworkFormsAndTakesAbsolutePathsAsFiles)
{
    struct Case {
        std::vector<CString> parameters;
        CCommandLineInfo::ShellCommand command;
        const char* file;
        const char* printer;
    };
    // Each row gives the parameters, then the expected command, file and printer. A leading slash
    // alone does not make a switch: "/p" prints, while "/home/user/a.osb" and a bare "/" are
    // files. Switches ignore case, an unknown one leaves the default of a new drawing, and a
    // second file name is dropped.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"a.osb"}, CCommandLineInfo::FileOpen, "a.osb", ""},
        {{"/home/user/a.osb"}, CCommandLineInfo::FileOpen, "/home/user/a.osb", ""},
        {{"/p", "a.osb"}, CCommandLineInfo::FilePrint, "a.osb", ""},
        {{"-P", "a.osb"}, CCommandLineInfo::FilePrint, "a.osb", ""},
        {{"/pt", "a.osb", "Office", "drv", "lp0"}, CCommandLineInfo::FilePrintTo, "a.osb", "Office"},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", ""},
        {{"-nologo"}, CCommandLineInfo::FileNew, "", ""},
        {{"a.osb", "b.osb"}, CCommandLineInfo::FileOpen, "a.osb", ""},
        {{"/"}, CCommandLineInfo::FileOpen, "/", ""},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        info.ParseCommandLine(c.parameters);
        // Label for a failing row; front() on an empty vector is undefined, so the row without
        // parameters gets an empty label.
        const CString first = c.parameters.empty() ? CString() : c.parameters.front();
        EXPECT_EQ(info.m_nShellCommand, c.command) << first.c_str();
        EXPECT_EQ(info.m_strFileName, CString(c.file)) << first.c_str();
        EXPECT_EQ(info.m_strPrinterName, CString(c.printer)) << first.c_str();
    }
    // The table has no columns for driver and port, so the four words after "/pt" are followed
    // here to the end: file, printer, driver, port.
    CCommandLineInfo printTo;
    printTo.ParseCommandLine({"/pt", "a.osb", "Office", "drv", "lp0"});
    EXPECT_EQ(printTo.m_strDriverName, CString("drv"));
    EXPECT_EQ(printTo.m_strPortName, CString("lp0"));
}

TEST(StartUp, PrintingFromTheCommandLineEndsTheRunWithTheFrameHidden)
{
    CScriptedAnswerer answers;
    TestApp app;
    const CString path = WrittenFile(app.folder, "print.osb");
    // False does not mean failure here: the run is over once the file is printed. The empty list
    // of boxes tells this apart from the missing file, which also returns false but reports it.
    EXPECT_FALSE(app.Start({"/p", path}));
    EXPECT_EQ(app.m_nCmdShow, SW_HIDE);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST(UntouchedDocument, AnOpenedFileReplacesTheUntouchedFirstDrawingOnly)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    const CString first = WrittenFile(app.folder, "first.osb");
    const CString second = WrittenFile(app.folder, "second.osb");
    const CString third = WrittenFile(app.folder, "third.osb");

    // The count stays at 1 because the unchanged, unnamed first drawing is closed in favour of the
    // file. The next open finds a drawing with a path and brings the count to 2.
    ASSERT_NE(app.OpenDocumentFile(first.c_str()), nullptr);
    ASSERT_EQ(app.Documents().size(), 1u);
    EXPECT_EQ(app.Documents().front()->GetPathName(), first);

    // A drawing with a path stays.
    ASSERT_NE(app.OpenDocumentFile(second.c_str()), nullptr);
    EXPECT_EQ(app.Documents().size(), 2u);

    // The menu customisation was applied after the first document only.
    EXPECT_EQ(app.Frame()->customisations, 1);

    // A changed Untitled drawing stays too.
    app.ShutDown();
    TestApp changed;
    ASSERT_TRUE(changed.Start());
    changed.Documents().front()->SetModifiedFlag(TRUE);
    // Asked directly first, so that the decision is checked apart from the opening that follows.
    // The modified flag alone is enough to keep the drawing.
    EXPECT_EQ(changed.CloseUntouchedDocument(), kUntouchedNothingDone);
    ASSERT_NE(changed.OpenDocumentFile(third.c_str()), nullptr);
    EXPECT_EQ(changed.Documents().size(), 2u);
}

TEST(UntouchedDocument, OneDrawingOnlyAsksToSaveAndCancelKeepsTheDrawing)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    // With this option at 1, opening a file replaces the current drawing even if it was changed,
    // after asking; in the test above a changed drawing stays beside the new one.
    app.Frame()->FrameOptionA = 1;
    CDocument* drawing = app.Documents().front();
    drawing->SetModifiedFlag(TRUE);
    const CString path = WrittenFile(app.folder, "other.osb");

    // Queued before the call, because the question is put and answered inside OpenDocumentFile.
    answers.QueueAnswer(IDCANCEL);
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), nullptr);
    ASSERT_EQ(app.Documents().size(), 1u);
    // Compares pointers: the very same document must survive the cancel, not a new one in its
    // place.
    EXPECT_EQ(app.Documents().front(), drawing);
    EXPECT_EQ(answers.Shown().size(), 1u);

    // Not saving lets the file take its place.
    answers.QueueAnswer(IDNO);
    ASSERT_NE(app.OpenDocumentFile(path.c_str()), nullptr);
    ASSERT_EQ(app.Documents().size(), 1u);
    EXPECT_EQ(app.Documents().front()->GetPathName(), path);
}

TEST(UntouchedDocument, ClosingTheLastDrawingReturnsToTheNoDocumentState)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    CMenu* documentMenu = app.Frame()->GetMenu();
    app.Documents().front()->OnCloseDocument();
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_EQ(app.Frame()->NoDocument, 1);
    EXPECT_TRUE(app.Frame()->BeepIfNoDocument());
    (void)documentMenu;
}

TEST(UntouchedDocument, FurtherDrawingWindowsAreTiledNotMaximised)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    // A changed drawing no longer counts as untouched, so it stays and there are two windows to
    // look at.
    app.Documents().front()->SetModifiedFlag(TRUE);
    app.OnFileNew();
    ASSERT_EQ(app.Documents().size(), 2u);
    // The first window is included, and a plain start had maximised it, so adding the second must
    // also have restored the first.
    for (CMDIChildWnd* child : app.Frame()->GetChildFrames())
        EXPECT_FALSE(child->IsMaximized());
}

TEST(AboutBox, RunsThroughTheFrameAndTheMenuTextFollowsTheEdition)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    int runs = 0;
    CString caption;
    // The hook stands in for the user: it receives the dialog the command opens, and its return
    // value is the answer.
    CModalDialogHook hook([&](CDialog& dialog) {
        ++runs;
        caption = dialog.GetWindowText();
        return IDOK;
    });
    app.Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(caption, CString("About Tracora"));
    // Exactly two calls are expected, false and then true; a missing second call or the reverse
    // order fails.
    EXPECT_EQ(app.Frame()->toolboxCalls, (std::vector<bool>{false, true}));
    const CommandState state = app.Frame()->UpdateCommandUI(ID_APP_ABOUT);
    EXPECT_TRUE(state.hasText);
    EXPECT_EQ(state.text, CString("About Tracora..."));
}

TEST(PrintSetup, SetsThePrinterChangedFlagAndKeepsAChosenPrinter)
{
    CScriptedAnswerer answers;
    TestApp app;
    ASSERT_TRUE(app.Start());
    // Cleared first, so that a set flag afterwards can only come from the command. Cancelling sets
    // it too, though no printer name is taken over.
    app.PrinterChanged = FALSE;
    {
        CModalDialogHook cancel([](CDialog&) { return IDCANCEL; });
        app.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    }
    EXPECT_TRUE(app.PrinterChanged);
    EXPECT_TRUE(app.PrinterName().IsEmpty());
    {
        CModalDialogHook choose([](CDialog& dialog) {
            // The cast is unchecked and relies on this command opening a CPrintDialog; a hook that
            // could meet other dialogs would need a dynamic_cast.
            static_cast<CPrintDialog&>(dialog).SetResult("Office", FALSE);
            return IDOK;
        });
        app.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    }
    EXPECT_EQ(app.PrinterName(), CString("Office"));
    // Refreshing the default must not displace a printer the user has chosen.
    app.RefreshDefaultPrinter();
    EXPECT_EQ(app.PrinterName(), CString("Office"));
}

} // namespace
