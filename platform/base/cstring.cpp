/*
 * Implements the framework string and its printf-style formatters over one std::string. Searches
 * answer a byte index or -1, the extracting methods build new strings, and the editing methods
 * change the bytes in place, answering the string itself for chaining or else a count or length.
 * FormatC, Format and FormatV all end in FormatCV, which keeps the calling thread in the C locale
 * while vsnprintf works.
 */
#include "platform/base/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

#include "platform/base/stringtable.h"

namespace {

locale_t CLocale()
{
    // Created on the first call and kept for the life of the process, so the guards share one
    // locale object.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the guard.
class CLocaleScope {
public:
    // uselocale answers the locale the thread had before; the destructor puts that one back, so
    // guards may nest.
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::string FormatCV(const char* fmt, va_list args)
{
    CLocaleScope scope;
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // a second pass.
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminator: 255 characters fit the 256-byte buffer, while 256 need a second
    // pass into 257 bytes, whose last byte is then cut off.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string FormatC(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatCV(fmt, args);
    va_end(args);
    return s;
}

void CString::FormatV(const char* fmt, va_list args) { m_s = FormatCV(fmt, args); }

// The result is complete before m_s is assigned, so the string may be its own argument, as in
// s.Format("%s!", s.c_str()).
void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    m_s = FormatCV(fmt, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    return LoadResourceString(id, *this);
}

// Comparison ends at the first zero byte on either side, unlike operator== between two CStrings,
// which compares the whole stored length.
int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const
{
    return strcasecmp(m_s.c_str(), s ? s : "");
}

CString CString::Left(int n) const
{
    if (n <= 0)
        return {};
    return CString(m_s.substr(0, static_cast<std::size_t>(n)));
}

CString CString::Right(int n) const
{
    if (n <= 0)
        return {};
    const std::size_t len = m_s.size();
    const std::size_t k = std::min<std::size_t>(len, static_cast<std::size_t>(n));
    return CString(m_s.substr(len - k));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const
{
    // Raising a negative first to 0 leaves n as it is: Mid(-2, 3) gives the first three bytes.
    first = std::max(first, 0);
    if (n <= 0 || static_cast<std::size_t>(first) >= m_s.size())
        return {};
    return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
}

int CString::Find(char c, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= m_s.size())
        return -1;
    const auto p = m_s.find(c, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* s, int start) const
{
    // Unlike the character search, a start equal to the length is allowed here; an empty s is then
    // found at the end.
    if (!s || start < 0 || static_cast<std::size_t>(start) > m_s.size())
        return -1;
    const auto p = m_s.find(s, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const
{
    const auto p = m_s.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    const auto p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper()
{
    for (char& c : m_s) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and must stay as they are, so
        // only ASCII letters change.
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s) {
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(const char* from, const char* to)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (!from || !*from)
        return 0;
    // Copies, because from or to may point into m_s, whose buffer the replacements change.
    const std::string f(from), t(to ? to : "");
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_s.find(f, pos)) != std::string::npos) {
        m_s.replace(pos, f.size(), t);
        // Steps over the inserted text so that it is not searched again: replacing "a" by "aa" in
        // "aba" gives "aabaa" and a count of 2.
        pos += t.size();
        ++count;
    }
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_s) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char c)
{
    const auto old = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(old - m_s.size());
}

int CString::Insert(int index, const char* s)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(static_cast<std::size_t>(index), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index >= 0 && count > 0 && static_cast<std::size_t>(index) < m_s.size())
        m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_s.size() && IsBlank(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_s.empty() && IsBlank(m_s.back()))
        m_s.pop_back();
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    const auto p = m_s.find_first_not_of(set ? set : "");
    m_s.erase(0, p == std::string::npos ? m_s.size() : p);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    // With a null or empty set the last byte already counts as outside the set, so nothing is
    // removed; npos means that every byte is in the set.
    const auto p = m_s.find_last_not_of(set ? set : "");
    m_s.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

CString FormatPlaceholders(const CString& templ, std::initializer_list<CString> args)
{
    const std::vector<CString> a(args);
    const std::string& t = templ.str();
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(t[i + 1] - '1');
            // A placeholder without an argument stays in the text as written. One digit is read,
            // so "%10" becomes the first argument followed by "0", and inserted arguments are not
            // scanned for placeholders.
            if (k < a.size()) {
                out += a[k].str();
                ++i;
                continue;
            }
        }
        out.push_back(t[i]);
    }
    return CString(std::move(out));
}
