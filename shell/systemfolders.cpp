#include "shell/systemfolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs is a handful of short lines; anything longer is not read further.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
constexpr std::string_view kHomeVariable = "$HOME";
constexpr std::string_view kDocumentsKey = "XDG_DOCUMENTS_DIR";
constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
// The ini rule of a Windows program file cuts six characters from its name ("tracora32.exe"
// gives "tracora.ini"); earlier versions applied it to this program's file as if it ended so.
constexpr std::string_view kProgramExtension = ".exe";
constexpr std::size_t kIniRuleCut = 6;
constexpr std::string_view kIniExtension = ".ini";

std::string WindowsIniFile(const std::string& programFileWithExtension)
{
    std::string name = programFileWithExtension;
    name.resize(name.size() > kIniRuleCut ? name.size() - kIniRuleCut : 0);
    return name + std::string(kIniExtension);
}

bool EndsWithProgramExtension(const std::string& path)
{
    if (path.size() < kProgramExtension.size())
        return false;
    for (std::size_t i = 0; i < kProgramExtension.size(); ++i) {
        const char c = path[path.size() - kProgramExtension.size() + i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kProgramExtension[i])
            return false;
    }
    return true;
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string Environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string_view Trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The value of one "KEY="value"" line, with $HOME expanded; empty when malformed.
std::string UserDirValue(std::string_view value, const std::string& home)
{
    value = Trim(value);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return {};
    value = value.substr(1, value.size() - 2);
    if (value.find('"') != std::string_view::npos)
        return {};
    if (value.starts_with(kHomeVariable)) {
        if (home.empty())
            return {};
        std::string_view rest = value.substr(kHomeVariable.size());
        if (!rest.empty() && rest.front() != '/')
            return {};
        return home + std::string(rest);
    }
    if (value.empty() || value.front() != '/')
        return {};
    return std::string(value);
}

// Only a plain file is read: opening a named pipe put in its place would wait for a writer
// for good, and the start with it. The open itself does not wait (no blocking), and what it
// opened is looked at before anything is read.
std::string ReadSmallFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.assign(kMaxUserDirsBytes, '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return text;
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

} // namespace

CSystemFolders ParseUserDirs(std::string_view text, const std::string& home)
{
    CSystemFolders folders;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, eq));
        std::string* target = key == kDocumentsKey ? &folders.Documents
                              : key == kPicturesKey ? &folders.Pictures
                                                    : nullptr;
        // The file is shell syntax, so a later assignment wins; malformed ones are skipped.
        if (target) {
            std::string value = UserDirValue(line.substr(eq + 1), home);
            if (!value.empty())
                *target = std::move(value);
        }
    }
    return folders;
}

CSystemFolders CSystemFolders::FromEnvironment()
{
    const std::string home = Environment("HOME");
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty())
        config = home + "/.config";

    CSystemFolders folders;
    if (!config.empty())
        folders = ParseUserDirs(ReadSmallFile(fs::path(config) / "user-dirs.dirs"), home);
    // Without a configured folder the conventional one stands in, but only when it exists,
    // so that a missing folder falls back as the keyword rules say.
    if (folders.Documents.empty() && IsFolder(home + "/Documents"))
        folders.Documents = home + "/Documents";
    if (folders.Pictures.empty() && IsFolder(home + "/Pictures"))
        folders.Pictures = home + "/Pictures";

    if (IsFolder(home))
        folders.Home = home;
    folders.ApplicationData = Environment("XDG_DATA_HOME");
    if (folders.ApplicationData.empty() && !home.empty())
        folders.ApplicationData = home + "/.local/share";
    return folders;
}

std::string RunningProgramFile()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string ProgramIniFile(const std::string& programFile)
{
    if (programFile.empty())
        return {};
    if (EndsWithProgramExtension(programFile))
        return WindowsIniFile(programFile);
    const std::string own = programFile + std::string(kIniExtension);
    if (IsFile(own))
        return own;
    // Settings kept under the name earlier versions gave the file are read until the file is
    // renamed.
    const std::string earlier = WindowsIniFile(programFile + std::string(kProgramExtension));
    return IsFile(earlier) ? earlier : own;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
