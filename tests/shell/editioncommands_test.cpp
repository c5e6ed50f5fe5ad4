/*
 * Checks which commands the lists of an edition leave out and which they keep fixed. The tests
 * build their lists with BuildEditionCommandLists and inspect EditionExcluded and FixedCommands,
 * directly or through IsCommandInEdition. The composition tests compare sizes, ends and neighbours
 * instead of whole lists, so the order in which groups are appended is part of the expected
 * result. The make-layer tests pass such lists on, together with a hidden list, to
 * UpdateMakeLayerCommands, which edits both in place; there a second call depends on what the
 * first one left.
 */
#include "shell/editioncommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/commandids.h"
#include "shell/kvproginfo.h"

namespace {

using Ids = std::vector<WORD>;

// Searches the raw list, so a check made with it does not rest on IsCommandInEdition being right.
bool Contains(const Ids& ids, WORD id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

struct ListShape {
    int edition;
    std::size_t excludedCount;
    WORD first;
    WORD last;
    // Draw text lies inside the lists, where size and ends cannot show it. Editions 2, 7 and 8
    // keep the command.
    bool drawTextExcluded;
};

// The length and ends of each edition's composition: a group appended twice, a lost group
// flag or a misplaced base list all show here.
const ListShape kShapes[] = {
    {0, 86, 33577, 33305, true},
    {1, 157, 33437, 33305, true},
    {2, 335, 33667, 33358, false},
    {3, 304, 33667, 33358, true},
    {4, 275, 33667, 33358, true},
    {5, 284, 33667, 33358, true},
    {6, 317, 33667, 33358, true},
    {7, 248, 33606, 33145, false},
    {8, 252, 33606, 33155, false},
    {9, 371, 33606, 60004, true},
};

TEST(EditionCommands, EachEditionComposesItsLists)
{
    for (const ListShape& s : kShapes) {
        SCOPED_TRACE(s.edition);
        const CEditionCommandLists lists = BuildEditionCommandLists(s.edition);
        // Stops the test on a wrong size, because front() and back() below are undefined on an
        // empty list. The editions after the failing one are then not checked.
        ASSERT_EQ(lists.EditionExcluded.size(), s.excludedCount);
        EXPECT_EQ(lists.EditionExcluded.front(), s.first);
        EXPECT_EQ(lists.EditionExcluded.back(), s.last);
        EXPECT_EQ(Contains(lists.EditionExcluded, kCmdDrawText), s.drawTextExcluded);
    }
}

TEST(EditionCommands, ListsDependOnlyOnTheEdition)
{
    for (int edition = 0; edition < kEditionCount; ++edition) {
        const CEditionCommandLists a = BuildEditionCommandLists(edition);
        // A second build in the same process would differ if a call left anything behind for the
        // next, such as a shared list appended to again.
        const CEditionCommandLists b = BuildEditionCommandLists(edition);
        EXPECT_EQ(a.EditionExcluded, b.EditionExcluded);
        EXPECT_EQ(a.FixedCommands, b.FixedCommands);
    }
    const CEditionCommandLists drawing = BuildEditionCommandLists(kEditionPlenara);
    // These numbers have no row in kShapes; they get the drawing edition's lists.
    for (int edition : {-1, 10, 11}) {
        EXPECT_EQ(BuildEditionCommandLists(edition).EditionExcluded, drawing.EditionExcluded);
        EXPECT_EQ(BuildEditionCommandLists(edition).FixedCommands, drawing.FixedCommands);
    }
}

TEST(EditionCommands, FixedCommandsPerEdition)
{
    const Ids withRestore{60008, 57664, 33358, 33357};
    for (int edition : {0, 1, 7, 8})
        EXPECT_EQ(BuildEditionCommandLists(edition).FixedCommands, withRestore) << edition;
    // These are the editions whose excluded list ends with 33358 in kShapes, while 0, 1, 7 and 8
    // fix that very command.
    for (int edition : {2, 3, 4, 5, 6})
        EXPECT_TRUE(BuildEditionCommandLists(edition).FixedCommands.empty()) << edition;
    EXPECT_EQ(BuildEditionCommandLists(9).FixedCommands, (Ids{60008, 57664, 33357}));
}

TEST(EditionCommands, BoardEditionLeavesOutBitmapsAndClipPaths)
{
    const CEditionCommandLists lists = BuildEditionCommandLists(kEditionTracora);
    for (WORD id : {33606, 33612, 33470, 33550, 33526})   // ends of the bitmap and clip groups
        EXPECT_FALSE(IsCommandInEdition(lists, id)) << id;
    EXPECT_TRUE(IsCommandInEdition(lists, kCmdRestoreMenuCustomisation));
    EXPECT_TRUE(IsCommandInEdition(lists, ID_APP_ABOUT));
    EXPECT_TRUE(IsCommandInEdition(lists, kCmdMakeSolderSide));
}

TEST(EditionCommands, ManufactureEditionDropsRestoreMenuCustomisationBeforeTheBaseCommands)
{
    const Ids excluded = BuildEditionCommandLists(kEditionTracoraMake).EditionExcluded;
    const auto at = std::find(excluded.begin(), excluded.end(), kCmdRestoreMenuCustomisation);
    ASSERT_NE(at, excluded.end());
    // The entry after the command is read below, so the command must not be the last one.
    ASSERT_NE(at + 1, excluded.end());
    EXPECT_EQ(*(at + 1), ID_FILE_PRINT);   // the base list's first single command
    EXPECT_EQ(*(at - 1), 33167);           // the last command of the base list's last group
}

TEST(EditionCommands, DrawTextSitsInsideTheDrawingToolGroup)
{
    const Ids excluded = BuildEditionCommandLists(kEditionPlenara).EditionExcluded;
    const auto at = std::find(excluded.begin(), excluded.end(), kCmdDrawText);
    ASSERT_NE(at, excluded.end());
    // The neighbours also show that a list keeps the order of its groups and is not sorted: 33742
    // comes after 33882.
    EXPECT_EQ(*(at - 1), 33882);
    EXPECT_EQ(*(at + 1), 33742);
}

TEST(EditionCommands, MakeLayerSettingOffTakesTheMakeLayerCommandsOut)
{
    CEditionCommandLists lists = BuildEditionCommandLists(kEditionTracora);
    Ids hidden;
    const std::size_t before = lists.EditionExcluded.size();
    // TRUE is returned here, where the commands go out. Bringing them back returns FALSE although
    // the lists change then too, so the result does not mean "something changed".
    EXPECT_TRUE(UpdateMakeLayerCommands(lists, hidden, TRUE, 0));
    EXPECT_EQ(lists.EditionExcluded.size(), before + 2);
    EXPECT_FALSE(IsCommandInEdition(lists, kCmdMakeSolderSide));
    EXPECT_FALSE(IsCommandInEdition(lists, kCmdMakeComponentSide));

    // Already out: nothing is appended twice.
    UpdateMakeLayerCommands(lists, hidden, TRUE, 0);
    EXPECT_EQ(lists.EditionExcluded.size(), before + 2);
}

TEST(EditionCommands, MakeLayerSettingOnBringsThemBackEvenWhenListedTwice)
{
    CEditionCommandLists lists = BuildEditionCommandLists(kEditionPlenara);   // group 25 lists both
    lists.EditionExcluded.push_back(kCmdMakeSolderSide);
    lists.EditionExcluded.push_back(kCmdMakeComponentSide);
    // The repeated command and the unrelated 33001 show that all occurrences are removed and that
    // other hidden commands stay.
    Ids hidden{kCmdMakeSolderSide, 33001, kCmdMakeComponentSide, kCmdMakeSolderSide};
    EXPECT_FALSE(UpdateMakeLayerCommands(lists, hidden, TRUE, 1));
    EXPECT_TRUE(IsCommandInEdition(lists, kCmdMakeSolderSide));
    EXPECT_TRUE(IsCommandInEdition(lists, kCmdMakeComponentSide));
    EXPECT_EQ(hidden, Ids{33001});
}

TEST(EditionCommands, MakeLayerSettingLeavesOtherCasesAlone)
{
    // Both present and the setting on: the user's hidden list is kept.
    CEditionCommandLists board = BuildEditionCommandLists(kEditionTracora);
    Ids hidden{kCmdMakeSolderSide};
    const Ids excluded = board.EditionExcluded;
    // The hidden list is purged only when the commands had to be brought back into the edition, as
    // in the test above; here neither was excluded.
    EXPECT_FALSE(UpdateMakeLayerCommands(board, hidden, TRUE, 1));
    EXPECT_EQ(board.EditionExcluded, excluded);
    EXPECT_EQ(hidden, Ids{kCmdMakeSolderSide});

    // Outside the board layer scheme nothing happens at all.
    CEditionCommandLists drawing = BuildEditionCommandLists(kEditionPlenara);
    const Ids drawingExcluded = drawing.EditionExcluded;
    // This edition excludes both commands, so with TRUE as the third argument the setting 1 would
    // bring them back. FALSE stops that before either list is touched.
    EXPECT_FALSE(UpdateMakeLayerCommands(drawing, hidden, FALSE, 1));
    EXPECT_FALSE(UpdateMakeLayerCommands(drawing, hidden, FALSE, 0));
    EXPECT_EQ(drawing.EditionExcluded, drawingExcluded);
}

} // namespace
