// The seven tool tables as data: their shape, every group's size and default, chosen rows of
// each group, and that every picture, caption and prompt the tables name exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/base/stringtable.h"
#include "platform/ui/iconresource.h"
#include "shell/kvtoolshelp.h"
#include "shell/tooltables.h"

namespace {

// Header and groups of one table, held by value, so a pointer that Find returns into the groups is
// good only while this object lives.
struct Parsed {
    CKVToolTableHeader header;
    std::vector<CKVToolGroup> groups;
};

Parsed Parse(KVToolBoxIndex box)
{
    Parsed p;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. After
    // a failed parse the caller still gets p, so the tests assert on the group count, or on Find's
    // result, before they index or dereference.
    EXPECT_TRUE(ParseToolTable(PristineToolTable(box), p.header, p.groups)) << box;
    return p;
}

// Walks the groups in table order and returns the first tool with the command, or null. The group
// index is written only on a hit and counts from 1, to agree with the group column of the expected
// rows.
const CKVToolEntry* Find(const Parsed& p, int command, int* groupIndex = nullptr)
{
    for (std::size_t g = 0; g < p.groups.size(); ++g) {
        for (const CKVToolEntry& t : p.groups[g].tools) {
            if (t.command == command) {
                if (groupIndex) *groupIndex = static_cast<int>(g) + 1;
                return &t;
            }
        }
    }
    return nullptr;
}

TEST(ToolTables, DrawEditGroupsHoldTheirToolsInOrderWithTheirDefaults)
{
    const Parsed p = Parse(kToolBoxDrawEdit);
    // Sizes and defaults run in parallel, one entry for each of the 37 groups: the fourth group
    // has 15 tools and starts on 32835. Adding or removing a group means changing both lists at
    // the same place.
    const std::vector<std::size_t> sizes = {4, 14, 14, 15, 4, 13, 6, 1, 1, 3, 9, 5, 1, 5, 2, 1, 1, 3, 3,
                                            2, 2, 8, 4, 2, 1, 1, 12, 1, 1, 11, 3, 1, 6, 4, 9, 8, 5};
    const std::vector<int> defaults = {33160, 32800, 32817, 32835, 33348, 32865, 32850, 33344, 32929, 32896,
                                       32913, 32945, 33852, 33212, 33395, 33414, 33390, 33408, 33411, 33399,
                                       33400, 33755, 33775, 33397, 33293, 33447, 33721, 33292, 33742, 32961,
                                       33667, 33470, 32977, 33512, 33553, 33012, 33057};
    // Fatal, because the loop indexes p.groups by the length of sizes. The length of defaults is
    // not compared, so it has to be kept equal by hand.
    ASSERT_EQ(p.groups.size(), sizes.size());
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        // Counts from 1, so a failure names the group by the same number as the rows of the next
        // test.
        SCOPED_TRACE(g + 1);
        EXPECT_EQ(p.groups[g].tools.size(), sizes[g]);
        EXPECT_EQ(p.groups[g].defaultCommand, defaults[g]);
        // The default is one of the group's own tools, and the group shows its picture.
        const auto& tools = p.groups[g].tools;
        const auto d = std::find_if(tools.begin(), tools.end(), [&](const CKVToolEntry& t) { return t.command == defaults[g]; });
        // Fatal, since d is dereferenced just below.
        ASSERT_NE(d, tools.end());
        EXPECT_EQ(p.groups[g].smallBitmap, d->smallBitmap);
        EXPECT_EQ(p.groups[g].largeBitmap, d->largeBitmap);
    }
    EXPECT_EQ(p.header.blankBitmap, 4132);
    EXPECT_EQ(p.header.blankCursor, 4017);
    EXPECT_EQ(std::vector<int>(p.header.faces, p.header.faces + 4), (std::vector<int>{2001, 4138, 2002, 4139}));
}

