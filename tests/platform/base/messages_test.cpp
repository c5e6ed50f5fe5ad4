/*
 * Checks message boxes answered by a script instead of a user, the US English option, and the
 * filtering of the input queue. The option and the queue are shared by the whole process, so the
 * tests reset the one and clear the other.
 */
#include <gtest/gtest.h>

#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"

TEST(MessageService, ScriptedAnswererRecordsAndAnswers)
{
    CScriptedAnswerer answers;
    answers.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(20151, MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(20131), IDOK);          // script exhausted: the default button
    // The id is not in the string table, yet it is still recorded, with the missing-message text
    // in its place.
    EXPECT_EQ(AfxMessageBox(99999, MB_YESNO), IDYES);
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{20151, 20131, 99999}));
    EXPECT_EQ(answers.Shown()[2].text, "MESSAGE MISSING FROM STRINGTABLE");
}

TEST(MessageService, USOptionChangesShownTexts)
{
    CScriptedAnswerer answers;
    SetUSEnglishTexts(true);
    CString s;
    LoadResourceString(20131, s);
    // Switched off before the checks so that later tests see the normal texts.
    SetUSEnglishTexts(false);
    EXPECT_EQ(s, "Error!  Unable to create new object.  Is hard disk full?");
    EXPECT_EQ(ToUSEnglish("Fill colour"), "Fill color");
}

TEST(InputQueue, PeekFiltersAndRemoves)
{
    CInputQueue& q = CInputQueue::Instance();
    q.Clear();
    q.PostLButtonDown();
    q.PostKeyDown('A');
    q.PostKeyDown(VK_ESCAPE);
    MSG m;
    // The mouse press is first in the queue, but the key filter passes over it and finds A.
    // PM_NOREMOVE leaves all three messages in place.
    EXPECT_TRUE(PeekMessage(&m, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(q.Size(), 3u);
    EXPECT_TRUE(PeekMessage(&m, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&m, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_ESCAPE));
    // No key is left, though the mouse press still waits.
    EXPECT_FALSE(PeekMessage(&m, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&m, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(q.Size(), 0u);
}
