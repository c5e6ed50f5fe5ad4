#pragma once
// The independent readers the tests hand machine jobs to: an HP-GL converter and a G-code
// interpreter, run as separate programs whose exit code and printed text the tests check.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

inline bool HaveProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a shell command; what it printed on both streams, and its exit code in rc (-1 when it
// could not run or did not exit).
inline std::string RunTool(const std::string& command, int& rc)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        rc = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The G-code interpreter on a job, with a tool table when one is given. It rewrites a tool file
// in its home folder on every run, so each job's folder is its home: tests running side by side
// never share that file.
inline std::string Rs274Command(const std::filesystem::path& job, const std::filesystem::path& toolTable = {})
{
    std::string command = "HOME='" + job.parent_path().string() + "' rs274";
    if (!toolTable.empty())
        command += " -t '" + toolTable.string() + "'";
    return command + " -g '" + job.string() + "'";
}

// The HP-GL converter drawing a job into a PNG beside it. It keeps file names in short buffers,
// so it runs in the job's folder on bare names.
inline std::string Hp2xxCommand(const std::filesystem::path& job, const std::string& pngName)
{
    return "cd '" + job.parent_path().string() + "' && hp2xx -m png -f '" + pngName + "' '" +
           job.filename().string() + "'";
}
