// The program's entry point: the start-up with the program's own main frame, drawing
// document and drawing view.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "app/programstart.h"
#include "shell/settingslock.h"
#include "shell/shellstringids.h"

namespace {

constexpr std::string_view kHashPasswordOption = "--hash-settings-password";

// The password comes from the argument or, without one, from the first line of the standard
// input, so that it need not stand in the shell's history.
int PrintSettingsPasswordHash(const char* argument)
{
    std::string password;
    if (argument != nullptr)
        password = argument;
    else
        std::getline(std::cin, password);
    const CString hash = HashSettingsPassword(CString(password));
    std::fill(password.begin(), password.end(), '\0');
    if (hash.IsEmpty()) {
        std::cerr << "The password could not be hashed.\n";
        return 1;
    }
    std::cout << hash.c_str() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // An administrator's tool: the hash to put into the ini file's lock value.
    if (argc >= 2 && std::string_view(argv[1]) == kHashPasswordOption)
        return PrintSettingsPasswordHash(argc >= 3 ? argv[2] : nullptr);
    return RunProgram(argc, argv);
}
