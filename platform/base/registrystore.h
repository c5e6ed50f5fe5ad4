#pragma once
// The per-user settings store that stands in for the registry under the maker's key:
// sections of named string, integer and binary values, kept in one text file under the
// user's configuration folder and rewritten whole (through a temporary file) on each change.
#include <map>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

class CRegistryStore {
public:
    // The store at an explicit path (tests); the program uses ForApplication.
    explicit CRegistryStore(std::string path);
    // $XDG_CONFIG_HOME (or ~/.config)/<company>/<application>.settings
    static std::string DefaultPath(const char* company, const char* application);

    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "") const;
    int GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    std::vector<BYTE> GetProfileBinary(const char* section, const char* entry) const;
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    BOOL WriteProfileBinary(const char* section, const char* entry, const std::vector<BYTE>& value);
    // Removes an entry, or a whole section when entry is nullptr.
    BOOL DeleteValue(const char* section, const char* entry);

    const std::string& Path() const { return m_path; }

private:
    void Load();
    bool Save() const;
    std::string m_path;
    std::map<std::string, std::map<std::string, std::string>> m_values;
};
