#pragma once
// The settings lock: an administrator may guard the factory reset and the menu-customisation
// restore with a password kept in the program's ini file. The stored value is a salted
// password hash; a value that is not in hash form is taken as the password itself, so that
// older ini files keep working. Typed passwords are compared in constant time and never kept.
#include <string>

#include "platform/base/cstring.h"

inline constexpr char kPasswordSection[] = "Passwords";
inline constexpr char kLockRestoreFactoryDefaults[] = "RestoreFactoryDefaults";
inline constexpr char kLockRestoreMenuCustom[] = "RestoreMenuCustom";

// A clear-text value is read into a buffer of this many characters, the last for the end
// mark: the first 19 characters of a longer value are the password.
inline constexpr int kLockValueBuffer = 20;
inline constexpr int kLockClearTextLength = kLockValueBuffer - 1;
// The password edit takes at most this many characters.
inline constexpr int kPasswordEditLimit = 20;

// The lock value of a key in the ini file, the default when the key is missing. A hash is
// kept whole; a clear-text value is cut to its first 19 characters.
CString ReadSettingsLock(const std::string& iniPath, const char* key, const char* defaultValue);

// TRUE when the value is a password hash this program can verify.
BOOL IsSettingsPasswordHash(const CString& value);

// TRUE when the typed text opens the lock value: a hash only with the exact text, a clear-text
// password without regard to the case of its letters.
BOOL VerifySettingsPassword(const CString& lockValue, const CString& typed);

// How much work a hash costs to make and to check. The lock hashes with the interactive cost;
// the least cost serves tests, which check the form and not the strength.
enum class PasswordHashCost { Interactive, Least };

// The hash of a password for the ini file; empty when hashing failed.
CString HashSettingsPassword(const CString& password, PasswordHashCost cost = PasswordHashCost::Interactive);
