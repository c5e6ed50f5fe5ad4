/*
 * Checks line types as alternating dash and gap lengths, alone and in a list. Patterns built by a
 * small helper go through lookup, merging with the defaults, gap measurement and reversal, and a
 * list is then stored to bytes and loaded back. Hand-written byte strings cover input that the
 * load must refuse.
 */
#include <gtest/gtest.h>

#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/drawing/linetype.h"
#include "tests/support/archiveio.h"

namespace {
using archiveio::Bytes;
using archiveio::Hex;
// The result is allocated with new, so each caller hands it to a list or a unique_ptr. The lengths
// must fit m_lengths, as the copy has no bound of its own.
CLineType* Pattern(std::initializer_list<int> lengths, int id = 1, int firstIsGap = 0)
{
    auto* t = new CLineType;
    t->m_id = id;
    t->m_firstIsGap = firstIsGap;
    t->m_count = static_cast<int>(lengths.size());
    int i = 0;
    for (int l : lengths)
        t->m_lengths[i++] = l;
    return t;
}
}  // namespace

TEST(LineTypes, DefaultsAddOrFindAndMerge)
{
    CLineTypeList list;
    list.ResetToDefaults();
    EXPECT_EQ(list.GetCount(), 14);
    EXPECT_EQ(list.FindById(13)->m_lengths[5], 26);
    // The new pattern carries id 1, yet the answer is 3: the match goes by lengths, and the count
    // stays at 14.
    EXPECT_EQ(list.AddOrFind(Pattern({64, 64})), 3);
    EXPECT_EQ(list.GetCount(), 14);
    // Unmatched patterns are numbered from 256 upwards.
    EXPECT_EQ(list.AddOrFind(Pattern({10, 20})), 256);
    EXPECT_EQ(list.AddOrFind(Pattern({11, 20})), 257);

    // A solid pattern under another id is not the solid or no-pen line type.
    CLineTypeList own;
    own.AddTailSafe(Pattern({128}, 7));
    own.MergeDefaults();
    // The one own pattern plus all 14 defaults.
    EXPECT_EQ(own.GetCount(), 15);
    EXPECT_NE(own.FindById(0), nullptr);
    EXPECT_NE(own.FindById(1), nullptr);
    own.DeleteAll();
    list.DeleteAll();
}

TEST(LineTypes, ShortestGapAndReversal)
{
    // With m_firstIsGap 0 the odd places are gaps, so the 0 at place 2 is a dash and does not
    // count as the shortest gap.
    std::unique_ptr<CLineType> a(Pattern({100, 14, 0, 14}));
    EXPECT_EQ(a->ShortestGap(), 14);
    std::unique_ptr<CLineType> b(Pattern({0, 128}));
    EXPECT_EQ(b->ShortestGap(), 128);
    std::unique_ptr<CLineType> c(Pattern({100, 10, 8, 10}));
    CLineType r;
    r.SetReversed(*c);
    EXPECT_EQ(r.m_lengths[0], 10);
    EXPECT_EQ(r.m_lengths[3], 100);
    // Reversed, the lengths run 10, 8, 10, 100; the former last gap now leads, so the flag flips.
    EXPECT_EQ(r.m_firstIsGap, 1);
}

TEST(LineTypes, ListArchiveMergesDefaultsAndRefusesOverlongPatterns)
{
    CLineTypeList list;
    list.ResetToDefaults();
    list.AddOrFind(Pattern({10, 20}));
    const Bytes bytes = archiveio::StoreAtLevel(0, [&](CArchive& ar) { list.SerializeEx(ar, 0, nullptr); });
    // Little-endian words: schema 2, then the next id 0x0101, which is 257 after one pattern took
    // 256.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Hex("0200 0101"));

    CLineTypeList back;
    archiveio::LoadWith(bytes, [&](CArchive& ar) { back.SerializeEx(ar, 0, nullptr); });
    EXPECT_EQ(back.GetCount(), 15);
    EXPECT_EQ(back.m_nextId, 257);

    // Schema 1: no next id; a pattern of eleven elements cannot be right.
    const Bytes overlong = Hex("0100 0100 01000000 0200 0100 0500 00 0B00 "
                               "0100 0100 0100 0100 0100 0100 0100 0100 0100 0100 0100");
    CLineTypeList refused;
    EXPECT_THROW(archiveio::LoadWith(overlong, [&](CArchive& ar) { refused.SerializeEx(ar, 0, nullptr); }), CArchiveException);
    // The refused pattern must not stay behind in the list.
    EXPECT_EQ(refused.GetCount(), 0);

    CScriptedAnswerer answers;
    // Schema 3 raises a different exception type from a damaged pattern.
    EXPECT_THROW(archiveio::LoadWith(Hex("0300 0001"), [&](CArchive& ar) { refused.SerializeEx(ar, 0, nullptr); }), CUserException);
    list.DeleteAll();
    back.DeleteAll();
}