TEST(ToolTables, RowsCarryTheirGroupOptionCommandAndToolKind)
{
    struct Row {
        int command, group, option, kind;
    };
    // Each group from 1 to 37 gives at least one row. {32841, 4, 33104, 4} says that command 32841
    // sits in the fourth group, with option 33104 and kind 4.
    const Row rows[] = {
        {33595, 1, 60005, 0}, {33547, 1, 33556, 0},  {33141, 2, 33142, 4},  {32804, 2, 33139, 4},
        {33261, 2, 60005, 4}, {33116, 3, 33101, 4},  {32823, 3, 60005, 4},  {32841, 4, 33104, 4},
        {32839, 4, 33313, 4}, {33380, 5, 60005, 4},  {33753, 6, 33751, 4},  {32874, 6, 33182, 4},
        {33345, 7, 60005, 4}, {33344, 8, 33330, 4},  {32929, 9, 33154, 0},  {32898, 10, 33034, 4},
        {33229, 11, 33226, 4}, {32950, 12, 33279, 4}, {33852, 13, 33856, 4}, {33456, 14, 33457, 4},
        {33396, 15, 33407, 2}, {33414, 16, 33415, 1}, {33390, 17, 33415, 1}, {33410, 18, 33415, 1},
        {33420, 19, 33415, 1}, {33402, 20, 33415, 1}, {33401, 21, 33415, 1}, {33768, 22, 33415, 1},
        {33778, 23, 33415, 1}, {33440, 24, 60005, 3}, {33293, 25, 33879, 5}, {33447, 26, 60005, 0},
        {33882, 27, 60005, 4}, {33728, 27, 33313, 4}, {33292, 28, 33166, 4}, {33742, 29, 33215, 4},
        {33463, 30, 33464, 0}, {33270, 30, 60005, 0}, {33663, 31, 33672, 0}, {33470, 32, 60005, 4},
        {33180, 33, 33171, 0}, {33510, 34, 33514, 4}, {33743, 35, 33101, 0}, {33746, 35, 33751, 0},
        {33526, 35, 33527, 0}, {33013, 36, 60005, 0}, {33454, 36, 60005, 0}, {33185, 37, 33240, 0},
        {33550, 37, 33557, 0},
    };
    const Parsed p = Parse(kToolBoxDrawEdit);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        int group = 0;
        const CKVToolEntry* t = Find(p, r.command, &group);
        // Ends the whole test, not just this row: the checks below read through t.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(group, r.group);
        EXPECT_EQ(t->option, r.option);
        EXPECT_EQ(t->kind, r.kind);
    }
}

TEST(ToolTables, OneToolBoxesListEveryRowInOrder)
{
    struct Box {
        KVToolBoxIndex box;
        std::vector<std::pair<int, int>> rows;   // command with option command (bitmap boxes) or caption
    };
    // Rows stand in table order, as row i is compared with group i. The Draw/Edit box is absent
    // because its groups hold several tools, which the two tests above cover.
    const Box boxes[] = {
        {kToolBoxDrawingAids,
         {{33009, 33134}, {33019, 33302}, {33010, 33135}, {33011, 33136}, {33382, 33135}, {33383, 33136},
          {33092, 33138}, {33018, 33137}, {33275, 60005}, {33276, 60005}, {33687, 60005}, {33695, 60005},
          {33854, 60005}, {33696, 60005}, {33694, 60005}, {57643, 60005}, {32786, 60005}}},
        {kToolBoxPathSegment,
         {{33334, 60005}, {33341, 60005}, {33332, 60005}, {33342, 60005}, {33335, 60005}, {33343, 60005}, {33339, 60005}}},
        {kToolBoxEditMode,
         {{33437, 18133}, {33779, 186}, {33780, 187}, {33434, 188}, {33786, 181}, {33787, 182}, {33432, 183},
          {33435, 184}, {33785, 185}, {33242, 507}, {33246, 496}, {33247, 497}, {33248, 498}, {33249, 499},
          {33250, 500}, {33251, 501}, {33252, 502}, {33253, 503}, {33254, 504}, {33244, 505}, {33245, 508},
          {33255, 506}}},
        {kToolBoxPcbLayers,
         {{33423, 576}, {33424, 577}, {33425, 578}, {33426, 579}, {33429, 581}, {33428, 584}, {33427, 580},
          {33452, 582}, {33453, 583}}},
        {kToolBoxCharacterDesign, {{33594, 762}, {33599, 759}, {33601, 761}}},
        {kToolBoxPrintAndCut, {{33845, 585}, {33846, 586}}},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box);
        const Parsed p = Parse(b.box);
        // Box kinds are ordered: those from kBoxMomentaryText up have captions instead of
        // pictures. This decides what the second number of a row is compared with.
        const bool text = ToolBoxLayout(b.box).kind >= kBoxMomentaryText;
        ASSERT_EQ(p.groups.size(), b.rows.size());
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
            const CKVToolGroup& g = p.groups[i];
            // Every group here has a single tool, which must therefore also be the group's
            // default.
            ASSERT_EQ(g.tools.size(), 1u);
            const CKVToolEntry& t = g.tools[0];
            EXPECT_EQ(t.command, b.rows[i].first);
            EXPECT_EQ(g.defaultCommand, t.command);
            EXPECT_EQ(t.kind, 0);
            if (text) {
                // Text buttons: (0, 4033, 2329, 2330, command) and (command, 60005, 0, 2329, caption).
                EXPECT_EQ(g.cursor, 4033);
                EXPECT_EQ(g.smallBitmap, 2329);
                EXPECT_EQ(g.largeBitmap, 2330);
                EXPECT_EQ(t.option, 60005);
                EXPECT_EQ(t.smallBitmap, 2329);
                // In a caption box this word holds the number of a string, not of a picture:
                // command 33423 carries caption 576.
                EXPECT_EQ(t.largeBitmap, b.rows[i].second);
            } else {
                // In a picture box the second number is the option, and the group header repeats
                // the pictures of its only tool.
                EXPECT_EQ(t.option, b.rows[i].second);
                EXPECT_EQ(g.smallBitmap, t.smallBitmap);
                EXPECT_EQ(g.largeBitmap, t.largeBitmap);
            }
        }
        const int* faces = p.header.faces;
        EXPECT_EQ(faces[0], text ? 2329 : 2001);
        EXPECT_EQ(faces[3], text ? 4141 : 4139);
    }
    // Undo carries the pictures that the frame swaps with Redo's.
    const Parsed aids = Parse(kToolBoxDrawingAids);
    const CKVToolEntry* undo = Find(aids, 57643);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->smallBitmap, 2310);
    EXPECT_EQ(undo->largeBitmap, 2308);
}

