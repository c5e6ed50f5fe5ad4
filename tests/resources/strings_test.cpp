/*
 * Checks the program's embedded string table from two sides. Known ids are looked up through
 * FindStringResource and compared exactly, blanks and line feeds included. The raw text of
 * strings.txt is also cut into lines and each is held to the format: a decimal id, a tab and a
 * text with a small set of escapes, ids strictly rising. Last, ParseStringTable runs over the same
 * data and must deliver as many entries as there are non-empty lines, which ties the raw check to
 * the loader.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/resourcedata.h"
#include "platform/base/stringtable.h"

namespace {

// The text is a view into the data it was cut from and must not outlive it.
struct Line {
    std::size_t number;
    std::string_view text;
};

std::vector<Line> NonEmptyLines(std::string_view data)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    std::size_t number = 0;
    // Empty lines are counted but not returned, so numbers match the file. "a\n\nb" gives {1, "a"}
    // and {3, "b"}; the last line needs no line feed, since a missing one sets end to the data's
    // size.
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        ++number;
        if (end > pos)
            lines.push_back({number, data.substr(pos, end - pos)});
        pos = end + 1;
    }
    return lines;
}

} // namespace

TEST(StringTable, KnownTextsLoadExactly)
{
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        // double blanks between sentences are kept
        {20131, "Error!  Unable to create new object.  Is hard disk full?"},
        // the misspelling is the program's own text
        {20247, "Error!  A memory exception has occured.  Is hard disk full?"},
        // line feeds inside a message
        {61729, "%1\nCannot find this file.\nVerify that the correct path and file name are given."},
        // the empty prompt is a single blank, not an empty text
        {20032, " "},
        // a quotation inside a message
        {1062, "Cannot use the name \"Default\" when saving a setup."},
        // unit names: one-character names and the end of a unit's name run
        {30161, "\""},
        {30103, "-"},
        {61696, "Incorrect filename."},
        {61697, "Failed to open document."},
        {61698, "Failed to save document."},
        {61728, "Unexpected file format."},
    };
    for (const Case& c : cases) {
        const std::string* s = FindStringResource(c.id);
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(*s, c.text) << c.id;
    }
}

TEST(StringTable, CommandStringsSplitIntoPromptAndTip)
{
    const std::string* s = FindStringResource(57603);
    ASSERT_NE(s, nullptr);
    // The line feed parts the prompt from the tool tip.
    EXPECT_EQ(*s, "Save the current drawing\nSave");
}

TEST(StringTable, EveryLineIsAnIdAndAText)
{
    const std::string_view data = FindResourceData("strings.txt");
    ASSERT_FALSE(data.empty());
    const auto lines = NonEmptyLines(data);
    ASSERT_GT(lines.size(), 1000u);

    std::set<unsigned long> ids;
    // Starting from 0 also rules out an id of 0, as each id must be greater than the one before.
    unsigned long previous = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE("line " + std::to_string(line.number) + ": " + std::string(line.text.substr(0, 60)));
        const std::size_t tab = line.text.find('\t');
        ASSERT_NE(tab, std::string_view::npos);
        ASSERT_GT(tab, 0u);
        const std::string_view id = line.text.substr(0, tab);
        ASSERT_EQ(id.find_first_not_of("0123456789"), std::string_view::npos);
        // With digits only, at least one and at most five, std::stoul below can neither throw nor
        // overflow.
        ASSERT_LE(id.size(), 5u);
        const unsigned long value = std::stoul(std::string(id));
        EXPECT_TRUE(ids.insert(value).second) << "id " << value << " given twice";
        EXPECT_GT(value, previous) << "ids out of order";
        previous = value;

        const std::string_view text = line.text.substr(tab + 1);
        EXPECT_EQ(text.find('\t'), std::string_view::npos) << "raw tab in the text";
        EXPECT_EQ(text.find('\r'), std::string_view::npos);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\')
                continue;
            ASSERT_LT(i + 1, text.size()) << "text ends in a lone backslash";
            // Stepping over the escaped character keeps the second backslash of a pair from being
            // taken as the start of another escape.
            const char next = text[++i];
            EXPECT_TRUE(next == 'n' || next == 't' || next == '\\') << "unknown escape \\" << next;
        }
    }

    // the loader takes every one of those lines
    std::size_t parsed = 0;
    // The lambda captures nothing and reaches its counter through the context pointer, the last
    // argument here.
    ParseStringTable(data, [](void* ctx, UINT, std::string) { ++*static_cast<std::size_t*>(ctx); }, &parsed);
    EXPECT_EQ(parsed, lines.size());
}
