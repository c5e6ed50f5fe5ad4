#include <gtest/gtest.h>

#include <utility>

#include "foundation/intersect.h"
#include "shapes/core/intersectremap.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

namespace {
// A segment whose reversal swaps its ends, so a reversed copy can be told from the original.
class CReversibleSegment : public TestLine {
public:
    CReversibleSegment(CDPoint a, CDPoint b) : TestLine(a, b) {}
    CShape* CreateCopy(BOOL) const override { return new CReversibleSegment(m_a, m_b); }
    void ReverseDirection(int reversal) override
    {
        std::swap(m_a, m_b);
        lastMode = reversal;
    }
    int lastMode = -1;
};

// A piece that cannot be copied.
class CUncopyableSegment : public TestLine {
public:
    CUncopyableSegment() : TestLine(CDPoint(0, 0), CDPoint(1, 0)) {}
    CShape* CreateCopy(BOOL) const override { return nullptr; }
};

CIntersect* AddRecord(CIntersectListD& list, int pieceIndex, double t, CShape* piece)
{
    auto* r = new CIntersect(CDPoint(pieceIndex, t), kHitCrossing);
    r->second.pieceIndex = pieceIndex;
    r->second.parameter = t;
    r->second.piece = piece;
    r->second.outerPiece = piece;
    list.AddTail(r);
    return r;
}
}  // namespace

TEST(IntersectRemap, LastRecordsTurnBackToTheOriginalShapeWithReversedOwnedPieces)
{
    CReversibleSegment original(CDPoint(0, 0), CDPoint(10, 0));
    CReversibleSegment reversedPiece(CDPoint(5, 0), CDPoint(2, 0));
    CIntersectListD list;
    CIntersect* untouched = AddRecord(list, 1, 0.25, &reversedPiece);
    CIntersect* a = AddRecord(list, 1, 0.25, &reversedPiece);
    CIntersect* b = AddRecord(list, 3, 0.9, &reversedPiece);
    CShapeListD owner;

    ASSERT_TRUE(RemapForReversed(&list, 2, &original, 3, TRUE, &owner, 7));

    // Piece 1 of 3 is piece 3 of the original, and the parameter runs the other way.
    EXPECT_EQ(a->second.shape, &original);
    EXPECT_EQ(a->second.pieceIndex, 3);
    EXPECT_DOUBLE_EQ(a->second.parameter, 0.75);
    EXPECT_EQ(b->second.pieceIndex, 1);
    EXPECT_NEAR(b->second.parameter, 0.1, 1e-12);
    // The first side is not touched, nor is the record before the last two.
    EXPECT_EQ(a->first.shape, nullptr);
    EXPECT_EQ(a->first.pieceIndex, 1);
    EXPECT_EQ(untouched->second.pieceIndex, 1);
    EXPECT_EQ(untouched->second.piece, &reversedPiece);

    // Each record's piece and outer piece are reversed copies that the owner list holds.
    EXPECT_EQ(owner.GetCount(), 4);
    for (CIntersect* r : {a, b}) {
        for (auto [piece, owned] : {std::pair{r->second.piece, r->second.pieceOwned},
                                    std::pair{r->second.outerPiece, r->second.outerOwned}}) {
            ASSERT_NE(piece, &reversedPiece);
            EXPECT_EQ(owned, 1);
            EXPECT_NE(owner.Find(piece), nullptr);
            auto* seg = dynamic_cast<CReversibleSegment*>(piece);
            ASSERT_NE(seg, nullptr);
            EXPECT_DOUBLE_EQ(seg->m_a.x, 2.0);
            EXPECT_DOUBLE_EQ(seg->m_b.x, 5.0);
            EXPECT_EQ(seg->lastMode, 7);
        }
    }
    // The piece the records referred to is left as it was.
    EXPECT_DOUBLE_EQ(reversedPiece.m_a.x, 5.0);
}

TEST(IntersectRemap, UncopyablePiecesKeepTheirReferenceAndShortListsReportFalse)
{
    CUncopyableSegment piece;
    CIntersectListD list;
    CIntersect* r = AddRecord(list, 2, 0.4, &piece);
    r->second.pieceOwned = 0;
    CShapeListD owner;

    EXPECT_FALSE(RemapForReversed(&list, 3, &piece, 2, TRUE, &owner, 0));
    // The one record there was is still remapped.
    EXPECT_EQ(r->second.pieceIndex, 1);
    EXPECT_DOUBLE_EQ(r->second.parameter, 0.6);
    EXPECT_EQ(r->second.piece, &piece);
    EXPECT_EQ(r->second.pieceOwned, 0);
    EXPECT_EQ(r->second.outerPiece, &piece);
    EXPECT_EQ(owner.GetCount(), 0);
}
