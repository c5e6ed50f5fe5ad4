#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shapes/core/pointchain.h"
#include "testshapes.h"

namespace {

struct Cloud {
    CDPointTypeListD list;
    explicit Cloud(const std::vector<CDPoint>& points)
    {
        for (const CDPoint& p : points)
            list.AddPoint(p, kChainDraw);
    }
    ~Cloud() { list.DeleteAll(); }
    // The chained nodes as (x, y, type).
    std::vector<std::tuple<double, double, int>> Nodes() const
    {
        std::vector<std::tuple<double, double, int>> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CDPointType* n = list.GetNextNode(pos);
            out.emplace_back(n->x, n->y, n->type);
        }
        return out;
    }
};

using Chain = std::vector<std::tuple<double, double, int>>;

}  // namespace

TEST(PointChain, RowBecomesOneChainFromTheLowestPoint)
{
    std::unique_ptr<CTestPolygon> room(NewSquare(-10, -10, 40));
    // Shuffled; on equal heights the leftmost point starts the chain.
    Cloud cloud({CDPoint(2, 0), CDPoint(1, 0), CDPoint(0, 0), CDPoint(3, 0)});
    ChainPoints(cloud.list, room.get(), 1.5, 0, nullptr);
    EXPECT_EQ(cloud.Nodes(), (Chain{{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}));
}

TEST(PointChain, OrdersTheSegmentsAbCdBc)
{
    // The centre points of three spans A-B, C-D and B-C lie out of order in the cloud; the chain
    // follows them A, B, C, D.
    std::unique_ptr<CTestPolygon> room(NewSquare(-10, -10, 40));
    Cloud cloud({CDPoint(0, 0), CDPoint(1, 0), CDPoint(3, 0), CDPoint(4, 0), CDPoint(2, 0)});
    ChainPoints(cloud.list, room.get(), 1.5, 0, nullptr);
    EXPECT_EQ(cloud.Nodes(), (Chain{{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}}));
}

TEST(PointChain, WallOfTheShapeSplitsTheChains)
{
    // A U-shaped outline: the two arms are 1 apart, across the slot between them.
    CTestPolygon u({CDPoint(0, 0), CDPoint(3, 0), CDPoint(3, 10), CDPoint(2, 10), CDPoint(2, 1), CDPoint(1, 1),
                    CDPoint(1, 10), CDPoint(0, 10)});
    Cloud cloud({CDPoint(0.5, 5), CDPoint(0.5, 6), CDPoint(2.5, 5), CDPoint(2.5, 6)});
    ChainPoints(cloud.list, &u, 3.0, 0, nullptr);
    const Chain nodes = cloud.Nodes();
    ASSERT_EQ(nodes.size(), 4u);
    int moves = 0;
    for (const auto& n : nodes)
        moves += std::get<2>(n) == kChainMove;
    EXPECT_EQ(moves, 2);
    // No drawn segment jumps across the slot.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (std::get<2>(nodes[i]) == kChainDraw) {
            EXPECT_EQ(std::get<0>(nodes[i]), std::get<0>(nodes[i - 1]));
        }
    }
}

TEST(PointChain, SinglePointIsOneMoveAndNeverClosed)
{
    Cloud cloud({CDPoint(5, 5)});
    ChainPoints(cloud.list, nullptr, 10.0, 0, nullptr);
    EXPECT_EQ(cloud.Nodes(), (Chain{{5, 5, 0}}));
}

TEST(PointChain, ChainThatTurnsBackIsClosed)
{
    // Right, up, then back left past its start: the chain turns back and is closed at both ends.
    Cloud cloud({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(-0.2, 1)});
    ChainPoints(cloud.list, nullptr, 1.5, 0, nullptr);
    const Chain nodes = cloud.Nodes();
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes.front(), std::make_tuple(-0.2, 1.0, 0));
    EXPECT_EQ(nodes[1], std::make_tuple(0.0, 0.0, 1));
    EXPECT_EQ(nodes.back(), std::make_tuple(0.0, 0.0, 1));
}

TEST(PointChain, EndExtendsToANearbyChain)
{
    // Two chains far apart except for their near ends.
    Cloud cloud({CDPoint(0, 0), CDPoint(1, 0), CDPoint(1.4, 10), CDPoint(2.4, 10)});
    ChainPoints(cloud.list, nullptr, 1.2, 0, nullptr);
    const Chain nodes = cloud.Nodes();
    // The first chain (0,0)-(1,0) reaches out to the nearest point of the other chain.
    ASSERT_GE(nodes.size(), 5u);
    EXPECT_EQ(nodes[2], std::make_tuple(1.4, 10.0, 1));
}

TEST(PointChain, AbortBeforehandLeavesTheListAlone)
{
    Cloud cloud({CDPoint(2, 1), CDPoint(0, 0)});
    int flag = 1;
    ChainPoints(cloud.list, nullptr, 5.0, 1, &flag);
    EXPECT_EQ(cloud.Nodes(), (Chain{{2, 1, 1}, {0, 0, 1}}));
    EXPECT_EQ(flag, 1);
}
