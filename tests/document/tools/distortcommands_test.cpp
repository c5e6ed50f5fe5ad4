// Distort and Mould driven as the view drives them: the frame's corners dragged and the selection
// mapped onto them, the ways out that change nothing, the repeated copies, and a mould into a
// boundary traced round a click; each finished one is a single undo step.
#include <vector>

#include "document/tools/boundaryids.h"
#include "document/tools/distortids.h"
#include "kinds/registerkinds.h"
#include "shapes/core/pointmappers.h"
#include "toolfixture.h"

namespace {

// Registration of the shape kinds happens in the constructor, before a test body builds its first
// line. The helpers work on the document directly, so a test sets up its shapes without running a
// drawing tool.
class DistortCommandTest : public ToolDocTest {
protected:
    DistortCommandTest() { RegisterShapeKinds(); }

    // Selected lines go into the drawing and the selection as the same pointer. The pointer is
    // returned so that a test can later tell the original object from a result that merely has
    // equal coordinates.
    CLine* AddLine(double x1, double y1, double x2, double y2, bool selected)
    {
        auto* line = new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &doc.m_drawVar.m_pen, &doc.m_noBrush,
                               doc.CurrentLayer());
        doc.m_drawing.AddShape(line);
        if (selected)
            doc.Selection().AddShape(line);
        return line;
    }
    // Picks a corner of the frame and puts it down elsewhere.
    void DragCorner(const CDPoint& from, const CDPoint& to)
    {
        Click(from.x, from.y);
        // Step 2 means the first click took hold of a corner. A failed ASSERT leaves this helper
        // but not the calling test, so the message names the corner that was missed.
        ASSERT_EQ(doc.ToolState().step, 2) << "no corner at " << from.x << "," << from.y;
        EXPECT_EQ(frame.m_prompt, kPromptRepositionDistortCorner);
        Click(to.x, to.y);
        // Putting the corner down leads back to step 1 with the frame still shown: the distortion
        // is not carried out yet, and another corner could be dragged.
        EXPECT_EQ(doc.ToolState().step, 1);
        EXPECT_TRUE(doc.m_editState.distortShown);
    }
    // The cast gives null both for a null shape and for one of another kind, so the assertion
    // guards the reads below. Mapped ends are computed in floating point, hence the tolerance.
    static void ExpectLine(const CShape* shape, const CDPoint& start, const CDPoint& end)
    {
        const auto* line = dynamic_cast<const CLine*>(shape);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->Start().x, start.x, 1e-6);
        EXPECT_NEAR(line->Start().y, start.y, 1e-6);
        EXPECT_NEAR(line->End().x, end.x, 1e-6);
        EXPECT_NEAR(line->End().y, end.y, 1e-6);
    }
};

TEST_F(DistortCommandTest, ACornerDraggedMapsTheSelectionOntoTheFrameAsOneUndoStep)
{
    struct Case {
        const char* name;
        CDPoint corner, to;
        bool finishWithRightPress;
        CDPoint start, end;   // the line from (0, 10) to (10, 0) afterwards
    };
    // The line runs from the frame's top left (0, 10) to its bottom right (10, 0), so an end moves
    // exactly when its own corner does. In the first case the start follows to (0, 15) and the end
    // stays; in the third the dragged corner holds neither end, and both stay.
    for (const Case& c : {Case{"top left up", {0, 10}, {0, 15}, false, {0, 15}, {10, 0}},
                          Case{"bottom right out, right press", {10, 0}, {20, -4}, true, {0, 10}, {20, -4}},
                          Case{"top right in", {10, 10}, {6, 6}, false, {0, 10}, {10, 0}}}) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        // The source is put between two other lines, at index 1, so that a result appended at the
        // end of the list would be told from one standing in the source's place.
        CLine* other = AddLine(50, 50, 60, 50, false);
        CLine* source = AddLine(0, 10, 10, 0, true);
        AddLine(0, 0, 10, 10, false);
        Select(kToolDistort, kSettingsDistort);
        ASSERT_TRUE(doc.m_editState.distortShown);
        EXPECT_EQ(frame.m_prompt, kPromptMoveDistortCorners);
        DragCorner(c.corner, c.to);
        // Both ways of finishing have to give the same result, so the right press is tried in one
        // of the cases in place of the click off the frame.
        if (c.finishWithRightPress)
            Event(300, 300, kEventRightDown);
        else
            Click(300, 300);   // off the frame
        EXPECT_FALSE(doc.m_editState.distortShown);
        EXPECT_GE(frame.m_endTool, 1);
        // The result stands where the source stood, and is the selection now.
        std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), 3u);
        EXPECT_EQ(shapes[0], other);
        ExpectLine(shapes[1], c.start, c.end);
        EXPECT_TRUE(doc.Selection().ContainsShape(shapes[1]));
        EXPECT_EQ(doc.Selection().CountShapes(), 1);
        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        shapes = Shapes();
        ASSERT_EQ(shapes.size(), 3u);
        // Undo has to bring back the very object that was replaced, not an equal copy, so pointers
        // are compared before the coordinates.
        EXPECT_EQ(shapes[1], source);
        ExpectLine(source, {0, 10}, {10, 0});
    }
}

