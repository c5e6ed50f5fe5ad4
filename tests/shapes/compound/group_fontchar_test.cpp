// The character design frame group: its seven members, their geometry and colours, and the
// rebuild of its glyph outline.
#include <gtest/gtest.h>

#include "shapes/compound/group.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

// M = 1, W = 10, H = 12, L = 2, A = 6 at the origin.
CFontCharFrame SmallFrame()
{
    CFontCharFrame f;
    f.code = 'A';
    f.advance = 6.0;
    f.margin = 1.0;
    f.cellWidth = 10.0;
    f.leftOffset = 2.0;
    f.guideHeight = 3.0;
    f.cellHeight = 12.0;
    f.guideDrop = 2.0;
    f.advanceColour = RGB(1, 2, 3);
    f.cellColour = RGB(4, 5, 6);
    f.guideColour = RGB(7, 8, 9);
    f.selectedColour = RGB(255, 0, 0);
    // The labels are texts in the program; a point stands in for them here.
    f.makeLabel = [](const CString&, const CDPoint& at, double, int, int, const CShapeBrush&) {
        return NewStraightLine(at, at, CShapePen(), CShapeBrush(), -1);
    };
    return f;
}

CShape* Member(const CGroup& g, int index)
{
    POSITION pos = g.GetMembers().GetHeadPosition();
    CShape* s = nullptr;
    for (int i = 0; i <= index && pos; ++i)
        s = g.GetMembers().GetNextShape(pos);
    return s;
}

std::vector<CDPoint> Points(const CShape* s)
{
    std::vector<CDPoint> out;
    const auto* poly = dynamic_cast<const CPolyCurve*>(s);
    for (POSITION pos = poly ? poly->Nodes().GetHeadPosition() : nullptr; pos;)
        out.push_back(static_cast<CDPointType*>(poly->Nodes().GetNext(pos))->GetPoint());
    return out;
}

} // namespace

TEST(CharacterFrameGroup, BuildsTheSevenMembersInOrderWithTheirGeometryAndColours)
{
    CGroup g;
    ASSERT_EQ(g.BuildFromFontChar(SmallFrame()), 1);
    ASSERT_EQ(g.GetMembers().GetCount(), 7);
    // The advance band: the outer rectangle (0,0)-(12,14) with the hole (3,1)-(9,13).
    const std::vector<CDPoint> advance = Points(Member(g, 0));
    ASSERT_EQ(advance.size(), 10u);
    EXPECT_TRUE(advance[2].Equals(CDPoint(12, 14)));
    EXPECT_TRUE(advance[5].Equals(CDPoint(3, 1)));
    EXPECT_TRUE(advance[7].Equals(CDPoint(9, 13)));
    EXPECT_EQ(Member(g, 0)->GetBrush().GetFillColour(), RGB(1, 2, 3));
    EXPECT_TRUE(Member(g, 0)->GetPen().IsNone());
    // The cell band has the hole (1,1)-(11,13).
    const std::vector<CDPoint> cell = Points(Member(g, 1));
    ASSERT_EQ(cell.size(), 10u);
    EXPECT_TRUE(cell[5].Equals(CDPoint(1, 1)));
    EXPECT_TRUE(cell[7].Equals(CDPoint(11, 13)));
    EXPECT_EQ(Member(g, 1)->GetBrush().GetFillColour(), RGB(4, 5, 6));
    // The base line at M + G and the top line at M + H - D, over the advance.
    auto* base = dynamic_cast<CLine*>(Member(g, 2));
    auto* top = dynamic_cast<CLine*>(Member(g, 3));
    ASSERT_TRUE(base && top);
    EXPECT_TRUE(base->Start().Equals(CDPoint(3, 4)));
    EXPECT_TRUE(base->End().Equals(CDPoint(9, 4)));
    EXPECT_TRUE(top->Start().Equals(CDPoint(3, 11)));
    EXPECT_EQ(base->GetPen().m_colour, RGB(7, 8, 9));
    // An empty glyph's outline is the frame's edge in the guide colour.
    EXPECT_EQ(Points(Member(g, 6)).size(), 5u);
    EXPECT_EQ(Member(g, 6)->GetPen().m_colour, RGB(7, 8, 9));
}

TEST(CharacterFrameGroup, RebuildingKeepsSevenMembersAndTheOutlineFollowsTheGlyph)
{
    CGroup g;
    CFontCharFrame f = SmallFrame();
    f.advance = 0.0;
    ASSERT_EQ(g.BuildFromFontChar(f), 1);
    ASSERT_EQ(g.BuildFromFontChar(f), 1);
    EXPECT_EQ(g.GetMembers().GetCount(), 7);
    auto* base = dynamic_cast<CLine*>(Member(g, 2));
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->Start().Equals(base->End()));

    f.advance = 6.0;
    f.hasShapes = TRUE;
    f.selected = TRUE;
    EXPECT_EQ(g.RebuildLastCharFrame(f), 1);
    EXPECT_EQ(Points(Member(g, 6)).size(), 10u);
    EXPECT_EQ(Member(g, 6)->GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(Member(g, 6)->GetBrush().GetFillColour(), RGB(255, 0, 0));

    CGroup lines;
    lines.AddMember(NewStraightLine({0, 0}, {1, 1}, CShapePen(), CShapeBrush(), 1));
    EXPECT_EQ(lines.RebuildLastCharFrame(f), 0);
    EXPECT_EQ(lines.GetMembers().GetCount(), 1);
}
