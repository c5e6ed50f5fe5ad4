// Node editing of texts: character handles, shifts by dragging, flip and adjust of picked
// characters, and the guide shape taking the edit for enveloped and path texts.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/dpointlist.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapeconst.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "text/char.h"
#include "text/text.h"

namespace {

// Four characters with the blank at index 2, so the tests pick 0, 1 and 3, which have glyphs.
// Recalc has to run here because the tests read character positions straight away.
std::unique_ptr<CText> LinearText()
{
    auto t = std::make_unique<CText>();
    t->m_string = "Tp Z";
    t->m_style.EditStyle().m_height = 10.0;
    t->m_insertion = CDPoint(20, 30);
    t->Recalc();
    return t;
}

// The cast is unchecked, so the shape must really be a CText. The character still belongs to the
// text; a test that needs one of its own takes a Duplicate.
CChar* At(const CShape* text, int index) { return static_cast<const CText*>(text)->GetCharacterAt(index); }

} // namespace

TEST(TextNodeEdit, TheNearestCharacterHandleIsHit)
{
    auto t = LinearText();
    CDrawParams ctx;
    ctx.m_map.deviceToWorldX = 2.0;   // a wide aperture: neighbouring handles are in reach
    const CDPoint p = At(t.get(), 1)->m_position;
    CDPoint handle;
    // Character 0 is in reach here too, yet character 1 must win. Together with the second pick
    // below, which must give character 0, this rules out a search that simply takes the first or
    // the last handle in reach.
    EXPECT_GE(t->HitTestHandles(CDPoint(p.x + 0.2, p.y), &ctx, &handle), 0);
    EXPECT_TRUE(handle.Equals(p));
    EXPECT_EQ(t->HitTestHandles(CDPoint(p.x, p.y + 500), &ctx, &handle), -1);

    // Between two handles in reach, the nearer one is picked.
    const CDPoint q = At(t.get(), 0)->m_position;
    ASSERT_LT(q.Distance(p), 10.0);   // both within the 8-pixel aperture at 2 mm a pixel
    // The point lies 30% of the way from character 0 to character 1, so character 0 is the nearer
    // by 0.3 to 0.7 of their distance.
    EXPECT_GE(t->HitTestHandles(CDPoint(q.x + 0.3 * (p.x - q.x), q.y), &ctx, &handle), 0);
    EXPECT_TRUE(handle.Equals(q));
}

TEST(TextNodeEdit, DraggingACharacterHandleShiftsThatCharacterAlone)
{
    auto t = LinearText();
    const CDPoint p = At(t.get(), 1)->m_position;
    // Positions are copied before the drag, one from each side of the dragged character, to show
    // that neither neighbour moves along with it.
    const CDPoint others[2] = {At(t.get(), 0)->m_position, At(t.get(), 3)->m_position};
    CControlsParams drag;
    drag.m_dragMode = kDragPickedPoint;
    drag.m_pickPoint = p;
    drag.m_currentPoint = CDPoint(p.x + 3, p.y - 2);
    // Starts as a failure code, so kResultDone below can only have come from the call.
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> moved(t->DragHandle(&drag, kLayerAny, &code));
    ASSERT_EQ(code, kResultDone);
    auto* text = dynamic_cast<CText*>(moved.get());
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(At(text, 1)->Style().m_shift.cx, 3.0);
    EXPECT_DOUBLE_EQ(At(text, 1)->Style().m_shift.cy, -2.0);
    EXPECT_TRUE(At(text, 1)->m_position.Equals(drag.m_currentPoint));
    EXPECT_TRUE(At(text, 0)->m_position.Equals(others[0]));
    EXPECT_TRUE(At(text, 3)->m_position.Equals(others[1]));
    EXPECT_FALSE(At(t.get(), 1)->Style().m_shift.cx != 0.0);   // the source is left alone

    // Dragging the selected nodes onto a point puts the character there.
    CDPointListD nodes;
    // The node is the character's place after the first drag, p moved by (3, -2), since that is
    // where the handle now lies.
    nodes.AddUnique(At(text, 1)->m_position);
    CControlsParams onto;
    onto.m_dragMode = kDragSelectedNodes;
    onto.m_nodeMove = 1;
    onto.m_nodes = &nodes;
    onto.m_pickPoint = At(text, 1)->m_position;
    onto.m_currentPoint = CDPoint(50, 50);
    std::unique_ptr<CShape> placed(text->DragHandle(&onto, kLayerAny, &code));
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(At(placed.get(), 1)->m_position.Equals(CDPoint(50, 50)));

    // Two drags have added up by now. Dropping the shifts must lead back to p itself, not to the
    // place between the drags at (p.x + 3, p.y - 2).
    std::unique_ptr<CText> back(static_cast<CText*>(placed.get())->CopyWithoutShifts());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(At(back.get(), 1)->m_position.Equals(p));
}

