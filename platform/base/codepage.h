#pragma once
// Conversions between the program's UTF-8 text and the byte forms kept in stored files:
// Windows-1252 for 8-bit strings and UTF-16LE for wide strings.
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five undefined bytes map to the C1 controls, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; a character the code page cannot hold becomes '?'.
// Malformed UTF-8 bytes are taken as Windows-1252 bytes, so nothing is lost on a round trip.
std::string Utf8ToCp1252(std::string_view utf8);

// UTF-16LE code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);
std::u16string Utf8ToUtf16(std::string_view utf8);

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i, or returns
// -1 (and advances one byte) for a malformed sequence.
long DecodeUtf8(std::string_view s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
