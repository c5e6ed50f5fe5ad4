/*
 * Splits a configured command line into program and arguments, and starts programs whose end is
 * awaited on a separate thread. SplitCommandLine cuts off the first word and leaves the rest to
 * SplitArguments; LaunchAndReap gets its process from LaunchProgram.
 */
#include "platform/io/programstart.h"

#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/io/partnerlink.h"

CCommandLine SplitCommandLine(std::string_view line)
{
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    line.remove_prefix(start);
    CCommandLine command;
    std::string_view rest;
    if (line.front() == '"') {
        const auto close = line.find('"', 1);
        // In "ab" c, quotes included, the closing quote is at 3, so 2 characters from position 1
        // are taken. Without a closing quote the whole rest is the program.
        command.program = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        rest = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
    } else {
        const auto blank = line.find_first_of(" \t");
        command.program = std::string(line.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank);
    }
    command.arguments = SplitArguments(rest);
    return command;
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::string current;
    // any remembers that a quote was seen, so that "" still yields an empty argument.
    bool quoted = false, any = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any || !current.empty())
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last argument has no blank after it; an unclosed quote ends here too.
    if (any || !current.empty())
        arguments.push_back(current);
    return arguments;
}

pid_t LaunchAndReap(const std::string& program, const std::vector<std::string>& arguments)
{
    const pid_t pid = LaunchProgram(program, arguments);
    if (pid <= 0)
        return pid;
    try {
        // pid is captured by value, because the detached thread may outlive this call.
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait, which is then repeated.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the program runs all the same, and is reaped with this one.
    }
    return pid;
}
