#pragma once
// The line reader shared by the dialog-template and menu resource files: each line is words
// and double-quoted texts (with \" \\ \t \n escapes); '#' starts a comment outside quotes.
// Hostile input is refused, never trusted: lines, tokens and counts are bounded.
#include <string>
#include <string_view>
#include <vector>

namespace resource_text {

inline constexpr std::size_t kMaxLineLength = 4096;
inline constexpr std::size_t kMaxLines = 20000;
inline constexpr std::size_t kMaxTokensPerLine = 64;

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Token> tokens;
};

// FALSE with a message naming the line when the data is malformed.
bool Tokenize(std::string_view data, std::vector<Line>& lines, std::string& error);

// A whole decimal number in [min, max]; FALSE otherwise.
bool ParseInt(const std::string& text, long min, long max, long& value);

} // namespace resource_text
