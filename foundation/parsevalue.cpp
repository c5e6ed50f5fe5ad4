/*
 * Splits the text at its separators, converts each part with AtoF, applies the division and adds
 * up what remains. Most malformed input sets the error code without stopping the scan, so callers
 * must check the code and not just the value.
 */
#include "foundation/parsevalue.h"

#include <array>
#include <cmath>

#include "platform/base/numbertext.h"

double ParseMixedNumber(const CString& text, int* error)
{
    SetParseError(error, kParseOk);
    if (text.IsEmpty()) {
        SetParseError(error, kParseEmpty);
        return 0;
    }
    std::array<std::string, kMaxMixedNumberParts> parts;
    int j = 0;
    bool fraction = false;
    const std::string& s = text.str();
    // Ends the current part; false when a further part would exceed the limit.
    auto nextPart = [&]() {
        if (j + 1 >= kMaxMixedNumberParts) {
            SetParseError(error, kParseMalformed);
            return false;
        }
        ++j;
        return true;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A minus at the very start is no separator and stays in the first part's text.
        if (c == '-' && i > 0) {
            if (fraction) {
                SetParseError(error, kParseMalformed);
                continue;
            }
            if (!nextPart())
                break;
        } else if (c == '/') {
            if (fraction) {
                SetParseError(error, kParseMalformed);
                continue;
            }
            fraction = true;
            if (!nextPart())
                break;
        } else if (c == '+' && i > 0) {
            SetParseError(error, kParseMalformed);
        } else {
            parts[static_cast<std::size_t>(j)] += c;
        }
    }
    // An empty last part is not counted: 3/ leaves one value and no divisor, giving code 2.
    int count = parts[static_cast<std::size_t>(j)].empty() ? j : j + 1;
    std::array<double, kMaxMixedNumberParts> values{};
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = AtoF(parts[static_cast<std::size_t>(i)].c_str());
    if (fraction) {
        // The quotient replaces the numerator and the divisor is dropped from the sum: 1-1/2 holds
        // 1, 1, 2, then 1, 0.5, which add to 1.5. A zero divisor is refused.
        if (count >= 2 && values[static_cast<std::size_t>(count - 1)] != 0)
            values[static_cast<std::size_t>(count - 2)] /= values[static_cast<std::size_t>(count - 1)];
        else
            SetParseError(error, kParseMalformed);
        if (count > 0)
            --count;
    }
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[static_cast<std::size_t>(i)];
    if (!std::isfinite(sum)) {
        SetParseError(error, kParseMalformed);
        return 0;
    }
    return sum;
}
