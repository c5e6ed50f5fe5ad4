// The font folders and the file operations of font management.
#include "text/fontfolders.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "foundation/stringids.h"
#include "platform/base/frameworkids.h"
#include "platform/base/stringtable.h"
#include "text/fontdesignids.h"
#include "text/textconst.h"
#include "text/textenvironment.h"

namespace fs = std::filesystem;

namespace fontfolders {

namespace {

// Turns the names shown in font lists into font files in the user or shared folder, and renames,
// deletes, moves and checks those files. Rename, delete and share all go through Resolve, which
// takes the marks into account, so they act on the one file it settles on. CheckSaveTarget takes a
// bare name instead, as its file need not exist yet. Refusals come back as message ids.
constexpr const char* kFontExtension = ".osf";
constexpr UINT kMissingWord = 773;

std::string Lower(std::string s)
{
    // tolower is undefined for negative values, so bytes above 0x7F must arrive as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

CString Mark(UINT word) { return CString(" (") + LoadStringOrMissing(word) + CString(")"); }

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The strict comparison means a display name that is nothing but the mark does not count as
    // marked, so stripping a mark always leaves at least one character.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

fs::path FileIn(const std::string& folder, const std::string& name) { return fs::path(folder) / (name + kFontExtension); }

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool MoveFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // A rename can replace a file already at the target, so a taken target is refused first.
    if (!Exists(from) || fs::exists(to, ec))
        return false;
    fs::rename(from, to, ec);
    return !ec;
}

} // namespace

bool Folders::Same() const { return Lower(user) == Lower(shared); }

Folders Current()
{
    const CTextEnvironment env = TextEnvironment();
    return {env.userFontFolder, env.sharedFontFolder};
}

CString SharedMark() { return Mark(IDS_SHARED_FONT); }
CString MissingMark() { return Mark(kMissingWord); }
bool HasSharedMark(const CString& display) { return EndsWith(display.c_str(), SharedMark().c_str()); }
bool HasMissingMark(const CString& display) { return EndsWith(display.c_str(), MissingMark().c_str()); }

bool IsBareName(const std::string& name)
{
    // Two dots are refused anywhere, so "a..b" is no bare name either.
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

bool Resolve(const Folders& folders, const CString& display, fs::path* file, bool* shared)
{
    if (HasMissingMark(display))
        return false;
    std::string name = display.c_str();
    const bool marked = HasSharedMark(display);
    if (marked)
        name.resize(name.size() - std::string(SharedMark().c_str()).size());
    if (!IsBareName(name))
        return false;
    // With a font in both folders, the plain name means the user's file and the marked name the
    // shared one, so a marked name must skip this lookup.
    if (!marked && !folders.user.empty() && Exists(FileIn(folders.user, name))) {
        *file = FileIn(folders.user, name);
        *shared = false;
        return true;
    }
    // A plain name found only in the shared folder also ends here. When neither lookup succeeds,
    // file and shared keep the values they had.
    if (!folders.shared.empty() && Exists(FileIn(folders.shared, name))) {
        *file = FileIn(folders.shared, name);
        *shared = !folders.Same();
        return true;
    }
    return false;
}

int RenameFont(const Folders& folders, const CString& display, const CString& newName)
{
    const std::string name = newName.c_str();
    // A name that would leave the folder is no font name: it is refused before any file is
    // touched.
    if (!IsBareName(name))
        return IDS_FONT_NOT_RENAMED;
    // Both folders are searched before the font itself is resolved, so giving a font the name it
    // already has is refused as taken too.
    if (!folders.shared.empty() && Exists(FileIn(folders.shared, name)))
        return IDS_SHARED_FONT_EXISTS;
    if (!folders.user.empty() && Exists(FileIn(folders.user, name)))
        return IDS_UNSHARED_FONT_EXISTS;
    fs::path file;
    bool shared = false;
    if (!Resolve(folders, display, &file, &shared))
        return IDS_FONT_NOT_RENAMED;
    if (!MoveFile(file, file.parent_path() / (name + kFontExtension)))
        return IDS_FONT_NOT_RENAMED;
    return 0;
}

int DeleteFont(const Folders& folders, const CString& display)
{
    fs::path file;
    bool shared = false;
    std::error_code ec;
    // remove also answers false when there was no file to remove, so that counts as a failure.
    if (!Resolve(folders, display, &file, &shared) || !fs::remove(file, ec))
        return IDS_FILE_NOT_DELETED;
    return 0;
}

int ShareFont(const Folders& folders, const CString& display, bool toShared)
{
    fs::path file;
    bool shared = false;
    if (!Resolve(folders, display, &file, &shared))
        return toShared ? IDS_CANNOT_SHARE_FONT : IDS_CANNOT_UNSHARE_FONT;
    // A font already on the wanted side, or a single folder serving as both, is a success with
    // nothing moved.
    if (shared == toShared || folders.Same())
        return 0;
    const fs::path target = fs::path(toShared ? folders.shared : folders.user) / file.filename();
    std::error_code ec;
    if (fs::exists(target, ec))
        return toShared ? IDS_SHARED_TWIN_EXISTS : IDS_UNSHARED_TWIN_EXISTS;
    if (MoveFile(file, target))
        return 0;
    // Across file systems a rename cannot move the file: copy it, then remove the original.
    if (fs::copy_file(file, target, ec) && fs::remove(file, ec))
        return 0;
    if (toShared)
        return IDS_CANNOT_SHARE_FONT;
    return IDS_CANNOT_UNSHARE_FONT;
}

int CheckSaveTarget(const Folders& folders, const CString& name, bool share, fs::path* target, bool* exists)
{
    const std::string bare = name.c_str();
    if (!IsBareName(bare))
        return AFX_IDP_INVALID_FILENAME;
    // When both folders are the same, the wish to share is dropped and the user folder is the
    // target.
    const bool toShared = share && !folders.Same();
    const std::string& folder = toShared ? folders.shared : folders.user;
    const std::string& other = toShared ? folders.user : folders.shared;
    if (folder.empty())
        return AFX_IDP_INVALID_FILENAME;
    *target = FileIn(folder, bare);
    *exists = Exists(*target);
    // The target and exists are filled in by now. A file at the target itself is no refusal: the
    // answer can be 0 with exists true, leaving the overwrite to the caller. A font of that name
    // in the other folder does refuse.
    if (!folders.Same() && !other.empty() && Exists(FileIn(other, bare)))
        return toShared ? IDS_UNSHARED_FONT_EXISTS : IDS_SHARED_FONT_EXISTS;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return AFX_IDP_INVALID_FILENAME;
    return 0;
}

} // namespace fontfolders
