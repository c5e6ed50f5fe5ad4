#pragma once
// Reading numbers that the user typed or that outside data holds, in the C locale. Parsers
// never show messages: they return a value and write an error code.
#include "platform/base/cstring.h"

enum ParseError : int {
    kParseOk = 0,          // the text was read
    kParseEmpty = 1,       // the text was empty
    kParseMalformed = 2,   // malformed, a character not allowed, a unit not held, or out of range
};

// Most parts a mixed number may have (1-1/2 has three).
inline constexpr int kMaxMixedNumberParts = 16;

// A sum of parts such as 1-1/2 (1.5), 3/4 or 1-2 (3): '-' separates parts after the first
// character, a '/' divides the last two parts. Non-finite results give code 2 and 0.
double ParseMixedNumber(const CString& text, int* error);

// Writes a code through an optional pointer.
inline void SetParseError(int* error, int code)
{
    if (error)
        *error = code;
}
