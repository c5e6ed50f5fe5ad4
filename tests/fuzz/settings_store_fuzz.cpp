// The settings lock (a password value in the program's ini file) and the per-user settings
// store that stands in for the registry: both are files that someone else may have written.
#include "shell/settingslock.h"
#include "platform/base/registrystore.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    const FuzzBytes rest(data.begin() + 1, data.end());
    if (data[0] & 1) {
        const std::string path = fuzz::WriteScratch(rest, "store.settings");
        const CRegistryStore store(path);
        store.GetProfileString("Settings", "Folder", "");
        store.GetProfileInt("Settings", "Count", 3);
        store.GetProfileBinary("Settings", "Frame");
        return;
    }
    const std::string path = fuzz::WriteScratch(rest, "program.ini");
    const CString value = ReadSettingsLock(path, kLockRestoreFactoryDefaults, "");
    IsSettingsPasswordHash(value);
    VerifySettingsPassword(value, "typed password");
}

std::vector<FuzzBytes> FuzzSeeds()
{
    const auto text = [](std::uint8_t tag, const std::string& s) { return fuzz::Tagged(tag, FuzzBytes(s.begin(), s.end())); };
    const std::string hash = HashSettingsPassword("secret", PasswordHashCost::Least).str();
    std::vector<FuzzBytes> seeds{
        text(0, "[Passwords]\r\nRestoreFactoryDefaults=letmein\r\nRestoreMenuCustom=other\r\n"),
        text(0, "[Passwords]\nRestoreFactoryDefaults=" + hash + "\n"),
    };
    // The store in the form it writes itself.
    const std::string path = fuzz::WriteScratch({}, "seed.settings");
    {
        CRegistryStore store(path);
        store.WriteProfileString("Settings", "Folder", "/home/user/drawings");
        store.WriteProfileInt("Settings", "Count", 12);
        store.WriteProfileBinary("Settings", "Frame", {0, 1, 2, 0xFF});
    }
    seeds.push_back(fuzz::Tagged(1, fuzz::FileBytes(path)));
    return seeds;
}
