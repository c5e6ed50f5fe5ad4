/*
 * Drives the application base object through its public services, with scripted answers in place
 * of a user. Constructing the application makes it the current one and its settings the global
 * record, and destroying it undoes both, so tests hold it in a local scope or a fixture. The
 * message tests create a CScriptedAnswerer before raising a box and then read from Shown() the
 * text, caption, type and help context that went out. The language set in the profile decides the
 * spelling of those texts, and the font tests work on real files in a scratch folder.
 */
#include "shell/kvappbase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shell/shellstringids.h"
#include "tests/shell/scratchfolder.h"

namespace {

// An application whose profile reads no ini file of the test program's own.
class TestApp : public CKVAppBase {
public:
    // The base part is constructed before m_folder, so the path can only be set here in the body,
    // when both exist.
    TestApp() { Profile.ProgramFile = (m_folder.Path() / "tracora32").string(); }

private:
    ScratchFolder m_folder;
};

// A string-table id whose text reads differently in US English, found in the table itself.
UINT FindIdWithUkSpelling()
{
    // Ids are 16-bit, so the loop covers the whole range, and 0 stays free to mean that nothing
    // was found. Ids without a text give a null pointer and are passed over.
    for (UINT id = 1; id < 65536; ++id) {
        const std::string* text = FindStringResource(id);
        if (text && ToUSEnglish(CString(*text)) != CString(*text))
            return id;
    }
    return 0;
}

TEST(AppBase, OwnsAndInstallsTheApplicationSettings)
{
    {
        // The block ends the application's life before the last two checks, which look at the
        // state after its destruction.
        TestApp app;
        EXPECT_EQ(CKVAppBase::Current(), &app);
        // The addresses are compared because AppSettings() must give the application's own record
        // and not a copy; the change to m_tooNewMessage below relies on that.
        EXPECT_EQ(&AppSettings(), &app.Settings);
        EXPECT_EQ(AppSettings().m_saveAsVersion, 2);
        EXPECT_EQ(AppSettings().m_loadFormatLevel, 2);
        EXPECT_TRUE(AppSettings().m_tooNewMessage);
        EXPECT_EQ(app.Profile.Edition, kEditionTracora);
        EXPECT_EQ(app.MakeLayer, app.Profile.AppSettingInit);
        EXPECT_EQ(app.BitmapStorage, kBitmapStorageJpeg);
        EXPECT_EQ(app.PlotterSetupFormatLevel, 1);
        EXPECT_EQ(app.FirstExtentSetting, 1);
        EXPECT_EQ(app.SecondExtentSetting, 1);
        EXPECT_EQ(app.FirstDocument, 1);

        app.Settings.m_tooNewMessage = FALSE;
        EXPECT_FALSE(AppSettings().m_tooNewMessage);
    }
    EXPECT_EQ(CKVAppBase::Current(), nullptr);
    EXPECT_TRUE(AppSettings().m_tooNewMessage);   // back to the default record
}

TEST(AppBase, MessagesTakeThePromptAsCaption)
{
    TestApp app;
    CScriptedAnswerer answers;
    // One answer is queued and the first box takes it. The two MB_OK boxes that follow find none
    // queued and return IDOK.
    answers.QueueAnswer(IDNO);

    EXPECT_EQ(app.MessageBoxId(IDS_OTHER_PROGRAM_PROPERTIES, IDS_PROMPT_INFORMATION, MB_YESNO, 0), IDNO);
    EXPECT_EQ(app.MessageBoxId(IDS_MILLER_NO_ANSWER, kNoPrompt, MB_OK, 0), IDOK);
    EXPECT_EQ(app.MessageBoxText("Plain text", IDS_PROMPT_PROBLEM, MB_OK | MB_ICONSTOP, 7), IDOK);

    ASSERT_EQ(answers.Shown().size(), 3u);
    const MessageRequest& first = answers.Shown()[0];
    EXPECT_EQ(first.stringId, IDS_OTHER_PROGRAM_PROPERTIES);
    EXPECT_EQ(first.text, LoadStringOrMissing(IDS_OTHER_PROGRAM_PROPERTIES));
    EXPECT_EQ(first.caption, LoadStringOrMissing(IDS_PROMPT_INFORMATION));
    // A request without an icon gets one that suits its buttons: a question mark for MB_YESNO
    // here, an exclamation mark for MB_OK below.
    EXPECT_EQ(first.type, MB_YESNO | MB_ICONQUESTION);

    const MessageRequest& second = answers.Shown()[1];
    // Without a prompt the caption falls back to the title of the edition, here the default one.
    EXPECT_EQ(second.caption, "Tracora");
    EXPECT_EQ(second.type, MB_OK | MB_ICONEXCLAMATION);

    const MessageRequest& third = answers.Shown()[2];
    EXPECT_EQ(third.stringId, 0u);
    EXPECT_EQ(third.text, "Plain text");
    EXPECT_EQ(third.caption, LoadStringOrMissing(IDS_PROMPT_PROBLEM));
    EXPECT_EQ(third.type, MB_OK | MB_ICONSTOP);   // an icon asked for is kept
    EXPECT_EQ(third.helpContext, 7u);

    EXPECT_TRUE(app.MessageBoxCaption.IsEmpty());   // the caption lives only around the box
}

TEST(AppBase, MessagesFollowTheLanguageOfTheProfile)
{
    const UINT id = FindIdWithUkSpelling();
    // Must stop the test on 0, since the next statement dereferences the lookup for this id.
    ASSERT_NE(id, 0u) << "the string table holds no text with UK spelling";
    const CString uk(*FindStringResource(id));

    TestApp app;
    CScriptedAnswerer answers;
    app.MessageBoxId(static_cast<int>(id), kNoPrompt, MB_OK, 0);

    // The second argument is the one that matters here: 1 selects US English, and 0 further down
    // goes back to UK English.
    app.Profile.SetInternational(0, 1, 0, 0);
    app.MessageBoxId(static_cast<int>(id), kNoPrompt, MB_OK, 0);
    AfxMessageBox(id);   // the framework's own boxes follow the same choice

    app.Profile.SetInternational(0, 0, 0, 0);
    app.MessageBoxId(static_cast<int>(id), kNoPrompt, MB_OK, 0);

    // One box came before the change, two after it and one after switching back. The last shows UK
    // spelling again, so the conversion works on the text of each box and leaves the string table
    // as it was.
    ASSERT_EQ(answers.Shown().size(), 4u);
    EXPECT_EQ(answers.Shown()[0].text, uk);
    EXPECT_EQ(answers.Shown()[1].text, ToUSEnglish(uk));
    EXPECT_NE(answers.Shown()[1].text, uk);
    EXPECT_EQ(answers.Shown()[2].text, ToUSEnglish(uk));
    EXPECT_EQ(answers.Shown()[3].text, uk);
}

TEST(AppBase, SpellingIsLocalisedOnlyInUsEnglish)
{
    TestApp app;
    CString text = "Colour fill centre";
    EXPECT_FALSE(app.LocaliseSpelling(text));
    EXPECT_EQ(text, "Colour fill centre");

    // Setting the field is enough for LocaliseSpelling; no call that announces the change is
    // needed.
    app.Profile.Language = 1;
    EXPECT_TRUE(app.LocaliseSpelling(text));
    EXPECT_EQ(text, "Color fill center");
    // Matching is case sensitive: "Colour" was replaced above, but the all-capital form is not,
    // and FALSE tells that nothing changed.
    CString capitals = "COLOUR";
    EXPECT_FALSE(app.LocaliseSpelling(capitals));
    // Whole terms are exchanged as well as spellings: "CM Lock" becomes "Grid Lock" and "MM Lock"
    // becomes "Step Lock".
    CString locks = "CM Lock and MM Lock";
    EXPECT_TRUE(app.LocaliseSpelling(locks));
    EXPECT_EQ(locks, "Grid Lock and Step Lock");
}

TEST(AppBase, SystemErrorsNameTheCallAndTheSystemText)
{
    TestApp app;
    CScriptedAnswerer answers;
    app.ReportSystemError("OpenPort", FALSE, ENOENT);
    ASSERT_EQ(answers.Shown().size(), 1u);
    const MessageRequest& shown = answers.Shown()[0];
    EXPECT_NE(shown.text.Find("OpenPort"), -1);
    // The expected text is asked of strerror, since its wording depends on the platform.
    EXPECT_NE(shown.text.Find(std::strerror(ENOENT)), -1);
    EXPECT_EQ(shown.caption, LoadStringOrMissing(IDS_PROMPT_PROBLEM));
    EXPECT_EQ(shown.helpContext, static_cast<UINT>(IDS_WINDOWS_CALL));
}

// Fills a user and a shared font folder with the awkward cases: Alpha in both with different
// capitals, an extension in capitals, a file that is no font, and a folder named like a font.
class OwnFonts : public ::testing::Test {
protected:
    OwnFonts()
    {
        m_folder.Touch("user/Alpha.osf");
        m_folder.Touch("user/beta.OSF");
        m_folder.Touch("user/notes.txt");
        std::filesystem::create_directories(m_folder.Path() / "user/folder.osf");
        m_folder.Touch("shared/alpha.osf");
        m_folder.Touch("shared/Gamma.osf");
        m_app.Profile.FontsUserFolder = (m_folder.Path() / "user").string().c_str();
        m_app.Profile.FontsCommonFolder = (m_folder.Path() / "shared").string().c_str();
    }

