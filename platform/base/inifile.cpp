/*
 * Loads an ini file into memory and answers lookups from there. The constructor gathers the text
 * and hands it to Parse, which fills a map of values for each section and, beside it, the key
 * names in file order. Names pass through Fold both when stored and when looked up, which is what
 * makes lookups ignore case. The two profile functions at the end build a CIniFile for each call,
 * so each call reads the file again.
 */
#include "platform/base/inifile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Ini files are small; a larger file is not an ini file and is read only this far.
constexpr std::size_t kMaxIniBytes = 4 * 1024 * 1024;
constexpr std::size_t kIniReadChunk = 16 * 1024;

std::string_view TrimView(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    // A non-blank character exists at this point, so this search cannot fail.
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string CIniFile::Fold(std::string_view s)
{
    std::string out(TrimView(s));
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

CIniFile::CIniFile(const char* path)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return;
    // Read as far as the file goes, up to the limit, without setting aside the limit first.
    std::string text;
    char chunk[kIniReadChunk];
    while (text.size() < kMaxIniBytes) {
        // The smaller of the two sizes keeps the total from passing the limit. After a short last
        // read the stream has failed, so the next read gets 0 bytes and ends the loop.
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, kMaxIniBytes - text.size())));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        text.append(chunk, got);
    }
    Parse(text);
}

// Keys ahead of the first header are filed under the empty section name. A section that appears
// twice is merged, and parsing again adds to what is already held.
void CIniFile::Parse(std::string_view text)
{
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = TrimView(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // The name starts at index 1, so close - 1 is its length: in "[ab]" close is 3 and two
            // characters are taken. Without a "]" the rest of the line is the name.
            section = Fold(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            m_sections[section];
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string key = Fold(line.substr(0, eq));
        std::string_view value = TrimView(line.substr(eq + 1));
        // The size check keeps a lone quote from being taken as a pair. Blanks inside the quotes
        // survive, since the trimming came before.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first occurrence of a key wins, as with private-profile reads.
        if (m_sections[section].emplace(key, std::string(value)).second)
            m_keyOrder[section].emplace_back(TrimView(line.substr(0, eq)));
    }
}

bool CIniFile::HasKey(const char* section, const char* key) const
{
    const auto s = m_sections.find(Fold(section ? section : ""));
    return s != m_sections.end() && s->second.count(Fold(key ? key : "")) != 0;
}

CString CIniFile::GetString(const char* section, const char* key, const char* defaultValue) const
{
    const auto s = m_sections.find(Fold(section ? section : ""));
    if (s != m_sections.end()) {
        const auto k = s->second.find(Fold(key ? key : ""));
        if (k != s->second.end())
            return CString(k->second);
    }
    // The default is trimmed too, just as unquoted values from the file are.
    return CString(TrimView(defaultValue ? defaultValue : ""));
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue) const
{
    // Asked first because a key that is present never gives the default: "12abc" reads as 12, and
    // "abc" or an empty value as 0.
    if (!HasKey(section, key))
        return defaultValue;
    const CString v = GetString(section, key, "");
    const std::string& s = v.str();
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Capping after each digit keeps value from overflowing however long the number is;
        // "-99999999999" therefore gives -2147483647.
        if (value > 0x7FFFFFFFLL)
            value = 0x7FFFFFFFLL;
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<CString> CIniFile::GetKeyNames(const char* section) const
{
    std::vector<CString> names;
    const auto s = m_keyOrder.find(Fold(section ? section : ""));
    if (s != m_keyOrder.end()) {
        for (const std::string& key : s->second)
            names.emplace_back(key);
    }
    return names;
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, CString& out,
                              const char* path)
{
    out = CIniFile(path).GetString(section, key, defaultValue);
    return static_cast<DWORD>(out.GetLength());
}

UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    return static_cast<UINT>(CIniFile(path).GetInt(section, key, defaultValue));
}