TEST_F(DistortCommandTest, LeavingTheFrameAsItWasOrEscapingChangesNothing)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape after a drag" : "clicked off at once");
        doc.DeleteContents();
        // Without this, a step left from setup or from the previous round would make the CanUndo
        // check at the end fail for the wrong reason.
        doc.ClearUndo();
        CLine* source = AddLine(0, 10, 10, 0, true);
        Select(kToolDistort, kSettingsDistort);
        if (escape) {
            // The escape round moves a corner first, so there is a real change to throw away. The
            // other round leaves at once, with the corners where they started.
            DragCorner({0, 10}, {0, 15});
            Event(300, 300, kEventCancel);
        } else {
            Click(300, 300);
        }
        EXPECT_FALSE(doc.m_editState.distortShown);
        std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0], source);
        ExpectLine(source, {0, 10}, {10, 0});
        EXPECT_FALSE(doc.CanUndo());
    }
}

TEST_F(DistortCommandTest, ASinglePointIsRefusedButAFlatLineIsDistorted)
{
    // Both ends are at (5, 5), so the extent has neither width nor height and there is nothing for
    // a frame to stretch.
    AddLine(5, 5, 5, 5, true);
    Select(kToolDistort, kSettingsDistort);
    // The whole list is compared, so a second message would fail the test as well. That is why the
    // list is cleared before each further part.
    EXPECT_EQ(frame.m_messages, std::vector<int>{kMsgCannotDistortPoint});
    EXPECT_FALSE(doc.m_editState.distortShown);
    EXPECT_EQ(frame.m_endTool, 1);

    // Nothing selected at all.
    doc.DeleteContents();
    frame.m_messages.clear();
    Select(kToolDistort, kSettingsDistort);
    EXPECT_EQ(frame.m_messages, std::vector<int>{kMsgNothingToTransform});
    EXPECT_FALSE(doc.m_editState.distortShown);

    // A horizontal line has no height: its frame is flat, yet a corner pulled up bends it.
    doc.DeleteContents();
    frame.m_messages.clear();
    AddLine(0, 0, 10, 0, true);
    Select(kToolDistort, kSettingsDistort);
    ASSERT_TRUE(frame.m_messages.empty());
    ASSERT_TRUE(doc.m_editState.distortShown);
    // Corners 2 and 3 lie on 1 and 0: the first corner found under the click is taken.
    Click(10, 0);
    ASSERT_EQ(doc.ToolState().step, 2);
    EXPECT_EQ(doc.m_editState.handleIndex, 1);
    Click(10, -5);
    Click(300, 300);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(Shapes().size(), 1u);
}

TEST_F(DistortCommandTest, RepeatAddsCopiesEachDistortedOnceMoreThanTheLast)
{
    // With a count of 0 the repeat makes no copies at all: the source stays alone and no undo step
    // may appear.
    for (int count : {3, 0}) {
        SCOPED_TRACE(count);
        doc.DeleteContents();
        doc.ClearUndo();
        doc.m_drawVar.m_distortRepeat = 1;
        doc.m_drawVar.m_distortCount = count;
        CLine* source = AddLine(0, 0, 10, 10, true);
        Select(kToolDistort, kSettingsDistort);
        DragCorner({10, 10}, {20, 20});
        Click(300, 300);
        const std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), static_cast<size_t>(count) + 1);
        EXPECT_EQ(shapes[0], source);
        ExpectLine(source, {0, 0}, {10, 10});
        // The arguments run left, top, right, bottom with y growing upwards. The corners below go
        // round from the bottom left, so the dragged top right one is at index 2.
        const CDRect rect(0, 10, 10, 0);
        const CDPoint corners[4] = {{0, 0}, {10, 0}, {20, 20}, {0, 10}};
        CDPoint end(10, 10);
        for (int i = 1; i <= count; ++i) {
            // Each copy's end is fed back in as the next input. The first pass takes (10, 10), the
            // frame's top right, to (20, 20); the second maps (20, 20) again through the same
            // rectangle and corners. The start lies on an unmoved corner and stays at (0, 0).
            ASSERT_TRUE(DistortPoint(end, rect, corners, &end));
            ExpectLine(shapes[static_cast<size_t>(i)], {0, 0}, end);
        }
        EXPECT_EQ(doc.Selection().CountShapes(), 1);
        EXPECT_TRUE(doc.Selection().ContainsShape(source));
        EXPECT_EQ(doc.CanUndo() != FALSE, count > 0);
        if (count > 0) {
            // One undo takes away all three copies together and leaves the source.
            doc.OnEditUndo();
            EXPECT_EQ(Shapes().size(), 1u);
        }
    }
}

