// Explode of pattern and tiled gradient fills: the tiles come out as shapes, masked by the
// outline, where the painted tiles were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/lines/line.h"

namespace {

const CShapePen kExplodePen(kPenStylePlain, 0.3, 10.0, RGB(0, 0, 0), 0);

// A 40 x 40 square whose reference point (where it ends) is its top-left corner.
std::unique_ptr<CPath> Square(const CShapeBrush& brush)
{
    const std::vector<CDPoint> corners = {{0, 40}, {40, 40}, {40, 0}, {0, 0}, {0, 40}};
    auto path = std::make_unique<CPath>(&kExplodePen, nullptr, 1, kPathDrawing);
    for (std::size_t i = 1; i < corners.size(); ++i)
        path->AddSegment(new CLine(corners[i - 1], corners[i], &kExplodePen, nullptr, 1));
    path->SetBrushRecalc(brush);
    return path;
}

// A pattern of one diagonal line, tiled 10 x 10 as it is.
CShapeBrush DiagonalPattern(int layout, double tileSize)
{
    CShapeBrush brush(kFillPattern);
    auto* pattern = static_cast<CPatternFillVar*>(brush.EditFill());
    pattern->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(10, 10), &kExplodePen, nullptr, 1));
    pattern->m_sizeMode = kTileFixedSize;
    pattern->m_keepAspect = 0;
    pattern->m_tileWidth = pattern->m_tileHeight = tileSize;
    pattern->m_layout = layout;
    return brush;
}

CShapeBrush TiledGradient(int type, int contour, BOOL transparent)
{
    CShapeBrush brush(kFillGraduated);
    auto* gradient = static_cast<CGraduatedFillVar*>(brush.EditFill());
    gradient->m_gradientType = type;
    gradient->m_contourKind = contour;
    gradient->m_sizeMode = kTileFixedSize;
    gradient->m_keepAspect = 0;
    gradient->m_tileWidth = gradient->m_tileHeight = 20.0;
    gradient->m_transparentBackground = transparent;
    gradient->m_backgroundColour = RGB(250, 240, 0);
    return brush;
}

CDPoint CentreOf(const CShape& s)
{
    const CDRect& e = s.DisplayExtent();
    return {(e.left + e.right) / 2.0, (e.top + e.bottom) / 2.0};
}

} // namespace

