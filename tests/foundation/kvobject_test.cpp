/*
 * Checks how a long operation notices that the user wants to stop, how stored data outside the
 * readable versions is refused, and which message an exception leads to. The tests share state of
 * the whole process: one input queue and the installed application settings. Tests that install
 * settings take them out again before their local settings object goes away. A scripted answerer
 * records the messages and beeps, so the tests can compare them with what is expected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/appsettings.h"
#include "foundation/exceptionreport.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "foundation/stringids.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "standins.h"
#include "tests/support/archiveroundtrip.h"

namespace {

// Empties the shared queue before and after each test, so that input left by one test cannot reach
// the next. The answerer lives as long as the fixture and records the beeps made meanwhile.
class Poll : public ::testing::Test {
protected:
    void SetUp() override { queue.Clear(); }
    void TearDown() override { queue.Clear(); }

    // Takes out what is left in the queue, in order. A key press is given as its key code and
    // other input as its message number, so a case can list 'Q' or WM_MOUSEMOVE directly. The
    // queue is empty afterwards.
    std::vector<UINT> Remaining()
    {
        std::vector<UINT> out;
        MSG m;
        while (queue.Peek(&m, 0, 0, PM_REMOVE))
            out.push_back(m.message == WM_KEYDOWN ? static_cast<UINT>(m.wParam) : m.message);
        return out;
    }

    CInputQueue& queue = CInputQueue::Instance();
    CScriptedAnswerer answerer;
};

} // namespace

TEST_F(Poll, EscapeModeDiscardsOtherKeysOnePerPoll)
{
    queue.PostKeyDown('A');
    queue.Post({WM_KEYUP, 'A', 0});
    queue.PostLButtonDown();
    queue.PostKeyDown(VK_ESCAPE);
    int flag = 0;
    // The first poll takes the press of A and the second its release, so the flag is still 0. The
    // third passes over the mouse button and reaches Escape.
    PollAbort(kAbortOnEscape, &flag);
    PollAbort(kAbortOnEscape, &flag);
    EXPECT_EQ(flag, 0);
    PollAbort(kAbortOnEscape, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(answerer.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
    // Mouse input is not the keyboard's: it stays.
    EXPECT_EQ(Remaining(), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(Poll, AnyInputModeKeepsOrdinaryKeysAndTakesEscape)
{
    struct Case {
        std::vector<MSG> queued;
        int flag;
        std::vector<UINT> left;
    };
    // A key press or a mouse button sets the flag, while a key release and a mouse move do not.
    // Escape is taken out of the queue, but Q and the button stay for whoever handles them next.
    const std::vector<Case> cases = {
        {{{WM_KEYDOWN, 'Q', 0}}, 1, {'Q'}},
        {{{WM_KEYDOWN, VK_ESCAPE, 0}}, 1, {}},
        {{{WM_LBUTTONDOWN, 0, 0}}, 1, {WM_LBUTTONDOWN}},
        {{{WM_KEYUP, 'Q', 0}, {WM_MOUSEMOVE, 0, 0}}, 0, {WM_KEYUP, WM_MOUSEMOVE}},
    };
    for (const Case& c : cases) {
        for (const MSG& m : c.queued)
            queue.Post(m);
        int flag = 0;
        PollAbort(kAbortOnAnyInput, &flag);
        EXPECT_EQ(flag, c.flag);
        // This also empties the queue, which the next case relies on.
        EXPECT_EQ(Remaining(), c.left);
    }
    EXPECT_TRUE(answerer.Beeps().empty());
}

TEST_F(Poll, NothingHappensWhenAlreadySetOrNeverPolling)
{
    // Mode 7 is no known mode and must behave like never polling. For those two the flag starts at
    // 0 and must stay so; for modes 1 and 2 it starts at 1, which must stop the poll before it
    // looks at the queue.
    for (int mode : {0, 1, 2, 7}) {
        queue.PostKeyDown(VK_ESCAPE);
        int flag = mode == kAbortNever || mode == 7 ? 0 : 1;
        PollAbort(mode, &flag);
        EXPECT_EQ(flag, mode == kAbortNever || mode == 7 ? 0 : 1);
        // Escape still waiting in the queue shows that nothing was polled.
        EXPECT_EQ(queue.Size(), 1u) << mode;
        queue.Clear();
    }
}

TEST(StoredObject, PlainSerializeNeverPolls)
{
    // A flag left set by an earlier operation cannot stop plain framework archiving.
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    TestLine line(3.5);
    const Bytes bytes = Store([&](CArchive& ar) { line.Serialize(ar); });
    // The 2-byte schema and one double of 8 bytes.
    EXPECT_EQ(bytes.size(), 10u);
    EXPECT_EQ(CInputQueue::Instance().Size(), 1u);
    CInputQueue::Instance().Clear();

    int flag = 1;
    CKVObject base;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    base.SerializeEx(ar, kAbortNever, &flag);
    EXPECT_EQ(flag, 0);   // mode 0 clears a stale flag
    // In a polling mode the same call leaves a set flag alone, so an abort also holds for the
    // operations that follow.
    flag = 1;
    base.SerializeEx(ar, kAbortOnEscape, &flag);
    EXPECT_EQ(flag, 1);
}

TEST(StoredObject, RefusalsTellTheUserAndThrowTheUserException)
{
    CScriptedAnswerer answerer;
    CKVAppSettings settings;
    InstallAppSettings(&settings);
    EXPECT_THROW(ThrowTooNewVersion(), CUserException);
    // The installed settings are this same object, so the change takes effect at once. It silences
    // the message but not the exception: three throws lead to just two messages below.
    settings.m_tooNewMessage = FALSE;
    EXPECT_THROW(ThrowTooNewVersion(), CUserException);
    EXPECT_THROW(ThrowOutOfMemory(), CUserException);
    InstallAppSettings(nullptr);
    EXPECT_EQ(answerer.ShownIds(), (std::vector<UINT>{IDS_TOO_NEW_VERSION, IDS_CANNOT_CREATE_OBJECT}));
    for (const MessageRequest& r : answerer.Shown())
        EXPECT_EQ(r.type, MB_OK);
}

TEST(StoredObject, SchemaOutsideWhatThisReleaseReadsIsRefusedBeforeAnyField)
{
    struct Case {
        WORD stored, oldest, newest;
        bool read;
    };
    // Both ends of the range are readable. A schema below the oldest is refused just like one
    // above the newest, and 0xFFFF is refused even where the oldest is 0.
    const Case cases[] = {{3, 3, 3, true}, {2, 2, 4, true}, {4, 2, 4, true},
                          {5, 2, 4, false}, {1, 2, 4, false}, {0xFFFF, 0, 4, false}};
    CScriptedAnswerer answerer;
    CKVAppSettings settings;
    InstallAppSettings(&settings);
    for (const Case& c : cases) {
        Bytes bytes;
        Put(bytes, c.stored);
        Put(bytes, 0xBEEF);
        // Both values stay 0 when ReadSchema throws, so a field of 0xBEEF would show that reading
        // went on after a refusal.
        WORD schema = 0, field = 0;
        bool refused = false;
        Load(bytes, [&](CArchive& ar) {
            // The exception is caught inside the reading function, so the checks after Load run
            // for refused schemas too.
            try {
                schema = ReadSchema(ar, c.oldest, c.newest);
                ar >> field;
            } catch (CUserException&) {
                refused = true;
            }
        });
        EXPECT_EQ(refused, !c.read) << c.stored;
        EXPECT_EQ(schema, c.read ? c.stored : 0) << c.stored;
        EXPECT_EQ(field, c.read ? 0xBEEF : 0) << c.stored;
    }
    InstallAppSettings(nullptr);
    // Three of the six cases are refused, each with one message; the schema that is too old gets
    // the same text.
    EXPECT_EQ(answerer.ShownIds(), std::vector<UINT>(3, IDS_TOO_NEW_VERSION));
}

TEST(StoredObject, OwnersRefusalReplacesTheFileFormatMessageAndStillStopsTheRead)
{
    CScriptedAnswerer answerer;
    CKVAppSettings settings;
    InstallAppSettings(&settings);
    for (const WORD stored : {WORD(1), WORD(2), WORD(5)}) {
        Bytes bytes;
        Put(bytes, stored);
        Put(bytes, 0xBEEF);
        int refusals = 0;
        WORD schema = 0, field = 0;
        bool stopped = false;
        Load(bytes, [&](CArchive& ar) {
            try {
                // A refusal that returns must not let the read go on.
                schema = ReadSchema(ar, 2, 4, [&] { ++refusals; });
                // Reached for schema 2 alone. Schemas 1 and 5 lie outside 2 to 4, so ReadSchema
                // calls the refusal once and then throws, although the refusal itself returned
                // normally.
                ar >> field;
            } catch (CUserException&) {
                stopped = true;
            }
        });
        const bool known = stored == 2;
        EXPECT_EQ(refusals, known ? 0 : 1) << stored;
        EXPECT_EQ(stopped, !known) << stored;
        EXPECT_EQ(field, known ? 0xBEEF : 0) << stored;
        EXPECT_EQ(schema, known ? stored : 0) << stored;
    }
    InstallAppSettings(nullptr);
    // The caller's refusal stands in for the standard message, even with the settings at their
    // defaults.
    EXPECT_TRUE(answerer.ShownIds().empty());
}

namespace {

// One row of the table below. The function raise throws the exception; path, saving and
// defaultPrompt go to the report, and path may be null; shownId, text and help are what the
// message must carry.
struct ReportCase {
    const char* name;
    std::function<void()> raise;
    const char* path;
    BOOL saving;
    UINT defaultPrompt;
    UINT shownId;        // 0: nothing shown
    const char* text;    // nullptr: not checked
    UINT help;
};

} // namespace

TEST(ExceptionReport, MessageForEachException)
{
    // The message depends on more than the exception. Access denied reads differently for opening
    // and saving, and so does a path that cannot be found. Where no special message applies, the
    // default prompt is shown, with the path filled in if its text has a place for it. Without a
    // path or a prompt the general text is used. The help context follows the default prompt,
    // except for memory exceptions, which bring their own.
    const std::vector<ReportCase> cases = {
        {"user", [] { AfxThrowUserException(); }, "/d/a.osd", FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, 0, nullptr, 0},
        {"memory with a path", [] { AfxThrowMemoryException(); }, "/d/a.osd", FALSE, AFX_IDP_FAILED_TO_OPEN_DOC,
         IDS_MEMORY_EXCEPTION, "Error!  A memory exception has occured.  Is hard disk full?", IDS_MEMORY_EXCEPTION},
        {"end of file", [] { AfxThrowArchiveException(CArchiveException::endOfFile); }, "/d/a.osd", FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, IDS_PROMPT_INVALID_FORMAT, "Unexpected file format.", AFX_IDP_FAILED_TO_OPEN_DOC},
        {"bad class", [] { AfxThrowArchiveException(CArchiveException::badClass); }, "/d/a.osd", FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, IDS_PROMPT_INVALID_FORMAT, nullptr, AFX_IDP_FAILED_TO_OPEN_DOC},
        {"other archive cause", [] { AfxThrowArchiveException(CArchiveException::writeOnly); }, "/d/a.osd", TRUE,
         AFX_IDP_FAILED_TO_SAVE_DOC, AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document.", AFX_IDP_FAILED_TO_SAVE_DOC},
        {"file not found", [] { AfxThrowFileException(CFileException::fileNotFound); }, "/d/a.osd", FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, IDS_PROMPT_INVALID_PATH, nullptr, AFX_IDP_FAILED_TO_OPEN_DOC},
        {"no folder to save into", [] { AfxThrowFileException(CFileException::badPath); }, "/d/a.osd", TRUE,
         AFX_IDP_FAILED_TO_SAVE_DOC, IDS_PROMPT_SAVE_INVALID_PATH, nullptr, AFX_IDP_FAILED_TO_SAVE_DOC},
        {"read denied", [] { AfxThrowFileException(CFileException::accessDenied); }, "/d/a.osd", FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, IDS_PROMPT_READ_NOT_PERMITTED, nullptr, AFX_IDP_FAILED_TO_OPEN_DOC},
        {"write denied", [] { AfxThrowFileException(CFileException::accessDenied); }, "/d/a.osd", TRUE,
         AFX_IDP_FAILED_TO_SAVE_DOC, IDS_PROMPT_ACCESS_WRITE, nullptr, AFX_IDP_FAILED_TO_SAVE_DOC},
        {"disk full", [] { AfxThrowFileException(CFileException::diskFull); }, "/d/a.osd", TRUE,
         AFX_IDP_FAILED_TO_SAVE_DOC, IDS_PROMPT_DISK_FULL, nullptr, AFX_IDP_FAILED_TO_SAVE_DOC},
        {"import with the path", [] { AfxThrowFileException(CFileException::hardIO); }, "/d/b.dxf", FALSE,
         IDS_FAILED_TO_LOAD_FILE, IDS_FAILED_TO_LOAD_FILE, "Failed to load file /d/b.dxf", IDS_FAILED_TO_LOAD_FILE},
        {"no path", [] { AfxThrowArchiveException(CArchiveException::endOfFile); }, nullptr, FALSE,
         AFX_IDP_FAILED_TO_OPEN_DOC, IDS_EXCEPTION_OCCURRED, "Error!  An exception has occured.", AFX_IDP_FAILED_TO_OPEN_DOC},
        {"no prompt id", [] { AfxThrowNotSupportedException(); }, "/d/a.osd", FALSE, 0, IDS_EXCEPTION_OCCURRED,
         nullptr, 0},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh answerer for each row, so the count of one message below belongs to this row.
        CScriptedAnswerer answerer;
        try {
            c.raise();
        } catch (CException& e) {
            // The report is made inside the handler, while the exception still exists. The last
            // argument asks for a message to be shown; the next test passes FALSE.
            CExceptionReport().ReportSaveLoadException(c.path, e, c.saving, c.defaultPrompt, TRUE);
        }
        // A user exception means the user has already been told, so a second message would be
        // wrong.
        if (c.shownId == 0) {
            EXPECT_TRUE(answerer.Shown().empty());
            continue;
        }
        ASSERT_EQ(answerer.Shown().size(), 1u);
        const MessageRequest& r = answerer.Shown()[0];
        EXPECT_EQ(r.stringId, c.shownId);
        if (c.text) {
            EXPECT_EQ(r.text, CString(c.text));
        }
        EXPECT_EQ(r.type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(r.helpContext, c.help);
    }
}

TEST(ExceptionReport, SilentReportStillNamesTheFile)
{
    CScriptedAnswerer answerer;
    // A file exception without a name is given the path of the report, so a caller that handles it
    // later can still tell which file failed. One that has a name keeps it, as the second half
    // shows.
    CFileException unnamed(CFileException::fileNotFound);
    CExceptionReport().ReportSaveLoadException("/d/c.osd", unnamed, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, FALSE);
    EXPECT_EQ(unnamed.m_strFileName, CString("/d/c.osd"));
    CFileException named(CFileException::fileNotFound, 0, "/d/own.osd");
    CExceptionReport().ReportSaveLoadException("/d/c.osd", named, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, FALSE);
    EXPECT_EQ(named.m_strFileName, CString("/d/own.osd"));
    EXPECT_TRUE(answerer.Shown().empty());
}
