#pragma once
// The board document types made known to the desktop for the current user, the freedesktop way:
// a shared-mime-info package for each type, one desktop entry that opens them all with the
// program, and the program's icon, all under the user's data folder. Nothing system-wide.
#include <string>
#include <string_view>
#include <vector>

struct DesktopFileType {
    std::string typeId;        // the document string's file-type id ("TracoraFileType")
    std::string description;   // its file-type name ("Tracora File Type")
    std::string extension;     // with the dot (".osb")
};

// The type that a seven-field document string names; an empty type id when the string lacks
// the extension or the type id.
DesktopFileType DesktopFileTypeFromDocString(std::string_view docString);

// "application/x-" followed by the type id in lower case.
std::string DesktopMimeType(const DesktopFileType& type);

struct DesktopRegistration {
    std::string dataHome;      // $XDG_DATA_HOME or ~/.local/share
    std::string program;       // the program file that opens the types
    std::string applicationName;
    std::string iconSvg;       // the program's icon picture
};

// Writes what differs from what is there, for the types to add, and takes away the packages of
// the types to remove. When something changed, the desktop's caches of the data folder are
// brought up to date (update-mime-database, update-desktop-database, when installed). Returns
// whether something changed; a folder that cannot be written is skipped without a message.
bool RegisterDesktopFileTypes(const DesktopRegistration& where, const std::vector<DesktopFileType>& add,
                              const std::vector<DesktopFileType>& remove);

// The texts written, for the tests.
std::string DesktopMimePackage(const DesktopFileType& type);
std::string DesktopEntry(const DesktopRegistration& where, const std::vector<DesktopFileType>& types);
// A desktop-entry Exec argument: quoted, with the characters the format reserves escaped.
std::string DesktopExecArgument(const std::string& argument);
