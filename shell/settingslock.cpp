#include "shell/settingslock.h"

#include <sodium.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/inifile.h"

namespace {

BOOL SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready ? TRUE : FALSE;
}

// The argon2 forms that crypto_pwhash_str writes.
constexpr const char* kHashPrefixes[] = {"$argon2id$", "$argon2i$"};

// A hash names the cost of checking it. The lock writes the interactive cost; anything dearer
// than the moderate cost is refused unchecked, or an edited ini file could make the check take
// minutes and gigabytes.
constexpr unsigned long long kMaxHashMemoryKiB = crypto_pwhash_MEMLIMIT_MODERATE / 1024;
constexpr unsigned long long kMaxHashPasses = crypto_pwhash_OPSLIMIT_MODERATE;
constexpr unsigned kMaxHashLanes = 1;

bool HashCostIsBounded(const CString& value)
{
    const char* parameters = std::strstr(value.c_str(), "$m=");
    unsigned long long memory = 0;
    unsigned long long passes = 0;
    unsigned lanes = 0;
    if (parameters == nullptr || std::sscanf(parameters, "$m=%llu,t=%llu,p=%u", &memory, &passes, &lanes) != 3)
        return false;
    return memory <= kMaxHashMemoryKiB && passes <= kMaxHashPasses && lanes <= kMaxHashLanes;
}

// Copies at most the edit's length into a zeroed fixed buffer, in upper case because clear-text
// passwords have always ignored case, so that the comparison takes the same time whatever the
// two lengths are; the lengths join the comparison as one more byte each.
std::array<unsigned char, kLockValueBuffer + 1> FixedForm(const CString& text)
{
    std::array<unsigned char, kLockValueBuffer + 1> out{};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), kLockValueBuffer);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        out[i] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    }
    out[kLockValueBuffer] = static_cast<unsigned char>(n);
    return out;
}

} // namespace

CString ReadSettingsLock(const std::string& iniPath, const char* key, const char* defaultValue)
{
    CString value;
    GetPrivateProfileString(kPasswordSection, key, defaultValue, value, iniPath.c_str());
    if (IsSettingsPasswordHash(value))
        return value;
    if (value.GetLength() > kLockClearTextLength)
        value = value.Left(kLockClearTextLength);
    return value;
}

BOOL IsSettingsPasswordHash(const CString& value)
{
    for (const char* prefix : kHashPrefixes)
        if (std::strncmp(value.c_str(), prefix, std::strlen(prefix)) == 0)
            return static_cast<std::size_t>(value.GetLength()) < crypto_pwhash_STRBYTES ? TRUE : FALSE;
    return FALSE;
}

BOOL VerifySettingsPassword(const CString& lockValue, const CString& typed)
{
    if (IsSettingsPasswordHash(lockValue)) {
        if (!SodiumReady() || !HashCostIsBounded(lockValue))
            return FALSE;
        return crypto_pwhash_str_verify(lockValue.c_str(), typed.c_str(),
                                        static_cast<unsigned long long>(typed.GetLength())) == 0
                   ? TRUE
                   : FALSE;
    }
    // The edit holds up to 20 characters while a clear-text value holds 19: an entry of 20
    // can never match, as with the original buffer.
    auto expected = FixedForm(lockValue);
    auto entry = FixedForm(typed);
    const int same = sodium_memcmp(expected.data(), entry.data(), expected.size()) == 0;
    sodium_memzero(entry.data(), entry.size());
    sodium_memzero(expected.data(), expected.size());
    return same ? TRUE : FALSE;
}

CString HashSettingsPassword(const CString& password, PasswordHashCost cost)
{
    const bool least = cost == PasswordHashCost::Least;
    const unsigned long long ops = least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (!SodiumReady())
        return CString();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.c_str(), static_cast<unsigned long long>(password.GetLength()),
                          ops, mem) != 0)
        return CString();
    return CString(out.data());
}
