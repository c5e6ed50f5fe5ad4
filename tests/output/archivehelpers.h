/*
 * Turns an output record into bytes in memory and back, so that a test can compare or inspect the
 * stored form. Store chooses the form through the global application settings and leaves that
 * choice set, so the fixtures that call it hold a SettingsGuard, whose destructor puts both
 * settings back to 2. Load sets neither of them and reads under whatever is in force.
 */
#pragma once
// Store and load helpers for the output records, with bytes written as spaced hex.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

inline std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    std::string digits;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    // An odd last digit is dropped: "0a 1" gives the single byte 10.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline std::vector<std::uint8_t> Store(CKVObject& object, int saveSetting)
{
    AppSettings().m_saveAsVersion = static_cast<WORD>(saveSetting);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        // The archive must be closed before Data() is read, since it may still hold bytes in its
        // buffer.
        ar.Close();
    }
    return file.Data();
}

inline void Load(CKVObject& object, const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    object.SerializeEx(ar, 0, &flag);
}

// Puts the application's save setting and list form back after each test.
struct SettingsGuard {
    ~SettingsGuard()
    {
        AppSettings().m_saveAsVersion = 2;
        AppSettings().m_loadFormatLevel = 2;
    }
};
