/*
 * Turns resource text into numbered lines of tokens in one forward pass, and converts single words
 * to range-checked integers. Tokenize stops at the first bad line and reports it through Fail,
 * while ParseInt signals failure by its result alone. Neither keeps state between calls.
 */
#include "platform/ui/resourcetext.h"

#include <charconv>

namespace resource_text {

namespace {
bool Fail(std::string& error, int line, const char* what)
{
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}
}

// After a failure, lines still holds what was read before the bad line, so use it only when the
// result is true.
bool Tokenize(std::string_view data, std::vector<Line>& lines, std::string& error)
{
    lines.clear();
    int number = 0;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string_view::npos) end = data.size();
        std::string_view raw = data.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Blank and comment lines count towards this limit too, although they are not stored.
        if (static_cast<std::size_t>(number) > kMaxLines) return Fail(error, number, "too many lines");
        if (raw.size() > kMaxLineLength) return Fail(error, number, "line too long");
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') { ++i; continue; }
            if (c == '#') break;
            Token token;
            if (c == '"') {
                token.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    const char q = raw[i++];
                    if (q == '"') { closed = true; break; }
                    if (q == '\\') {
                        // A backslash as the last character leaves closed false, so the line is
                        // refused as unterminated.
                        if (i >= raw.size()) break;
                        const char e = raw[i++];
                        switch (e) {
                        case 'n': token.text += '\n'; break;
                        case 't': token.text += '\t'; break;
                        case '"': token.text += '"'; break;
                        case '\\': token.text += '\\'; break;
                        default: return Fail(error, number, "unknown escape");
                        }
                    } else {
                        token.text += q;
                    }
                }
                if (!closed) return Fail(error, number, "unterminated text");
            } else {
                // A quote or '#' also ends a word: ab"cd"#x gives the tokens ab and cd.
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '"' && raw[i] != '#') {
                    token.text += raw[i++];
                }
            }
            if (line.tokens.size() >= kMaxTokensPerLine) return Fail(error, number, "too many words");
            // An empty pair of quotes still adds a token, with empty text and quoted set.
            line.tokens.push_back(std::move(token));
        }
        if (!line.tokens.empty()) lines.push_back(std::move(line));
    }
    return true;
}

bool ParseInt(const std::string& text, long min, long max, long& value)
{
    if (text.empty()) return false;
    long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The ptr check refuses 12x, where the conversion stops at x; value changes only on success.
    if (ec != std::errc() || ptr != last || v < min || v > max) return false;
    value = v;
    return true;
}

} // namespace resource_text
