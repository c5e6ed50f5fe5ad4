// The tool box's record in setup files, against hand-laid bytes.
#include <gtest/gtest.h>

#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "shell/kvtools.h"
#include "tests/shell/toolboxes/toolboxfixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Store(CKVTools& box, int abortMode = 0, int* abortFlag = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        box.SerializeEx(ar, abortMode, abortFlag);
        // Closing flushes the archive into the file, and the block ends the archive's life before
        // Detach takes the bytes.
        ar.Close();
    }
    return file.Detach();
}

void Load(CKVTools& box, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    box.SerializeEx(ar, 0, nullptr);
}

// schema 1, large, 4 columns, variable icons, pick mode, toolbar help, no tool cursors, dock 3.
const Bytes kLargeFourColumns = {0x01, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00};
// schema 1, small, 2 columns, fixed icons, hold and slide, no help, tool cursors, dock 1.
const Bytes kSmallTwoColumns = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00};

// A record is seven little-endian 16-bit slots, except that toolbar help and tool cursors share
// the sixth as one byte each. ApplySettings takes its values in record order after the schema.
TEST(ToolBoxSettings, RecordsWriteTheSameBytesAtEverySaveLevel)
{
    CKVAppSettings settings;
    InstallAppSettings(&settings);
    CKVTools box;
    box.ApplySettings(1, 4, 0, 1, 1, 0, 3);
    CKVTools other;
    other.ApplySettings(0, 2, 1, 0, 0, 1, 1);
    for (WORD level = 0; level <= 3; ++level) {
        settings.m_saveAsVersion = level;
        EXPECT_EQ(Store(box), kLargeFourColumns) << level;
        EXPECT_EQ(Store(other), kSmallTwoColumns) << level;
    }
    // The installed pointer refers to a local object, so it is withdrawn before that object goes
    // out of scope.
    InstallAppSettings(nullptr);
}

TEST(ToolBoxSettings, ARecordRestoresTheBoxAndReloadsItsPicturesAtTheNewSize)
{
    FakeFrame frame;
    ASSERT_TRUE(frame.LoadFrame(2, WS_OVERLAPPEDWINDOW));
    CKVTools box;
    // Apart from the icon type, each setting starts out different from the record loaded below, so
    // a field that was not restored shows up.
    box.ApplySettings(0, 2, 0, 0, 0, 1, 0);
    ASSERT_TRUE(box.Create(&frame, ToolTable(kToolBoxDrawEdit), kBoxOneTool, 113));
    box.Rebuild();
    ASSERT_TRUE(box.GetButton(0).bitmap);
    EXPECT_EQ(box.GetButton(0).bitmap->GetWidth(), 23);

    // The test does not call Rebuild after this, so the wider cells and the 35 pixel picture must
    // come from loading itself.
    Load(box, kLargeFourColumns);
    EXPECT_EQ(box.SizeStyle, 1);
    EXPECT_EQ(box.Columns(), 4);
    EXPECT_EQ(box.FixedIcons, 0);
    EXPECT_EQ(box.PickMode, 1);
    EXPECT_EQ(box.ToolbarHelp, 1);
    EXPECT_EQ(box.ToolCursor, 0);
    EXPECT_EQ(box.DockCorner, 3);
    EXPECT_EQ(box.GetCellWidth(), 39);
    EXPECT_EQ(box.GetButtonCount() % 4, 0);
    ASSERT_TRUE(box.GetButton(0).bitmap);
    EXPECT_EQ(box.GetButton(0).bitmap->GetWidth(), 35);
    EXPECT_EQ(Store(box), kLargeFourColumns);

    // A stored column count of 0 counts as one column.
    Bytes zero = kSmallTwoColumns;
    // Byte 4 is the low byte of the column count; its high byte is already 0.
    zero[4] = 0;
    Load(box, zero);
    EXPECT_EQ(box.Columns(), 1);
    box.DestroyWindow();
    frame.DestroyWindow();
}

TEST(ToolBoxSettings, NewerOrCutRecordsAreRefused)
{
    CScriptedAnswerer answerer;
    CKVTools box;
    box.ApplySettings(0, 3, 0, 0, 1, 1, 2);
    Bytes newer = kLargeFourColumns;
    newer[0] = 2;
    EXPECT_THROW(Load(box, newer), CUserException);
    EXPECT_EQ(answerer.ShownIds(), (std::vector<UINT>{20150}));
    EXPECT_EQ(box.Columns(), 3);   // nothing of a refused record is taken
    EXPECT_EQ(box.SizeStyle, 0);
    // Nine bytes hold the schema, size, columns and icon type in full, then half of the pick mode.
    // The box still keeps its 3 columns, so values must not be applied while they are being read.
    const Bytes cut(kLargeFourColumns.begin(), kLargeFourColumns.begin() + 9);
    EXPECT_THROW(Load(box, cut), CArchiveException);
    EXPECT_EQ(box.Columns(), 3);
}

TEST(ToolBoxSettings, APendingAbortWritesNothing)
{
    // The input queue is shared by the whole process, so input left by another test is dropped
    // first.
    CInputQueue::Instance().Clear();
    CKVTools box;
    int flag = 1;
    EXPECT_TRUE(Store(box, kAbortOnEscape, &flag).empty());
    EXPECT_EQ(flag, 1);
    flag = 1;
    // With kAbortNever a flag that is already set does not stop the write: all 14 bytes come out
    // and the flag is reset to 0.
    EXPECT_EQ(Store(box, kAbortNever, &flag).size(), 14u);
    EXPECT_EQ(flag, 0);
}

} // namespace
