/*
 * Checks that settings written by one CRegistryStore are read back by another on the same path,
 * and that a pipe at that path counts as no file. Each test works in its own folder under the
 * temporary directory and removes it before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/registrystore.h"

TEST(RegistryStore, ValuesSurviveReopening)
{
    const auto path = (std::filesystem::temp_directory_path() / "ostrela_registry_test" / "app.settings").string();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    {
        CRegistryStore store(path);
        EXPECT_EQ(store.GetProfileInt("Settings", "Count", 4), 4);
        // The equals sign, brackets and blanks could be mistaken for the syntax of a settings
        // file, so they must come back unchanged.
        store.WriteProfileString("Recent File List", "File1", "/home/u/a=b [1].osd");
        store.WriteProfileInt("Settings", "Count", -3);
        store.WriteProfileBinary("Settings", "Blob", {0x00, 0xFF, 0x10});
    }
    CRegistryStore again(path);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1"), "/home/u/a=b [1].osd");
    EXPECT_EQ(again.GetProfileInt("Settings", "Count", 4), -3);
    EXPECT_EQ(again.GetProfileBinary("Settings", "Blob"), (std::vector<BYTE>{0x00, 0xFF, 0x10}));
    EXPECT_TRUE(again.DeleteValue("Settings", "Count"));
    // Opened while the store that deleted the value still exists: the deletion must already be in
    // the file, and the default 8 comes back.
    EXPECT_EQ(CRegistryStore(path).GetProfileInt("Settings", "Count", 8), 8);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// A pipe where the settings or a file to read should be is met as no file: nothing waits for a
// writer that never comes.
TEST(RegistryStore, APipeInPlaceOfTheFileIsNoFile)
{
    const auto folder = std::filesystem::temp_directory_path() / "ostrela_registry_pipe";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string pipe = (folder / "app.settings").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open here
    // would hang the test.
    CRegistryStore store(pipe);
    EXPECT_EQ(store.GetProfileInt("Settings", "Count", 4), 4);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(pipe.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::invalidFile);
    std::filesystem::remove_all(folder);
}