TEST(FillExplode, PatternTilesComeOutMaskedByTheOutline)
{
    RegisterShapeKinds();
    CExplodeSettings once;
    struct Case {
        int layout;
        CDPoint secondStart, secondEnd;   // the tile right of the first, top row
        CDPoint belowStart, belowEnd;     // the tile under the first
    };
    const Case cases[] = {
        {0, {10, 30}, {20, 40}, {0, 20}, {10, 30}},
        // Flip X mirrors every second column, Flip Y every second row.
        {1, {20, 30}, {10, 40}, {0, 20}, {10, 30}},
        {2, {10, 30}, {20, 40}, {0, 30}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto square = Square(DiagonalPattern(c.layout, 10.0));
        CShapeListD out;
        ASSERT_EQ(square->Explode(&out, &once, nullptr), 2);
        ASSERT_EQ(out.CountShapes(), 2);
        CGroup* tiles = AsGroup(out.GetFirstShape());
        ASSERT_NE(tiles, nullptr);
        EXPECT_TRUE(tiles->IsMasked());
        ASSERT_EQ(tiles->GetMembers().CountShapes(), 16);
        const CPath* outline = AsPath(out.GetLastShape());
        ASSERT_NE(outline, nullptr);
        EXPECT_FALSE(outline->HasFill());

        std::vector<const CLine*> lines;
        for (POSITION pos = tiles->GetMembers().GetHeadPosition(); pos;)
            lines.push_back(dynamic_cast<const CLine*>(tiles->GetMembers().GetNextShape(pos)));
        ASSERT_NE(lines[0], nullptr);
        EXPECT_TRUE(lines[0]->Start().Equals(CDPoint(0, 30)));
        EXPECT_TRUE(lines[0]->End().Equals(CDPoint(10, 40)));
        ASSERT_NE(lines[1], nullptr);
        EXPECT_TRUE(lines[1]->Start().Equals(c.secondStart));
        EXPECT_TRUE(lines[1]->End().Equals(c.secondEnd));
        ASSERT_NE(lines[4], nullptr);
        EXPECT_TRUE(lines[4]->Start().Equals(c.belowStart));
        EXPECT_TRUE(lines[4]->End().Equals(c.belowEnd));
    }

    // Fully: the tiles and the outline's sides, each a shape of its own.
    CExplodeSettings fully;
    fully.kind = kExplodeFully;
    auto square = Square(DiagonalPattern(0, 10.0));
    CShapeListD out;
    EXPECT_GT(square->Explode(&out, &fully, nullptr), 0);
    EXPECT_EQ(out.CountShapes(), 16 + 4);
    for (POSITION pos = out.GetHeadPosition(); pos;)
        EXPECT_NE(dynamic_cast<const CLine*>(out.GetNextShape(pos)), nullptr);
}

TEST(FillExplode, TooManyTilesLeaveTheShapeWhole)
{
    RegisterShapeKinds();
    CExplodeSettings once;
    auto square = Square(DiagonalPattern(0, 0.01));
    CShapeListD out;
    EXPECT_EQ(square->Explode(&out, &once, nullptr), -1);
    EXPECT_EQ(out.CountShapes(), 0);
}

TEST(FillExplode, TiledGradientGivesOneGradientShapePerTile)
{
    RegisterShapeKinds();
    CExplodeSettings once;
    auto square = Square(TiledGradient(kGradientShape, kContourCircle, TRUE));
    CShapeListD out;
    ASSERT_EQ(square->Explode(&out, &once, nullptr), 2);
    CGroup* tiles = AsGroup(out.GetFirstShape());
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->GetMembers().CountShapes(), 4);
    const CDPoint centres[] = {{10, 30}, {30, 30}, {10, 10}, {30, 10}};
    int i = 0;
    for (POSITION pos = tiles->GetMembers().GetHeadPosition(); pos; ++i) {
        const CShape* tile = tiles->GetMembers().GetNextShape(pos);
        const CDPoint c = CentreOf(*tile);
        EXPECT_NEAR(c.x, centres[i].x, 1e-6);
        EXPECT_NEAR(c.y, centres[i].y, 1e-6);
        // The circle of a 20-wide tile has radius 10; the tile carries the gradient once.
        EXPECT_NEAR(tile->DisplayExtent().Width(), 20.0, 1e-6);
        EXPECT_FALSE(tile->HasPen());
        ASSERT_TRUE(tile->GetBrush().IsGraduated());
        const auto* own = static_cast<const CGraduatedFillVar*>(tile->GetBrush().GetFill());
        EXPECT_EQ(own->m_sizeMode, kTileFitOnce);
        EXPECT_EQ(own->m_gradientType, kGradientShape);
    }

    // A background lies once under the tiles, as a plain solid copy of the shape.
    auto radial = Square(TiledGradient(kGradientRadial, kContourOwn, FALSE));
    CShapeListD withBackground;
    ASSERT_EQ(radial->Explode(&withBackground, &once, nullptr), 3);
    const CShape* background = withBackground.GetFirstShape();
    EXPECT_TRUE(background->GetBrush().IsSolid());
    EXPECT_EQ(background->GetBrush().GetFillColour(), RGB(250, 240, 0));
    EXPECT_FALSE(background->HasPen());

    // A linear gradient has no tiles to give: only "Remove solid/graduated/texture fills" explodes it.
    auto linear = Square(TiledGradient(kGradientLinear, kContourOwn, TRUE));
    CShapeListD none;
    EXPECT_EQ(linear->Explode(&none, &once, nullptr), -1);
    CExplodeSettings remove;
    remove.removeFills = TRUE;
    EXPECT_EQ(linear->Explode(&none, &remove, nullptr), 4);
}
