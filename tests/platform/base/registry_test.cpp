#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/registrystore.h"

TEST(RegistryStore, ValuesSurviveReopening)
{
    const auto path = (std::filesystem::temp_directory_path() / "ostrela_registry_test" / "app.settings").string();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    {
        CRegistryStore store(path);
        EXPECT_EQ(store.GetProfileInt("Settings", "Count", 4), 4);
        store.WriteProfileString("Recent File List", "File1", "/home/u/a=b [1].osd");
        store.WriteProfileInt("Settings", "Count", -3);
        store.WriteProfileBinary("Settings", "Blob", {0x00, 0xFF, 0x10});
    }
    CRegistryStore again(path);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1"), "/home/u/a=b [1].osd");
    EXPECT_EQ(again.GetProfileInt("Settings", "Count", 4), -3);
    EXPECT_EQ(again.GetProfileBinary("Settings", "Blob"), (std::vector<BYTE>{0x00, 0xFF, 0x10}));
    EXPECT_TRUE(again.DeleteValue("Settings", "Count"));
    EXPECT_EQ(CRegistryStore(path).GetProfileInt("Settings", "Count", 8), 8);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