// Distorted in place or as copies, a shape on another layer than the current one keeps its layer.
TEST_F(DistortCommandTest, ResultsKeepTheirSourcesLayer)
{
    for (const int repeat : {0, 1}) {
        SCOPED_TRACE(repeat);
        doc.DeleteContents();
        doc.m_drawVar.m_distortRepeat = repeat;
        doc.m_drawVar.m_distortCount = 2;
        auto* copper = new CLayer("Copper", "");
        doc.m_drawing.m_layers.AddLayer(copper);
        AddLine(0, 0, 10, 10, true)->SetLayer(copper->m_id, nullptr);
        Select(kToolDistort, kSettingsDistort);
        // Were the new layer also the current one, a result wrongly put on the current layer would
        // pass unnoticed.
        ASSERT_NE(doc.CurrentLayer(), copper->m_id);
        DragCorner({10, 10}, {20, 20});
        Click(300, 300);
        const std::vector<CShape*> shapes = Shapes();
        // Repeating twice keeps the source and adds two copies, so three shapes; in place, the one
        // result stands for the source.
        ASSERT_EQ(shapes.size(), repeat ? 3u : 1u);
        for (const CShape* shape : shapes)
            EXPECT_EQ(shape->GetLayer(), copper->m_id);
    }
}

TEST_F(DistortCommandTest, MouldFitsTheSelectionIntoTheTracedBoundaryInItsPlace)
{
    for (int repeat : {0, 1}) {
        SCOPED_TRACE(repeat ? "repeat" : "replace");
        doc.DeleteContents();
        doc.ClearUndo();
        // The frame's counters outlast a round, so they are set back for the exact counts checked
        // below.
        frame.m_beeps = 0;
        frame.m_endTool = 0;
        doc.m_drawVar.m_mouldRepeat = repeat;
        // The source lies well outside the square from 0 to 40, so a result found inside it must
        // have been moved there. With the four sides the drawing holds five shapes.
        CLine* source = AddLine(100, 100, 110, 120, true);
        AddLine(0, 0, 40, 0, false);
        AddLine(40, 0, 40, 40, false);
        AddLine(40, 40, 0, 40, false);
        AddLine(0, 40, 0, 0, false);
        Select(kToolMould, kSettingsMould);
        EXPECT_EQ(frame.m_prompt, kPromptLocateFillEdge);

        // Outside the square nothing closes round the click: a beep, and the boundary is asked again.
        Click(70, 70);
        EXPECT_EQ(frame.m_beeps, 1);
        EXPECT_EQ(frame.m_prompt, kPromptLocateFillEdge);
        EXPECT_EQ(frame.m_endTool, 0);
        EXPECT_EQ(Shapes().size(), 5u);

        Click(2, 20);
        EXPECT_EQ(frame.m_endTool, 1);
        const std::vector<CShape*> shapes = Shapes();
        ASSERT_EQ(shapes.size(), repeat ? 6u : 5u);
        // A replacement takes the source's place at the front of the list, while a repeated mould
        // is added at the end and leaves the source first.
        CShape* moulded = repeat ? shapes.back() : shapes.front();
        EXPECT_NE(moulded, source);
        EXPECT_EQ(shapes.front() == source, repeat == 1);
        const CDRect& e = moulded->StoredExtent();
        EXPECT_GE(e.left, -1e-6);
        EXPECT_LE(e.right, 40 + 1e-6);
        // Taking the smaller and the larger of top and bottom keeps the check independent of which
        // way up the extent is stored.
        EXPECT_GE(std::min(e.top, e.bottom), -1e-6);
        EXPECT_LE(std::max(e.top, e.bottom), 40 + 1e-6);
        // A result collapsed to a point would also lie inside the square, so some width is
        // demanded.
        EXPECT_GT(e.Width(), 1.0);
        EXPECT_TRUE(doc.Selection().ContainsShape(repeat ? source : moulded));
        // The traced boundary is only a guide: it never joins the drawing.
        EXPECT_EQ(doc.ToolState().previewCount, 0);
        ASSERT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        ASSERT_EQ(Shapes().size(), 5u);
        EXPECT_EQ(Shapes().front(), source);
    }
}

} // namespace
