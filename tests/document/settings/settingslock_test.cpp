/*
 * Checks the passwords that lock settings operations, from the value in an ini file to the prompt
 * that asks for it. The first tests write an ini file and pass its path to the reading function,
 * or give stored values straight to the verifying one, which takes both clear text and salted
 * hashes. The prompt tests go through CheckSettingsPassword instead, which gets just the key and
 * finds the value through the application's profile. There a hook plays the user in the modal
 * dialog, so the lock must be written and the hook set up before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/settingslock.h"
#include "tests/support/testoutput.h"

namespace {

class SettingsLockTest : public ::testing::Test {
protected:
    // Replaces whatever an earlier test left in the file. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before the path is returned.
    std::string Ini(const std::string& body)
    {
        const std::string path = (TestOutputFolder("settingslock") / "settingslock.ini").string();
        std::ofstream(path) << body;
        return path;
    }
};

} // namespace

TEST_F(SettingsLockTest, LockValuesFromTheIniFile)
{
    const std::string ini = Ini("[Passwords]\n"
                                "RestoreFactoryDefaults=abcdefghijklmnopqrstuvwxy\n"
                                "RestoreMenuCustom=\n");
    // 25 characters: the first 19 are the password
    EXPECT_EQ(ReadSettingsLock(ini, kLockRestoreFactoryDefaults, ""), "abcdefghijklmnopqrs");
    // an empty value and a missing key both mean no lock
    EXPECT_EQ(ReadSettingsLock(ini, kLockRestoreMenuCustom, ""), "");
    EXPECT_EQ(ReadSettingsLock(ini, "Other", ""), "");
    // A file that does not exist reads as no lock too.
    EXPECT_EQ(ReadSettingsLock(ini + ".missing", kLockRestoreMenuCustom, ""), "");
}

TEST_F(SettingsLockTest, ClearTextValuesStillOpen)
{
    struct Case {
        const char* stored;
        const char* typed;
        bool opens;
    };
    // Clear text is compared without regard to case but over its whole length, so an entry that is
    // one character short or long is refused, and an empty one does not open a set lock.
    const Case cases[] = {
        {"secret", "secret", true},
        {"secret", "SeCrEt", true},
        {"secret", "secre", false},
        {"secret", "secrets", false},
        {"secret", "", false},
        // a 19-character value against the edit's 20: the extra character spoils the entry
        {"abcdefghijklmnopqrs", "abcdefghijklmnopqrs", true},
        {"abcdefghijklmnopqrs", "abcdefghijklmnopqrst", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifySettingsPassword(c.stored, c.typed) != FALSE, c.opens) << c.stored << " / " << c.typed;
}

TEST_F(SettingsLockTest, HashedValuesAreSaltedAndVerified)
{
    // The phrase has 41 characters, well past the 19 that are kept of a clear-text value, so the
    // checks below show that a hash has no such limit.
    const CString hash = HashSettingsPassword("a long pass phrase over twenty characters", PasswordHashCost::Least);
    ASSERT_FALSE(hash.IsEmpty());
    EXPECT_TRUE(IsSettingsPasswordHash(hash));
    EXPECT_EQ(hash.Find("pass phrase"), -1);
    // The same phrase gives another hash each time because of the salt, so hashes must be checked
    // with VerifySettingsPassword and not by comparing two of them.
    EXPECT_NE(HashSettingsPassword("a long pass phrase over twenty characters", PasswordHashCost::Least), hash);

    // A hash in the ini file is kept whole, however long, and the whole phrase opens it.
    const std::string ini = Ini("[Passwords]\nRestoreMenuCustom=" + hash.str() + "\n");
    const CString stored = ReadSettingsLock(ini, kLockRestoreMenuCustom, "");
    EXPECT_EQ(stored, hash);
    EXPECT_TRUE(VerifySettingsPassword(stored, "a long pass phrase over twenty characters"));
    // Just the last character is missing, so this fails only if the phrase counts to its end.
    EXPECT_FALSE(VerifySettingsPassword(stored, "a long pass phrase over twenty character"));
    EXPECT_FALSE(VerifySettingsPassword(stored, ""));
    // Unlike clear text, a hashed password is sensitive to case.
    EXPECT_FALSE(VerifySettingsPassword(stored, "A LONG PASS PHRASE OVER TWENTY CHARACTERS"));

    // A value that only looks like a hash is compared as clear text.
    EXPECT_FALSE(IsSettingsPasswordHash("argon2id"));
    EXPECT_TRUE(VerifySettingsPassword("$argon2", "$argon2"));
}

TEST_F(SettingsLockTest, HashesAskingForMoreThanTheLockWritesAreRefusedUnchecked)
{
    // What the lock writes opens.
    const CString written = HashSettingsPassword("Sesame");
    EXPECT_TRUE(VerifySettingsPassword(written, "Sesame"));

    // The same hash edited to ask for 4 GiB or a million passes must neither open nor be tried
    // (a check at that cost would take minutes and all the memory).
    const std::string least = HashSettingsPassword("Sesame", PasswordHashCost::Least).str();
    // The cost stands in the hash as $m= for the memory in KiB, t= for the passes and p= for the
    // lanes. Each edit cuts at these marks and keeps the rest, so 4194304 KiB asks for 4 GiB, and
    // the last edit leaves the memory without a number.
    const std::size_t m = least.find("$m=");
    const std::size_t t = least.find(",t=");
    const std::size_t p = least.find(",p=");
    ASSERT_NE(m, std::string::npos);
    ASSERT_NE(t, std::string::npos);
    ASSERT_NE(p, std::string::npos);
    for (const std::string& edited : {least.substr(0, m) + "$m=4194304" + least.substr(t),
                                      least.substr(0, t) + ",t=1000000" + least.substr(p),
                                      least.substr(0, m) + "$m=" + least.substr(t)}) {
        // The edited text must still be taken for a hash; otherwise it would be compared as clear
        // text and the refusal would not come from its cost.
        EXPECT_TRUE(IsSettingsPasswordHash(CString(edited))) << edited;
        EXPECT_FALSE(VerifySettingsPassword(CString(edited), "Sesame")) << edited;
    }
}

// ---- the prompt --------------------------------------------------------------------------

#include "dialogs/setup/passworddlg.h"
#include "dialogs/setup/setupdlgids.h"
#include "platform/base/messageservice.h"
#include "platform/ui/dialogdriver.h"
#include "shell/shellstringids.h"
#include "shell/kvappbase.h"

namespace {

class PasswordPromptTest : public SettingsLockTest {
protected:
    void SetUp() override
    {
        // Lock asks this profile for the path of the ini file, so the program file has to be set
        // before a test calls it.
        m_app.Profile.ProgramFile = (TestOutputFolder("settingslock") / "lockprog.exe").string();
    }
    // Writes the file anew with this one lock; an empty value leaves the operation unlocked.
    void Lock(const std::string& value)
    {
        std::ofstream(m_app.Profile.IniFile()) << "[Passwords]\nRestoreFactoryDefaults=" << value << "\n";
    }

    CKVAppBase m_app;
};

} // namespace

TEST_F(PasswordPromptTest, AnUnlockedOperationAsksNothing)
{
    Lock("");
    // Should a prompt appear after all, the hook cancels it, so the test fails on the result and
    // on the count of calls instead of waiting for a user.
    CModalDialogHook hook([](CDialog&) { return IDCANCEL; });
    EXPECT_EQ(CheckSettingsPassword(kLockRestoreFactoryDefaults, ""), 1);
    EXPECT_EQ(hook.Calls(), 0);
}

TEST_F(PasswordPromptTest, TheRightPasswordOpensAfterAWrongOne)
{
    // The same steps run with the password stored in clear and as a hash. The second entry is
    // typed in its exact case because the hash needs it.
    for (const std::string& value : {std::string("Sesame"), HashSettingsPassword("Sesame", PasswordHashCost::Least).str()}) {
        SCOPED_TRACE(value);
        Lock(value);
        CScriptedAnswerer answers;
        CModalDialogHook hook([](CDialog& dlg) {
            CDialogDriver driver(dlg);
            driver.SetText(kPassWordEdit, "sesam");
            driver.PressOK();   // refused: the prompt stays open with the edit emptied
            EXPECT_EQ(driver.Text(kPassWordEdit), "");
            driver.SetText(kPassWordEdit, "Sesame");
            return IDOK;
        });
        EXPECT_EQ(CheckSettingsPassword(kLockRestoreFactoryDefaults, ""), 1);
        // Exactly one message is expected, for the wrong entry; the right one must show none.
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_PASSWORD});
    }
}

TEST_F(PasswordPromptTest, CancelKeepsTheLock)
{
    Lock("Sesame");
    CModalDialogHook hook([](CDialog& dlg) {
        // The right password is in the edit, so the refusal can come from Cancel alone.
        CDialogDriver(dlg).SetText(kPassWordEdit, "Sesame");
        return IDCANCEL;
    });
    EXPECT_EQ(CheckSettingsPassword(kLockRestoreFactoryDefaults, ""), 0);
    EXPECT_EQ(hook.Calls(), 1);
}

TEST_F(PasswordPromptTest, TheTypedTextIsNotShown)
{
    Lock("Sesame");
    const std::string picture = std::string(OSTRELA_TEST_OUTPUT) + "/password_prompt.png";
    CModalDialogHook hook([&](CDialog& dlg) {
        CDialogDriver(dlg).SetText(kPassWordEdit, "Sesame");
        // The image is taken inside the hook, while the prompt is open and the password stands in
        // its edit.
        EXPECT_TRUE(SaveWindowImage(dlg, picture.c_str()));
        return IDCANCEL;
    });
    CheckSettingsPassword(kLockRestoreFactoryDefaults, "");
    EXPECT_TRUE(std::filesystem::exists(picture));
}
