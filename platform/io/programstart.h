#pragma once
// Programs the user configures by a command line (a machine's operation panel): the line split
// into its program and arguments, and the program started apart from this one.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

struct CCommandLine {
    std::string program;
    std::vector<std::string> arguments;
};

// A quoted first word is the program, blanks and all; an unquoted one ends at the first blank.
// Nothing else is tried: no shorter or longer piece of the line is ever taken for the program.
// The rest are the arguments (SplitArguments).
CCommandLine SplitCommandLine(std::string_view line);

// Arguments separated by blanks or tabs; double quotes keep blanks inside an argument and are
// themselves left out ("" is an empty argument).
std::vector<std::string> SplitArguments(std::string_view text);

// Starts the program as LaunchProgram does (never through a shell), and waits for its end
// apart from the caller, so that it leaves no defunct process behind when it ends. Returns the
// process id, or -1 with errno set (ENOENT for a missing program).
pid_t LaunchAndReap(const std::string& program, const std::vector<std::string>& arguments);
