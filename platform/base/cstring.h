#pragma once
// The framework's string: UTF-8 inside. Lengths and indices count bytes, as the stored
// 8-bit forms do; archives convert to Windows-1252 or UTF-16LE at the boundary.
#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(char c, int repeat = 1) : m_s(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, c) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return m_s.at(static_cast<std::size_t>(i)); }
    void SetAt(int i, char c) { m_s.at(static_cast<std::size_t>(i)) = c; }
    char operator[](int i) const { return GetAt(i); }

    const char* c_str() const { return m_s.c_str(); }
    operator const char*() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    operator std::string_view() const { return m_s; }

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator+=(const CString& o) { m_s += o.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s.push_back(c); return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char c) { return CString(a.m_s + c); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }

    int Compare(const char* s) const;
    // Case-insensitive for ASCII letters, as the file-name and key comparisons need.
    int CompareNoCase(const char* s) const;

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;

    int Find(char c, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(const char* from, const char* to);
    int Replace(char from, char to);
    int Remove(char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(const char* set);
    CString& TrimRight(const char* set);

    // printf-style formatting, always in the C locale (a German desktop still writes "1.5").
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    // Loads a string-table entry; FALSE when the id has no entry.
    BOOL LoadString(UINT id);

private:
    std::string m_s;
};

// printf into a std::string in the C locale, whatever the process locale is.
std::string FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* fmt, va_list args);

// Replaces "%1".."%9" in a template by the arguments, as the framework's message formatting does.
CString FormatPlaceholders(const CString& templ, std::initializer_list<CString> args);
