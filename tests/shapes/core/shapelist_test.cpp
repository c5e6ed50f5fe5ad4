/*
 * Checks shape lists both as stored bytes and as lists edited in memory. The archive tests store a
 * list and load it back, or hand the loader bytes written out by hand, and look at what arrives,
 * which exception is thrown and which messages were shown. The other tests cover empty entries,
 * undo edits, copying and extents, and the replacement map of the transform parameters. Shapes
 * made with new pass into an owning CShapeListD, while a plain CShapeList mostly names shapes that
 * belong elsewhere.
 */
#include <gtest/gtest.h>

#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "testshapes.h"

namespace {
// The entries of a list as the given shapes' letters ('-' for an empty entry).
std::string Letters(const CShapeList& list, const std::vector<std::pair<CShape*, char>>& names)
{
    // Entries are matched by pointer alone and never dereferenced, so names may still mention a
    // shape that has left the list. A member that names does not mention shows as '?', which makes
    // a leftover shape visible in the compared string.
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* member = list.GetNext(pos);
        char c = member ? '?' : '-';
        for (const auto& [shape, letter] : names)
            if (shape == member)
                c = letter;
        out += c;
    }
    return out;
}
}  // namespace

TEST(ShapeListArchive, DropsUnsaveableMembersAndEmptyEntriesOnLoad)
{
    for (WORD level : {0, 1, 2}) {
        CShapeListD list;
        list.AddShape(new TestLine(CDPoint(0, 0), CDPoint(1, 2)));
        list.AddShape(nullptr);
        list.AddShape(new TestPath);
        list.AddShape(new TestCircle(CDPoint(3, 3), 1.0));
        const Bytes bytes = StoreAt(level, [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); });
        // Numbers are little-endian: a version word, a four-byte count, then the code of the first
        // member. The count is 3 for four entries, as the path is left out but the empty entry is
        // still stored. Levels 0 and 1 both write version 1.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), Hex(level <= 1 ? "0100 03000000 0500" : "0200 03000000 0500"));

        CShapeListD back;
        back.AddShape(new TestLine(CDPoint(9, 9), CDPoint(8, 8)));   // replaced by the load
        LoadFrom(bytes, [&](CArchive& ar) { back.SerializeEx(ar, 0, nullptr); });
        // The empty entry was in the file but is not rebuilt, so 3 stored members become 2.
        ASSERT_EQ(back.GetCount(), 2);
        EXPECT_TRUE(back.GetFirstShape()->IsSameAs(list.GetFirstShape(), 0));
        EXPECT_NE(dynamic_cast<TestCircle*>(back.GetLastShape()), nullptr);
    }
}

TEST(ShapeListArchive, RefusesMalformedAndLaterData)
{
    CShapeListD list;
    // A member code that names no shape, a count larger than the data, and a layer record.
    for (const char* bad : {"0200 01000000 1D00", "0200 FFFFFF00 0500", "0200 01000000 0100 0100"}) {
        EXPECT_THROW(LoadFrom(Hex(bad), [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }), CArchiveException)
            << bad;
    }
    CScriptedAnswerer answers;
    // Version 3 is refused even with no members. This and the unknown code FFFF below end in a
    // user exception with a message, unlike the malformed data above, which raises an archive
    // exception.
    EXPECT_THROW(LoadFrom(Hex("0300 00000000"), [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }),
                 CUserException);
    EXPECT_THROW(LoadFrom(Hex("0200 01000000 FFFF"), [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }),
                 CUserException);
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{IDS_TOO_NEW_VERSION, IDS_TOO_NEW_VERSION}));

    // Too many: Cancel ends the load.
    answers.Clear();
    // The answer has to be queued before the load, because the question is asked while LoadFrom is
    // still running.
    answers.QueueAnswer(IDCANCEL);
    EXPECT_THROW(LoadFrom(Hex("0200 FFFFFFFF"), [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); }),
                 CUserException);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_TOO_MANY_OBJECTS});
}

