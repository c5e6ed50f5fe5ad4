#pragma once
// Files a test holds its output against: written from the test itself once, with
// OSTRELA_WRITE_FIXTURES=1, and read back on every run, so that a change of any byte shows.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

// The stored bytes at path, after storing written there when fixtures are being written; none
// when the file cannot be read.
inline std::optional<std::vector<std::uint8_t>> StoredFixture(const std::filesystem::path& path,
                                                              const std::vector<std::uint8_t>& written)
{
    if (std::getenv("OSTRELA_WRITE_FIXTURES")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}
