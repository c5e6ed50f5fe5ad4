/*
 * Turns the embedded string table into a map from id to text and hands out its entries, changed to
 * US wording on request. The first lookup parses the whole resource through ParseStringTable;
 * later ones read the finished map, which never changes, so a pointer from FindStringResource
 * stays valid until the program ends. US wording is applied to a copy at each load, so switching
 * the option affects only texts loaded afterwards.
 */
#include "platform/base/stringtable.h"

#include <charconv>
#include <unordered_map>

#include "platform/base/resourcedata.h"

namespace {

constexpr const char* kStringTableResource = "strings.txt";

std::string Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is. An unknown
        // escape keeps both characters, so \q comes out as \q.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            switch (n) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case '\\': out.push_back('\\'); break;
            default: out.push_back('\\'); out.push_back(n); break;
            }
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

const std::unordered_map<UINT, std::string>& Table()
{
    static const std::unordered_map<UINT, std::string> table = [] {
        std::unordered_map<UINT, std::string> t;
        ParseStringTable(FindResourceData(kStringTableResource),
                         [](void* ctx, UINT id, std::string text) {
                             // emplace leaves an existing entry alone, so of two lines with the
                             // same id the first one counts.
                             static_cast<std::unordered_map<UINT, std::string>*>(ctx)->emplace(id, std::move(text));
                         },
                         &t);
        return t;
    }();
    return table;
}

bool g_usEnglish = false;

} // namespace

void ParseStringTable(std::string_view data, void (*sink)(void*, UINT, std::string), void* ctx)
{
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        UINT id = 0;
        // The number must fill the whole field before the tab: "12" is taken, while "12a", " 12"
        // and a value too large for UINT drop the line. Only the first tab separates, so later
        // tabs belong to the text.
        const auto [p, ec] = std::from_chars(line.data(), line.data() + tab, id);
        if (ec != std::errc() || p != line.data() + tab)
            continue;
        sink(ctx, id, Unescape(line.substr(tab + 1)));
    }
}

const std::string* FindStringResource(UINT id)
{
    const auto& t = Table();
    const auto it = t.find(id);
    return it == t.end() ? nullptr : &it->second;
}

void SetUSEnglishTexts(bool on) { g_usEnglish = on; }
bool USEnglishTexts() { return g_usEnglish; }

CString ToUSEnglish(const CString& text)
{
    CString s = text;
    s.Replace("colour", "color");
    s.Replace("Colour", "Color");
    s.Replace("centre", "center");
    s.Replace("Centre", "Center");
    s.Replace("CM Lock", "Grid Lock");
    s.Replace("MM Lock", "Step Lock");
    return s;
}

BOOL LoadResourceString(UINT id, CString& text)
{
    const std::string* s = FindStringResource(id);
    if (!s) {
        text.Empty();
        return FALSE;
    }
    text = g_usEnglish ? ToUSEnglish(CString(*s)) : CString(*s);
    return TRUE;
}

CString LoadStringOrMissing(UINT id)
{
    CString s;
    if (!LoadResourceString(id, s))
        s = kMissingStringText;
    return s;
}
