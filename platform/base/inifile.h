#pragma once
// Ini files read with private-profile semantics: sections and keys compare without regard
// to case, values are trimmed, a value in matching quotes loses them, and a missing file,
// section or key gives the caller's default. The program never writes ini files.
#include <map>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

class CIniFile {
public:
    CIniFile() = default;
    // Reads the file; a missing or unreadable file is an empty ini file.
    explicit CIniFile(const char* path);
    void Parse(std::string_view text);

    bool HasKey(const char* section, const char* key) const;
    CString GetString(const char* section, const char* key, const char* defaultValue) const;
    // The leading decimal integer of the value, as GetPrivateProfileInt reads it; the default
    // only when the key is missing.
    int GetInt(const char* section, const char* key, int defaultValue) const;
    // The key names of a section as the file spells them, in file order, each once.
    std::vector<CString> GetKeyNames(const char* section) const;

private:
    static std::string Fold(std::string_view s);
    std::map<std::string, std::map<std::string, std::string>> m_sections;
    std::map<std::string, std::vector<std::string>> m_keyOrder;
};

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, CString& out,
                              const char* path);
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);
