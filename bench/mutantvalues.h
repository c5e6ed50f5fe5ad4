#pragma once
// The hostile values the mutant runs set a file's fields to, one field at a time: large counts
// and sizes of 2 and 4 bytes, and the doubles no drawing should hold.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace mutants {

struct Value {
    int width;
    std::uint64_t bits;
};

constexpr std::uint64_t DoubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

constexpr Value kValues[] = {
    {2, 0xFFFF},
    {2, 0x7FFF},
    {4, 0x7FFFFFFF},
    {4, 0xFFFFFFFF},
    {4, 0x01000000},
    {8, DoubleBits(std::numeric_limits<double>::max())},
    {8, DoubleBits(-std::numeric_limits<double>::max())},
    {8, DoubleBits(1e300)},
    {8, DoubleBits(1e-300)},
    {8, DoubleBits(std::numeric_limits<double>::infinity())},
    {8, DoubleBits(std::numeric_limits<double>::quiet_NaN())},
};

// The value as the report shows it: a double as a number, a count in hexadecimal.
inline std::string Shown(const Value& v)
{
    char text[48];
    if (v.width == 8)
        std::snprintf(text, sizeof(text), "%g", std::bit_cast<double>(v.bits));
    else
        std::snprintf(text, sizeof(text), "0x%0*llX", v.width * 2, static_cast<unsigned long long>(v.bits));
    return text;
}

} // namespace mutants
