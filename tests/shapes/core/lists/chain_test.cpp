#include <gtest/gtest.h>

#include <string>

#include "shapes/core/shapelist.h"
#include "standins.h"

namespace {
// Corners of the unit square in order, so AB, BC and CD are three sides that chain end to start.
const CDPoint A(0, 0), B(1, 0), C(1, 1), D(0, 1);

TestLine* Seg(CDPoint a, CDPoint b) { return new TestLine(a, b); }

// Each segment as "from>to" with the corners named.
std::string Order(const CShapeList& list)
{
    // A point that is none of the four corners prints as '?', so a segment moved off its corner
    // shows up in the comparison.
    auto name = [](const CDPoint& p) {
        for (auto [q, n] : {std::pair{A, 'A'}, {B, 'B'}, {C, 'C'}, {D, 'D'}})
            if (p.Equals(q))
                return n;
        return '?';
    };
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The cast is unchecked, so the list may hold nothing but TestLine objects, and no null
        // entries.
        auto* l = static_cast<TestLine*>(list.GetNextShape(pos));
        out += std::string(1, name(l->m_a)) + name(l->m_b) + " ";
    }
    return out;
}
}  // namespace

TEST(Chaining, SegmentsEndToStart)
{
    CShapeListD list;
    list.AddShape(Seg(A, B));
    list.AddShape(Seg(C, D));
    list.AddShape(Seg(B, C));
    list.ChainSegments(0, FALSE, 0, nullptr);
    EXPECT_EQ(Order(list), "AB BC CD ");

    // DC and CB run against the path. With the second argument TRUE they may be turned, and the
    // string shows it because the start is printed before the end.
    CShapeListD turned;
    turned.AddShape(Seg(A, B));
    turned.AddShape(Seg(D, C));
    turned.AddShape(Seg(C, B));
    turned.ChainSegments(0, TRUE, 0, nullptr);
    EXPECT_EQ(Order(turned), "AB BC CD ");
}

TEST(Chaining, ExtendsOpenChainsBackwards)
{
    CShapeListD list;
    list.AddShape(Seg(B, C));
    list.AddShape(Seg(C, D));
    // AB comes before the segment the list starts with, so following ends to starts cannot place
    // it; it has to go in front of the head.
    list.AddShape(Seg(A, B));
    list.ChainAndExtend(0, FALSE, 0, nullptr);
    EXPECT_EQ(Order(list), "AB BC CD ");
}

TEST(Chaining, BackwardsSearchAndSmoothestTurn)
{
    CShapeListD list;
    list.AddShape(Seg(A, B));
    list.AddShape(Seg(C, D));
    list.AddShape(Seg(C, B));
    list.ChainBackwards(0, TRUE, 0, nullptr);
    EXPECT_EQ(Order(list), "AB BC CD ");

    // Two candidates leave B; their turns differ by less than the tolerance, so the smaller
    // second value wins.
    CShapeListD smooth;
    smooth.AddShape(Seg(A, B));
    auto* first = Seg(B, C);
    first->m_turn = 0.5;
    first->m_second = 3.0;
    auto* second = Seg(B, D);
    // Only 1e-7 above the turn of BC, so the second values decide: 1.0 beats 3.0 and BD goes
    // first.
    second->m_turn = 0.5000001;
    second->m_second = 1.0;
    smooth.AddShape(first);
    smooth.AddShape(second);
    smooth.ChainSmoothest(0, nullptr, FALSE);
    EXPECT_EQ(Order(smooth), "AB BD BC ");
    // Both were asked from AB's end direction (pointing back from B towards A).
    const double backFromB = B.AngleTo(A);
    EXPECT_DOUBLE_EQ(first->m_askedFrom, backFromB);
    EXPECT_DOUBLE_EQ(second->m_askedFrom, backFromB);
}

// Turns at the very ends of the range mean "straight on"; the second value's sign decides
// whether that counts as no turn at all or as a full one.
TEST(Chaining, SmoothestSnapsNearlyStraightTurnsBySecondValue)
{
    struct Case {
        const char* what;
        double turn, second;
        const char* expected;  // the snapped candidate BC against BD turning by 3
    };
    // A full turn is about 6.2831853. The value 6.2831850 is 3e-7 short and snaps, while 6.2831840
    // is 1.3e-6 short and keeps its size. Snapped to no turn, BC beats the 3 of BD; as a full turn
    // it loses.
    const Case cases[] = {
        {"tiny turn, bending left", 1e-7, 1.0, "AB BC BD "},
        {"tiny turn, straight", 1e-7, 0.0, "AB BD BC "},
        {"nearly full turn, bending left", 6.2831850, 1.0, "AB BC BD "},
        {"nearly full turn, bending right", 6.2831850, -1.0, "AB BD BC "},
        {"just inside the range stays", 6.2831840, 1.0, "AB BD BC "},
    };
    for (const auto& c : cases) {
        CShapeListD list;
        list.AddShape(Seg(A, B));
        auto* snapped = Seg(B, C);
        snapped->m_turn = c.turn;
        snapped->m_second = c.second;
        auto* other = Seg(B, D);
        other->m_turn = 3.0;
        // BD goes in ahead of BC, so a result of "AB BC BD" can only come from a reorder.
        list.AddShape(other);
        list.AddShape(snapped);
        list.ChainSmoothest(0, nullptr, FALSE);
        EXPECT_EQ(Order(list), c.expected) << c.what;
    }
}

TEST(Chaining, ClosesSmallGapsAtTheirMidpoint)
{
    CShapeListD list;
    list.AddShape(Seg(A, B));
    list.AddShape(Seg(CDPoint(1.01, 0), C));
    // The gap of 0.01 is under the limit of 0.1, so both ends move to (1 + 1.01) / 2 = 1.005.
    list.ChainClosingGaps(0, 0.1, FALSE, 0, nullptr);
    auto* ab = static_cast<TestLine*>(list.GetFirstShape());
    auto* bc = static_cast<TestLine*>(list.GetLastShape());
    EXPECT_TRUE(ab->m_b.Equals(CDPoint(1.005, 0)));
    EXPECT_TRUE(bc->m_a.Equals(CDPoint(1.005, 0)));
}

TEST(Chaining, AbortedBeforeStartChangesNothing)
{
    CShapeListD list;
    list.AddShape(Seg(A, B));
    list.AddShape(Seg(C, D));
    list.AddShape(Seg(B, C));
    // With the mode at 1 and the flag already set, the call stops before its first move; the same
    // list becomes AB BC CD in the first test.
    int flag = 1;
    list.ChainSegments(0, FALSE, 1, &flag);
    EXPECT_EQ(Order(list), "AB CD BC ");
}

TEST(Chaining, SameListsInOrderOrReversed)
{
    CShapeListD path, reversed;
    path.AddShape(Seg(A, B));
    path.AddShape(Seg(B, C));
    reversed.AddShape(Seg(C, B));
    reversed.AddShape(Seg(B, A));
    // The result is 1 for the same order and 2 for the same path run backwards, which is accepted
    // only when the second argument is TRUE. A list that matches just the beginning, like the
    // shorter one below, gives 0.
    EXPECT_EQ(path.IsSameAs(&path, FALSE), 1);
    EXPECT_EQ(path.IsSameAs(&reversed, TRUE), 2);
    EXPECT_EQ(path.IsSameAs(&reversed, FALSE), 0);
    CShapeListD shorter;
    shorter.AddShape(Seg(A, B));
    EXPECT_EQ(path.IsSameAs(&shorter, TRUE), 0);
}
