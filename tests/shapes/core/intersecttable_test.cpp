// Intersections through the table of kind pairs: pairs nobody wrote answer nothing and end,
// either order gives the written pair, compounds answer through their members (however deep the
// nesting), and a shape with intersection code of its own is asked once.
#include <gtest/gtest.h>

#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/singlepoint.h"

namespace {

// A kind of the table with no pairs of its own.
class TableSilentKind : public CExtentShape {
    DECLARE_DYNCREATE(TableSilentKind)
};
IMPLEMENT_DYNCREATE(TableSilentKind, CShape)

// A compound kind: its members answer for it.
class TableCompound : public CExtentShape {
    DECLARE_DYNCREATE(TableCompound)
public:
    CShapeList members;
    ~TableCompound() override { members.DeleteAll(); }
};
IMPLEMENT_DYNCREATE(TableCompound, CShape)

CShapeList* MembersOf(CShape& compound) { return &static_cast<TableCompound&>(compound).members; }

// A shape outside the table that answers every pair itself, counting how often it is asked.
class OwnCodeShape : public CExtentShape {
    DECLARE_DYNCREATE(OwnCodeShape)
public:
    int asked = 0;
    int IntersectWithShape(CShape*, CDPointTypeListD* points, CIntersectParams*) override
    {
        ++asked;
        points->AddPoint(CDPoint(7, 7), 12);
        return 1;
    }
};
IMPLEMENT_DYNCREATE(OwnCodeShape, CShape)

// A shape outside the table that has no intersection code at all.
class NoCodeShape : public CExtentShape {
    DECLARE_DYNCREATE(NoCodeShape)
};
IMPLEMENT_DYNCREATE(NoCodeShape, CShape)

struct TableKinds : testing::Test {
    static void SetUpTestSuite()
    {
        RegisterShapeKind(RUNTIME_CLASS(TableSilentKind));
        RegisterCompoundMembers(RUNTIME_CLASS(TableCompound), &MembersOf);
    }
    CDPointTypeListD points{16};
    CIntersectParams params;
    ~TableKinds() override { points.DeleteAll(); }
    int Count(CShape& a, CShape& b)
    {
        points.DeleteAll();
        params.m_result = 99;
        return a.IntersectWithShape(&b, &points, &params);
    }
};

}  // namespace

TEST_F(TableKinds, PairsNobodyWroteAnswerNothingInEitherOrder)
{
    TableSilentKind silent;
    CFreeLine axis(0.0, 1.0, 0.0, 1);
    for (auto [a, b] : {std::pair<CShape*, CShape*>{&silent, &axis}, {&axis, &silent}, {&silent, &silent}}) {
        EXPECT_EQ(Count(*a, *b), 0);
        EXPECT_EQ(params.m_result, 0);   // the hit code is cleared
        EXPECT_EQ(points.GetCount(), 0);
    }
}

TEST_F(TableKinds, AWrittenPairAnswersInEitherOrder)
{
    CFreeLine axis(0.0, 1.0, 0.0, 1);
    CSinglePoint onAxis(CDPoint(4, 0), 1, kPointGeometric);
    EXPECT_TRUE(HasIntersector(RUNTIME_CLASS(CSinglePoint), RUNTIME_CLASS(CFreeLine)));
    EXPECT_EQ(Count(axis, onAxis), 1);
    EXPECT_EQ(Count(onAxis, axis), 1);
    POSITION first = points.GetHeadPosition();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(points.GetNextNode(first)->x, 4.0, 1e-12);
}

TEST_F(TableKinds, CompoundsAnswerThroughTheirMembersHoweverDeep)
{
    CFreeLine axis(0.0, 1.0, 0.0, 1);
    TableCompound outer;
    outer.members.AddTail(new CSinglePoint(CDPoint(1, 0), 1, kPointGeometric));
    outer.members.AddTail(new CSinglePoint(CDPoint(2, 5), 1, kPointGeometric));   // off the axis
    auto* inner = new TableCompound;
    inner->members.AddTail(new CSinglePoint(CDPoint(3, 0), 1, kPointGeometric));
    outer.members.AddTail(inner);
    EXPECT_EQ(Count(outer, axis), 2);
    EXPECT_EQ(Count(axis, outer), 2);

    // A chain of compounds deeper than a drawing should hold ends without exhausting the stack;
    // the point at its bottom is too deep to be reached.
    TableCompound chain;
    TableCompound* last = &chain;
    for (int i = 0; i < 10000; ++i) {
        auto* next = new TableCompound;
        last->members.AddTail(next);
        last = next;
    }
    last->members.AddTail(new CSinglePoint(CDPoint(1, 0), 1, kPointGeometric));
    EXPECT_EQ(Count(chain, axis), 0);
    // Deleting the chain must not recurse as deep either.
    while (!chain.members.IsEmpty()) {
        CObject* link = chain.members.RemoveHead();
        if (auto* compound = dynamic_cast<TableCompound*>(link)) {
            chain.members.AddTail(&compound->members);
            compound->members.RemoveAll();
        }
        delete link;
    }
}

TEST_F(TableKinds, AShapeWithItsOwnCodeIsAskedOnceAndTwoWithoutCodeEnd)
{
    CFreeLine axis(0.0, 1.0, 0.0, 1);
    OwnCodeShape own;
    EXPECT_EQ(Count(axis, own), 1);
    EXPECT_EQ(own.asked, 1);
    NoCodeShape a, b;
    EXPECT_EQ(Count(a, b), 0);
    EXPECT_EQ(Count(axis, a), 0);
    EXPECT_EQ(Count(a, axis), 0);
}
