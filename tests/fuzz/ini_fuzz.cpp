// Ini files: the program's own, the partner programs' and the machine catalogue's.
#include "platform/base/inifile.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    CIniFile ini;
    ini.Parse(fuzz::Text(data));
    // Look-ups by names the input itself may hold, and by names it cannot.
    ini.GetString("Links", "Directory", "");
    ini.GetString("", "", "fallback");
    ini.GetInt("Options", "Value", 7);
    ini.GetKeyNames("Passwords");
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "", ".ini");
    fuzz::AddDataFiles(seeds, "", ".INI");
    return seeds;
}