    // Builds the form in which a marked font is listed, "name (text)". The text comes from the
    // string table, so the tests survive a change of its wording.
    CString Shared(const char* name) const { return CString(name) + " (" + LoadStringOrMissing(IDS_SHARED_FONT) + ")"; }
    CString Missing(const char* name) const { return CString(name) + " (" + LoadStringOrMissing(IDS_FONT_MISSING) + ")"; }

    // Declared before m_app and therefore destroyed after it, so the folders exist for as long as
    // the profile names them.
    ScratchFolder m_folder;
    TestApp m_app;
};

TEST_F(OwnFonts, UserFontsComeFirstAndSharedDuplicatesAreMarkedOrSkipped)
{
    // Alpha and beta come from the user folder. The shared alpha equals Alpha when capitals are
    // ignored, so it is marked; Gamma is in the shared folder alone and stays plain. Lost is in
    // neither folder and ends the list as missing.
    EXPECT_EQ(m_app.OwnFontNames(TRUE, {"Lost"}),
              (std::vector<CString>{"Alpha", "beta", Shared("alpha"), "Gamma", Missing("Lost")}));
    EXPECT_EQ(m_app.OwnFontNames(FALSE, {}), (std::vector<CString>{"Alpha", "beta", "Gamma"}));

    // One folder named twice in different capitals is listed once.
    m_app.Profile.FontsCommonFolder = m_app.Profile.FontsUserFolder;
    // Only the capitals of the path now differ. If the comparison minded them, the two settings
    // would count as separate folders.
    m_app.Profile.FontsCommonFolder.MakeUpper();
    EXPECT_TRUE(m_app.FontFoldersSame());
    EXPECT_EQ(m_app.OwnFontNames(TRUE, {}), (std::vector<CString>{"Alpha", "beta"}));
}

TEST_F(OwnFonts, SharedNamesResolveUnlessBothFoldersHoldTheFont)
{
    // Gamma is in the shared folder alone, so the mark can be dropped, and the name is changed in
    // place.
    CString name = Shared("Gamma");
    EXPECT_TRUE(m_app.ResolveSharedFontName(name));
    EXPECT_EQ(name, "Gamma");

    // With the font in both folders the bare name could no longer tell the two files apart, so the
    // mark stays and the result is FALSE.
    m_folder.Touch("user/Gamma.osf");
    name = Shared("Gamma");
    EXPECT_FALSE(m_app.ResolveSharedFontName(name));
    EXPECT_EQ(name, Shared("Gamma"));

    name = "Plain";
    EXPECT_FALSE(m_app.ResolveSharedFontName(name));

    // A marked name counts as present as well, because shared/alpha.osf exists.
    EXPECT_FALSE(m_app.IsOwnFontMissing(Shared("alpha")));
    EXPECT_FALSE(m_app.IsOwnFontMissing("Alpha"));
    EXPECT_TRUE(m_app.IsOwnFontMissing("Delta"));
    EXPECT_TRUE(m_app.IsOwnFontMissing("folder"));   // a folder is no font file
}

TEST(AppBase, FileNameHelpers)
{
    CString ext;
    EXPECT_TRUE(CKVAppBase::GetExtension("a.osd", ext));
    EXPECT_EQ(ext, "osd");
    EXPECT_TRUE(CKVAppBase::GetExtension("a.tiff", ext));
    EXPECT_EQ(ext, "tiff");
    EXPECT_FALSE(CKVAppBase::GetExtension("a.c", ext));
    EXPECT_FALSE(CKVAppBase::GetExtension(".osd", ext));

    // A filter is a row of description and pattern pairs closed by a double bar. The index counts
    // pairs from 1, as file dialogs do, and 0 means that no pair fits.
    const CString open = "All Korvane Ostrela Formats|*.osd;*.osb;*.osy|Plenara Files (*.osd)|*.osd|"
                         "Tracora Files (*.osb)|*.osb|All Files (*.*)|*.*||";
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension(open, "osd"), 1);
    // Pair 1 also holds *.osb, but in second place. The first pattern of a pair decides, so osd
    // gives pair 1 and osb gives pair 3.
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension(open, "osb"), 3);   // not the second of a list
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension(open, "os"), 0);
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension(open, "dxf"), 0);
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension("TIFF|*.tiff|TIF|*.tif||", "tif"), 1);
    // Fields are taken in pairs, so "*.abc files" is the description of pair 2 although it looks
    // like a pattern.
    EXPECT_EQ(CKVAppBase::FilterIndexOfExtension("A|*.txt|*.abc files|*.abc||", "abc"), 2);
}

