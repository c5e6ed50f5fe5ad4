/*
 * Checks what all shapes have in common: storing, extents, copies, default answers, layers and
 * pens. The storing tests write a shape into bytes at a given save level, look at single bytes and
 * read them back into a new shape. Simple test shapes stand for the concrete kinds, and a bare
 * CShape shows what the base answers when a kind overrides nothing.
 */
#include <gtest/gtest.h>

#include "foundation/stringids.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "shapes/drawing/layer.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"
#include "testshapes.h"

TEST(ShapeCommonPart, LayerTravelsAsSixteenBitsSignExtended)
{
    // -1 is stored as a word with all bits set and must come back as -1, not as 65535.
    for (int layer : {-1, 32561, 1}) {
        TestLine line(CDPoint(0, 0), CDPoint(1, 1), layer);
        const Bytes bytes = StoreAt(2, [&](CArchive& ar) { int f = 0; line.SerializeEx(ar, 0, &f); });
        // Kind schema, common schema 1, layer word.
        EXPECT_EQ(bytes[2], 1);
        EXPECT_EQ(bytes[3], 0);
        TestLine back;
        LoadFrom(bytes, [&](CArchive& ar) { int f = 0; back.SerializeEx(ar, 0, &f); });
        EXPECT_EQ(back.GetLayer(), layer);
        EXPECT_TRUE(back.IsSameAs(&line, 0));
    }
}

TEST(ShapeCommonPart, PenAndBrushSchemasFollowTheSaveLevel)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1));
    line.SetBrush(CShapeBrush(kFillSolid, 0x0000FF));
    for (WORD level : {0, 1, 2, 3}) {
        // Calls the common part directly, so the kind schema is missing and everything sits two
        // bytes earlier than above. The pen starts at byte 4 with its own schema, and the brush
        // follows at 4 + 16 = 20.
        const Bytes bytes = StoreAt(level, [&](CArchive& ar) { int f = 0; line.CShape::SerializeEx(ar, 0, &f); });
        // schema, layer, pen (16 bytes), then the brush schema word.
        EXPECT_EQ(bytes[4], 3);
        EXPECT_EQ(bytes[20], level <= 1 ? 3 : 5) << level;
    }
}

TEST(ShapeCommonPart, OtherSchemasAreRefusedAsLaterData)
{
    // The words are stored low byte first, so these are schemas 0 and 2. Only 1 is accepted, and
    // the lower number gets the same message as the higher one.
    for (const char* schema : {"0000", "0200"}) {
        // Must exist before the load, since it records the message shown during it.
        CScriptedAnswerer answers;
        TestLine back;
        const Bytes bytes = Hex(std::string("0100") + schema + "0100 0300 0000 0500 0000");
        EXPECT_THROW(LoadFrom(bytes, [&](CArchive& ar) { int f = 0; back.SerializeEx(ar, 0, &f); }), CUserException);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_TOO_NEW_VERSION});
    }
}

TEST(ShapeCommonPart, AbortedBeforehandTouchesNothing)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1));
    // Abort mode 1 with the flag already set: not even the schema word is written.
    const Bytes bytes = StoreAt(2, [&](CArchive& ar) { int f = 1; line.CShape::SerializeEx(ar, 1, &f); });
    EXPECT_TRUE(bytes.empty());
}

TEST(ShapeExtents, DisplayExtentGrowsByHalfThePenWidth)
{
    TestLine line(CDPoint(0, 0), CDPoint(10, 5));
    line.SetPenRecalc(CShapePen(1, 0.5, 10.0, 0, 0));
    // Half of 0.5 is added on each side; top grows upwards, from 5 to 5.25.
    EXPECT_DOUBLE_EQ(line.DisplayExtent().left, -0.25);
    EXPECT_DOUBLE_EQ(line.DisplayExtent().top, 5.25);
    // The style decides, not the width: a pen that draws nothing adds nothing, even at width 4.
    CShapePen none(kPenStyleNone);
    none.m_width = 4.0;
    line.SetPenRecalc(none);
    EXPECT_TRUE(line.DisplayExtent().Equals(line.StoredExtent()));
    EXPECT_EQ(line.AddHalfPenWidth(1.0), 1.0);
}

