#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/fuzz/fuzztarget.h"

// Most targets have nothing to make ahead.
__attribute__((weak)) void FuzzWarmUp() {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* folder = std::getenv("OSTRELA_FUZZ_SEEDS");
    if (!folder || !*folder) {
        // The entropic schedule counts every feature of every run against the rarest ones, which
        // for a reader that runs through much of the program per input (the drawing file) took
        // half of each run and left a third of the runs. The flag goes first, so that one given
        // on the command line still wins.
        static std::vector<char*> args;
        static char entropic[] = "-entropic=0";
        args.assign(*argv, *argv + *argc);
        args.insert(args.begin() + (args.empty() ? 0 : 1), entropic);
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
        // A run that leaves more allocated than it freed is run again and then the whole heap is
        // scanned for leaks, which takes a third of a second sanitized.
        CScriptedAnswerer quiet;
        FuzzWarmUp();
        return 0;
    }
    std::filesystem::create_directories(folder);
    // Making the seeds opens drawings and fills whose boxes say nothing the run needs.
    CScriptedAnswerer quiet;
    int n = 0;
    for (const FuzzBytes& seed : FuzzSeeds()) {
        const auto path = std::filesystem::path(folder) / ("seed-" + std::to_string(n++));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    std::printf("%d seeds written to %s\n", n, folder);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every box a reader shows is answered at once and kept from the output.
    static CScriptedAnswerer quiet;
    quiet.Clear();
    FuzzOne(FuzzBytes(data, data + size));
    return 0;
}
