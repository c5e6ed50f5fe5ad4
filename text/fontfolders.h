#pragma once
// The two folders of the program's own fonts (the user's and the shared one), what a display
// name of the font lists stands for, and the file operations of font management. Every operation answers a
// message id (0 for success) and shows nothing: the dialogs decide how to say it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

namespace fontfolders {

struct Folders {
    std::string user;
    std::string shared;
    // Folders named alike in any letter case are one folder: nothing is shared then.
    bool Same() const;
};

// The folders the text environment names.
Folders Current();

CString SharedMark();
CString MissingMark();
bool HasSharedMark(const CString& display);
bool HasMissingMark(const CString& display);
// A name that stays inside its folder: no separators, no "..", no control characters.
bool IsBareName(const std::string& name);

// The file a display name stands for and whether it lies in the shared folder; false for a
// missing font, a name that is no bare name, or a font that is not there.
bool Resolve(const Folders& folders, const CString& display, std::filesystem::path* file, bool* shared);

// Rename the font to newName in its own folder; refused when newName is taken in either folder.
int RenameFont(const Folders& folders, const CString& display, const CString& newName);
int DeleteFont(const Folders& folders, const CString& display);
// Move the font into the shared folder (toShared) or the user folder.
int ShareFont(const Folders& folders, const CString& display, bool toShared);
// Where Save As Font writes name.osf, and whether a file is there already; a message id when
// the target cannot be used.
int CheckSaveTarget(const Folders& folders, const CString& name, bool share, std::filesystem::path* target,
                    bool* exists);

} // namespace fontfolders
