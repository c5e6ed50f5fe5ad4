#pragma once
// One libFuzzer target per reader of outside bytes. A target defines FuzzOne, which feeds the
// bytes to its reader (which must take them or refuse them with the program's own exceptions),
// and FuzzSeeds, the valid inputs its corpus starts from: records stored from the same objects
// the tests use, and the test data files. fuzzmain.cpp turns these into the fuzzer's entry
// points; with OSTRELA_FUZZ_SEEDS=<folder> set the target writes its seeds there and ends.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"

using FuzzBytes = std::vector<std::uint8_t>;

void FuzzOne(const FuzzBytes& data);
std::vector<FuzzBytes> FuzzSeeds();
// Work a target does once before the first input, so that what a process makes only once (font
// caches and the like) is not taken for a leak of the input that first needed it. Optional.
void FuzzWarmUp();

namespace fuzz {

inline FuzzBytes FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return FuzzBytes(std::istreambuf_iterator<char>(in), {});
}

// Every file under a folder of the test data.
inline void AddDataFiles(std::vector<FuzzBytes>& seeds, const std::string& folder, const std::string& ending = "")
{
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::path(OSTRELA_TEST_DATA) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (ending.empty() || (name.size() >= ending.size()
                                                           && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)))
            seeds.push_back(FileBytes(entry.path()));
    }
}

inline std::string Text(const FuzzBytes& data, std::size_t from = 0)
{
    return from >= data.size() ? std::string() : std::string(data.begin() + static_cast<std::ptrdiff_t>(from), data.end());
}

// The bytes an object's extended archive operation stores.
template <typename T>
FuzzBytes Store(T& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        ar.Close();
    }
    return file.Data();
}

// Loads the bytes into the object; a refusal by the program's own exceptions is an answer.
template <typename T>
void Load(T& object, const FuzzBytes& data)
{
    try {
        CMemFile file(data);
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
    } catch (const CException&) {
    }
}

// A selector byte in front of the record picks which reader of a family gets the rest.
inline FuzzBytes Tagged(std::uint8_t tag, FuzzBytes bytes)
{
    bytes.insert(bytes.begin(), tag);
    return bytes;
}

// A file of this process for readers that only read from a path.
inline std::string WriteScratch(const FuzzBytes& data, const char* name)
{
    static const std::filesystem::path folder = [] {
        const auto f = std::filesystem::temp_directory_path() / ("ostrela-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::filesystem::path path = folder / name;
    // A new file each time: truncating the old one makes some file systems write it out to
    // disk when it is closed, which cost more than everything the reader does with it.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path.string();
}

} // namespace fuzz
