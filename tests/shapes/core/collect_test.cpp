/*
 * Checks what shapes report or hand over to collecting code: their colours, layer styling, ends,
 * path segments and copies for a layer. Much of it accumulates in variables owned by the caller,
 * such as a colour array with its count, a flag that is cleared but not set, or an output list.
 * The tests therefore make several calls on the same variables and check the running result as
 * well as the return value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fills/tilefillvar.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

namespace {
CShapePen Plain(COLORREF colour) { return CShapePen(kPenStylePlain, 0.0, 0.0, colour, 0); }
CShapeBrush Solid(COLORREF colour) { return CShapeBrush(kFillSolid, colour); }
}  // namespace

TEST(ShapeCollection, ColoursAreStoredOnceAndUpToTheLimit)
{
    CTestPolygon same({{0, 0}, {1, 0}, {0, 1}});
    // Pen and fill share one colour, so one entry is stored; the return value is the number of
    // colours added, not the number looked at.
    same.SetPenAndBrush(Plain(0x0000FF), Solid(0x0000FF));
    std::vector<COLORREF> colours;
    int count = 0;
    EXPECT_EQ(same.CollectColours(colours, &count, 10), 1);

    CTestPolygon two({{0, 0}, {1, 0}, {0, 1}});
    two.SetPenAndBrush(Plain(0x00FF00), Solid(0xFF0000));
    EXPECT_EQ(two.CollectColours(colours, &count, 2), 1);   // only room for one more
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two.CollectColours(colours, &count, 2), 0);

    CTestPolygon penless({{0, 0}, {1, 0}, {0, 1}});
    penless.SetPenAndBrush(CShapePen(kPenStyleNone), Solid(0x123456));
    std::vector<COLORREF> fresh;
    int freshCount = 0;
    // Without a pen the fill colour takes the first place in the array.
    EXPECT_EQ(penless.CollectColours(fresh, &freshCount, 10), 1);
    EXPECT_EQ(fresh[0], 0x123456u);

    // A pattern fill adds the colours of its drawing after the shape's pen colour.
    CTestPolygon patterned({{0, 0}, {1, 0}, {0, 1}});
    CShapeBrush pattern;
    pattern.SetPattern();
    auto* tile = new CTestPolygon({{0, 0}, {1, 0}, {0, 1}});
    tile->SetPenAndBrush(Plain(0x0000FF), Solid(0x00AA00));
    // The pattern takes over the tile here, so the test does not delete it.
    static_cast<CPatternFillVar*>(pattern.EditFill())->m_pattern.reset(tile);
    patterned.SetPenAndBrush(Plain(0x0000FF), pattern);
    std::vector<COLORREF> withPattern;
    int patternCount = 0;
    // The tile's pen repeats the shape's own 0x0000FF and is not stored again; its fill 0x00AA00
    // is the second and last entry.
    EXPECT_EQ(patterned.CollectColours(withPattern, &patternCount, 10), 2);
    ASSERT_EQ(patternCount, 2);
    EXPECT_EQ(withPattern[1], 0x00AA00u);
}

TEST(ShapeCollection, LayerStyleByCopperAndOtherLayers)
{
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    layers.AddLayer(CLayerList::NewLayer("Own colour", ""));
    auto* own = static_cast<CLayer*>(layers.GetTail());
    // Both layers get the same colour, so the differences checked below come from the kind of
    // layer alone.
    for (int id : {static_cast<int>(kLayerSolderSide), own->m_id}) {
        CLayer* layer = layers.FindById(id);
        layer->m_usesColour = 1;
        layer->m_colour = 0x00AA00;
    }

    CTestPolygon copper({{0, 0}, {1, 0}, {0, 1}}, kLayerSolderSide);
    // Both shapes start with pen style 4 and no fill. On the copper layer the pen turns plain and
    // a solid fill appears; on the other layer the style and the empty fill stay, and just the pen
    // colour changes.
    copper.SetPenAndBrush(CShapePen(4, 0.5, 10.0, 0x1, 0), CShapeBrush());
    EXPECT_TRUE(copper.ApplyLayerStyle(&layers));
    EXPECT_EQ(copper.GetPen().m_style, kPenStylePlain);
    EXPECT_EQ(copper.GetPen().m_colour, 0x00AA00u);
    EXPECT_TRUE(copper.GetBrush().IsSolid());

    CTestPolygon other({{0, 0}, {1, 0}, {0, 1}}, own->m_id);
    other.SetPenAndBrush(CShapePen(4, 0.5, 10.0, 0x1, 0), CShapeBrush());
    EXPECT_TRUE(other.ApplyLayerStyle(&layers));
    EXPECT_EQ(other.GetPen().m_style, 4);
    EXPECT_EQ(other.GetPen().m_colour, 0x00AA00u);
    EXPECT_TRUE(other.GetBrush().IsEmpty());

    own->m_usesColour = 0;
    other.SetPen(Plain(0x1));
    EXPECT_FALSE(other.ApplyLayerStyle(&layers));
    EXPECT_EQ(other.GetPen().m_colour, 0x1u);
}

TEST(ShapeCollection, EndQueriesAndMembership)
{
    TestLine a(CDPoint(0, 0), CDPoint(5, 5));
    TestLine b(CDPoint(1, 1), CDPoint(5, 5));
    // The caller starts the flag at 1 and passes it from shape to shape, so it ends as the answer
    // for all of them together. Both lines end at (5, 5), but b starts at (1, 1) and clears the
    // second flag.
    int allEndThere = 1;
    a.ClearUnlessEndAt(&allEndThere, CDPoint(5, 5));
    b.ClearUnlessEndAt(&allEndThere, CDPoint(5, 5));
    EXPECT_EQ(allEndThere, 1);
    int allStartThere = 1;
    a.ClearUnlessStartAt(&allStartThere, CDPoint(0, 0));
    b.ClearUnlessStartAt(&allStartThere, CDPoint(0, 0));
    EXPECT_EQ(allStartThere, 0);
    // A shape without ends clears the flag too.
    int bare = 1;
    CShape().ClearUnlessEndAt(&bare, CDPoint(5, 5));
    EXPECT_EQ(bare, 0);

    TestLine equal(CDPoint(0, 0), CDPoint(5, 5));
    // A separate line with the same coordinates counts as contained, while b, sharing one end,
    // does not.
    EXPECT_TRUE(a.Contains(&equal));
    EXPECT_FALSE(a.Contains(&b));
    EXPECT_FALSE(a.Contains(nullptr));

    int code = 7;
    // The method returns the very pointer it was given, and the 7 shows that the value behind it
    // is reset to 0.
    EXPECT_EQ(a.IsControlPointAt(&code, nullptr, nullptr), &code);
    EXPECT_EQ(code, 0);
}

TEST(ShapeCollection, PathSegmentsSkipWhatWouldNotBeDrawn)
{
    struct Case {
        const char* name;
        BOOL pen;
        BOOL fill;
        int type;
        int expected;
    } cases[] = {
        {"pen: always", TRUE, FALSE, 2, 1},
        {"no pen, type 0 never filters", FALSE, FALSE, 0, 1},
        {"no pen, type 2", FALSE, TRUE, 2, 0},
        {"no pen, type 1, closed and filled", FALSE, TRUE, 1, 0},
        {"no pen, type 1, not filled", FALSE, FALSE, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestPolygon shape({{0, 0}, {1, 0}, {0, 1}});
        shape.SetPenAndBrush(c.pen ? Plain(1) : CShapePen(kPenStyleNone), c.fill ? Solid(2) : CShapeBrush());
        CShapeListD out;
        int abortFlag = 0;
        EXPECT_EQ(shape.AppendPathSegments(&out, nullptr, 0, c.type, 0, 1, &abortFlag), c.expected);
        if (c.expected) {
            auto* copy = static_cast<CShape*>(out.GetHead());
            EXPECT_NE(copy, &shape);
            EXPECT_FALSE(copy->HasFill());
        }
    }
    CTestPolygon shape({{0, 0}, {1, 0}, {0, 1}});
    CShapeListD out;
    // The sixth argument decides what a raised abort flag means. With 1 the flag is obeyed:
    // nothing is appended and it stays raised. With 0 it is cleared first and the segment is
    // appended.
    int abortFlag = 1;
    EXPECT_EQ(shape.AppendPathSegments(&out, nullptr, 0, 0, 0, 1, &abortFlag), 0);
    EXPECT_EQ(abortFlag, 1);
    EXPECT_EQ(shape.AppendPathSegments(&out, nullptr, 0, 0, 0, 0, &abortFlag), 1);
    EXPECT_EQ(abortFlag, 0);
}

TEST(ShapeCollection, CopiesOnLayerFollowTheCollectRule)
{
    TestLine drawing(CDPoint(0, 0), CDPoint(1, 1), kLayerDrawing);
    TestLine both(CDPoint(0, 0), CDPoint(1, 1), kLayerBothSides);
    CShapeListD copies;
    // A layer of -1 takes the shape on the drawing layer but passes over the one on both sides,
    // which is collected when its layer is named.
    EXPECT_EQ(drawing.CollectCopiesOnLayer(-1, &copies), 1);
    EXPECT_EQ(both.CollectCopiesOnLayer(-1, &copies), 0);
    EXPECT_EQ(both.CollectCopiesOnLayer(kLayerBothSides, &copies), 1);
    ASSERT_EQ(copies.GetCount(), 2);
    EXPECT_NE(copies.GetHead(), &drawing);
}
