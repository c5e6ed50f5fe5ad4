/*
 * Keeps all settings in a map of sections, read from the file once at construction. Getters look
 * only in that map. The integer and binary writers turn their value into text and go through
 * WriteProfileString, which changes the map and then has Save rewrite the whole file. The file
 * holds a [section] line followed by key=value lines, and Escape and Unescape keep names and
 * values from being mistaken for that structure.
 */
#include "platform/base/registrystore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/cstring.h"
#include "platform/base/safesavefile.h"

namespace {

constexpr std::size_t kMaxStoreBytes = 16 * 1024 * 1024;

// Line breaks, '=' and '[' are the characters Load splits or recognises lines by, so none may
// appear raw in a name or value. Key "a=b" with value "c" is written as a\eb=c.
std::string Escape(std::string_view s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=': out += "\\e"; break;
        case '[': out += "\\b"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
            continue;
        }
        switch (s[++i]) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 'e': out.push_back('='); break;
        case 'b': out.push_back('['); break;
        // Covers the doubled backslash; an unknown escape gives the character after the backslash.
        default: out.push_back(s[i]); break;
        }
    }
    return out;
}

} // namespace

CRegistryStore::CRegistryStore(std::string path) : m_path(std::move(path)) { Load(); }

std::string CRegistryStore::DefaultPath(const char* company, const char* application)
{
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return (base / company / (std::string(application) + ".settings")).string();
}

void CRegistryStore::Load()
{
    // Only a plain file: opening a pipe put in its place would wait for a writer for ever.
    std::error_code ec;
    // A missing file is no error: the store just starts empty.
    if (!std::filesystem::is_regular_file(m_path, ec))
        return;
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    std::string line, section;
    std::size_t total = 0;
    while (std::getline(in, line)) {
        // The 1 stands for the newline that getline removes.
        total += line.size() + 1;
        if (total > kMaxStoreBytes)
            break;
        if (line.empty())
            continue;
        // An entry line cannot start with a raw '[', because Escape writes it as \b, so this test
        // finds only section headers.
        if (line.front() == '[' && line.back() == ']') {
            section = Unescape(line.substr(1, line.size() - 2));
            continue;
        }
        // Split first, unescape afterwards: the first raw '=' is the separator, while one inside
        // the key is still \e here. Entries before any header go into the section with the empty
        // name.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            m_values[section][Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
}

bool CRegistryStore::Save() const
{
    // An error here is not checked, because a folder that could not be made shows up when Open
    // fails.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    std::ostringstream out;
    for (const auto& [section, entries] : m_values) {
        out << '[' << Escape(section) << "]\n";
        for (const auto& [k, v] : entries)
            out << Escape(k) << '=' << Escape(v) << '\n';
    }
    const std::string text = out.str();
    try {
        // The old file stays in place until Commit renames the new one over it; on an earlier
        // failure the destructor removes the temporary.
        CSafeSaveFile f;
        if (!f.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite))
            return false;
        f.Write(text.data(), static_cast<UINT>(text.size()));
        f.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

CString CRegistryStore::GetProfileString(const char* section, const char* entry, const char* defaultValue) const
{
    const auto s = m_values.find(section ? section : "");
    if (s != m_values.end()) {
        const auto e = s->second.find(entry ? entry : "");
        if (e != s->second.end())
            return CString(e->second);
    }
    return CString(defaultValue);
}

int CRegistryStore::GetProfileInt(const char* section, const char* entry, int defaultValue) const
{
    const CString v = GetProfileString(section, entry, nullptr);
    if (v.IsEmpty())
        return defaultValue;
    try {
        // stoi throws on text without a leading number and on one out of range, and both give the
        // default. Text after the digits is ignored: "12px" gives 12.
        return std::stoi(v.str());
    } catch (...) {
        return defaultValue;
    }
}

std::vector<BYTE> CRegistryStore::GetProfileBinary(const char* section, const char* entry) const
{
    const CString v = GetProfileString(section, entry, "");
    std::vector<BYTE> out;
    const std::string& s = v.str();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Two digits make a byte: "0aff" gives 0x0a, 0xff. One bad digit voids the whole value, so the
    // caller sees the same empty result as for a missing entry.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return out;
}

BOOL CRegistryStore::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (!entry)
        return DeleteValue(section, nullptr);
    if (!value) {
        return DeleteValue(section, entry);
    }
    // The map changes before the save, so FALSE here means the file was not written; the new value
    // still stays in memory and goes out with the next save that succeeds.
    m_values[section ? section : ""][entry] = value;
    return Save() ? TRUE : FALSE;
}

BOOL CRegistryStore::WriteProfileInt(const char* section, const char* entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value).c_str());
}

BOOL CRegistryStore::WriteProfileBinary(const char* section, const char* entry, const std::vector<BYTE>& value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (BYTE b : value) {
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 15]);
    }
    // An empty vector is stored as an empty string and does not delete the entry.
    return WriteProfileString(section, entry, s.c_str());
}

BOOL CRegistryStore::DeleteValue(const char* section, const char* entry)
{
    const auto s = m_values.find(section ? section : "");
    // FALSE means either that there was nothing to remove or that the save failed.
    // WriteProfileString with a null value passes this on, so clearing an absent entry also
    // returns FALSE.
    if (s == m_values.end())
        return FALSE;
    if (!entry)
        m_values.erase(s);
    else if (!s->second.erase(entry))
        return FALSE;
    return Save() ? TRUE : FALSE;
}
