// The user's folder file (user-dirs.dirs), which names the documents and pictures folders.
#include "shell/systemfolders.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    ParseUserDirs(fuzz::Text(data), "/home/user");
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "shell", ".dirs");
    return seeds;
}