TEST(TextNodeEdit, FlipAndAdjustChangeOnlyThePickedCharacters)
{
    auto t = LinearText();
    CShapeListD picked;
    // The selection holds a duplicate, so the text keeps its own character; the node added below
    // gives that character's position.
    picked.AddShape(static_cast<CShape*>(At(t.get(), 0)->Duplicate()));
    CDPointListD nodes;
    nodes.AddUnique(At(t.get(), 0)->m_position);
    CControlsParams rec;
    rec.m_shapes = &picked;
    rec.m_nodes = &nodes;

    EXPECT_TRUE(t->TestNodeSelection(kNodeEditFlip, &rec));
    EXPECT_TRUE(t->TestNodeSelection(kNodeEditAdjust, &rec));
    // The same selection that allows flip and adjust must refuse deletion, so the answer depends
    // on the kind of edit and not just on something being picked.
    EXPECT_FALSE(t->TestNodeSelection(kNodeEditDeleteNode, &rec));

    CDPointListD newNodes;
    CShapeListD newPicked;
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> flipped(
        t->CopyForNodeEdit(kNodeEditFlip, &rec, kLayerAny, &newNodes, &newPicked, nullptr, &code));
    ASSERT_EQ(code, kResultDone);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(At(flipped.get(), 0)->Style().m_flipped, 1);
    EXPECT_EQ(At(flipped.get(), 1)->Style().m_flipped, 0);
    // The picked character and its node follow it into the new text.
    ASSERT_EQ(newPicked.CountShapes(), 1);
    EXPECT_TRUE(At(flipped.get(), 0)->IsInSelection(&newPicked));
    EXPECT_EQ(newNodes.GetCount(), 1);

    // The adjusted character serves as the pattern for the picked ones: its height of 15 must
    // reach character 0, while character 1 stays at 10.
    auto* bold = static_cast<CChar*>(At(t.get(), 0)->Duplicate());
    bold->EditStyle().m_height = 15.0;
    rec.SetAdjusted(bold);
    // The lists for new nodes and picked characters are optional; null is passed for both here.
    std::unique_ptr<CShape> adjusted(
        t->CopyForNodeEdit(kNodeEditAdjust, &rec, kLayerAny, nullptr, nullptr, nullptr, &code));
    ASSERT_NE(adjusted, nullptr);
    EXPECT_DOUBLE_EQ(At(adjusted.get(), 0)->Style().m_height, 15.0);
    EXPECT_DOUBLE_EQ(At(adjusted.get(), 1)->Style().m_height, 10.0);
}

TEST(TextNodeEdit, GuideShapesTakeTheEditOfEnvelopedAndPathTexts)
{
    auto t = LinearText();
    const CDRect frame = t->StoredExtent();
    // The corners run round the target from (0, 0) by way of (40, 0), so the text's frame is
    // mapped onto an area 40 wide and 20 high.
    const CDPoint corners[4] = {CDPoint(0, 0), CDPoint(40, 0), CDPoint(40, 20), CDPoint(0, 20)};
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> bent(t->Distort(&frame, corners, nullptr, kLayerAny, &code, nullptr));
    ASSERT_NE(bent, nullptr);
    CDrawParams ctx;
    // A narrow aperture this time: 8 pixels at 0.1 reach only 0.8, so a corner is hit only from
    // close by.
    ctx.m_map.deviceToWorldX = 0.1;
    CDPoint handle;
    EXPECT_GE(bent->HitTestHandles(CDPoint(40, 20), &ctx, &handle), 0);
    EXPECT_TRUE(handle.Equals(CDPoint(40, 20)));
    // A character's place is no handle of an enveloped text.
    EXPECT_EQ(bent->HitTestHandles(At(bent.get(), 0)->m_position, &ctx, &handle), -1);

    CControlsParams drag;
    drag.m_dragMode = kDragPickedPoint;
    drag.m_pickPoint = CDPoint(40, 20);
    drag.m_currentPoint = CDPoint(60, 30);
    std::unique_ptr<CShape> pulled(bent->DragHandle(&drag, kLayerAny, &code));
    ASSERT_EQ(code, kResultDone);
    auto* text = dynamic_cast<CText*>(pulled.get());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->IsEnveloped());
    // The drag must have gone into the envelope; had it been taken for a character drag, a shift
    // would be found here.
    EXPECT_FALSE(text->HasCharacterShifts());
    // The corner rises by 10, from 20 to 30, but the test asks only that the top of the text
    // follows by more than 1.
    EXPECT_GT(text->StoredExtent().top, bent->StoredExtent().top + 1.0);

    // A path text whose path is edited away falls back to a line from the path's start.
    CText onPath;
    onPath.m_string = "Go";
    onPath.m_kind = kTextOnPath;
    onPath.SetPath(new CLine(CDPoint(5, 6), CDPoint(45, 6), nullptr, nullptr, 1));
    // The path is calculated before the text that is laid out along it.
    onPath.GetPath()->Recalc();
    onPath.Recalc();
    CDPointListD start;
    // The picked node is the line's starting point, and taking it away leaves a two-point line
    // with nothing to run along.
    start.AddUnique(CDPoint(5, 6));
    CControlsParams rec;
    rec.m_nodes = &start;
    rec.m_startCode = kNodeFreeEnd;
    std::unique_ptr<CShape> kept(onPath.CopyForNodeEdit(kNodeEditDeleteNode, &rec, kLayerAny, nullptr, nullptr, nullptr,
                                                        &code));
    ASSERT_NE(kept, nullptr);
    auto* keptText = static_cast<CText*>(kept.get());
    // The text outlives its path: it becomes linear, with its insertion point at the old start (5,
    // 6).
    EXPECT_EQ(keptText->m_kind, kTextLinear);
    EXPECT_TRUE(keptText->m_insertion.Equals(CDPoint(5, 6)));
}