TEST(ShapeCopies, BaseCannotBeCopiedAndKindsCopyWithTheirFill)
{
    CShape bare;
    // The base has no copy to give, so a caller that may hold any shape must be ready for null.
    EXPECT_EQ(bare.Duplicate(), nullptr);

    TestCircle circle(CDPoint(1, 1), 2.0);
    circle.SetBrush(CShapeBrush(kFillHatch, 0x00FF00));
    // The caller owns the copy.
    std::unique_ptr<CShape> copy(static_cast<CShape*>(circle.Duplicate()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetBrush().IsHatch());
    EXPECT_FALSE(copy->GetBrush().Differs(circle.GetBrush()));
    EXPECT_TRUE(copy->DisplayExtent().Equals(circle.DisplayExtent()));
}

TEST(ShapeCopies, TransformedCopyIsRefusedWhenAborted)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1));
    CShapeListD out;
    CTransformParams params;
    params.m_abortMode = 1;
    params.m_abortFlag = 1;
    EXPECT_EQ(line.AddTransformedCopy(&out, &params), 0);
    EXPECT_EQ(out.GetCount(), 0);
    params.m_abortMode = 0;
    EXPECT_EQ(line.AddTransformedCopy(&out, &params), 1);
    // With abort mode 0 the old flag is cleared and the copy is made.
    EXPECT_EQ(params.m_abortFlag, 0);
}

TEST(ShapeDefaults, BaseAnswersForTransformsAndQueries)
{
    CShape bare;
    // No result code has this value, so the check below proves that Rotate sets the code even
    // though it returns no shape.
    ShapeResult code = static_cast<ShapeResult>(-1);
    EXPECT_EQ(bare.Rotate(CDPoint(0, 0), 90.0, 0, -1, &code, nullptr), nullptr);
    EXPECT_EQ(code, kResultNotSupported);
    EXPECT_EQ(bare.GetEndAngle(), -1.0);
    EXPECT_EQ(bare.GetSweepSense(nullptr), -1);
    EXPECT_EQ(bare.Explode(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(bare.CountMembers(), 1);
    EXPECT_TRUE(bare.IsDrawingObject());
}

TEST(ShapeLayers, CollectSetAndRemap)
{
    CShapeList collected;
    TestLine picture(CDPoint(0, 0), CDPoint(1, 1), kLayerPicture);
    TestLine drawing(CDPoint(0, 0), CDPoint(1, 1), kLayerDrawing);
    picture.CollectOnLayer(-1, &collected);
    drawing.CollectOnLayer(-1, &collected);
    EXPECT_EQ(collected.GetCount(), 1);

    CLayerListD layers;
    // Replaces the number and kind that NewLayer gave, so that the layers match the constants used
    // by the shapes.
    auto add = [&](int id, int kind) {
        CLayer* l = CLayerList::NewLayer("L", "");
        l->m_id = id;
        l->m_kind = kind;
        layers.AddLayer(l);
    };
    add(kLayerSolderSide, kLayerKindCopper);
    add(kLayerBothSides, kLayerKindBothSides);
    TestLine pad(CDPoint(0, 0), CDPoint(1, 1), kLayerBothSides);
    // With a layer list the move off the both-sides layer is refused, although the same target
    // passes IsLayerAllowed when its flag is TRUE. Without a list there are no layer kinds to
    // check, and the move goes through.
    EXPECT_FALSE(pad.SetLayer(kLayerSolderSide, &layers));
    EXPECT_TRUE(pad.IsLayerAllowed(kLayerSolderSide, TRUE, &layers));
    EXPECT_TRUE(pad.SetLayer(kLayerSolderSide, nullptr));

    TestLine moved(CDPoint(0, 0), CDPoint(1, 1), 5);
    // Pairs of old and new number, with the count given in pairs. A shape is mapped once: 5
    // becomes 6 and is not carried on to 7 by the second pair.
    const SHORT pairs[] = {5, 6, 6, 7};
    moved.RemapLayer(pairs, 2);
    EXPECT_EQ(moved.GetLayer(), 6);
}

TEST(ShapePens, PenChangeAndFillGeometryRules)
{
    TestLine line(CDPoint(0, 0), CDPoint(1, 1));
    CSizeVar sizing;
    sizing.SetAll();
    // The result says whether the pen changed, and doubling a width of 0 changes nothing.
    EXPECT_FALSE(line.ApplyPenChange(CDSize(2.0, 2.0), &sizing));   // width 0 stays 0
    EXPECT_EQ(line.GetPen().m_width, 0.0);
    line.SetPen(CShapePen(4, 1.0, 10.0, 0, 0));
    EXPECT_TRUE(line.ApplyPenChange(CDSize(2.0, 2.0), &sizing));
    EXPECT_EQ(line.GetPen().m_width, 2.0);
    // The pitch is scaled along with the width, from 10 to 20.
    EXPECT_EQ(line.GetPen().m_pitch, 20.0);
}
