/*
 * Checks the construction of normals and tangents and the rules that tie a shape to its layer:
 * copying to a target layer, splitting off a hidden side, permitted moves, remapping, and
 * resolving pens that refer to the layer. The layer tests build their own lists and take ids from
 * them or use the predefined constants. Several run as a sequence in which a later call relies on
 * the state left by an earlier one, so their steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>

#include "shapes/core/freeline.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeids.h"
#include "shapes/core/shapelist.h"
#include "testshapes.h"

TEST(Constructions, NormalAndTangentThroughTheNearestPoint)
{
    TestLine line(CDPoint(0, 0), CDPoint(10, 0), 6);
    CFreeLine* normal = nullptr;
    CDPoint foot;
    int message = -1;
    // The point of the line nearest (4, 3) is (4, 0). The normal there is the vertical x = 4, so
    // (4, 100) has side value 0; the tangent runs along the x axis, so (-50, 0) lies on it
    // although the line itself starts at 0.
    ASSERT_TRUE(line.MakeNormalAt(CDPoint(4, 3), &foot, &normal, &message, nullptr));
    // The constructed line belongs to the caller. The ASSERT before this keeps an unset result
    // from being taken over.
    std::unique_ptr<CFreeLine> keepNormal(normal);
    EXPECT_EQ(message, 0);
    EXPECT_TRUE(foot.Equals(CDPoint(4, 0)));
    EXPECT_EQ(normal->GetLayer(), 6);
    EXPECT_NEAR(normal->SideOfCDPoint(CDPoint(4, 100)), 0.0, 1e-9);

    CFreeLine* tangent = nullptr;
    ASSERT_TRUE(line.MakeTangentAt(CDPoint(4, 3), &foot, &tangent, &message, nullptr));
    std::unique_ptr<CFreeLine> keepTangent(tangent);
    EXPECT_NEAR(tangent->SideOfCDPoint(CDPoint(-50, 0)), 0.0, 1e-9);

    // A shape without a nearest point has no normal; the base shape answers so.
    CShape bare;
    // The raw pointer is reused and comes back null. The first normal is not lost, as keepNormal
    // still holds it.
    EXPECT_FALSE(bare.MakeNormalAt(CDPoint(4, 3), &foot, &normal, &message, nullptr));
    EXPECT_EQ(message, IDS_NORMAL_UNDEFINED);
    EXPECT_EQ(normal, nullptr);
    EXPECT_FALSE(bare.MakeTangentAt(CDPoint(4, 3), &foot, &tangent, &message, nullptr));
    EXPECT_EQ(message, IDS_TANGENT_UNDEFINED);
}

TEST(LayerCopies, CopyToLayerListsKeepsTheListsAligned)
{
    CLayerListD targets;
    targets.AddLayer(CLayerList::NewLayer("Target", ""));
    // The copies go to the current layer of the target list, so it is set before any copying.
    targets.m_currentId = static_cast<CLayer*>(targets.GetHead())->m_id;
    TestLine line(CDPoint(0, 0), CDPoint(1, 0), 40);
    CShapeList shapes;
    CShapeListD copies;
    EXPECT_TRUE(line.CopyToLayerLists(&shapes, &copies, &targets, FALSE));
    // With TRUE the shape is listed again but a null takes the place of its copy. Both lists grow
    // by one entry, so position n in one still matches position n in the other, and readers of
    // copies must expect nulls.
    EXPECT_TRUE(line.CopyToLayerLists(&shapes, &copies, &targets, TRUE));
    ASSERT_EQ(shapes.GetCount(), 2);
    ASSERT_EQ(copies.GetCount(), 2);
    EXPECT_EQ(static_cast<CShape*>(copies.GetHead())->GetLayer(), targets.m_currentId);
    EXPECT_EQ(copies.GetTail(), nullptr);
    TestLine onTarget(CDPoint(0, 0), CDPoint(1, 0), targets.m_currentId);
    // A shape already on the target layer is refused.
    EXPECT_FALSE(onTarget.CopyToLayerLists(&shapes, &copies, &targets, FALSE));
}

TEST(LayerCopies, HiddenPartOfBothSides)
{
    CLayerListD layers;
    layers.EnsureBoardLayers(FALSE);
    TestLine both(CDPoint(0, 0), CDPoint(1, 0), kLayerBothSides);
    EXPECT_EQ(both.DuplicateHiddenPart(&layers), nullptr);   // visible
    layers.SetVisibleById(kLayerBothSides, 0);
    EXPECT_EQ(both.DuplicateHiddenPart(&layers), nullptr);   // both sides visible
    layers.SetVisibleById(kLayerSolderSide, 0);
    // Now the both-sides layer and one of the two sides are hidden, so a copy is made for the
    // hidden side alone. The caller owns it, hence the unique_ptr.
    std::unique_ptr<CShape> copy(both.DuplicateHiddenPart(&layers));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLayer(), kLayerSolderSide);
    layers.SetVisibleById(kLayerComponentSide, 0);
    EXPECT_EQ(both.DuplicateHiddenPart(&layers), nullptr);   // both hidden
}

TEST(LayerRules, IsLayerAllowedBetweenKinds)
{
    CLayerListD layers;
    layers.EnsureBoardLayers(TRUE);
    auto* drawing = CLayerList::NewLayer("Drawing layer", "");
    layers.AddLayer(drawing);
    TestLine onBoth(CDPoint(0, 0), CDPoint(1, 0), kLayerBothSides);
    TestLine onDrawing(CDPoint(0, 0), CDPoint(1, 0), drawing->m_id);
    TestLine unknown(CDPoint(0, 0), CDPoint(1, 0), 999);
    // The same move is tried three ways: without a list there is nothing to check against and it
    // is allowed, with the list it is refused, and TRUE as the second argument lets it through. A
    // shape whose own layer, 999, is not in the list is not held back either.
    EXPECT_TRUE(onBoth.IsLayerAllowed(kLayerSolderSide, FALSE, nullptr));
    EXPECT_FALSE(onBoth.IsLayerAllowed(kLayerSolderSide, FALSE, &layers));
    EXPECT_TRUE(onBoth.IsLayerAllowed(kLayerSolderSide, TRUE, &layers));
    EXPECT_TRUE(unknown.IsLayerAllowed(kLayerSolderSide, FALSE, &layers));
    // SetLayer applies the same rule, and a refusal leaves the layer as it was.
    EXPECT_FALSE(onBoth.SetLayer(kLayerSolderSide, &layers));
    EXPECT_EQ(onBoth.GetLayer(), kLayerBothSides);
    // The make-layer setting lets drawing shapes onto the tool-path layers.
    EXPECT_FALSE(onDrawing.IsLayerAllowed(kLayerMakeSolderSide, FALSE, &layers));
    CLayerProfile profile;
    profile.makeLayersAsDrawing = TRUE;
    InstallLayerProfile(&profile);
    EXPECT_TRUE(onDrawing.IsLayerAllowed(kLayerMakeSolderSide, FALSE, &layers));
    // Takes the setting out again, so that it does not reach later tests and no pointer to the
    // local profile stays installed.
    InstallLayerProfile(nullptr);
}

TEST(LayerRules, MissingLayersAndPrintAndCutNamesMoveToTheListsLayers)
{
    CLayerListD layers;
    layers.EnsurePrintAndCutLayers();
    auto* art = CLayerList::NewLayer("Graphics", "");
    auto* cuts = CLayerList::NewLayer("Cut Lines", "");
    auto* notes = CLayerList::NewLayer("Notes", "");
    layers.AddLayer(art);
    layers.AddLayer(cuts);
    layers.AddLayer(notes);
    // The current layer is neither of the print-and-cut namesakes, so a shape arriving there can
    // only have followed the rule for missing layers.
    layers.m_currentId = notes->m_id;

    // A shape on a layer the list lacks lands on the current layer; one on a listed layer stays.
    TestLine lost(CDPoint(0, 0), CDPoint(1, 0), 999);
    lost.EnsureLayerExists(&layers);
    EXPECT_EQ(lost.GetLayer(), notes->m_id);
    TestLine kept(CDPoint(0, 0), CDPoint(1, 0), art->m_id);
    kept.EnsureLayerExists(&layers);
    EXPECT_EQ(kept.GetLayer(), art->m_id);

    // User layers named as the print-and-cut pair hand their shapes to the predefined layers.
    const struct {
        int from;
        BOOL moved;
        int to;
    } cases[] = {
        {art->m_id, TRUE, kLayerGraphics},
        {cuts->m_id, TRUE, kLayerCutLines},
        {notes->m_id, FALSE, notes->m_id},
        {kLayerGraphics, FALSE, kLayerGraphics},  // the predefined layer itself is no user name
        {999, FALSE, 999},
    };
    // Both namesakes move to their predefined layers. The unrelated layer stays, and so does the
    // unlisted 999: this call does not repair missing layers as EnsureLayerExists does.
    for (const auto& c : cases) {
        TestLine line(CDPoint(0, 0), CDPoint(1, 0), c.from);
        EXPECT_EQ(line.AssignGraphicsOrCutLayer(&layers), c.moved) << c.from;
        EXPECT_EQ(line.GetLayer(), c.to) << c.from;
    }

    // Without the predefined pair a user's graphics layer has nowhere to go.
    CLayerListD plain;
    auto* graphics = CLayerList::NewLayer("graphics", "");
    plain.AddLayer(graphics);
    TestLine line(CDPoint(0, 0), CDPoint(1, 0), graphics->m_id);
    EXPECT_FALSE(line.AssignGraphicsOrCutLayer(&plain));
    EXPECT_EQ(line.GetLayer(), graphics->m_id);
}

TEST(LayerRules, RemapLayerTakesTheFirstMatchingPair)
{
    // The array holds from and to values in turn, and the count passed is that of pairs, 2, not of
    // elements. Starting at 5, the first call stops at 6 and does not run on to 7 through the
    // second pair; the second call makes it 7, and the third finds no match.
    const SHORT pairs[] = {5, 6, 6, 7};
    TestLine line(CDPoint(0, 0), CDPoint(1, 0), 5);
    line.RemapLayer(pairs, 2);
    EXPECT_EQ(line.GetLayer(), 6);
    line.RemapLayer(pairs, 2);
    EXPECT_EQ(line.GetLayer(), 7);
    line.RemapLayer(pairs, 2);
    EXPECT_EQ(line.GetLayer(), 7);
}

TEST(LayerRules, ApplyLayerPenResolvesLayerReferences)
{
    // This pen is not const because ApplyLayerPen may write to it. The block that changes it comes
    // last, as the first one needs style 5 and colour 0x112233 intact.
    CShapePen layerPen(5, 0.0, 20.0, 0x112233, 0);
    const CShapePen special(7, 0.0, 30.0, 0x445566, 0);

    // Line type and colour taken from the layer pen.
    TestLine fromLayer(CDPoint(0, 0), CDPoint(1, 0), 3);
    fromLayer.SetPen(CShapePen(kPenStyleFromLayer, 0.5, 10.0, 0x0000FF, kPenColourFromLayer));
    // The pitch of 20 comes along with the layer's line type, replacing the shape's 10. The pen
    // flag ends at 0, so the colour is now the shape's own and no longer a reference.
    fromLayer.ApplyLayerPen(&layerPen, 0, &special, 3, FALSE);
    EXPECT_EQ(fromLayer.GetPen().m_style, 5);
    EXPECT_EQ(fromLayer.GetPen().m_colour, 0x112233u);
    EXPECT_DOUBLE_EQ(fromLayer.GetPen().m_pitch, 20.0);
    EXPECT_EQ(fromLayer.GetPenFlag(), 0);

    // The special pen answers only on the given layer.
    TestLine special1(CDPoint(0, 0), CDPoint(1, 0), 3);
    special1.SetPen(CShapePen(kPenStyleSpecial, 0.5, 10.0, 0x0000FF, kPenColourSpecial));
    // The layer given, 3, is the shape's own, so the special pen applies. Its zero width replaces
    // the shape's 0.5.
    special1.ApplyLayerPen(&layerPen, 0, &special, 3, TRUE);
    EXPECT_EQ(special1.GetPen().m_style, 7);
    EXPECT_EQ(special1.GetPen().m_colour, 0x445566u);
    EXPECT_DOUBLE_EQ(special1.GetPen().m_width, 0.0);   // hairline

    // A pen of its own is written into the layer pen, which accumulates the current pen.
    TestLine own(CDPoint(0, 0), CDPoint(1, 0), 3);
    own.SetPen(CShapePen(9, 0.5, 15.0, 0x00FF00, 0));
    // Here the data flows the other way: the shape keeps style 9, and the layer pen takes over its
    // style and colour for whichever shape is resolved next.
    own.ApplyLayerPen(&layerPen, 0, &special, 3, FALSE);
    EXPECT_EQ(layerPen.m_style, 9);
    EXPECT_EQ(layerPen.m_colour, 0x00FF00u);
    EXPECT_EQ(own.GetPen().m_style, 9);
}
