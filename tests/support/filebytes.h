#pragma once
// The whole of a file as bytes, for tests that compare what a program or a machine received.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
