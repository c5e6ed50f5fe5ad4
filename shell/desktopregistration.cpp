/*
 * Makes document types known to a freedesktop desktop by writing small text files under one data
 * folder. DesktopFileTypeFromDocString cuts a type out of a document string; DesktopMimeType,
 * DesktopMimePackage and DesktopEntry turn types into text. RegisterDesktopFileTypes removes old
 * packages, writes the new ones, then the icon and the entry, and last runs the cache tools for
 * what changed. An empty type id from the first is how the last knows to skip a type.
 */
#include "shell/desktopregistration.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/io/partnerlink.h"

namespace fs = std::filesystem;

namespace {

// The names the program's files take in the user's data folder.
constexpr const char* kEntryName = "ostrela.desktop";
constexpr const char* kIconName = "ostrela";
constexpr const char* kPackagePrefix = "ostrela-";
// Fields of a document string: 0 window title, 1 new-document name, 2 document name,
// 3 filter name, 4 extension, 5 file-type id, 6 file-type name.
constexpr std::size_t kFieldExtension = 4;
constexpr std::size_t kFieldTypeId = 5;
constexpr std::size_t kFieldTypeName = 6;

std::string Lower(std::string text)
{
    // The value passed to tolower must not be negative, so each byte is taken as unsigned char
    // first.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string XmlEscaped(const std::string& text)
{
    // Each source character is looked at once, so the ampersand of an inserted entity is not
    // escaped a second time.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Only letters, digits, dots, dashes and underscores reach a file or type name.
bool IsPlainName(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_';
    });
}

fs::path PackageFile(const fs::path& dataHome, const DesktopFileType& type)
{
    // Writing and removing both take the path from here, so they meet at the same file:
    // TracoraFileType gives ostrela-tracorafiletype.xml. Ids that differ only in case share one
    // package.
    return dataHome / "mime" / "packages" / (std::string(kPackagePrefix) + Lower(type.typeId) + ".xml");
}

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Writes the text unless the file already holds it; through a temporary file beside it, so that
// a desktop reading the folder never sees half a file. TRUE when the file changed.
bool WriteIfDifferent(const fs::path& file, const std::string& text, bool& failed)
{
    std::error_code ec;
    if (fs::exists(file, ec) && ReadAll(file) == text)
        return false;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".new";
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            failed = true;
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        failed = true;
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// The tool's file in PATH, or an empty path.
fs::path FindTool(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // By convention an empty PATH entry means the current folder; it is not searched here.
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Runs a cache tool on a folder and waits for it; a missing tool is no error.
void RunTool(const char* name, const fs::path& folder)
{
    const fs::path tool = FindTool(name);
    if (tool.empty())
        return;
    const pid_t pid = LaunchProgram(tool.string(), {folder.string()});
    if (pid <= 0)
        return;
    int status = 0;
    // A signal can break off the wait with EINTR; waiting again collects the child, which would
    // otherwise remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

DesktopFileType DesktopFileTypeFromDocString(std::string_view docString)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : docString) {
        if (c == '\n') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no newline behind it, so six newlines give seven fields, and the type
    // name would be lost without this push.
    fields.push_back(field);
    DesktopFileType type;
    if (fields.size() <= kFieldTypeName)
        return type;
    const std::string& extension = fields[kFieldExtension];
    const std::string& typeId = fields[kFieldTypeId];
    // A lone dot is refused, and so is a slash in either name, as the id becomes part of a file
    // name. The returned type is still empty at this point.
    if (extension.size() < 2 || extension[0] != '.' || !IsPlainName(extension) || !IsPlainName(typeId))
        return type;
    type.typeId = typeId;
    type.extension = extension;
    type.description = fields[kFieldTypeName];
    return type;
}

std::string DesktopMimeType(const DesktopFileType& type) { return "application/x-" + Lower(type.typeId); }

std::string DesktopMimePackage(const DesktopFileType& type)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        << "  <mime-type type=\"" << DesktopMimeType(type) << "\">\n"
        << "    <comment>" << XmlEscaped(type.description) << "</comment>\n"
        << "    <icon name=\"" << kIconName << "\"/>\n"
        << "    <glob pattern=\"*" << Lower(type.extension) << "\"/>\n"
        << "  </mime-type>\n"
        << "</mime-info>\n";
    return out.str();
}

// Two passes, and their order matters. The argument a$b% first becomes a\$b%%, then the backslash
// is doubled and the result is "a\\$b%%". One backslash in the argument ends as four.
std::string DesktopExecArgument(const std::string& argument)
{
    // Inside the quotes the format reserves ", `, $ and \ (each takes a backslash); the key's
    // value is a string, whose own escaping then doubles every backslash.
    std::string quoted;
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';   // a lone % starts a field code
    }
    std::string out = "\"";
    for (char c : quoted) {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string DesktopEntry(const DesktopRegistration& where, const std::vector<DesktopFileType>& types)
{
    // The %f in the Exec line is added outside DesktopExecArgument, which would turn it into %%f
    // and so into plain text.
    std::ostringstream out;
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << where.applicationName << "\n"
        << "Exec=" << DesktopExecArgument(where.program) << " %f\n"
        << "Icon=" << kIconName << "\n"
        << "Terminal=false\n"
        << "NoDisplay=false\n"
        << "Categories=Graphics;Engineering;\n"
        << "MimeType=";
    for (const DesktopFileType& t : types)
        out << DesktopMimeType(t) << ';';
    out << "\n";
    return out.str();
}

bool RegisterDesktopFileTypes(const DesktopRegistration& where, const std::vector<DesktopFileType>& add,
                              const std::vector<DesktopFileType>& remove)
{
    // An empty data folder would make every path below relative to the current folder.
    if (where.dataHome.empty() || where.program.empty())
        return false;
    const fs::path home(where.dataHome);
    bool failed = false;
    bool mimeChanged = false;
    bool entryChanged = false;
    std::error_code ec;
    // Removal comes first, so a type named in both lists ends up registered.
    for (const DesktopFileType& t : remove) {
        if (t.typeId.empty())
            continue;
        // The call stands left of the || so that it runs even when the flag is already set.
        // Removing a package that is not there gives false and counts as no change.
        mimeChanged = fs::remove(PackageFile(home, t), ec) || mimeChanged;
    }
    std::vector<DesktopFileType> types;
    for (const DesktopFileType& t : add) {
        if (t.typeId.empty())
            continue;
        types.push_back(t);
        mimeChanged = WriteIfDifferent(PackageFile(home, t), DesktopMimePackage(t), failed) || mimeChanged;
    }
    if (!where.iconSvg.empty())
        entryChanged = WriteIfDifferent(home / "icons" / "hicolor" / "scalable" / "apps" / (std::string(kIconName) + ".svg"),
                                        where.iconSvg, failed);
    if (!types.empty())
        entryChanged = WriteIfDifferent(home / "applications" / kEntryName, DesktopEntry(where, types), failed) || entryChanged;
    // The tools run once each, after the files are in place, because they build their caches from
    // the folders' contents.
    if (mimeChanged)
        RunTool("update-mime-database", home / "mime");
    if (entryChanged)
        RunTool("update-desktop-database", home / "applications");
    return mimeChanged || entryChanged;
}
