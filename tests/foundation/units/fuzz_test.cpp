/*
 * Feeds random texts to the parsers and random bytes to the record reader, and checks general
 * rules instead of exact results. A parser must return a finite number and one of the three known
 * codes. The reader may refuse a record with a CException, but the units object must still be
 * usable afterwards. The seeds are fixed, so a failing run can be repeated with the same standard
 * library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "foundation/parsevalue.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "unitstestutil.h"

namespace {

// Texts made of the characters that matter to the parsers, and random bytes.
std::string RandomText(std::mt19937& rng)
{
    static const std::string alphabet = "0123456789+-/.,' \"\tNESWnesw\xC2\xB0mincftydrsp";
    std::uniform_int_distribution<int> length(0, 40);
    // Both ends of the distribution are included, hence the - 1 to stay inside the alphabet.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    // Zero is left out because a NUL byte ends a C string.
    std::uniform_int_distribution<int> byte(1, 255);
    std::bernoulli_distribution raw(0.1);
    std::string s;
    for (int n = length(rng); n > 0; --n)
        s += raw(rng) ? static_cast<char>(byte(rng)) : alphabet[static_cast<std::size_t>(pick(rng))];
    return s;
}

bool ValidCode(int code) { return code == kParseOk || code == kParseEmpty || code == kParseMalformed; }

TEST(UnitsFuzz, ParsersAcceptAnyText)
{
    CUnits units;
    units.Rebuild(TRUE);
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        const CString text(RandomText(rng));
        units.SetDecimalChar(i % 2 ? ',' : '.');
        // Starts at a value that is not a valid code, so a parser that reports nothing is noticed.
        int code = -1, bearing = 0;
        // The entries of a braced list are evaluated in order, so the code checked below is the
        // one from ParseSignedAngle.
        const double values[] = {
            ParseMixedNumber(text, &code),
            units.ParseNumber(text, &code),
            units.ParseLength(text, &code),
            units.ParseFeedText(text, &code),
            units.ParseAngleText(text, &bearing, &code),
            units.ParseDirection(text, &code),
            units.ParseSignedAngle(text, &code),
        };
        EXPECT_TRUE(ValidCode(code)) << text.str();
        for (double v : values)
            ASSERT_TRUE(std::isfinite(v)) << text.str();
        units.ParseInt(text, &code);
        ASSERT_TRUE(ValidCode(code));
    }
}

TEST(UnitsFuzz, RecordRefusesBrokenBytesCleanly)
{
    CScriptedAnswerer quiet;
    std::mt19937 rng(54321);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 60);
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(rng)));
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(byte(rng));
        // Mostly valid version words, so that reading gets past the first checks. The last
        // word starts at 12, so the record needs 14 bytes to hold it.
        constexpr std::size_t kVersionWords[] = {0, 2, 6, 8, 12};
        constexpr std::size_t kWordsEnd = kVersionWords[std::size(kVersionWords) - 1] + 2;
        // Only odd rounds are patched; the others keep purely random bytes, so early refusals are
        // covered too.
        if (bytes.size() >= kWordsEnd && i % 2) {
            for (std::size_t offset : kVersionWords)
                bytes[offset] = 1, bytes[offset + 1] = 0;
        }
        CUnits units;
        units.Rebuild(FALSE);
        CMemFile file(bytes);
        // The archive keeps the file's address, so it is declared after the file and destroyed
        // before it.
        CArchive ar(&file, CArchive::load);
        int flag = 0;
        try {
            units.SerializeEx(ar, kAbortNever, &flag);
        } catch (const CException&) {
        }
        CString text;
        // Runs after a successful read as well as a refused one: in both cases a length must still
        // format and the decimal character must be one of the two allowed.
        units.FormatLength(12.5, text);
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_TRUE(units.GetDecimalChar() == '.' || units.GetDecimalChar() == ',');
    }
}

} // namespace