TEST(ShapeList, NullEntriesAndIteration)
{
    TestLine a(CDPoint(0, 0), CDPoint(1, 1));
    CShapeList list;
    list.AddShape(nullptr);
    list.AddShape(&a);
    list.AddShape(nullptr);
    list.AddShape(nullptr);
    POSITION pos = list.GetHeadPosition();
    // The first call steps over the leading empty entry. The second finds only empty entries after
    // a, so it returns null and leaves the position at the end.
    EXPECT_EQ(list.GetNextShape(pos), &a);
    EXPECT_EQ(list.GetNextShape(pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    CShapeList empties;
    empties.AddShape(nullptr);
    empties.AddShape(nullptr);
    // Two entries are present, but neither is a shape, so the list counts as having none.
    EXPECT_FALSE(empties.HasShapes());
    EXPECT_EQ(empties.TestEndPoint(0), 0);
}

TEST(ShapeList, UndoListEdits)
{
    CShapeListD owner;
    CShape* a = new TestLine(CDPoint(0, 0), CDPoint(1, 0));
    CShape* b = new TestLine(CDPoint(0, 0), CDPoint(2, 0));
    CShape* c = new TestLine(CDPoint(0, 0), CDPoint(3, 0));
    CShape* d = new TestLine(CDPoint(0, 0), CDPoint(4, 0));
    const std::vector<std::pair<CShape*, char>> names = {{a, 'a'}, {b, 'b'}, {c, 'c'}, {d, 'd'}};
    for (CShape* s : {a, b, c, d})
        owner.AddShape(s);

    CShapeList removed;
    removed.AddShape(d);
    removed.AddShape(b);
    owner.DeleteListed(&removed);   // d first: the search for b starts after d
    // d is the last entry, so nothing follows it where b could be found, and b stays. The list of
    // removals is emptied all the same.
    EXPECT_EQ(Letters(owner, names), "abc");
    EXPECT_EQ(removed.GetCount(), 0);

    CShapeList order;
    order.AddShape(c);
    order.AddShape(a);
    owner.ReorderByList(&order);
    // The listed shapes come first in the order given, and b, which is not listed, keeps its place
    // behind them.
    EXPECT_EQ(Letters(owner, names), "cab");

    CShape* x = new TestLine(CDPoint(5, 5), CDPoint(6, 6));
    auto withX = names;
    withX.push_back({x, 'x'});
    CShapeList oldList, newList;
    oldList.AddShape(a);
    newList.AddShape(x);
    owner.ReplaceEntries(&oldList, &newList, TRUE);
    // The entry of a becomes empty and x is put right after it. The shape a itself stays alive,
    // which the undo below relies on.
    EXPECT_EQ(Letters(owner, withX), "c-xb");

    // Undo: the replaced shape goes back into the empty entry, the new one is removed.
    CShapeList restore;
    restore.AddShape(a);
    // Filling the gap gives c, a, x, b; taking x out then restores the order from before the
    // replacement.
    owner.FillNullEntries(&restore);
    CShapeList added;
    added.AddShape(x);
    EXPECT_TRUE(owner.RemoveAndDeleteListed(&added));
    EXPECT_EQ(Letters(owner, names), "cab");

    owner.NullOutEntry(a);
    owner.RemoveNullEntries();
    EXPECT_EQ(Letters(owner, names), "cb");
    // Emptying the entry took a out of the owner without deleting it, so the test has to free it.
    delete a;
}

TEST(ShapeList, CopiesAndExtents)
{
    CShapeListD source;
    source.AddShape(new TestLine(CDPoint(0, 0), CDPoint(1, 1)));
    source.AddShape(nullptr);
    source.AddShape(new TestCircle(CDPoint(5, 5), 1.0));
    CShapeListD copies;
    // Starts at 1 so that the 0 expected below proves that CopyFrom wrote it.
    int failed = 1;
    CTransformParams params;
    copies.CopyFrom(&source, TRUE, &params, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(copies.GetCount(), 2);
    int dup = 0;
    // An equal line is already among the copies, so no further clone is added.
    EXPECT_FALSE(copies.AddCloneIfNew(source.GetFirstShape(), &dup));
    EXPECT_EQ(dup, 0);

    CDRect r;
    copies.UnionStoredRects(&r);
    // Left, top, right, bottom: the line covers 0 to 1 and the circle 4 to 6 on both axes, so
    // together they span 0 to 6.
    EXPECT_TRUE(r.Equals(CDRect(0, 6, 6, 0)));

    CShapeListD bare;
    bare.AddShape(new CShape);
    // A bare CShape cannot be copied, and that is reported through failed.
    copies.CopyFrom(&bare, TRUE, &params, &failed);
    EXPECT_EQ(failed, 1);
}

TEST(TransformParams, ShapeMapPairs)
{
    TestLine a(CDPoint(0, 0), CDPoint(1, 1)), b(CDPoint(0, 0), CDPoint(2, 2)), c(CDPoint(0, 0), CDPoint(3, 3));
    CTransformParams noMap;
    // Without a map nothing can be recorded: the answer is 2, and a lookup gives back the shape
    // itself with found cleared.
    EXPECT_EQ(noMap.SetReplacement(&a, &b), 2);
    int found = 1;
    EXPECT_EQ(noMap.FindReplacement(&a, &found), &a);
    EXPECT_EQ(found, 0);

    CTransformParams params(TRUE);
    // FALSE means a had no replacement yet; the second call answers TRUE and its shape c takes the
    // place of b.
    EXPECT_EQ(params.SetReplacement(&a, &b), FALSE);
    EXPECT_EQ(params.SetReplacement(&a, &c), TRUE);
    EXPECT_EQ(params.FindReplacement(&a, &found), &c);
    EXPECT_EQ(found, 1);
}