TEST(ToolTables, BoxesTakeTheFramesSettings)
{
    struct Expect {
        int kind, id, fixed, dock, columns, rows;
        KVToolBoxShown shown;
        int flyOut;
    };
    // Entries follow the numeric order of KVToolBoxIndex, as the loop casts i to it. A box added
    // without an entry here would be compared with zeros. Two entries share control id 2097, so
    // that id alone does not tell which box is meant.
    const Expect e[kToolBoxCount] = {
        {1, 113, -1, -1, -1, -1, kBoxShown, 1},       {0, 114, -1, 1, -1, -1, kBoxShown, 0},
        {2, 116, 1, 3, 1, -1, kBoxHidden, 0},         {1, 123, 1, 3, -1, 1, kBoxHidden, 0},
        {3, 2097, 1, 2, 1, -1, kBoxShownInBoardLayers, 0}, {2, 4049, 1, 3, 1, -1, kBoxHidden, 0},
        {3, 2097, 1, 2, 1, -1, kBoxShownInPrintAndCutLayers, 0},
    };
    for (int i = 0; i < kToolBoxCount; ++i) {
        const CKVToolBoxLayout& s = ToolBoxLayout(static_cast<KVToolBoxIndex>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(s.kind, e[i].kind);
        EXPECT_EQ(s.controlId, e[i].id);
        EXPECT_EQ(s.fixedIcons, e[i].fixed);
        EXPECT_EQ(s.dockCorner, e[i].dock);
        EXPECT_EQ(s.columns, e[i].columns);
        EXPECT_EQ(s.rows, e[i].rows);
        EXPECT_EQ(s.shown, e[i].shown);
        EXPECT_EQ(s.createFlyOut, e[i].flyOut);
    }
}

TEST(ToolTables, EveryPictureCaptionAndPromptExists)
{
    // Missing numbers are collected rather than reported at once, so one run goes through every
    // table, and a picture shared by several tools counts once.
    std::set<int> missingIcons, missingStrings;
    for (int i = 0; i < kToolBoxCount; ++i) {
        const auto box = static_cast<KVToolBoxIndex>(i);
        const Parsed p = Parse(box);
        const bool text = ToolBoxLayout(box).kind >= kBoxMomentaryText;
        if (!HasIconResource(static_cast<UINT>(p.header.blankBitmap))) missingIcons.insert(p.header.blankBitmap);
        for (const CKVToolGroup& g : p.groups) {
            for (const CKVToolEntry& t : g.tools) {
                // A command's number is also the number of its prompt string.
                if (FindStringResource(static_cast<UINT>(t.command)) == nullptr) missingStrings.insert(t.command);
                if (text) {
                    if (FindStringResource(static_cast<UINT>(t.largeBitmap)) == nullptr) missingStrings.insert(t.largeBitmap);
                    // Skips the picture check for caption boxes, where largeBitmap is a string
                    // number and would be looked up as an icon.
                    continue;
                }
                for (int id : {t.smallBitmap, t.largeBitmap, g.smallBitmap, g.largeBitmap})
                    if (!HasIconResource(static_cast<UINT>(id))) missingIcons.insert(id);
            }
        }
    }
    // The edition's own pictures for CM Lock, MM Lock and Redo.
    for (int id : {2237, 2238, 2241, 2242, 2348, 2349, 2350, 2351, 2309, 2311})
        if (!HasIconResource(static_cast<UINT>(id))) missingIcons.insert(id);
    // The sets are sorted, so the number reported is the lowest one missing, not the first one met
    // in the tables.
    EXPECT_TRUE(missingIcons.empty()) << "first missing icon " << (missingIcons.empty() ? 0 : *missingIcons.begin());
    EXPECT_TRUE(missingStrings.empty()) << "first missing string " << (missingStrings.empty() ? 0 : *missingStrings.begin());
    // Prompts as the tip strip and the help bars show them: the text before the line feed.
    EXPECT_EQ(CommandPrompt(33160), CString("Select object(s)"));
    EXPECT_EQ(CommandPrompt(33470), CString("Convert a bitmap to its equivalent vector image"));
    // The two spaces before "layer" belong to the expected text.
    EXPECT_EQ(CommandPrompt(33426), CString("Toggle the silk screen  layer on/off"));
    // Command 0 gives an empty prompt.
    EXPECT_EQ(CommandPrompt(0), CString());
}

TEST(ToolTables, TheFrameFitsTheLiveTablesAndTheyComeBack)
{
    auto aids = ToolTable(kToolBoxDrawingAids);
    // Entries are found by command, not by place: 33009 is the tool of the first group and 33382
    // that of the fifth, hence groups[0] and groups[4] below.
    EXPECT_TRUE(SetToolEntryWord(aids, 33009, kToolWordOption, kToolNoOption));
    EXPECT_TRUE(SetToolEntryWord(aids, 33382, kToolWordSmallBitmap, 2350));
    EXPECT_FALSE(SetToolEntryWord(aids, 12345, kToolWordOption, 1));
    EXPECT_FALSE(SetToolEntryWord(aids, 33009, 5, 1));   // a word outside the entry
    EXPECT_FALSE(SetToolEntryWord(aids, 0, kToolWordOption, 1));   // group headers are not tools
    CKVToolTableHeader h;
    std::vector<CKVToolGroup> groups;
    // The changed words show up in the groups only through a new parse.
    ASSERT_TRUE(ParseToolTable(aids, h, groups));
    EXPECT_EQ(groups[0].tools[0].option, kToolNoOption);
    EXPECT_EQ(groups[4].tools[0].smallBitmap, 2350);
    EXPECT_EQ(groups[4].smallBitmap, 2237);   // the group header keeps its own picture
    // Also leaves the live tables as they were for tests that run later in the same process.
    RestoreToolTables();
    ASSERT_TRUE(ParseToolTable(ToolTable(kToolBoxDrawingAids), h, groups));
    // 33134 is the option that the pristine table gives 33009. As groups is reused from the parse
    // above, finding it at index 0 also shows that a parse replaces old contents instead of
    // appending.
    EXPECT_EQ(groups[0].tools[0].option, 33134);
}

TEST(ToolTables, MalformedWordsAreNoTable)
{
    CKVToolTableHeader h;
    std::vector<CKVToolGroup> g;
    // A good table has the blank bitmap and cursor, four faces, then group headers of five words
    // starting with 0, each followed by tools of five words. This one stops after a group header,
    // without the 20101 that ends the other three.
    const std::vector<ToolWord> noEnd = {4132, 4017, 1, 2, 3, 4, 0, 1, 2, 3, 33160};
    // A tool's command stands where the first group header, with its leading 0, has to be.
    const std::vector<ToolWord> toolFirst = {4132, 4017, 1, 2, 3, 4, 33160, 1, 0, 2, 2, 20101};
    // The group header is whole, but its tool has two words out of five.
    const std::vector<ToolWord> cut = {4132, 4017, 1, 2, 3, 4, 0, 1, 2, 3, 33160, 33160, 1, 20101};
    // Ends after the blank bitmap and cursor, before the four faces.
    const std::vector<ToolWord> shortHeader = {4132, 4017, 20101};
    for (const auto* words : {&noEnd, &toolFirst, &cut, &shortHeader}) EXPECT_FALSE(ParseToolTable(*words, h, g));
    // A failed parse hands out no partial result, not even for cut, whose group header was
    // complete.
    EXPECT_TRUE(g.empty());
}

} // namespace
