#pragma once
// Every test runs in a process of its own, beside the others: files a test writes live in a
// folder named for the test, so that parallel runs never see or remove each other's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path TestOutputFolder(const std::string& area)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::filesystem::path folder = std::filesystem::path(OSTRELA_TEST_OUTPUT) / area / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes the bytes to a file of the test's own folder of the area; the file's path.
inline std::filesystem::path SaveTestOutput(const std::string& area, const std::string& name, const std::string& bytes)
{
    const std::filesystem::path file = TestOutputFolder(area) / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}
