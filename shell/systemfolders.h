#pragma once
// The folders that the program's folder keywords stand for, found the freedesktop way:
// the user's documents and pictures folders from user-dirs.dirs, and the per-user data
// folder from XDG_DATA_HOME. An empty entry means the system cannot give that folder.
#include <string>
#include <string_view>

struct CSystemFolders {
    std::string Documents;
    std::string Pictures;
    std::string ApplicationData;
    // The user's home folder, where the documents and pictures keywords lead when the user has
    // neither folder.
    std::string Home;

    // The folders of the running user, read from the environment.
    static CSystemFolders FromEnvironment();
};

// The documents and pictures entries of a user-dirs.dirs text ("$HOME/..." or absolute
// paths in double quotes; the last well-formed assignment wins); other lines and malformed
// entries are ignored, and an entry the text does not give stays empty.
CSystemFolders ParseUserDirs(std::string_view text, const std::string& home);

// The running program's own file, or an empty string when the system cannot tell.
std::string RunningProgramFile();

// The program's ini file: beside the program file, named after it ("ostrela" gives
// "ostrela.ini"). A Windows program file keeps its rule, which cuts the last six characters off
// and appends ".ini" ("tracora32.exe" gives "tracora.ini"). While only the file that earlier
// versions named by that rule is there ("ostre.ini" beside "ostrela"), it is that one. Empty
// when the path is.
std::string ProgramIniFile(const std::string& programFile);

// The folder of a file path without a trailing separator.
std::string FolderOf(const std::string& path);