TEST(AppBase, SmallServices)
{
    TestApp app;
    EXPECT_DOUBLE_EQ(StarInnerRatio(3), 0.5);
    EXPECT_DOUBLE_EQ(StarInnerRatio(250), 0.75);

    EXPECT_TRUE(app.IsLaserDriver("VidevIZA 2"));
    EXPECT_TRUE(app.IsLaserDriver("ILS-1"));
    EXPECT_TRUE(app.IsLaserDriver("VORDEXIN Engraver"));
    EXPECT_TRUE(app.LaserDriver);
    // The name must begin with a known word; ILS further on does not count. The call also resets
    // LaserDriver, which the previous one had set.
    EXPECT_FALSE(app.IsLaserDriver("Laser ILS"));
    EXPECT_FALSE(app.LaserDriver);

    // The start value 1 shows that all three are overwritten even though the result is FALSE.
    // COLORREF holds red in its low byte, so the defaults are red, green and blue.
    COLORREF a = 1, b = 1, c = 1;
    EXPECT_FALSE(app.GetDefaultColours(a, b, c));
    EXPECT_EQ(a, 0x0000FFu);
    EXPECT_EQ(b, 0x00FF00u);
    EXPECT_EQ(c, 0xFF0000u);

    // The queue is shared by the whole process, so leftovers of other tests would upset the count
    // below.
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    CInputQueue::Instance().PostLButtonDown();
    CInputQueue::Instance().Post({WM_CHAR, 'a', 0});
    CKVAppBase::FlushKeyboardMessages();
    ASSERT_EQ(CInputQueue::Instance().Size(), 1u);
    MSG left;
    EXPECT_TRUE(PeekMessage(&left, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST(AppBase, ActiveClipboardFormatFollowsTheProfileKind)
{
    CKVClipboardFormats formats;
    formats.Family = 0xC001;
    formats.Board = 0xC002;
    formats.SecondGeneration = 0xC003;
    // Indexed by kind: 2 and 3 share the second generation format, and 4 has none.
    const UINT expected[] = {0xC001, 0xC002, 0xC003, 0xC003, 0};
    for (int kind = 0; kind <= 4; ++kind) {
        // Reset in each round; otherwise the value left by kind 2 would pass for the result of
        // kind 3.
        formats.ActiveOwn = 0;
        formats.ChooseActiveOwn(kind);
        EXPECT_EQ(formats.ActiveOwn, expected[kind]) << kind;
    }
}

} // namespace
