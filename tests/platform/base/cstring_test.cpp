/*
 * Checks CString editing and formatting, number conversion, the string table's lookup and parser,
 * and the conversion to US English, comparing results with literal strings and positions. The
 * locale test changes the locale of the whole process and sets it to C before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/base/cstring.h"
#include "platform/base/numbertext.h"
#include "platform/base/stringtable.h"

TEST(CString, EditingOperations)
{
    CString s("  Hello, World  ");
    s.Trim();
    EXPECT_EQ(s, "Hello, World");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Right(5), "World");
    EXPECT_EQ(s.Mid(7), "World");
    EXPECT_EQ(s.Mid(7, 2), "Wo");
    // A start past the end gives an empty string, not an error.
    EXPECT_EQ(s.Mid(40), "");
    EXPECT_EQ(s.Find('o'), 4);
    EXPECT_EQ(s.Find('o', 5), 8);
    EXPECT_EQ(s.ReverseFind('o'), 8);
    EXPECT_EQ(s.Find("World"), 7);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.CompareNoCase("hello, world"), 0);
    CString t = s;
    EXPECT_EQ(t.Replace("o", "0"), 2);
    EXPECT_EQ(t, "Hell0, W0rld");
    t.MakeUpper();
    EXPECT_EQ(t, "HELL0, W0RLD");
}

TEST(CString, PlaceholdersAndFormat)
{
    EXPECT_EQ(FormatPlaceholders("Failed to load file %1", {"a.osd"}), "Failed to load file a.osd");
    // Placeholders go by number, not by order, and %3 stays as text because just two arguments are
    // given.
    EXPECT_EQ(FormatPlaceholders("%2 then %1, %3 stays", {"x", "y"}), "y then x, %3 stays");
    CString f;
    f.Format("%d-%.3f-%s", 42, 1.5, "z");
    EXPECT_EQ(f, "42-1.500-z");
}

TEST(CString, NumbersIgnoreTheUserLocale)
{
    // A comma-decimal locale must change nothing the program writes or reads.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Systems name this locale differently. With neither name installed the checks still run, and
    // the test then reports itself as skipped.
    if (!german)
        german = std::setlocale(LC_ALL, "de_DE");
    CString f;
    f.Format("%.1f", 1.5);
    EXPECT_EQ(f, "1.5");
    EXPECT_EQ(AtoF("2.25"), 2.25);
    std::setlocale(LC_ALL, "C");
    if (!german)
        GTEST_SKIP() << "no German locale installed; checked under C only";
}

TEST(StringTable, LookupMissingAndUSSpelling)
{
    CString s;
    EXPECT_TRUE(s.LoadString(20131));
    EXPECT_EQ(s, "Error!  Unable to create new object.  Is hard disk full?");
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_EQ(LoadStringOrMissing(1), "MESSAGE MISSING FROM STRINGTABLE");

    // More than spelling changes: CM Lock and MM Lock become Grid Lock and Step Lock.
    EXPECT_EQ(ToUSEnglish("Colour of the centre, CM Lock and MM Lock"),
              "Color of the center, Grid Lock and Step Lock");
    EXPECT_EQ(ToUSEnglish("colours Centre"), "colors Center");
}

TEST(StringTable, ParserSkipsMalformedLinesAndUnescapes)
{
    std::vector<std::pair<UINT, std::string>> got;
    // Three of the five lines are dropped: one has no tab, one no id, and one the id 34x, which is
    // not a number. In the others a backslash with n or t becomes the control character, and a
    // final carriage return is removed.
    ParseStringTable("12\tline\\nfeed\nbad line\n\tno id\n34x\tno\r\n56\ttab\\there\r\n",
                     [](void* ctx, UINT id, std::string text) {
                         static_cast<std::vector<std::pair<UINT, std::string>>*>(ctx)->emplace_back(id, text);
                     },
                     &got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<UINT, std::string>{12, "line\nfeed"}));
    EXPECT_EQ(got[1], (std::pair<UINT, std::string>{56, "tab\there"}));
}
